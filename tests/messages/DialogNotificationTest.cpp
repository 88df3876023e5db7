/*
 * Runs the announcement dialog of the main screen against a local HTTP server and a preference
 * store held by the Announcements fixture. A test sets the server's answer with serve() or puts a
 * record straight into the store with store(), and load() then runs the main screen once. The
 * dialog works from the record stored before that load, while the answer fetched meanwhile
 * replaces the record for the next one, so a served message needs two loads to appear. Records are
 * semicolon-joined fields, and the expected strings are written in that form. Later tests run the
 * announcement tool as a child process and feed what it writes to the same dialog.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "language/Idioma.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "tests/messages/MessageDialogsEnv.h"

using namespace platform;
using messages_env::Announcements;
using messages_env::answer;

namespace {
// Differs from the game's own package, com.vorla.trivia, so a store page opened from a message can
// be told from the game's own page.
const std::string kPkg = "com.vorla.other";
// Builds the fields in the order of the stored record: id, type, package, text, picture id,
// picture data. The picture id is derived from the message id, so message "5" asks the host for
// "pic5". The default "-" leaves the last field without picture data.
std::vector<std::string> message(const std::string& id, int type, const std::string& text,
                                 const std::string& picture = "-") {
  return {id, std::to_string(type), kPkg, text, "pic" + id, picture};
}
}  // namespace

// Nothing is stored at the start, so the first load can only fetch and mark the first opening. The
// second load shows the record that the first one left behind.
TEST(DialogNotification, FirstLoadFetchesTheSecondShows) {
  Announcements a;
  a.serve(answer(message("7", DialogNotification::MESSAGE, "Hello, players!")));
  bool wasDebug = platform::Log::debugOn();
  // The switch is global, so its value is saved before and put back right after the load.
  // Otherwise the tests that follow would run with debug output off.
  platform::Log::debugOn() = false;
  testing_support::LogCapture log;
  a.load();
  platform::Log::debugOn() = wasDebug;
  // The lastDialogId value is empty because no record exists yet. Once message 7 is stored, the
  // next request carries its id.
  EXPECT_TRUE(log.contains("?package=com.vorla.trivia&platform=LinuxPlayer&language=en&lastDialogId=&version=100&lang=en"))
      << "the address asked is in the log whatever the debug switch says";
  EXPECT_FALSE(a.shown()) << "the first load after installation never shows a message";
  EXPECT_EQ(a.engine->prefs().getInt(DialogNotification::KEY_FIRST_OPEN), 1);
  EXPECT_EQ(a.record(), "7;5;com.vorla.other;Hello, players!;pic7;-");
  // One request in all: a message whose picture field is "-" causes no picture download.
  ASSERT_EQ(a.http.requests().size(), 1u);
  EXPECT_EQ(a.http.paramsOf("package"), std::vector<std::string>{"com.vorla.trivia"});
  EXPECT_EQ(a.http.paramsOf("platform"), std::vector<std::string>{"LinuxPlayer"});
  EXPECT_EQ(a.http.paramsOf("language"), std::vector<std::string>{"en"});
  EXPECT_EQ(a.http.paramsOf("lang"), std::vector<std::string>{"en"});
  EXPECT_EQ(a.http.paramsOf("version"), std::vector<std::string>{"100"});
  // paramsOf gives one value for each request, in order of arrival. A single empty string
  // therefore means one request with an empty value, not a missing parameter.
  EXPECT_EQ(a.http.paramsOf("lastDialogId"), std::vector<std::string>{""});

  a.load();
  ASSERT_TRUE(a.shown());
  EXPECT_EQ(a.text("PanelVertical/TextMessage"), "Hello, players!");
  EXPECT_TRUE(DialogNotification::shaMostrat());
  EXPECT_EQ(a.http.paramsOf("lastDialogId").back(), "7");
  // Escape closes the dialog, not the game, and holds nothing back.
  a.driver->key(Key::Escape);
  EXPECT_FALSE(a.shown());
  EXPECT_FALSE(a.engine->quitRequested());
  EXPECT_EQ(a.engine->prefs().getString(DialogNotification::KEY_LATER_DAY, "0"), "0");
}

TEST(DialogNotification, EveryMessageTypeAndItsButtons) {
  struct Case {
    int type;
    std::string text;
    std::string title, shown;
    std::vector<std::string> buttons;  // labels of Button2, Button1, Button0; "" hidden
    bool subtitle;
  };
  const std::vector<Case> cases = {
      {1, "Update now", "", "Update now", {"Download", "", ""}, false},
      {2, "A new version", "", "A new version", {"OK", "Close", ""}, false},
      {3, "Our new game", "", "Our new game", {"Download", "Later", "No, thanks"}, true},
      {4, "Thanks for playing", "", "Thanks for playing", {"OK", "", ""}, false},
      {5, "Hello", "", "Hello", {"OK", "Close", ""}, false},
      {6, "Word Rush", "New free game!", "Try Word Rush, our new game. It's free!", {"Download", "Later", "No, thanks"},
       true},
      {7, "Our blog: https://vorla.example/blog", "Our blog", "https://vorla.example/blog", {"OK", "Close", ""}, true},
      {9, "Unknown type", "", "Unknown type", {"OK", "Close", ""}, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    // A new fixture for each case, since all cases use id "1" and package kPkg and an answer given
    // to one message must not hold back the next.
    Announcements a;
    // A record put straight into the store stands for one fetched in an earlier run, so one load
    // is enough to show it.
    a.store(message("1", c.type, c.text));
    a.load();
    ASSERT_TRUE(a.shown());
    EXPECT_EQ(a.visible("PanelVertical/PanelSubtitle"), c.subtitle);
    EXPECT_EQ(a.text("PanelVertical/PanelSubtitle/TextTitleMessage"), c.title);
    EXPECT_EQ(a.text("PanelVertical/TextMessage"), c.shown);
    const char* names[] = {"Button2", "Button1", "Button0"};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(names[i]);
      // An empty label in the table means the button must be hidden, and its text is then not
      // compared.
      EXPECT_EQ(a.visible(std::string("Buttons2/") + names[i]), !c.buttons[i].empty());
      if (!c.buttons[i].empty()) {
        EXPECT_EQ(a.text(std::string("Buttons2/") + names[i]), c.buttons[i]);
      }
    }
  }
}

// Records that cannot be shown must leave the dialog closed without raising an exception. The type
// has to be a positive number that fits 16 bits, a link message needs its link, and all six fields
// must be there. An answer of five fields can still reach the store, as a later test shows, so the
// last case can really occur.
TEST(DialogNotification, RecordsThatShowNothing) {
  const std::vector<std::vector<std::string>> records = {
      {"1", "0", kPkg, "type zero", "p", "-"},
      {"1", "-3", kPkg, "negative type", "p", "-"},
      {"1", "five", kPkg, "not a number", "p", "-"},
      {"1", "70000", kPkg, "beyond 16 bits", "p", "-"},
      {"1", "7", kPkg, "a link message without its link", "p", "-"},
      {"1", "5", kPkg, "five fields only", "p"},
  };
  for (auto& r : records) {
    SCOPED_TRACE(r[3]);
    Announcements a;
    a.store(r);
    a.load();
    EXPECT_FALSE(a.shown());
    EXPECT_FALSE(DialogNotification::shaMostrat()) << "the rate dialog may still open";
    EXPECT_EQ(a.engine->exceptionCount(), 0);
  }
}

// Both buttons store a flag under "NO_MORE" + package + id, here "NO_MOREcom.vorla.other40".
// Because the id is part of the key, message 41 of the same package is not affected.
TEST(DialogNotification, NeverAgainKeysAndANewIdForTheSamePackage) {
  for (std::string button : {"Button2", "Button0"}) {  // download, no thanks
    SCOPED_TRACE(button);
    Announcements a;
    a.store(message("40", DialogNotification::PUBLICITY, "Try it"));
    // The server repeats the stored message, so the loads below keep id 40 in the record until 41
    // is served.
    a.serve(answer(message("40", DialogNotification::PUBLICITY, "Try it")));
    a.load();
    ASSERT_TRUE(a.shown());
    a.press(button);
    EXPECT_FALSE(a.shown());
    EXPECT_EQ(a.engine->prefs().getInt("NO_MORE" + kPkg + "40"), 1);
    if (button == "Button2") EXPECT_EQ(Util::lastOpenedUrl(), "market://details?id=" + kPkg);  // the offered game's page
    else EXPECT_EQ(Util::lastOpenedUrl(), "");
    // Three days on, a hold that lasts only until tomorrow can no longer be the reason the dialog
    // stays closed.
    a.nextDay(3);
    a.load();
    EXPECT_FALSE(a.shown()) << "that message never shows again";
    a.serve(answer(message("41", DialogNotification::PUBLICITY, "Try the new one")));
    a.load();  // fetches id 41
    a.load();
    ASSERT_TRUE(a.shown()) << "a new id for the same package shows";
    EXPECT_EQ(a.text("PanelVertical/TextMessage"), "Try the new one");
  }
}

// The close button stores the current day, and the message stays hidden while that day lasts. The
// value "0" means that nothing is held back.
TEST(DialogNotification, LaterHoldsUntilTomorrowUnlessANewMessageComes) {
  Announcements a;
  auto first = message("10", DialogNotification::MESSAGE, "First");
  a.store(first);
  // The same id is served again on purpose: fetching a message that is already stored must not
  // lift the hold. Only another id does.
  a.serve(answer(first));
  a.load();
  ASSERT_TRUE(a.shown());
  a.press("Button1");  // close
  EXPECT_FALSE(a.shown());
  EXPECT_NE(a.engine->prefs().getString(DialogNotification::KEY_LATER_DAY), "0");
  a.load();
  EXPECT_FALSE(a.shown()) << "not again today";
  a.today += std::chrono::hours(11);  // 23:00 UTC, still the same date in most zones
  a.nextDay();
  a.load();
  EXPECT_TRUE(a.shown()) << "tomorrow it is back";
  a.press("Button1");

  // A message with another id arrives: the day is reset at once.
  a.serve(answer(message("11", DialogNotification::MESSAGE, "Second")));
  // This load still decides by the old record and its hold, so nothing opens. The answer that
  // arrives during it stores message 11 and sets the day back to "0", which takes effect on the
  // next load.
  a.load();
  EXPECT_FALSE(a.shown());
  EXPECT_EQ(a.engine->prefs().getString(DialogNotification::KEY_LATER_DAY), "0");
  a.load();
  ASSERT_TRUE(a.shown());
  EXPECT_EQ(a.text("PanelVertical/TextMessage"), "Second");

  // OK closes without holding the message back.
  a.press("Button2");
  // No day was stored and no flag was set, so the same id returns on the very next load.
  a.load();
  EXPECT_TRUE(a.shown());
}

TEST(DialogNotification, LinksOpenOnlyOnTheWeb) {
  // Only http and https addresses open. The odd characters are line feed, vertical tab, U+0085,
  // U+2028, the right-to-left override U+202E and escape. Some literals are split in two because a
  // hex escape takes every hex digit after it: without the gap, the "f" of "file" or "fdp" would
  // become part of the escape.
  const std::vector<std::pair<std::string, std::string>> links = {
      {"https://vorla.example/news", "https://vorla.example/news"},
      {"http://vorla.example/a", "http://vorla.example/a"},
      {"file:///etc/passwd", ""},
      {"javascript:alert(1)", ""},
      {"market://details?id=x", ""},
      // a blank or control character anywhere: never opened
      {"https://example.org/a\nfile:///etc/passwd", ""},
      {"https://example.org/a\vfile:///etc/passwd", ""},
      {"https://example.org/a\xc2\x85" "file:///etc/passwd", ""},
      {"https://example.org/a\xe2\x80\xa8" "file:///etc/passwd", ""},
      {"https://example.org/a\xe2\x80\xae" "fdp.exe", ""},
      {"https://example.org/a\x1b[2J", ""},
  };
  for (auto& [link, opened] : links) {
    SCOPED_TRACE(link);
    Announcements a;
    // The "News: " in front gives the link message the title part it needs, so each record opens
    // the dialog and only the button press decides about the link.
    a.store(message("3", DialogNotification::PUBLICITY_MESSAGE_LINK, "News: " + link));
    a.load();
    ASSERT_TRUE(a.shown());
    a.press("Button2");
    // An empty string means no address was opened. The dialog closes in both cases, so a refused
    // link does not leave the player stuck.
    EXPECT_EQ(Util::lastOpenedUrl(), opened);
    EXPECT_FALSE(a.shown());
  }
}

TEST(DialogNotification, PicturesAreFetchedCachedAndShown) {
  Announcements a;
  // The text "placeholder" in the last field marks a message that has a picture. The game
  // downloads it by the picture id and stores its data in place of that text.
  a.serve(answer(message("5", DialogNotification::PUBLICITY, "Look", "placeholder")));
  a.load();
  auto f = text::split(a.record(), ';');
  ASSERT_EQ(f.size(), 6u);
  // The last field now holds the picture itself, as base64 of a PNG, so the record can be shown
  // later without a download.
  auto png = base64::decode(f[5]);
  ASSERT_TRUE(png);
  auto size = Picture::pngSize(*png);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 64u);
  EXPECT_EQ(size->height, 48u);
  EXPECT_EQ(a.http.paramsOf("id"), std::vector<std::string>{"pic5"});
  EXPECT_EQ(a.http.paramsOf("export"), std::vector<std::string>{"view"});

  a.load();
  ASSERT_TRUE(a.shown());
  ASSERT_TRUE(a.visible("PanelVertical/PanelSubtitle/ImageTitleMessage"));
  auto* img = a.part("PanelVertical/PanelSubtitle/ImageTitleMessage")->getComponent<Image>();
  ASSERT_TRUE(img->picture);
  EXPECT_EQ(img->picture->width(), 64);
  EXPECT_EQ(img->picture->height(), 48);
  // The message download runs again, but the picture comes from the cache.
  EXPECT_EQ(a.http.paramsOf("id").size(), 2u) << "each fetched record has its picture fetched";
  a.nextDay();
  // An empty answer leaves the stored record as it is. The picture shown next can then come only
  // from that record, and the count of picture requests stays at two.
  a.serve("");
  a.load();
  EXPECT_TRUE(a.visible("PanelVertical/PanelSubtitle/ImageTitleMessage"));
  EXPECT_EQ(a.http.paramsOf("id").size(), 2u);
}

// The host sends a JPEG, but pngSize reads the stored bytes, so the picture was encoded anew as
// PNG with its 30 by 20 pixels kept.
TEST(DialogNotification, AJpegFromTheHostIsKeptAsPng) {
  Announcements j;
  j.servePicture(messages_env::makePicture(30, 20, true));
  j.serve(answer(message("6", DialogNotification::PUBLICITY, "Look", "placeholder")));
  j.load();
  auto kept = base64::decode(text::split(j.record(), ';').at(5));
  ASSERT_TRUE(kept);
  auto jpegSize = Picture::pngSize(*kept);
  ASSERT_TRUE(jpegSize);
  EXPECT_EQ(jpegSize->width, 30u);
  EXPECT_EQ(jpegSize->height, 20u);
}

TEST(DialogNotification, APictureThatDoesNotDecodeIsDropped) {
  std::string png = messages_env::makePng(64, 48);
  std::string huge = png;
  // In a PNG the width is a big-endian 32-bit number at bytes 16 to 19, after the 8-byte signature
  // and the length and name of the first chunk. 0x00007530 is 30000. The pixel data stays that of
  // the small picture, so only the claimed size is out of range.
  huge[16] = 0, huge[17] = 0, huge[18] = 0x75, huge[19] = 0x30;  // 30000 pixels wide
  const std::vector<std::pair<std::string, std::string>> bad = {
      {"not a picture", "<html>gone</html>"},
      {"cut short", png.substr(0, png.size() / 2)},
      {"claims to be huge", huge},
      {"a picture format not taken", "<svg xmlns='http://www.w3.org/2000/svg' width='9' height='9'/>"},
  };
  for (auto& [why, bytes] : bad) {
    SCOPED_TRACE(why);
    Announcements a;
    a.servePicture(bytes);
    a.serve(answer(message("8", DialogNotification::PUBLICITY_MESSAGE_FIX, "Word Rush", "placeholder")));
    a.load();
    // The rest of the record is stored even though its picture was refused; the last field simply
    // keeps the text the server sent.
    EXPECT_EQ(text::split(a.record(), ';').back(), "placeholder") << "nothing undecodable is cached";
    a.load();
    ASSERT_TRUE(a.shown()) << "the dialog opens without its picture";
    EXPECT_FALSE(a.visible("PanelVertical/PanelSubtitle/ImageTitleMessage"));
    // Only the image is hidden. The subtitle panel around it stays.
    EXPECT_TRUE(a.visible("PanelVertical/PanelSubtitle"));
  }
  // A cached picture that is damaged shows nothing and is fetched again.
  Announcements a;
  // A PNG ends with a 12-byte end chunk, so cutting 20 bytes also takes the checksum of the chunk
  // before it. The base64 text itself stays valid and only the picture inside is damaged.
  a.store(message("9", DialogNotification::PUBLICITY, "Look", base64::encode(png.substr(0, png.size() - 20))));
  a.load();
  ASSERT_TRUE(a.shown());
  EXPECT_FALSE(a.visible("PanelVertical/PanelSubtitle/ImageTitleMessage"));
  EXPECT_EQ(a.http.paramsOf("id"), (std::vector<std::string>{"pic9"}));
  // The same load that showed no picture has already repaired the record, so the field decodes
  // again for the next load.
  EXPECT_TRUE(DialogNotification::decodePicture(text::split(a.record(), ';')[5]));
}

TEST(DialogNotification, OddAnswersAndFailuresKeepTheStoredMessage) {
  const std::string kept = "1;5;com.vorla.other;Kept;pic1;-";
  struct Case {
    std::string why;
    std::string body;
    int status;
    std::string after;  // the stored record afterwards
  };
  // The expected records follow from how the answer is taken apart: two characters are dropped at
  // each end and the rest is split at the quote, comma, quote between fields. With a line feed at
  // the end, the two dropped characters are "]" and the line feed, so the last quote stays in the
  // record. With CR LF both the quote and the bracket stay. A leading blank pushes the first quote
  // into the id. A field with ";" is refused because it would shift the fields after it.
  const std::vector<Case> cases = {
      {"fewer than five fields", "[\"2\",\"5\",\"x\",\"Hi\"]", 200, kept},
      {"shorter than four characters", "[]", 200, kept},
      {"empty", "", 200, kept},
      {"five fields: stored", "[\"2\",\"5\",\"p\",\"Hi\",\"img\"]", 200, "2;5;p;Hi;img"},
      {"trailing line break", "[\"2\",\"5\",\"p\",\"Hi\",\"img\",\"-\"]\n", 200, "2;5;p;Hi;img;-\""},
      {"trailing CR LF", "[\"2\",\"5\",\"p\",\"Hi\",\"img\",\"-\"]\r\n", 200, "2;5;p;Hi;img;-\"]"},
      {"leading blank", " [\"2\",\"5\",\"p\",\"Hi\",\"img\",\"-\"]", 200, "\"2;5;p;Hi;img;-"},
      {"a field holding the separator", "[\"2\",\"5\",\"p\",\"a;b\",\"img\",\"-\"]", 200, kept},
      {"HTTP 500", "[\"2\",\"5\",\"p\",\"Server error\",\"img\",\"-\"]", 500, kept},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.why);
    Announcements a;
    a.store(text::split(kept, ';'));
    a.serve(c.body, c.status);
    a.load();
    EXPECT_EQ(a.record(), c.after);
  }
  // A record with stray characters still shows its message.
  Announcements a;
  // The stray quote sits in the picture field, so the type and the text before it are read as
  // usual.
  a.store(text::split("2;5;p;Hi there;img;-\"", ';'));
  a.load();
  ASSERT_TRUE(a.shown());
  EXPECT_EQ(a.text("PanelVertical/TextMessage"), "Hi there");
}

TEST(DialogNotification, NetworkFailuresKeepTheStoredMessage) {
  const std::string kept = "1;5;com.vorla.other;Kept;pic1;-";
  // Must live through the whole loop, since the endpoint list keeps only its port number.
  testing_support::SilentPort silent;
  const std::vector<std::pair<std::string, std::string>> endpoints = {
      {"refused", "http://127.0.0.1:" + std::to_string(testing_support::refusedPort()) + "/messages"},
      {"never answers", "http://127.0.0.1:" + std::to_string(silent.port()) + "/messages"},
      {"far over the cap", "/huge"},
  };
  for (auto& [why, endpoint] : endpoints) {
    SCOPED_TRACE(why);
    Announcements a;
    a.http.server().Get("/huge", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("[\"2\",\"5\",\"p\",\"" + std::string(20u << 20, 'x') + "\",\"i\",\"-\"]", "application/json");
    });
    // A value that starts with "/" is a path on the fixture's own server, whose port is known only
    // once the fixture exists. The others are complete addresses.
    a.engine->app().setValue("notifications.endpoint", endpoint[0] == '/' ? a.http.base() + endpoint : endpoint);
    // Cuts the wait for the silent port to one second, so that case ends by the time limit.
    a.engine->web().defaultLimits.totalTimeoutMs = 1000;
    a.store(text::split(kept, ';'));
    // Opens the scene directly, so the frames can be counted and timed while the request is still
    // running.
    a.driver->open("MainScene");
    uint64_t before = a.engine->clock().frameCount();
    // Both conditions are needed: before the request starts there are no active transfers either,
    // and the loop would stop at once without the count of started ones.
    double longest = testing_support::runFramesUntil(
        *a.driver, [&a] { return a.engine->web().startedTransfers() == 1 && a.engine->web().activeTransfers() == 0; });
    EXPECT_EQ(a.engine->web().activeTransfers(), 0);
    if (why == "never answers") {
      EXPECT_GT(a.engine->clock().frameCount() - before, 30u) << "frames go on while the request waits";
    }
    // No single frame may wait for the transfer, whichever way it fails.
    EXPECT_LT(longest, 100.0);
    EXPECT_TRUE(a.shown()) << "the kept message still shows";
    EXPECT_EQ(a.record(), kept);
  }
}

// Unencoded, "&lang=xx" would reach the server as a second lang value and "#1" would be cut off as
// a fragment. The server must get the id back whole and see only one lang.
TEST(DialogNotification, QueryValuesArePercentEncoded) {
  Announcements a;
  a.store({"a&lang=xx #1", "5", kPkg, "Hi", "p", "-"});
  a.load();
  EXPECT_EQ(a.http.paramsOf("lastDialogId"), std::vector<std::string>{"a&lang=xx #1"});
  EXPECT_EQ(a.http.paramsOf("lang"), std::vector<std::string>{"en"});
}

TEST(DialogNotification, NothingIsAskedWithoutAnEndpoint) {
  Announcements none;
  none.engine->app().setValue("notifications.endpoint", "");
  // Two loads, because the first opening and the later ones take different paths and neither may
  // send a request.
  none.load();
  none.load();
  EXPECT_EQ(none.engine->web().startedTransfers(), 0);
  EXPECT_TRUE(none.http.requests().empty());
}

// Fields are found by position, so an empty one must keep its place. "[\"\"]" is an array with one
// empty field, while "[]" has none.
TEST(DialogNotification, JSonToArrayKeepsEmptyFields) {
  EXPECT_EQ(DialogNotification::JSonToArray("[\"a\",\"\",\"c\"]"), (std::vector<std::string>{"a", "", "c"}));
  EXPECT_EQ(DialogNotification::JSonToArray("[\"\"]"), (std::vector<std::string>{""}));
  EXPECT_TRUE(DialogNotification::JSonToArray("[]").empty());
}

namespace {
// Runs the maker's tool; answers its exit code and the file it wrote.
int makeAnnouncement(const std::string& args, std::string& written) {
  // The directory lasts only as long as this call, so the file is read into written before
  // returning.
  testing_support::TempDir dir;
  std::string out = (dir.path() / "messages.json").string();
  // The -B option keeps Python from writing its bytecode cache into the source tree.
  std::string command = "python3 -B " + (testing_support::sourceDir() / "tools/announcement/make_announcement.py").string() +
                        " " + args + " -o " + out + " >/dev/null 2>&1";
  int rc = std::system(command.c_str());
  std::ifstream in(out, std::ios::binary);
  // If the tool wrote no file the stream reads nothing, and written ends up empty instead of
  // keeping the text of an earlier call.
  written.assign(std::istreambuf_iterator<char>(in), {});
  // system() gives a wait status, not the exit code: on Linux an exit code of 1 comes back as 256.
  return WEXITSTATUS(rc);
}
}  // namespace

// Above the length the dialog shows whole the tool warns, and still writes it.
TEST(DialogNotification, TheMakersToolWarnsAboveTheLengthShownWhole) {
  testing_support::TempDir dir;
  std::string tool = (testing_support::sourceDir() / "tools/announcement/make_announcement.py").string();
  auto run = [&](const std::string& args, std::string& said) {
    // The order of the redirections matters. Standard error is sent to the pipe first and standard
    // output is dropped after that; the other way round both would be dropped and no warning could
    // be read.
    std::string command = "python3 -B " + tool + " " + args + " -o " + (dir.path() / "m.json").string() + " 2>&1 >/dev/null";
    FILE* p = popen(command.c_str(), "r");
    said.clear();
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) said.append(buf, n);
    return WEXITSTATUS(pclose(p));
  };
  std::string said;
  // The limit depends on the layout: 560 characters for a plain message and 280 for one with a
  // picture. Each limit is tested one character above it, and the exit code stays 0 because a
  // warning is not a refusal.
  EXPECT_EQ(run("--id 1 --type 5 --text '" + std::string(560, 'a') + "'", said), 0);
  EXPECT_EQ(said, "");
  EXPECT_EQ(run("--id 1 --type 5 --text '" + std::string(561, 'a') + "'", said), 0);
  EXPECT_NE(said.find("warning"), std::string::npos) << said;
  EXPECT_EQ(run("--id 1 --type 3 --picture p --text '" + std::string(281, 'a') + "'", said), 0);
  EXPECT_NE(said.find("280"), std::string::npos) << said;
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "m.json"));
}

// A web page reads the answer only when its host allows the page's origin:
// the tool writes that header for a host, from an origin and nothing else.
TEST(DialogNotification, TheMakersToolPrintsTheHeaderForAWebPage) {
  std::string tool = (testing_support::sourceDir() / "tools/announcement/make_announcement.py").string();
  struct Case {
    const char* args;
    int rc;
    const char* printed;
  } cases[] = {
      {"--cors https://play.example.org", 0, "add_header Access-Control-Allow-Origin \"https://play.example.org\" always;\n"},
      {"--cors http://127.0.0.1:8000 --host headers", 0, "/messages.json\n  Access-Control-Allow-Origin: http://127.0.0.1:8000\n"},
      {"--cors '*'", 0, "add_header Access-Control-Allow-Origin \"*\" always;\n"},
      // Anything beyond an origin could end the header and start another.
      {"--cors 'https://a.org\" always; add_header X y'", 1, ""},
      {"--cors https://a.org/news", 1, ""},
      {"--cors ftp://a.org", 1, ""},
      {"--cors ''", 1, ""},
  };
  for (const auto& c : cases) {
    // Here standard output is read and the error text dropped, the opposite of the test above. The
    // output is compared whole, line ends included, so a refused origin must print nothing at all.
    FILE* p = popen(("python3 -B " + tool + " " + c.args + " 2>/dev/null").c_str(), "r");
    std::string printed;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) printed.append(buf, n);
    EXPECT_EQ(WEXITSTATUS(pclose(p)), c.rc) << c.args;
    EXPECT_EQ(printed, c.printed) << c.args;
  }
}

TEST(DialogNotification, TheMakersToolWritesAnswersTheGameShows) {
  Announcements a;
  std::string file;
  ASSERT_EQ(makeAnnouncement("--id 20 --type 7 --picture news --text 'Our blog: https://vorla.example/blog'", file), 0);
  // The bytes the tool wrote are served unchanged, so this checks that its format and the game's
  // way of splitting it agree.
  a.serve(file);
  a.load();
  a.load();
  ASSERT_TRUE(a.shown());
  EXPECT_EQ(a.text("PanelVertical/PanelSubtitle/TextTitleMessage"), "Our blog");
  EXPECT_TRUE(a.visible("PanelVertical/PanelSubtitle/ImageTitleMessage"));
  a.press("Button2");
  EXPECT_EQ(Util::lastOpenedUrl(), "https://vorla.example/blog");

  // The withdrawal is itself an answer that replaces the stored message. The first load may still
  // work from the old record, so only the second one is checked.
  ASSERT_EQ(makeAnnouncement("--none", file), 0);
  a.serve(file);
  a.load();
  a.load();
  EXPECT_FALSE(a.shown()) << "withdrawn";

  // The tool is stricter than the dialog: it refuses type 9, which the dialog would show as a
  // plain message. A ";" is refused because it separates the fields of the stored record.
  for (std::string bad : {"--id 1 --type 5 --text 'a;b'", "--id 1 --type 5 --text 'say \"hi\"'",
                          "--id 1 --type 7 --picture p --text 'no link'", "--id 1 --type 7 --picture p --text 'x: ftp://a'",
                          "--id 1 --type 3 --text 'no picture'", "--id 1 --type 9 --text x"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(makeAnnouncement(bad, file), 1);
  }
}

TEST(DialogNotification, ACriticalUpdateKeepsComingBack) {
  Announcements a;
  a.store(message("2", DialogNotification::CRITICAL_UPDATE, "Please update"));
  a.load();
  ASSERT_TRUE(a.shown());
  a.press("Button2");
  EXPECT_EQ(Util::lastOpenedUrl(), "market://details?id=com.vorla.other");  // that game's own page
  // Unlike the download button of an advertisement, this one sets no flag, so the message returns
  // until the endpoint replaces it.
  EXPECT_EQ(a.engine->prefs().getInt("NO_MORE" + kPkg + "2"), 0);
  a.load();
  EXPECT_TRUE(a.shown()) << "on the next load of the main screen";
}

// Text the endpoint sends is made valid UTF-8 as it comes in: every byte
// from 0x80 to 0xFF on its own, overlong forms and surrogates (lone and as a
// CESU-8 pair) in any field are stored as U+FFFD, committed, and shown.
TEST(DialogNotification, BrokenUtf8FromTheEndpointIsStoredAndShownValid) {
  // An "a" before each byte keeps any two high bytes from standing together, so none of the 128
  // can form a valid sequence with its neighbour.
  std::string everyByte;
  for (int b = 0x80; b <= 0xFF; ++b) everyByte += std::string("a") + static_cast<char>(b);
  // The overlong forms spell characters such as "/" in more bytes than needed. The pair encodes
  // the surrogates D83D and DE00 separately, which UTF-8 does not allow even though UTF-16 reads
  // them as U+1F600. F4 90 80 80 would be U+110000, one past the last code point.
  const std::vector<std::pair<std::string, std::string>> broken = {
      {"Latin-1", "Caf\xe9 nuevo"},
      {"every byte 0x80-0xFF", everyByte},
      {"overlong", "\xc0\xaf \xc1\xbf \xe0\x80\xaf \xe0\x9f\xbf \xf0\x80\x80\xaf \xf0\x8f\xbf\xbf"},
      {"lone surrogate", "x\xed\xa0\x80y \xed\xbf\xbf"},
      {"CESU-8 pair", "\xed\xa0\xbd\xed\xb8\x80"},
      {"past U+10FFFF", "\xf4\x90\x80\x80 \xf8\x88\x80\x80\x80"},
  };
  // Goes through all six fields. Broken bytes in the type leave no usable number and the dialog
  // may stay closed, so only field 3, the text, is required to show.
  for (size_t field = 0; field < 6; ++field) {
    for (auto& [what, bytes] : broken) {
      SCOPED_TRACE("field " + std::to_string(field) + ": " + what);
      Announcements a;
      auto fields = message("7", DialogNotification::MESSAGE, "Hello");
      fields[field] = field == 3 ? "Hello " + bytes : bytes;
      a.serve(answer(fields));
      a.load();
      EXPECT_TRUE(text::isValidUtf8(a.record())) << a.record();
      EXPECT_FALSE(a.engine->prefs().hasPending()) << "the record is committed";
      if (field == 3) {
        EXPECT_EQ(text::split(a.record(), ';')[3], "Hello " + text::sanitize(bytes));
      }
      a.nextDay();
      a.load();
      // Checks every label on the screen, whether or not the dialog opened for this field.
      for (const std::string& label : a.driver->labels()) EXPECT_TRUE(text::isValidUtf8(label)) << label;
      if (field == 3) {
        ASSERT_TRUE(a.shown());
        EXPECT_EQ(a.text("PanelVertical/TextMessage"), "Hello " + text::sanitize(bytes));
      }
    }
  }
  // The Latin-1 letter reads as one replacement character.
  EXPECT_EQ(text::sanitize("Caf\xe9 nuevo"), "Caf\xef\xbf\xbd nuevo");
}
