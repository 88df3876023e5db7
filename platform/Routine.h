#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

class Component;

// A routine is a C++20 coroutine owned by a component. It runs at once up to
// its first co_await, then resumes from the frame loop when its wait is over.
// Destroying the owner destroys the suspended frame; it never resumes.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    // What the routine waits for.
    double wakeTime = 0;
    uint64_t suspendFrame = 0;
    std::function<bool()> until;
    Component* owner = nullptr;
    std::exception_ptr exception;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }

    // Awaiting another routine starts it on the same owner and waits for it.
    struct Nested;
    Nested await_transform(Routine&& child);
    template <class A>
    A&& await_transform(A&& a) { return std::forward<A>(a); }
  };

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle release() { return std::exchange(h_, {}); }
  explicit operator bool() const { return static_cast<bool>(h_); }

 private:
  Handle h_;
};

using RoutineId = uint64_t;

// co_await wait(s): resume after s seconds of scaled game time, never in the
// same frame (a wait of 0 resumes on the next frame).
struct Wait {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
inline Wait wait(double seconds) { return Wait{seconds}; }

// co_await waitUntil(pred): resume on the first later frame where pred holds.
struct WaitUntil {
  std::function<bool()> pred;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
inline WaitUntil waitUntil(std::function<bool()> pred) { return WaitUntil{std::move(pred)}; }

// co_await nextFrame(): the same as wait(0).
inline Wait nextFrame() { return Wait{0}; }

struct Routine::promise_type::Nested {
  Component* owner;
  RoutineId child;
  bool await_ready() const noexcept;
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

}  // namespace platform
