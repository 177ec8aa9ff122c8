/*
 * Forces a player cohort by name and reloads the active scene afterwards, so the new cohort is
 * already set when the scene loads again.
 */
#include "core/ab_test.h"

#include "publisher/halcyra.h"

std::optional<std::string> CohortName(int32_t value) {
  switch (value) {
    case 0:
      return "Default";
    case 1:
      return "Hollow";
    case 2:
      return "GAME_T_ROAD";
    case 3:
      return "Base";
    default:
      return std::nullopt;
  }
}

void ABTestManager::ActivateTest(int testIndex) {
  // Index 0 is refused too, so Default has to be forced through the enum overload.
  if (testIndex <= 0 || testIndex >= static_cast<int>(Halcyra::GetAbTests().size())) return;
  Halcyra::SetPlayerCohort(CohortName(testIndex));
  rf::SceneManager::LoadScene(rf::SceneManager::GetActiveScene().buildIndex);
}

void ABTestManager::ActivateTest(Cohort cohort) {
  Halcyra::SetPlayerCohort(CohortName(static_cast<int32_t>(cohort)));
  rf::SceneManager::LoadScene(rf::SceneManager::GetActiveScene().buildIndex);
}
