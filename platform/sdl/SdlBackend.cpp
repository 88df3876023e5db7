#include "platform/sdl/SdlBackend.h"


#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Camera.h"
#include "platform/DurableFile.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/sdl/ImageCodecs.h"
#include "platform/InputField.h"
#include "platform/Log.h"
#include "platform/sdl/Audio.h"
#include "platform/sdl/PartialPresent.h"

namespace platform::sdl {

namespace {
// Where a pointer goes when it leaves the window or a finger lifts: nowhere.
constexpr Vec2 kNowhere{-1e6f, -1e6f};

// A picture counts as settled once it has not changed for this long.
constexpr double kSettle = 0.3;

Key keyOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE: case SDLK_AC_BACK: return Key::Escape;
    case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: case SDLK_KP_CLEAR: return Key::Delete;
    case SDLK_TAB: return Key::Tab;
    case SDLK_SPACE: return Key::Space;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_F1: return Key::F1;
    case SDLK_F2: return Key::F2;
    case SDLK_F3: return Key::F3;
    case SDLK_F4: return Key::F4;
    default: break;
  }
  // Relies on Key keeping its digits in a row, as SDL does: SDLK_3 is SDLK_0 + 3 and becomes
  // Digit0 + 3.
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (k - SDLK_0));
  // SDL places the keypad's zero after its nine, so this range starts at one and zero is matched
  // by itself below.
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<Key>(static_cast<int>(Key::Digit1) + (k - SDLK_KP_1));
  if (k == SDLK_KP_0) return Key::Digit0;
  return Key::None;
}
}  // namespace

// The counter starts at an arbitrary point, so only differences between two results mean anything.
// The frequency is fixed while the program runs and is read once.
double SdlBackend::seconds() {
  static const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<double>(SDL_GetPerformanceCounter()) / freq;
}

SdlBackend::SdlBackend(Options options) : options_(std::move(options)) {}

// The order matters: the painter's textures belong to the renderer, and the renderer to the
// window, so each goes before what it depends on. Every step checks its own handle, which lets
// this also clean up after an open() that stopped halfway.
SdlBackend::~SdlBackend() {
  audio_.reset();
  partial_.reset();
  painter_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (ImageCodecs::opened()) ImageCodecs::get().Quit();
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlBackend::open(std::string& error) {
  // The desktop decides about its screen saver until a game asks otherwise.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  videoInit_ = true;

  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                             options_.height, flags);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 270, 480);
  if (!options_.hidden && options_.partialPresent) PartialPresent::prepare();
  renderer_ = SDL_CreateRenderer(window_, -1, options_.hidden ? 0 : SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  painter_ = std::make_unique<Painter>(renderer_, options_.assetsDir / "images");
  if (!options_.hidden && options_.partialPresent) partial_ = PartialPresent::open(window_, renderer_);
  if (partial_) Log::info("Drawing only what changes (" + partial_->rendererName() + ")");
  painter_->textures().setCacheDir(options_.cacheDir);
  painter_->textures().setPreparedDir(options_.preparedDir, options_.fillPrepared);
  if (!options_.cacheDir.empty()) {
    painter_->fonts().setLookupCache(options_.cacheDir.parent_path() / "fonts.txt");
    painter_->texts().setFirstPictureFile(options_.cacheDir.parent_path() / "first-picture-texts.bin");
  }
#ifndef __EMSCRIPTEN__
  // The window's icon (prepared with the first screen's pictures); a page's
  // icon is the page's own.
  if (!options_.hidden || options_.fillPrepared) {
    if (SDL_Surface* s = painter_->textures().rasterise(options_.assetsDir / "images" / "logo.svg", 64, 64)) {
      if (!options_.hidden) SDL_SetWindowIcon(window_, s);
      SDL_FreeSurface(s);
    }
  }
#endif
  // Text input (and an on-screen keyboard where there is one) only while a
  // field has the focus.
  SDL_StopTextInput();
  textInput_ = false;
  setSleepTimeout(sleepTimeout_);
  lastChange_ = seconds();
  return true;
}

void SdlBackend::finishForExit() {
  audio_.reset();
  if (!renderer_) return;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) return;
  // A software GL driver may still be drawing the presented picture in its
  // threads; it is finished, not dropped.
  using Finish = void (*)();
  // Without a loaded GL library there is no such entry point, and the call is skipped.
  if (auto finish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"))) finish();
}

void SdlBackend::updateView(Engine& engine) {
  int w = options_.width, h = options_.height;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  engine.display().resize(w, h);
  RectF vp{0, 0, 1, 1};
  Color bg = Camera().background;
  Camera* picture = nullptr;
  Camera* clear = nullptr;
  for (Camera* cam : engine.findComponents<Camera>()) {
    if (!cam->isActiveAndEnabled()) continue;
    if (cam->drawsObjects && (!picture || cam->depth < picture->depth)) picture = cam;
    if (!clear || cam->depth < clear->depth) clear = cam;
  }
  if (picture) vp = picture->viewport;
  if (clear) bg = clear->background;
  view_ = View::fit(w, h, options_.referenceSize, vp, safeArea_);
  view_.background = bg;
}

// Events come in window units, which on a high-DPI display are larger than output pixels. With a
// window 540 wide and an output 1080 wide, x = 100 becomes 200 before view_ turns it into
// reference pixels. The result is therefore only as current as the last updateView().
Vec2 SdlBackend::windowToReference(float x, float y) const {
  int ww = options_.width, wh = options_.height, ow = ww, oh = wh;
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  float sx = ww > 0 ? static_cast<float>(ow) / ww : 1, sy = wh > 0 ? static_cast<float>(oh) / wh : 1;
  return view_.toReference({x * sx, y * sy});
}

// textInput_ remembers what SDL was last told, so SDL is called only when the focus appears or
// disappears.
void SdlBackend::syncTextInput(Engine& engine) {
  bool want = engine.focusedField() != nullptr;
  if (want == textInput_) return;
  textInput_ = want;
  if (want) SDL_StartTextInput();
  else SDL_StopTextInput();
}

void SdlBackend::pollEvents(Engine& engine) {
  if (!videoInit_) return;
  // Done before polling for a focus the game changed by itself, and again afterwards because a
  // click just handled may have moved it.
  syncTextInput(engine);
  double now = seconds();
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) handle(engine, ev, now);
  syncTextInput(engine);
}

// Cases that break reach the last line and restart the settling time; those that return leave it
// untouched, so an ignored event does not keep the picture from counting as settled.
void SdlBackend::handle(Engine& engine, const SDL_Event& ev, double now) {
  switch (ev.type) {
    case SDL_QUIT:
      engine.quit();
      break;
    case SDL_WINDOWEVENT:
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_LEAVE: engine.pointerMove(kNowhere); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: case SDL_WINDOWEVENT_EXPOSED: case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED: case SDL_WINDOWEVENT_MAXIMIZED:
          // Makes the next draw() paint and present everything even if the signature is the same,
          // since the window may no longer show the picture.
          dirty_ = true;
          break;
        // The player may not come back: what is saved goes to disk now.
        case SDL_WINDOWEVENT_MINIMIZED: case SDL_WINDOWEVENT_HIDDEN: case SDL_WINDOWEVENT_FOCUS_LOST:
          engine.syncData();
          break;
        default: break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      engine.syncData();
      break;
    // Touch arrives as finger events; SDL's mouse copies of them are skipped.
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
      engine.pointerMove(windowToReference(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return;
      Vec2 p = windowToReference(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
      engine.pointerMove(p);
      if (ev.type == SDL_MOUSEBUTTONDOWN) engine.pointerDown(p);
      else engine.pointerUp(p);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // One finger at a time drives the pointer; others are ignored.
      if (ev.type == SDL_FINGERDOWN && fingerDown_) return;
      // Moves and lifts count only from the finger that made the first press, so a second finger
      // cannot end or drag the first one's gesture.
      if (ev.type != SDL_FINGERDOWN && (!fingerDown_ || ev.tfinger.fingerId != finger_)) return;
      int ww = options_.width, wh = options_.height;
      if (window_) SDL_GetWindowSize(window_, &ww, &wh);
      // SDL gives finger positions as fractions of the window, so they are scaled to window units,
      // which windowToReference() expects.
      Vec2 p = windowToReference(ev.tfinger.x * ww, ev.tfinger.y * wh);
      // Keeping 30 bits and adding one gives a positive int that is never zero: finger 0 becomes
      // 1.
      int id = static_cast<int>(ev.tfinger.fingerId & 0x3FFFFFFF) + 1;
      if (ev.type == SDL_FINGERDOWN) {
        fingerDown_ = true;
        finger_ = ev.tfinger.fingerId;
        engine.pointerMove(p, id);
        engine.pointerDown(p, id);
      } else if (ev.type == SDL_FINGERMOTION) {
        engine.pointerMove(p, id);
      } else {
        fingerDown_ = false;
        engine.pointerUp(p, id);
        engine.pointerMove(kNowhere, id);  // a lifted finger hovers over nothing
      }
      break;
    }
    case SDL_KEYDOWN: {
      Key k = keyOf(ev.key.keysym.sym);
      // A held key counts once; only Backspace repeats, so holding it goes on deleting.
      if (k == Key::None || (ev.key.repeat && k != Key::Backspace)) return;
      engine.keyDown(k);
      break;
    }
    case SDL_TEXTINPUT:
      engine.textInput(ev.text.text);
      break;
    default:
      return;  // not input: the picture may still be settled
  }
  lastChange_ = now;
}

uint64_t SdlBackend::signature(uint64_t tree) const {
  uint64_t sig = tree;
  sig ^= (static_cast<uint64_t>(view_.content.w) << 40) ^ (static_cast<uint64_t>(view_.content.h) << 20) ^
         static_cast<uint64_t>(view_.content.x * 31 + view_.content.y);
  sig ^= painter_->textures().loads() * 0x9E3779B97F4A7C15ull;
  sig ^= painter_->texts().loads() * 0xC2B2AE3D27D4EB4Full;
  sig ^= static_cast<uint64_t>(view_.background.r * 255) << 8 ^ static_cast<uint64_t>(view_.background.g * 255) << 16 ^
         static_cast<uint64_t>(view_.background.b * 255) << 24;
  return sig;
}

void SdlBackend::present() {
  if (!partial_) {
    SDL_RenderPresent(renderer_);
    return;
  }
  const auto& parts = painter_->changed();
  // Parts still waiting from deferred frames go out together with this picture's.
  pending_.insert(pending_.end(), parts.begin(), parts.end());
  presentNow();
}

// Deferring works only with partial presents, where the back buffer keeps its content between
// frames. Switching it off sends whatever is waiting at once.
void SdlBackend::deferPresents(bool on) {
  defer_ = on && partial_;
  if (!defer_) presentNow();
}

void SdlBackend::presentNow() {
  if (pending_.empty() || !partial_) return;
  // Parts that could not be copied are shown by the next frame, drawn whole.
  partial_->present(pending_);
  pending_.clear();
}

bool SdlBackend::buffersStale() const {
  if (!partial_) return false;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return partial_->stale(w, h);
}

void SdlBackend::draw(Engine& engine) {
  if (!renderer_) return;
  updateView(engine);
  const uint64_t tree = Painter::signature(engine, &view_);
  uint64_t sig = signature(tree);
  const bool stale = buffersStale();
  if (!dirty_ && !stale && sig == lastSignature_) return;
  if (stale) {
    // The window changed size (or a copy was refused): the GL driver takes
    // the new size at a swap. A whole picture is swapped in, then drawn
    // again into the new buffers and copied, so that the back buffer holds
    // the last picture once more.
    painter_->paint(engine, view_, Painter::Paint::Whole);
    SDL_RenderPresent(renderer_);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    partial_->swapped(w, h);
    pending_.clear();
    dirty_ = true;
  }
  // A change that leaves every pixel as it was (a fill moving less than a
  // pixel) is not presented again, unless the window lost its picture.
  // Only a back buffer that is never swapped still holds the last picture.
  painter_->paint(engine, view_, partial_ && !dirty_ ? Painter::Paint::Changes : Painter::Paint::Whole, !dirty_);
  if (!painter_->changed().empty()) {
    if (defer_) {
      // Frames drawn before the last was shown add their parts.
      const auto& parts = painter_->changed();
      pending_.insert(pending_.end(), parts.begin(), parts.end());
      if (pending_.size() > 16) {
        SDL_Rect all = pending_[0];
        for (const SDL_Rect& r : pending_) SDL_UnionRect(&all, &r, &all);
        pending_ = {all};
      }
      partial_->flush();
    } else {
      present();
    }
    ++framesDrawn_;
  }
  // The textures this picture loaded are part of it; a load from anywhere
  // else (a screenshot, a picture decoded) makes the next frame draw.
  // Painting leaves the tree as it was, so its fingerprint is not taken again.
  lastSignature_ = signature(tree);
  dirty_ = false;
  lastChange_ = seconds();
}

double SdlBackend::fillHoldsFor(const Image& img, float rate) const {
  if (!renderer_ || !img.element()) return 0;
  return Painter::fillHoldsFor(img, img.element()->worldRect(), view_, rate);
}

// The caller owns the returned surface and frees it. Null means there is no renderer, or the
// surface could not be made or read.
SDL_Surface* SdlBackend::capture(Engine& engine, Painter::Paint how) {
  if (!renderer_) return nullptr;
  updateView(engine);
  painter_->paint(engine, view_, how);
  ++framesDrawn_;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  // Read back before presenting: after a present the back buffer is undefined.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  if (s && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, s->pixels, s->pitch) != 0) {
    SDL_FreeSurface(s);
    s = nullptr;
  }
  present();
  // The next draw() paints in full and does not build on what this picture left behind.
  dirty_ = true;
  return s;
}

namespace {
// An SDL stream that appends what is written to a string.
SDL_RWops* writerInto(std::string& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->size = [](SDL_RWops* r) -> Sint64 { return static_cast<Sint64>(static_cast<std::string*>(r->hidden.unknown.data1)->size()); };
  rw->seek = [](SDL_RWops* r, Sint64, int) -> Sint64 { return SDL_RWsize(r); };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* r, const void* p, size_t size, size_t n) -> size_t {
    static_cast<std::string*>(r->hidden.unknown.data1)->append(static_cast<const char*>(p), size * n);
    return n;
  };
  rw->close = [](SDL_RWops* r) -> int {
    SDL_FreeRW(r);
    return 0;
  };
  return rw;
}
}  // namespace

bool SdlBackend::saveScreenshot(Engine& engine, const std::filesystem::path& file, std::string& error) {
  namespace fs = std::filesystem;
  // Only into a folder that is there, only over a regular file: a picture
  // never makes folders, nor writes into a device or a link.
  const std::string named = "cannot write \"" + file.string() + "\": ";
  fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  std::error_code ec;
  if (file.filename().empty() || file.filename() == "." || file.filename() == "..") {
    error = named + "it names a folder, not a file";
    return false;
  }
  if (!fs::is_directory(folder, ec)) {
    error = named + "there is no folder \"" + folder.string() + "\"";
    return false;
  }
  fs::file_status target = fs::symlink_status(file, ec);
  if (fs::exists(target) && !fs::is_regular_file(target)) {
    error = named + "it is there and not a regular file";
    return false;
  }
  SDL_Surface* s = capture(engine);
  if (!s) {
    error = std::string("cannot read the picture: ") + SDL_GetError();
    return false;
  }
  const ImageCodecs& img = ImageCodecs::get();
  std::string png;
  SDL_RWops* out = img.ok ? writerInto(png) : nullptr;
  int rc = out ? img.SavePNG_RW(s, out, 1) : -1;
  SDL_FreeSurface(s);
  if (rc != 0 || png.empty()) {
    error = named + SDL_GetError();
    return false;
  }
  // Through a temporary beside it and a rename: the file is whole or as it was.
  std::string why;
  if (!replaceFileDurably(file, png, why)) {
    error = named + why;
    return false;
  }
  return true;
}

bool SdlBackend::isIdle() const { return !dirty_ && !buffersStale() && seconds() - lastChange_ > kSettle; }

void SdlBackend::waitForEvent(int ms) {
  // With a null event SDL leaves what arrived in the queue, so the next pollEvents() still gets
  // it.
  if (videoInit_ && ms > 0) SDL_WaitEventTimeout(nullptr, ms);
}

int SdlBackend::refreshRate() const {
  SDL_DisplayMode mode;
  int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  // An unknown display index falls back to the first display, and a rate that cannot be read, or
  // is given as 0, to 60. Known rates are held between 30 and 240, so 24 gives 30 and 360 gives
  // 240.
  if (SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) != 0 || mode.refresh_rate <= 0) return 60;
  return std::clamp(mode.refresh_rate, 30, 240);
}

void SdlBackend::setSleepTimeout(int seconds) {
  sleepTimeout_ = seconds;
  if (!videoInit_) return;
  // A desktop has no per-program sleep timeout; "never" holds the screen
  // saver off, any timeout gives it back to the desktop.
  if (seconds < 0) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
}

// The audio object is made on first use, so a game that plays nothing never creates it. With sound
// switched off this returns null, and the callers skip their work.
Audio* SdlBackend::sound() {
  if (!options_.sound) return nullptr;
  if (!audio_) audio_ = std::make_unique<Audio>(options_.assetsDir / "sounds");
  return audio_.get();
}

void SdlBackend::playSound(const std::string& clip, float volume) {
  if (clip.empty()) return;
  if (Audio* a = sound()) a->play(clip, volume);
}

void SdlBackend::queueSpeech(const std::vector<int16_t>& samples, int sampleRate) {
  if (Audio* a = sound()) a->queueSpeech(samples, sampleRate);
}

void SdlBackend::stopSpeech() {
  // Uses audio_ directly instead of sound(), so stopping speech does not create the audio object
  // just to silence it.
  if (audio_) audio_->stopSpeech();
}

}  // namespace platform::sdl
