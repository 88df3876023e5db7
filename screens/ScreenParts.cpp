/*
 * Drives a question's countdown bar and builds two pieces that screens share, the coin counter and
 * the toast band. For the clock, left() turns the timer into a 0 to 1 share, update() paints it
 * and reports the end of time, and quietFor() tells how long the picture stays unchanged, so both
 * must judge the same state.
 */
#include "screens/ScreenParts.h"

#include <algorithm>

#include "coins/CoinsHelper.h"
#include "modes/Timer.h"
#include "ui/Kit.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "shell/Util.h"

namespace {
constexpr float kUrgent = 0.33f;
platform::Color barColor(float left) {
  // From calm to urgent as the time drains.
  return left > kUrgent ? platform::Color::rgba(0x41, 0xB2, 0x38) : platform::Color::rgba(0xFF, 0x45, 0x45);
}
}  // namespace

float QuestionClock::left() const {
  // The timer counts whole seconds down to -1; the part of the running
  // second keeps the bar moving and empties it just as the time is up.
  float running = std::clamp(timer->miliseconds, 0.0f, 100.0f) / 100.0f;
  float remaining = timer->isTimeFinish ? 0.0f : std::max(0.0f, timer->seconds + running);
  // With timeSeconds 10, seconds 4 and miliseconds 50 this gives 4.5 / 10 = 0.45. The cap holds
  // the bar at full while seconds plus the running part exceeds the total, and a total of zero
  // gives an empty bar instead of a division by zero.
  return timer->timeSeconds > 0 ? std::min(1.0f, remaining / static_cast<float>(timer->timeSeconds)) : 0;
}

void QuestionClock::update() {
  if (!timer) return;
  if (bar) {
    float now = left();
    bar->setFillAmount(now);
    bar->color = barColor(now);
  }
  // fired_ is set before the callback, so an update() from inside it cannot report twice.
  if (!fired_ && timer->isTimeFinish && !(answered && answered())) {
    fired_ = true;
    if (onTimeUp) onTimeUp();
  }
}

double QuestionClock::quietFor() const {
  if (!timer) return kForever;
  // Tested before the bar, so a clock without one still gets its update() when time runs out.
  if (!fired_ && timer->isTimeFinish && !(answered && answered())) return 0;
  if (!bar) return kForever;
  float now = left();
  if (bar->fillAmount != now || !(bar->color == barColor(now))) return 0;
  if (timer->isPauseTime || timer->isTimeFinish || timer->timeSeconds <= 0) return kForever;
  // Draining at one part in timeSeconds a second.
  float rate = -1.0f / static_cast<float>(timer->timeSeconds);
  double quiet = platform::Engine::current().backend().fillHoldsFor(*bar, rate);
  // The colour may change before the next pixel does: at 0.48 of 30 seconds, (0.48 - 0.33) * 30
  // leaves 4.5 seconds.
  if (now > kUrgent) quiet = std::min(quiet, static_cast<double>((now - kUrgent) / -rate));
  return quiet;
}

platform::Element* coinCounter(platform::Element* c) {
  using namespace platform;
  Element* coins = kit::panel(c, "Coins", kit::palette::panel, 45);
  coins->anchor(1, 0, -190, 90, 300, 90);
  coins->getComponent<Image>()->outlineWidth = 3;
  coins->getComponent<Image>()->outlineColor = kit::palette::accent.withAlpha(0.55f);
  Element* icon = coins->addChild("CoinIcon");
  icon->anchor(0, 0.5f, 50, 0, 68, 68);
  icon->addComponent<Image>(kit::palette::accent, "coin.svg")->raycastTarget = false;
  Label* coinText = kit::label(coins, "TextCoins", "0", 52, kit::palette::text, TextAlign::Right);
  coinText->element()->stretch(96, 0, 32, 0);
  coinText->bold = true;
  // A rich player's balance shrinks to stay on one line.
  coinText->wrap = false;
  coinText->bestFit = true;
  coinText->minFontSize = 26;
  c->addComponent<CoinsHelper>()->TextCoins = coinText;
  return icon;
}

platform::Element* toastPlace(platform::Element* c, float y, float height) {
  // A second call moves and resizes the existing band rather than adding another.
  platform::Element* place = c->findChild(Util::TOAST_PLACE);
  if (!place) place = c->addChild(Util::TOAST_PLACE);
  place->anchor(0.5f, 0, 0, y, 780, height);
  return place;
}
