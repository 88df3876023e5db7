#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class Engine;
class Image;

// Window, drawing, input devices and sound. The headless backend has none
// of them; the SDL one has all. Game code never knows which one runs.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool hasWindow() const = 0;
  // Feeds this frame's input events into the engine.
  virtual void pollEvents(Engine& engine) = 0;
  virtual void draw(Engine& engine) = 0;
  // Seconds of inactivity before the display sleeps; -1 never.
  virtual void setSleepTimeout(int seconds) = 0;
  virtual void playSound(const std::string& clip, float volume) = 0;
  // Speech: mono 16-bit samples queued after the speech still playing; stop
  // cuts what is playing and empties the queue (sounds play on).
  virtual void queueSpeech(const std::vector<int16_t>& samples, int sampleRate) = 0;
  virtual void stopSpeech() = 0;
  // Opens an address (web or mailto:); answers whether it was handed over.
  virtual bool openUrl(const std::string& url) = 0;
  // Puts a text on the system clipboard; answers whether it is there.
  virtual bool setClipboardText(const std::string& text) = 0;
  // Seconds of game time a filled picture whose amount changes by `rate` a
  // second still shows the same pixels (0: not known, every change may show).
  virtual double fillHoldsFor(const Image&, float /*rate*/) const { return 0; }
  // Hands a text to the system's share sheet; false where there is none
  // (the caller copies it to the clipboard instead).
  virtual bool shareText(const std::string&) { return false; }
};

// No window: nothing is drawn, sounds, speech, addresses and the clipboard
// are only recorded.
class HeadlessBackend : public Backend {
 public:
  bool hasWindow() const override { return false; }
  void pollEvents(Engine&) override {}
  void draw(Engine&) override {}
  void setSleepTimeout(int seconds) override { sleepTimeout = seconds; }
  void playSound(const std::string& clip, float) override { lastSound = clip; ++soundsPlayed; }
  bool openUrl(const std::string& url) override {
    lastUrl = url;
    return !(noMailProgram && url.rfind("mailto:", 0) == 0);
  }
  bool setClipboardText(const std::string& text) override {
    if (clipboardFails) return false;
    clipboard = text;
    return true;
  }
  void queueSpeech(const std::vector<int16_t>& samples, int rate) override {
    speech.push_back(samples.size());
    speechRate = rate;
  }
  void stopSpeech() override {
    speech.clear();
    ++speechStops;
  }

  int sleepTimeout = 0;
  std::string lastSound;
  int soundsPlayed = 0;
  std::string lastUrl;
  std::string clipboard;
  bool clipboardFails = false;  // a clipboard that refuses the text (tests)
  bool noMailProgram = false;   // a desktop where no program takes a mailto: address (tests)
  std::vector<size_t> speech;  // sample counts of the utterances not yet stopped
  int speechRate = 0;
  int speechStops = 0;
};

}  // namespace platform
