#pragma once
// The advertising configuration of one platform, and the ads file that holds it: the "android"
// and "ios" records and the sandbox network's behaviour ("network").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "sandbox/ads_sdk/ad_network_config.h"

struct Orv_Params {
  std::string App_ID;  // application id for the ads SDK's initialisation
  std::string Loading_Banner_ID;
  std::string Banner_ID;
  std::string Inter_ID;
  std::string Reward_ID;
  bool loading_banner_Enable = false;
  bool banner_Enable = false;
  bool inter_Enable = false;
  bool reward_Enable = false;
  int32_t loading_banner_caches = 1;
  int32_t banner_caches = 1;
  int32_t inter_caches = 1;
  int32_t reward_caches = 1;

  // Capacities above this are cut to it: a cache that large would only flood the SDK with loads.
  static constexpr int32_t kMaxCaches = 50;

  // Reads the keys present in json onto a default record; unknown keys and bad values are logged
  // (with source) and skipped, negative or huge capacities clamped to 0..kMaxCaches.
  static Orv_Params FromJson(const nlohmann::json& json, std::string_view source);
};

struct AdsFile {
  std::optional<Orv_Params> android;
  std::optional<Orv_Params> ios;
  rf::ads::AdNetworkConfig network;
  bool read = false;  // the file was found and parsed
};

// Reads the ads file at path. A missing or malformed file gives no records and the default
// network (one logged line); the game then runs with advertising off. Main thread.
AdsFile LoadAdsFile(const std::string& path);
// The same, from text already read (tests, tools).
AdsFile ParseAdsFile(std::string_view text, std::string_view source);
