// The generated question sources keep the rules the game relies on: the
// archive tool takes them, the answer buttons split them on ";", the
// ten-question game finds enough questions at every level of every theme, and
// no question has a second right answer among its options.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/content/BankText.h"
#include "tests/support/Typography.h"

using namespace content_test;
namespace fs = std::filesystem;

namespace {

// Upper case, because these are used directly as file names and as the language given to
// foreignSpellings. "SOLA_" in front gives the single-answer bank.
const char* const kBases[] = {"ES", "EN", "FR", "PT", "IT", "DE", "HU", "RU", "NL"};

// Levels 1 to 10 of the ten-question game draw from these difficulty ranges.
const std::pair<int, int> kBands[] = {{1, 1}, {1, 2}, {2, 2}, {2, 3}, {3, 3}, {3, 4}, {3, 5}};

// The sources are read from the build directory, so they have to be generated before these tests
// run.
fs::path sourcesDir() { return fs::path(VORLA_TEST_BINARY_DIR) / "question-sources"; }

// Holds no state; it exists to carry the language parameter.
class QuestionSources : public ::testing::TestWithParam<const char*> {};

// The duplicate check and the answer counts below use folded text as their key, so fold decides
// what counts as the same. It has to merge spelling variants while keeping near names such as
// Niger and Nigeria apart.
TEST(QuestionText, FoldIgnoresCaseAccentsAndApostropheStyle) {
  EXPECT_EQ(fold("Côte d’Ivoire"), fold("cote d'ivoire"));
  EXPECT_EQ(fold("ÉCOLE"), "ecole");
  EXPECT_EQ(fold("Őrség Ű"), "orseg u");
  // Cyrillic is folded as well: Ё is lowered and loses its dots, so it matches a plain е.
  EXPECT_EQ(fold("Ёлка МОСКВА"), "елка москва");
  EXPECT_NE(fold("Niger"), fold("Nigeria"));
  EXPECT_EQ(fold("  Ñu "), "nu");
}

// The length is counted in letters, not bytes: "Рим" takes six bytes in UTF-8 but has three
// letters and is refused like "Ann". Hyphens do not split a word. "1984" and "-12" are refused as
// numbers, while the eleven digits of "99999999999", too large for a 32-bit int, pass as a word.
TEST(QuestionText, SingleWordAnswersAreThoseTheChallengeModeAccepts) {
  const std::pair<const char*, bool> cases[] = {
      {"Rome", true}, {"Ann", false}, {"New York", false}, {"1984", false}, {"-12", false},
      {"Рим", false}, {"Москва", true}, {"99999999999", true}, {"Port-au-Prince", true}};
  for (auto [text, expected] : cases) EXPECT_EQ(isSingleWord(text), expected) << text;
}

// A short symbol or a Roman numeral passes, but an ordinary Latin word does not, nor does a symbol
// with a digit attached. Without that limit an untranslated "Paris" could slip into the Russian
// bank.
TEST(QuestionText, RussianAnswersMayOnlyBeCodesWithoutCyrillic) {
  EXPECT_TRUE(isCodeOrSymbol(".ru"));
  EXPECT_TRUE(isCodeOrSymbol("Fe"));
  EXPECT_TRUE(isCodeOrSymbol("MCMXC"));
  EXPECT_FALSE(isCodeOrSymbol("Paris"));
  EXPECT_FALSE(isCodeOrSymbol("Fe2"));
}

TEST_P(QuestionSources, StandardBankKeepsTheRowRules) {
  const std::string base = GetParam();
  auto rows = readSource(sourcesDir() / (base + ".tsv"));
  // An empty list has no rows with problems, so without this check a missing file would pass.
  ASSERT_FALSE(rows.empty()) << "missing or empty " << base << ".tsv";
  std::vector<std::string> problems;
  for (const auto& r : rows) {
    // The true asks for three wrong answers per row; the single-answer test below passes false,
    // which asks for none.
    auto p = rowProblems(base, r, true, base == "RU");
    problems.insert(problems.end(), p.begin(), p.end());
  }
  // front() is evaluated on failure alone, when the list has at least one entry.
  EXPECT_TRUE(problems.empty()) << problems.size() << " problems, first: " << problems.front();
}

TEST_P(QuestionSources, SingleAnswerBankKeepsTheRowRules) {
  const std::string base = std::string("SOLA_") + GetParam();
  auto rows = readSource(sourcesDir() / (base + ".tsv"));
  ASSERT_FALSE(rows.empty()) << "missing or empty " << base << ".tsv";
  std::vector<std::string> problems;
  for (const auto& r : rows) {
    // The language is compared through GetParam() because base is "SOLA_RU" here and would not
    // equal "RU".
    auto p = rowProblems(base, r, false, std::string(GetParam()) == "RU");
    problems.insert(problems.end(), p.begin(), p.end());
  }
  EXPECT_TRUE(problems.empty()) << problems.size() << " problems, first: " << problems.front();
}

// No answer reads off its question, and each bank keeps its language's one
// spelling (British English, European Portuguese).
TEST_P(QuestionSources, NoGiveAwayAndOneSpelling) {
  const std::string base = GetParam();
  std::vector<std::string> problems;
  // Covers the standard bank. An empty file would pass this loop, but StandardBankKeepsTheRowRules
  // reads the same file and fails on it.
  for (const auto& r : readSource(sourcesDir() / (base + ".tsv"))) {
    if (givesAway(r)) problems.push_back("gives the answer away: " + where(base, r));
    for (const auto& w : foreignSpellings(base, r)) problems.push_back("spelling \"" + w + "\": " + where(base, r));
  }
  EXPECT_TRUE(problems.empty()) << problems.size() << " problems, first: " << problems.front();
}

// French marks are set apart with no-break spaces: a wrapped question or
// answer never starts a line with "?".
TEST(QuestionText, FrenchMarksNeverStartALine) {
  for (const char* base : {"FR", "SOLA_FR"}) {
    std::vector<std::string> problems;
    for (const auto& r : readSource(sourcesDir() / (std::string(base) + ".tsv"))) {
      // The theme and the wrong answers are checked along with the question, since the rule is
      // about the text and not about where it is shown.
      std::vector<std::string> fields = {r.tema, r.pregunta, r.solucio};
      fields.insert(fields.end(), r.wrong.begin(), r.wrong.end());
      for (const auto& f : fields)
        if (auto at = testing_support::frenchBreakableSpace(f); !at.empty()) problems.push_back(at + ": " + where(base, r));
    }
    EXPECT_TRUE(problems.empty()) << problems.size() << " breakable spaces, first: " << problems.front();
  }
}

// Spanish questions open their questions and exclamations (answers may be
// titles in another language: "Help!").
TEST(QuestionText, SpanishQuestionsOpenTheirMarks) {
  // Searches for a string rather than a char because "¿" and "¡" take two bytes each in UTF-8.
  // Moving on by one byte cannot produce a false match inside another character.
  auto count = [](const std::string& s, const std::string& what) {
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
  };
  for (const char* base : {"ES", "SOLA_ES"}) {
    std::vector<std::string> problems;
    for (const auto& r : readSource(sourcesDir() / (std::string(base) + ".tsv")))
      if (count(r.pregunta, "¿") != count(r.pregunta, "?") || count(r.pregunta, "¡") != count(r.pregunta, "!"))
        problems.push_back(where(base, r));
    EXPECT_TRUE(problems.empty()) << problems.size() << " questions, first: " << problems.front();
  }
}

TEST(QuestionText, GiveAwaysAndSpellingsAreFound) {
  // Fills in the texts alone; the theme stays empty and difficulty and line stay 0.
  auto row = [](std::string q, std::string a, std::vector<std::string> wrong) {
    Row r;
    r.pregunta = std::move(q);
    r.solucio = std::move(a);
    r.wrong = std::move(wrong);
    return r;
  };
  // "Africa" is longer than "South", stands in the question and is in no wrong answer, so it gives
  // the answer away.
  EXPECT_TRUE(givesAway(row("Which of these countries is in Africa, like Kenya?", "South Africa", {"Peru", "Chad", "Laos"})));
  // "Corea" and "Norte" both have five letters; the result depends on "Corea" being taken as the
  // main word.
  EXPECT_TRUE(givesAway(row("¿Qué país tiene frontera con Corea del Sur?", "Corea del Norte", {"Japón", "China", "Rusia"})));
  // "Países" is the longest word and is in the question, but it is one of the words many names
  // share, and "Bajos" is not in the question.
  EXPECT_FALSE(givesAway(row("¿Cuál de estos países limita con Bélgica?", "Países Bajos", {"Suiza", "Italia", "Austria"})));
  EXPECT_FALSE(givesAway(row("What is 1000 + 250?", "1250", {"1000", "250", "1350"})));
  EXPECT_FALSE(givesAway(row("Which currency is used in Canada?", "Dollar", {"Dollar x", "Yen", "Won"})));
  // Whole words are compared: "meters" is reported here, while "thermometer" in the next case is
  // not.
  EXPECT_EQ(foreignSpellings("EN", row("How many meters are there in 2 km?", "2000", {"200", "20", "20000"})),
            std::vector<std::string>{"meters"});
  EXPECT_TRUE(foreignSpellings("EN", row("What does a thermometer measure?", "Temperature", {"a", "b", "c"})).empty());
  // The order of the result counts in this comparison: the word from the question comes before the
  // one from the wrong answers. "Quénia" and "Índia" are the European forms and are not listed.
  EXPECT_EQ(foreignSpellings("PT", row("Em que país fica Moscou?", "Rússia", {"Irã", "Quénia", "Índia"})),
            (std::vector<std::string>{"Moscou", "Irã"}));
  EXPECT_EQ(foreignSpellings("PT", row("Em que país fica Jakarta?", "Indonésia", {"Jacarta", "a", "b"})),
            std::vector<std::string>{"Jakarta"});
  // The answer is searched before the wrong answers, and a name of two words is reported as one
  // entry.
  EXPECT_EQ(foreignSpellings("EN", row("Who won?", "Czech Republic", {"Türkiye", "Turkey", "Czechia"})),
            (std::vector<std::string>{"Czech Republic", "Türkiye"}));
  EXPECT_EQ(foreignSpellings("HU", row("Melyik sorozat?", "Formula–1", {"Forma–1", "a", "b"})),
            std::vector<std::string>{"Formula–1"});
  EXPECT_TRUE(foreignSpellings("ES", row("¿De dónde es la balalaica?", "Rusia", {"a", "b", "c"})).empty());
}

TEST_P(QuestionSources, NoQuestionTwice) {
  for (std::string base : {std::string(GetParam()), std::string("SOLA_") + GetParam()}) {
    // A new set for each bank: a question may stand in both the standard and the single-answer
    // bank, but not twice in one. Folding also catches repeats that differ in case, accents or
    // apostrophes.
    std::set<std::string> seen;
    for (const auto& r : readSource(sourcesDir() / (base + ".tsv")))
      EXPECT_TRUE(seen.insert(fold(r.pregunta)).second) << "twice: " << where(base, r);
  }
}

// Theme selection offers themes with more than 50 questions at level 1, and a
// ten-question game needs a new answer at each of its ten levels.
TEST_P(QuestionSources, EveryThemeFillsEveryLevel) {
  const std::string base = GetParam();
  auto rows = readSource(sourcesDir() / (base + ".tsv"));
  EXPECT_GE(rows.size(), 3000u);
  std::map<std::string, std::map<int, std::set<std::string>>> answers;
  std::map<std::string, std::map<int, int>> count;
  for (const auto& r : rows) {
    // Different answers are collected apart from the row count because several questions can share
    // an answer. A row that readSource marked with difficulty 0 lands outside the bands, which
    // start at 1.
    answers[r.tema][r.dificultat].insert(fold(r.solucio));
    ++count[r.tema][r.dificultat];
  }
  EXPECT_GE(answers.size(), 10u);
  int easyThemes = 0;
  for (auto& [tema, byDifficulty] : count) {
    // More than 50 means at least 51 rows. operator[] adds a zero for a difficulty the theme
    // lacks, which is why the loop takes a non-const reference.
    if (byDifficulty[1] > 50) ++easyThemes;
    for (auto [low, high] : kBands) {
      std::set<std::string> band;
      // The union counts an answer once across difficulties: 8 answers at difficulty 1 and 5 at
      // difficulty 2 with 3 in common make 10, just enough. Nine earlier levels can use up nine
      // answers, so ten leave one for the last.
      for (int d = low; d <= high; ++d) band.insert(answers[tema][d].begin(), answers[tema][d].end());
      EXPECT_GE(band.size(), 10u) << base << " theme " << tema << " band " << low << "-" << high;
    }
  }
  EXPECT_GE(easyThemes, 4) << base;
}

TEST_P(QuestionSources, ChallengeModeHasHundredsOfSingleWords) {
  const std::string base = std::string("SOLA_") + GetParam();
  auto rows = readSource(sourcesDir() / (base + ".tsv"));
  std::set<std::string> words;
  // Counts rows, including those that share an answer; words counts different answers. The first
  // measures the chance of a draw, the second the variety.
  size_t qualifying = 0;
  for (const auto& r : rows) {
    if (!isSingleWord(r.solucio)) continue;
    words.insert(fold(r.solucio));
    ++qualifying;
  }
  EXPECT_GE(words.size(), 400u) << base;
  // The challenge draw keeps 7 of 20 random rows; most draws must succeed.
  EXPECT_GE(qualifying * 100 / rows.size(), 40u) << base;
}

// The names end in the upper-case code, such as RU.
INSTANTIATE_TEST_SUITE_P(Languages, QuestionSources, ::testing::ValuesIn(kBases),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
