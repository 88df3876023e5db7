/*
 * Follows question banks from their TAB-separated source through the zip archive to the SQLite
 * database inside it, and tests the zip and database classes on their own as well. Most tests
 * build their input in a temporary folder, run one stage and check both the result and the files
 * left behind. The archive tests go through several stages: a bank is written, unzipped and then
 * queried. Bad input is reported in three ways, which the tests keep apart: an exception, a list
 * in the unzip result, or a log line with an empty result.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>

#include "platform/Zip.h"
#include "questions/QuestionArchive.h"
#include "questions/SqliteDatabase.h"
#include "questions/StringUtil.h"
#include "tests/questions/Banks.h"
#include "tests/support/TestEnv.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

TEST(ArchiveSource, LinesBreakingTheFormatAreRefusedWithFileAndLine) {
  struct Case {
    const char* line;
    // A part of the expected message, enough to show that the line was refused for this reason and
    // not for another.
    const char* why;
  };
  // The columns are theme, level, question, right answer and up to three wrong answers. Level 12
  // is refused as a whole and not read as 1, " A " equals the right answer A once its spaces are
  // ignored, and C0 BB, an overlong form of ';', is refused as bad UTF-8.
  for (Case c : {Case{"t\t1\tQ;x\tA", "';'"}, Case{"t\t1\tQ\tA\tw;1", "';'"}, Case{"t;t\t1\tQ\tA", "';'"},
                 Case{"l'histoire\t1\tQ\tA", "single quote"}, Case{"t\t0\tQ\tA", "not 1 to 5"},
                 Case{"t\t6\tQ\tA", "not 1 to 5"}, Case{"t\tdos\tQ\tA", "not 1 to 5"}, Case{"t\t12\tQ\tA", "not 1 to 5"},
                 Case{"t\t1\tQ\tA\tB\tA", "equals the right answer"}, Case{"t\t1\tQ\tA\t A ", "equals the right answer"},
                 Case{"t\t1\tQ", "separated by TABs"}, Case{"t\t1\t\tA", "empty question"},
                 Case{"t\t1\tQ\t  ", "empty answer"}, Case{"t\t1\tQ\tA\tw\tx\ty\tz", "more than three"},
                 Case{"t\t1\tQ\xC0\xBBx\tA", "UTF-8"}, Case{"t\t1\tQ\tA\xED\xA0\x80", "UTF-8"}}) {
    // The bad line comes fourth, after a comment, a blank line and a good row, so the expected
    // number 4 shows that skipped lines are counted too.
    std::string content = "# header\n\nt\t1\tfine\tok\n" + std::string(c.line) + "\n";
    try {
      QuestionArchive::parse(content, "XX.tsv");
      ADD_FAILURE() << "accepted: " << c.line;
    } catch (const QuestionArchive::SourceError& e) {
      std::string what = e.what();
      // rfind with position 0 can match only at the start, so this checks that the message begins
      // with file and line.
      EXPECT_EQ(what.rfind("XX.tsv:4: ", 0), 0u) << what;
      EXPECT_NE(what.find(c.why), std::string::npos) << what;
    }
  }
}

TEST(ArchiveSource, CommentsBlankLinesCrlfAndShortRowsAreRead) {
  std::string content =
      "\xEF\xBB\xBF# bank\r\n\r\nhistoria\t1\t ¿Quién? \tCervantes\tLope\tQuevedo\tGóngora\r\n"
      "\t5\tSin tema\tSí\r\n#t\t1\tskipped\tx\nciencia\t2\tQ2\tA2\t\tW\t\n";
  auto rows = QuestionArchive::parse(content, "ES.tsv");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].tema, "historia");
  EXPECT_EQ(rows[0].pregunta, "¿Quién?");
  EXPECT_EQ(rows[0].wrong, (std::vector<std::string>{"Lope", "Quevedo", "Góngora"}));
  EXPECT_EQ(rows[0].line, 3);
  // An empty theme is allowed and stays empty, while a missing level or question would be refused.
  EXPECT_EQ(rows[1].tema, "");
  EXPECT_EQ(rows[1].dificultat, 5);
  EXPECT_TRUE(rows[1].wrong.empty());
  // Empty wrong-answer columns are left out, so the row with an empty column, W and another empty
  // column keeps just W.
  EXPECT_EQ(rows[2].wrong, std::vector<std::string>{"W"});
}

// Takes two rows through writeBank, unzip and a query, and expects the same text back after
// deciphering. Question and right answer are stored enciphered, the wrong answers plain.
TEST(Archive, RoundTripThroughTheDatabaseAndTheDecipher) {
  testing_support::EngineFixture f;
  TempDir dir;
  std::vector<QuestionArchive::Row> rows{banks::row("historia", 2, "¿En qué año cayó Constantinopla?", "1453",
                                                    {"1492", "1517", " 1204"}),
                                         banks::row("", 4, "Столица Венгрии?", "Будапешт")};
  banks::writeBank(dir.path(), "XX", rows);
  auto result = platform::zip::unzip(dir.path() / "XX.zip", dir.path() / "out");
  ASSERT_EQ(result.extracted, std::vector<std::string>{"XX.rar"});

  // The entry called XX.rar is the SQLite database itself and is opened directly.
  SqliteDatabase db(dir.path() / "out" / "XX.rar");
  // Descending order puts "historia" before the empty theme, so the rows come back in the order of
  // the source list.
  auto t = db.ExecuteQuery("select * from preguntes order by tema desc");
  ASSERT_TRUE(t);
  ASSERT_EQ(t->Rows.size(), 2u);
  const auto& r0 = t->Rows[0];
  EXPECT_NE(r0.getText("pregunta"), rows[0].pregunta);  // stored enciphered
  EXPECT_EQ(StringUtil::DecryptUsernamePassword(*r0.getText("pregunta")), rows[0].pregunta);
  EXPECT_EQ(StringUtil::DecryptUsernamePassword(*r0.getText("solucio")), "1453");
  EXPECT_EQ(r0.getText("resposta3"), " 1204");  // wrong answers plain, as written
  EXPECT_EQ(r0.getInt("dificultat"), 2);
  const auto& r1 = t->Rows[1];
  EXPECT_EQ(StringUtil::DecryptUsernamePassword(*r1.getText("solucio")), "Будапешт");
  EXPECT_EQ(r1.getText("tema"), "");
  // A wrong answer that was not given is stored as NULL, unlike the empty theme above, which is
  // stored as empty text.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(r1["resposta1"]));

  // Asks SQLite how it would run a random pick by theme and level. The first step must search
  // through an index, or the whole table would be read for each question.
  auto plan = db.ExecuteQuery(
      "EXPLAIN QUERY PLAN select * from preguntes where dificultat BETWEEN 1 AND 2 AND tema == ? "
      "ORDER BY RANDOM() LIMIT 1;",
      {"historia"});
  ASSERT_TRUE(plan);
  EXPECT_NE(plan->Rows.at(0).getText("detail")->find("USING INDEX"), std::string::npos);
}

TEST(Archive, EachThemeAndLevelIsOneRunOfRowIdsInTheGroupsTable) {
  testing_support::EngineFixture f;
  TempDir dir;
  // Written interleaved, as sources are.
  std::vector<QuestionArchive::Row> rows;
  // 3 and 5 have no common factor, so the 30 rows cover the 15 pairs of theme and level twice
  // each. Rows 0 and 15, for example, are both "mar" at level 1, but far apart in the source.
  for (int i = 0; i < 30; ++i)
    rows.push_back(banks::row(i % 3 == 0 ? "mar" : i % 3 == 1 ? "tierra" : "", 1 + i % 5, "Q" + std::to_string(i),
                              "A" + std::to_string(i)));
  banks::writeBank(dir.path(), "XX", rows);
  platform::zip::unzip(dir.path() / "XX.zip", dir.path() / "out");
  SqliteDatabase db(dir.path() / "out" / "XX.rar");
  auto groups = db.ExecuteQuery("select * from grups order by primer");
  ASSERT_TRUE(groups);
  // next is the row id at which the following group has to start: a group with primer 1 and mida 2
  // holds rows 1 and 2, so the next primer must be 3.
  int next = 1, total = 0;
  for (const auto& g : groups->Rows) {
    EXPECT_EQ(g.getInt("primer"), next) << "groups follow each other without a gap";
    auto members = db.ExecuteQuery("select rowid from preguntes where tema == ? and dificultat == " +
                                       std::to_string(g.getInt("dificultat")) + " order by rowid",
                                   {*g.getText("tema")});
    // This has to stop the test on a mismatch, because the loop below indexes the members up to
    // mida.
    ASSERT_EQ(static_cast<int>(members->Rows.size()), g.getInt("mida")) << *g.getText("tema");
    // The ids must be consecutive and not just equal in number, so that primer and mida alone
    // describe the group.
    for (int i = 0; i < g.getInt("mida"); ++i) EXPECT_EQ(members->Rows[i].getInt("rowid"), next + i);
    next += g.getInt("mida");
    total += g.getInt("mida");
  }
  EXPECT_EQ(groups->Rows.size(), 15u);  // three themes (one empty) at five levels
  EXPECT_EQ(total, 30);
}

TEST(Archive, GeneratorProgramRefusesABadSourceAndNamesIt) {
  TempDir dir;
  fs::path sources = dir.path() / "src";
  fs::copy(testing_support::sourceDir() / "tests/fixtures/banks", sources);
  // Level 7 is outside 1 to 5, so a single added line makes one bank of an otherwise good set
  // unusable.
  std::ofstream(sources / "IT.tsv", std::ios::app) << "storia\t7\tQuando?\tMai\n";
  fs::path tool = fs::path(VORLA_TEST_BINARY_DIR) / "tools" / "vorla-archives";
  fs::path config = testing_support::sourceDir() / "assets/config/build.json";
  // Returns the raw status of pclose, which is 0 only after a normal exit with code 0, together
  // with stdout and stderr in one string.
  auto run = [&](const fs::path& out) {
    std::string cmd = tool.string() + " --sources " + sources.string() + " --out " + out.string() + " --config " +
                      config.string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string output;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) output.append(buf, n);
    return std::make_pair(pclose(p), output);
  };
  auto [status, output] = run(dir.path() / "bad");
  EXPECT_NE(status, 0);
  EXPECT_NE(output.find("IT.tsv:"), std::string::npos) << output;
  // ES.tsv has nothing wrong with it, yet its archive must be missing too: one bad source stops
  // the whole set.
  EXPECT_FALSE(fs::exists(dir.path() / "bad" / "ES.zip"));  // nothing written from a bad set

  // Puts the good fixture back over the changed copy, so the second run differs only in the source
  // that was refused.
  fs::copy_file(testing_support::sourceDir() / "tests/fixtures/banks/IT.tsv", sources / "IT.tsv",
                fs::copy_options::overwrite_existing);
  auto [okStatus, okOutput] = run(dir.path() / "good");
  EXPECT_EQ(okStatus, 0) << okOutput;
  for (const auto& base : QuestionArchive::baseNames()) EXPECT_TRUE(fs::exists(dir.path() / "good" / (base + ".zip")));
}

// A refused entry does not stop the unpacking: the good ones after it are still written, and both
// lists keep the order of the archive. Names with "..", an absolute path or a backslash are
// refused, and so is a symbolic link, whatever its name.
TEST(Zip, EntriesLeavingTheFolderAreRefused) {
  TempDir dir;
  fs::path archive = dir.path() / "evil.zip";
  platform::zip::write(archive, {{"../escape.txt", "x"},
                                 {"/abs.txt", "x"},
                                 {"a/../../climb.txt", "x"},
                                 {"..\\back.txt", "x"},
                                 {"link", "/etc/passwd", S_IFLNK | 0777},
                                 {"sub/", ""},
                                 {"sub/inner.txt", "inner"},
                                 {"ok.txt", "fine"}});
  // The target lies below another folder inside the temporary one, so a file written through "../"
  // would land where the test can look for it.
  fs::path out = dir.path() / "deep" / "out";
  fs::create_directories(out);
  auto result = platform::zip::unzip(archive, out);
  EXPECT_EQ(result.refused,
            (std::vector<std::string>{"../escape.txt", "/abs.txt", "a/../../climb.txt", "..\\back.txt", "link"}));
  // The folder entry "sub/" is in neither list, since only files are reported as extracted.
  EXPECT_EQ(result.extracted, (std::vector<std::string>{"sub/inner.txt", "ok.txt"}));
  std::ifstream in(out / "sub" / "inner.txt");
  std::string inner;
  in >> inner;
  EXPECT_EQ(inner, "inner");
  EXPECT_FALSE(fs::exists(dir.path() / "deep" / "escape.txt"));
  EXPECT_FALSE(fs::exists(dir.path() / "climb.txt"));
  EXPECT_FALSE(fs::exists(out / "link"));
  // No .part file may remain beside a finished entry.
  EXPECT_FALSE(fs::exists(out / "ok.txt.part"));
}

TEST(Zip, OnlyTheEntriesAskedForAreUnpacked) {
  TempDir dir;
  fs::path archive = dir.path() / "ES.zip";
  platform::zip::write(archive, {{"ES.rar", "db"}, {"preferences.sqlite", "evil"}, {"sub/ES.rar", "x"}});
  std::ofstream(dir.path() / "preferences.sqlite") << "mine";
  // Unpacks into a folder that already holds a file with the name of another entry. The filter
  // compares the full entry name, so sub/ES.rar is skipped although its last part matches.
  auto result = platform::zip::unzip(archive, dir.path(), {"ES.rar"});
  EXPECT_EQ(result.extracted, (std::vector<std::string>{"ES.rar"}));
  EXPECT_EQ(result.skipped, (std::vector<std::string>{"preferences.sqlite", "sub/ES.rar"}));
  std::ifstream in(dir.path() / "preferences.sqlite");
  std::string kept;
  in >> kept;
  EXPECT_EQ(kept, "mine");
  // A skipped entry does not even get its folder created.
  EXPECT_FALSE(fs::exists(dir.path() / "sub"));
}

// An archive that cannot be read at all throws, and a missing file gives the same exception type
// as one that is not a zip. An unwanted entry in a good archive is only listed in the result.
TEST(Zip, MissingOrBrokenArchivesAreErrors) {
  TempDir dir;
  EXPECT_THROW(platform::zip::unzip(dir.path() / "none.zip", dir.path()), platform::zip::ZipError);
  std::ofstream(dir.path() / "junk.zip") << "this is not a zip archive";
  EXPECT_THROW(platform::zip::unzip(dir.path() / "junk.zip", dir.path()), platform::zip::ZipError);
}

TEST(Sqlite, ValuesComeBackByStorageClass) {
  TempDir dir;
  fs::path file = dir.path() / "t.db";
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
  // The columns have no declared type, so SQLite converts nothing on insert and each value keeps
  // the storage class of its literal.
  sqlite3_exec(raw, "CREATE TABLE t (i, r, s, b, n); INSERT INTO t VALUES (42, 2.5, 'ő', x'00ff', NULL);", nullptr,
               nullptr, nullptr);
  sqlite3_close(raw);

  SqliteDatabase db(file);
  auto t = db.ExecuteQuery("select n, i, r, s, b from t");
  ASSERT_TRUE(t);
  // Columns come in the order of the query, not of the table, where n is last.
  EXPECT_EQ(t->Columns, (std::vector<std::string>{"n", "i", "r", "s", "b"}));
  const auto& row = t->Rows.at(0);
  EXPECT_EQ(std::get<int>(row["i"]), 42);
  EXPECT_EQ(std::get<double>(row["r"]), 2.5);
  EXPECT_EQ(std::get<std::string>(row["s"]), "ő");
  EXPECT_EQ(std::get<std::vector<uint8_t>>(row["b"]), (std::vector<uint8_t>{0, 255}));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(row["n"]));
  // A column that is not in the result reads the same as NULL, so a misspelt name does not show up
  // as an error.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(row["nothing"]));
}

// Two kinds of failure are kept apart: a database that could not be opened logs and answers with
// nullopt, while SQL that fails on an open one throws SqliteException.
TEST(Sqlite, FailuresAreReported) {
  TempDir dir;
  testing_support::LogCapture log;
  SqliteDatabase missing(dir.path() / "missing.db");
  EXPECT_TRUE(log.contains("missing.db"));
  // This query needs no table, so the empty result comes from the failed opening and not from the
  // SQL.
  EXPECT_EQ(missing.ExecuteQuery("select 1"), std::nullopt);
  EXPECT_TRUE(log.contains("ERROR: Can't execute the query, verify DB origin file"));

  fs::path file = dir.path() / "t.db";
  sqlite3* raw = nullptr;
  sqlite3_open(file.c_str(), &raw);
  sqlite3_exec(raw, "CREATE TABLE t (a)", nullptr, nullptr, nullptr);
  sqlite3_close(raw);
  SqliteDatabase db(file);
  try {
    db.ExecuteQuery("select * from preguntes");
    ADD_FAILURE();
  } catch (const SqliteException& e) {
    EXPECT_NE(std::string(e.what()).find("no such table: preguntes"), std::string::npos) << e.what();
  }

  std::ofstream(dir.path() / "junk.db") << std::string(4096, 'j');
  // SQLite does not read the file's content on opening, so the constructor passes and the error
  // appears with the first query. That query names a table so that the file has to be read.
  SqliteDatabase junk(dir.path() / "junk.db");
  EXPECT_THROW(junk.ExecuteQuery("select 1 from sqlite_master"), SqliteException);
}
