/*
 * Runs one Dear ImGui context that draws the developer panel and reports what the pointer did to
 * it. Init has to succeed first; until then Draw returns at once with nothing pressed. Each Draw
 * converts the layout from framebuffer pixels to window coordinates, submits the buttons, then
 * paints the scroll bar, corner lines and output message over them. It also rebuilds the button
 * rectangles that Covers tests, so Covers answers for the latest Draw.
 */
#include "platform/window/dev_panel.h"

#include <algorithm>
#include <cfloat>
#include <filesystem>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include "platform/log.h"
#include "platform/window/gles.h"

namespace rf::window {

namespace {

constexpr float kFontBakePx = 48;  // scaled per button; large enough for the corner labels
constexpr float kWheelStepPx = 60;
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

ImU32 ToImGui(const Color& c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

}  // namespace

DevPanel::DevPanel() = default;

DevPanel::~DevPanel() {
  // The backend keeps its data in the ImGui context, so it shuts down before the context goes. A
  // failed Init has cleared its flag, so nothing is destroyed twice.
  if (ready_) ImGui_ImplOpenGL3_Shutdown();
  if (contextMade_) ImGui::DestroyContext();
}

bool DevPanel::Init(std::string& error) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  contextMade_ = true;
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // developer panels keep no layout file
  io.LogFilename = nullptr;
  std::error_code ec;
  // The error code form does not throw; a path that cannot be checked counts as missing.
  if (std::filesystem::exists(kFontPath, ec))
    io.Fonts->AddFontFromFileTTF(kFontPath, kFontBakePx);
  else
    Debug::LogWarning(std::string("window: no ") + kFontPath + "; the developer panel uses ImGui's own font");
  // Also catches a font file that was there but added no font.
  if (io.Fonts->Fonts.empty()) io.Fonts->AddFontDefault();
  // Empties errors left by earlier GL calls, so that the check after the backend's setup sees only
  // its own.
  while (glGetError() != GL_NO_ERROR) {
  }
  // Debian's backend is built for desktop GL and loads its functions through GLX, which also hands
  // out the ES entry points; its "300 es" shaders are what an ES 3.0 context compiles.
  if (!ImGui_ImplOpenGL3_Init("#version 300 es") || !ImGui_ImplOpenGL3_CreateDeviceObjects()) {
    error = "the ImGui OpenGL backend cannot start on this context";
    ImGui::DestroyContext();
    contextMade_ = false;
    return false;
  }
  const GLenum e = glGetError();
  if (e != GL_NO_ERROR) {
    error = "GL error " + std::to_string(e) + " while setting up the ImGui backend";
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext();
    contextMade_ = false;
    return false;
  }
  ready_ = true;
  return true;
}

// Edges count as inside. A button that the last Draw skipped as out of sight is not covered.
bool DevPanel::Covers(glm::vec2 p) const {
  return std::any_of(buttons_.begin(), buttons_.end(),
                     [&](const Rect& r) { return p.x >= r.x0 && p.x <= r.x1 && p.y >= r.y0 && p.y <= r.y1; });
}

std::vector<std::string> DevPanel::Draw(const DevPanelState& state, const DevPanelInput& input,
                                        glm::vec2 windowSize, glm::vec2 fbSize, float& scrollPixels) {
  std::vector<std::string> pressed;
  scrollPixels = 0;
  // Cleared before the early return, so a Draw that shows nothing also leaves nothing covered.
  buttons_.clear();
  if (!ready_ || windowSize.x <= 0 || windowSize.y <= 0) return pressed;
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(windowSize.x, windowSize.y);
  // The layout is in framebuffer pixels; ImGui works in window coordinates.
  const float s = fbSize.x > 0 ? fbSize.x / windowSize.x : 1.0f;
  // With a framebuffer 1600 wide behind a window 800 wide, s is 2, and a button at pixel 200 lands
  // at window position 100.
  io.DisplayFramebufferScale = ImVec2(s, fbSize.y > 0 ? fbSize.y / windowSize.y : 1.0f);
  // ImGui needs a time step above zero, so a frame with dt 0 still gets a tiny one.
  io.DeltaTime = std::max(input.dt, 1e-4f);
  io.MousePos = ImVec2(input.pointer.x, input.pointer.y);
  io.MouseDown[0] = input.pointerDown;
  io.MouseWheel = input.wheel;

  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  // The host window fills the display from its origin, so cursor positions inside it equal the
  // window coordinates kept in buttons_.
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(io.DisplaySize);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  // NoScrollWithMouse keeps the wheel from moving this host window; the wheel is handed back
  // through scrollPixels instead.
  constexpr ImGuiWindowFlags kFlags =
      ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
      ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav |
      ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoFocusOnAppearing;
  ImGui::Begin("##developer panel", nullptr, kFlags);
  ImFont* font = ImGui::GetFont();
  const float baseSize = font->FontSize;

  for (size_t i = 0; i < state.buttons.size(); ++i) {
    const DevPanelButton& b = state.buttons[i];
    if (b.y + b.height < 0 || b.y > fbSize.y) continue;  // scrolled out of sight
    buttons_.push_back({b.x / s, b.y / s, (b.x + b.width) / s, (b.y + b.height) / s});
    // The index makes the ID unique, so two buttons with the same caption do not react as one.
    ImGui::PushID(static_cast<int>(i));
    ImGui::SetCursorPos(ImVec2(b.x / s, b.y / s));
    // With no size of its own, a button takes half the label size: labels of 40 pixels at s = 2
    // give 10, which against a base size of 48 is a font scale of about 0.21.
    const float size = (b.fontSize > 0 ? b.fontSize : state.labelFontSize * 0.5f) / s;
    ImGui::SetWindowFontScale(size / baseSize);
    ImGui::PushStyleColor(ImGuiCol_Text, ToImGui(b.textColor));
    if (ImGui::Button(b.caption.c_str(), ImVec2(b.width / s, b.height / s))) pressed.push_back(b.caption);
    ImGui::PopStyleColor();
    ImGui::PopID();
  }
  ImGui::SetWindowFontScale(1.0f);

  ImDrawList* draw = ImGui::GetWindowDrawList();
  if (state.scrolls) {
    const ImVec2 p0(state.scrollX / s, state.scrollY / s);
    const ImVec2 p1((state.scrollX + state.scrollWidth) / s, (state.scrollY + state.scrollHeight) / s);
    const bool over =
        io.MousePos.x >= p0.x && io.MousePos.x <= p1.x && io.MousePos.y >= p0.y && io.MousePos.y <= p1.y;
    // The sign flips because a wheel step away from the user is positive while a positive scroll
    // goes down: one such step gives -60.
    if (over && input.wheel != 0) scrollPixels = -input.wheel * kWheelStepPx;
    if (state.scrollBarWidth > 0 && state.scrollContentHeight > state.scrollHeight) {
      const float barX0 = p1.x - state.scrollBarWidth / s;
      draw->AddRectFilled(ImVec2(barX0, p0.y), p1, IM_COL32(40, 40, 40, 160));
      // The thumb's size and place are fractions of the content: a view of 300 over content of
      // 1200 at position 600 gives share 0.25 and top 0.5, so it spans the third quarter of the
      // bar.
      const float share = state.scrollHeight / state.scrollContentHeight;
      const float top = state.scrollPosition / state.scrollContentHeight;
      const float h = p1.y - p0.y;
      draw->AddRectFilled(ImVec2(barX0 + 2, p0.y + h * top), ImVec2(p1.x - 2, p0.y + h * (top + share)),
                          IM_COL32(200, 200, 200, 220), 3.0f);
    }
  }

  // Lower right: the first line at the bottom, each next one a font height higher.
  const float labelSize = state.labelFontSize / s;
  const ImU32 labelColor = ToImGui(state.labelColor);
  float y = io.DisplaySize.y;
  for (const std::string& line : state.lowerRightLines) {
    const ImVec2 ts = font->CalcTextSizeA(labelSize, FLT_MAX, 0, line.c_str());
    // Text is placed by its top left corner, so y moves up before drawing: on a height of 600 with
    // size 20, the first line starts at 580 and the next at 560.
    y -= labelSize;
    draw->AddText(font, labelSize, ImVec2(io.DisplaySize.x - ts.x, y), labelColor, line.c_str());
  }
  if (!state.outputMessage.empty()) {
    // Clips the message to its box, so a long one is cut at the edge rather than wrapped.
    const ImVec4 clip(state.outputX / s, state.outputY / s, (state.outputX + state.outputWidth) / s,
                      (state.outputY + state.outputHeight) / s);
    draw->AddText(font, state.outputHeight / s * 0.8f, ImVec2(clip.x, clip.y), labelColor,
                  state.outputMessage.c_str(), nullptr, 0, &clip);
  }
  ImGui::End();
  // Matches the two style variables pushed before Begin; ImGui expects the stack to be level when
  // the frame ends.
  ImGui::PopStyleVar(2);
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  // Debian's backend is the desktop build: it also saves and restores the polygon mode, which an ES
  // context does not have. Drop that error so it is not read as ours.
  while (glGetError() != GL_NO_ERROR) {
  }
  return pressed;
}

}  // namespace rf::window
