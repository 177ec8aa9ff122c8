/*
 * Each awaitable here only writes a WaitState, stamped with the current frame, into the suspended
 * sequence's promise; nothing in these functions resumes a coroutine. The scheduler reads that
 * record to decide when to go on. Co owns its coroutine frame and destroys it unless Release has
 * handed it over.
 */
#include "platform/coroutine.h"

#include <exception>
#include <string>

#include "platform/log.h"
#include "platform/time.h"

namespace rf {

void Co::promise_type::unhandled_exception() {
  // Sequences never throw across the frame loop: log and end the sequence.
  try {
    // Runs while the exception is still being handled, so a bare throw raises it again and the
    // clauses below can sort it by type.
    throw;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("sequence ended by an exception: ") + e.what());
  } catch (...) {
    Debug::LogError("sequence ended by an unknown exception");
  }
  finished = true;
}

Co& Co::operator=(Co&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Co::~Co() {
  if (handle_) handle_.destroy();
}

void CoroutineHandle::await_suspend(Co::Handle h) const {
  // Never null here, since an empty handle is already Done and does not suspend. The lambda's own
  // reference keeps the awaited state alive throughout the wait.
  auto s = state_;
  h.promise().wait = {WaitKind::Until, 0, Time::frameCount, [s] { return s->Done(); }};
}

void WaitForSeconds::await_suspend(Co::Handle h) const {
  h.promise().wait = {WaitKind::GameSeconds, Time::time + seconds, Time::frameCount, {}};
}

void WaitForSecondsRealtime::await_suspend(Co::Handle h) const {
  h.promise().wait = {WaitKind::RealSeconds, Time::unscaledTime + seconds, Time::frameCount, {}};
}

void NextFrame::await_suspend(Co::Handle h) const {
  h.promise().wait = {WaitKind::NextFrame, 0, Time::frameCount, {}};
}

void EndOfFrame::await_suspend(Co::Handle h) const {
  h.promise().wait = {WaitKind::EndOfFrame, 0, Time::frameCount, {}};
}

void WaitUntil::await_suspend(Co::Handle h) const {
  h.promise().wait = {WaitKind::Until, 0, Time::frameCount, condition};
}

void WaitWhile::await_suspend(Co::Handle h) const {
  auto c = condition;
  h.promise().wait = {WaitKind::Until, 0, Time::frameCount, [c] { return !c(); }};
}

}  // namespace rf
