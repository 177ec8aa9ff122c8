#pragma once
// Main-thread dispatcher: other threads post actions, the frame loop runs them once per frame,
// in the order posted, on the main thread.
#include <functional>

namespace rf::MainThreadDispatcher {

// Queues action to run on the main thread at the next drain. Any thread; action is moved in.
void Enqueue(std::function<void()> action);
// Runs every action queued before this call, in order. Main thread only; actions queued while
// draining wait for the next drain.
void Drain();
// Number of queued actions. Any thread.
int Pending();
// Drops every queued action without running it (program or test teardown). Main thread.
void Clear();

}  // namespace rf::MainThreadDispatcher
