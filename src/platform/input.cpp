#include "platform/input.h"

namespace rf {
namespace {

struct InputState {
  InputFeed feed;            // written by the device side
  InputFeed current;         // latched at the start of this frame
  InputFeed previous;        // latched at the start of the previous frame
  bool hiddenPress = false;  // the pointer went down under a capture: hidden until released
};

std::function<bool()>& Capture() {
  static std::function<bool()> captured;
  return captured;
}

InputState& State() {
  static InputState state;
  return state;
}

int KeyIndex(Key key) {
  int i = static_cast<int>(key);
  return (i > 0 && i < static_cast<int>(Key::Count)) ? i : -1;
}

int screenWidth = 720;
int screenHeight = 1280;
bool screenDrawn = false;

}  // namespace

namespace Input {

InputFeed& Feed() {
  return State().feed;
}

void BeginFrame() {
  InputState& s = State();
  s.previous = s.current;
  s.current = s.feed;
  if (Capture() && Capture()()) s.hiddenPress = true;
  if (!s.feed.pointerDown) s.hiddenPress = false;
  if (s.hiddenPress) s.current.pointerDown = false;
}

void Reset() {
  State() = InputState{};
}

void SetPointerCapture(std::function<bool()> captured) {
  Capture() = std::move(captured);
}

bool GetMouseButtonDown(int button) {
  const InputState& s = State();
  return button == 0 && s.current.pointerDown && !s.previous.pointerDown;
}

bool GetMouseButton(int button) {
  return button == 0 && State().current.pointerDown;
}

bool GetMouseButtonUp(int button) {
  const InputState& s = State();
  return button == 0 && !s.current.pointerDown && s.previous.pointerDown;
}

glm::vec2 MousePosition() {
  return State().current.pointer;
}

bool GetKeyDown(Key key) {
  int i = KeyIndex(key);
  const InputState& s = State();
  return i >= 0 && s.current.keys[i] && !s.previous.keys[i];
}

bool GetKey(Key key) {
  int i = KeyIndex(key);
  return i >= 0 && State().current.keys[i];
}

glm::vec3 Gravity() {
  return State().current.gravity;
}

}  // namespace Input

namespace Screen {

int Width() {
  return screenWidth;
}
int Height() {
  return screenHeight;
}

void SetSize(int width, int height) {
  // A minimised window reports 0 x 0; keep the last real size so nothing divides by zero.
  if (width <= 0 || height <= 0) return;
  screenWidth = width;
  screenHeight = height;
}

bool IsDrawn() {
  return screenDrawn;
}
void SetDrawn(bool drawn) {
  screenDrawn = drawn;
}

}  // namespace Screen
}  // namespace rf
