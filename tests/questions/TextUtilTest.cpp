/*
 * Checks the text helpers, the colour helpers and the reading of bank text with fixed inputs and
 * exact results. The shuffle tests need an engine with a known seed, because the shuffles draw
 * from the engine's random source. A second generator with the same seed predicts the order, which
 * holds only if both sides draw equally often and with the same ranges. The remaining helpers are
 * called without an engine. The bank test writes raw bytes through the SQLite interface and reads
 * them back through SqliteDatabase.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/ColorUtil.h"
#include "questions/SqliteDatabase.h"
#include "questions/StringUtil.h"
#include "tests/support/TestEnv.h"

using platform::Color;

TEST(StringUtil, ClearTextStaticStripsLowersAndFoldsVowels) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Accents go from the vowels only: ñ, ç and ő keep theirs and are merely lowered. Spaces, tabs,
  // line ends and punctuation vanish inside the text too, so " L'Hôpital-Ñu. " becomes one word.
  for (Case c : {Case{" L'Hôpital-Ñu. ", "lhopitalñu"}, Case{"ÉCOLE", "ecole"}, Case{"Àáäâã Èéëê", "aaaaaeeee"},
                 Case{"ÌÍÏÎ;ÒÓÖÔÕ:ÙÚÜÛ", "iiiiooooouuuu"}, Case{"\"São\" Tomé, Príncipe", "saotomeprincipe"},
                 Case{"Çà va", "çava"}, Case{"МОСКВА", "москва"}, Case{"Győr Ő", "győrő"},
                 Case{"\tRome\n", "rome"}, Case{"", ""}}) {
    EXPECT_EQ(StringUtil::clearTextStatic(c.in), c.out) << c.in;
  }
}

TEST(StringUtil, IsNumberMeansA32BitInteger) {
  struct Case {
    const char* in;
    bool number;
  };
  // The limits are those of a signed 32-bit integer: 2147483647 passes and one more fails. Spaces
  // around the number are allowed, but not between the sign and the digits or between two digits.
  for (Case c : {Case{"007", true}, Case{"  -12 ", true}, Case{"+5", true}, Case{"1984", true},
                 Case{"2147483647", true}, Case{"-2147483648", true}, Case{"2147483648", false},
                 Case{"-2147483649", false}, Case{"99999999999", false}, Case{"12.5", false}, Case{"", false},
                 Case{" ", false}, Case{"-", false}, Case{"1 2", false}, Case{"12a", false}, Case{"Rome", false},
                 Case{"- 5", false}}) {
    EXPECT_EQ(StringUtil::isNumber(c.in), c.number) << '"' << c.in << '"';
  }
}

// The first letter may take two bytes in UTF-8, as in "éxito", so the change must work on
// characters, not bytes. The rest keeps its case, and a missing text gives an empty one.
TEST(StringUtil, FirtsCapitalUpperCasesTheFirstLetterOnly) {
  EXPECT_EQ(StringUtil::firtsCapital(std::string("éxito")), "Éxito");
  EXPECT_EQ(StringUtil::firtsCapital(std::string("őszi eső")), "Őszi eső");
  EXPECT_EQ(StringUtil::firtsCapital(std::string("бык")), "Бык");
  EXPECT_EQ(StringUtil::firtsCapital(std::string("historia de ESPAÑA")), "Historia de ESPAÑA");
  EXPECT_EQ(StringUtil::firtsCapital(std::string("1 gol")), "1 gol");
  EXPECT_EQ(StringUtil::firtsCapital(std::string("")), "");
  EXPECT_EQ(StringUtil::firtsCapital(std::nullopt), "");
}

// Both shuffles are replayed step by step from a twin of the engine's source,
// so a change of algorithm (e.g. to Fisher-Yates for answers) shows.
TEST(StringUtil, ShuffleListSwapsEachPositionWithAnyPosition) {
  testing_support::EngineFixture f(77);
  platform::Random twin(77);
  std::vector<std::string> list{"a", "b", "c", "d", "e"};
  std::vector<std::string> expected = list;
  // One draw for each position, from all five indexes, so an element may be swapped with itself.
  // The upper bound of range is exclusive; index 5 would lie outside the list.
  for (int i = 0; i < 5; ++i) std::swap(expected[i], expected[twin.range(0, 5)]);
  StringUtil::shuffleList(list);
  EXPECT_EQ(list, expected);

  std::vector<std::string> one{"only"};
  StringUtil::shuffleList(one);
  EXPECT_EQ(one, std::vector<std::string>{"only"});
  // This call also moves the twin one draw on. Without it the comparison at the end of the test
  // would be one step out.
  EXPECT_EQ(twin.range(0, 1), 0);  // the single element still costs one draw
  std::vector<std::string> none;
  StringUtil::shuffleList(none);
  // The engine's source and the twin are still in step.
  EXPECT_EQ(f.engine->random().range(0, 1000), twin.range(0, 1000));
}

TEST(StringUtil, ShuffleIsFisherYatesFromTheEnd) {
  testing_support::EngineFixture f(5);
  platform::Random twin(5);
  std::vector<int> list{1, 2, 3, 4, 5, 6};
  std::vector<int> expected = list;
  for (int n = 6; n > 1;) {
    // The draw comes before n is lowered, so k may be the very slot being filled: with n at 6, k
    // is 0 to 5 and the slot is 5. Six elements take five draws.
    int k = twin.range(0, n);
    --n;
    std::swap(expected[k], expected[n]);
  }
  StringUtil::Shuffle(list);
  EXPECT_EQ(list, expected);
}

TEST(StringUtil, ShuffleListIsNotUniform) {
  // Three elements give 27 equally likely swap paths over 6 orders, so some
  // orders must come up more often than others.
  testing_support::EngineFixture f(9);
  std::map<std::string, int> seen;
  for (int i = 0; i < 27000; ++i) {
    std::vector<std::string> l{"a", "b", "c"};
    StringUtil::shuffleList(l);
    seen[l[0] + l[1] + l[2]]++;
  }
  ASSERT_EQ(seen.size(), 6u);
  // In 27000 runs "bac" is expected about 5000 times and "abc" about 4000. The margin of 500 is
  // half that gap, which leaves room for chance.
  EXPECT_GT(seen["bac"], seen["abc"] + 500);  // 5/27 against 4/27
}

TEST(ColorUtil, HexToColorReadsRgbAndOptionalAlpha) {
  Color green = ColorUtil::hexToColor("41B238FF");
  EXPECT_EQ(green, (Color{0x41 / 255.0f, 0xB2 / 255.0f, 0x38 / 255.0f, 1}));
  EXPECT_EQ(ColorUtil::hexToColor("#41B238"), green);
  EXPECT_EQ(ColorUtil::hexToColor("0x41b238"), green);
  EXPECT_EQ(ColorUtil::hexToColor("FF4545").a, 1.0f);
  // The last pair is the alpha: 0x80 is 128, divided by 255 like the other channels.
  EXPECT_EQ(ColorUtil::hexToColor("FF454580").a, 128 / 255.0f);
  EXPECT_EQ(ColorUtil::hexToColor("FF45458").a, 1.0f);  // not exactly eight: opaque
  for (const char* bad : {"FF45", "#12", "GG4545", "FF45 45", ""})
    EXPECT_THROW(ColorUtil::hexToColor(bad), std::invalid_argument) << bad;
}

TEST(ColorUtil, ButtonColourSetIsDerivedWithoutClamping) {
  platform::Button b;
  Color c{0.5f, 0.02f, 0.3f, 0.8f};
  ColorUtil::setColorToButton(c, b);
  EXPECT_EQ(b.colors.normal, c);
  // Highlighted takes 0.04 from red, green and blue, pressed takes 0.22, and alpha stays. Green at
  // 0.02 therefore ends at -0.02, which must not be raised to zero.
  EXPECT_EQ(b.colors.highlighted, (Color{0.5f - 0.04f, 0.02f - 0.04f, 0.3f - 0.04f, 0.8f}));
  EXPECT_LT(b.colors.highlighted.g, 0);
  EXPECT_EQ(b.colors.pressed, (Color{0.5f - 0.22f, 0.02f - 0.22f, 0.3f - 0.22f, 0.8f}));
  EXPECT_EQ(b.colors.selected, c);
  EXPECT_EQ(b.colors.disabled, c);

  Color n{1, 0, 0, 1}, h{0, 1, 0, 1}, p{0, 0, 1, 1}, d{0.5f, 0.5f, 0.5f, 0.5f};
  ColorUtil::setColorsToButton(n, h, p, d, b);
  EXPECT_EQ(b.colors.normal, n);
  EXPECT_EQ(b.colors.highlighted, h);
  EXPECT_EQ(b.colors.pressed, p);
  EXPECT_EQ(b.colors.selected, d);
  EXPECT_EQ(b.colors.disabled, d);
}

// A bank's text columns come in as valid UTF-8, whatever bytes the file holds.
TEST(BankText, BrokenBytesInABankReadAsReplacementCharacters) {
  testing_support::TempDir dir;
  auto file = dir.path() / "bank.sqlite";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // The casts turn blobs into text without changing their bytes. The rows hold a cut-off two-part
  // text ending in a lone e9, an encoded surrogate, an overlong form and, last, a valid "Café"
  // that must come back unchanged.
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE q(a TEXT); INSERT INTO q VALUES (CAST(x'436166e9' AS TEXT)),"
                         " (CAST(x'eda080' AS TEXT)), (CAST(x'c0af' AS TEXT)), ('Caf\xc3\xa9')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  auto table = SqliteDatabase(file).ExecuteQuery("SELECT a FROM q");
  ASSERT_TRUE(table);
  std::vector<std::string> read;
  for (const auto& row : table->Rows) read.push_back(std::get<std::string>(row["a"]));
  // Each bad byte gives one replacement character (ef bf bd): three for eda080, two for c0af, one
  // for the lone e9.
  EXPECT_EQ(read, (std::vector<std::string>{"Caf\xef\xbf\xbd", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd",
                                            "\xef\xbf\xbd\xef\xbf\xbd", "Caf\xc3\xa9"}));
}
