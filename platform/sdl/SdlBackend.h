#pragma once
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Types.h"
#include "platform/sdl/Painter.h"

namespace platform::sdl {

class Audio;
class PartialPresent;

// The SDL2 backend: a portrait window (or a hidden one for pictures taken
// without a display), drawing, mouse, touch and keyboard, sound, the screen
// saver switch and the platform's address opener.
class SdlBackend : public Backend {
 public:
  struct Options {
    std::string title;  // the product name, from the build configuration
    int width = 540, height = 960;  // window size in screen points
    bool hidden = false;            // no visible window: pictures only
    bool sound = true;
    bool openUrls = true;           // hand addresses to the desktop
    std::filesystem::path assetsDir;
    std::filesystem::path cacheDir;  // rasterised pictures kept between runs (empty: none)
    std::filesystem::path preparedDir;  // those the build rasterised (Textures::setPreparedDir)
    bool fillPrepared = false;          // rasterised into preparedDir instead
    // On a software GL rasteriser or a page's canvas, draw and show only the
    // parts of a picture that changed (frames that change nothing are never
    // drawn either way).
    bool partialPresent = true;
    Vec2 referenceSize{1080, 1920};
  };

  explicit SdlBackend(Options options);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // Creates the window and renderer; false (with a message) when that fails.
  bool open(std::string& error);
  // Before the process ends without this backend's destructor: the GL
  // driver finishes the last picture and the sound device is closed; the
  // window, renderer and textures are left for the system to take back,
  // which it does far faster than freeing them one by one.
  void finishForExit();

  // A window the player sees (the hidden one for pictures does not count).
  bool hasWindow() const override { return window_ != nullptr && !options_.hidden; }
  void pollEvents(Engine& engine) override;
  void draw(Engine& engine) override;
  void setSleepTimeout(int seconds) override;
  void playSound(const std::string& clip, float volume) override;
  void queueSpeech(const std::vector<int16_t>& samples, int sampleRate) override;
  void stopSpeech() override;
  // The sound device, once something has played (tests look at its queue).
  Audio* audio() const { return audio_.get(); }
  // Web and mail addresses as they are, store addresses as the store's web
  // page; anything else is refused.
  bool openUrl(const std::string& url) override;
  bool setClipboardText(const std::string& text) override;
  bool shareText(const std::string& text) override;
  double fillHoldsFor(const Image& img, float rate) const override;

  // Draws the current picture afresh and writes it as PNG.
  bool saveScreenshot(Engine& engine, const std::filesystem::path& file, std::string& error);
  // The picture, as drawn now, in 24-bit RGB (for tests and screenshots);
  // Changes: as the window's own frames draw it, over the last picture.
  SDL_Surface* capture(Engine& engine, Painter::Paint how = Painter::Paint::Whole);
  // Presents only the parts that change (a software GL rasteriser on X11).
  bool presentsParts() const { return partial_ != nullptr; }
  // While deferred, a frame that drew parts waits for presentNow() to show
  // them (the real-time loop shows frames at a steady time after each
  // starts); the rasteriser works on them meanwhile. Turning it off shows
  // what waits.
  void deferPresents(bool on);
  bool presentPending() const { return !pending_.empty(); }
  void presentNow();

  // True while the picture has not changed for a while and no input came:
  // the main loop may then sleep until an event or a short timeout.
  bool isIdle() const;
  // Seconds on SDL's high-resolution clock (the only real-time clock we read).
  static double seconds();
  // Waits up to ms for an event, without taking it from the queue.
  void waitForEvent(int ms);
  // The display's refresh rate (60 when unknown).
  int refreshRate() const;

  // Keeps the picture clear of these edges of the output (a page on a phone
  // with a notch); the bars around it take the background.
  void setSafeArea(Insets insets) {
    if (insets == safeArea_) return;
    safeArea_ = insets;
    dirty_ = true;
  }
  // Window points to reference pixels (what pointer events carry).
  Vec2 windowToReference(float x, float y) const;
  const View& view() const { return view_; }
  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  Painter* painter() const { return painter_.get(); }
  int sleepTimeout() const { return sleepTimeout_; }
  int framesDrawn() const { return framesDrawn_; }
  std::string lastUrl;  // as handed to the desktop

 private:
  Audio* sound();  // made on first use; none when sound is off
  void updateView(Engine& engine);
  // What the last paint changed, to the window.
  void present();
  // Parts cannot be copied now: the window changed size since the last swap.
  bool buffersStale() const;
  // What the next picture depends on: the tree (its fingerprint), the view
  // and the textures.
  uint64_t signature(uint64_t tree) const;
  void handle(Engine& engine, const SDL_Event& ev, double now);
  void syncTextInput(Engine& engine);

  Options options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Painter> painter_;
  std::unique_ptr<PartialPresent> partial_;
  bool defer_ = false;
  std::vector<SDL_Rect> pending_;  // drawn, not yet shown
  std::unique_ptr<Audio> audio_;
  View view_;
  Insets safeArea_;
  bool videoInit_ = false;
  bool textInput_ = false;
  bool dirty_ = true;             // redraw even if nothing changed (expose, resize)
  uint64_t lastSignature_ = 0;
  double lastChange_ = 0;         // seconds (SDL clock) of the last change or input
  int framesDrawn_ = 0;
  int sleepTimeout_ = 0;
  SDL_FingerID finger_ = 0;
  bool fingerDown_ = false;
};

}  // namespace platform::sdl
