/*
 * Keeps the picture in step with the saved language: changeIdioma() runs at start and on each
 * update, and acts only when the code differs from the last one it saw. A press activates the
 * "Body" of the chooser dialog.
 */
#include "language/FlagChoosser.h"

#include "language/Idioma.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Log.h"

// Gives an index into banderas: "es" is 1 and "nl" is 9, while "en" and any code not listed give
// 0, the English flag.
int FlagChoosser::getIdiomaNum(const std::string& code) {
  static const char* const order[] = {"es", "fr", "pt", "it", "de", "hu", "ca", "ru", "nl"};
  for (int i = 0; i < 9; ++i)
    if (code == order[i]) return i + 1;
  return 0;
}

void FlagChoosser::changeIdioma() {
  std::string current = Idioma::getIdioma();
  if (idioma == current) return;
  idioma = current;
  platform::Log::debug("changeIdioma() " + idioma);
  auto n = static_cast<size_t>(getIdiomaNum(idioma));
  auto* image = getComponent<platform::Image>();
  // When the list is too short for the number, the picture already there stays.
  if (image && n < banderas.size()) image->sprite = banderas[n];
}

void FlagChoosser::start() {
  changeIdioma();
  if (auto* b = getComponent<platform::Button>())
    b->addListener([] {
      // Looked up at each press, so the dialog need not exist when this button starts; if it is
      // absent, the press does nothing.
      platform::Element* dialog = platform::Engine::current().screenRoot()->findDeep("DialogChangeLanguage");
      if (platform::Element* body = dialog ? dialog->findChild("Body") : nullptr) body->setActive(true);
    });
}
