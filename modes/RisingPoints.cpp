/*
 * Moves a label from the answer up to the score; the label's active state is the only record that
 * a rise is under way. Without a label show() reports the arrival at once.
 */
#include "modes/RisingPoints.h"

#include <string>

#include "platform/Element.h"
#include "platform/Label.h"
#include "platform/ColorUtil.h"

void RisingPoints::show(int points, bool won, platform::Vec2 at) {
  if (!label) {
    if (onArrive) onArrive();
    return;
  }
  label->setText(std::to_string(points));
  label->element()->setWorldPosition(at);
  label->element()->setActive(true);
  label->color = ColorUtil::hexToColor(won ? kWon : kLost);
}

bool RisingPoints::isRising() const { return label && label->element()->activeSelf(); }

void RisingPoints::land() {
  // A second call does nothing, so onArrive runs once per rise.
  if (!isRising()) return;
  label->element()->setActive(false);
  label->setText("");
  if (onArrive) onArrive();
}

void RisingPoints::fixedUpdate() {
  if (!isRising()) return;
  platform::Element* e = label->element();
  platform::Vec2 p = e->worldPosition();
  if (target && p.y < target->element()->worldPosition().y) e->setWorldPosition({p.x, p.y + step});
  else land();
}
