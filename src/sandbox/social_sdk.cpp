/*
 * Models an SDK whose answers arrive later: Init and CoverGame queue their work on the dispatcher,
 * and the event calls write only once a queued initialisation has succeeded. Each queued call
 * carries the generation it was made in, so Reset cancels those still waiting.
 */
#include "sandbox/social_sdk.h"

#include <nlohmann/json.hpp>

#include "platform/dispatcher.h"
#include "sandbox/events_file.h"

namespace rf::SocialSdk {
namespace {
struct State {
  bool initialized = false;
  bool willSucceed = true;
  HideDelegate onHide;
  uint64_t generation = 0;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

bool IsInitialized() {
  return S().initialized;
}

void Init(InitDelegate onInitComplete, HideDelegate onCoverChanged) {
  State& s = S();
  s.onHide = std::move(onCoverChanged);
  const uint64_t generation = s.generation;
  MainThreadDispatcher::Enqueue([onInitComplete = std::move(onInitComplete), generation] {
    State& st = S();
    if (generation != st.generation) return;
    // The setting is read at the drain, not when Init was called. The completion handler runs
    // after a failure too and gets no result, so it has to ask IsInitialized.
    st.initialized = st.willSucceed;
    if (st.initialized) EventsFile::Append("social", "init");
    if (onInitComplete) onInitComplete();
  });
}

void ActivateApp() {
  if (!S().initialized) return;
  EventsFile::Append("social", "activate_app");
}

void LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                 const std::map<std::string, std::string>& parameters) {
  if (!S().initialized) return;
  nlohmann::json fields{{"name", std::string(name)}};
  if (valueToSum) fields["valueToSum"] = *valueToSum;
  if (!parameters.empty()) fields["params"] = parameters;
  EventsFile::Append("social", "app_event", fields);
}

void SetInitWillSucceed(bool succeed) {
  S().willSucceed = succeed;
}

void CoverGame(bool isGameShown) {
  const uint64_t generation = S().generation;
  MainThreadDispatcher::Enqueue([isGameShown, generation] {
    State& st = S();
    // The handler is looked up at the drain, so one replaced by a later Init receives the call in
    // place of the old one.
    if (generation == st.generation && st.onHide) st.onHide(isGameShown);
  });
}

void Reset() {
  State& s = S();
  s.initialized = false;
  s.willSucceed = true;
  s.onHide = nullptr;
  ++s.generation;
}

}  // namespace rf::SocialSdk
