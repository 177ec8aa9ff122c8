// The browser build has no developer panels: Debian ships Dear ImGui only as a native library,
// with no sources to compile for the web. The page says so once at start.
#include "platform/window/dev_panel.h"

namespace rf::window {

DevPanel::DevPanel() = default;
DevPanel::~DevPanel() = default;

bool DevPanel::Init(std::string& error) {
  ready_ = contextMade_;  // no ImGui context is ever made here
  error = "the developer panels are not part of the browser build";
  return false;
}

std::vector<std::string> DevPanel::Draw(const DevPanelState&, const DevPanelInput&, glm::vec2, glm::vec2,
                                        float& scrollPixels) {
  scrollPixels = 0;
  return {};
}

bool DevPanel::Covers(glm::vec2) const {
  return false;
}

}  // namespace rf::window
