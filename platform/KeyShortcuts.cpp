#include "platform/KeyShortcuts.h"

#include "platform/Element.h"
#include "platform/Engine.h"

namespace platform {

void KeyShortcuts::update() {
  Engine& engine = Engine::current();
  bool typing = engine.focusedField() != nullptr;
  for (auto& [key, ref] : bindings_) {
    if (!keyPressed(key)) continue;  // not while a layer is open over this one
    bool digit = key >= Key::Digit0 && key <= Key::Digit9;
    if (digit && typing) continue;
    Button* b = ref.get();
    if (b && b->isActiveAndEnabled() && b->interactable()) {
      consumeKey(key);
      b->click();
      return;  // one key, one click: the click may change the screen
    }
  }
}

KeyShortcuts* bindKey(Element* host, Key key, Button* b) {
  auto* k = host->getComponent<KeyShortcuts>();
  if (!k) k = host->addComponent<KeyShortcuts>();
  k->bind(key, b);
  return k;
}

void bindNumberKeys(Element* host, const std::vector<Button*>& buttons) {
  for (size_t i = 0; i < buttons.size() && i < 9; ++i)
    bindKey(host, static_cast<Key>(static_cast<int>(Key::Digit1) + static_cast<int>(i)), buttons[i]);
}

}  // namespace platform
