#pragma once
// How the window reaches a developer panel: it knows nothing of who publishes the panel; whoever wires
// it sets a source that gives the layout each frame and handlers for presses and scrolling. Main thread.
#include <functional>
#include <string>

#include "platform/ui/dev_panel_state.h"

namespace rf::window {

// Called once per frame (main thread) while the panel is shown; the layout to draw now.
using DevPanelSource = std::function<DevPanelState()>;
// Called (main thread, after the panel was drawn) with the caption of the button pressed.
using DevPanelPressHandler = std::function<void(const std::string& caption)>;
// Called (main thread) with how far the list should scroll, pixels (positive: down).
using DevPanelScrollHandler = std::function<void(float pixels)>;

}  // namespace rf::window
