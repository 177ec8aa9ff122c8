/*
 * Keeps pools of ad units, one per key, and moves units through them. A fetch purges expired units
 * and, below capacity, creates one through the vendor, pools it and starts its load. dispatch
 * takes a loaded unit out, which frees its place for a later fetch, and show hands that unit a
 * relay to the caller's callback. The registry is guarded by loc and each pool by its own
 * mutexLoad.
 */
#include "ads/orv_mediation.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/log.h"

std::shared_ptr<Orv_Mediation> Orv_Mediation::getMediation(std::string_view key) {
  return getMediation(key, 10);
}

// Lookup and insertion share one lock, so two threads cannot register two caches for a key. For a
// key already present size is ignored and the first capacity stays.
std::shared_ptr<Orv_Mediation> Orv_Mediation::getMediation(std::string_view key, int32_t size) {
  std::lock_guard lock(loc);
  auto it = mediations.find(key);
  if (it != mediations.end()) return it->second;
  if (size < 0) {
    rf::Debug::LogWarning(fmt::format("Orv_Mediation {}: capacity {} is negative; using 0", key, size));
    size = 0;
  }
  // The constructor is private, which rules out make_shared; shared ownership is needed for
  // weak_from_this.
  std::shared_ptr<Orv_Mediation> cache(new Orv_Mediation(size));
  mediations.emplace(std::string(key), cache);
  return cache;
}

bool Orv_Mediation::containsMediation(std::string_view key) {
  std::lock_guard lock(loc);
  return mediations.find(key) != mediations.end();
}

void Orv_Mediation::clearAll() {
  // Outlives the lock, so the caches and their units are destroyed after loc is released.
  decltype(mediations) dropped;
  {
    std::lock_guard lock(loc);
    dropped.swap(mediations);
  }
  Orv_AdImplement::releaseShown();
}

void Orv_Mediation::fetch(std::shared_ptr<Orv_AdBehaviour> adBehaviour) {
  refill(std::move(adBehaviour), std::nullopt);
}

void Orv_Mediation::fetchBySize(std::shared_ptr<Orv_AdBehaviour> adBehaviour,
                                std::optional<rf::ads::AdSize> adSize) {
  refill(std::move(adBehaviour), adSize);
}

void Orv_Mediation::refill(std::shared_ptr<Orv_AdBehaviour> adBehaviour,
                           std::optional<rf::ads::AdSize> adSize) {
  std::vector<std::shared_ptr<Orv_AdImplement>> purged;  // released after the lock
  std::lock_guard lock(mutexLoad);
  // The index stays put after an erase, because the next unit has moved into that place.
  for (size_t i = 0; i < ads.size();) {
    if (ads[i]->isExpired()) {
      purged.push_back(std::move(ads[i]));
      ads.erase(ads.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  // Units still loading count too: with a capacity of 2, one loading and one loaded stop a further
  // load.
  if (static_cast<int64_t>(ads.size()) >= caches) {
    rf::Debug::Log("fetch nut full size");
    return;
  }
  // A cache without a usable vendor has nothing to start; refusing here keeps a misconfigured
  // kind from crashing the SDK thread.
  std::shared_ptr<Orv_AdImplement> ad = target ? target->createAd(adSize) : nullptr;
  if (!ad) {
    rf::Debug::LogError("Orv_Mediation: no vendor for this cache; nothing loaded");
    return;
  }
  // Pooled before the load starts, so a callback arriving during the call already finds it; on
  // this same thread the re-entrant lock lets it in.
  ads.push_back(ad);
  ad->load(std::make_shared<AdBehaviorImp2>(std::move(adBehaviour), weak_from_this()));
}

bool Orv_Mediation::isReady() {
  std::lock_guard lock(mutexLoad);
  return std::any_of(ads.begin(), ads.end(), [](const auto& ad) { return ad->isLoaded(); });
}

std::shared_ptr<Orv_AdImplement> Orv_Mediation::dispatch() {
  std::lock_guard lock(mutexLoad);
  for (auto it = ads.begin(); it != ads.end(); ++it) {
    if ((*it)->isLoaded()) {
      // Ownership passes to the caller, and the pool forgets the unit.
      auto ad = std::move(*it);
      ads.erase(it);
      return ad;
    }
  }
  return nullptr;
}

// Matches by pointer; a unit already dispatched or purged is simply not found.
void Orv_Mediation::remove(const std::shared_ptr<Orv_AdImplement>& ad) {
  std::lock_guard lock(mutexLoad);
  ads.erase(std::remove(ads.begin(), ads.end(), ad), ads.end());
}

void Orv_Mediation::show(std::shared_ptr<Orv_AdBehaviour> adBehaviour) {
  // With nothing loaded the callback is dropped without being called, and no load is started.
  if (auto ad = dispatch())
    ad->show(std::make_shared<AdBehaviorImp2>(std::move(adBehaviour), weak_from_this()));
}

int Orv_Mediation::pooled() {
  std::lock_guard lock(mutexLoad);
  return static_cast<int>(ads.size());
}

// --- relay ------------------------------------------------------------------------------------

void Orv_Mediation::AdBehaviorImp2::onAdError(Sender sender, const rf::ads::EventArgs& args) {
  // The sender may be null and is then logged as such; a null inner ends the chain here.
  rf::Debug::Log(std::string(sender ? sender->TypeName() : "null"));
  if (inner) inner->onAdError(sender, args);
}
void Orv_Mediation::AdBehaviorImp2::onAdError(Sender sender, const rf::ads::AdFailedToLoadEventArgs& args) {
  rf::Debug::Log(std::string(sender ? sender->TypeName() : "null"));
  if (inner) inner->onAdError(sender, args);
}
void Orv_Mediation::AdBehaviorImp2::onAdError(Sender sender, const rf::ads::AdErrorEventArgs& args) {
  rf::Debug::Log(std::string(sender ? sender->TypeName() : "null"));
  if (inner) inner->onAdError(sender, args);
}
