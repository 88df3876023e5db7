/*
 * Holds up one node of the tree: ownership, activity, lookup by name and the arithmetic from
 * anchors to screen rectangles. An element owns its children and components, while parent_ is a
 * plain back pointer. Structural edits here bump a version shared by all trees, and those that can
 * change activity then ask the engine to bring a live subtree's callbacks in line. Layout is
 * worked out on each request by climbing to the root, so layout fields may be written freely.
 */
#include "platform/Element.h"

#include <algorithm>

#include "platform/Engine.h"

namespace platform {

Element::Element(std::string name) : name_(std::move(name)) { structureChanged(); }

Element::~Element() {
  // Lists cached under the old version hold plain pointers to these components, so the version
  // must move on when they are freed.
  structureChanged();
  *alive_ = false;
  // Children first, then own components, mirroring creation order.
  children_.clear();
  components_.clear();
}

bool Element::activeInHierarchy() const {
  for (const Element* e = this; e; e = e->parent_)
    if (!e->active_) return false;
  return true;
}

bool Element::isLive() const {
  const Element* e = this;
  while (e->parent_) e = e->parent_;
  // Only the engine's roots carry this flag, so a tree still being built counts as detached and
  // its components stay asleep.
  return e->liveRoot_;
}

void Element::setActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  structureChanged();
  if (isLive() && Engine::exists()) Engine::current().syncActivation(this);
}

Element* Element::addChild(std::string name) { return adopt(std::make_unique<Element>(std::move(name))); }

Element* Element::adopt(std::unique_ptr<Element> child) {
  Element* raw = child.get();
  raw->parent_ = this;
  children_.push_back(std::move(child));
  structureChanged();
  // Runs after parent_ is linked, because the engine climbs it to judge activity. Awake and enable
  // callbacks may therefore run before this returns.
  if (isLive() && Engine::exists()) Engine::current().syncActivation(raw);
  return raw;
}

void Element::setParent(Element* newParent) {
  if (!parent_ || !newParent || newParent == parent_) return;
  for (Element* p = newParent; p; p = p->parent_)
    if (p == this) return;  // never under itself
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
  std::unique_ptr<Element> self = std::move(*it);
  siblings.erase(it);
  // Asked while parent_ still names the old parent. Leaving a live tree needs a sync as much as
  // entering one, since components must then be disabled.
  bool wasLive = isLive();
  parent_ = newParent;
  newParent->children_.push_back(std::move(self));
  structureChanged();
  if ((wasLive || isLive()) && Engine::exists()) Engine::current().syncActivation(this);
}

int Element::siblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Element::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  int cur = siblingIndex();
  index = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
  if (cur == index) return;
  std::unique_ptr<Element> self = std::move(s[cur]);
  // The index is the final position: moving A to 2 in A B C D leaves B C D after the erase, then B
  // C A D.
  s.erase(s.begin() + cur);
  s.insert(s.begin() + index, std::move(self));
  structureChanged();
}

void Element::setAsLastSibling() {
  if (parent_) setSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}
void Element::setAsFirstSibling() { setSiblingIndex(0); }

Element* Element::findChild(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name && !c->pendingDestroy_) return c.get();
  return nullptr;
}

Element* Element::find(std::string_view path) const {
  const Element* cur = this;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    // Empty parts are skipped, so "/A//B" equals "A/B", and an empty path yields this element
    // itself.
    if (!part.empty()) {
      cur = cur->findChild(part);
      if (!cur) return nullptr;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return const_cast<Element*>(cur);
}

Element* Element::findDeep(std::string_view name) const {
  for (auto& c : children_) {
    if (c->pendingDestroy_) continue;
    if (c->name_ == name) return c.get();
    if (Element* e = c->findDeep(name)) return e;
  }
  return nullptr;
}

std::string Element::path() const {
  std::string p = name_;
  // Stops before the root, whose name is left out: B under A under the root gives "A/B", the form
  // find takes from the root.
  for (const Element* e = parent_; e && e->parent_; e = e->parent_) p = e->name_ + "/" + p;
  return p;
}

void Element::attachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->element_ = this;
  components_.push_back(std::move(c));
  structureChanged();
  if (isLive() && Engine::exists()) Engine::current().syncActivation(this);
  (void)raw;
}

Element* Element::place(float x, float y, float w, float h) {
  anchorMin = anchorMax = {0.5f, 0.5f};
  pivot = {0.5f, 0.5f};
  anchoredPosition = {x, y};
  sizeDelta = {w, h};
  return this;
}

Element* Element::anchor(float ax, float ay, float x, float y, float w, float h) {
  anchorMin = anchorMax = {ax, ay};
  pivot = {0.5f, 0.5f};
  anchoredPosition = {x, y};
  sizeDelta = {w, h};
  return this;
}

// With a parent 200 wide, left 10 and right 30 give an offset of -10 and a size change of -40: 160
// wide, from 10 to 170.
Element* Element::stretch(float left, float top, float right, float bottom) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  // Centre offset and size change that realise the margins.
  anchoredPosition = {(left - right) / 2, (top - bottom) / 2};
  sizeDelta = {-(left + right), -(top + bottom)};
  return this;
}

Element::Frame Element::frame() const {
  if (!parent_) {
    Vec2 ref = Engine::exists() ? Engine::current().referenceSize() : Vec2{1080, 1920};
    return {{0, 0}, localScale, ref};
  }
  return frameIn(parent_->frame());
}

Element::Frame Element::frameIn(const Frame& pf) const {
  Vec2 psize = pf.size;
  // Local rect in the parent's unscaled space.
  float ax0 = anchorMin.x * psize.x, ay0 = anchorMin.y * psize.y;
  float ax1 = anchorMax.x * psize.x, ay1 = anchorMax.y * psize.y;
  Vec2 sz{(ax1 - ax0) + sizeDelta.x, (ay1 - ay0) + sizeDelta.y};
  // The anchored position moves the pivot from the anchor's reference point.
  Vec2 ref{ax0 + (ax1 - ax0) * pivot.x, ay0 + (ay1 - ay0) * pivot.y};
  Vec2 pivotLocal = ref + anchoredPosition;
  Vec2 pivotWorld{pf.origin.x + pivotLocal.x * pf.scale.x, pf.origin.y + pivotLocal.y * pf.scale.y};
  Vec2 scale{pf.scale.x * localScale.x, pf.scale.y * localScale.y};
  // Scaling happens about the pivot. In an unscaled parent 1000 wide at 0, central anchors and
  // pivot, position 100, size 200 and scale 2 put the pivot at 600 and the origin at 600 - 0.5 *
  // 200 * 2 = 400.
  Vec2 origin{pivotWorld.x - pivot.x * sz.x * scale.x, pivotWorld.y - pivot.y * sz.y * scale.y};
  return {origin, scale, sz};
}

Vec2 Element::size() const { return frame().size; }

RectF Element::worldRect() const { return frame().rect(); }

Vec2 Element::worldScale() const { return frame().scale; }

Vec2 Element::worldPosition() const {
  Frame f = frame();
  Vec2 ref = Engine::exists() ? Engine::current().referenceSize() : Vec2{1080, 1920};
  Vec2 p{f.origin.x + pivot.x * f.size.x * f.scale.x, f.origin.y + pivot.y * f.size.y * f.scale.y};
  return {(p.x - ref.x / 2) / 100.0f, (ref.y / 2 - p.y) / 100.0f};
}

void Element::setWorldPosition(Vec2 target) {
  if (!parent_) return;
  Vec2 now = worldPosition();
  Frame pf = parent_->frame();
  // World units to the parent's local pixels (y flips).
  float dx = (target.x - now.x) * 100.0f / (pf.scale.x == 0 ? 1 : pf.scale.x);
  // Moves by the difference, so anchors and pivot need no solving: one unit right under a parent
  // scaled by 2 adds 50 pixels. A zero scale counts as 1 to avoid dividing by it.
  float dy = -(target.y - now.y) * 100.0f / (pf.scale.y == 0 ? 1 : pf.scale.y);
  anchoredPosition = {anchoredPosition.x + dx, anchoredPosition.y + dy};
}

}  // namespace platform
