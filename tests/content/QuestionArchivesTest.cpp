// The shipped archives: every row deciphers and keeps the rules, and the
// game's own draws work on every language's real banks for a whole game.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "platform/Text.h"
#include "platform/Zip.h"
#include "questions/DataBaseAccess.h"
#include "questions/SqliteDatabase.h"
#include "questions/StringUtil.h"
#include "tests/content/BankText.h"
#include "tests/support/TestEnv.h"

using namespace content_test;
namespace fs = std::filesystem;

namespace {

// The lower-case codes go into the IDIOMA preference as they are; upper() turns them into archive
// names, so "es" leads to ES.zip and SOLA_ES.zip.
const char* const kLangs[] = {"es", "en", "fr", "pt", "it", "de", "hu", "ru", "nl"};

// The cast matters because toupper has undefined behaviour for a negative char other than EOF.
std::string upper(std::string s) {
  for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Every row of an installed archive, with question and answer deciphered.
std::vector<Row> readArchive(const fs::path& zip, const fs::path& into, const std::string& base) {
  auto result = platform::zip::unzip(zip, into);
  // The archive must hold this single entry. Despite its .rar ending it is opened below as an
  // SQLite database.
  EXPECT_EQ(result.extracted, std::vector<std::string>{base + ".rar"}) << zip;
  SqliteDatabase db(into / (base + ".rar"));
  auto table = db.ExecuteQuery("select * from preguntes order by rowid");
  EXPECT_TRUE(table) << base;
  std::vector<Row> rows;
  // EXPECT_TRUE records the failure and carries on, so this return keeps the loop off a missing
  // table.
  if (!table) return rows;
  int n = 0;
  for (const auto& dr : table->Rows) {
    Row r;
    // Here line is the row's position in rowid order, starting at 1, not a line of the source
    // file. That is why the comparison key further down leaves it out.
    r.line = ++n;
    r.tema = dr.getText("tema").value_or("");
    r.dificultat = dr.getInt("dificultat");
    r.pregunta = StringUtil::DecryptUsernamePassword(dr.getText("pregunta").value_or(""));
    r.solucio = StringUtil::DecryptUsernamePassword(dr.getText("solucio").value_or(""));
    // The wrong answers are taken as stored, without deciphering. A column without a value adds
    // nothing, so a single-answer row ends with an empty list, as rowProblems expects for those
    // banks.
    for (const char* col : {"resposta1", "resposta2", "resposta3"})
      if (auto w = dr.getText(col)) r.wrong.push_back(*w);
    rows.push_back(r);
  }
  return rows;
}

// The fixture member is built before SetUp and destroyed after TearDown, so an engine exists
// during the static DataBaseAccess calls in both. TearDown sets the archive folder back to an
// empty path because that setting is static.
class ShippedBanks : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    platform::Log::setQuiet(true);
    DataBaseAccess::setArchiveFolder(testing_support::assetsDir());
    DataBaseAccess::respostes().clear();
  }
  void TearDown() override { DataBaseAccess::setArchiveFolder({}); }
  // The draws take no language or mode as arguments, so a test calls this first, and again
  // whenever it changes mode.
  void play(int mode) {
    fixture.engine->prefs().setString("IDIOMA", GetParam());
    fixture.engine->prefs().setInt("game_mode", mode);
  }
  testing_support::EngineFixture fixture;
};

TEST_P(ShippedBanks, EveryRowDeciphersAndKeepsTheRules) {
  testing_support::TempDir dir;
  const std::string base = upper(GetParam());
  for (bool standard : {true, false}) {
    const std::string name = standard ? base : "SOLA_" + base;
    auto rows = readArchive(testing_support::assetsDir() / (name + ".zip"), dir.path(), name);
    auto source = readSource(fs::path(VORLA_TEST_BINARY_DIR) / "question-sources" / (name + ".tsv"));
    // The archive holds exactly the checked sources, so every rule on the
    // sources (bands, counts, no repeats) holds for what ships.
    auto key = [](const Row& r) { return std::make_tuple(r.tema, r.dificultat, r.pregunta, r.solucio, r.wrong); };
    // Multisets ignore row order but keep repeats: a row stored twice in the archive and once in
    // the source makes them differ. decltype does not evaluate rows.front(), so an empty bank is
    // no problem here.
    std::multiset<decltype(key(rows.front()))> inArchive, inSource;
    for (const auto& r : rows) inArchive.insert(key(r));
    for (const auto& r : source) inSource.insert(key(r));
    EXPECT_EQ(rows.size(), source.size()) << name;
    EXPECT_TRUE(inArchive == inSource) << name << " differs from its source";
    std::vector<std::string> problems;
    for (const auto& r : rows) {
      auto p = rowProblems(name, r, standard, base == "RU");
      problems.insert(problems.end(), p.begin(), p.end());
    }
    // The message is evaluated on failure alone, so front() is not called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, first: " << problems.front();
  }
}

// Theme selection at level 1, then a ten-question game on each offered theme:
// every level finds a question whose answer was not given yet.
TEST_P(ShippedBanks, TenQuestionGamesOnEveryThemeReachTheEnd) {
  play(2);
  // Forty calls are merged into one set, so themes that a single call leaves out still get played.
  std::set<std::string> themes;
  for (int i = 0; i < 40; ++i)
    for (const auto& t : platform::text::split(DataBaseAccess::GetTemes(1), ';')) themes.insert(t);
  EXPECT_GE(themes.size(), 4u);
  for (const auto& tema : themes) {
    std::set<std::string> answers;
    for (int nivell = 1; nivell <= 10; ++nivell) {
      ASSERT_NO_THROW(DataBaseAccess::GetQuestion(nivell, tema)) << tema << " level " << nivell;
      auto f = platform::text::split(DataBaseAccess::getPreguntaActual(), ';');
      ASSERT_EQ(f.size(), 7u) << tema;
      // The last field is an offset from field 2: a trailing "1" picks field 3. Offsets 0 to 3
      // reach fields 2 to 5, just before the offset itself in field 6.
      answers.insert(f.at(2 + std::stoul(f.back())));
    }
    // A repeated answer would leave fewer than ten in the set.
    EXPECT_EQ(answers.size(), 10u) << tema;
  }
}

TEST_P(ShippedBanks, TheOtherModesDrawTheirQuestions) {
  play(1);
  DataBaseAccess::clearRespostes(0);
  for (int i = 0; i < 15; ++i) {
    ASSERT_NO_THROW(DataBaseAccess::GetQuestion2Respostes());
    EXPECT_EQ(platform::text::split(DataBaseAccess::getPreguntaActual(), ';').size(), 5u);
  }
  play(3);
  for (int nivell = 1; nivell <= 4; ++nivell) {
    ASSERT_NO_THROW(DataBaseAccess::GetQuestion3Respostes(nivell));
    EXPECT_EQ(platform::text::split(DataBaseAccess::getPreguntaActual(), ';').size(), 6u);
  }
  play(4);
  // This draw and the next one return their questions as a list instead of leaving one in
  // getPreguntaActual.
  EXPECT_EQ(DataBaseAccess::GetQuestion1Pregunta().size(), 6u);
  play(6);
  for (int i = 0; i < 5; ++i) {
    // Drawn five times because rows are picked at random. Field 2 of each question is its answer,
    // which must be a single word.
    auto seven = DataBaseAccess::GetQuestion1PreguntaSola();
    ASSERT_EQ(seven.size(), 7u);
    for (const auto& q : seven) EXPECT_TRUE(isSingleWord(platform::text::split(q, ';').at(2))) << q;
  }
}

// The package carries all eighteen archives.
TEST(ShippedArchives, AllTogetherStayUnderTenMegabytes) {
  // Nine languages with two prefixes make eighteen files. file_size throws when one is missing, so
  // a lost archive fails the test too. The limit is 10 * 1024 * 1024 = 10485760 bytes.
  uintmax_t total = 0;
  for (const char* lang : kLangs)
    for (std::string prefix : {"", "SOLA_"}) total += fs::file_size(testing_support::assetsDir() / (prefix + upper(lang) + ".zip"));
  EXPECT_LT(total, 10u * 1024 * 1024);
}

// The lambda ends the test names in the language code instead of a running number, which makes one
// language easy to filter.
INSTANTIATE_TEST_SUITE_P(Languages, ShippedBanks, ::testing::ValuesIn(kLangs),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
