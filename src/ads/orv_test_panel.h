#pragma once
// What the developers' ad test panels draw each frame: buttons laid out from the screen size and
// a few right-aligned text lines. Whatever immediate-mode drawing the build has reads these; headless
// runs and tests press buttons by caption.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct Orv_PanelButton {
  std::string caption;
  float x = 0, y = 0, width = 0, height = 0;  // pixels, origin top-left
  float fontSize = 0;
  std::function<void()> action;
};

struct Orv_PanelFrame {
  std::vector<Orv_PanelButton> buttons;
  std::vector<std::string> lowerRightLines;  // the frame-rate label first, then one line per font height up
  float labelFontSize = 0;
  std::string outputMessage;
  float outputX = 0, outputY = 0, outputWidth = 0, outputHeight = 0;

  // Runs the action of the button with this caption; false when there is none.
  bool Press(std::string_view caption) const {
    for (const auto& b : buttons)
      if (b.caption == caption) {
        if (b.action) b.action();
        return true;
      }
    return false;
  }
};
