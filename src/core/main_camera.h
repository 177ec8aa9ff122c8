#pragma once
// The camera controller: follows the ball down (never up), shakes on request, rises after an
// animated win and switches the bloom effect.
#include <glm/vec3.hpp>

#include "managers/base_scene_manager.h"
#include "platform/engine.h"

class MainCamera : public BaseSceneManager<MainCamera> {
  RF_COMPONENT(MainCamera)

  static inline rf::Ref<MainCamera> instance;
  float Yoffset = 25;
  rf::Ref<rf::GameObject> mc;  // the ball
  glm::vec3 offsetVector{0, 0, 0};
  bool isFolloving = true;

  void Awake() override { instance = this; }
  void Update() override;
  void GoUp();
  void Shake(float time, float frequency, float amplitudeFactor);
  void SetBloom(bool isActive);

 private:
  rf::Co Rise();
  rf::Co ShakeSequence(float time, float frequency, float amplitudeFactor);
};
