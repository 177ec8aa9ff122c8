/*
 * Scrolls the challenge list and turns presses into taps or drags. The list and its buttons share
 * one press state: a press from either side records the pointer, the list's update turns later
 * movement into speed and position, and a button's release opens the task only if that update saw
 * no vertical movement. Presses are ignored while a dialog is showing.
 */
#include "challenges/challenge_ui.h"

#include <cmath>
#include <string>

#include "platform/audio.h"
#include "platform/input.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "screens/pop_up.h"
#include "screens/task_manager.h"
#include "screens/ui.h"

namespace {

glm::vec3 Pointer() {
  const glm::vec2 p = rf::Input::MousePosition();
  return {p.x, p.y, 0};
}

}  // namespace

// --- List ----------------------------------------------------------------------------------------

bool ChallengeUI::DialogOpen() {
  // Without a UI instance no dialog counts as open. A dialog that is itself active but sits under
  // an inactive parent doesn't count either.
  UI* ui = UI::Instance();
  if (!ui) return false;
  for (const rf::Ref<popUp>* dialog : {&ui->popUp, &ui->popUpChallenges})
    if (*dialog && (*dialog)->gameObject()->activeInHierarchy()) return true;
  return false;
}

void ChallengeUI::OnEnable() {
  UpdateButtons();
  currentSkinsPosition = {0, 0};
}

void ChallengeUI::Update() {
  const float dt = rf::Time::deltaTime;
  const glm::vec3 pointer = Pointer();
  if (isPointerDown) {
    const float dy = (pointer.y - previousPointerPosition.y) / 3.0f;
    // Dragging goes through the speed, so releasing simply leaves the last speed to glide on. A 30
    // unit move in a 0.02 s frame gives dy 10 and speed 500, which moves the content 10 below;
    // friction then leaves 480. A zero dt must not reach the division.
    currentSkinsSpeed = dt > 0 ? dy / dt : 0.0f;
    if (dy != 0) isPointerMoved = true;
    previousPointerPosition = pointer;
  }
  previousPointerPosition1 = pointer;
  currentSkinsPosition.y += currentSkinsSpeed * dt;
  // Hitting either end also drops the speed, so no glide remains.
  if (currentSkinsPosition.y > maxScroll) {
    currentSkinsPosition.y = maxScroll;
    currentSkinsSpeed = 0;
  } else if (currentSkinsPosition.y < minScroll) {
    currentSkinsPosition.y = minScroll;
    currentSkinsSpeed = 0;
  }
  // Friction: a deceleration of 1000 units per second squared.
  const float d = dt * 1000.0f;
  // Stopping here keeps the subtraction from overshooting zero and sending the list backwards.
  if (std::fabs(currentSkinsSpeed) < d)
    currentSkinsSpeed = 0;
  else
    currentSkinsSpeed -= std::copysign(d, currentSkinsSpeed);
  if (skinHolder) skinHolder->anchoredPosition = currentSkinsPosition;
}

void ChallengeUI::StartPress() {
  isPointerDown = true;
  isPointerMoved = false;
  previousPointerPosition = Pointer();
}

void ChallengeUI::OnPointerDown() {
  if (DialogOpen()) return;
  StartPress();
}

void ChallengeUI::OnPointerUp() {
  isPointerDown = false;
  isPointerMoved = false;
}

void ChallengeUI::UpdateButtons() {
  // The buttons refresh themselves every frame; nothing here needs changing.
}

// --- Button --------------------------------------------------------------------------------------

void ChallengeButton::Update() {
  TaskManager* tasks = TaskManager::GetInstance();
  // The range check must come before the indexing, since btnId is set from outside.
  const bool done = tasks && btnId >= 0 && btnId < static_cast<int>(tasks->taskList.size()) &&
                    tasks->taskList[static_cast<size_t>(btnId)].isDone;
  rf::Transform& t = transform();
  if (done) {
    if (t.ChildCount() > 0)
      if (auto* image = t.GetChild(0)->gameObject()->GetComponent<rf::Image>()) image->color = doneColor;
    if (auto* image = gameObject()->GetComponent<rf::Image>()) image->color = doneColor;
  }
  if (t.ChildCount() > 1)
    if (auto* text = t.GetChild(1)->gameObject()->GetComponent<rf::Text>())
      text->text = std::to_string(btnId + 1);
}

void ChallengeButton::OnPointerDown() {
  if (ChallengeUI::DialogOpen()) return;
  pointerDown = pressed_ = true;
  // A press on a button also drags the list.
  if (ChallengeUI* list = ChallengeUI::Instance()) {
    list->isPointerDown = true;
    list->isPointerMoved = false;
    // Starting from the current pointer keeps the next update from seeing a jump, which would
    // scroll the list and cancel the tap.
    list->previousPointerPosition = Pointer();
    list->UpdateButtons();
  }
}

void ChallengeButton::OnPointerUp() {
  ChallengeUI* list = ChallengeUI::Instance();
  // Leaving the button does not cancel a tap; only vertical movement does.
  if (pressed_ && list && !list->isPointerMoved) {
    if (UI* ui = UI::Instance(); ui && ui->click) ui->click->Play();
    if (TaskManager* tasks = TaskManager::GetInstance()) tasks->ShowPopUp(btnId);
    list->UpdateButtons();
  }
  // Cleared only after the tap test above, which reads isPointerMoved.
  if (list) {
    list->isPointerDown = false;
    list->isPointerMoved = false;
  }
  pointerDown = pressed_ = false;
}
