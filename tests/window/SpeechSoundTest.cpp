// Speech through the sound device, with SDL's disk driver standing in for a
// sound card.
#include <gtest/gtest.h>

#include "language/TextToSpeechVorla.h"
#include "platform/Speech.h"
#include "platform/sdl/Audio.h"
#include "ui/Kit.h"
#include "tests/window/WindowEnv.h"

using namespace platform;

namespace {
// A window with sound requested, one empty canvas, Spanish as the language and reading aloud
// switched on. Each test chooses the audio driver before building it.
struct SpeakingWindow {
  window_test::WindowFixture f{true};
  SpeakingWindow() {
    Log::setQuiet(true);
    f.engine->registerScreen("T", [](Element& root) { root.addChild("Canvas"); });
    f.driver->open("T");
    f.engine->prefs().setString("IDIOMA", "es");
    TextToSpeechVorla::saveSound(true);
  }
  // Runs before the member f is destroyed, so speech shuts down while the backend it plays through
  // still exists.
  ~SpeakingWindow() { Speech::instance().shutdown(); }
  sdl::Audio* audio() { return f.sdl->audio(); }
};
const std::string kLong = "¿En qué año llegó Cristóbal Colón a América por primera vez? 1: 1492. 2: 1512.";
}  // namespace

TEST(SpeechSound, ReadingPlaysAndTheNextTextCutsIt) {
  window_test::DiskAudio disk;
  SpeakingWindow s;
  TextToSpeechVorla::instance()->read(kLong);
  ASSERT_NE(s.audio(), nullptr);
  size_t first = s.audio()->speechFrames();
  // More than three seconds of speech, for instance over 132300 frames at 44100 Hz, leaves plenty
  // to cut off below.
  EXPECT_GT(first, static_cast<size_t>(3 * s.audio()->sampleRate()));
  SDL_Delay(250);
  EXPECT_GT(disk.peak(), 2000) << "speech reached the device";

  TextToSpeechVorla::instance()->read("Dos.");
  size_t second = s.audio()->speechFrames();
  EXPECT_GT(second, 0u);
  // After the 250 ms wait roughly 2.75 s or more of the first text would remain, well over this
  // 1.5 s limit.
  EXPECT_LT(second, static_cast<size_t>(1.5 * s.audio()->sampleRate())) << "the first text was not cut";
  // Equal counts mean that nothing but the new speech is waiting.
  EXPECT_EQ(s.audio()->queuedFrames(), second);
}

TEST(SpeechSound, StoppingSpeechLeavesTheSoundsPlaying) {
  window_test::DiskAudio disk;
  SpeakingWindow s;
  TextToSpeechVorla::instance()->read(kLong);
  s.f.sdl->playSound(kit::sound::correct, 1);
  size_t withSound = s.audio()->queuedFrames();
  // A mixed queue is as long as its longest part, here the speech. Once that is stopped, only the
  // shorter clip's frames remain.
  EXPECT_EQ(withSound, s.audio()->speechFrames()) << "the sound is mixed in, not queued behind";
  TextToSpeechVorla::instance()->stop();
  EXPECT_EQ(s.audio()->speechFrames(), 0u);
  EXPECT_GT(s.audio()->queuedFrames(), 0u);
  EXPECT_LT(s.audio()->queuedFrames(), withSound);
}

TEST(SpeechSound, NoDeviceStaysSilentWithOneLogLine) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    testing_support::LogCapture log;
    SpeakingWindow s;
    for (int i = 0; i < 3; ++i) TextToSpeechVorla::instance()->read(kLong);
    TextToSpeechVorla::instance()->stop();
    EXPECT_FALSE(s.audio()->isOpen());
    int lines = 0;
    // The comparison yields 0 or 1, so this counts matching lines; three reads must still give
    // one.
    for (const auto& l : log.lines) lines += l.find("No sound") != std::string::npos;
    EXPECT_EQ(lines, 1);
  }
  unsetenv("SDL_AUDIODRIVER");
}
