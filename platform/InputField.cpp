/*
 * Keeps a field's text within its filter and limit and shows it in its labels. Edits decode the
 * UTF-8 text to whole characters, change that copy and encode it back, so limits and deletion
 * count characters, not bytes. refresh runs before onValueChanged, so a handler finds the labels
 * up to date.
 */
#include "platform/InputField.h"

#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Text.h"

namespace platform {

bool InputField::accepts(char32_t c, size_t position) const {
  if (c < 0x20 || c == 0x7F) return false;
  switch (contentType) {
    case ContentType::IntegerNumber: return (c >= '0' && c <= '9') || (c == '-' && position == 0);
    case ContentType::DecimalNumber:
      return (c >= '0' && c <= '9') || (c == '-' && position == 0) || c == '.' || c == ',';
    case ContentType::Alphanumeric:
      // A letter is what has differing lower and upper forms, so characters without case are
      // refused.
      return (c >= '0' && c <= '9') || text::toLower(c) != text::toUpper(c);
    default: return true;
  }
}

void InputField::insertText(const std::string& utf8) {
  if (!interactable) return;
  std::u32string cur = text::decode(text_);
  for (char32_t c : text::decode(utf8)) {
    // With a limit of 4, IntegerNumber and "12" present, inserting "3a45" keeps 3, skips a, keeps
    // 4 and stops: "1234".
    if (characterLimit > 0 && cur.size() >= static_cast<size_t>(characterLimit)) break;
    if (!accepts(c, cur.size())) continue;
    cur.push_back(upperCase ? text::toUpper(c) : c);
  }
  std::string next = text::encode(cur);
  if (next == text_) return;
  text_ = next;
  refresh();
  if (onValueChanged) onValueChanged(text_);
}

void InputField::setText(const std::string& t) {
  std::string before = text_;
  text_.clear();
  bool was = interactable;
  interactable = true;
  std::u32string cur;
  // Builds from an empty text, so '-' is judged by its place among the characters kept: "5-3" as
  // IntegerNumber becomes "53".
  for (char32_t c : text::decode(t)) {
    if (characterLimit > 0 && cur.size() >= static_cast<size_t>(characterLimit)) break;
    if (accepts(c, cur.size())) cur.push_back(upperCase ? text::toUpper(c) : c);
  }
  interactable = was;
  text_ = text::encode(cur);
  refresh();
  if (text_ != before && onValueChanged) onValueChanged(text_);
}

void InputField::backspace() {
  if (!interactable || text_.empty()) return;
  std::u32string cur = text::decode(text_);
  cur.pop_back();
  text_ = text::encode(cur);
  refresh();
  if (onValueChanged) onValueChanged(text_);
}

void InputField::submit() {
  if (onEndEdit) onEndEdit(text_);
}

bool InputField::isFocused() const { return Engine::exists() && Engine::current().focusedField() == this; }

void InputField::focus() {
  if (interactable && Engine::exists()) Engine::current().setFocus(this);
}

void InputField::unfocus() {
  // Leaves the focus alone when another field holds it, as when this one is disabled.
  if (isFocused()) Engine::current().setFocus(nullptr);
}

void InputField::refresh() {
  if (textComponent) textComponent->text = text_;
  if (placeholder && placeholder->element()) placeholder->element()->setActive(text_.empty());
}

}  // namespace platform
