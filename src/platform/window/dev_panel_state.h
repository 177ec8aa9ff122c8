#pragma once
// A developer panel as the window draws it: buttons at pixel rectangles, right-aligned lines in the
// lower right corner, a one-line output message and an optional scrolling list area. The window
// knows nothing of who publishes the panel; whoever wires it sets a source that reads the layout
// each frame and handlers for presses and scrolling. Main thread.
#include <functional>
#include <string>
#include <vector>

#include "platform/color.h"

namespace rf::window {

struct DevPanelButton {
  std::string caption;                        // may hold '\n'
  float x = 0, y = 0, width = 0, height = 0;  // framebuffer pixels, origin top-left
  float fontSize = 0;                         // pixels; <= 0: the panel's default
  Color textColor{1, 1, 1};
};

struct DevPanelState {
  std::vector<DevPanelButton> buttons;
  std::vector<std::string> lowerRightLines;  // the bottom line first, each next one a font height up
  float labelFontSize = 0;                   // pixels
  Color labelColor{0, 0, 0.5f};
  std::string outputMessage;
  float outputX = 0, outputY = 0, outputWidth = 0, outputHeight = 0;  // pixels, origin top-left
  // A scrolling list (pixels, origin top-left); the wheel over it reaches the scroll handler.
  bool scrolls = false;
  float scrollX = 0, scrollY = 0, scrollWidth = 0, scrollHeight = 0;
  float scrollPosition = 0, scrollContentHeight = 0;
  float scrollBarWidth = 0;  // at the area's right edge
};

// Called once per frame (main thread) while the panel is shown; the layout to draw now.
using DevPanelSource = std::function<DevPanelState()>;
// Called (main thread, after the panel was drawn) with the caption of the button pressed.
using DevPanelPressHandler = std::function<void(const std::string& caption)>;
// Called (main thread) with how far the list should scroll, pixels (positive: down).
using DevPanelScrollHandler = std::function<void(float pixels)>;

}  // namespace rf::window
