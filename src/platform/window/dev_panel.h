#pragma once
// Draws a DevPanelState with Dear ImGui (its OpenGL 3 backend on our OpenGL ES 3.0 context, with
// "#version 300 es" shaders) over whatever the frame already holds. The window feeds it the same
// pointer the game gets. Needs the GL context current for its whole life. Main thread; one at a time
// (ImGui keeps one global context).
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/window/dev_panel_hooks.h"

namespace rf::window {

// The pointer as the panel sees it (window coordinates, origin top-left).
struct DevPanelInput {
  glm::vec2 pointer{0, 0};
  bool pointerDown = false;
  float wheel = 0;  // wheel steps since the last frame, positive: away from the user
  float dt = 1.0f / 60;
};

class DevPanel {
 public:
  DevPanel();
  ~DevPanel();
  DevPanel(const DevPanel&) = delete;
  DevPanel& operator=(const DevPanel&) = delete;

  // Creates the ImGui context, its font and the backend's GL objects. False with error when the
  // backend cannot start (then nothing else here does anything).
  bool Init(std::string& error);
  bool ready() const { return ready_; }
  // Draws state for a window of windowSize (screen coordinates) backed by a framebuffer of fbSize
  // pixels; returns the captions pressed this frame (a button fires on release over it).
  std::vector<std::string> Draw(const DevPanelState& state, const DevPanelInput& input, glm::vec2 windowSize,
                                glm::vec2 fbSize, float& scrollPixels);
  // Whether pointer (window coordinates) is on one of the buttons of the last Draw: the game should
  // not see a press that starts there.
  bool Covers(glm::vec2 pointer) const;

 private:
  struct Rect {
    float x0, y0, x1, y1;
  };
  std::vector<Rect> buttons_;  // window coordinates
  bool ready_ = false;
  bool contextMade_ = false;
};

}  // namespace rf::window
