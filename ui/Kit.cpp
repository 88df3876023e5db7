/*
 * Assembles the screens' common pieces by layering: each builder adds a child element, gives it
 * components and returns the part the caller goes on to adjust. The button family stacks up, with
 * soundButton() built on iconButton() and that on button(), so a change to button() reaches them
 * all. Sizes and positions are mostly left to the caller. The child names "Text" and "Icon" are
 * part of the contract, since later code finds children by name.
 */
#include "ui/Kit.h"

#include "language/TextScript.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "ui/AspectUtility.h"

using namespace platform;

namespace kit {

Element* canvas(Element& root) {
  Element* c = root.addChild("Canvas");
  c->stretch();
  auto* bg = c->addComponent<Image>(colors::white);
  bg->raycastTarget = false;
  bg->vertexColors = std::array<Color, 4>{palette::background, palette::background, palette::backgroundBottom,
                                          palette::backgroundBottom};
  // The game's camera keeps the portrait picture whole in any window, with
  // bars of the backdrop's darkest tone beside or above it.
  c->addComponent<Camera>();
  auto* aspect = c->addComponent<AspectUtility>();
  Vec2 ref = Engine::current().referenceSize();
  aspect->_wantedAspectRatio = ref.x / ref.y;
  aspect->colorFons = Color::rgba(0x0E, 0x10, 0x20);
  return c;
}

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

// The tag doubles as the label's first text, and TextScript receives the same tag.
Label* tagLabel(Element* parent, const std::string& name, const std::string& tag, float size, Color color,
                bool upper) {
  Label* l = label(parent, name, tag, size, color);
  l->element()->addComponent<TextScript>(tag, upper);
  return l;
}

Button* button(Element* parent, const std::string& name, const std::string& tag, Color color,
               std::function<void()> onClick, float fontSize) {
  Element* e = parent->addChild(name);
  auto* img = e->addComponent<Image>(color);
  img->cornerRadius = 28;
  auto* b = e->addComponent<Button>();
  auto* click = e->addComponent<SoundSource>();
  click->clip = sound::click;
  b->addListener([click] { click->play(); });
  // An empty std::function would throw when called, so it is not added; the click sound is there
  // either way.
  if (onClick) b->addListener(std::move(onClick));
  // Without a tag there is no "Text" child, which leaves the face free for backButton() and
  // iconButton() to fill.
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

namespace kit {

Button* iconButton(Element* parent, const std::string& name, const std::string& sprite, Color color,
                   std::function<void()> onClick) {
  Button* b = button(parent, name, "", color, std::move(onClick));
  Element* e = b->element();
  // Replaces the 28 set by button(). 55 is half of a 110 side, so a 110 by 110 button comes out as
  // a circle.
  e->getComponent<Image>()->cornerRadius = 55;
  Element* pic = e->addChild("Icon");
  pic->stretch(22, 22, 22, 22);
  auto* img = pic->addComponent<Image>(palette::text, sprite);
  img->raycastTarget = false;
  img->preserveAspect = true;
  return b;
}

Button* soundButton(Element* parent) {
  Button* b = iconButton(parent, "ButtonSound", "sound_on.svg", palette::panel, nullptr);
  auto* toggle = b->element()->addComponent<::SoundToggle>();
  // Relies on iconButton() naming its picture "Icon"; the result is used without a check, so both
  // names must change together.
  toggle->icon = b->element()->findChild("Icon")->getComponent<Image>();
  b->addListener([toggle] { toggle->toggle(); });
  return b;
}

SoundSource* correctSound(Element* host) {
  auto* s = host->addComponent<SoundSource>();
  s->clip = sound::correct;
  return s;
}

// Place the text before calling this: its position now is taken as the resting place. An Animator
// or CanvasGroup already present is reused.
Animator* showTextAnimator(Element* host, Element* text, double seconds) {
  auto* anim = host->getComponent<Animator>();
  if (!anim) anim = host->addComponent<Animator>();
  auto* group = text->getComponent<CanvasGroup>();
  if (!group) group = text->addComponent<CanvasGroup>();
  group->blocksRaycasts = true;
  Vec2 home = text->anchoredPosition;
  Ref<Element> target(text);
  Animator::Clip clip;
  clip.duration = seconds;
  clip.pose = [target, group, home](Element&, float t) {
    Element* e = target.get();
    // The clip lives on host and may outlast the text. This test must come before group is
    // touched, as group belongs to the text.
    if (!e) return;
    // At t = 0.5 ease is 1 - 0.125 = 0.875, so the text is 87.5% opaque and 7.5 units from home.
    float ease = 1 - (1 - t) * (1 - t) * (1 - t);  // fast in, soft landing
    group->alpha = ease;
    e->anchoredPosition = {home.x, home.y + 60 * (1 - ease)};
  };
  anim->addState("showText", std::move(clip));
  return anim;
}

}  // namespace kit
