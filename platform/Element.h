#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Types.h"

namespace platform {

// A node of a screen's tree. Layout follows the usual rect-transform model in
// reference pixels (y down): anchors in the parent's rect, a pivot, an
// anchored position and a size delta, and a local scale.
class Element {
 public:
  explicit Element(std::string name);
  ~Element();
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void setActive(bool active);

  // On the engine's live tree (a screen or the persistent root).
  bool isLive() const;
  bool isPendingDestroy() const { return pendingDestroy_; }

  Element* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Element>>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  Element* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  Element* addChild(std::string name);
  Element* adopt(std::unique_ptr<Element> child);
  // Moves this element under another parent, keeping its layout values.
  void setParent(Element* newParent);
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsLastSibling();
  void setAsFirstSibling();

  // "A/B/C" relative to this element; inactive elements are found too.
  Element* find(std::string_view path) const;
  Element* findChild(std::string_view name) const;
  // Depth-first search by name anywhere below.
  Element* findDeep(std::string_view name) const;
  std::string path() const;

  template <class T, class... Args>
  T* addComponent(Args&&... args);
  template <class T>
  T* getComponent() const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Layout.
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  Vec2 localScale{1, 1};

  // Centre-anchored rect: centre at (x, y) from the parent's centre.
  Element* place(float x, float y, float w, float h);
  // Anchored to a point of the parent (0..1 each), at an offset, of a size.
  Element* anchor(float ax, float ay, float x, float y, float w, float h);
  // Stretched over the parent with margins.
  Element* stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);

  // The element's size in its own units (before scale).
  Vec2 size() const;
  // On-screen rect in reference pixels, scale applied.
  RectF worldRect() const;
  // Where the element lies in the world: a walk down the tree takes each
  // element's from its parent's instead of climbing to the root for each.
  struct Frame {
    Vec2 origin;  // world px of the element's local (0,0)
    Vec2 scale;
    Vec2 size;    // unscaled
    RectF rect() const { return {origin.x, origin.y, size.x * scale.x, size.y * scale.y}; }
  };
  Frame frame() const;
  Frame frameIn(const Frame& parentFrame) const;
  Vec2 worldScale() const;
  // World units: 100 reference pixels, y up, origin at the screen's centre;
  // the point is the element's pivot.
  Vec2 worldPosition() const;
  void setWorldPosition(Vec2 p);

  // Shared flag that turns false when this element is freed (see Ref).
  const std::shared_ptr<bool>& aliveToken() const { return alive_; }

  // Counts every change of which elements and components there are, their
  // order and their activity (any tree's), so a list walked from the tree
  // is kept until the tree changes.
  static uint64_t structureVersion() { return structureVersion_; }
  static void structureChanged() { ++structureVersion_; }

 private:
  static inline uint64_t structureVersion_ = 0;
  friend class Engine;
  void attachComponent(std::unique_ptr<Component> c);

  std::string name_;
  std::string tag_;
  bool active_ = true;
  bool pendingDestroy_ = false;
  bool liveRoot_ = false;  // set by the engine on its roots
  Element* parent_ = nullptr;
  std::vector<std::unique_ptr<Element>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <class T, class... Args>
T* Element::addComponent(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  attachComponent(std::move(c));
  return raw;
}

template <class T>
T* Element::getComponent() const {
  for (auto& c : components_)
    if (auto* t = componentAs<T>(c.get()); t && !c->isDestroyed()) return t;
  return nullptr;
}

template <class T>
T* Element::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* t = getComponent<T>()) return t;
  for (auto& ch : children_) {
    if (!includeInactive && !ch->activeSelf()) continue;
    if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Element::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (auto& c : components_)
    if (auto* t = componentAs<T>(c.get()); t && !c->isDestroyed()) out.push_back(t);
  for (auto& ch : children_) {
    if (!includeInactive && !ch->activeSelf()) continue;
    auto sub = ch->getComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

template <class T>
T* Component::getComponent() const {
  return element_ ? element_->getComponent<T>() : nullptr;
}

}  // namespace platform
