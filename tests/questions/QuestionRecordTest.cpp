/*
 * Checks how a question record is built from encrypted text and turned into the shuffled string
 * that the game reads back. The question and right answer go in encrypted, while wrong answers go
 * in plain, and each absent one is a nullopt. shufleQuestion fills shufledQuestion with the
 * difficulty, the question, the answers in random order and the index of the right one, parted by
 * semicolons.
 */
#include <gtest/gtest.h>

#include <set>

#include "questions/QuestionsError.h"
#include "questions/StringUtil.h"
#include "questions/preguntes.h"
#include "tests/questions/Banks.h"
#include "tests/support/TestEnv.h"

using banks::fields;

namespace {
struct Record : testing_support::EngineFixture {
  std::string enc(const std::string& s) { return StringUtil::EncryptUsernamePassword(s); }
};
}  // namespace

TEST(Question, ConstructorTrimsAndDeciphersOnlyQuestionAndAnswer) {
  Record r;
  // The blanks, tab and line ending sit outside the encrypted text, while those in the first wrong
  // answer belong to its value and must survive.
  preguntes p(3, " " + r.enc("¿Capital de Hungría?") + "\r\n", "\t" + r.enc("Budapest") + " ", std::string(" Pécs "),
              std::nullopt, std::string("Győr"));
  EXPECT_EQ(p.dificultat, 3);
  EXPECT_EQ(p.pregunta, "¿Capital de Hungría?");
  EXPECT_EQ(p.solucio, "Budapest");
  EXPECT_EQ(p.resposta1, " Pécs ");  // wrong answers are kept as stored
  EXPECT_EQ(p.resposta2, std::nullopt);
  EXPECT_EQ(p.resposta3, "Győr");
  EXPECT_EQ(p.tema, "");
  EXPECT_EQ(p.tematrivial, 0);
  EXPECT_EQ(p.mida, 0);
  EXPECT_EQ(p.shufledQuestion, std::nullopt);
}

TEST(Question, UndecipherableTextIsAnError) {
  Record r;
  // One bad argument is enough: first the question, then the answer, is unreadable while the other
  // is valid.
  EXPECT_THROW(preguntes(1, "plain text", r.enc("x")), QuestionsError);
  EXPECT_THROW(preguntes(1, r.enc("x"), "AAAAAAAAAAA="), QuestionsError);
}

TEST(Question, CurrentQuestionStringHasOneFieldPerAnswerAndTheRightIndex) {
  Record r;
  std::string q = r.enc("Q"), s = r.enc("right");
  for (int seed = 0; seed < 20; ++seed) {
    // Seeding each round makes a failure repeatable, and twenty seeds vary the order.
    r.engine->random().seed(static_cast<uint32_t>(seed));
    std::vector<preguntes> all{preguntes(2, q, s), preguntes(2, q, s, std::string("w1")),
                               preguntes(2, q, s, std::string("w1"), std::string("w2")),
                               preguntes(2, q, s, std::string("w1"), std::string("w2"), std::string("w3"))};
    for (size_t n = 0; n < all.size(); ++n) {
      all[n].shufleQuestion();
      auto f = fields(*all[n].shufledQuestion);
      // Difficulty, question, right answer and index make four fields, and each of the n wrong
      // answers adds one.
      ASSERT_EQ(f.size(), n + 4) << *all[n].shufledQuestion;
      EXPECT_EQ(f[0], "2");
      EXPECT_EQ(f[1], "Q");
      // Answers start at field 2, so an index of 1 points at field 3.
      EXPECT_EQ(f[2 + std::stoul(f.back())], "right");
    }
  }
  preguntes one(4, q, s);
  one.shufleQuestion();
  EXPECT_EQ(one.shufledQuestion, "4;Q;right;0");
}

TEST(Question, AWrongAnswerEqualToTheRightOneGivesTheFirstPosition) {
  Record r;
  std::set<std::string> indexes;
  for (int seed = 0; seed < 30; ++seed) {
    r.engine->random().seed(static_cast<uint32_t>(seed));
    preguntes p(1, r.enc("Q"), r.enc("same"), std::string("same"), std::string("other"));
    p.shufleQuestion();
    auto f = fields(*p.shufledQuestion);
    size_t index = std::stoul(f.back());
    EXPECT_EQ(f[2 + index], "same");
    // With the order same, other, same the index must be 0, even if the right answer was shuffled
    // to the end.
    for (size_t i = 0; i < index; ++i) EXPECT_NE(f[2 + i], "same");
    indexes.insert(f.back());
  }
  // Two equal answers among three put the first match at 0 or 1; both must turn up over the seeds.
  EXPECT_GT(indexes.size(), 1u);
}

TEST(Question, ToStringLeavesAbsentAnswersEmptyAndShuffleLogsIt) {
  Record r;
  testing_support::LogCapture log;
  preguntes p(5, r.enc("Q"), r.enc("A"), std::string("W"));
  // Each of the two absent answers keeps its separator, hence the two semicolons at the end.
  EXPECT_EQ(p.ToString(), "5;Q;A;W;;");
  p.shufleQuestion();
  EXPECT_TRUE(log.contains("question : 5;Q;A;W;;"));
  EXPECT_TRUE(log.contains("Correct : A "));
}
