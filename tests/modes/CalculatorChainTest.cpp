// The calculator mode's operation chains: every rule checked over many seeded chains.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "modes/GenerarCadenaOperacions.h"
#include "platform/Clock.h"
#include "shell/Logs.h"
#include "tests/support/TestEnv.h"

using G = GenerarCadenaOperacions;

namespace {
// Trial division up to and including the square root: 49 is caught at d = 7 because 7 * 7 <= 49.
bool prime(int n) {
  if (n < 2) return false;
  for (int d = 2; d * d <= n; ++d)
    if (n % d == 0) return false;
  return true;
}
// The rules as the game's design states them, written apart from the generator.
bool possible(int n, int op) {
  // 1 adds, 2 subtracts, 3 multiplies and 4 divides. The limits leave at least one choice for any
  // number: up to 55 can be multiplied, and anything above 40 can be subtracted from.
  switch (op) {
    case 1: return n < 170;
    case 2: return n > 40;
    case 3: return n <= 55;
    default: return n > 40 && !prime(n);
  }
}
struct Step {
  int op, second;
};
// Splits a step such as "1;12" into operation 1 and second number 12.
Step parseStep(const std::string& s) {
  auto semi = s.find(';');
  return {std::stoi(s.substr(0, semi)), std::stoi(s.substr(semi + 1))};
}
}  // namespace

TEST(CalculatorChain, EveryRuleHoldsOverManySeededChains) {
  testing_support::EngineFixture quiet;
  Logs::isDebug() = false;  // a million log lines would drown the report
  std::set<int> opsSeen;
  for (uint32_t seed = 0; seed < 100000; ++seed) {
    // The seed alone decides the chain, so the seed in a failure message is enough to replay it.
    platform::Random random(seed);
    auto chain = G::getCadenaOperacions(random);
    ASSERT_EQ(chain.size(), 8u) << "seed " << seed;
    int n = std::stoi(chain[0]);
    ASSERT_GE(n, 10);
    ASSERT_LE(n, 29);
    // Operations this chain has not used yet, tracked here separately from the generator's own
    // list.
    std::set<int> owed{1, 2, 3, 4};
    int previous = -1;
    for (int i = 1; i <= 7; ++i) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(i));
      Step s = parseStep(chain[i]);
      opsSeen.insert(s.op);
      if (i == 1) {
        ASSERT_EQ(s.op, 1);
        ASSERT_GE(s.second, 7);
        ASSERT_LE(s.second, 29);
      } else {
        ASSERT_TRUE(possible(n, s.op)) << n << " op " << s.op;
        // Rebuilds the allowed choices: owed operations that fit the number, or, when none does,
        // any of the first three that fits. Division is missing from the fallback, so it can occur
        // at most once in a chain.
        std::vector<int> candidates;
        for (int op : {1, 2, 3, 4})
          if (owed.count(op) && possible(n, op)) candidates.push_back(op);
        if (candidates.empty())
          for (int op : {1, 2, 3})
            if (possible(n, op)) candidates.push_back(op);
        ASSERT_NE(std::find(candidates.begin(), candidates.end(), s.op), candidates.end())
            << "owed operations come first";
        if (s.op == previous) { ASSERT_EQ(candidates.size(), 1u) << "repeat only when nothing else is possible"; }
        // Above 55 multiplication is out, and a prime has no divisor to offer, which leaves adding
        // and subtracting.
        if (n > 55 && prime(n)) { ASSERT_TRUE(s.op == 1 || s.op == 2) << n; }
        owed.erase(s.op);
      }
      switch (s.op) {
        case 1: ASSERT_TRUE(s.second >= 7 && s.second <= 29); break;
        case 2:
          ASSERT_GT(n, 40);
          // With n above 40 the minimum is 30, so at most 29 is taken away and at least 41 - 29 =
          // 12 remains.
          ASSERT_TRUE(s.second >= 7 && s.second < std::min(n, 30));
          break;
        case 3:
          ASSERT_TRUE(s.second >= 3 && s.second <= 8);
          // The largest multiplier depends on n: 30 allows 5 (150) but not 6 (180), and 55 allows
          // only 3 (165).
          ASSERT_LT(n * s.second, 170);
          break;
        case 4:
          ASSERT_GT(n, 40);
          ASSERT_NE(s.second, 1);
          ASSERT_NE(s.second, n);
          ASSERT_EQ(n % s.second, 0) << "exact division";
          break;
      }
      previous = s.op;
      n = G::obtenirNouNumero(n, s.op, s.second);
      // Dividing by a divisor other than n itself leaves at least 2. The upper bound comes from
      // the largest addition, 169 + 29 = 198.
      ASSERT_GE(n, 2);
      ASSERT_LE(n, 198);
      // The first addition spans 10 + 7 = 17 to 29 + 29 = 58.
      if (i == 1) { ASSERT_TRUE(n >= 17 && n <= 58); }
    }
  }
  EXPECT_EQ(opsSeen, (std::set<int>{1, 2, 3, 4}));
}

TEST(CalculatorChain, WorkedCases) {
  const std::vector<int> extras{1, 2, 3};
  std::set<int> multipliers;
  std::set<int> afterPrime;
  for (uint32_t seed = 0; seed < 2000; ++seed) {
    platform::Random random(seed);
    // 30 after the first addition: only addition and multiplication fit, and
    // addition was just used, so it is a multiplication by 3, 4 or 5.
    std::vector<int> owed{1, 2, 3, 4};
    // The chosen operation is also removed from the list passed in, so the list has to be made
    // anew for each seed.
    ASSERT_EQ(G::obtenirOperacio(random, 30, owed, extras, 1), 3);
    EXPECT_EQ(owed, (std::vector<int>{1, 2, 4}));
    multipliers.insert(G::obtenirSegonNumero(random, 30, 3));
    // A prime above 55 admits addition and subtraction only.
    for (int p : {59, 61, 97, 167}) {
      std::vector<int> all{1, 2, 3, 4};
      afterPrime.insert(G::obtenirOperacio(random, p, all, extras, 3));
    }
  }
  EXPECT_EQ(multipliers, (std::set<int>{3, 4, 5}));
  // Both operations must turn up over the seeds, so a generator that favoured one exclusively
  // would fail too.
  EXPECT_EQ(afterPrime, (std::set<int>{1, 2}));
}

TEST(CalculatorChain, HelpersAtTheirEdges) {
  // Divisors leave out 1 and the number itself, so a prime has none.
  EXPECT_EQ(G::getDivisors(12), (std::vector<int>{2, 3, 4, 6}));
  EXPECT_TRUE(G::getDivisors(13).empty());
  EXPECT_FALSE(G::teDivisors(2));
  EXPECT_TRUE(G::teDivisors(4));
  EXPECT_TRUE(G::esOperacioPossible(55, 3));
  EXPECT_FALSE(G::esOperacioPossible(56, 3));
  EXPECT_FALSE(G::esOperacioPossible(40, 2));
  EXPECT_FALSE(G::esOperacioPossible(170, 1));
  EXPECT_FALSE(G::esOperacioPossible(41, 4));  // prime
  EXPECT_EQ(G::obtenirNouNumero(35, 4, 7), 5);
  // An operation outside 1 to 4 yields 0 instead of a result.
  EXPECT_EQ(G::obtenirNouNumero(35, 9, 7), 0);
  // A seed repeats its chain.
  platform::Random a(7), b(7);
  EXPECT_EQ(G::getCadenaOperacions(a), G::getCadenaOperacions(b));
}
