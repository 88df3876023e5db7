#pragma once
#include <functional>
#include <vector>

namespace ui {

// An event with no arguments; handlers are bound on the screen.
class Event {
 public:
  void addListener(std::function<void()> fn) { handlers_.push_back(std::move(fn)); }
  void invoke() const {
    auto copy = handlers_;  // a handler may bind another
    for (auto& fn : copy)
      if (fn) fn();
  }
  size_t listenerCount() const { return handlers_.size(); }

 private:
  std::vector<std::function<void()>> handlers_;
};

}  // namespace ui
