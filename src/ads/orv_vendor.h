#pragma once
// The factory a cache uses to make new ad unit instances of one kind for one ad unit id.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ads/orv_ad_implement.h"

class Orv_Vendor {
 public:
  enum AdType : int32_t { Loading_Banner = 0, Banner = 1, Interstitial = 2, RewardedVideo = 3 };

  std::string id;
  AdType type;

  Orv_Vendor(std::string adUnitId, AdType adType) : id(std::move(adUnitId)), type(adType) {}

  // A new instance of this vendor's kind (size: banners only; absent = standard banner), or null
  // for an unknown kind. Any thread.
  std::shared_ptr<Orv_AdImplement> createAd(std::optional<rf::ads::AdSize> size) const;

  // Loading and loaded lifetimes of every instance: 10 minutes and 1 hour.
  static constexpr int64_t kTimeoutLoadingMs = 600000;
  static constexpr int64_t kTimeoutLoadedMs = 3600000;
};
