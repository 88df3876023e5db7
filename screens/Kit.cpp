/*
 * Makes the basic pieces that screens are assembled from: a new child element with its components
 * attached, returned for the caller to place and adjust. The helpers build on one another,
 * tagLabel on label and button on tagLabel, so a change to label reaches nearly all text made
 * here.
 */
#include "screens/Kit.h"

#include "language/TextScript.h"

using namespace platform;

namespace kit {

Element* canvas(Element& root) {
  Element* c = root.addChild("Canvas");
  c->stretch();
  auto* bg = c->addComponent<Image>(palette::background);
  bg->raycastTarget = false;
  // The first two colours belong to the top corners and the last two to the bottom ones, giving a
  // vertical gradient.
  bg->vertexColors = std::array<Color, 4>{palette::background, palette::background, palette::backgroundBottom,
                                          palette::backgroundBottom};
  return c;
}

// The panel has no position or size yet, so the caller must anchor or stretch it. It lets presses
// through, which is why button() makes its own image instead of using this.
Element* panel(Element* parent, const std::string& name, Color color, float radius) {
  Element* e = parent->addChild(name);
  auto* img = e->addComponent<Image>(color);
  img->cornerRadius = radius;
  img->raycastTarget = false;
  return e;
}

Label* label(Element* parent, const std::string& name, const std::string& text, float size, Color color,
             TextAlign align) {
  Element* e = parent->addChild(name);
  e->stretch();
  auto* l = e->addComponent<Label>(text, size, color);
  l->align = align;
  return l;
}

Label* tagLabel(Element* parent, const std::string& name, const std::string& tag, float size, Color color,
                bool upper) {
  Label* l = label(parent, name, tag, size, color);
  // The tag goes in twice: as the label's first text and as the key TextScript works from.
  l->element()->addComponent<TextScript>(tag, upper);
  return l;
}

Button* button(Element* parent, const std::string& name, const std::string& tag, Color color,
               std::function<void()> onClick, float fontSize) {
  Element* e = parent->addChild(name);
  auto* img = e->addComponent<Image>(color);
  img->cornerRadius = 28;
  auto* b = e->addComponent<Button>();
  // A null onClick becomes an empty function and is skipped, so callers can add the listener once
  // its target exists.
  if (onClick) b->addListener(std::move(onClick));
  if (!tag.empty()) {
    Label* l = tagLabel(e, "Text", tag, fontSize, palette::text);
    l->bold = true;
    l->bestFit = true;
    l->element()->stretch(16, 8, 16, 8);
  }
  return b;
}

Button* backButton(Element* canvas) {
  Button* b = button(canvas, "ButtonBack", "", palette::panel, nullptr);
  b->element()->anchor(0, 0, 90, 90, 110, 110);
  label(b->element(), "Text", "\xE2\x86\x90", 64, palette::text);  // ←
  return b;
}

}  // namespace kit
