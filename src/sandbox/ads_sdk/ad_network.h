#pragma once
// The sandbox ad network: the process-wide core of the ads SDK stand-in. It owns the SDK's event
// thread (in the browser build, a pump on the main loop); ad objects post their work here and every SDK event
// is raised on that thread, one at a time, in due-time order. Loads fill, fail and take time as the
// configuration says, drawn from the network's own seeded generator (so a seed and a sequence of requests
// give the same run).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "sandbox/ads_sdk/ad_network_config.h"

namespace rf::ads {

enum class AdKind { Banner, Interstitial, Rewarded };

// What a load will do, drawn on the event thread.
struct LoadOutcome {
  int64_t latencyMs = 0;
  bool filled = true;
  std::string message;  // failure text when not filled
};

// What showing a loaded full-screen ad will do, drawn on the event thread.
struct ShowOutcome {
  bool failed = false;
  std::string message;
  bool leaves = false;  // the player leaves the app from the ad
  int64_t durationMs = 0;
  RewardMode rewardMode = RewardMode::BeforeClose;
};

namespace Network {

// Replaces the configuration and reseeds the generator. Any thread; applies to work posted later.
void Configure(const AdNetworkConfig& config);
// A copy of the configuration in force. Any thread.
AdNetworkConfig Config();
// Initialises the SDK for an application id and starts the event thread. Any thread; logged once.
void Initialize(std::string_view appId);
bool IsInitialized();
// Stops the event thread, drops every pending event and forgets the application id (program end,
// test teardown). Not from the event thread.
void Shutdown();

// Runs task on the event thread after delayMs (0: as soon as possible). Tasks due at the same time
// run in posting order. Any thread. Used by the ad objects.
void Post(int64_t delayMs, std::function<void()> task);
// True on the event thread.
bool OnEventThread();
// Draws a load's outcome / a show's outcome for kind. Event thread only.
LoadOutcome DrawLoad(AdKind kind);
ShowOutcome DrawShow(AdKind kind);

// While held, the event thread raises nothing (pending work waits). Any thread; for tests that
// need to act between a request and its answer.
void SetHeld(bool held);
// Waits until no work is pending or running, up to timeoutMs of real time; true when idle.
// Not from the event thread. Without threads it runs what is due now instead and never waits.
bool WaitIdle(int64_t timeoutMs);
// Without threads (the browser build) the event "thread" is this pump: it raises every event due
// now on the calling thread. The frame loop calls it once a frame; it does nothing where the
// network has a thread of its own. Main thread.
void Pump();
// Virtual time, for runs that must repeat exactly (the simulation): due times follow a clock that
// only AdvanceVirtualTime moves, and the event thread runs due work only inside WaitIdle, which
// returns once nothing is due at the present. Switch before any work is posted. Any thread.
void UseVirtualTime(int64_t startMs);
void AdvanceVirtualTime(int64_t deltaMs);
void UseRealTime();
// Number of SDK events raised so far (for benchmarks and tests). Any thread.
uint64_t EventsRaised();
// Counts one raised event. Event thread (the ad objects call it).
void CountEvent();

}  // namespace Network
}  // namespace rf::ads
