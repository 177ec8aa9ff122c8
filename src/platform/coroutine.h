#pragma once
// Timed sequences as C++20 coroutines. A sequence is a function returning Co; it starts at
// once (its first step runs inside the caller) and then waits on one of the awaitables below.
// The world resumes it on the main thread; it stops when its owner is destroyed or when
// stopped through its handle.
#include <functional>
#include <memory>

#include "platform/coro.h"

namespace rf {

class Object;

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until };

// What a suspended sequence waits for; read by the scheduler.
struct WaitState {
  WaitKind kind = WaitKind::None;
  double until = 0;                 // game or real time at which the wait ends, seconds
  int frame = 0;                    // frame in which the wait began
  std::function<bool()> condition;  // for WaitKind::Until
};

class Co {
 public:
  struct promise_type {
    WaitState wait;
    bool finished = false;
    Co get_return_object() { return Co(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      finished = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Co() = default;
  explicit Co(Handle h) : handle_(h) {}
  Co(Co&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Co& operator=(Co&& other) noexcept;
  Co(const Co&) = delete;
  Co& operator=(const Co&) = delete;
  ~Co();

  bool Done() const { return !handle_ || handle_.promise().finished; }
  // Hands the frame over (to the scheduler); this Co is empty afterwards.
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  Handle handle_;
};

// Shared state of one scheduled sequence.
struct CoroutineState {
  Co::Handle handle;
  std::shared_ptr<struct LifeToken> owner;  // none: owned by the world itself
  bool ownerless = false;
  bool stopped = false;
  bool Done() const { return stopped || !handle || handle.promise().finished; }
};

// Handle to a running sequence. Empty handles read as done. Awaiting one waits until it ends.
class CoroutineHandle {
 public:
  CoroutineHandle() = default;
  explicit CoroutineHandle(std::shared_ptr<CoroutineState> s) : state_(std::move(s)) {}
  bool Done() const { return !state_ || state_->Done(); }
  explicit operator bool() const { return state_ != nullptr; }
  const std::shared_ptr<CoroutineState>& State() const { return state_; }

  bool await_ready() const { return Done(); }
  void await_suspend(Co::Handle h) const;
  void await_resume() const {}

 private:
  std::shared_ptr<CoroutineState> state_;
};

// Waits this many seconds of game time (scaled; never ends while the time scale is 0).
struct WaitForSeconds {
  float seconds;
  bool await_ready() const { return false; }
  void await_suspend(Co::Handle h) const;
  void await_resume() const {}
};

// Waits this many seconds of real time, whatever the time scale.
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const { return false; }
  void await_suspend(Co::Handle h) const;
  void await_resume() const {}
};

// Waits for the next frame (resumed in the next frame's sequence step).
struct NextFrame {
  bool await_ready() const { return false; }
  void await_suspend(Co::Handle h) const;
  void await_resume() const {}
};

// Waits for the end of this frame (after every LateUpdate).
struct EndOfFrame {
  bool await_ready() const { return false; }
  void await_suspend(Co::Handle h) const;
  void await_resume() const {}
};

// Waits until condition holds; checked now, then once per frame in the sequence step.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Co::Handle h) const;
  void await_resume() const {}
};

// Waits while condition holds.
struct WaitWhile {
  std::function<bool()> condition;
  bool await_ready() const { return !condition(); }
  void await_suspend(Co::Handle h) const;
  void await_resume() const {}
};

}  // namespace rf
