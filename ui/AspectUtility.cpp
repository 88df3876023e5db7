/*
 * Fits the camera's viewport to a wanted aspect ratio and has a second camera fill the bars left
 * over. Waking copies the instance's ratio and colour into the shared state, finds the camera and
 * sets it up. After that, each update compares the display size with the last one handled and
 * repeats the setup only when it differs.
 */
#include "ui/AspectUtility.h"

#include <cmath>
#include <limits>

#include "platform/Engine.h"
#include "platform/Log.h"

using namespace platform;

namespace {
// Shared by every instance, for the engine's life.
struct Aspect {
  float wantedAspectRatio = 1.3333333f;
  Ref<Camera> cam;
  Ref<Camera> backgroundCam;
  Color color = colors::black;
};
Aspect& shared() { return Engine::current().state().get<Aspect>(); }
}  // namespace

float& AspectUtility::wantedAspectRatio() { return shared().wantedAspectRatio; }
Ref<Camera>& AspectUtility::cam() { return shared().cam; }
Ref<Camera>& AspectUtility::backgroundCam() { return shared().backgroundCam; }
Color& AspectUtility::color() { return shared().color; }

void AspectUtility::awake() {
  // The shared values are overwritten here, so the instance that wakes last decides them for all.
  color() = colorFons;
  wantedAspectRatio() = _wantedAspectRatio;
  Camera* found = getComponent<Camera>();
  if (!found)
    if (Element* e = Engine::current().findWithTag(mainCameraTag)) found = e->getComponent<Camera>();
  // Stored even when null, which makes update() and setCamera() return early.
  cam().reset(found);
  if (!found) {
    platform::Log::error("No camera available");
    return;
  }
  const Display& d = Engine::current().display();
  seenWidth_ = d.width;
  seenHeight_ = d.height;
  setCamera();
}

void AspectUtility::update() {
  const Display& d = Engine::current().display();
  if ((d.width == seenWidth_ && d.height == seenHeight_) || !cam()) return;
  seenWidth_ = d.width;
  seenHeight_ = d.height;
  setCamera();
}

double AspectUtility::quietFor() const {
  const Display& d = Engine::current().display();
  return d.width == seenWidth_ && d.height == seenHeight_ ? kForever : 0;
}

void AspectUtility::setCamera() {
  Camera* c = cam().get();
  if (!c) return;
  Engine& engine = Engine::current();
  const Display& d = engine.display();
  // The height is raised to at least 1 so that a zero height cannot divide by zero.
  float current = static_cast<float>(d.width) / static_cast<float>(std::max(d.height, 1));
  // Two decimals decide: 1.334 counts as 4:3.
  if (std::trunc(current * 100) / 100 == std::trunc(wantedAspectRatio() * 100) / 100) {
    c->viewport = {0, 0, 1, 1};
    if (Camera* bg = backgroundCam().get()) engine.destroy(bg->element());
    // Emptied so that a later mismatch builds a new background camera.
    backgroundCam().reset();
    return;
  }
  if (current > wantedAspectRatio()) {
    // At 1600x900 with 4:3 wanted, inset is 0.25: the viewport starts at 0.125 and is 0.75 wide.
    float inset = 1 - wantedAspectRatio() / current;
    c->viewport = {inset / 2, 0, 1 - inset, 1};  // bars left and right
  } else {
    float inset = 1 - current / wantedAspectRatio();
    c->viewport = {0, inset / 2, 1, 1 - inset};  // bars top and bottom
  }
  if (!backgroundCam()) {
    // Lives with the process, like the shared fields that point at it.
    Element* e = engine.persistentRoot()->addChild("BackgroundCam");
    auto* bg = e->addComponent<Camera>();
    // No other camera can have a lower depth.
    bg->depth = std::numeric_limits<int>::min();
    bg->drawsObjects = false;
    bg->background = color();
    backgroundCam().reset(bg);
  }
  backgroundCam()->background = color();
}
