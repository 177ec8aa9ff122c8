/*
 * Maps a vendor's kind to the ad unit class that serves it; both banner kinds share one class, and
 * the size matters to them alone.
 */
#include "ads/orv_vendor.h"

#include "ads/orv_banner.h"
#include "ads/orv_interstitial.h"
#include "ads/orv_reward_video.h"

std::shared_ptr<Orv_AdImplement> Orv_Vendor::createAd(std::optional<rf::ads::AdSize> size) const {
  switch (type) {
    case Loading_Banner:
    case Banner:
      return std::make_shared<Orv_Banner>(id, kTimeoutLoadingMs, kTimeoutLoadedMs, size);
    case Interstitial:
      return std::make_shared<Orv_Interstitial>(id, kTimeoutLoadingMs, kTimeoutLoadedMs);
    case RewardedVideo:
      return std::make_shared<Orv_RewardVideo>(id, kTimeoutLoadingMs, kTimeoutLoadedMs);
  }
  // Reached only if type holds a number outside the four kinds.
  return nullptr;
}
