/*
 * Keeps the player's text size as an index in the preferences and turns it into the scale labels
 * share; the button steps the index and names it in a toast.
 */
#include "shell/TextSize.h"

#include <algorithm>

#include "language/Idioma.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "shell/Util.h"

int TextSize::get() {
  // A stored value out of range goes to the nearest end, so it can index FACTORS: 7 reads as 2.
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
  // Wraps after the largest: (2 + 1) % 3 is 0.
  int size = (TextSize::get() + 1) % TextSize::COUNT;
  TextSize::set(size);
  std::string text = Idioma::getText(TextSize::tagOf(size));
  Util::retellToast(this, toast_, text, 1.5);
}
