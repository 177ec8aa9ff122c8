/*
 * Places the camera each frame from the ball's height, a fixed depth and a shake offset.
 * ShakeSequence only changes offsetVector, so a shake becomes visible through Update while
 * isFolloving is on. GoUp hands the transform over to Rise.
 */
#include "core/main_camera.h"

#include <algorithm>

#include "platform/camera.h"

void MainCamera::Update() {
  if (isFolloving && mc) {
    // Taking the lower height ignores bounces: with the camera at 35 and Yoffset 25, a ball at 12
    // still gives 10, while a ball at 8 lowers the camera to 33.
    const float y = std::min(mc->transform.position().y, transform().position().y - Yoffset);
    transform().SetPosition(glm::vec3(0, y + Yoffset, -50) + offsetVector);
  }
  if (rf::Input::GetKeyDown(rf::Key::Space)) Shake(0.5f, 10, 1);
}

void MainCamera::GoUp() {
  // Update would otherwise overwrite the height that Rise adds.
  isFolloving = false;
  StartCoroutine(Rise());
}

rf::Co MainCamera::Rise() {
  float r = 1;
  while (r > 0) {
    r -= rf::Time::deltaTime;
    transform().localPosition.y += 15 * rf::Time::deltaTime;
    co_await rf::NextFrame{};
  }
}

void MainCamera::Shake(float time, float frequency, float amplitudeFactor) {
  rf::Debug::Log(" --- Camera Shake");
  StartCoroutine(ShakeSequence(time, frequency, amplitudeFactor));
}

rf::Co MainCamera::ShakeSequence(float time, float frequency, float amplitudeFactor) {
  float t = 0;
  const float s = rf::Random::Range(1.0f, 500.0f);
  const float a2 = amplitudeFactor * amplitudeFactor;
  while (t < 1) {
    // A zero duration ends at once instead of dividing by zero.
    t += time > 0 ? rf::Time::deltaTime / time : 1.0f;
    const float p = rf::Noise::Perlin(t * frequency + 100, s);
    const float q = rf::Noise::Perlin(t * frequency + 200, s);
    offsetVector = {3 * a2 * (p - 0.5f) * (1 - t), a2 * (q - 0.5f) * (1 - t), 0};
    co_await rf::NextFrame{};
  }
  offsetVector = {0, 0, 0};
}

void MainCamera::SetBloom(bool isActive) {
  if (auto* camera = gameObject()->GetComponent<rf::Camera>()) camera->glowEnabled = isActive;
}
