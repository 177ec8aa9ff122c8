#pragma once
// The publisher service as the game reaches it: cohorts, game start and end, custom events,
// cross-promotion and privacy. This local service keeps the cohort in the store key
// "Halcyra_Cohort", writes events to the events file and reads the rest from its settings.
// Every call is on the main thread; callbacks arrive on the main thread, later.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class Halcyra {
 public:
  using Properties = std::map<std::string, nlohmann::json>;

  // What the local service answers; set by the program from its command line, or by tests.
  struct Settings {
    std::vector<std::string> abTests;  // names returned by GetAbTests
    bool gdprApplies = false;          // answer of RequestGdprApplicability
  };
  static Settings settings;

  // State a developer (or a test) can look at.
  static inline bool crossPromoShown = false;
  static inline bool gdprSettingsShown = false;
  static inline int gamesStarted = 0;
  static inline int gamesFinished = 0;

  // The player's cohort name; absent when none was assigned.
  static std::optional<std::string> GetPlayerCohort();
  static std::vector<std::string> GetAbTests();
  // Assigns the cohort (absent clears it); the next GetPlayerCohort returns it.
  static void SetPlayerCohort(const std::optional<std::string>& cohortName);
  static void OnGameStarted();
  static void OnGameFinished(bool levelComplete, float score,
                             const std::optional<Properties>& eventProperties);
  static void TrackCustomEvent(const std::string& eventName, const Properties& eventProperties);
  static void ShowCrossPromo(std::function<void()> onSuccess = nullptr,
                             std::function<void()> onFailure = nullptr);
  static void HideCrossPromo();
  static void ShowGDPRSettings(std::function<void()> onSettingsClosed = nullptr);
  // The callback runs once, at the next frame, with whether consent rules apply.
  static void RequestGdprApplicability(std::function<void(bool)> callback);
  // Back to a fresh service (tests).
  static void Reset();
};
