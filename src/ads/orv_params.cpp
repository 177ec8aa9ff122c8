/*
 * Turns the text of the ads file into an AdsFile. LoadAdsFile reads the file under the size limit
 * and passes the text to ParseAdsFile, which parses it under the size and nesting limits and hands
 * each known top-level section to its own reader. Orv_Params::FromJson fills one platform's
 * record, and the small Read helpers check the type of each value. Inside a record a bad value
 * costs only itself: it is logged and the default stays. A file that cannot be read or parsed
 * gives an AdsFile whose read is still false.
 */
#include "ads/orv_params.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/json_document.h"
#include "platform/log.h"

namespace {

using nlohmann::json;

// The ads file is content anyone may edit: its size and nesting are limited before it is parsed.
constexpr rf::DocumentLimits kAdsFileLimits{.maxBytes = size_t{1} << 20, .maxDepth = 16};

void Warn(std::string_view source, const std::string& what) {
  rf::Debug::LogWarning(fmt::format("Ads config ({}): {}", source, what));
}

void ReadText(const json& v, std::string_view source, const std::string& key, std::string& out) {
  if (v.is_string())
    out = v.get<std::string>();
  else
    Warn(source, fmt::format("\"{}\" is not a text; ignored", key));
}

// Only JSON true and false count: 1 or "true" is refused. The Enable flags start as false, so a
// mistyped one leaves its kind switched off.
void ReadFlag(const json& v, std::string_view source, const std::string& key, bool& out) {
  if (v.is_boolean())
    out = v.get<bool>();
  else
    Warn(source, fmt::format("\"{}\" is not true or false; kept {}", key, out));
}

void ReadCaches(const json& v, std::string_view source, const std::string& key, int32_t& out) {
  // To the JSON library 2.0 is a floating-point number, not an integer, so it is refused here and
  // out keeps its default.
  if (!v.is_number_integer()) {
    Warn(source, fmt::format("\"{}\" is not a whole number; kept {}", key, out));
    return;
  }
  // Read as 64 bits so that the limits are applied before narrowing: 3000000000 becomes 50 and -2
  // becomes 0, while a direct 32-bit read could wrap. After the clamp the cast below cannot lose
  // anything.
  const int64_t n = v.get<int64_t>();
  const int64_t clamped = std::clamp<int64_t>(n, 0, Orv_Params::kMaxCaches);
  if (clamped != n)
    Warn(source,
         fmt::format("\"{}\" = {} is outside 0..{}; using {}", key, n, Orv_Params::kMaxCaches, clamped));
  out = static_cast<int32_t>(clamped);
}

}  // namespace

Orv_Params Orv_Params::FromJson(const json& obj, std::string_view source) {
  Orv_Params p;
  if (!obj.is_object()) {
    Warn(source, "the record is not an object; defaults used");
    return p;
  }
  // Walks the keys that are present instead of looking up the expected ones, so a misspelt key
  // gets reported and an absent one leaves its default untouched.
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    const std::string& k = it.key();
    const json& v = it.value();
    if (k == "App_ID")
      ReadText(v, source, k, p.App_ID);
    else if (k == "Loading_Banner_ID")
      ReadText(v, source, k, p.Loading_Banner_ID);
    else if (k == "Banner_ID")
      ReadText(v, source, k, p.Banner_ID);
    else if (k == "Inter_ID")
      ReadText(v, source, k, p.Inter_ID);
    else if (k == "Reward_ID")
      ReadText(v, source, k, p.Reward_ID);
    else if (k == "loading_banner_Enable")
      ReadFlag(v, source, k, p.loading_banner_Enable);
    else if (k == "banner_Enable")
      ReadFlag(v, source, k, p.banner_Enable);
    else if (k == "inter_Enable")
      ReadFlag(v, source, k, p.inter_Enable);
    else if (k == "reward_Enable")
      ReadFlag(v, source, k, p.reward_Enable);
    else if (k == "loading_banner_caches")
      ReadCaches(v, source, k, p.loading_banner_caches);
    else if (k == "banner_caches")
      ReadCaches(v, source, k, p.banner_caches);
    else if (k == "inter_caches")
      ReadCaches(v, source, k, p.inter_caches);
    else if (k == "reward_caches")
      ReadCaches(v, source, k, p.reward_caches);
    else
      Warn(source, fmt::format("unknown key \"{}\" ignored", k));
  }
  return p;
}

AdsFile ParseAdsFile(std::string_view text, std::string_view source) {
  AdsFile file;
  json doc;
  std::string problem;
  // A text that parses but whose top level is, say, an array also ends here; file is returned with
  // no records and read still false.
  if (!rf::ParseJsonDocument(text, kAdsFileLimits, doc, problem) || !doc.is_object()) {
    rf::Debug::LogError(fmt::format("Ads config ({}): malformed ({}); advertising stays off", source,
                                    problem.empty() ? "not an object" : problem));
    return file;
  }
  // Set before the sections are read, so a bad section does not undo it. For example {"android":
  // 5} gives read true and an android record made of defaults, with all four kinds off.
  file.read = true;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() == "android")
      file.android = Orv_Params::FromJson(it.value(), fmt::format("{} android", source));
    else if (it.key() == "ios")
      file.ios = Orv_Params::FromJson(it.value(), fmt::format("{} ios", source));
    else if (it.key() == "network")
      rf::ads::ApplyNetworkJson(file.network, it.value(), source);
    else
      Warn(source, fmt::format("unknown key \"{}\" ignored", it.key()));
  }
  return file;
}

AdsFile LoadAdsFile(const std::string& path) {
  std::string text, problem;
  if (!rf::ReadDocumentFile(path, kAdsFileLimits.maxBytes, text, problem)) {
    rf::Debug::LogError(fmt::format("Ads config {} {}; advertising stays off", path,
                                    problem == "cannot be read" ? "not found" : problem));
    return {};
  }
  // The path serves as the source, so a warning about a platform record names both the file and
  // the section.
  return ParseAdsFile(text, path);
}
