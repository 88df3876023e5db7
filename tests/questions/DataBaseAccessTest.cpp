/*
 * Checks how question banks are named, unpacked into the data folder, drawn from and replaced.
 * Most tests build a Game, which brings up an engine on a data folder, and point DataBaseAccess at
 * an archive folder. The first draw then installs the bank for the language and mode in the
 * preferences, and the test reads the result back as a semicolon-separated string. The archive
 * folder, the used-answer list and the current question are static state of DataBaseAccess, so a
 * test must set its own folder after creating the Game and before drawing. The later tests reopen
 * one data folder with successive Games to imitate successive runs, committing the preferences in
 * between.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>

#include <fstream>
#include <set>

#include "language/Idioma.h"
#include "platform/DurableFile.h"
#include "platform/Zip.h"
#include "questions/DataBaseAccess.h"
#include "questions/QuestionsError.h"
#include "shell/Logs.h"
#include "tests/questions/Banks.h"
#include "tests/support/TestEnv.h"

namespace fs = std::filesystem;
using banks::answer;
using banks::fields;
using banks::Game;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {
// Reads the bounds back out of the SQL condition by splitting it at spaces: "dificultat BETWEEN 2
// AND 3" gives "2" as word 2 and "3" as word 4. A change in the wording of that condition breaks
// this helper and the tests that use it.
std::pair<int, int> band(int nivell) {
  auto w = platform::text::split(DataBaseAccess::getDificultatWhere(nivell), ' ');
  return {std::stoi(w.at(2)), std::stoi(w.at(4))};
}

// The bank's answers carry their theme letter and difficulty: "Right A3-02".
char themeLetter(const std::string& current) { return answer(current).at(answer(current).find(' ') + 1); }
}  // namespace

// Modes 4 and 6 lead to the SOLA_ banks and the other modes listed to the plain ones, while
// Catalan shares the Spanish files in both families.
TEST(QuestionDatabase, FamilyAndLanguageChooseTheBase) {
  struct Case {
    int mode;
    const char* lang;
    const char* base;
  };
  for (Case c : {Case{2, "ca", "ES"}, Case{6, "ca", "SOLA_ES"}, Case{4, "hu", "SOLA_HU"}, Case{1, "en", "EN"},
                 Case{3, "es", "ES"}, Case{5, "ru", "RU"}, Case{4, "es", "SOLA_ES"}, Case{6, "nl", "SOLA_NL"},
                 Case{2, "de", "DE"}, Case{0, "it", "IT"}}) {
    // Nothing is drawn here, so the paths are checked as names only and no bank gets installed.
    Game g(c.lang, c.mode);
    EXPECT_EQ(DataBaseAccess::getName(), c.base) << c.mode << c.lang;
    EXPECT_EQ(DataBaseAccess::getDBInstallPath(), g.data().string() + "/" + c.base + ".rar");
    EXPECT_EQ(DataBaseAccess::getDBInstallPathZip(), g.data().string() + "/" + c.base + ".zip");
  }
}

TEST(QuestionDatabase, CatalanInstallsTheSpanishFiles) {
  Game g("ca", 2);
  DataBaseAccess::GetQuestion(1, std::string("historia"));
  EXPECT_TRUE(fs::exists(g.installed("ES")));
  EXPECT_FALSE(fs::exists(g.data() / "ES.zip"));  // the temporary copy is gone
  // The mode is looked up again at the next draw, so changing the preference is enough to move the
  // same engine from ES to SOLA_ES.
  g.engine->prefs().setInt("game_mode", 6);
  auto seven = DataBaseAccess::GetQuestion1PreguntaSola();
  EXPECT_EQ(seven.size(), 7u);
  EXPECT_TRUE(fs::exists(g.installed("SOLA_ES")));
  EXPECT_FALSE(fs::exists(g.installed("CA")));
}

TEST(QuestionDatabase, InstallationIsLoggedEvenWithTheDebugLogOff) {
  Game g("es", 2);
  LogCapture log;
  // The flag is shared by the whole process, so it is off only around the draw and on again before
  // the checks. Later tests search the log for query lines, which appear only with it on.
  Logs::isDebug() = false;
  DataBaseAccess::GetQuestion(1, std::nullopt);
  Logs::isDebug() = true;
  EXPECT_TRUE(log.contains("Database not in Persistent path"));
  EXPECT_TRUE(log.contains("Database written"));
  EXPECT_FALSE(log.contains("select * from"));  // the queries are debug lines
}

// The band depends on the level alone, so no engine is created. Levels 0 and -5 get the same 3 to
// 4 as level 9, level 10 opens up to 3 to 5, and anything above takes the full range 1 to 5.
TEST(QuestionDatabase, DifficultyBands) {
  struct Case {
    int level, from, to;
  };
  for (Case c : {Case{1, 1, 1}, Case{2, 1, 2}, Case{3, 1, 2}, Case{4, 2, 2}, Case{5, 2, 3}, Case{6, 2, 3},
                 Case{7, 3, 3}, Case{8, 3, 4}, Case{9, 3, 4}, Case{0, 3, 4}, Case{-5, 3, 4}, Case{10, 3, 5},
                 Case{11, 1, 5}, Case{12, 1, 5}, Case{1000, 1, 5}}) {
    EXPECT_EQ(band(c.level), std::make_pair(c.from, c.to)) << c.level;
  }
  EXPECT_EQ(DataBaseAccess::getDificultatWhere(1), "dificultat BETWEEN 1 AND 1");
}

TEST(QuestionDatabase, EveryLevelDrawsFromItsBandAndTheTheme) {
  Game g("es", 2);
  LogCapture log;
  // Going on to 12 covers the full-range band that starts at level 11 as well as the ten ordinary
  // levels.
  for (int level = 1; level <= 12; ++level) {
    for (const char* tema : {"historia", "ciencia"}) {
      DataBaseAccess::clearRespostes(0);
      DataBaseAccess::GetQuestion(level, std::string(tema));
      std::string q = DataBaseAccess::getPreguntaActual();
      auto f = fields(q);
      // Four-answer questions have seven fields: the difficulty, the question text, four answers
      // and the index of the right one. With index 2 the right answer is field 2 + 2 = 4, which is
      // how banks::answer finds it.
      ASSERT_EQ(f.size(), 7u) << q;
      int d = std::stoi(f[0]);
      // The bounds come from the same condition the draw uses. The fixed numbers are pinned down
      // in DifficultyBands, so here only the drawn row is compared with them.
      auto [lo, hi] = band(level);
      EXPECT_GE(d, lo) << q;
      EXPECT_LE(d, hi) << q;
      EXPECT_NE(f[1].find(tema), std::string::npos) << q;
      // In the test bank the letter A belongs to historia and B to ciencia, so the answer itself
      // proves which theme the row came from, independently of the question text.
      EXPECT_EQ(themeLetter(q), tema[0] == 'h' ? 'A' : 'B') << q;
    }
  }
  EXPECT_TRUE(log.contains("FROM grups WHERE dificultat BETWEEN 1 AND 1 AND tema == ?"));
  EXPECT_TRUE(log.contains("[tema = historia]"));
  // Without a theme, any themed question of the band.
  std::set<char> letters;
  // A missing theme and an empty one must behave alike, so each round draws once with either.
  // Level 1 starts a new game, which keeps these 80 draws from using up the narrow band 1 to 1.
  for (int i = 0; i < 40; ++i) {
    DataBaseAccess::clearRespostes(0);
    DataBaseAccess::GetQuestion(1, std::nullopt);
    letters.insert(themeLetter(DataBaseAccess::getPreguntaActual()));
    DataBaseAccess::GetQuestion(1, std::string());
    letters.insert(themeLetter(DataBaseAccess::getPreguntaActual()));
  }
  EXPECT_EQ(letters, (std::set<char>{'A', 'B'}));  // never an unthemed 'X' row
  EXPECT_TRUE(log.contains(DataBaseAccess::getDrawSql("dificultat BETWEEN 1 AND 1 AND tema != ''")));
}

// The bank has geografia questions only from difficulty 3 upwards. Levels 1, 2 and 4 ask for 1 to
// 1, 1 to 2 and 2 to 2, find nothing, and get a question from level ten's band of 3 to 5 instead.
TEST(QuestionDatabase, AThemeWithoutQuestionsInTheBandFallsBackToLevelTen) {
  Game g("es", 2);
  for (int level : {1, 2, 4}) {
    DataBaseAccess::GetQuestion(level, std::string("geografia"));
    std::string q = DataBaseAccess::getPreguntaActual();
    EXPECT_EQ(themeLetter(q), 'C');
    EXPECT_GE(std::stoi(fields(q)[0]), 3) << q;
  }
  // A theme with nothing at all is an error, not an endless loop.
  EXPECT_THROW(DataBaseAccess::GetQuestion(1, std::string("astrologia")), QuestionsError);
}

TEST(QuestionDatabase, TheThemeIsDataNotSql) {
  Game g("es", 2);
  // Each string is bound as a value and so is just a theme that no row has, which ends in the same
  // error as an unknown theme. Pasted into the query, the first would match rows and the last
  // could drop the table.
  for (const char* evil : {"x' OR '1'='1", "historia' --", "'; DROP TABLE preguntes; --"})
    EXPECT_THROW(DataBaseAccess::GetQuestion(3, std::string(evil)), QuestionsError) << evil;
  DataBaseAccess::GetQuestion(3, std::string("historia"));  // the table is still there
  EXPECT_EQ(themeLetter(DataBaseAccess::getPreguntaActual()), 'A');
}

TEST(QuestionDatabase, NoRepeatWithinAGameAndLevelOneStartsAfresh) {
  Game g("en", 2);
  std::set<std::string> answers;
  for (int level = 1; level <= 10; ++level) {
    DataBaseAccess::GetQuestion(level, std::string("history"));
    answers.insert(answer(DataBaseAccess::getPreguntaActual()));
  }
  // The bands of neighbouring levels overlap, for example 1 to 2 at levels 2 and 3, so ten
  // different answers show that a draw passes over answers already remembered.
  EXPECT_EQ(answers.size(), 10u);
  EXPECT_EQ(DataBaseAccess::respostes().size(), 10u);
  // Stored (enciphered) answers are what is remembered.
  for (const auto& r : DataBaseAccess::respostes()) EXPECT_EQ(answers.count(StringUtil::DecryptUsernamePassword(r)), 1u);

  // Level 1 empties the list before adding its own answer, which leaves one entry instead of
  // eleven. Level 2 then adds to it without clearing.
  DataBaseAccess::GetQuestion(1, std::string("history"));  // the next game
  EXPECT_EQ(DataBaseAccess::respostes().size(), 1u);
  DataBaseAccess::GetQuestion(2, std::string("history"));
  EXPECT_EQ(DataBaseAccess::respostes().size(), 2u);
}

// Two-answer questions have five fields and three-answer ones six, since the difficulty, the text
// and the index of the right answer always add three to the number of answers.
TEST(QuestionDatabase, TwoAndThreeAnswerDrawsTakeAnyThemeWithoutRepeats) {
  Game g("fr", 1);
  std::set<std::string> seen;
  for (int i = 0; i < 30; ++i) {
    DataBaseAccess::GetQuestion2Respostes();
    std::string q = DataBaseAccess::getPreguntaActual();
    ASSERT_EQ(fields(q).size(), 5u) << q;
    EXPECT_NE(themeLetter(q), 'X');
    seen.insert(answer(q));
  }
  EXPECT_EQ(seen.size(), 30u);
  EXPECT_EQ(DataBaseAccess::respostes().size(), 30u);  // never cleared by the wise draw itself

  // Modes 1 and 3 share the FR bank and the used-answer list, so the first three-answer draw, made
  // at level 2, brings the 30 entries to 31. Only the level 1 draw after it starts the list again.
  g.engine->prefs().setInt("game_mode", 3);
  DataBaseAccess::GetQuestion3Respostes(2);
  EXPECT_EQ(DataBaseAccess::respostes().size(), 31u);
  DataBaseAccess::GetQuestion3Respostes(1);
  EXPECT_EQ(DataBaseAccess::respostes().size(), 1u);
  std::string q = DataBaseAccess::getPreguntaActual();
  EXPECT_EQ(fields(q).size(), 6u) << q;
}

TEST(QuestionDatabase, DrawsEndWithAnErrorWhenEveryAnswerIsUsed) {
  Game g("es", 1);
  TempDir folder;
  // Only the two themed rows can be drawn. The third has an empty theme and is there to show that
  // it is not used as a last resort once the others are gone.
  banks::writeBank(folder.path(), "ES",
                   {banks::row("t", 2, "Q1", "A1", {"w", "x", "y"}), banks::row("t", 2, "Q2", "A2", {"w", "x", "y"}),
                    banks::row("", 2, "Q3", "A3", {"w"})});
  // Must come before the first draw, because the Game has pointed DataBaseAccess at the standard
  // test banks.
  DataBaseAccess::setArchiveFolder(folder.path());
  DataBaseAccess::GetQuestion2Respostes();
  DataBaseAccess::GetQuestion2Respostes();
  EXPECT_THROW(DataBaseAccess::GetQuestion2Respostes(), QuestionsError);
  EXPECT_THROW(DataBaseAccess::GetQuestion3Respostes(3), QuestionsError);
  // Level 4 asks for difficulty 2 only and both such rows are used. The fallback to 3 to 5 finds
  // nothing in this bank either, so the draw has to give up.
  EXPECT_THROW(DataBaseAccess::GetQuestion(4, std::string("t")), QuestionsError);
  // Both rows have difficulty 2, outside level 1's band of 1 to 1, so this also shows that the
  // band does not keep a three-answer draw from finding a question.
  DataBaseAccess::GetQuestion3Respostes(1);  // a new game may have them again
  EXPECT_EQ(DataBaseAccess::respostes().size(), 1u);
}

TEST(QuestionDatabase, LastCallGetsSixSingleAnswerQuestions) {
  Game g("hu", 4);
  // A stale entry is planted so that the empty list checked below proves the round clears it, not
  // merely that nothing was ever added.
  DataBaseAccess::respostes() = {"left over"};
  auto six = DataBaseAccess::GetQuestion1Pregunta();
  ASSERT_EQ(six.size(), 6u);
  std::set<std::string> distinct;
  for (const auto& q : six) {
    auto f = fields(q);
    ASSERT_EQ(f.size(), 4u) << q;
    // With a single answer the index of the right one can only be 0, and the answer sits in field
    // 2.
    EXPECT_EQ(f[3], "0");
    distinct.insert(f[2]);
  }
  // The six differ from each other although the round leaves nothing in the used-answer list, so
  // it has to avoid repeats within itself.
  EXPECT_EQ(distinct.size(), 6u);
  EXPECT_TRUE(DataBaseAccess::respostes().empty());
  EXPECT_EQ(DataBaseAccess::getPreguntaActual(), six.back());
  EXPECT_TRUE(fs::exists(g.installed("SOLA_HU")));
}

TEST(QuestionDatabase, ChallengeKeepsOnlyLongSingleWordsThatAreNotNumbers) {
  Game g("en", 6);
  // The current question and the used-answer list get recognisable values first, so that the last
  // two checks can tell that this draw changes neither. The six-question draw, by contrast, sets
  // the first and clears the second.
  DataBaseAccess::savePreguntaActual("untouched");
  DataBaseAccess::respostes() = {"kept"};
  std::set<std::string> seen;
  // Forty rounds of seven make 280 draws, enough that a word which should be filtered out would be
  // very likely to turn up.
  for (int i = 0; i < 40; ++i) {
    auto seven = DataBaseAccess::GetQuestion1PreguntaSola();
    ASSERT_EQ(seven.size(), 7u);
    for (const auto& q : seven) {
      std::string a = answer(q);
      EXPECT_EQ(a.find(' '), std::string::npos) << a;
      // Length is counted in decoded characters, not bytes: "Zürich" has six letters but takes
      // seven bytes in UTF-8. Counting bytes would let a three-letter word with an accent through.
      EXPECT_GT(platform::text::decode(a).size(), 3u) << a;
      EXPECT_FALSE(StringUtil::isNumber(a)) << a;
      seen.insert(a);
    }
  }
  // These break one rule or another: 1984, 007, -12 and 42 are numbers, New York and Buenos Aires
  // contain a space, and Ann and Sol have only three letters.
  for (const char* never : {"1984", "007", "-12", "New York", "Ann", "Sol", "Buenos Aires", "42"})
    EXPECT_EQ(seen.count(never), 0u) << never;
  EXPECT_EQ(seen.count("Rome"), 1u);  // four letters are enough
  EXPECT_EQ(seen.count("Zürich"), 1u);
  EXPECT_EQ(DataBaseAccess::getPreguntaActual(), "untouched");
  EXPECT_EQ(DataBaseAccess::respostes(), std::vector<std::string>{"kept"});
}

TEST(QuestionDatabase, SingleAnswerBanksTooSmallForTheirModeAreErrors) {
  Game g("es", 6);
  TempDir folder;
  std::vector<QuestionArchive::Row> rows;
  // Of these six only Madrid, Lisboa and Roma pass the filter for single words, so the draw of
  // seven falls four short. The unfiltered draw of six would have just enough, which is why a row
  // is taken away before it is tried.
  for (const char* a : {"Madrid", "Lisboa", "Roma", "1984", "New York", "Ann"}) rows.push_back(banks::row("", 1, "Q", a));
  banks::writeBank(folder.path(), "SOLA_ES", rows);
  DataBaseAccess::setArchiveFolder(folder.path());
  EXPECT_THROW(DataBaseAccess::GetQuestion1PreguntaSola(), QuestionsError);
  rows.pop_back();
  banks::writeBank(folder.path(), "SOLA_ES", rows);
  // With the installed copy gone, the next draw has to unpack the archive that was just rewritten
  // with five rows.
  fs::remove(g.installed("SOLA_ES"));
  EXPECT_THROW(DataBaseAccess::GetQuestion1Pregunta(), QuestionsError);  // five rows, six needed
}

TEST(QuestionDatabase, TwoDifferentThemesWithEnoughQuestions) {
  Game g("es", 2);
  LogCapture log;
  std::set<std::string> pairs;
  // Twenty rounds at level 1 give both orders of the two themes a chance to appear. A fixed order
  // would leave one pair in the set instead of two.
  for (int i = 0; i < 20; ++i) {
    auto t = platform::text::split(DataBaseAccess::GetTemes(1), ';');
    ASSERT_EQ(t.size(), 2u);
    EXPECT_NE(t[0], t[1]);
    for (const auto& x : t) EXPECT_TRUE(x == "historia" || x == "ciencia") << x;
    pairs.insert(t[0] + ";" + t[1]);
  }
  EXPECT_EQ(pairs.size(), 2u);  // both orders
  EXPECT_TRUE(log.contains("select tema from grups where dificultat BETWEEN 1 AND 1 AND tema != '' GROUP BY tema "
                           "HAVING SUM(mida) > 50"));
  EXPECT_TRUE(log.contains("temes : 2"));
  EXPECT_TRUE(log.contains("rand1 "));

  // Level 4's band has six questions per theme: nothing qualifies.
  EXPECT_EQ(DataBaseAccess::GetTemes(4), "");
  EXPECT_TRUE(log.contains("only 0 theme(s)"));
}

TEST(QuestionDatabase, OneQualifyingThemeIsAnsweredAlone) {
  Game g("es", 2);
  TempDir folder;
  std::vector<QuestionArchive::Row> rows;
  // The two themes sit on either side of the limit, 51 rows against 50. The single theme that
  // qualifies comes back without a semicolon, so callers cannot count on two parts.
  for (int i = 0; i < 51; ++i) rows.push_back(banks::row("mar", 1, "Q", "A" + std::to_string(i)));
  for (int i = 0; i < 50; ++i) rows.push_back(banks::row("tierra", 1, "Q", "B" + std::to_string(i)));
  banks::writeBank(folder.path(), "ES", rows);
  DataBaseAccess::setArchiveFolder(folder.path());
  LogCapture log;
  EXPECT_EQ(DataBaseAccess::GetTemes(1), "mar");  // 50 is not more than 50
  EXPECT_TRUE(log.contains("only 1 theme(s)"));
}

// The same seed must give the same ten questions and the same pair of themes. This holds only
// while the draws take their randomness from the engine and nothing else.
TEST(QuestionDatabase, SeededRunsDrawTheSameQuestions) {
  auto play = [](uint32_t seed) {
    // Each play gets its own engine on a fresh folder, so both the random sequence and the
    // installed state start from the same point.
    Game g("es", 2, seed);
    std::vector<std::string> out;
    for (int level = 1; level <= 10; ++level) {
      DataBaseAccess::GetQuestion(level, std::string("ciencia"));
      out.push_back(DataBaseAccess::getPreguntaActual());
    }
    out.push_back(DataBaseAccess::GetTemes(1));
    return out;
  };
  EXPECT_EQ(play(42), play(42));
  EXPECT_NE(play(42), play(43));
}

TEST(QuestionDatabase, ReinstallFlagDeletesTheCurrentFileOnce) {
  Game g("es", 2);
  // Stand-ins for files installed by an older version.
  TempDir folder;
  // This bank has one recognisable row, so the answer drawn later tells whether the file placed by
  // hand or the packaged bank was read.
  banks::writeBank(folder.path(), "ES", {banks::row("old", 1, "Old", "Old answer", {"a", "b", "c"})});
  platform::zip::unzip(folder.path() / "ES.zip", g.data());
  fs::copy_file(g.installed("ES"), g.installed("EN"));
  // The case only means something while the flag is unset. The first draw then discards the ES
  // file once and sets the flag.
  ASSERT_FALSE(g.engine->prefs().hasKey("DELETE_DBB_24"));

  DataBaseAccess::GetQuestion(1, std::nullopt);  // reinstalled although a file was there
  EXPECT_NE(answer(DataBaseAccess::getPreguntaActual()), "Old answer");
  EXPECT_EQ(g.engine->prefs().getInt("DELETE_DBB_24"), 1);
  EXPECT_TRUE(fs::exists(g.installed("EN")));  // other files stay

  // The same file is put in place again, over the packaged bank. The archive has not changed since
  // the reinstallation, so with the flag set nothing calls for another one and the file's own
  // answer is drawn.
  platform::zip::unzip(folder.path() / "ES.zip", g.data());
  DataBaseAccess::GetQuestion(1, std::nullopt);  // the flag is set: the file is used as it is
  EXPECT_EQ(answer(DataBaseAccess::getPreguntaActual()), "Old answer");
}

TEST(QuestionDatabase, AnInterruptedInstallationIsRepairedOnTheNextStart) {
  TempDir data;
  uintmax_t fullSize = 0;
  {
    // The inner scope closes the first engine before the file is damaged and the folder is opened
    // again, as the end of a run would.
    Game first(data.path(), "es", 2);
    DataBaseAccess::GetQuestion(1, std::nullopt);
    fullSize = fs::file_size(data.path() / "ES.rar");
  }
  // As if the process died half-way through writing the file.
  fs::resize_file(data.path() / "ES.rar", fullSize / 2);
  // Adds the partial file such a run could leave, so the next start meets both traces at once: a
  // bank of half its size and an unfinished copy beside it.
  std::ofstream(data.path() / "ES.rar.part") << "half";

  Game next(data.path(), "es", 2);
  LogCapture log;
  DataBaseAccess::GetQuestion(1, std::nullopt);
  // The full size shows that the bank was unpacked again, and the log text that the reason was its
  // incomplete state.
  EXPECT_EQ(fs::file_size(data.path() / "ES.rar"), fullSize);
  EXPECT_TRUE(log.contains("incomplete"));
  EXPECT_EQ(fields(DataBaseAccess::getPreguntaActual()).size(), 7u);
}

TEST(QuestionDatabase, FailuresToLoadAreErrorsWithALogLine) {
  auto writeZip = [](const fs::path& zip, std::vector<platform::zip::Entry> entries) {
    platform::zip::write(zip, entries);
  };
  // Each case fills an empty archive folder through `make`, and `logged` is a piece of text the
  // log must then contain. The exception has one general message for all of them, so only the log
  // tells the causes apart.
  struct Case {
    const char* name;
    std::function<void(const fs::path& folder)> make;
    const char* logged;
    bool themesReadable = false;  // the theme query reads no enciphered text
  };
  std::vector<Case> cases{
      {"archive missing", [](const fs::path&) {}, "missing"},
      {"archive unreadable", [](const fs::path& f) { std::ofstream(f / "ES.zip") << "PK garbage"; }, "unreadable"},
      {"archive without the database",
       [&](const fs::path& f) { writeZip(f / "ES.zip", {{"readme.txt", "nothing here"}}); }, "holds no ES.rar"},
      {"database cut short",
       [&](const fs::path& f) {
         // Builds a sound bank under another name, takes its database out, and packs it as ES.rar
         // without its last 100 bytes. The archive itself stays valid, so the damage can only be
         // noticed in the database.
         banks::writeBank(f, "TMP", {banks::row("t", 1, "Q", "A")});
         platform::zip::unzip(f / "TMP.zip", f);
         std::ifstream in(f / "TMP.rar", std::ios::binary);
         std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
         writeZip(f / "ES.zip", {{"ES.rar", bytes.substr(0, bytes.size() - 100)}});
       },
       "damaged"},
      {"database without the table",
       [&](const fs::path& f) {
         // A real SQLite file with some other table opens without trouble, so the failure comes
         // from the first query that needs preguntes.
         sqlite3* raw = nullptr;
         sqlite3_open((f / "plain.db").c_str(), &raw);
         sqlite3_exec(raw, "CREATE TABLE other (a)", nullptr, nullptr, nullptr);
         sqlite3_close(raw);
         std::ifstream in(f / "plain.db", std::ios::binary);
         writeZip(f / "ES.zip", {{"ES.rar", std::string((std::istreambuf_iterator<char>(in)), {})}});
       },
       "no such table: preguntes"},
      {"row that does not decipher",
       [&](const fs::path& f) {
         // Archive and tables are sound, but the text was enciphered with keys other than the
         // configured ones. Installation therefore succeeds and the error appears only when a
         // drawn row is read.
         QuestionArchive::writeArchive(f / "ES.zip", "ES", {banks::row("t", 1, "Q", "A", {"w", "x", "y"})},
                                       StringUtil::makeKeys("another phrase", "0011223344556677"));
       },
       "does not decipher", true},
  };
  for (const auto& c : cases) {
    // A new data folder for each case, so that no bank installed by an earlier case can answer the
    // draw.
    Game g("es", 2);
    TempDir folder;
    c.make(folder.path());
    DataBaseAccess::setArchiveFolder(folder.path());
    LogCapture log;
    try {
      DataBaseAccess::GetQuestion(1, std::nullopt);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const QuestionsError& e) {
      // Searching backwards from position 0 can match only at the start, so this checks that the
      // message begins with the given text.
      EXPECT_EQ(std::string(e.what()).rfind("questions could not be loaded", 0), 0u) << e.what();
    }
    EXPECT_TRUE(log.contains(c.logged)) << c.name;
    EXPECT_FALSE(fs::exists(g.data() / "ES.zip")) << c.name;
    // Each mode's draw fails the same way.
    g.engine->prefs().setInt("game_mode", 1);
    EXPECT_THROW(DataBaseAccess::GetQuestion2Respostes(), QuestionsError) << c.name;
    // In the one case where the theme query works, theme "t" has a single row, far from the more
    // than 50 it needs, so the result is an empty string and not an error.
    if (c.themesReadable)
      EXPECT_EQ(DataBaseAccess::GetTemes(1), "") << c.name;
    else
      EXPECT_THROW(DataBaseAccess::GetTemes(1), QuestionsError) << c.name;
  }
}

TEST(QuestionDatabase, AnArchiveEntryClimbingOutIsRefusedAndTheRestInstalled) {
  Game g("es", 2);
  TempDir folder;
  banks::writeBank(folder.path(), "TMP", {banks::row("t", 1, "Q", "A", {"w", "x", "y"})});
  platform::zip::unzip(folder.path() / "TMP.zip", folder.path());
  std::ifstream in(folder.path() / "TMP.rar", std::ios::binary);
  std::string db((std::istreambuf_iterator<char>(in)), {});
  // The entry that climbs out comes first, so the installer has to pass over it and carry on to
  // reach the database. Stopping at the refusal would leave no bank to draw from.
  platform::zip::write(folder.path() / "ES.zip", {{"../escaped.txt", "x"}, {"ES.rar", db}});
  DataBaseAccess::setArchiveFolder(folder.path());
  LogCapture log;
  DataBaseAccess::GetQuestion(1, std::nullopt);
  EXPECT_EQ(answer(DataBaseAccess::getPreguntaActual()), "A");
  // "../" from the data folder leads to its parent, which is where the file would have landed.
  EXPECT_FALSE(fs::exists(g.data().parent_path() / "escaped.txt"));
  EXPECT_TRUE(log.contains("refused archive entry \"../escaped.txt\""));
}

TEST(QuestionDatabase, AnArchiveWithExtraEntriesInstallsOnlyItsDatabase) {
  Game g("es", 2);
  // The coins are committed so that they are on disk before the draw. An archive entry with the
  // same file name would otherwise have nothing of the player's to overwrite.
  g.engine->prefs().setInt("game_coins", 730);
  g.engine->prefs().commit();
  TempDir folder;
  banks::writeBank(folder.path(), "TMP", {banks::row("t", 1, "Q", "A", {"w", "x", "y"})});
  platform::zip::unzip(folder.path() / "TMP.zip", folder.path());
  std::ifstream in(folder.path() / "TMP.rar", std::ios::binary);
  std::string db((std::istreambuf_iterator<char>(in)), {});
  platform::zip::write(folder.path() / "ES.zip",
                       {{"preferences.sqlite", "not the player's"}, {"ES.rar", db}, {"EN.rar", "other"}});
  DataBaseAccess::setArchiveFolder(folder.path());
  LogCapture log;
  DataBaseAccess::GetQuestion(1, std::nullopt);
  EXPECT_EQ(answer(DataBaseAccess::getPreguntaActual()), "A");
  // Even an entry with the name of a real bank stays out: only the database of the current base is
  // installed.
  EXPECT_FALSE(fs::exists(g.data() / "EN.rar"));
  EXPECT_TRUE(log.contains("skipped archive entry \"preferences.sqlite\""));
  // A second store reads the file from disk, because the engine's own preferences could still give
  // 730 from memory after the file had been replaced.
  platform::PreferenceStore reread;
  EXPECT_TRUE(reread.open(g.data() / "preferences.sqlite"));
  EXPECT_EQ(reread.getInt("game_coins"), 730);
}

TEST(QuestionDatabase, WhatAKilledInstallationLeftIsCleanedAtStart) {
  Game g("es", 2);
  // The list includes files of SOLA_HU although the game is set to Spanish, so the cleaning must
  // go through the names of other banks as well. It goes by those names, not by the .zip ending,
  // and notes.zip stays.
  const std::vector<const char*> leftovers{"ES.zip",     "ES.rar.part",      "ES.rar.tmp",        "ES.rar.tmp.part",
                                           "SOLA_HU.zip", "SOLA_HU.rar.part", "ES.rar.stamp.tmp"};
  for (const char* junk : leftovers) std::ofstream(g.data() / junk) << "half";
  std::ofstream(g.data() / "notes.zip") << "not ours";
  DataBaseAccess::cleanLeftovers();
  for (const char* junk : leftovers)
    EXPECT_FALSE(fs::exists(g.data() / junk)) << junk;
  EXPECT_TRUE(fs::exists(g.data() / "notes.zip"));
}

TEST(QuestionDatabase, AnUnknownStoredLanguageNamesNoFile) {
  // The language ends up in a file name, so a stored value that is not a known code falls back to
  // EN. Upper-case "ES" counts as unknown too: the codes are lower case.
  for (const char* stored : {"../../etc/x", "xx", "ES", "", "es/../en"}) {
    Game g(stored, 2);
    EXPECT_EQ(DataBaseAccess::getName(), "EN") << stored;
    EXPECT_EQ(DataBaseAccess::getDBInstallPath(), (g.data() / "EN.rar").string()) << stored;
  }
}

TEST(QuestionDatabase, TestBanksServeEveryModeInEveryLanguage) {
  for (const char* lang : {"es", "en", "fr", "pt", "it", "de", "hu", "ru", "nl", "ca"}) {
    Game g(lang, 2);
    auto temes = platform::text::split(DataBaseAccess::GetTemes(1), ';');
    ASSERT_EQ(temes.size(), 2u) << lang;
    // Uses a theme the bank itself offered, because theme names differ between languages: history
    // in English, historia in Spanish.
    for (int level = 1; level <= 10; ++level) DataBaseAccess::GetQuestion(level, temes[0]);
    g.engine->prefs().setInt("game_mode", 1);
    DataBaseAccess::clearRespostes(0);
    // Forty draws without a repeat require at least 40 themed questions in each test bank, so a
    // bank that shrinks below this fails here.
    for (int i = 0; i < 40; ++i) DataBaseAccess::GetQuestion2Respostes();
    g.engine->prefs().setInt("game_mode", 3);
    for (int level = 1; level <= 4; ++level) DataBaseAccess::GetQuestion3Respostes(level);
    g.engine->prefs().setInt("game_mode", 4);
    EXPECT_EQ(DataBaseAccess::GetQuestion1Pregunta().size(), 6u) << lang;
    g.engine->prefs().setInt("game_mode", 6);
    EXPECT_EQ(DataBaseAccess::GetQuestion1PreguntaSola().size(), 7u) << lang;
  }
}

// --- a newer bank in the package --------------------------------------------

namespace {
// ES.zip in `folder` with themed questions whose answers are `answers`.
void writeEs(const fs::path& folder, const std::vector<std::string>& answers) {
  // The rows have a theme because the two-answer draw passes over rows without one, and three
  // wrong answers so that they also suit the four-answer draw.
  std::vector<QuestionArchive::Row> rows;
  for (const auto& a : answers) rows.push_back(banks::row("t", 1, "Question of " + a, a, {"w", "x", "y"}));
  // A running engine already has the keys. Creating another Game here would also clear the
  // used-answer list and, on leaving, reset the archive folder the calling test has chosen.
  if (platform::Engine::exists()) return banks::writeBank(folder, "ES", rows);
  Game keys;  // the cipher's keys come with an engine
  banks::writeBank(folder, "ES", rows);
}

// A bank written as a new file beside the old one gets another inode number even when its bytes
// are the same. An unchanged number therefore shows that the installed file was not replaced. A
// missing file gives 0.
ino_t inodeOf(const fs::path& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The files of the folder but the profile's own.
std::set<std::string> filesIn(const fs::path& folder) {
  // The prefix test also leaves out files SQLite may keep beside the preferences, such as a
  // journal. What remains can be compared as an exact set, so a forgotten partial file makes the
  // comparison fail.
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) {
    std::string name = e.path().filename().string();
    if (name.rfind("preferences.sqlite", 0) != 0 && name != "vorla-trivia.lock") names.insert(name);
  }
  return names;
}

// Each call adds its answer to the used-answer list, so on a bank with one row a second call fails
// unless the list is cleared or the bank replaced in between.
std::string drawnAnswer() {
  DataBaseAccess::GetQuestion2Respostes();
  return answer(DataBaseAccess::getPreguntaActual());
}

// A bank as an older version of the game left it: no stamp beside it and no
// groups table in it.
void installOldStyle(const fs::path& data, const std::string& answerText) {
  TempDir built;
  writeEs(built.path(), {answerText});
  platform::zip::unzip(built.path() / "ES.zip", data);
  sqlite3* raw = nullptr;
  sqlite3_open((data / "ES.rar").c_str(), &raw);
  sqlite3_exec(raw, "DROP TABLE grups", nullptr, nullptr, nullptr);
  sqlite3_close(raw);
}
}  // namespace

TEST(QuestionDatabase, ANewerPackagedBankReplacesTheInstalledOneOnTheNextDraw) {
  TempDir oldBank, newBank;
  writeEs(oldBank.path(), {"Old answer"});
  writeEs(newBank.path(), {"New answer"});
  struct Case {
    const char* name;
    bool sameRun;   // the archive changes while the game runs (a test's folder)
    bool oldStyle;  // installed by an older version: no stamp, no groups table
  };
  for (const Case& c : {Case{"a later run", false, false}, Case{"the same run", true, false},
                        Case{"a bank of an older version", false, true}}) {
    TempDir data;
    {
      Game first(data.path(), "es", 1);
      // With the one-time reinstallation marked as done, the file placed by hand is not deleted by
      // it, and a replacement can only come from the new archive.
      first.engine->prefs().setInt("DELETE_DBB_24", 1);
      DataBaseAccess::setArchiveFolder(oldBank.path());
      if (c.oldStyle) installOldStyle(data.path(), "Old answer");
      EXPECT_EQ(drawnAnswer(), "Old answer") << c.name;
      if (c.sameRun) {
        DataBaseAccess::setArchiveFolder(newBank.path());
        EXPECT_EQ(drawnAnswer(), "New answer") << c.name;
      }
      // Saves the flag for the next run. Without it the reinstallation could happen there and hide
      // whether the newer archive was noticed.
      first.engine->prefs().commit();
    }
    Game next(data.path(), "es", 1);
    // The constructor has set the standard test banks again, so the folder must be chosen anew
    // before the draw.
    DataBaseAccess::setArchiveFolder(newBank.path());
    LogCapture log;
    EXPECT_EQ(drawnAnswer(), "New answer") << c.name;
    // When the bank was already replaced during the first run, the second finds nothing new and
    // must not log an installation. In the other two cases the replacement happens here.
    EXPECT_EQ(log.contains("ships a new ES.rar"), !c.sameRun) << c.name;
    EXPECT_EQ(filesIn(data.path()), (std::set<std::string>{"ES.rar", "ES.rar.stamp"})) << c.name;
    // The new bank brings the groups table the quick draws read.
    sqlite3* raw = nullptr;
    // Opened read-only so that the check cannot create or alter the file. The query fails if the
    // table is absent.
    sqlite3_open_v2((data.path() / "ES.rar").c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    EXPECT_EQ(sqlite3_exec(raw, "SELECT count(*) FROM grups", nullptr, nullptr, nullptr), SQLITE_OK) << c.name;
    sqlite3_close(raw);
  }
}

TEST(QuestionDatabase, AnUnchangedArchiveIsNotUnpackedAgain) {
  TempDir data, bank, sameAgain;
  writeEs(bank.path(), {"Same answer"});
  // A separate archive with the same content in another folder. If the comparison went by the
  // archive's path, switching to it would cause a needless installation.
  writeEs(sameAgain.path(), {"Same answer"});  // the same bank built again
  ino_t installed = 0;
  {
    Game first(data.path(), "es", 1);
    DataBaseAccess::setArchiveFolder(bank.path());
    drawnAnswer();
    installed = inodeOf(data.path() / "ES.rar");
    first.engine->prefs().commit();
  }
  const std::set<std::string> before = filesIn(data.path());
  const std::string stamp = [&] {
    std::ifstream in(data.path() / "ES.rar.stamp");
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }();
  Game next(data.path(), "es", 1);
  DataBaseAccess::setArchiveFolder(bank.path());
  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    // The bank holds a single question, so without clearing the list the second draw would end in
    // an error.
    DataBaseAccess::respostes().clear();
    EXPECT_EQ(drawnAnswer(), "Same answer");
  }
  DataBaseAccess::setArchiveFolder(sameAgain.path());
  DataBaseAccess::respostes().clear();
  EXPECT_EQ(drawnAnswer(), "Same answer");
  // Same inode, same set of files and same stamp text together show that neither the draws nor the
  // switch to the rebuilt archive wrote anything anew.
  EXPECT_EQ(inodeOf(data.path() / "ES.rar"), installed);
  EXPECT_EQ(filesIn(data.path()), before);
  std::ifstream in(data.path() / "ES.rar.stamp");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), stamp);
  EXPECT_FALSE(log.contains("ES.rar; installing it"));
}

TEST(QuestionDatabase, ANewBankThatCannotBeInstalledLeavesTheOldOneInUse) {
  TempDir oldBank, goodBank;
  writeEs(oldBank.path(), {"Old answer"});
  writeEs(goodBank.path(), {"New answer"});
  auto bytesOf = [](const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  // The sound archive is kept in memory, and two of the cases below derive their broken copy from
  // it by cutting or altering bytes.
  const std::string good = bytesOf(goodBank.path() / "ES.zip");
  struct Case {
    const char* name;
    std::function<void(const fs::path& folder)> make;
    bool failSync = false;  // the disk refuses to keep the new file
  };
  std::vector<Case> cases{
      {"archive cut short",
       [&](const fs::path& f) { std::ofstream(f / "ES.zip", std::ios::binary) << good.substr(0, good.size() / 2); }},
      {"archive damaged inside",
       [&](const fs::path& f) {
         // The entry's bytes change, its recorded CRC-32 stays: reading it fails.
         std::string bad = good;
         // XOR with a non-zero value changes every one of these 40 bytes and keeps the length, so
         // the size of the archive gives no hint of the damage.
         for (size_t i = 100; i < 140; ++i) bad[i] = static_cast<char>(bad[i] ^ 0x5a);
         std::ofstream(f / "ES.zip", std::ios::binary) << bad;
       }},
      {"database cut short",
       [&](const fs::path& f) {
         TempDir t;
         platform::zip::unzip(goodBank.path() / "ES.zip", t.path());
         std::string db = bytesOf(t.path() / "ES.rar");
         platform::zip::write(f / "ES.zip", {{"ES.rar", db.substr(0, db.size() - 100)}});
       }},
      {"write not kept", [&](const fs::path& f) { fs::copy_file(goodBank.path() / "ES.zip", f / "ES.zip"); }, true},
  };
  for (const auto& c : cases) {
    TempDir data, broken;
    c.make(broken.path());
    {
      Game first(data.path(), "es", 1);
      DataBaseAccess::setArchiveFolder(oldBank.path());
      drawnAnswer();
      first.engine->prefs().commit();
    }
    // Taken after the first run has installed the old bank, as the state that the failed attempt
    // must leave exactly as it was.
    const ino_t installed = inodeOf(data.path() / "ES.rar");
    const std::set<std::string> before = filesIn(data.path());
    {
      Game next(data.path(), "es", 1);
      DataBaseAccess::setArchiveFolder(broken.path());
      // Only the last case fails this way: its archive is sound, but flushing the new file to disk
      // reports an input/output error, so the new bank must not take the old one's place.
      if (c.failSync) platform::setSyncFunctionForTests([](int) { errno = EIO; return -1; });
      LogCapture log;
      // A failed replacement is not an error for the player as long as a usable bank is installed.
      // With no bank to fall back on, the same kinds of damage make the draw throw, as
      // FailuresToLoadAreErrorsWithALogLine shows.
      EXPECT_EQ(drawnAnswer(), "Old answer") << c.name;
      // The sync function is shared by the process, so the normal one is put back before the
      // commit below and before the later run, which has to install successfully.
      platform::setSyncFunctionForTests(nullptr);
      EXPECT_TRUE(log.contains("keeping the installed ES.rar")) << c.name;
      EXPECT_EQ(inodeOf(data.path() / "ES.rar"), installed) << c.name;
      EXPECT_EQ(filesIn(data.path()), before) << c.name;  // nothing half-made beside it
      next.engine->prefs().commit();
    }
    // A later start with a good archive installs it.
    Game later(data.path(), "es", 1);
    // The failed attempt must not count as done. If it had been recorded as such, the good archive
    // could be taken for one already installed.
    DataBaseAccess::setArchiveFolder(goodBank.path());
    EXPECT_EQ(drawnAnswer(), "New answer") << c.name;
  }
}

TEST(QuestionDatabase, ACopyThatDoesNotOwnTheFolderNeverReplacesItsBank) {
  TempDir data, oldBank, newBank;
  writeEs(oldBank.path(), {"Old answer"});
  writeEs(newBank.path(), {"New answer"});
  {
    Game owner(data.path(), "es", 1);
    DataBaseAccess::setArchiveFolder(oldBank.path());
    drawnAnswer();
    owner.engine->prefs().commit();
  }
  const ino_t installed = inodeOf(data.path() / "ES.rar");
  const std::set<std::string> before = filesIn(data.path());
  // The last argument opens the folder without owning it, as a second copy of the program would.
  // The newer archive is then ignored and the draw reads the bank already there.
  Game second(data.path(), "es", 1, false);
  ASSERT_FALSE(second.engine->ownsDataDir());
  DataBaseAccess::setArchiveFolder(newBank.path());
  EXPECT_EQ(drawnAnswer(), "Old answer");
  EXPECT_EQ(inodeOf(data.path() / "ES.rar"), installed);
  EXPECT_EQ(filesIn(data.path()), before);
}

// The used-answer list is emptied when the second Game is set up, so the order seen there has to
// come from what the first run left in the data folder.
TEST(QuestionDatabase, AskedQuestionsGoneFromTheNewBankAreHarmless) {
  TempDir data, oldBank, newBank;
  writeEs(oldBank.path(), {"Gone 1", "Kept", "Gone 2"});
  writeEs(newBank.path(), {"Kept", "Fresh 1", "Fresh 2"});
  {
    Game first(data.path(), "es", 1);
    DataBaseAccess::setArchiveFolder(oldBank.path());
    for (int i = 0; i < 3; ++i) drawnAnswer();  // every old question is asked
    // Puts the first run's preferences on disk before the folder is opened again.
    first.engine->prefs().commit();
  }
  Game next(data.path(), "es", 1);
  DataBaseAccess::setArchiveFolder(newBank.path());
  // The questions not asked yet come first, then the one asked before.
  std::set<std::string> firstTwo{drawnAnswer(), drawnAnswer()};
  // Compared as a set because the order of the two new questions is random. "Kept" was asked in
  // the first run and must wait until both have been drawn, while "Gone 1" and "Gone 2" no longer
  // match any row and must not disturb the draw.
  EXPECT_EQ(firstTwo, (std::set<std::string>{"Fresh 1", "Fresh 2"}));
  EXPECT_EQ(drawnAnswer(), "Kept");
}
