/*
 * Gives window tests a real SDL backend whose results can be read back, sound as raw samples from
 * a file and frames as pixels. Input takes the opposite way: a position in reference coordinates
 * is mapped through the backend's view, pushed onto SDL's event queue and handled by running one
 * frame, so its effect can be checked on return. Drivers are chosen by environment variables,
 * which must be set before the backend or device opens.
 */
#include "tests/window/WindowEnv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>

using namespace platform;

namespace window_test {

// Lets gtest print colours in failure messages instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

Rgb Picture::pixel(int x, int y) const {
  // Far outside 0 to 255, so a point off the picture matches no real colour at ordinary
  // tolerances.
  if (!s_ || x < 0 || y < 0 || x >= s_->w || y >= s_->h) return {-1000, -1000, -1000};
  // The pitch is in bytes and may include padding, hence the division by 4. Pixels are read as 32
  // bits with red above green above blue: 0x00FF8000 gives (255, 128, 0).
  uint32_t v = static_cast<const uint32_t*>(s_->pixels)[y * (s_->pitch / 4) + x];
  return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)};
}

Rgb Picture::at(float refX, float refY) const {
  Vec2 p = view_.toOutput({refX, refY});
  return pixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

int Picture::count(const RectF& ref, const Rgb& c, int tolerance) const {
  // Counts output pixels, so totals depend on the view's scale. The right and bottom edges are
  // excluded, and adjoining rects share no pixel.
  Vec2 a = view_.toOutput({ref.x, ref.y}), b = view_.toOutput({ref.x + ref.w, ref.y + ref.h});
  int n = 0;
  for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
    for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x)
      if (pixel(x, y).near(c, tolerance)) ++n;
  return n;
}

// The top byte is masked off, so alpha makes no difference. Without a surface the height is 0 and
// so is the result.
int Picture::distinctColours() const {
  std::set<uint32_t> seen;
  for (int y = 0; y < height(); ++y)
    for (int x = 0; x < width(); ++x) seen.insert(static_cast<const uint32_t*>(s_->pixels)[y * (s_->pitch / 4) + x] & 0xFFFFFF);
  return static_cast<int>(seen.size());
}

DiskAudio::DiskAudio() {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
}

DiskAudio::~DiskAudio() { unsetenv("SDL_AUDIODRIVER"); }

int DiskAudio::peak() const {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  int best = 0;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // Low byte first: FF 7F gives 32767. The unsigned casts stop a negative low byte from spilling
    // into the high one.
    int v = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
    best = std::max(best, std::abs(v));
  }
  return best;
}

WindowFixture::WindowFixture(bool sound, bool shown) {
  // The dummy driver draws with SDL's software renderer: one renderer for
  // every machine, and none of the GL driver's allocations that stay until exit.
  setenv("SDL_VIDEODRIVER", shown ? "x11" : "dummy", 1);
  sdl::SdlBackend::Options o;
  o.hidden = !shown;
  o.sound = sound;
  o.openUrls = false;
  o.assetsDir = testing_support::assetsDir();
  sdl = std::make_unique<sdl::SdlBackend>(o);
  std::string error;
  // gtest's fatal assertions cannot be used in a constructor, so this records the failure and
  // carries on.
  if (!sdl->open(error)) ADD_FAILURE() << error;
  engine->setBackend(sdl.get());
}

WindowFixture::~WindowFixture() {
  // The engine lets go of the backend and is destroyed before it. Left to the default order, this
  // class's sdl member would go first, ahead of the engine in the base class.
  engine->setBackend(nullptr);
  engine.reset();
  sdl.reset();
}

std::unique_ptr<Picture> WindowFixture::capture() {
  // The returned picture owns this surface and frees it.
  SDL_Surface* s = sdl->capture(*engine);
  return std::make_unique<Picture>(s, sdl->view());
}

namespace {
// Window points of a reference point (the hidden window has no high-DPI scale).
SDL_Point toWindow(const sdl::SdlBackend& b, float x, float y) {
  Vec2 p = b.view().toOutput({x, y});
  return {static_cast<int>(p.x), static_cast<int>(p.y)};
}
}  // namespace

void WindowFixture::mouseMove(float x, float y) {
  SDL_Event ev{};
  ev.type = SDL_MOUSEMOTION;
  SDL_Point p = toWindow(*sdl, x, y);
  ev.motion.x = p.x;
  ev.motion.y = p.y;
  SDL_PushEvent(&ev);
  driver->frames(1);
}

void WindowFixture::mouseButton(float x, float y, bool down) {
  SDL_Event ev{};
  ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  SDL_Point p = toWindow(*sdl, x, y);
  ev.button.button = SDL_BUTTON_LEFT;
  ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  ev.button.x = p.x;
  ev.button.y = p.y;
  SDL_PushEvent(&ev);
  driver->frames(1);
}

void WindowFixture::key(SDL_Keycode k) {
  SDL_Event ev{};
  ev.type = SDL_KEYDOWN;
  ev.key.state = SDL_PRESSED;
  // Only the key symbol is set, and no release follows the press.
  ev.key.keysym.sym = k;
  SDL_PushEvent(&ev);
  driver->frames(1);
}

void WindowFixture::text(const std::string& utf8) {
  SDL_Event ev{};
  ev.type = SDL_TEXTINPUT;
  // The event was zeroed and its last byte is left alone, so the text stays terminated. Longer
  // input is cut at the buffer's size; send it in several calls.
  std::strncpy(ev.text.text, utf8.c_str(), sizeof ev.text.text - 1);
  SDL_PushEvent(&ev);
  driver->frames(1);
}

}  // namespace window_test
