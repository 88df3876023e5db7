#include "shell/TextSize.h"

#include <algorithm>

#include "language/Idioma.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "shell/Util.h"

int TextSize::get() {
  return std::clamp(platform::Engine::current().prefs().getInt(KEY, 0), 0, COUNT - 1);
}

void TextSize::set(int size) {
  size = std::clamp(size, 0, COUNT - 1);
  platform::Engine::current().prefs().setInt(KEY, size);
  platform::Label::textScale() = FACTORS[size];
}

void TextSize::apply() { platform::Label::textScale() = FACTORS[get()]; }

std::string TextSize::tagOf(int size) {
  static const char* const tags[COUNT] = {"texto_normal", "texto_grande", "texto_muy_grande"};
  return tags[std::clamp(size, 0, COUNT - 1)];
}

void TextSizeButton::next() {
  int size = (TextSize::get() + 1) % TextSize::COUNT;
  TextSize::set(size);
  std::string text = Idioma::getText(TextSize::tagOf(size));
  // Presses in a row: the toast of the first one says the size now chosen.
  if (platform::Label* shown = toast_.get()) {
    shown->setText(text);
    stopAllRoutines();
    startRoutine(Util::hideToasts(1.5));
    return;
  }
  Util::showToast(this, text, 1.5);
  platform::Element* toast = platform::Engine::current().findWithTag(Util::TOAST_TAG);
  if (toast && toast->name() == Util::TOAST_TEMPLATE)
    if (platform::Element* label = toast->findDeep("TextToast")) toast_.reset(label->getComponent<platform::Label>());
}
