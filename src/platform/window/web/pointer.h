#pragma once
// The pointer in the browser: the mouse and touch, both as one pointer. One finger drags and taps;
// a second finger while the first is down is ignored, and touches never scroll or zoom the page.
#include <functional>

namespace rf::window::web {

// down: the pointer is pressed; x, y: its place on the canvas in CSS pixels, origin top-left.
using PointerHandler = std::function<void(bool down, double x, double y)>;

// Routes the canvas's mouse and touch events to handler from now on. Main thread; once.
void InstallPointer(PointerHandler handler);

}  // namespace rf::window::web
