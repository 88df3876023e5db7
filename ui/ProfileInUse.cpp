/*
 * Builds a notice dialog and decides whether to open it. profileInUseDialog() lays out the parts
 * and hands both labels to the component; start() later fills them and activates "Body" if the
 * preferences are held by another.
 */
#include "ui/ProfileInUse.h"

#include "language/Idioma.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/KeyShortcuts.h"
#include "platform/Label.h"
#include "platform/Text.h"
#include "ui/DialogFrame.h"
#include "ui/Kit.h"

using namespace platform;

// The product name goes in after translation, so each language can place "#appname" where it
// likes. Either label may be null.
void ProfileInUse::showTexts() {
  const std::string& name = Engine::current().app().productName();
  if (title) title->setText(text::replaceAll(Idioma::getText(TITLE_TAG), "#appname", name));
  if (message) message->setText(text::replaceAll(Idioma::getText(MESSAGE_TAG), "#appname", name));
}

void ProfileInUse::start() {
  Engine& engine = Engine::current();
  if (!engine.prefs().heldByAnother()) return;
  // Once a run: the mark lives through screen changes, not to the next run.
  if (engine.persistentRoot()->findChild("ProfileInUseTold")) return;
  engine.persistentRoot()->addChild("ProfileInUseTold");
  showTexts();
  Idioma::listen(this, [this] { showTexts(); });
  // Looked up by name under the element this component sits on, the dialog's root.
  if (Element* body = element()->findChild("Body")) body->setActive(true);
}

namespace ui {

Element* profileInUseDialog(Element* holder) {
  DialogParts d = dialogFrame(holder, ProfileInUse::DIALOG, 920, 900);
  auto* told = d.root->addComponent<ProfileInUse>();
  // Both labels start empty because showTexts() writes them.
  Label* title = kit::label(d.background, "TextTitle", "", 60, kit::palette::accent);
  title->element()->anchor(0.5f, 0, 0, 130, 820, 110);
  title->bold = true;
  title->bestFit = true;
  title->minFontSize = 32;
  Label* message = kit::label(d.background, "TextMessage", "", 46, kit::palette::text);
  message->element()->anchor(0.5f, 0, 0, 430, 800, 440);
  message->bestFit = true;
  message->minFontSize = 26;
  told->title = title;
  told->message = message;
  Element* body = d.body;
  // OK hides the body only; the mark under the persistent root stays and keeps later screens
  // quiet.
  Button* ok = dialogButton(d.background, "ButtonOK", "OK", [body] { body->setActive(false); });
  ok->element()->anchor(0.5f, 1, 0, -110, 420, 120);
  platform::bindKey(d.body, Key::Enter, ok);
  return d.root;
}

}  // namespace ui
