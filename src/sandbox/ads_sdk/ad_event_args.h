#pragma once
// Arguments the ads SDK passes with its events. Plain values.
#include <string>

namespace rf::ads {

// Events that carry nothing (loaded, opening, closed, left application).
struct EventArgs {};

// A banner or interstitial load that failed.
struct AdFailedToLoadEventArgs {
  std::string message;
};

// A rewarded ad that failed to load or to show.
struct AdErrorEventArgs {
  std::string message;
};

// What a rewarded ad grants.
struct Reward {
  std::string type;
  double amount = 0;
};

}  // namespace rf::ads
