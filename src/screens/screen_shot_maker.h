#pragma once
// Store screenshots, a production aid: the C key renders the game camera into three off-screen
// images of store sizes and writes them as PNG files into the player's data folder, numbered
// by "ScreenShotNumber". Needs the window's renderer; a headless run refuses with one line.
#include <memory>
#include <string>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/render_target.h"

class ScreenShotMaker : public rf::Component {
  RF_COMPONENT(ScreenShotMaker)

  rf::Ref<rf::Camera> camera;      // the game camera (the main camera when unset)
  rf::Ref<rf::GameObject> canvas;  // hidden while capturing
  std::shared_ptr<rf::RenderTarget> iPhonePlus, iPadPro, iPhoneX;
  int32_t n = 0;  // number of the current set

  void Start() override;
  void Update() override;

 private:
  rf::Co MakeSet();
  // Waits for the renderer to draw target, then writes it; false (logged) when it could not.
  bool Capture(const rf::RenderTarget& target, const std::string& path);
};
