/*
 * Ties ten buttons to the language codes by a common index: kPaths, slot() and Idioma::codes() are
 * read side by side. The first onEnable() finds and binds the buttons, and each opening tints them
 * again, since the language may have changed while the dialog was closed. A press goes through
 * setButtonAction(), which switches the language, repaints the buttons and sets up the speaker
 * again.
 */
#include "language/DialogChangeLanguage.h"

#include "language/Idioma.h"
#include "language/TextToSpeechVorla.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Label.h"
#include "platform/ColorUtil.h"

namespace {
// Must keep the order of slot() and Idioma::codes(): index 2 is ButtonFR, buttonFR and FRENCH. A
// reordering in one place would make a button choose another's language.
const char* const kPaths[] = {
    "ImageBackground/GridLayout/ButtonES", "ImageBackground/GridLayout/ButtonEN", "ImageBackground/GridLayout/ButtonFR",
    "ImageBackground/GridLayout/ButtonPT", "ImageBackground/GridLayout/ButtonIT", "ImageBackground/GridLayout/ButtonDE",
    "ImageBackground/GridLayout/ButtonCA", "ImageBackground/GridLayout/ButtonHU", "ImageBackground/GridLayout/ButtonRU",
    "ImageBackground/GridLayout/ButtonNL"};
}  // namespace

// Gives the address of the field, so onEnable() can fill it in. The index is not checked and must
// be 0 to 9.
platform::Button** DialogChangeLanguage::slot(int i) {
  platform::Button** slots[] = {&buttonES, &buttonEN, &buttonFR, &buttonPT, &buttonIT,
                                &buttonDE, &buttonCA, &buttonHU, &buttonRU, &buttonNL};
  return slots[i];
}

platform::Button* DialogChangeLanguage::getButton(const std::string& path) {
  platform::Element* e = element()->find(path);
  return e ? e->getComponent<platform::Button>() : nullptr;
}

void DialogChangeLanguage::onEnable() {
  // Bound on the first opening only: binding on every opening would switch
  // the language once more per earlier opening.
  if (!bound_) {
    for (int i = 0; i < Idioma::codeCount; ++i) {
      platform::Button* b = *slot(i) = getButton(kPaths[i]);
      // A missing button leaves its slot null, which setButtonColor() skips.
      if (!b) continue;
      std::string code = Idioma::codes()[i];
      b->addListener([this, code] { setButtonAction(code); });
      if (auto* name = b->element()->getComponentInChildren<platform::Label>(true)) name->color = colorNames;
    }
    bound_ = true;
  }
  setButtonsColor();
}

void DialogChangeLanguage::setButtonsColor() {
  for (int i = 0; i < Idioma::codeCount; ++i) setButtonColor(*slot(i), Idioma::codes()[i]);
}

void DialogChangeLanguage::setButtonColor(platform::Button* b, const std::string& idioma) {
  if (!b) return;
  ColorUtil::setColorToButton(idioma == Idioma::getIdioma() ? colorActualLanguage : platform::colors::white, *b);
}

void DialogChangeLanguage::setButtonAction(const std::string& idioma) {
  // Pressing the current language never consults mayChoose, and with no mayChoose set any language
  // is taken.
  if (idioma != Idioma::getIdioma() && mayChoose && !mayChoose(idioma)) return;
  Idioma::changeLanguageStatic(idioma);
  // Must follow the change, because the tint compares each code with the saved language.
  setButtonsColor();
  TextToSpeechVorla::instance()->inicializeSpeaker();
}
