// Tasks: C++20 coroutines resumed on the main thread by the world's frame loop.
//   tz::Task Blink(World& w) { co_await tz::WaitForSeconds{w, 0.5f}; ... }
// A task may co_await another Task, a wait, or any type with Ready().
#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace tz {

class World;

class Task {
 public:
  struct promise_type {
    std::function<bool()> ready;  // the current wait; empty when runnable
    std::coroutine_handle<promise_type> child;
    Task get_return_object() {
      return Task(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Task() { Reset(); }

  bool valid() const { return bool(h_); }
  bool done() const { return !h_ || h_.done(); }
  // Runs the innermost runnable part of the task once its wait is over.
  // Returns true while the task is still alive.
  bool Tick();

  // Awaiting a child task: it starts at once and the parent resumes when it ends.
  bool await_ready() const noexcept { return done(); }
  template <class P>
  bool await_suspend(std::coroutine_handle<P> parent) {
    parent.promise().child = h_;
    Tick();
    if (!done()) return true;
    parent.promise().child = {};
    return false;  // it ended without waiting: the parent goes straight on
  }
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// Base of the waits: sets the promise's ready check and suspends.
struct WaitBase {
  std::function<bool()> check;
  bool await_ready() const { return check && check(); }
  void await_suspend(Task::Handle h) { h.promise().ready = check; }
  void await_resume() const noexcept {}
};

// Waits for seconds of scaled game time (stops while the time scale is 0).
struct WaitForSeconds : WaitBase {
  WaitForSeconds(World& w, float seconds);
};
// Waits for seconds of unscaled time.
struct WaitForSecondsRealtime : WaitBase {
  WaitForSecondsRealtime(World& w, float seconds);
};
// Waits until the condition holds (checked once per frame).
struct WaitUntil : WaitBase {
  explicit WaitUntil(std::function<bool()> cond) { check = std::move(cond); }
};
// Waits for the next frame.
struct NextFrame : WaitBase {
  NextFrame() {
    check = [first = true]() mutable {
      bool r = !first;
      first = false;
      return r;
    };
  }
};

}  // namespace tz
