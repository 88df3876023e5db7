#pragma once
#include <functional>
#include <string>

#include "platform/Component.h"

namespace platform {

class Label;

// A one-line text field. Typed text arrives while it has the focus (a press
// on it gives the focus); Backspace deletes, Enter submits.
class InputField : public Component {
 public:
  InputField() : Component(CoreKind::InputField) {}
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

  const std::string& text() const { return text_; }
  // Sets the text as typed would (filters and limit applied), firing onValueChanged.
  void setText(const std::string& t);
  void insertText(const std::string& utf8);
  void backspace();
  void submit();
  void clear() { setText(""); }

  bool isFocused() const;
  void focus();
  void unfocus();

  Label* textComponent = nullptr;   // shows the text
  Label* placeholder = nullptr;     // shown while empty
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;           // 0: no limit (counted in characters)
  bool interactable = true;
  bool upperCase = false;           // show and keep typed letters in upper case
  std::function<void(const std::string&)> onValueChanged;
  std::function<void(const std::string&)> onEndEdit;

  bool handlesPointer() const override { return true; }
  bool takesPointer() const override { return true; }
  void onPointerClick(const PointerEvent&) override { focus(); }
  void onEnable() override { refresh(); }
  void onDisable() override { unfocus(); }

 private:
  bool accepts(char32_t c, size_t position) const;
  void refresh();
  std::string text_;
};
template <>
inline constexpr Component::CoreKind componentKind<InputField> = Component::CoreKind::InputField;

}  // namespace platform
