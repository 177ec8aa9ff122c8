#pragma once
// The platform's frame loop: a loop on the desktop, the browser's animation frames in the web
// build (where a blocking loop would freeze the page). Main thread.
#include <functional>

namespace rf::window {

// Calls frame once per frame until it returns false, then finished. On the desktop it returns
// after finished; in the browser it returns to no one: the page keeps calling frame from its
// animation frames, and the caller's stack stays as it was (nothing on it is destroyed).
void RunMainLoop(std::function<bool()> frame, std::function<void()> finished);

}  // namespace rf::window
