/*
 * Builds the screen where the player picks one of two themes. The layout is made here, and the
 * buttons and error label are then handed to CanvasSelectTema through its pointers.
 */
#include "coins/CoinsHelper.h"
#include "modes/CanvasSelectTema.h"
#include "screens/AdsParts.h"
#include "ui/Kit.h"
#include "screens/ScreenBuilders.h"
#include "screens/ScreenParts.h"
#include "shell/BackButton.h"

using namespace platform;

void buildSelectTemaScene(Element& root) {
  Element* c = kit::canvas(root);
  auto* back = c->addComponent<BackButton>();
  back->ButtonBack = kit::backButton(c);

  Element* title = c->addChild("Title");
  title->anchor(0.5f, 0, 0, 300, 900, 140);
  kit::tagLabel(title, "Text", "modo_10_preguntas", 72, kit::palette::accent)->bold = true;
  Element* prompt = c->addChild("Prompt");
  prompt->anchor(0.5f, 0, 0, 470, 900, 100);
  kit::tagLabel(prompt, "Text", "elige_tema", 52, kit::palette::textDim);
  // The prompt ends at 470 + 50 = 520 and this band covers 565 to 665, so a toast hides neither.
  toastPlace(c, 615);  // between the prompt and the themes

  auto* select = c->addComponent<CanvasSelectTema>();
  Button* b1 = kit::button(c, "ButtonTema1", "", kit::palette::blue, nullptr, 60);
  b1->element()->anchor(0.5f, 0.5f, 0, -120, 860, 260);
  Button* b2 = kit::button(c, "ButtonTema2", "", kit::palette::orange, nullptr, 60);
  // Around the centre the first button spans -250 to 10 and this one 90 to 350, leaving a gap of
  // 80.
  b2->element()->anchor(0.5f, 0.5f, 0, 220, 860, 260);
  for (Button* b : {b1, b2}) {
    Label* l = kit::label(b->element(), "Text", "", 64, kit::palette::text);
    l->bold = true;
    l->bestFit = true;
    l->element()->stretch(30, 20, 30, 20);
  }
  select->b1 = b1;
  select->b2 = b2;
  platform::bindNumberKeys(c, {b1, b2});

  Element* error = c->addChild("TextError");
  error->anchor(0.5f, 0.5f, 0, 0, 900, 400);
  select->textError = error->addComponent<Label>("", 50, kit::palette::accent);
  // Hidden at first, since its area of -200 to 200 overlaps both buttons.
  error->setActive(false);
  ads::banner(c);
}
