#pragma once
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace platform {

// What the game keeps between screens and frames, owned by the engine: each
// class that needs such state names one struct of it, made on first use and
// destroyed with the engine, so a new engine (a new game, a new test) starts
// from the structs' own defaults and nothing outlives it.
class GameState {
 public:
  GameState() = default;
  GameState(const GameState&) = delete;
  GameState& operator=(const GameState&) = delete;
  ~GameState() { clear(); }

  template <class T>
  T& get() {
    const std::type_index key(typeid(T));
    // A handful of parts: a short walk beats a map here.
    for (auto& [k, part] : parts_)
      if (k == key) return static_cast<Holder<T>*>(part.get())->value;
    auto made = std::make_unique<Holder<T>>();
    T& value = made->value;
    parts_.emplace_back(key, std::move(made));
    return value;
  }

  // Destroys every part, the last made first (a part may use an older one
  // while it goes).
  void clear() {
    while (!parts_.empty()) {
      auto last = std::move(parts_.back().second);
      parts_.pop_back();
      last.reset();
    }
  }

 private:
  struct Part {
    virtual ~Part() = default;
  };
  template <class T>
  struct Holder : Part {
    T value{};
  };
  std::vector<std::pair<std::type_index, std::unique_ptr<Part>>> parts_;
};

}  // namespace platform
