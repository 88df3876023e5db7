/*
 * Tests sound from the device up to the mute button, then two interface helpers. The device tests
 * play real clips into a disk-backed driver or meet a driver that does not exist. The others run
 * screens on a headless engine, where a driver clicks, presses keys and advances time, and the
 * engine records the last sound and how many were played.
 */
#include <gtest/gtest.h>

#include "platform/Animator.h"
#include "platform/InputField.h"
#include "platform/sdl/Audio.h"
#include "ui/Kit.h"
#include "screens/Screens.h"
#include "shell/Sound.h"
#include "tests/window/WindowEnv.h"

using namespace platform;
using testing_support::EngineFixture;
using testing_support::TempDir;

namespace {
using window_test::DiskAudio;

// Polls for at most 2 seconds (200 waits of 10 ms), so a stalled device cannot hang the test.
void waitForSilence(sdl::Audio& audio) {
  for (int i = 0; i < 200 && audio.queuedFrames() > 0; ++i) SDL_Delay(10);
  SDL_Delay(60);  // the driver's last buffer
}
}  // namespace

TEST(Sound, ClipsPlayThroughTheAudioDevice) {
  DiskAudio disk;
  sdl::Audio audio(testing_support::assetsDir() / "sounds");
  ASSERT_TRUE(audio.open());
  audio.play(kit::sound::click, 1);
  waitForSilence(audio);
  EXPECT_GT(disk.peak(), 8000);

  // Two sounds at once are mixed, not queued one after the other.
  audio.play(kit::sound::correct, 0.5f);
  size_t one = audio.queuedFrames();
  audio.play(kit::sound::correct, 0.5f);
  // Mixing may lengthen the queue by at most 4410 frames, a tenth of a second at 44.1 kHz;
  // queueing in turn would add the whole clip.
  EXPECT_LE(audio.queuedFrames(), one + 4410);
}

TEST(Sound, NoDeviceIsNotAnError) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  testing_support::LogCapture log;
  {
    // The scope destroys the audio object before the driver variable is unset. Playing twice shows
    // that a failed device also leaves later calls harmless.
    sdl::Audio audio(testing_support::assetsDir() / "sounds");
    audio.play(kit::sound::click, 1);
    audio.play(kit::sound::click, 1);
    EXPECT_FALSE(audio.isOpen());
  }
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_TRUE(log.contains("No sound"));
}

TEST(Sound, MuteSurvivesARestart) {
  // Outlives both engines below: the second one finds the mute setting only through this folder.
  TempDir data;
  {
    EngineFixture f(data.path());
    registerScreens(*f.engine);
    f.driver->open("MainScene");
    auto* headless = f.engine->headless();
    // Buttons click audibly.
    f.driver->click("Canvas/ButtonSound");
    EXPECT_EQ(headless->lastSound, kit::sound::click);
    EXPECT_TRUE(sound::muted());
    EXPECT_TRUE(SoundSource::globalMute());
    EXPECT_EQ(f.engine->find("Canvas/ButtonSound/Icon")->getComponent<Image>()->sprite, "sound_off.svg");
    int before = headless->soundsPlayed;
    f.driver->click("Canvas/ButtonMode2");
    EXPECT_EQ(headless->soundsPlayed, before);
  }
  {
    EngineFixture f(data.path());
    // Carries the stored setting into the global mute before any screen is opened.
    sound::apply();
    EXPECT_TRUE(SoundSource::globalMute());
    registerScreens(*f.engine);
    f.driver->open("MainScene");
    EXPECT_EQ(f.engine->find("Canvas/ButtonSound/Icon")->getComponent<Image>()->sprite, "sound_off.svg");
    f.driver->click("Canvas/ButtonSound");
    EXPECT_FALSE(sound::muted());
    EXPECT_EQ(f.engine->headless()->lastSound, kit::sound::click);
  }
}

TEST(Kit, ShowTextFadesAndSlidesIntoPlace) {
  EngineFixture f;
  // Both pointers are filled by the screen builder, so they are null until the screen opens.
  Element* text = nullptr;
  Animator* anim = nullptr;
  f.engine->registerScreen("T", [&](Element& root) {
    Element* c = root.addChild("Canvas");
    text = c->addChild("TextQuestion");
    text->anchor(0.5f, 0, 0, 400, 900, 300);
    anim = kit::showTextAnimator(c, text);
  });
  f.driver->open("T");
  anim->play("showText");
  auto* group = text->getComponent<CanvasGroup>();
  // No time has passed since play, so the first key frame must be applied at once, or the text
  // would flash fully visible.
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_GT(text->anchoredPosition.y, 400);
  f.driver->seconds(0.1);
  EXPECT_GT(group->alpha, 0.2f);
  EXPECT_LT(group->alpha, 1);
  f.driver->seconds(0.5);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_FLOAT_EQ(text->anchoredPosition.y, 400);
  // Played again, it starts from the beginning.
  anim->play("showText");
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_EQ(anim->timesPlayed("showText"), 2);
}

TEST(Kit, KeysClickBoundButtonsButDigitsGoToAFocusedField) {
  EngineFixture f;
  int answered = -1, confirmed = 0;
  InputField* field = nullptr;
  f.engine->registerScreen("T", [&](Element& root) {
    Element* c = root.addChild("Canvas");
    std::vector<Button*> answers;
    for (int i = 0; i < 4; ++i) {
      // The index is captured by value because the loop variable is gone when a click arrives.
      // Digits count from 1: Digit2 clicks Answer1, which sets 1.
      Button* b = kit::button(c, "Answer" + std::to_string(i), "", colors::white, [&answered, i] { answered = i; });
      answers.push_back(b);
    }
    platform::bindNumberKeys(c, answers);
    Button* ok = kit::button(c, "Confirm", "", colors::white, [&confirmed] { ++confirmed; });
    platform::bindKey(c, Key::Enter, ok);
    answers[3]->setInteractable(false);
    field = c->addChild("Field")->addComponent<InputField>();
  });
  f.driver->open("T");
  f.driver->key(Key::Digit2);
  EXPECT_EQ(answered, 1);
  f.driver->key(Key::Digit4);  // a disabled button stays unclicked
  EXPECT_EQ(answered, 1);
  f.driver->key(Key::Digit9);  // nothing bound
  EXPECT_EQ(answered, 1);
  f.driver->key(Key::Enter);
  EXPECT_EQ(confirmed, 1);
  field->focus();
  f.driver->key(Key::Digit1);
  // Had the digit reached the first button, this would now be 0.
  EXPECT_EQ(answered, 1);
  f.driver->key(Key::Enter);  // Enter still confirms
  EXPECT_EQ(confirmed, 2);
}
