#pragma once
// How a run of the game starts in this process: the store, the random generator's seed, the saved values a
// caller fixes, the clocks, and the values that outlive a scene put back as a fresh program has them. The
// program, the simulation, the test fixtures and the benchmarks all start a run through it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/local_date.h"
#include "platform/store.h"

struct RunOptions {
  std::unique_ptr<rf::KeyValueBackend> store;  // null: a fresh memory store
  uint64_t seed = 1;                           // of rf::Random
  std::optional<std::string> cohort;           // stored as "Halcyra_Cohort"
  std::optional<int> level;                    // stored as "currentLevel"
  std::optional<int> mapFlag;      // stored as "MapFlag" (0: the game scene opens without the map)
  std::string remoteSettingsPath;  // empty: remote settings keep their source
  // The ads SDK in virtual time from 0 (moved by the caller's frames), its wall clock fixed at
  // 2026-01-01 and the local date starting that day and running with rf::Time::unscaledTime:
  // the same seed gives the same frames. Off: the real clocks.
  bool fixedClocks = false;
  rf::LocalDateTime startDate;  // with fixedClocks: the local date and time the run starts at
  bool releaseAds = false;      // the ads' development test mode off, as in the release game
};

// The defaults, with "MapFlag" 0 and "currentLevel" level when given: a run that opens on the game
// scene rather than the challenge map (tests and benchmarks of the game scene).
RunOptions GameSceneRun(std::optional<int> level = std::nullopt);

// Applies RunOptions at construction, in this order: the values that outlive a scene, the store,
// the saved values, the random generator's seed, the clocks. The destructor (after the run's world is gone)
// stops the sandbox ad network, puts the real clocks and the ads' build mode back and drops queued actions.
// One at a time, main thread.
class RunSetup {
 public:
  explicit RunSetup(RunOptions options = {});
  ~RunSetup();
  RunSetup(const RunSetup&) = delete;
  RunSetup& operator=(const RunSetup&) = delete;

 private:
  bool developmentBuild_ = false;
};

// Puts back the values that outlive a scene (run score, static flags, gravity, ad pacing, the ad
// caches, the publisher and remote settings, input, the analytics and social SDKs' start-up and
// counts, queued actions), so a new run in the
// same process starts as a fresh program would. RunSetup calls it first.
void ResetRunState();
