/*
 * Decides which element hears each pointer, key and text event, given the stack of open layers. A
 * pointer event runs hitTest from the top layer down, handlerOf climbs from the hit to an element
 * that handles the pointer, and dispatch calls that element's components. Keys queue until
 * beginFrame makes them readable for one frame, while a focused field is edited at once. pressed_,
 * hovered_ and focused_ are plain pointers, so forget must run before their elements are freed.
 */
#include "platform/Input.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/InputField.h"
#include "platform/Layer.h"

namespace platform {

namespace {
bool contains(const Element* root, const Element* e) {
  for (; e; e = e->parent())
    if (e == root) return true;
  return false;
}

// One blocking group anywhere up the chain is enough; an inner group cannot open what an outer one
// shuts.
bool groupBlocks(const Element* e) {
  for (; e; e = e->parent())
    if (auto* g = e->getComponent<CanvasGroup>(); g && (!g->blocksRaycasts || !g->interactable)) return true;
  return false;
}

// The nearest element that handles the pointer, not looking past the layer
// the hit element belongs to.
Element* handlerOf(Element* e) {
  for (; e; e = e->parent()) {
    for (auto& c : e->components())
      if (c->handlesPointer() && c->isActiveAndEnabled()) return e;
    // Checked after the components, so the layer's own root element can still be the handler.
    if (Layer::startsLayer(e)) return nullptr;
  }
  return nullptr;
}
}  // namespace

// ---- layers ------------------------------------------------------------------

std::vector<Layer*> Input::layers() const {
  std::vector<Layer*> out = layers_;
  // Kind counts before opening order: a layer of a lower kind opened fifth still lies under one of
  // a higher kind opened second.
  std::stable_sort(out.begin(), out.end(), [](const Layer* a, const Layer* b) {
    if (a->kind != b->kind) return a->kind < b->kind;
    return a->openOrder() < b->openOrder();
  });
  return out;
}

// Walking down from the top: layers that take no input are looked through,
// letting-through ones pass on, the first modal one (or the screen) ends it.
bool Input::readerGetsKeys(const Layer* mine) const {
  auto stack = layers();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    const Layer* l = *it;
    // Tested before letsThrough, so a letting-through layer still gets its own keys. With modal A
    // under letting-through B, both taking input, A and B get keys while the screen is stopped at
    // A.
    if (l == mine) return l->takesInput;
    if (!l->takesInput || l->letsThrough) continue;
    return false;
  }
  return mine == nullptr;
}

Layer* Input::inputLayer() const {
  auto stack = layers();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    if ((*it)->takesInput) return *it;
  return nullptr;
}

bool Input::reaches(const Element* e) const { return e && readerGetsKeys(Layer::of(e)); }

Layer* Input::coveringLayer(const Element* e) const {
  if (!e || reaches(e)) return nullptr;
  Layer* mine = Layer::of(e);
  auto stack = layers();
  for (auto it = stack.rbegin(); it != stack.rend() && *it != mine; ++it)
    if ((*it)->takesInput && !(*it)->letsThrough) return *it;
  return mine;  // a layer that takes no input covers its own elements
}

void Input::layerOpened(Layer* layer) {
  // Opening again gives a new number without a second entry, which lifts the layer to the top of
  // its kind.
  layer->openOrder_ = ++openings_;
  if (std::find(layers_.begin(), layers_.end(), layer) == layers_.end()) layers_.push_back(layer);
  if (!layer->takesInput || layer->letsThrough) return;
  // What was under the pointer or had the focus is covered now.
  if (focused_ && !reaches(focused_->element())) focused_ = nullptr;
  if (hovered_ && !reaches(hovered_)) {
    Element* old = hovered_;
    hovered_ = nullptr;
    dispatch(old, &Component::onPointerExit, {{-1e6f, -1e6f}, 0});
  }
  // No onPointerUp is sent here; the pointerUp that follows finds nothing pressed and makes no
  // click.
  if (pressed_ && !reaches(pressed_)) pressed_ = nullptr;
}

void Input::layerClosed(Layer* layer) { layers_.erase(std::remove(layers_.begin(), layers_.end(), layer), layers_.end()); }

// Needs the parent links still in place, and calls no handlers. The root itself counts as part of
// the subtree.
void Input::forget(const Element* root) {
  if (contains(root, pressed_)) pressed_ = nullptr;
  if (contains(root, hovered_)) hovered_ = nullptr;
  if (focused_ && contains(root, focused_->element())) focused_ = nullptr;
}

void Input::reset() { pressed_ = hovered_ = nullptr, focused_ = nullptr; }

// ---- keys --------------------------------------------------------------------

void Input::keyDown(Key key) {
  keysNextFrame_.push_back(key);
  if (focused_ && reaches(focused_->element())) {
    if (key == Key::Backspace) focused_->backspace();
    else if (key == Key::Enter) focused_->submit();
  }
}

void Input::beginFrame() {
  keysThisFrame_ = std::move(keysNextFrame_);
  keysNextFrame_.clear();
  if (std::find(keysThisFrame_.begin(), keysThisFrame_.end(), Key::Escape) == keysThisFrame_.end()) return;
  // The back key closes the topmost dialog, one per press, before any
  // screen's back button can see it.
  auto stack = layers();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    Layer* l = *it;
    if (!l->takesInput) continue;
    if (l->closesOnBack) {
      // Taken out before close runs, so no later reader sees this Escape even if close throws.
      consumeKey(Key::Escape);
      Engine::Busy busy(engine_);
      engine_.guarded(l, "close", [&] { l->close(); });
      return;
    }
    // A modal layer that does not close on back ends the search but leaves Escape readable for its
    // own components.
    if (!l->letsThrough) return;
  }
}

bool Input::wasKeyPressed(Key key, const Component* reader) const {
  if (std::find(keysThisFrame_.begin(), keysThisFrame_.end(), key) == keysThisFrame_.end()) return false;
  return readerGetsKeys(reader ? Layer::of(reader->element()) : nullptr);
}

void Input::consumeKey(Key key) {
  keysThisFrame_.erase(std::remove(keysThisFrame_.begin(), keysThisFrame_.end(), key), keysThisFrame_.end());
}

// ---- pointer -------------------------------------------------------------------

Element* Input::hitTestIn(Element* e, Vec2 p, const Element* layerRoot) const {
  // Hides the whole subtree. A parent's rectangle is not tested before its children, so a child
  // lying outside it can still be hit.
  if (!e->activeSelf() || e->isPendingDestroy()) return nullptr;
  if (e != layerRoot && Layer::startsLayer(e)) return nullptr;  // tested in its own turn
  // Later children draw on top, so they are tested first.
  for (auto it = e->children().rbegin(); it != e->children().rend(); ++it)
    if (Element* hit = hitTestIn(it->get(), p, layerRoot)) return hit;
  if (!e->parent()) return nullptr;
  bool takes = false;
  for (auto& c : e->components())
    if (c->isActiveAndEnabled() && c->takesPointer()) takes = true;
  // A blocked element is passed over and does not stop the search, which goes on with what lies
  // beneath it.
  if (takes && e->worldRect().contains(p) && !groupBlocks(e)) return e;
  return nullptr;
}

Element* Input::hitTest(Vec2 p) const {
  auto stack = layers();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    Layer* l = *it;
    if (!l->takesInput) continue;
    if (Element* hit = hitTestIn(l->element(), p, l->element())) return hit;
    if (!l->letsThrough) return nullptr;  // a modal layer swallows the press
  }
  if (Element* e = hitTestIn(engine_.persistentRoot(), p, nullptr)) return e;
  return hitTestIn(engine_.screenRoot(), p, nullptr);
}

void Input::dispatch(Element* target, void (Component::*fn)(const PointerEvent&), const PointerEvent& ev) {
  if (!target) return;
  Engine::Busy busy(engine_);
  // A copy, because a handler may add or remove components while the list is being walked.
  std::vector<Component*> comps;
  for (auto& c : target->components())
    if (c->handlesPointer() && c->isActiveAndEnabled()) comps.push_back(c.get());
  for (Component* c : comps) {
    if (c->isDestroyed()) continue;
    engine_.guarded(c, "pointer", [&] { (c->*fn)(ev); });
  }
}

// Every handler of one event runs before a screen change it asks for.
void Input::pointerDown(Vec2 p, int id) {
  Engine::Busy busy(engine_);
  Element* target = handlerOf(hitTest(p));
  // Set before the handlers run, so that one of them can end the press with cancelPress.
  pressed_ = target;
  if (!target) {
    setFocus(nullptr);
    return;
  }
  if (focused_ && focused_->element() != target) setFocus(nullptr);
  dispatch(target, &Component::onPointerDown, {p, id});
}

void Input::pointerMove(Vec2 p, int id) {
  Engine::Busy busy(engine_);
  Element* target = handlerOf(hitTest(p));
  if (target == hovered_) return;
  Element* old = hovered_;
  hovered_ = target;
  dispatch(old, &Component::onPointerExit, {p, id});
  dispatch(target, &Component::onPointerEnter, {p, id});
}

void Input::pointerUp(Vec2 p, int id) {
  Engine::Busy busy(engine_);
  Element* pressed = pressed_;
  pressed_ = nullptr;
  if (!pressed) return;
  dispatch(pressed, &Component::onPointerUp, {p, id});
  // The hit test is repeated after onPointerUp, so sliding off the element, or a modal layer
  // opened by that handler, prevents the click.
  if (handlerOf(hitTest(p)) == pressed) dispatch(pressed, &Component::onPointerClick, {p, id});
}

void Input::pressElement(Element* e) {
  Engine::Busy busy(engine_);
  // No hit test is made: position and canvas groups are ignored, but the element must be active
  // and reachable through the layers.
  Element* target = handlerOf(e);
  if (!target || !target->activeInHierarchy() || !reaches(target)) return;
  pressed_ = target;
  Vec2 c = target->worldRect().center();
  if (focused_ && focused_->element() != target) setFocus(nullptr);
  dispatch(target, &Component::onPointerDown, {c, 0});
}

void Input::releaseElement(Element* e) {
  Engine::Busy busy(engine_);
  Element* target = handlerOf(e);
  Element* pressed = pressed_;
  pressed_ = nullptr;
  if (!pressed) return;
  Vec2 c = pressed->worldRect().center();
  // The release goes to the element that was pressed, whatever e is; only the click needs e to
  // lead to the same one.
  dispatch(pressed, &Component::onPointerUp, {c, 0});
  if (target == pressed && reaches(pressed)) dispatch(pressed, &Component::onPointerClick, {c, 0});
}

void Input::cancelPress() {
  Element* pressed = pressed_;
  pressed_ = nullptr;
  if (pressed) dispatch(pressed, &Component::onPointerUp, {pressed->worldRect().center(), 0});
}

void Input::textInput(const std::string& utf8) {
  // Text for a field covered by a layer is dropped, not kept for later.
  if (focused_ && reaches(focused_->element())) focused_->insertText(utf8);
}

void Input::setFocus(InputField* field) { focused_ = field; }

}  // namespace platform
