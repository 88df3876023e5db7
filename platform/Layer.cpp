#include "platform/Layer.h"

#include "platform/Engine.h"

namespace platform {

void Layer::close() {
  // An onBack replaces the hiding entirely, so it must take the layer away itself.
  if (onBack) onBack();
  else if (element()) element()->setActive(false);
}

void Layer::onEnable() { Engine::current().input().layerOpened(this); }
void Layer::onDisable() { Engine::current().input().layerClosed(this); }

bool Layer::startsLayer(const Element* e) {
  for (auto& c : e->components())
    if (c->isActiveAndEnabled())
      if (componentAs<const Layer>(c.get())) return true;
  return false;
}

Layer* Layer::of(const Element* e) {
  for (; e; e = e->parent())
    for (auto& c : e->components())
      if (c->isActiveAndEnabled())
        if (auto* l = componentAs<Layer>(c.get())) return l;
  return nullptr;
}

}  // namespace platform
