#pragma once
// Common base of the ads SDK's ad objects: what an event's sender is.
#include <string_view>

namespace rf::ads {

class AdObject {
 public:
  virtual ~AdObject() = default;
  // The class name of the SDK object ("BannerView", "InterstitialAd", "RewardedAd"). Any thread.
  virtual std::string_view TypeName() const = 0;
};

}  // namespace rf::ads
