#pragma once
// Input as the game reads it: the primary pointer, keys and the device gravity vector.
// Tests, the autoplay bot and the window all feed it through InputFeed; the frame loop
// latches the feed at the start of every frame so reads are stable within a frame.
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace rf {

enum class Key {
  None,
  Space,
  Escape,
  Enter,
  Tab,
  Backspace,
  Left,
  Right,
  Up,
  Down,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

// What a device reports; written between frames by whoever drives input. Main thread.
struct InputFeed {
  bool pointerDown = false;  // primary pointer pressed (first touch or left button)
  glm::vec2 pointer{0, 0};   // pixels, origin bottom-left, x to the right
  bool keys[static_cast<int>(Key::Count)] = {};
  glm::vec3 gravity{0, -1, 0};  // device gravity in g units; (0,0,0) when the device has no sensor
};

namespace Input {
// The feed that the next frame will latch. Main thread.
InputFeed& Feed();
// Called by the frame loop at the start of every frame: computes the press and release edges.
void BeginFrame();
// Clears the feed and the latched state (scene tests, program start); the capture stays.
void Reset();
// While captured() answers true something drawn over the game (a full-screen ad) has the pointer:
// the game reads it as up, and a press that began meanwhile stays hidden until it is released.
// An empty function releases the capture. Main thread.
void SetPointerCapture(std::function<bool()> captured);

bool GetMouseButtonDown(int button);  // pressed during this frame; only button 0 exists
bool GetMouseButton(int button);      // held during this frame
bool GetMouseButtonUp(int button);    // released during this frame
glm::vec2 MousePosition();            // pixels
bool GetKeyDown(Key key);             // went down this frame
bool GetKey(Key key);                 // held this frame
glm::vec3 Gravity();                  // device gravity vector, g units
}  // namespace Input

// Screen size in pixels, set by the window (or by tests); defaults to 720 x 1280.
namespace Screen {
int Width();
int Height();
void SetSize(int width, int height);  // a non-positive size (minimised window) is ignored
// True while a renderer exists to draw the frames (a window, the shots command); false headless.
// Lets pure decoration skip posing what nobody sees. Main thread.
bool IsDrawn();
void SetDrawn(bool drawn);  // the renderer's, at its set-up and teardown
}  // namespace Screen

}  // namespace rf
