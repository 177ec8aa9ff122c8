#pragma once
// The cache of one kind of advertisement: a small pool of ad unit instances for one ad unit id.
// Refills purge expired instances and start at most one new load; loaded instances are handed
// out oldest first. Caches are registered process-wide under a key and live until the process ends.
//
// Locks (re-entrant): `loc` guards the dictionary, each cache's `mutexLoad` guards its pool. The
// order across the advertising layer is: a cache's mutexLoad, then the wrapper's sync, then loc.
// Refill, dispatch, isReady and remove may run on the main thread and on the ads SDK's thread.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/orv_ad_behaviour.h"
#include "ads/orv_ad_implement.h"
#include "ads/orv_vendor.h"

class Orv_Mediation : public std::enable_shared_from_this<Orv_Mediation> {
 public:
  class AdBehaviorImp2;

  static inline std::recursive_mutex loc;
  static inline std::map<std::string, std::shared_ptr<Orv_Mediation>, std::less<>> mediations;

  int32_t caches;                                     // capacity, loading or loaded
  std::vector<std::shared_ptr<Orv_AdImplement>> ads;  // creation order; guarded by mutexLoad
  std::optional<Orv_Vendor> target;                   // set once at start-up
  std::recursive_mutex mutexLoad;

  // The cache of key, registered with capacity 10 (or size) when missing. Any thread; never null.
  static std::shared_ptr<Orv_Mediation> getMediation(std::string_view key);
  static std::shared_ptr<Orv_Mediation> getMediation(std::string_view key, int32_t size);
  static bool containsMediation(std::string_view key);
  // Forgets every cache and lets go of the shown instances still kept (test teardown and program
  // end only, with the ads SDK shut down first: no close will come for them).
  static void clearAll();

  int32_t getSizeOfCaches() const { return caches; }
  void setVendor(Orv_Vendor vendor) { target = std::move(vendor); }
  // Refill step: purge expired instances; start one load when below capacity.
  void fetch(std::shared_ptr<Orv_AdBehaviour> adBehaviour);
  void fetchBySize(std::shared_ptr<Orv_AdBehaviour> adBehaviour, std::optional<rf::ads::AdSize> adSize);
  // True when some pooled instance is loaded (nothing purged or started).
  bool isReady();
  // Takes the oldest loaded instance out of the pool; null when none is loaded.
  std::shared_ptr<Orv_AdImplement> dispatch();
  void remove(const std::shared_ptr<Orv_AdImplement>& ad);
  // dispatch, then show what it gave with a relay to adBehaviour.
  void show(std::shared_ptr<Orv_AdBehaviour> adBehaviour);

  // Number of pooled instances (tests and tools). Any thread.
  int pooled();

  Orv_Mediation(const Orv_Mediation&) = delete;
  Orv_Mediation& operator=(const Orv_Mediation&) = delete;

 private:
  explicit Orv_Mediation(int32_t capacity) : caches(capacity) {}  // caches exist through getMediation
  void refill(std::shared_ptr<Orv_AdBehaviour> adBehaviour, std::optional<rf::ads::AdSize> adSize);
};

// Relays between a pooled instance and the caller's callback; keeps no state of its own.
// The cache is held weakly: the cache owns its instances, each instance's SDK object holds its
// relay, and that relay holds this one, so a strong reference here would keep a cleared cache,
// its instances and their SDK objects alive for ever.
class Orv_Mediation::AdBehaviorImp2 : public Orv_AdBehaviourRelay {
 public:
  std::shared_ptr<Orv_AdBehaviour> inner;  // may be null
  std::weak_ptr<Orv_Mediation> mediation;  // the cache that made this relay

  AdBehaviorImp2(std::shared_ptr<Orv_AdBehaviour> innerBehaviour, std::weak_ptr<Orv_Mediation> owner)
      : inner(std::move(innerBehaviour)), mediation(std::move(owner)) {}

  Orv_AdBehaviour* Next() const override { return inner.get(); }
  // Errors are logged with the sender's type, then passed on.
  void onAdError(Sender sender, const rf::ads::EventArgs& args) override;
  void onAdError(Sender sender, const rf::ads::AdFailedToLoadEventArgs& args) override;
  void onAdError(Sender sender, const rf::ads::AdErrorEventArgs& args) override;
};
