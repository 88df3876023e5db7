/*
 * Shows one toast at a time, runs delayed actions and sets the display's sleep. The tag tells
 * whether a toast is up, whoever made it. Timers run as routines of the component passed as owner,
 * and retellToast restarts them to keep a toast up longer.
 */
#include "shell/Util.h"

#include "platform/Engine.h"
#include "platform/Label.h"

platform::Routine Util::hideToasts(double seconds) {
  co_await platform::wait(seconds);
  auto& engine = platform::Engine::current();
  for (platform::Element* e : engine.findAllWithTag(Util::TOAST_TAG)) engine.destroy(e);
}

namespace {
// Parameters are taken by value because the coroutine reads them after the wait, when a caller's
// reference could be gone.
platform::Routine delayed(double seconds, std::function<void()> callback) {
  co_await platform::wait(seconds);
  if (callback) callback();
}
}  // namespace

void Util::showToast(platform::Component* owner, const std::string& text, double seconds) {
  auto& engine = platform::Engine::current();
  if (engine.findWithTag(TOAST_TAG)) return;
  platform::Element* root = engine.instantiate(TOAST_TEMPLATE);
  if (!root) return;
  if (platform::Element* toast = root->findDeep("Toast")) {
    if (platform::Element* label = toast->findDeep("TextToast"))
      if (auto* l = label->getComponent<platform::Label>()) l->setText(text);
    platform::Element* place = engine.screenRoot() ? engine.screenRoot()->findDeep(TOAST_PLACE) : nullptr;
    if (place && place->activeInHierarchy()) {
      platform::RectF r = place->worldRect();
      platform::RectF from = root->worldRect();
      // Centre of the place relative to the toast's root: with r.x 300, r.w 200 and from.x 100, x
      // is 300 - 100 + 100 = 300.
      toast->anchor(0, 0, r.x - from.x + r.w / 2, r.y - from.y + r.h / 2, r.w, r.h);
    }
  }
  // Without a live owner the toast stays until its screen closes.
  if (owner && !owner->isDestroyed() && owner->element()) owner->startRoutine(hideToasts(seconds));
}

void Util::retellToast(platform::Component* owner, platform::Ref<platform::Label>& shown, const std::string& text,
                       double seconds) {
  if (!owner) return;
  if (platform::Label* l = shown.get()) {
    l->setText(text);
    // The earlier timer would otherwise remove the toast before the new time is up. This also
    // cancels a delayAction pending on the same owner.
    owner->stopAllRoutines();
    owner->startRoutine(hideToasts(seconds));
    return;
  }
  auto& engine = platform::Engine::current();
  // Going on would let the lookup below find that other toast and bind `shown` to its label.
  if (engine.findWithTag(TOAST_TAG)) return;  // someone else's toast is up
  showToast(owner, text, seconds);
  platform::Element* toast = engine.findWithTag(TOAST_TAG);
  if (toast && toast->name() == TOAST_TEMPLATE)
    if (platform::Element* label = toast->findDeep("TextToast")) shown.reset(label->getComponent<platform::Label>());
}

void Util::delayAction(platform::Component* owner, double dTime, std::function<void()> callback) {
  if (!owner) return;
  owner->startRoutine(delayed(dTime, std::move(callback)));
}

void Util::screenOn() { platform::Engine::current().setSleepTimeout(-1); }
void Util::screenOff() { platform::Engine::current().setSleepTimeout(1); }
