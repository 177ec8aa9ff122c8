#pragma once
// The challenge list screen: one numbered button per task level in a list that scrolls under the
// finger and glides with friction; a tap on a button (as opposed to a drag of the list) opens the
// task's dialog, from which the task is started. One per game scene, on the challenges screen.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "managers/base_scene_manager.h"
#include "platform/color.h"
#include "platform/engine.h"
#include "platform/ui/ui_rect.h"

class ChallengeUI : public BaseSceneManager<ChallengeUI> {
  RF_COMPONENT(ChallengeUI)
 public:
  rf::Ref<rf::RectTransform> skinHolder;       // the scrolling content holding the buttons
  std::vector<rf::Ref<rf::GameObject>> skins;  // the buttons, as set up in the scene
  float minScroll = 0, maxScroll = 0;          // lowest and highest height of the content

  // Press and scroll state (read by the buttons and by tests).
  bool isPointerDown = false;
  bool isPointerMoved = false;  // the pointer moved vertically during the current press
  glm::vec3 previousPointerPosition{0.0f};
  glm::vec3 previousPointerPosition1{0.0f};
  float currentSkinsSpeed = 0;  // canvas units per second
  glm::vec2 currentSkinsPosition{0.0f};

  // Opening: the list starts at its top (the speed is kept).
  void OnEnable() override;
  // Scrolling: follows a third of the finger's vertical movement, then glides.
  void Update() override;

  // The list's own press and release.
  void OnPointerDown();
  void OnPointerUp();
  void UpdateButtons();
  void OnSkinClicked(int) {}
  void CloseSkins() {}

  // A dialog stands over the list: presses belong to it.
  static bool DialogOpen();

 private:
  void StartPress();
};

class ChallengeButton : public rf::Component {
  RF_COMPONENT(ChallengeButton)
 public:
  glm::vec3 startScale{1.0f};
  int32_t btnId = 0;  // index of the task; the label shows btnId + 1
  rf::Color doneColor{0.3f, 0.8f, 0.45f, 1};

  // Refresh: the number, and the tint once the task is done.
  void Update() override;
  void OnPointerDown();
  void OnPointerUp();
  void OnPointerExit() { pointerDown = false; }

  bool pointerDown = false;

 private:
  bool pressed_ = false;  // the press began on this button (with no dialog over the list)
};
