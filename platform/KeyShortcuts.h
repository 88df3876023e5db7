#pragma once
#include <utility>
#include <vector>

#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Ref.h"

namespace platform {

// Keyboard help at a desk: a key clicks a button of the screen (number keys
// for answers, Enter for a confirm button). Digits are left alone while a
// text field has the focus, since they are being typed.
class KeyShortcuts : public Component {
 public:
  void bind(Key key, Button* button) { bindings_.emplace_back(key, button); }
  void update() override;
  // Keys come only with input.
  double quietFor() const override { return kForever; }

 private:
  std::vector<std::pair<Key, Ref<Button>>> bindings_;
};
// Adds the binding to the host's KeyShortcuts (made on first use).
KeyShortcuts* bindKey(Element* host, Key key, Button* button);
// Binds 1, 2, 3, ... to the buttons in order.
void bindNumberKeys(Element* host, const std::vector<Button*>& buttons);

}  // namespace platform
