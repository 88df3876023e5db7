/*
 * Looks up the dialog's widgets once in awake() and fills them from the application's details in
 * onEnable(), so the texts are set again each time the dialog is shown. A widget that is not found
 * stays null and is skipped in both places, so a layout may leave some out.
 */
#include "ui/DialogAbout.h"

#include "language/TextScript.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"

using namespace platform;

namespace {
template <class T>
T* under(Element* body, const char* path) {
  Element* e = body->find(path);
  return e ? e->getComponentInChildren<T>(true) : nullptr;
}
}  // namespace

void DialogAbout::awake() {
  Element* body = element();
  imageAppLogo = under<Image>(body, "ImageBackground/ImageAppLogo");
  textAppName = under<Label>(body, "ImageBackground/TextAppName");
  textVersion = under<Label>(body, "ImageBackground/TextVersion");
  textDeveloped = under<Label>(body, "ImageBackground/TextDeveloped");
  buttonOK = under<Button>(body, "ImageBackground/ButtonOK");
  if (buttonOK) {
    Element* ok = buttonOK->element();
    if (auto* text = ok->getComponentInChildren<TextScript>(true)) text->setTagName("OK");
    // The body is hidden, not destroyed, so the pointers found in awake() still serve the next
    // time it is shown.
    buttonOK->addListener([body] { body->setActive(false); });
  }
}

void DialogAbout::onEnable() {
  const AppInfo& app = Engine::current().app();
  // The launcher icon the build names; our logo when it names none.
  std::string icon = app.value("icon");
  if (imageAppLogo) imageAppLogo->sprite = icon.empty() ? "logo.svg" : icon;
  if (textAppName) textAppName->setText(app.productName());
  if (textVersion) textVersion->setText(app.version());
  if (textDeveloped) textDeveloped->setText(app.company());
}
