#include "platform/window/web/pointer.h"

#include <emscripten/html5.h>

#include <utility>

namespace rf::window::web {

namespace {

struct State {
  PointerHandler handler;
  bool mouseDown = false;
  bool touching = false;
  int finger = -1;  // identifier of the touch that is the pointer
  double x = 0, y = 0;
};

State& S() {
  static auto* s = new State;
  return *s;
}

// Where the canvas's top-left corner is in the page's client coordinates.
EM_JS(void, CanvasOrigin, (double* out), {
  var rect = Module['canvas'].getBoundingClientRect();
  HEAPF64[out >> 3] = rect.left;
  HEAPF64[(out >> 3) + 1] = rect.top;
});

void Place(State& s, double clientX, double clientY) {
  double origin[2] = {0, 0};
  CanvasOrigin(origin);
  s.x = clientX - origin[0];
  s.y = clientY - origin[1];
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
  State& s = S();
  if (s.touching) return EM_FALSE;  // the browser's mouse events made from a touch
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && e->button == 0) s.mouseDown = true;
  if (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button == 0) s.mouseDown = false;
  Place(s, e->clientX, e->clientY);
  if (s.handler) s.handler(s.mouseDown, s.x, s.y);
  return EM_FALSE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
  State& s = S();
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      if (s.finger >= 0) continue;  // a second finger: the first one keeps the pointer
      s.finger = t.identifier;
      s.touching = true;
    } else if (t.identifier != s.finger) {
      continue;
    }
    Place(s, t.clientX, t.clientY);
    const bool ended = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    if (ended) s.finger = -1;
    if (s.handler) s.handler(!ended, s.x, s.y);
  }
  if (e->numTouches > 0 && s.finger < 0) {
    // Every finger of this gesture has lifted once none is left down.
    bool anyDown = false;
    for (int i = 0; i < e->numTouches; ++i) anyDown |= !e->touches[i].isChanged;
    s.touching = anyDown;
  }
  return EM_TRUE;  // no scrolling, zooming or emulated mouse events
}

}  // namespace

void InstallPointer(PointerHandler handler) {
  State& s = S();
  s.handler = std::move(handler);
  const char* canvas = "#canvas";
  emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, OnMouse);
  // Moves and releases anywhere on the page: a drag that leaves the canvas still ends.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnMouse);
  emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, OnTouch);
}

}  // namespace rf::window::web
