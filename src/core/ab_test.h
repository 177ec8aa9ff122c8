#pragma once
// Variant-specific scene content and the A/B test manager's forced cohorts.
#include <optional>
#include <string>

#include "platform/engine.h"

enum class Cohort : int32_t { Default = 0, Hollow = 1, GAME_T_ROAD = 2, Base = 3 };

// Member name of a Cohort value; absent for a value with no member.
std::optional<std::string> CohortName(int32_t value);

class ABTestContent : public rf::Component {
  RF_COMPONENT(ABTestContent)
  static inline rf::Ref<ABTestContent> instance;  // the last one created
  rf::Ref<rf::GameObject> bgPicture;
  std::string newUiFont;
  rf::Ref<rf::GameObject> newUiLevelText;
  void Awake() override { instance = this; }
};

class ABTestManager : public rf::Component {
  RF_COMPONENT(ABTestManager)
  static inline Cohort activeCohort = Cohort::Default;
  // Forces the cohort named by the Cohort member of value testIndex, then reloads the scene;
  // ignored unless 0 < testIndex < number of A/B tests.
  static void ActivateTest(int testIndex);
  // Forces the cohort named by cohort, then reloads the scene.
  static void ActivateTest(Cohort cohort);
};
