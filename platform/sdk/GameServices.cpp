#include "platform/sdk/GameServices.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/Button.h"
#include "platform/DurableFile.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Json.h"
#include "platform/Label.h"
#include "platform/Layer.h"
#include "platform/Log.h"
#include "platform/Ref.h"

namespace fs = std::filesystem;

namespace platform::sdk {

namespace {
// Owner of client callbacks: lives on the persistent root so that callbacks
// arrive even when the screen that asked has closed.
struct Courier : Component {};

// The engine's client, its overlay and the owner of its callbacks.
struct Services {
  std::unique_ptr<LocalGameServices> client;
  Ref<Element> overlay;
  Ref<Courier> courier;
};
Services& shared() { return Engine::current().state().get<Services>(); }
std::unique_ptr<LocalGameServices>& slot() { return shared().client; }
Ref<Element>& overlayRef() { return shared().overlay; }

std::string today() {
  std::time_t now = std::time(nullptr);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", std::localtime(&now));
  return buf;
}

// A callback that runs on the next frame, like a real client's would.
Routine later(std::function<void(bool)> done, bool ok) {
  co_await wait(0.0);
  if (done) done(ok);
}

// The overlay card: rows from kTop, kRow apart, above the close button.
constexpr float kCardHeight = 1500, kTop = 190, kRow = 80, kRowHeight = 72, kCloseTop = kCardHeight - 100 - 55;


Courier* courier() {
  Ref<Courier>& c = shared().courier;
  if (Courier* existing = c.get()) return existing;
  Element* holder = Engine::current().persistentRoot()->addChild("GameServicesCourier");
  Courier* made = holder->addComponent<Courier>();
  c.reset(made);
  return made;
}
}  // namespace

LocalGameServices& LocalGameServices::instance() {
  fs::path file = Engine::current().app().dataDir() / "game-services.json";
  // When the data folder differs from the one the client was made for, a new client is loaded
  // first; the old one, on being replaced, flushes to its own file.
  if (!slot() || slot()->file_ != file) slot() = std::make_unique<LocalGameServices>(file);
  // Runs on each call, not just after construction, because the engine may be a new one that has
  // no saver for this client yet.
  slot()->attach();
  return *slot();
}

LocalGameServices::LocalGameServices(fs::path file) : file_(std::move(file)) { load(); }

// The saver's lambda holds this, so it must leave the engine before the object is gone. The flush
// result is ignored: changes that can't be written here are lost.
LocalGameServices::~LocalGameServices() {
  flush();
  if (Engine::exists()) Engine::current().removeSaver(saver_);
}

void LocalGameServices::attach() {
  // Achievements come during a game; they reach the disk with the score at
  // its end, or at pause or quit, not with a sync each.
  Engine& engine = Engine::current();
  // Another copy holds the profile: its records are not overwritten by this run's.
  profileElsewhere_ = engine.prefs().heldByAnother();
  if (!engine.hasSaver(saver_)) saver_ = engine.addSaver([this] { flush(); });
}

bool LocalGameServices::flush() {
  // With nothing to write the answer is true even while another copy holds the profile. After a
  // refused or failed save dirty_ stays set, so a later flush tries again.
  if (!dirty_) return true;
  if (profileElsewhere_) return false;
  if (!save()) return false;
  dirty_ = false;
  return true;
}

void LocalGameServices::activate(bool debugLog) {
  active_ = true;
  if (debugLog) Log::info("Game services active (local player)");
}

void LocalGameServices::deliver(std::function<void(bool)> done, bool ok) {
  // Without an engine there is no frame to wait for, and the callback is dropped uncalled.
  if (!Engine::exists()) return;
  courier()->startRoutine(later(std::move(done), ok));
}

void LocalGameServices::authenticate(std::function<void(bool)> done) {
  ++attempts_;
  SignInOutcome outcome = SignInOutcome::Success;
  // Scripted answers are used up in the order they were added: with Failure and Cancelled queued,
  // two calls answer false and the third succeeds. signedIn_ changes at once, before the callback
  // arrives.
  if (!scripted_.empty()) {
    outcome = scripted_.front();
    scripted_.erase(scripted_.begin());
  }
  signedIn_ = outcome == SignInOutcome::Success;
  deliver(std::move(done), signedIn_);
}

// For a signed-in player, done is told whether the records are on disk, not whether the score was
// a new best. After a failed save the score still counts in memory and scores() returns it.
void LocalGameServices::reportScore(int64_t score, const std::string& leaderboard, std::function<void(bool)> done) {
  log_.push_back("score " + leaderboard + " " + std::to_string(score));
  if (!signedIn_) {
    deliver(std::move(done), false);  // lost, as with a real client
    return;
  }
  // One entry per player and board, as on a real board: the local player's best.
  auto& list = scores_[leaderboard];
  // A tie keeps the older entry and its date: after 500, another 500 changes nothing and 700
  // replaces it. The empty check lets in a first score of 0 or below.
  if (list.empty() || score > list.front().score) {
    list.assign(1, {score, today()});
    dirty_ = true;
  }
  // The end of a game: its score and achievements are written now.
  deliver(std::move(done), flush());
}

void LocalGameServices::reportProgress(const std::string& achievement, double progress,
                                       std::function<void(bool)> done) {
  log_.push_back("achievement " + achievement);
  if (!signedIn_) {
    deliver(std::move(done), false);
    return;
  }
  // Partial progress is not stored: 99.9 is answered with true yet leaves no trace but the log
  // line. A repeated unlock keeps its first date.
  if (progress >= 100.0 && !unlocked_.count(achievement)) {
    unlocked_[achievement] = today();
    dirty_ = true;
  }
  deliver(std::move(done), true);
}

std::vector<LocalGameServices::Score> LocalGameServices::scores(const std::string& leaderboard) const {
  auto it = scores_.find(leaderboard);
  return it == scores_.end() ? std::vector<Score>{} : it->second;
}

void LocalGameServices::load() {
  // A save cut short by a kill leaves its temporary file; the real one is whole.
  std::error_code ignored;
  fs::remove(durableTemporary(file_), ignored);
  std::error_code exists;
  if (!fs::exists(file_, exists)) return;
  try {
    nlohmann::json j = json::parseFile(file_);
    if (!j.is_object()) throw json::JsonError("the records are not an object");
    // The two references below may point at this object, so it has to live as long as they do. A
    // missing section thus reads as an empty one.
    const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json& boards = j.contains("leaderboards") ? j["leaderboards"] : empty;
    const nlohmann::json& achieved = j.contains("achievements") ? j["achievements"] : empty;
    if (!boards.is_object() || !achieved.is_object()) throw json::JsonError("leaderboards or achievements are not objects");
    int dropped = 0;
    for (auto& [id, list] : boards.items()) {
      if (!list.is_array()) throw json::JsonError("leaderboard " + id + " is not a list");
      for (auto& s : list) {
        // Scores come from an int; anything else was not written by us.
        const nlohmann::json* score = s.is_object() && s.contains("score") ? &s["score"] : nullptr;
        bool whole = score && (score->is_number_integer() || score->is_number_unsigned());
        // The range is checked as a double before the conversion to int64_t, so a huge unsigned
        // number can't wrap into a plausible score. 2147483647 passes, 2147483648 is dropped, and
        // so is 3.0, which is not stored as an integer.
        if (!whole || score->get<double>() < INT32_MIN || score->get<double>() > INT32_MAX ||
            (s.contains("date") && !s["date"].is_string())) {
          ++dropped;
          continue;
        }
        // Files of older versions hold a row per game: the best one stays.
        Score entry{score->get<int64_t>(), s.value("date", "")};
        auto& kept = scores_[id];
        if (kept.empty()) kept.push_back(entry);
        else if (entry.score > kept.front().score) kept.front() = entry;
      }
    }
    for (auto& [id, date] : achieved.items()) {
      if (!date.is_string()) throw json::JsonError("achievement " + id + " has no date");
      unlocked_[id] = date.get<std::string>();
    }
    if (dropped) Log::warning("Game services records: " + std::to_string(dropped) + " score(s) out of range dropped");
  } catch (const std::exception& e) {
    Log::error("Game services records " + file_.string() + " are damaged (" + e.what() + "); starting empty");
    // Boards read before the error was met are already in the maps, so both are emptied. The
    // damaged file is renamed with .corrupt added, out of the way of the next save.
    scores_.clear();
    unlocked_.clear();
    std::error_code ec;
    fs::path aside = file_;
    aside += ".corrupt";
    fs::rename(file_, aside, ec);
  }
}

bool LocalGameServices::save() const {
  nlohmann::json j;
  j["leaderboards"] = nlohmann::json::object();
  for (auto& [id, list] : scores_) {
    auto& arr = j["leaderboards"][id] = nlohmann::json::array();
    for (auto& s : list) arr.push_back({{"score", s.score}, {"date", s.date}});
  }
  j["achievements"] = unlocked_;
  std::string why;
  if (replaceFileDurably(file_, j.dump(2), why)) return true;
  Log::error("Game services records not saved (" + why + "); kept and saved later");
  return false;
}

Element* LocalGameServices::overlay() const { return overlayRef().get(); }

void LocalGameServices::showOverlay(const std::string& title,
                                    const std::vector<std::pair<std::string, std::string>>& rows) {
  Engine& engine = Engine::current();
  // What the overlay shows is on disk first.
  flush();
  if (Element* old = overlayRef().get()) engine.destroy(old);
  Element* root = engine.screenRoot()->addChild("GameServicesOverlay");
  root->stretch();
  root->addComponent<Image>(Color{0, 0, 0, 0.6f});  // the veil over the game
  // Over the screen: presses and keys stop here; Escape closes it.
  auto* layer = root->addComponent<Layer>(LayerKind::Overlay);
  layer->onBack = [root] { Engine::current().destroy(root); };
  Element* card = root->addChild("Card");
  card->place(0, 0, 940, kCardHeight);
  auto* bg = card->addComponent<Image>(Color::rgba(0xF7, 0xF7, 0xFB));
  bg->cornerRadius = 36;
  Element* head = card->addChild("Title");
  head->anchor(0.5f, 0, 0, 90, 860, 110);
  auto* ht = head->addComponent<Label>(title, 60, Color::rgba(0x1B, 0x1F, 0x3B));
  ht->bold = true;
  // Rows stop above the close button, however many there are.
  const int fit = static_cast<int>((kCloseTop - 20 - kRowHeight - kTop) / kRow) + 1;
  float y = kTop;
  int i = 0;
  for (auto& [left, right] : rows) {
    if (i >= fit) break;
    Element* row = card->addChild("Row" + std::to_string(i));
    row->anchor(0.5f, 0, 0, y + kRowHeight / 2, 860, kRowHeight);
    auto* rb = row->addComponent<Image>(i % 2 ? Color::rgba(0xEC, 0xEE, 0xF6) : Color::rgba(0xFF, 0xFF, 0xFF));
    rb->cornerRadius = 14;
    Element* l = row->addChild("Name");
    l->stretch(24, 0, 300, 0);
    auto* ll = l->addComponent<Label>(left, 36, Color::rgba(0x1B, 0x1F, 0x3B));
    ll->align = TextAlign::Left;
    ll->bestFit = true;
    Element* r = row->addChild("Value");
    r->stretch(560, 0, 24, 0);
    auto* rl = r->addComponent<Label>(right, 36, Color::rgba(0x3D, 0x4A, 0x8A));
    rl->align = TextAlign::Right;
    y += kRow;
    ++i;
  }
  Element* close = card->addChild("ButtonClose");
  close->anchor(0.5f, 1, 0, -100, 420, 110);
  auto* ci = close->addComponent<Image>(Color::rgba(0x3D, 0x7B, 0xF2));
  ci->cornerRadius = 28;
  Element* closeText = close->addChild("Text");
  closeText->stretch();
  closeText->addComponent<Label>(catalogue_.closeText, 44)->bold = true;
  Element* target = root;
  close->addComponent<Button>()->addListener([target] { Engine::current().destroy(target); });
  overlayRef().reset(root);
}

std::string LocalGameServices::shownDate(const std::string& date) const {
  return catalogue_.showDate ? catalogue_.showDate(date) : date;
}

void LocalGameServices::showLeaderboards() {
  std::vector<std::pair<std::string, std::string>> rows;
  // Goes by the catalogue, so its order decides the rows, and a board missing from it does not
  // appear even if it has scores.
  for (auto& [id, name] : catalogue_.leaderboards) {
    auto list = scores(id);
    rows.push_back({name, list.empty() ? catalogue_.emptyText : std::to_string(list.front().score)});
  }
  showOverlay(catalogue_.leaderboardsTitle, rows);
}

void LocalGameServices::showLeaderboard(const std::string& leaderboard) {
  std::string title = leaderboard;
  for (auto& [id, name] : catalogue_.leaderboards)
    if (id == leaderboard) title = name;
  std::vector<std::pair<std::string, std::string>> rows;
  for (auto& s : scores(leaderboard)) rows.push_back({shownDate(s.date), std::to_string(s.score)});
  if (rows.empty()) rows.push_back({catalogue_.emptyText, ""});
  showOverlay(title, rows);
}

void LocalGameServices::showAchievements() {
  std::vector<std::pair<std::string, std::string>> rows;
  for (auto& [id, name] : catalogue_.achievements) {
    auto it = unlocked_.find(id);
    rows.push_back({name, it == unlocked_.end() ? catalogue_.lockedText : shownDate(it->second)});
  }
  showOverlay(catalogue_.achievementsTitle, rows);
}

}  // namespace platform::sdk
