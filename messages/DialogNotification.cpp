/*
 * Shows the announcement stored by an earlier load and fetches the next one. The stored record is
 * one string of fields joined by ";": id, type, package, message, picture id and, sixth, the
 * picture as Base64. awake first tries to show that record, then starts the download, which only
 * rewrites the store and leaves an open card alone. The buttons write preferences that later loads
 * read to hold a message back for the day or for good.
 */
#include "messages/DialogNotification.h"

#include <charconv>
#include <stdexcept>

#include "language/Idioma.h"
#include "platform/Button.h"
#include "platform/Driver.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "platform/WallClock.h"
#include "platform/Web.h"
#include "shell/Logs.h"
#include "shell/Util.h"

using namespace platform;

namespace {
struct ShownThisLoad {
  bool shaMostrat = false;
};
}  // namespace

// Returns a reference into the engine's state, so callers both read and set the same flag through
// it.
bool& DialogNotification::shaMostrat() { return Engine::current().state().get<ShownThisLoad>().shaMostrat; }

namespace {

PreferenceStore& prefs() { return Engine::current().prefs(); }

// A whole decimal number in [min, max]; throws like a strict parse would.
long long parseNumber(const std::string& s, long long min, long long max) {
  std::string t = text::trim(s);
  const char* b = t.data();
  const char* e = b + t.size();
  // from_chars accepts no plus sign, so one is skipped here: "+7" gives 7, while "7a" stops before
  // the end and throws.
  if (b != e && *b == '+') ++b;
  long long v = 0;
  auto [p, ec] = std::from_chars(b, e, v);
  if (ec != std::errc() || p != e || b == e || v < min || v > max)
    throw std::invalid_argument("\"" + t + "\" is not a message type");
  return v;
}

// Text that is not wholly a number gives 0, which awake takes as a day long past, so a damaged
// value does not hold messages back.
int64_t storedDay(const std::string& s) {
  int64_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() ? v : 0;
}

// Reverses the split at ";" and keeps empty fields in place, so positions survive: "a", "" and "c"
// become "a;;c".
std::string join(const std::vector<std::string>& fields) {
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) out += (i ? ";" : "") + fields[i];
  return out;
}

bool isPictureType(long long type) {
  return type == DialogNotification::PUBLICITY || type == DialogNotification::PUBLICITY_MESSAGE_FIX ||
         type == DialogNotification::PUBLICITY_MESSAGE_LINK;
}

void setActive(Element* e, bool on) {
  if (e) e->setActive(on);
}

}  // namespace

std::vector<std::string> DialogNotification::JSonToArray(const std::string& text) {
  std::vector<std::string> out;
  // Besides rejecting a useless answer, this keeps size() - 4 below from wrapping around.
  if (text.size() < 4) return out;
  std::string_view rest(text);
  rest = rest.substr(2, rest.size() - 4);
  for (;;) {
    // For ["12","3","Hi"] the trimmed text is 12","3","Hi, which splits into 12, 3 and Hi. The
    // last piece has no separator after it and is added before the loop ends.
    size_t at = rest.find("\",\"");
    out.emplace_back(rest.substr(0, at));
    if (at == std::string_view::npos) break;
    rest.remove_prefix(at + 3);
  }
  return out;
}

std::vector<std::string> DialogNotification::getSplitInformation() const {
  return text::split(prefs().getString(KEY_RECORD, ""), ';');
}

std::string DialogNotification::queryAddress() const {
  auto& app = Engine::current().app();
  auto fields = getSplitInformation();
  std::string lastId = fields.empty() ? "" : text::trim(fields[0]);
  // Version 1.4.2 is sent as 142.
  std::string version = text::replaceAll(app.version(), ".", "");
  std::string lang = Idioma::getIdioma();
  auto q = [](const std::string& v) { return WebClient::escape(v); };
  return pathNotification + "?package=" + q(app.identifier()) + "&platform=" + q(app.platformId()) +
         "&language=" + q(lang) + "&lastDialogId=" + q(lastId) + "&version=" + q(version) + "&lang=" + q(lang);
}

std::shared_ptr<const Picture> DialogNotification::decodePicture(const std::string& base64Png) {
  if (base64Png.empty()) return nullptr;
  auto bytes = base64::decode(base64Png);
  if (!bytes || bytes->size() < 24) return nullptr;
  return Picture::fromPng(*bytes);
}

void DialogNotification::awake() {
  // Must come before showStored, which returns at once while the flag is set.
  shaMostrat() = false;
  auto& app = Engine::current().app();
  if (pathNotification.empty()) pathNotification = app.value("notifications.endpoint");
  if (imageHost.empty()) imageHost = app.value("notifications.imageHost");
  Element* body = element()->findChild("Body");
  if (body) body->setActive(false);

  // Whole days since "later" was pressed: the same day gives 0 and holds the message back, and a
  // missing value counts from 0 and gives a large number.
  int64_t days = (WallClock::todayTicks() - storedDay(prefs().getString(KEY_LATER_DAY, "0"))) / WallClock::kTicksPerDay;
  // The very first open only leaves its mark; stored messages can show from the next load on.
  if (prefs().getInt(KEY_FIRST_OPEN, 0) == 0) prefs().setInt(KEY_FIRST_OPEN, 1);
  else if (days > 0) showStored();
  startRoutine(downloadMessage());
}

void DialogNotification::showStored() {
  if (shaMostrat()) return;
  auto f = getSplitInformation();
  // A five-field record may be stored, but it is not shown, because the picture field is read
  // below.
  if (f.size() < 6) return;
  try {
    std::string id = text::trim(f[0]);
    // The limits keep the cast to int lossless. A malformed type throws to the handler below, so
    // the load goes on without a dialog.
    int type = static_cast<int>(parseNumber(f[1], -32768, 32767));
    std::string package = text::trim(f[2]);
    std::string message = text::trim(f[3]);
    std::string link;
    // The link is what follows the first ": ", so "Play: abc" gives "abc". The "://" of an address
    // has no space after its colon and does not match.
    if (type == PUBLICITY_MESSAGE_LINK)
      if (size_t at = f[3].find(": "); at != std::string::npos) link = text::trim(f[3].substr(at + 2));
    std::string picture = text::trim(f[5]);
    // The refusal key joins package and id, so refusing one message leaves other messages of the
    // same package free to show.
    if (type > 0 && prefs().getInt(KEY_NO_MORE + package + id, 0) != 1 && !Util::isAppIsntalled(package))
      buildDialog(type, id, package, message, link, picture);
  } catch (const std::exception& e) {
    Logs::exception(e, "DialogNotification");
  }
}

void DialogNotification::hideBody() { setActive(element()->findChild("Body"), false); }

// Fills the card from top to bottom and activates the body last, so it appears complete. Text
// problems throw before the flag or an element is touched, and a missing body or button is
// skipped.
void DialogNotification::buildDialog(int type, const std::string& id, const std::string& package,
                                     const std::string& message, const std::string& link, const std::string& picture) {
  Element* body = element()->findChild("Body");
  if (!body) return;
  // Title and message first: a type-7 text without its second piece shows nothing.
  std::string title, shown;
  if (type == PUBLICITY_MESSAGE_FIX) {
    title = Idioma::getText("new_free_game");
    shown = text::replaceAll(Idioma::getText("msg_publicitat"), "#appname", message);
  } else if (type == PUBLICITY_MESSAGE_LINK) {
    // The split takes a single character, so ": " becomes "#" first: "Play: abc" gives the title
    // "Play" and the text "abc".
    auto pieces = text::split(text::replaceAll(message, ": ", "#"), '#');
    if (pieces.size() < 2) throw std::invalid_argument("a link message needs a title, \": \" and a text");
    title = pieces[0];
    shown = pieces[1];
  } else {
    shown = message;
  }

  // Far more than the card can show: what is laid out stays small.
  constexpr size_t kMostLetters = 2000;
  // The limit counts code points, not bytes, so no letter is cut in half; the bytes appended are
  // an ellipsis in UTF-8.
  if (std::u32string cps = text::decode(shown); cps.size() > kMostLetters)
    shown = text::encode(cps.substr(0, kMostLetters)) + "\xE2\x80\xA6";

  // Set only once the text is accepted, so a rejected message still leaves the rate dialog free to
  // open.
  shaMostrat() = true;
  Element* subtitle = body->find("ImageBackground/PanelVertical/PanelSubtitle");
  Element* pictureElement = body->find("ImageBackground/PanelVertical/PanelSubtitle/ImageTitleMessage");
  setActive(pictureElement, false);
  setActive(subtitle, false);
  if (isPictureType(type)) {
    auto decoded = decodePicture(picture);
    if (decoded && pictureElement) {
      if (auto* img = pictureElement->getComponent<Image>()) img->picture = decoded;
      setActive(pictureElement, true);
    } else if (!decoded) {
      // The card opens without its picture; the download puts it in the record for a later load.
      startRoutine(downloadPicture(getSplitInformation()));
    }
    setActive(subtitle, true);
  }
  auto setLabel = [body](const std::string& path, const std::string& t) {
    if (Element* e = body->find(path))
      if (Label* l = Driver::labelOf(*e)) l->setText(t);
  };
  setLabel("ImageBackground/PanelVertical/PanelSubtitle/TextTitleMessage", title);
  setLabel("ImageBackground/PanelVertical/TextMessage", shown);

  Element* main = body->find("ImageBackground/Buttons2/Button2");
  Element* second = body->find("ImageBackground/Buttons2/Button1");
  Element* refuse = body->find("ImageBackground/Buttons2/Button0");
  // All three are switched on first because label() below hides those left without a tag.
  for (Element* b : {main, second, refuse}) setActive(b, true);
  // Type 1 leaves only "download", types 3 and 6 show all three buttons, type 4 only "OK", and the
  // remaining types "OK" and "close".
  std::string mainTag = BOTO_OK, secondTag = BOTO_CANCELAR, refuseTag;
  switch (type) {
    case CRITICAL_UPDATE: mainTag = BOTO_DESCARGAR, secondTag = ""; break;
    case PUBLICITY:
    case PUBLICITY_MESSAGE_FIX: mainTag = BOTO_DESCARGAR, secondTag = BOTO_DESPRES, refuseTag = BOTO_NO_GRACIES; break;
    case INTERNAL_MESSAGE: secondTag = ""; break;
    default: break;
  }
  auto label = [](Element* b, const std::string& tag) {
    if (!b) return;
    if (tag.empty()) b->setActive(false);
    else if (Label* l = Driver::labelOf(*b)) l->setText(Idioma::getText(tag));
  };
  label(main, mainTag);
  label(second, secondTag);
  label(refuse, refuseTag);

  auto labelText = [](Element* b) {
    Label* l = b ? Driver::labelOf(*b) : nullptr;
    return l ? l->text : std::string();
  };
  std::string noMoreKey = KEY_NO_MORE + package + id;
  if (Button* b = main ? main->getComponent<Button>() : nullptr) {
    // Package, link and key are captured by value because the press comes after this call and its
    // arguments are gone.
    b->addListener([this, main, type, package, link, noMoreKey, labelText] {
      // The label tells whether this is a download button, so one listener serves each type.
      // Downloading a promoted app also sets its refusal key, and the message does not return.
      if (labelText(main) == Idioma::getText(BOTO_DESCARGAR)) {
        if (type == PUBLICITY || type == PUBLICITY_MESSAGE_FIX) prefs().setInt(noMoreKey, 1);
        Util::goToRateApp(package);
      }
      if (type == PUBLICITY_MESSAGE_LINK) Util::openWebLink(link);
      hideBody();
    });
  }
  if (Button* b = second ? second->getComponent<Button>() : nullptr) {
    b->addListener([this] {
      hideBody();
      // This button reads "later" or "close" depending on the type; both hold the stored message
      // back for the rest of the day.
      prefs().setString(KEY_LATER_DAY, std::to_string(WallClock::todayTicks()));
    });
  }
  if (Button* b = refuse ? refuse->getComponent<Button>() : nullptr) {
    b->addListener([this, refuse, noMoreKey, labelText] {
      if (labelText(refuse) == Idioma::getText(BOTO_NO_GRACIES)) prefs().setInt(noMoreKey, 1);
      hideBody();
    });
  }
  body->setActive(true);
}

Routine DialogNotification::downloadMessage() {
  if (pathNotification.empty()) co_return;  // no endpoint configured
  std::string address = queryAddress();
  platform::Log::info(address);
  WebResponse r = co_await WebRequest::get(address);
  if (!r.answered()) {
    Logs::warn("Announcements not fetched: " + r.error);
    co_return;
  }
  // An error page is never taken for a message.
  if (!r.ok()) {
    Logs::warn("Announcements not fetched: HTTP " + std::to_string(r.status));
    co_return;
  }
  // Valid UTF-8 from here on: a broken byte never reaches the store or a label.
  std::string answer = r.text();
  if (answer.size() < 4) co_return;
  auto fields = JSonToArray(answer);
  // Id, type, package, message and picture id are required; the picture itself may be absent.
  if (fields.size() < 5) co_return;
  for (auto& f : fields)
    if (f.find(';') != std::string::npos) {
      Logs::warn("Announcement refused: a field holds \";\", which the stored form cannot keep");
      co_return;
    }
  // Compared before the record is overwritten below, since afterwards the old id and package are
  // gone.
  auto stored = getSplitInformation();
  if (stored.size() >= 5 &&
      (text::trim(stored[2]) != text::trim(fields[2]) || text::trim(stored[0]) != text::trim(fields[0])))
    prefs().setString(KEY_LATER_DAY, "0");  // a new message is not held back by an old "later"
  // This replaces the whole record, including a picture cached in it, which is why picture types
  // start a download below.
  prefs().setString(KEY_RECORD, join(fields));
  long long type = 0;
  try {
    type = parseNumber(fields[1], INT32_MIN, INT32_MAX);
  } catch (const std::exception&) {
    // The record stays stored; an unreadable type only means that no picture is fetched.
    co_return;
  }
  if (isPictureType(type)) startRoutine(downloadPicture(fields));
}

// Takes the record by value so the coroutine keeps its own copy while it waits for the host.
Routine DialogNotification::downloadPicture(std::vector<std::string> record) {
  if (imageHost.empty() || record.size() < 5) co_return;
  WebResponse r = co_await WebRequest::get(imageHost + "uc?export=view&id=" + WebClient::escape(text::trim(record[4])));
  if (!r.ok()) {
    Logs::warn("Announcement picture not fetched: " + (r.answered() ? "HTTP " + std::to_string(r.status) : r.error));
    co_return;
  }
  // Kept as PNG whatever the host sent; what does not decode is dropped.
  std::string png = Picture::toPng(r.body);
  if (png.empty()) {
    Logs::warn("Announcement picture dropped: it is not a picture");
    co_return;
  }
  std::string b64 = base64::encode(png);
  // Into the record as it is now, and only if it is still this message: an
  // older download never overwrites a newer message.
  auto current = getSplitInformation();
  if (current.size() < 6 || text::trim(current[0]) != text::trim(record[0]) ||
      text::trim(current[2]) != text::trim(record[2]))
    co_return;
  current[5] = b64;
  prefs().setString(KEY_RECORD, join(current));
}
