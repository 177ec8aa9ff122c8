/*
 * Turns network settings, given as a JSON object or as one key=value option, into changes on an
 * AdNetworkConfig. ApplyNetworkJson walks the top-level keys and hands the banner, interstitial
 * and rewarded objects to ApplyKind, whose readers check a value before storing it.
 * ApplyNetworkOption builds a small JSON patch and sends it down the same path, so both inputs
 * obey the same limits. They differ in what a complaint does: from JSON it is logged and the
 * remaining keys still apply, from an option it refuses the change. The per-thread pointer
 * collected switches Warn between the two.
 */
#include "sandbox/ads_sdk/ad_network_config.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace rf::ads {
namespace {

using nlohmann::json;

// While an option from the command line is applied, problems are collected here instead of
// logged: a value typed by hand that is out of range is refused, not quietly clamped.
thread_local std::vector<std::string>* collected = nullptr;

// Being thread-local, collected diverts only the thread that is applying an option; other threads
// reading settings at that moment still log.
void Warn(std::string_view source, const std::string& what) {
  if (collected) {
    collected->push_back(what);
    return;
  }
  Debug::LogWarning(fmt::format("Ads network config ({}): {}", source, what));
}

// Returns false and leaves out alone when v is not a finite number. A value below min still counts
// as read: -5 with min 0 stores 0, warns and returns true.
bool ReadInt(const json& v, std::string_view source, const std::string& key, int64_t& out, int64_t min) {
  if (!v.is_number()) {
    Warn(source, fmt::format("\"{}\" is not a number; kept {}", key, out));
    return false;
  }
  const double d = v.get<double>();
  if (!std::isfinite(d)) {
    Warn(source, fmt::format("\"{}\" is not finite; kept {}", key, out));
    return false;
  }
  // Clamping comes before the cast because converting a double outside the int64_t range is
  // undefined. The bound 9.0e15 is also under 2^53, up to which doubles hold whole numbers
  // exactly. The cast drops fractions, so 2.7 becomes 2.
  int64_t value = static_cast<int64_t>(std::clamp(d, -9.0e15, 9.0e15));
  if (value < min) {
    Warn(source, fmt::format("\"{}\" = {} is below {}; using {}", key, value, min, min));
    value = min;
  }
  out = value;
  return true;
}

void ReadRate(const json& v, std::string_view source, const std::string& key, double& out) {
  if (!v.is_number() || !std::isfinite(v.get<double>())) {
    Warn(source, fmt::format("\"{}\" is not a number; kept {}", key, out));
    return;
  }
  const double d = v.get<double>();
  // 1.5 is stored as 1 and -0.2 as 0. Both warn, so the same value given as an option is refused.
  const double clamped = std::clamp(d, 0.0, 1.0);
  if (clamped != d) Warn(source, fmt::format("\"{}\" = {} is outside 0..1; using {}", key, d, clamped));
  out = clamped;
}

// Writes out only on an exact, case-sensitive match, so a caller can still name the mode it kept.
bool ParseRewardMode(std::string_view text, RewardMode& out) {
  if (text == "before_close")
    out = RewardMode::BeforeClose;
  else if (text == "close_without")
    out = RewardMode::CloseWithout;
  else if (text == "twice")
    out = RewardMode::Twice;
  else
    return false;
  return true;
}

void ApplyKind(AdKindBehaviour& kind, const json& obj, std::string_view source, const std::string& name) {
  if (!obj.is_object()) {
    Warn(source, fmt::format("\"{}\" is not an object; ignored", name));
    return;
  }
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    const std::string key = name + "." + it.key();
    const json& v = it.value();
    if (it.key() == "loadLatencyMinMs")
      ReadInt(v, source, key, kind.loadLatencyMinMs, 0);
    else if (it.key() == "loadLatencyMaxMs")
      ReadInt(v, source, key, kind.loadLatencyMaxMs, 0);
    else if (it.key() == "loadLatencyMs") {
      // Read into a local so that a bad value leaves both bounds alone. The default nlohmann::json
      // object iterates in key order, which puts loadLatencyMs after loadLatencyMaxMs and
      // loadLatencyMinMs, so the fixed latency wins when all three are given.
      int64_t fixed = kind.loadLatencyMinMs;
      if (ReadInt(v, source, key, fixed, 0)) kind.loadLatencyMinMs = kind.loadLatencyMaxMs = fixed;
    } else if (it.key() == "fillRate")
      ReadRate(v, source, key, kind.fillRate);
    else if (it.key() == "showFailRate")
      ReadRate(v, source, key, kind.showFailRate);
    else if (it.key() == "leaveRate")
      ReadRate(v, source, key, kind.leaveRate);
    else if (it.key() == "showDurationMs")
      ReadInt(v, source, key, kind.showDurationMs, 0);
    else if (it.key() == "failureMessages") {
      std::vector<std::string> messages;
      if (v.is_array())
        for (const auto& m : v)
          if (m.is_string()) messages.push_back(m.get<std::string>());
      // Entries that are not strings are skipped; one usable text is enough to replace the whole
      // list. An empty result is rejected so that a failed load still has a message to draw.
      if (messages.empty())
        Warn(source, fmt::format("\"{}\" holds no texts; kept the old ones", key));
      else
        kind.failureMessages = std::move(messages);
    } else if (it.key() == "rewardMode") {
      // The type test must stay first: get<std::string>() throws on a value that is not a string.
      if (!v.is_string() || !ParseRewardMode(v.get<std::string>(), kind.rewardMode))
        Warn(source, fmt::format("\"{}\" must be before_close, close_without or twice; kept {}", key,
                                 RewardModeName(kind.rewardMode)));
    } else {
      Warn(source, fmt::format("unknown key \"{}\" ignored", key));
    }
  }
  // Compared after the loop, when both bounds are final. With the defaults 50 to 300, a minimum of
  // 500 alone lifts the maximum to 500; as an option it is refused, so there raise the maximum
  // first.
  if (kind.loadLatencyMaxMs < kind.loadLatencyMinMs) {
    Warn(source,
         fmt::format("\"{}.loadLatencyMaxMs\" is below the minimum; using {}", name, kind.loadLatencyMinMs));
    kind.loadLatencyMaxMs = kind.loadLatencyMinMs;
  }
}

}  // namespace

std::string_view RewardModeName(RewardMode mode) {
  switch (mode) {
    case RewardMode::BeforeClose:
      return "before_close";
    case RewardMode::CloseWithout:
      return "close_without";
    case RewardMode::Twice:
      return "twice";
  }
  return "before_close";
}

// True means only that obj was an object; keys inside it may still have been skipped or clamped
// with a warning.
bool ApplyNetworkJson(AdNetworkConfig& config, const json& obj, std::string_view source) {
  if (!obj.is_object()) {
    Warn(source, "the network settings are not an object; defaults kept");
    return false;
  }
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    const std::string& key = it.key();
    const json& v = it.value();
    if (key == "banner")
      ApplyKind(config.banner, v, source, key);
    else if (key == "interstitial")
      ApplyKind(config.interstitial, v, source, key);
    else if (key == "rewarded")
      ApplyKind(config.rewarded, v, source, key);
    else if (key == "seed") {
      // Parsed non-negative integers are stored as unsigned, but JSON built in code may hold them
      // as signed, hence the second test. A float such as 7.0 is refused.
      if (v.is_number_unsigned() || (v.is_number_integer() && v.get<int64_t>() >= 0))
        config.seed = v.get<uint64_t>();
      else
        Warn(source, fmt::format("\"seed\" must be a whole number >= 0; kept {}", config.seed));
    } else if (key == "density") {
      if (v.is_number() && v.get<double>() > 0 && v.get<double>() <= 16)
        config.density = v.get<float>();
      else
        Warn(source, fmt::format("\"density\" must be in (0, 16]; kept {}", config.density));
    } else if (key == "screenWidthPx") {
      int64_t w = config.screenWidthPx;
      // The lower limit of 1 warns, while the cap at 100000 is applied silently and keeps the cast
      // to int in range.
      if (ReadInt(v, source, key, w, 1))
        config.screenWidthPx = static_cast<int>(std::min<int64_t>(w, 100000));
    } else if (key == "rewardType") {
      if (v.is_string())
        config.rewardType = v.get<std::string>();
      else
        Warn(source, "\"rewardType\" is not a text; kept");
    } else if (key == "rewardAmount") {
      if (v.is_number() && std::isfinite(v.get<double>()))
        config.rewardAmount = v.get<double>();
      else
        Warn(source, "\"rewardAmount\" is not a number; kept");
    } else {
      Warn(source, fmt::format("unknown key \"{}\" ignored", key));
    }
  }
  return true;
}

bool ApplyNetworkOption(AdNetworkConfig& config, std::string_view option, std::string* problem) {
  const auto refuse = [&](const std::string& why) {
    if (problem)
      *problem = why;
    else
      Warn("option", why);
    return false;
  };
  const auto eq = option.find('=');
  // Only the first equals sign splits the option, so the value may contain more of them. An empty
  // key is refused here too.
  if (eq == std::string_view::npos || eq == 0) return refuse(fmt::format("\"{}\" is not key=value", option));
  if (eq + 1 == option.size()) return refuse(fmt::format("\"{}\" has no value", option));
  const std::string path(option.substr(0, eq));
  const std::string text(option.substr(eq + 1));
  // Numbers, quoted texts and arrays arrive as JSON. As a result rewardType=7 is a number and is
  // refused, while rewardType="7" with the quotes is a text.
  json value = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) value = text;  // a bare word: take it as text (reward modes)
  json patch;
  // Only the first dot splits the path: rewarded.fillRate=0.5 becomes {"rewarded": {"fillRate":
  // 0.5}}, and any later dot stays in the inner key.
  const auto dot = path.find('.');
  if (dot == std::string::npos) {
    patch[path] = value;
  } else {
    patch[path.substr(0, dot)][path.substr(dot + 1)] = value;
  }
  // Applied to a copy first: a refused option changes nothing.
  AdNetworkConfig applied = config;
  std::vector<std::string> problems;
  collected = &problems;
  ApplyNetworkJson(applied, patch, "option");
  // Must be reset before refuse runs: with a null problem, refuse calls Warn, which would
  // otherwise add to the list instead of logging. The pointer also must not outlive the local
  // vector.
  collected = nullptr;
  if (!problems.empty()) return refuse(problems.front());
  config = std::move(applied);
  return true;
}

}  // namespace rf::ads
