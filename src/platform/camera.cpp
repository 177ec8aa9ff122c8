/*
 * Converts points between world space and a camera's pixels, and finds the main camera. Both
 * directions pass through the camera's local frame and through coordinates that run from -1 to 1
 * across the picture. The single-point forms hand a span of one to the batch forms, so the maths
 * lives in one place. Position, rotation and picture size are read once before each loop.
 */
#include "platform/camera.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/world.h"

namespace rf {

namespace {
// Keeps the perspective divide finite for points in the camera's plane.
constexpr float kMinDepth = 1e-6f;
}  // namespace

int Camera::pixelWidth() const {
  return targetTexture ? targetTexture->width : Screen::Width();
}

int Camera::pixelHeight() const {
  return targetTexture ? targetTexture->height : Screen::Height();
}

float Camera::aspect() const {
  const int h = pixelHeight();
  // A target without height would divide by zero, so it counts as square.
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
  glm::vec3 screen;
  WorldToScreenPoints({&world, 1}, {&screen, 1});
  return screen;
}

void Camera::WorldToScreenPoints(std::span<const glm::vec3> world, std::span<glm::vec3> screen) const {
  RF_ASSERT(world.size() == screen.size(), "one screen point per world point");
  const Transform& t = transform();
  const glm::quat toLocal = glm::inverse(t.rotation());
  const glm::vec3 position = t.position();
  // Half the picture height at depth 1. With a 60 degree view it is tan(30°), about 0.577, so at
  // depth 10 the picture reaches about 5.77 units above its centre.
  const float halfHeightPerDepth = orthographic ? 0.0f : std::tan(glm::radians(fieldOfView) * 0.5f);
  const float widthPerHeight = aspect();
  const float w = static_cast<float>(pixelWidth());
  const float h = static_cast<float>(pixelHeight());
  for (size_t i = 0; i < world.size(); ++i) {
    const glm::vec3 local = toLocal * (world[i] - position);
    float halfHeight;
    if (orthographic) {
      halfHeight = orthographicSize;
    } else {
      float depth = local.z;
      // The sign is kept so that points just behind the camera still come out mirrored.
      if (std::fabs(depth) < kMinDepth) depth = depth < 0.0f ? -kMinDepth : kMinDepth;
      halfHeight = halfHeightPerDepth * depth;
    }
    const float halfWidth = halfHeight * widthPerHeight;
    const float ndcX = local.x / halfWidth;
    const float ndcY = local.y / halfHeight;
    // On a 1920 by 1080 screen, a point straight ahead has 0 for both coordinates and lands on
    // pixel (960, 540). The world point is read before this write, which is what lets both spans
    // be the same.
    screen[i] = {(ndcX + 1.0f) * 0.5f * w, (ndcY + 1.0f) * 0.5f * h, local.z};
  }
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
  glm::vec3 world;
  ScreenToWorldPoints({&screen, 1}, {&world, 1});
  return world;
}

void Camera::ScreenToWorldPoints(std::span<const glm::vec3> screen, std::span<glm::vec3> world) const {
  RF_ASSERT(screen.size() == world.size(), "one world point per screen point");
  const Transform& t = transform();
  const glm::vec3 position = t.position();
  const glm::quat rotation = t.rotation();
  const float w = static_cast<float>(pixelWidth());
  const float h = static_cast<float>(pixelHeight());
  const float halfHeightPerDepth = orthographic ? 0.0f : std::tan(glm::radians(fieldOfView) * 0.5f);
  const float widthPerHeight = aspect();
  for (size_t i = 0; i < screen.size(); ++i) {
    const glm::vec3 p = screen[i];
    // A picture without width or height maps to its centre line instead of dividing by zero.
    const float ndcX = w > 0 ? p.x / w * 2.0f - 1.0f : 0.0f;
    const float ndcY = h > 0 ? p.y / h * 2.0f - 1.0f : 0.0f;
    const float halfHeight = orthographic ? orthographicSize : halfHeightPerDepth * p.z;
    const glm::vec3 local(ndcX * halfHeight * widthPerHeight, ndcY * halfHeight, p.z);
    world[i] = position + rotation * local;
  }
}

Camera* Camera::main() {
  if (!World::HasCurrent()) return nullptr;
  // Asked every frame by the interface: the last answer stands while it still qualifies.
  static Ref<Camera> cached;
  // The null test must come first, because an empty cache is passed in here as well.
  auto qualifies = [](const Camera* c) {
    return c && !c->IsDestroying() && c->enabled() && c->gameObject()->activeInHierarchy() &&
           c->gameObject()->CompareTag("MainCamera");
  };
  // A cached camera that was disabled, retagged or deactivated fails this test and starts a new
  // search.
  if (Camera* c = cached.get(); qualifies(c)) return c;
  cached = nullptr;
  for (Camera* c : World::Current().FindObjectsOfType<Camera>())
    if (qualifies(c)) {
      cached = c;
      return c;
    }
  return nullptr;
}

}  // namespace rf
