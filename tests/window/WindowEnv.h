#pragma once
#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/Types.h"
#include "platform/sdl/SdlBackend.h"
#include "tests/support/TestEnv.h"

namespace window_test {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool near(const Rgb& o, int tolerance = 8) const {
    return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance && std::abs(b - o.b) <= tolerance;
  }
  static Rgb of(platform::Color c) {
    return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
  }
};
std::ostream& operator<<(std::ostream& os, const Rgb& c);

// A captured picture, read at reference coordinates.
class Picture {
 public:
  Picture(SDL_Surface* s, const platform::sdl::View& view) : s_(s), view_(view) {}
  ~Picture() {
    if (s_) SDL_FreeSurface(s_);
  }
  Picture(const Picture&) = delete;
  bool ok() const { return s_ != nullptr; }
  Rgb pixel(int x, int y) const;
  Rgb at(float refX, float refY) const;
  // Pixels within the reference rect that match colour c.
  int count(const platform::RectF& ref, const Rgb& c, int tolerance = 24) const;
  int distinctColours() const;
  int width() const { return s_ ? s_->w : 0; }
  int height() const { return s_ ? s_->h : 0; }

 private:
  SDL_Surface* s_;
  platform::sdl::View view_;
};

// SDL's disk driver writes exactly what would have been played to a file.
struct DiskAudio {
  testing_support::TempDir dir;
  std::filesystem::path file = dir.path() / "out.raw";
  DiskAudio();
  ~DiskAudio();
  // Loudest sample written so far.
  int peak() const;
};

// An engine with the SDL backend on a hidden window: a real renderer, no display.
// Shown: a real window on the X display (GL), as the player gets it.
struct WindowFixture : testing_support::EngineFixture {
  explicit WindowFixture(bool sound = false, bool shown = false);
  ~WindowFixture();
  std::unique_ptr<Picture> capture();
  // Mouse input as the window would deliver it, at reference coordinates.
  void mouseMove(float refX, float refY);
  void mouseButton(float refX, float refY, bool down);
  void key(SDL_Keycode k);
  void text(const std::string& utf8);
  std::unique_ptr<platform::sdl::SdlBackend> sdl;
};

// What the X server shows in an X11 window (what the player sees), as
// 0xRRGGBB per pixel, rows from the top; empty when it is not an X11 window
// or not shown whole on the screen.
std::vector<uint32_t> windowPixels(SDL_Window* window);

}  // namespace window_test
