// The draws' chance and memory: every candidate equally likely, on banks with
// and without the groups table, and questions asked before come back only
// once the band has no other, the one asked longest ago first.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "questions/AskedQuestions.h"
#include "questions/DataBaseAccess.h"
#include "tests/questions/Banks.h"
#include "tests/support/TestEnv.h"

namespace fs = std::filesystem;
using banks::answer;
using banks::fields;
using banks::Game;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {
// Rows "T<theme> d<level> #<n>" answered "<theme>-<level>-<n>", in groups of
// uneven sizes, written interleaved.
std::vector<QuestionArchive::Row> unevenBank() {
  struct Group {
    const char* tema;
    int d, size;
  };
  std::vector<QuestionArchive::Row> rows;
  for (Group g : {Group{"mar", 2, 7}, Group{"tierra", 2, 9}, Group{"mar", 3, 13}, Group{"", 2, 6},
                  Group{"mar", 1, 5}, Group{"tierra", 3, 1}, Group{"mar", 4, 4}})
    for (int n = 0; n < g.size; ++n) {
      std::string a = std::string(*g.tema ? g.tema : "sin") + "-" + std::to_string(g.d) + "-" + std::to_string(n);
      rows.insert(rows.begin() + static_cast<long>(rows.size() * 7 % (rows.size() + 1)),
                  banks::row(g.tema, g.d, "Q " + a, a, {"w1", "w2", "w3"}));
    }
  return rows;
}

std::set<std::string> answersOf(const std::vector<QuestionArchive::Row>& rows,
                                const std::function<bool(const QuestionArchive::Row&)>& candidate) {
  std::set<std::string> out;
  for (const auto& r : rows)
    if (candidate(r)) out.insert(r.solucio);
  return out;
}

// Pearson's statistic of `n` fresh draws against the same chance for every
// candidate; a draw outside the candidates fails the test.
double chiSquare(int n, const std::set<std::string>& candidates, const std::function<void()>& drawOne) {
  std::map<std::string, int> counts;
  for (int i = 0; i < n; ++i) {
    DataBaseAccess::respostes().clear();
    platform::Engine::current().prefs().deleteKey(AskedQuestions::KEY + "ES");
    drawOne();
    std::string a = answer(DataBaseAccess::getPreguntaActual());
    EXPECT_EQ(candidates.count(a), 1u) << a;
    ++counts[a];
  }
  double expected = static_cast<double>(n) / static_cast<double>(candidates.size()), chi = 0;
  for (const auto& c : candidates) {
    double d = counts[c] - expected;
    chi += d * d / expected;
  }
  return chi;
}

// The upper 0.1 % point of the chi-square distribution (Wilson-Hilferty).
double chiSquareLimit(int degrees) {
  double k = degrees, z = 3.09;
  double t = 1 - 2 / (9 * k) + z * std::sqrt(2 / (9 * k));
  return k * t * t * t;
}
}  // namespace

TEST(QuestionDraw, EveryCandidateIsEquallyLikely) {
  Game g("es", 2, 77);
  TempDir folder;
  auto rows = unevenBank();
  banks::writeBank(folder.path(), "ES", rows);
  DataBaseAccess::setArchiveFolder(folder.path());

  struct Case {
    const char* what;
    std::function<bool(const QuestionArchive::Row&)> candidate;
    std::function<void()> drawOne;
  };
  const Case cases[] = {
      {"one theme, two levels", [](const auto& r) { return r.tema == "mar" && (r.dificultat == 2 || r.dificultat == 3); },
       [] { DataBaseAccess::GetQuestion(5, std::string("mar")); }},
      {"every theme, two levels", [](const auto& r) { return !r.tema.empty() && (r.dificultat == 2 || r.dificultat == 3); },
       [] { DataBaseAccess::GetQuestion(5, std::nullopt); }},
      {"every theme, every level (wise)", [](const auto& r) { return !r.tema.empty(); },
       [] { DataBaseAccess::GetQuestion2Respostes(); }},
  };
  for (const Case& c : cases) {
    auto candidates = answersOf(rows, c.candidate);
    int n = 120 * static_cast<int>(candidates.size());
    double chi = chiSquare(n, candidates, c.drawOne);
    EXPECT_LT(chi, chiSquareLimit(static_cast<int>(candidates.size()) - 1)) << c.what;
  }
}

TEST(QuestionDraw, ABankWithoutTheGroupsTableDrawsTheSlowWay) {
  Game g("es", 2, 78);
  TempDir folder;
  auto rows = unevenBank();
  banks::writeBank(folder.path(), "ES", rows);
  DataBaseAccess::setArchiveFolder(folder.path());
  DataBaseAccess::GetQuestion(1, std::string("mar"));  // installs
  // As a bank written by an older version.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(g.installed("ES").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "DROP TABLE grups", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  LogCapture log;
  auto candidates = answersOf(rows, [](const auto& r) { return r.tema == "mar" && r.dificultat >= 2 && r.dificultat <= 3; });
  double chi = chiSquare(60 * static_cast<int>(candidates.size()), candidates,
                         [] { DataBaseAccess::GetQuestion(5, std::string("mar")); });
  EXPECT_LT(chi, chiSquareLimit(static_cast<int>(candidates.size()) - 1));
  EXPECT_TRUE(log.contains("ORDER BY RANDOM() LIMIT 1;"));
  EXPECT_FALSE(log.contains("Questions: query"));  // no error for the missing table
}

TEST(QuestionDraw, TenGamesOnOneThemeAskNothingTwiceWhileUnaskedQuestionsRemain) {
  auto rows = QuestionArchive::read(testing_support::sourceDir() / "tests/fixtures/banks/ES.tsv");
  std::map<std::string, int> lastAsked;  // question -> number of the draw that asked it
  int draws = 0, repeats = 0;
  TempDir data;
  for (int game = 0; game < 10; ++game) {
    // Half of the games in a later run on the same profile: the memory is kept.
    Game g(data.path(), "es", 2);
    for (int skip = 0; skip < game % 5; ++skip) g.engine->random().range(0, 100);  // other seeds' games
    std::set<std::string> thisGame;
    for (int level = 1; level <= 10; ++level) {
      DataBaseAccess::GetQuestion(level, std::string("historia"));
      auto f = fields(DataBaseAccess::getPreguntaActual());
      const std::string q = f[1];
      auto w = platform::text::split(DataBaseAccess::getDificultatWhere(level), ' ');
      int lo = std::stoi(w[2]), hi = std::stoi(w[4]);
      // The candidates the draw could have given: the band, less this game's.
      std::vector<std::string> open;
      for (const auto& r : rows)
        if (r.tema == "historia" && r.dificultat >= lo && r.dificultat <= hi && !thisGame.count(r.pregunta))
          open.push_back(r.pregunta);
      ASSERT_NE(std::find(open.begin(), open.end(), q), open.end()) << q;
      if (lastAsked.count(q)) {
        ++repeats;
        for (const auto& c : open) {
          ASSERT_TRUE(lastAsked.count(c)) << "game " << game << " level " << level << ": asked again " << q
                                          << " while " << c << " was never asked";
          EXPECT_GE(lastAsked[c], lastAsked[q]) << "the question asked longest ago comes back first";
        }
      }
      lastAsked[q] = draws++;
      thisGame.insert(q);
    }
    g.engine->prefs().commit();
  }
  EXPECT_GT(repeats, 0) << "the small bands of this bank run out, so the second rule was tried too";
}

TEST(AskedQuestions, KeepsTheNewestUpToItsBoundInOrder) {
  testing_support::EngineFixture f;
  auto id = [](int i) { return AskedQuestions::idOf("pregunta " + std::to_string(i)); };
  AskedQuestions a;
  const int total = static_cast<int>(AskedQuestions::kRemembered) + 76;
  for (int i = 0; i < total; ++i) a.add(id(i));
  EXPECT_EQ(a.size(), AskedQuestions::kRemembered);
  EXPECT_EQ(a.rank(id(75)), -1);  // the oldest went first
  EXPECT_EQ(a.rank(id(76)), 0);
  EXPECT_EQ(a.rank(id(total - 1)), static_cast<long>(AskedQuestions::kRemembered) - 1);
  a.add(id(500));  // asked again: now the newest
  EXPECT_EQ(a.rank(id(500)), static_cast<long>(AskedQuestions::kRemembered) - 1);
  EXPECT_EQ(a.rank(id(501)), 500 - 76);
  EXPECT_EQ(a.size(), AskedQuestions::kRemembered);

  a.save("ES");
  AskedQuestions back = AskedQuestions::load("ES");
  EXPECT_EQ(back.rank(id(500)), a.rank(id(500)));
  EXPECT_EQ(AskedQuestions::load("EN").size(), 0u);  // each bank its own

  // Asked again moves to the end; a stored value that is not ours is dropped.
  AskedQuestions one;
  one.add("0123abcd");
  one.add("ffffffff");
  EXPECT_EQ(one.rank("0123"), -1);
  EXPECT_EQ(one.rank("ffffffff"), 1);
  one.add("0123abcd");
  EXPECT_EQ(one.rank("0123abcd"), 1);
  EXPECT_EQ(one.rank("ffffffff"), 0);
  f.engine->prefs().setString(AskedQuestions::KEY + "FR", "not an id list");
  EXPECT_EQ(AskedQuestions::load("FR").size(), 0u);
  EXPECT_EQ(AskedQuestions::idOf("abc"), AskedQuestions::idOf("abc"));
  EXPECT_NE(AskedQuestions::idOf("abc"), AskedQuestions::idOf("abd"));
}

TEST(QuestionDraw, SetsOfSingleAnswersAreEvenAndAskEveryQuestionBeforeOneComesBack) {
  Game g("es", 4, 79);
  TempDir folder;
  std::vector<QuestionArchive::Row> rows;
  for (int i = 0; i < 20; ++i)  // two theme-less levels of uneven size
    rows.push_back(banks::row("", i < 7 ? 1 : 4, "Pregunta " + std::to_string(i), "Palabra" + std::string(1, 'a' + i)));
  banks::writeBank(folder.path(), "SOLA_ES", rows);
  DataBaseAccess::setArchiveFolder(folder.path());

  // Six different questions a set; none again until all twenty were asked.
  std::map<std::string, int> lastSet;
  for (int set = 0; set < 3; ++set) {
    for (const auto& q : DataBaseAccess::GetQuestion1Pregunta()) {
      std::string a = answer(q);
      EXPECT_EQ(lastSet.count(a), 0u) << "set " << set << " asked " << a << " again";
      lastSet[a] = set;
    }
  }
  auto fourth = DataBaseAccess::GetQuestion1Pregunta();
  std::set<std::string> inFourth;
  for (const auto& q : fourth) inFourth.insert(answer(q));
  EXPECT_EQ(inFourth.size(), 6u);
  for (const auto& r : rows)
    if (!lastSet.count(r.solucio)) {
      EXPECT_EQ(inFourth.count(r.solucio), 1u) << "the two never asked come first";
    }
  for (const auto& a : inFourth)
    if (lastSet.count(a)) {
      EXPECT_EQ(lastSet[a], 0) << "then the ones asked longest ago";
    }

  // Every row as likely as any other in a set.
  std::map<std::string, int> counts;
  const int sets = 600;
  for (int i = 0; i < sets; ++i) {
    g.engine->prefs().deleteKey(AskedQuestions::KEY + "SOLA_ES");
    for (const auto& q : DataBaseAccess::GetQuestion1Pregunta()) ++counts[answer(q)];
  }
  double expected = sets * 6.0 / 20, chi = 0;
  for (const auto& r : rows) {
    double d = counts[r.solucio] - expected;
    chi += d * d / expected;
  }
  EXPECT_LT(chi, chiSquareLimit(19));
}
