#include "ui/DialogDefault.h"

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/ColorUtil.h"
#include "ui/DialogDefaultColors.h"

using namespace platform;

namespace {
// The first active element of that name anywhere on the screen.
Element* firstActiveNamed(Element* e, const std::string& name) {
  // An inactive or dying element ends the search for its whole subtree.
  if (!e || !e->activeSelf() || e->isPendingDestroy()) return nullptr;
  for (auto& c : e->children()) {
    if (c->name() == name && c->activeInHierarchy() && !c->isPendingDestroy()) return c.get();
    if (Element* hit = firstActiveNamed(c.get(), name)) return hit;
  }
  return nullptr;
}

// The picture is laid out for its reference size and keeps that shape in
// any window (letter-boxed): a portrait layout in a landscape window has
// the same room for a dialog as in a portrait one. Only a layout that is
// itself wider than tall turns with the screen and needs the halving.
bool layoutTurns() {
  Vec2 r = Engine::current().referenceSize();
  return r.x > r.y;
}

bool deviceLandscape(DeviceOrientation d) {
  return d == DeviceOrientation::LandscapeLeft || d == DeviceOrientation::LandscapeRight;
}
bool devicePortrait(DeviceOrientation d) {
  return d == DeviceOrientation::Portrait || d == DeviceOrientation::PortraitUpsideDown;
}
}  // namespace

void DialogDefault::awake() {
  Element* body = element();
  imageBackground = body->findChild("ImageBackground");
  if (isDefaultColours) {
    // The body's parent is the dialog's root, and the root's parent is the holder with the scheme.
    Element* holder = body->parent() ? body->parent()->parent() : nullptr;
    dialogsColors = holder ? holder->getComponent<DialogDefaultColors>() : nullptr;
    // applyColours() tints this image as the veil, so it has to exist by then.
    if (!body->getComponent<Image>()) body->addComponent<Image>();
  }
  setScale();
  if (isDefaultColours && dialogsColors) applyColours();
}

void DialogDefault::applyColours() {
  const DialogDefaultColors& s = *dialogsColors;
  Element* body = element();
  // This also reaches the labels inside buttons, so it must run before the loop below, which gives
  // main buttons their own text colour.
  for (Label* l : body->getComponentsInChildren<Label>(true)) l->color = s.colorTexts;
  for (Button* b : body->getComponentsInChildren<Button>(true)) {
    bool quiet = b->element()->getComponent<DialogButtonQuiet>() != nullptr;
    ColorUtil::setColorToButton(quiet ? s.colorButtonsQuiet : s.colorButtons, *b);
    if (quiet)
      if (Image* face = b->targetGraphic()) {
        face->outlineWidth = 4;
        face->outlineColor = s.colorButtons;
      }
    if (Label* l = b->element()->getComponentInChildren<Label>(true)) l->color = quiet ? s.colorTexts : s.colorButtonsText;
  }
  // Searched from the screen's root, not from this body, so the element tinted may lie outside the
  // dialog.
  for (const char* name : {"Buttons", "Buttons2"})
    if (Element* e = firstActiveNamed(Engine::current().screenRoot(), name))
      if (auto* img = e->getComponent<Image>()) img->color = s.colorButtons;
  if (imageBackground)
    if (auto* img = imageBackground->getComponent<Image>()) img->color = s.colorBackground;
  if (auto* img = body->getComponent<Image>()) img->color = s.colorBackgroundTransparent;
}

void DialogDefault::scaleTo(float s) {
  if (imageBackground) imageBackground->localScale = {s, s};
}

void DialogDefault::setScale() {
  scaleTo(layoutTurns() && Engine::current().display().isLandscape() ? 0.5f : 1.0f);
}

// The scale follows the device at the moment it turns, before the screen does.
void DialogDefault::update() {
  if (!isAutoScale || !layoutTurns()) return;
  const Display& d = Engine::current().display();
  if (deviceLandscape(d.device) && !d.isLandscape()) scaleTo(0.5f);
  else if (devicePortrait(d.device) && d.isLandscape()) scaleTo(1.0f);
}
