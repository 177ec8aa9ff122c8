#pragma once
// A developer panel for one frame: buttons at pixel rectangles, right-aligned lines in the lower right
// corner, a one-line output message and an optional scrolling list area. Whoever publishes a panel
// builds one each frame; whatever immediate-mode drawing the build has reads it, and headless runs and
// tests press its buttons by caption. Main thread.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/color.h"

namespace rf {

struct DevPanelButton {
  std::string caption;                        // may hold '\n'
  float x = 0, y = 0, width = 0, height = 0;  // framebuffer pixels, origin top-left
  float fontSize = 0;                         // pixels; <= 0: the panel's default
  Color textColor{1, 1, 1};
  std::function<void()> action;  // run by Press; the window reports presses by caption instead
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

  // Runs the action of the first button with this caption; false when there is none.
  bool Press(std::string_view caption) const {
    for (const DevPanelButton& b : buttons)
      if (b.caption == caption) {
        if (b.action) b.action();
        return true;
      }
    return false;
  }
};

}  // namespace rf
