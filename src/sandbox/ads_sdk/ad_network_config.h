#pragma once
// How the sandbox ad network behaves: per kind of ad, how long loads take, how often they fill,
// what failures say, how long a shown ad stays up and how a rewarded ad pays. Read from the
// "network" object of the ads file, and adjustable by "kind.key=value" options. Plain values.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace rf::ads {

// How a shown rewarded ad grants its reward.
enum class RewardMode {
  BeforeClose,   // earned-reward event, then closed
  CloseWithout,  // closed with no earned-reward event
  Twice,         // earned-reward event twice, then closed
};

struct AdKindBehaviour {
  int64_t loadLatencyMinMs = 50;  // a load answers after a latency drawn in [min, max]
  int64_t loadLatencyMaxMs = 300;
  double fillRate = 1.0;                                // chance that a load succeeds, 0 to 1
  std::vector<std::string> failureMessages{"No fill"};  // one is drawn for each failed load
  int64_t showDurationMs = 3000;  // how long a shown full-screen ad stays up before it closes
  double showFailRate = 0.0;      // chance that showing a loaded rewarded ad fails
  double leaveRate = 0.0;         // chance that the player leaves the app from a shown ad
  RewardMode rewardMode = RewardMode::BeforeClose;  // rewarded ads only
};

struct AdNetworkConfig {
  uint64_t seed = 1;
  AdKindBehaviour banner;
  AdKindBehaviour interstitial;
  AdKindBehaviour rewarded;
  float density = 2.0f;     // pixels per dp, for banner sizes in pixels
  int screenWidthPx = 720;  // width of a smart banner, pixels
  std::string rewardType = "coins";
  double rewardAmount = 1;
};

// Applies the keys present in json (an object) to config; unknown keys and bad values are logged
// with source and skipped or clamped, so config always stays usable. Returns false when json is not
// an object. Any thread.
bool ApplyNetworkJson(AdNetworkConfig& config, const nlohmann::json& json, std::string_view source);
// Applies one "kind.key=value" or "key=value" option (value as JSON, or a bare word as text), e.g.
// "rewarded.rewardMode=twice", "interstitial.fillRate=0.5", "seed=7". False when the option cannot
// be read or a value is out of range (config is then unchanged): the reason goes to *problem, or to
// the log when problem is null.
bool ApplyNetworkOption(AdNetworkConfig& config, std::string_view option, std::string* problem = nullptr);
// Text of a reward mode ("before_close", "close_without", "twice").
std::string_view RewardModeName(RewardMode mode);

}  // namespace rf::ads
