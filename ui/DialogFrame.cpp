/*
 * Builds the element tree that dialogs share and opens or closes them by switching their "Body" on
 * and off. The other functions rely on the names and nesting made by dialogFrame(): openDialog()
 * looks for "Body" directly under the root, and DialogDefault expects the scheme two levels above
 * it.
 */
#include "ui/DialogFrame.h"

#include "platform/Engine.h"
#include "platform/Layer.h"
#include "ui/Kit.h"
#include "ui/DialogDefault.h"
#include "ui/DialogDefaultColors.h"

using namespace platform;

namespace ui {

Element* dialogHolder(Element* canvas) {
  Element* holder = canvas->findChild("Dialogs");
  if (!holder) holder = canvas->addChild("Dialogs");
  holder->stretch();
  if (!holder->getComponent<DialogDefaultColors>()) holder->addComponent<DialogDefaultColors>();
  return holder;
}

DialogParts dialogFrame(Element* holder, const std::string& name, float width, float height) {
  DialogParts d;
  d.root = holder->addChild(name);
  d.root->stretch();
  d.body = d.root->addChild("Body");
  d.body->stretch();
  // Hidden before DialogDefault is added, so styling waits for the first showing, when the caller
  // has filled the card.
  d.body->setActive(false);
  d.body->addComponent<Image>();  // the veil: swallows presses around the card
  d.body->addComponent<Layer>(LayerKind::Dialog);
  d.body->addComponent<DialogDefault>();
  d.background = d.body->addChild("ImageBackground");
  d.background->place(0, 0, width, height);
  auto* card = d.background->addComponent<Image>();
  card->cornerRadius = 40;
  return d;
}

Button* dialogButton(Element* parent, const std::string& name, const std::string& tag, std::function<void()> onClick,
                     DialogButtonRole role) {
  // A white face, so the scheme's tint is the colour seen.
  Button* b = kit::button(parent, name, tag, colors::white, std::move(onClick));
  // The component is only a marker: DialogDefault checks for it when it picks a button's colours.
  if (role == DialogButtonRole::Secondary) b->element()->addComponent<DialogButtonQuiet>();
  return b;
}

Element* findDialog(const std::string& name) {
  Engine& engine = Engine::current();
  // The screen is searched first, so its dialog wins over a persistent one of the same name.
  for (Element* root : {engine.screenRoot(), engine.persistentRoot()})
    if (Element* e = root->findDeep(name)) return e;
  return nullptr;
}

bool openDialog(const std::string& name) {
  Element* root = findDialog(name);
  Element* body = root ? root->findChild("Body") : nullptr;
  if (!body) return false;  // a screen without that dialog: nothing to open
  body->setActive(true);
  return true;
}

void closeDialogOf(Element* inside) {
  // Starts at the element itself, so the body may be passed too. The Layer check passes over other
  // elements that happen to be named "Body".
  for (Element* e = inside; e; e = e->parent())
    if (e->name() == "Body" && e->getComponent<Layer>()) {
      e->setActive(false);
      return;
    }
}

}  // namespace ui
