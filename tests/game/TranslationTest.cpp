/*
 * Turns small tab-separated tables into the texts the game shows and checks the result. The
 * fixture writes the table to a temporary string.txt, puts its folder on the search path and
 * empties the static table in Idioma, so the first lookup loads the test's own text. The language
 * comes from the IDIOMA preference, so a test that changes it after a lookup also has to reload.
 * The later tests open a screen and compare its labels before and after a language change.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "language/Idioma.h"
#include "language/TextScript.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Resources.h"
#include "tests/support/TestEnv.h"

using namespace platform;
using testing_support::EngineFixture;
using testing_support::TempDir;

namespace {
// An engine whose translation resource is the given text.
struct Translations : EngineFixture {
  TempDir dir;
  explicit Translations(const std::string& content) {
    // The unnamed stream closes at the end of this statement, so the file is complete before any
    // lookup. Binary mode keeps CR and LF as written, which the line-ending cases rely on.
    std::ofstream(dir.path() / "string.txt", std::ios::binary) << content;
    Resources::pushSearchDir(dir.path());
    Idioma::clearTable();
  }
  // The body runs before dir is destroyed, so the search path never names a deleted folder. Search
  // path and table are static and would otherwise reach the next test.
  ~Translations() {
    Resources::clearSearchDirs();
    Idioma::clearTable();
  }
  void language(const std::string& code) { engine->prefs().setString("IDIOMA", code); }
};
}  // namespace

TEST(Translations, ColumnChoiceIsCaseBlindAndTagsAreNot) {
  Translations t("tag\tes\tEn\tfr\nhello\tHola\tHello\tSalut\n");
  t.language("en");
  EXPECT_EQ(Idioma::getText("hello"), "Hello");
  EXPECT_EQ(Idioma::getText("Hello"), "Hello");  // unknown tag answers itself
  // The lookup above cannot tell a match from a miss, because tag and text are both Hello. This
  // one can: a case-blind match would give Hello.
  EXPECT_EQ(Idioma::getText("HELLO"), "HELLO");
  t.language("xx");  // no column names it: the first language column
  Idioma::updateTranslations();
  EXPECT_EQ(Idioma::getText("hello"), "Hola");
}

TEST(Translations, ShortLinesKeepTheEarlierTextAndBlankTextsShowTheTag) {
  // For English, short has no third field, blank has two spaces there, and empty has a field of no
  // length. Only the missing field keeps the Spanish text.
  Translations t("tag\tes\ten\nshort\tSolo\nblank\tVacío\t  \nempty\tVacío\t\n");
  t.language("es");
  Idioma::updateTranslations();
  EXPECT_EQ(Idioma::getText("short"), "Solo");
  Idioma::saveIdioma("en");  // reloads for English without emptying the table
  EXPECT_EQ(Idioma::getText("short"), "Solo");
  EXPECT_EQ(Idioma::getText("blank"), "blank");
  EXPECT_EQ(Idioma::getText("empty"), "empty");
}

TEST(Translations, LineBreaksUpperCaseDuplicatesAndTheEmptyTag) {
  // Both dup rows are loaded in file order and the later one wins, giving второй.
  Translations t("tag\tes\tru\ntwo\tUna.<br>Dos.\tОдин.<br>два.\ndup\tprimero\tпервый\ndup\tsegundo\tвторой\n");
  t.language("ru");
  EXPECT_EQ(Idioma::getText("two"), "Один.\nдва.");
  EXPECT_EQ(Idioma::getTextUp("two"), "ОДИН.\nДВА.");
  EXPECT_EQ(Idioma::getText("dup"), "второй");
  EXPECT_EQ(Idioma::getText(""), "");
}

TEST(Translations, OddFilesStillLoad) {
  struct Case {
    const char* name;
    std::string content;
  };
  // Each case must give the same two answers. A CR left on a line would turn the last column into
  // "en\r" and its text into "Nope\r". In the BOM case the hex escape ends at the t of tag, which
  // is no hex digit.
  for (const Case& c : {
           Case{"CRLF", "tag\tes\ten\r\nyes\tSí\tYes\r\nno\tNo\tNope\r\n"},
           Case{"lone CR", "tag\tes\ten\ryes\tSí\tYes\rno\tNo\tNope"},
           Case{"BOM", "\xEF\xBB\xBFtag\tes\ten\nyes\tSí\tYes\nno\tNo\tNope\n"},
           Case{"blank lines and padded tags", "tag\tes\ten\n\n  yes \tSí\tYes\n\nno\tNo\tNope\n\n"},
           Case{"missing columns", "tag\tes\ten\nyes\tSí\tYes\nbroken\nno\tNo\tNope\nlost\tPerdido\n"},
       }) {
    Translations t(c.content);
    t.language("en");
    EXPECT_EQ(Idioma::getText("yes"), "Yes") << c.name;
    EXPECT_EQ(Idioma::getText("no"), "Nope") << c.name;
  }
}

TEST(Translations, MissingResourceAnswersTagsAndRetriesLater) {
  TempDir package, data, later;
  Engine::Options o;
  o.packageDir = package.path();  // no assets at all
  o.dataDir = data.path();
  Engine e(o);
  Idioma::clearTable();
  EXPECT_EQ(Idioma::getText("hello"), "hello");
  // The failed load leaves nothing behind, which is why the lookup after the folder is added
  // succeeds without another clearTable.
  EXPECT_EQ(Idioma::tableSize(), 0u);
  std::ofstream(later.path() / "string.txt") << "tag\ten\nhello\tHello\n";
  Resources::pushSearchDir(later.path());
  EXPECT_EQ(Idioma::getText("hello"), "Hello");  // an empty table loads again on lookup
  Resources::clearSearchDirs();
  Idioma::clearTable();
}

TEST(Translations, LanguageChangeRefreshesTextScriptsButNotTextScriptNew) {
  Translations t("tag\tes\tfr\nplay\tJugar\tJouer\nagain\tOtra vez\tEncore\n");
  t.language("es");
  Label *plain = nullptr, *onButton = nullptr, *joined = nullptr, *joinedUpper = nullptr, *glued = nullptr;
  t.engine->registerScreen("S", [&](Element& root) {
    Element* c = root.addChild("Canvas");
    Element* l = c->addChild("Plain");
    plain = l->addComponent<Label>();
    l->addComponent<TextScript>("play");
    Element* b = c->addChild("Button");
    b->addComponent<Button>();
    // The script sits on the button and is added before the child that holds the label, so it has
    // to find that label later. The flag asks for capitals.
    b->addComponent<TextScript>("again", true);
    onButton = b->addChild("Text")->addComponent<Label>();
    Element* n = c->addChild("Joined");
    joined = n->addComponent<Label>();
    n->addComponent<TextScriptNew>(std::vector<std::string>{"play", "again"});
    Element* u = c->addChild("Upper");
    joinedUpper = u->addComponent<Label>();
    u->addComponent<TextScriptNew>(std::vector<std::string>{"play", "again"}, true);
    Element* g = c->addChild("Glued");
    glued = g->addComponent<Label>();
    // The last flag drops the space between the texts: Jugar and otra vez become "Jugarotra vez".
    // In each joined form without capitals the second text starts with a small letter.
    g->addComponent<TextScriptNew>(std::vector<std::string>{"play", "again"}, false, false);
  });
  t.driver->open("S");
  EXPECT_EQ(plain->text, "Jugar");
  EXPECT_EQ(onButton->text, "OTRA VEZ");
  EXPECT_EQ(joined->text, "Jugar otra vez");
  EXPECT_EQ(joinedUpper->text, "JUGAR OTRA VEZ");
  EXPECT_EQ(glued->text, "Jugarotra vez");

  Idioma::changeLanguageStatic("fr");
  EXPECT_EQ(plain->text, "Jouer");
  EXPECT_EQ(onButton->text, "ENCORE");
  EXPECT_EQ(joined->text, "Jugar otra vez");  // until it is shown again
  joined->element()->setActive(false);
  joined->element()->setActive(true);
  EXPECT_EQ(joined->text, "Jouer encore");
}

TEST(Translations, TextScriptNewWithoutTagsWarns) {
  Translations t("tag\tes\n");
  testing_support::LogCapture log;
  t.engine->registerScreen("S", [](Element& root) {
    Element* e = root.addChild("Nameless");
    // The label starts with a text of its own, so the test can tell that a component without tags
    // leaves it alone.
    e->addComponent<Label>("kept");
    e->addComponent<TextScriptNew>();
  });
  t.driver->open("S");
  EXPECT_TRUE(log.contains("idioma tagName == \"\" Nameless"));
  EXPECT_EQ(t.driver->text("Nameless"), "kept");
}
