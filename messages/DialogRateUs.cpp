/*
 * Counts starts of the main screen and opens the rating dialog once there have been at least eight
 * and two days have passed since the first. It yields to an announcement already shown in this
 * load and claims the shared flag when its own turn comes.
 */
#include "messages/DialogRateUs.h"

#include <climits>

#include "messages/DialogNotification.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/WallClock.h"
#include "shell/Util.h"

using namespace platform;

int64_t DialogRateUs::GetCurrentUnixTimestampMillis() { return WallClock::unixSeconds() - UnixEpoch; }

void DialogRateUs::awake() {
  if (body) body->setActive(false);
}

void DialogRateUs::start() {
  PreferenceStore& prefs = Engine::current().prefs();
  if (prefs.getInt(KEY_DONT_SHOW, 0) == 1) return;
  int count = prefs.getInt(KEY_LAUNCH_COUNT, 0);
  if (count < INT_MAX) ++count;  // a stored count at the limit stays there
  prefs.setInt(KEY_LAUNCH_COUNT, count);
  // Zero means no stamp yet, so the first start is written once and later starts keep it.
  if (prefs.getFloat(KEY_FIRST_LAUNCH, 0) == 0)
    prefs.setFloat(KEY_FIRST_LAUNCH, static_cast<float>(GetCurrentUnixTimestampMillis()));
  if (count < LAUNCH_UNTIL_PROMPT) return;
  // In 32-bit float, as stored: a present-day stamp is exact only to 128 s.
  volatile float due = prefs.getFloat(KEY_FIRST_LAUNCH, 0) + static_cast<float>(daysToMilis());
  volatile float now = static_cast<float>(GetCurrentUnixTimestampMillis());
  if (due > now) return;
  // Checked after the counting, so a load taken by an announcement still counts as a start.
  if (DialogNotification::shaMostrat()) return;
  DialogNotification::shaMostrat() = true;
  if (!body) return;
  body->setActive(true);
  auto find = [this](const char* path) -> Button* {
    Element* e = body->find(path);
    return e ? e->getComponent<Button>() : nullptr;
  };
  buttonRateNow = find("ImageBackground/Buttons/ButtonRateNow");
  buttonNoThanks = find("ImageBackground/Buttons/ButtonNoThanks");
  if (buttonRateNow) buttonRateNow->addListener([this] {
      Engine::current().prefs().setInt(KEY_DONT_SHOW, 1);
      Util::goToRateThisApp();
      body->setActive(false);
    });
  if (buttonNoThanks) buttonNoThanks->addListener([this] {
      // Starting again from 0 means eight more starts before the next request; the first-start
      // stamp stays.
      Engine::current().prefs().setInt(KEY_LAUNCH_COUNT, 0);
      body->setActive(false);
    });
}
