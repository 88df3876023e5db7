#pragma once
#include <memory>

namespace platform {

// A reference that knows when its target is gone. Static fields that point
// at components or elements of a screen use it, since screens are destroyed
// under them.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) { reset(target); }  // NOLINT: implicit on purpose
  void reset(T* target = nullptr) {
    ptr_ = target;
    alive_ = target ? target->aliveToken() : std::shared_ptr<bool>();
  }
  T* get() const { return alive_ && *alive_ ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  // True when a target was set, whether or not it still exists.
  bool wasSet() const { return ptr_ != nullptr; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<bool> alive_;
};

}  // namespace platform
