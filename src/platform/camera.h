#pragma once
// A camera: what the renderer draws the scene from. It looks along its transform's forward (+z)
// with up +y and +x to the right of the picture. Screen points are pixels with the origin at
// the bottom left; their z is the depth in world units in front of the camera.
#include <memory>
#include <span>
#include <string>

#include <glm/vec3.hpp>

#include "platform/color.h"
#include "platform/component.h"
#include "platform/render_target.h"

namespace rf {

class Camera : public Component {
  RF_COMPONENT(Camera)
 public:
  float fieldOfView = 60.0f;  // vertical, degrees (perspective)
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;                    // half the picture height, world units (orthographic)
  Color backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};  // clear colour
  bool glowEnabled = false;                         // bloom post effect
  std::shared_ptr<RenderTarget> targetTexture;      // nullptr: draws to the screen

  // Pixel size of what the camera draws into: its target, or the screen.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // World point to screen pixels (z: depth in front of the camera). Points behind the camera
  // come out mirrored with a negative z.
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
  // As WorldToScreenPoint for each of world into screen (same size, or the very same span),
  // reading the pose once.
  void WorldToScreenPoints(std::span<const glm::vec3> world, std::span<glm::vec3> screen) const;
  // Screen pixels at depth z (world units in front of the camera) to a world point.
  glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
  // As ScreenToWorldPoint for each of screen into world (same size), reading the pose once.
  void ScreenToWorldPoints(std::span<const glm::vec3> screen, std::span<glm::vec3> world) const;

  // The first enabled camera on an active object tagged "MainCamera" in the current world,
  // or nullptr. Searches every call; callers that need it often keep a Ref.
  static Camera* main();
};

}  // namespace rf
