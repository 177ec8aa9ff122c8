/*
 * Answers the game's publisher calls locally: the cohort lives in the store, the test names and
 * the consent answer come from settings, and reports are appended to the events file. Callbacks
 * that run are queued on the main-thread dispatcher, so none runs inside the call that received
 * it. The counters and flags are plain statics without a lock, so calls must stay on one thread.
 */
#include "publisher/halcyra.h"

#include "platform/dispatcher.h"
#include "platform/store.h"
#include "sandbox/events_file.h"
#include "state/saved_keys.h"

Halcyra::Settings Halcyra::settings;

namespace {
constexpr const char* kSource = "publisher";
}

std::optional<std::string> Halcyra::GetPlayerCohort() {
  // The key's presence decides, not its value: a cohort stored as an empty string is still
  // returned as a cohort.
  if (!rf::Store::HasKey(Keys::Halcyra_Cohort)) return std::nullopt;
  return rf::Store::GetString(Keys::Halcyra_Cohort);
}

std::vector<std::string> Halcyra::GetAbTests() {
  return settings.abTests;
}

void Halcyra::SetPlayerCohort(const std::optional<std::string>& cohortName) {
  if (cohortName) {
    rf::Store::SetString(Keys::Halcyra_Cohort, *cohortName);
  } else {
    rf::Store::DeleteKey(Keys::Halcyra_Cohort);
  }
  // Clearing is recorded too, with a null cohort, which keeps it distinct from an empty name.
  rf::EventsFile::Append(kSource, "set_cohort",
                         {{"cohort", cohortName ? nlohmann::json(*cohortName) : nullptr}});
}

void Halcyra::OnGameStarted() {
  ++gamesStarted;
  rf::EventsFile::Append(kSource, "game_started");
}

void Halcyra::OnGameFinished(bool levelComplete, float score,
                             const std::optional<Properties>& eventProperties) {
  ++gamesFinished;
  nlohmann::json fields = {{"levelComplete", levelComplete}, {"score", score}};
  // Without properties the key is left out; an empty map still writes an empty object.
  if (eventProperties) fields["properties"] = *eventProperties;
  rf::EventsFile::Append(kSource, "game_finished", fields);
}

void Halcyra::TrackCustomEvent(const std::string& eventName, const Properties& eventProperties) {
  rf::EventsFile::Append(kSource, "custom", {{"name", eventName}, {"properties", eventProperties}});
}

void Halcyra::ShowCrossPromo(std::function<void()> onSuccess, std::function<void()> onFailure) {
  // The local service has no cross-promotion content: the overlay stays empty.
  crossPromoShown = true;
  (void)onSuccess;
  (void)onFailure;
}

void Halcyra::HideCrossPromo() {
  crossPromoShown = false;
}

void Halcyra::ShowGDPRSettings(std::function<void()> onSettingsClosed) {
  gdprSettingsShown = true;
  if (onSettingsClosed) rf::MainThreadDispatcher::Enqueue(std::move(onSettingsClosed));
}

void Halcyra::RequestGdprApplicability(std::function<void(bool)> callback) {
  if (!callback) return;
  // Read now, so a settings change or Reset before the callback runs does not alter this answer.
  const bool applies = settings.gdprApplies;
  rf::MainThreadDispatcher::Enqueue([callback = std::move(callback), applies] { callback(applies); });
}

void Halcyra::Reset() {
  // Only memory is reset; a cohort in the store survives until SetPlayerCohort clears it.
  settings = {};
  crossPromoShown = gdprSettingsShown = false;
  gamesStarted = gamesFinished = 0;
}
