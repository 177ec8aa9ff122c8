/*
 * Plays the road's sequence as one coroutine: the panel slides in, the pointer moves from the
 * current level's point to the next, and on the step to the last point the gift opens and the
 * overlay grows. The level number alone picks the points. Each way out of Presentation sets
 * isPresentationFinished.
 */
#include "screens/trophies_road_manager.h"

#include <algorithm>

#include "core/base.h"
#include "core/mc.h"

void TrophiesRoadManager::Awake() {
  instance = this;
  panelTransform = gameObject()->GetComponent<rf::RectTransform>();
}

void TrophiesRoadManager::Start() {
  mc* ball = mc::Instance();
  if (ball && ball->gameId == GAME_T_ROAD_COINS && panelTransform)
    panelTransform->anchoredPosition = {-1500, -490};
}

void TrophiesRoadManager::LateUpdate() {
  if (rf::Input::GetKeyDown(rf::Key::T)) ShowBanner();
}

void TrophiesRoadManager::ShowBanner() {
  StartCoroutine(Presentation());
}

rf::Co TrophiesRoadManager::Presentation() {
  // Levels repeat in sixes: level 1 gives 0, level 5 gives 4 and level 6 gives 5. Adding 6 before
  // the second remainder keeps level 0 in range, since -1 % 6 is -1 in C++ and becomes 5.
  const int k = ((Base::currentLevel - 1) % 6 + 6) % 6;
  // Level index 0 or a bonus level has no next point: end at once rather than stepping off the road.
  if (k >= 5 || !panelTransform || !pointerTransform) {
    isPresentationFinished = true;
    co_return;
  }
  const float from = pointCoordsX[static_cast<size_t>(k)];
  const float to = pointCoordsX[static_cast<size_t>(k + 1)];
  pointerTransform->anchoredPosition.x = from;
  float t = 0;
  while (t < 1) {
    // At 3 per second the slide takes about a third of a second. The last step can carry t past 1,
    // so std::min stops the panel exactly at 41.
    t += 3 * rf::Time::deltaTime;
    panelTransform->anchoredPosition.x = -1500 + (41 + 1500) * std::min(t, 1.0f);
    co_await rf::NextFrame{};
  }
  co_await rf::WaitForSeconds{0.5f};
  t = 0;
  if (pointerAnimator) pointerAnimator->SetEnabled(true);
  while (t < 1) {
    t += 2 * rf::Time::deltaTime;
    pointerTransform->anchoredPosition.x = from + (to - from) * std::min(t, 1.0f);
    co_await rf::NextFrame{};
  }
  // Only k = 4, the step onto the last of the six points, goes on to the gift and the cover.
  if (k != 4) {
    isPresentationFinished = true;
    co_return;
  }
  if (giftAnimator) giftAnimator->SetTrigger("OPN");
  co_await rf::WaitForSeconds{1.0f};
  t = 0;
  if (transitionOverlayRect) transitionOverlayRect->gameObject()->SetActive(true);
  while (t < 1) {
    t += 3 * rf::Time::deltaTime;
    const float s = 100 + (3000 - 100) * std::min(t, 1.0f);
    if (transitionOverlayRect) transitionOverlayRect->sizeDelta = {s, s};
    co_await rf::NextFrame{};
  }
  isPresentationFinished = true;
}
