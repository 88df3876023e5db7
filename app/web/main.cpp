// The game in a web page: the same engine, screens and SDL backend as the
// desktop program, driven by the browser's animation frames instead of a
// loop of our own. The page (platform/web/page) mounts the player's storage
// at /data before main runs and keeps it written; the question archives are
// fetched into /package/assets for the language being played, when none is
// installed or the page's version ships a newer one (/package/banks.txt).
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/ElementList.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "app/Script.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/InputField.h"
#include "platform/Json.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "platform/sdl/SdlBackend.h"
#include "screens/Screens.h"
#include "shell/Platform.h"
#include "shell/Sound.h"
#include "shell/TextSize.h"

namespace fs = std::filesystem;
using platform::Engine;
using platform::sdl::SdlBackend;

// Keeps the library functions SDL's audio needs (platform/web/library_vorla.js).
extern "C" void vorla_web_keep();

namespace {

const fs::path kPackage = "/package";
const fs::path kData = "/data";

// What the page asks of the game between frames.
EM_JS(void, vorla_page_fetch_bank, (const char* name), { Module.vorlaPage.fetchBank(UTF8ToString(name)); });
EM_JS(void, vorla_page_ready, (), { Module.vorlaPage.ready(); });
EM_JS(int, vorla_page_can_fetch, (const char* name), { return Module.vorlaPage.canFetch(UTF8ToString(name)) ? 1 : 0; });
EM_JS(void, vorla_page_script_done, (int id, int ok, const char* text), {
  Module.vorlaPage.scriptDone(id, ok !== 0, UTF8ToString(text));
});
// The focused field, its text and where it is drawn, when any of them changes:
// the page's own text input follows it (a canvas gets no keyboard on a phone).
EM_JS(void, vorla_page_field, (int focused, const char* text, float x, float y, float w, float h), {
  Module.vorlaPage.field(focused !== 0, UTF8ToString(text), {x : x, y : y, width : w, height : h});
});

struct Page {
  std::unique_ptr<SdlBackend> sdl;
  std::optional<Engine> engine;
  std::unique_ptr<Runner> runner;
  double last = 0;
  int cssWidth = 0, cssHeight = 0;
  std::string bankLanguage;  // whose archives were asked for
  std::map<std::string, std::string> shippedStamps;  // archive -> stamp of its bank
  bool ready = false;
  // A hidden page is paused: no frame runs and no game time passes.
  bool hidden = false;
  // What the page was last told about the focused field; typed text that
  // arrived since then is answered with the field as it is now.
  bool fieldFocused = false;
  std::string fieldText;
  platform::RectF fieldBounds;
  bool textArrived = false;
  float safeCss[4] = {0, 0, 0, 0};  // the page's safe area in CSS pixels: left, top, right, bottom
  // Scripts given to window.vorla.run, one at a time, one command a frame;
  // a wait lasts its real time.
  struct Job {
    int id;
    Script script;
    size_t next = 0;
    double waitUntil = 0;
    std::ostringstream out, err;
  };
  std::deque<std::unique_ptr<Job>> jobs;
};
Page* page = nullptr;

double nowSeconds() { return emscripten_get_now() / 1000.0; }

// The archives of a language: its question bank and its one-answer bank
// (Catalan plays the Spanish ones; a code the game does not know, English).
std::vector<std::string> archivesOf(const std::string& language) {
  static const char* kOwn[] = {"en", "fr", "pt", "it", "de", "hu", "ru", "nl"};
  std::string base = "EN";
  if (language == "es" || language == "ca") base = "ES";
  for (const char* code : kOwn)
    if (language == code) base = platform::text::toUpper(language);
  return {base, "SOLA_" + base};
}

// An installed bank: an SQLite file of whole pages (a cut one is installed
// again by the game, from the archive).
bool installed(const fs::path& db) {
  std::ifstream in(db, std::ios::binary);
  char magic[16] = {};
  if (!in.read(magic, sizeof magic) || std::string(magic, 15) != "SQLite format 3") return false;
  std::error_code ec;
  auto size = fs::file_size(db, ec);
  return !ec && size % 512 == 0;
}

// What the page's version ships: "EN size 1323008 crc32 f286a3e5", a line
// an archive, the stamp the game keeps beside a bank it installed from it.
std::map<std::string, std::string> readShippedStamps() {
  std::map<std::string, std::string> stamps;
  std::ifstream in(kPackage / "banks.txt");
  std::string line;
  while (std::getline(in, line)) {
    size_t space = line.find(' ');
    if (space != std::string::npos && space > 0) stamps[line.substr(0, space)] = line.substr(space + 1);
  }
  return stamps;
}

// Installed, and from the archive this version ships (when it says which).
bool current(const std::string& base) {
  fs::path db = kData / (base + ".rar");
  if (!installed(db)) return false;
  auto shipped = page->shippedStamps.find(base);
  if (shipped == page->shippedStamps.end()) return true;
  std::ifstream in(kData / (base + ".rar.stamp"));
  std::string stamp;
  std::getline(in, stamp);
  return stamp == shipped->second;
}

bool fetched(const std::string& base) {
  std::error_code ec;
  return fs::exists(kPackage / "assets" / (base + ".zip"), ec);
}

// Asks the page for the archives the current language plays that are
// neither installed as shipped nor fetched yet; the page retries failed
// downloads. A fetched newer archive replaces the installed bank when the
// game next opens it, with the same checks as every installation.
void requestBanks(bool force) {
  std::string lang = page->engine->prefs().getString("IDIOMA", "en");
  if (!force && lang == page->bankLanguage) return;
  page->bankLanguage = lang;
  for (const std::string& base : archivesOf(lang))
    if (!current(base) && !fetched(base)) vorla_page_fetch_bank(base.c_str());
}

// A language can be chosen when its questions can be played: installed,
// fetched, or to be had from the network or the page's offline copy.
bool playable(const std::string& language) {
  for (const std::string& base : archivesOf(language))
    if (!installed(kData / (base + ".rar")) && !fetched(base) && !vorla_page_can_fetch(base.c_str())) return false;
  return true;
}

// The canvas follows the page's size in CSS pixels; SDL draws it at device
// pixels (a high-DPI window).
void followCanvasSize() {
  double w = 0, h = 0;
  if (emscripten_get_element_css_size("#canvas", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS) return;
  int iw = static_cast<int>(std::lround(w)), ih = static_cast<int>(std::lround(h));
  if (iw <= 0 || ih <= 0 || (iw == page->cssWidth && ih == page->cssHeight)) return;
  page->cssWidth = iw;
  page->cssHeight = ih;
  SDL_SetWindowSize(page->sdl->window(), iw, ih);
}

// The safe area in the output's pixels: CSS pixels times the device ratio.
void followSafeArea() {
  int ww = 1, wh = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(page->sdl->window(), &ww, &wh);
  SDL_GetRendererOutputSize(page->sdl->renderer(), &ow, &oh);
  const double sx = ww > 0 ? static_cast<double>(ow) / ww : 1, sy = wh > 0 ? static_cast<double>(oh) / wh : 1;
  const float* c = page->safeCss;
  auto px = [](double v) { return static_cast<int>(std::ceil(v)); };
  page->sdl->setSafeArea({px(c[0] * sx), px(c[1] * sy), px(c[2] * sx), px(c[3] * sy)});
}

// Where an element is drawn, in CSS pixels of the page.
platform::RectF cssBounds(const platform::Element& e) {
  SdlBackend& sdl = *page->sdl;
  int ww = 1, wh = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(sdl.window(), &ww, &wh);
  SDL_GetRendererOutputSize(sdl.renderer(), &ow, &oh);
  const float toCss = ow > 0 ? static_cast<float>(ww) / ow : 1;
  platform::RectF r = e.worldRect();
  platform::Vec2 a = sdl.view().toOutput({r.x, r.y});
  platform::Vec2 b = sdl.view().toOutput({r.x + r.w, r.y + r.h});
  return {std::min(a.x, b.x) * toCss, std::min(a.y, b.y) * toCss, std::abs(b.x - a.x) * toCss,
          std::abs(b.y - a.y) * toCss};
}

void reportField() {
  const platform::InputField* f = page->engine->focusedField();
  const bool focused = f != nullptr;
  const std::string& text = f ? f->text() : std::string();
  // The page's input lies over the field (which may slide in), so the
  // browser keeps it in sight above the keyboard.
  const platform::RectF r = f && f->element() ? cssBounds(*f->element()) : platform::RectF{};
  const platform::RectF& was = page->fieldBounds;
  const bool moved = std::abs(r.x - was.x) + std::abs(r.y - was.y) + std::abs(r.w - was.w) + std::abs(r.h - was.h) > 0.5f;
  if (focused == page->fieldFocused && text == page->fieldText && !moved && !page->textArrived) return;
  page->fieldFocused = focused;
  page->fieldText = text;
  page->fieldBounds = r;
  page->textArrived = false;
  vorla_page_field(focused ? 1 : 0, text.c_str(), r.x, r.y, r.w, r.h);
}

// Typed text as SDL's own text input gives it: events of at most
// SDL_TEXTINPUTEVENT_TEXT_SIZE - 1 bytes, cut between letters.
void pushText(const std::string& utf8) {
  size_t at = 0;
  while (at < utf8.size()) {
    size_t end = std::min(utf8.size(), at + SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
    while (end > at && end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
    SDL_Event ev{};
    ev.type = SDL_TEXTINPUT;
    ev.text.windowID = SDL_GetWindowID(page->sdl->window());
    utf8.copy(ev.text.text, end - at, at);
    SDL_PushEvent(&ev);
    at = end;
  }
}

void pushKey(SDL_Keycode key, SDL_Scancode code) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event ev{};
    ev.type = type;
    ev.key.windowID = SDL_GetWindowID(page->sdl->window());
    ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    ev.key.keysym.sym = key;
    ev.key.keysym.scancode = code;
    SDL_PushEvent(&ev);
  }
}

void runJobs(double now) {
  while (!page->jobs.empty()) {
    Page::Job& job = *page->jobs.front();
    if (now < job.waitUntil) return;
    const auto& commands = job.script.commands();
    bool ok = true;
    while (job.next < commands.size()) {
      const Script::Command& c = commands[job.next++];
      if (c.name == "wait") {
        job.waitUntil = now + std::strtod(c.arg.c_str(), nullptr);
        return;
      }
      if (c.name == "screenshot") {
        job.err << "script:" << c.line << ": screenshot: the page takes no pictures (the browser does)";
        ok = false;
        break;
      }
      if (!job.script.runCommand(c, *page->runner, job.out, job.err)) {
        ok = false;
        break;
      }
      // One command a frame: what it changed is drawn before the next.
      if (job.next < commands.size()) return;
    }
    std::string text = ok ? job.out.str() : job.err.str();
    vorla_page_script_done(job.id, ok ? 1 : 0, text.c_str());
    page->jobs.pop_front();
  }
}

void frame() {
  double now = nowSeconds();
  double dt = std::min(now - page->last, 0.25);  // a tab that slept does not jump
  page->last = now;
  if (page->hidden) return;
  followCanvasSize();
  followSafeArea();
  page->engine->frame(dt);
  reportField();
  requestBanks(false);
  runJobs(now);
  if (!page->ready && page->sdl->framesDrawn() > 0) {
    page->ready = true;
    vorla_page_ready();
  }
}

std::string elementsJson() {
  nlohmann::json list = nlohmann::json::array();
  std::function<void(const platform::Element&)> walk = [&](const platform::Element& e) {
    if (!e.activeSelf()) return;
    platform::RectF r = cssBounds(e);
    nlohmann::json item;
    item["path"] = e.path();
    auto* label = e.getComponent<platform::Label>();
    item["text"] = label ? label->text : "";
    item["button"] = e.getComponent<platform::Button>() != nullptr;
    item["field"] = e.getComponent<platform::InputField>() != nullptr;
    item["x"] = r.x;
    item["y"] = r.y;
    item["width"] = r.w;
    item["height"] = r.h;
    list.push_back(std::move(item));
    for (const auto& child : e.children()) walk(*child);
  };
  for (const platform::Element* root : {page->engine->screenRoot(), page->engine->persistentRoot()})
    if (root)
      for (const auto& child : root->children()) walk(*child);
  return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// ---- window.vorla ------------------------------------------------------------

extern "C" {
EMSCRIPTEN_KEEPALIVE const char* vorla_screen() {
  static std::string name;
  name = page && page->engine ? page->engine->currentScreen() : "";
  return name.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* vorla_elements() {
  static std::string json;
  json = page && page->engine ? elementsJson() : "[]";
  return json.c_str();
}

// Answers through Module.vorlaPage.scriptDone(id, ok, text).
EMSCRIPTEN_KEEPALIVE void vorla_run(int id, const char* text) {
  auto job = std::make_unique<Page::Job>();
  job->id = id;
  std::string error;
  if (!page || !page->engine) {
    vorla_page_script_done(id, 0, "the game has not started");
    return;
  }
  if (!job->script.parse(text, error)) {
    vorla_page_script_done(id, 0, error.c_str());
    return;
  }
  page->jobs.push_back(std::move(job));
}

// The page was hidden or is going away: the game pauses as a minimised
// window would (its clocks stop) and everything is committed and synced
// before the page writes the storage.
EMSCRIPTEN_KEEPALIVE void vorla_hidden() {
  if (!page || !page->engine) return;
  page->hidden = true;
  page->engine->syncData();
}

// Shown again: the game goes on from where it stopped.
EMSCRIPTEN_KEEPALIVE void vorla_shown() {
  if (!page || !page->engine) return;
  page->hidden = false;
  page->last = nowSeconds();
}

// Text the page's input took from the phone's keyboard (letters composed by
// it included), and presses of Backspace, for the focused field.
EMSCRIPTEN_KEEPALIVE void vorla_text(const char* utf8) {
  if (!page || !page->engine || !utf8) return;
  // Made valid here: a lone surrogate from the page is no letter.
  pushText(platform::text::encode(platform::text::decode(utf8)));
  page->textArrived = true;
}

EMSCRIPTEN_KEEPALIVE void vorla_backspace(int times) {
  if (!page || !page->engine) return;
  for (int i = 0; i < std::clamp(times, 0, 1000); ++i) pushKey(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
  page->textArrived = true;
}

// The text of the field a press at this point of the page (CSS pixels)
// lands on, if it takes typing (none: null): the page gives its input the
// focus, and that text, in the touch's own handler, where a phone lets a
// keyboard open.
EMSCRIPTEN_KEEPALIVE const char* vorla_field_at(float x, float y) {
  if (!page || !page->engine || page->hidden) return nullptr;
  for (platform::Element* e = page->engine->hitTest(page->sdl->windowToReference(x, y)); e; e = e->parent())
    if (auto* f = e->getComponent<platform::InputField>()) {
      static std::string text;
      text = f->text();
      return f->interactable ? text.c_str() : nullptr;
    }
  return nullptr;
}

// The edges a notch, rounded corners or the home indicator take (CSS pixels).
EMSCRIPTEN_KEEPALIVE void vorla_safe_area(float left, float top, float right, float bottom) {
  if (!page) return;
  auto css = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 10000.0f) : 0.0f; };
  const float edges[4] = {css(left), css(top), css(right), css(bottom)};
  std::copy(edges, edges + 4, page->safeCss);
}

// A download the page finished: the language's archives are there now.
EMSCRIPTEN_KEEPALIVE void vorla_bank_arrived() {
  if (page) requestBanks(true);
}
}

int main(int argc, char** argv) {
  Options opt = Options::parse(argc, argv);
  vorla_web_keep();
  static Page thePage;
  page = &thePage;

  Engine::Options eo;
  eo.packageDir = kPackage;
  eo.dataDir = kData;
  eo.seed = opt.seed;
  platform::Log::openFile(eo.dataDir / "vorla-trivia.log");
  Engine& engine = page->engine.emplace(eo);
  for (auto& [key, value] : opt.config) engine.app().setValue(key, value);
  platform::Log::info(engine.app().productName() + " " + engine.app().version() + " in the browser");
  registerScreens(engine);
  page->shippedStamps = readShippedStamps();
  Platform::setLanguagePlayable(playable);
  sound::apply();
  TextSize::apply();

  SdlBackend::Options so;
  so.title = engine.app().productName();
  so.assetsDir = engine.app().assetsDir();
  so.cacheDir = eo.dataDir / "cache" / "pictures";
  so.referenceSize = engine.referenceSize();
  double w = 390, h = 844;
  emscripten_get_element_css_size("#canvas", &w, &h);
  so.width = std::max(1, static_cast<int>(std::lround(w)));
  so.height = std::max(1, static_cast<int>(std::lround(h)));
  page->sdl = std::make_unique<SdlBackend>(so);
  std::string error;
  if (!page->sdl->open(error)) {
    std::fprintf(stderr, "vorla-trivia: %s\n", error.c_str());
    return 3;
  }
  // A phone turned to landscape is lower than the desktop window may be.
  SDL_SetWindowMinimumSize(page->sdl->window(), 1, 1);
  page->cssWidth = so.width;
  page->cssHeight = so.height;
  engine.setBackend(page->sdl.get());
  page->runner = std::make_unique<Runner>(engine, page->sdl.get(), false);
  page->runner->open(engine.hasScreen(opt.screen) ? opt.screen : "MainScene");
  page->last = nowSeconds();
  emscripten_set_main_loop(frame, 0, false);
  return 0;
}
