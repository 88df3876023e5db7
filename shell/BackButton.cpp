#include "shell/BackButton.h"

#include "platform/Button.h"
#include "platform/Engine.h"
#include "shell/SceneManagerVorla.h"

void BackButton::start() {
  if (ButtonBack) ButtonBack->addListener([this] { back(); });
}

void BackButton::update() {
  // Escape reaches this only when no dialog or overlay is open over the screen.
  if (keyPressed(platform::Key::Escape)) {
    consumeKey(platform::Key::Escape);
    back();
  }
}

void BackButton::back() {
  auto& engine = platform::Engine::current();
  if (!isQuitOnBack) {
    SceneManagerVorla::openSceneStatic(scene);
  } else if (!engine.isEditor()) {
    engine.quit();
  }
}

void ButtonPressEventTrigger::onPointerUp(const platform::PointerEvent&) {
  SceneManagerVorla::openSceneStatic(SceneName);
}
