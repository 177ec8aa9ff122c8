/*
 * DeviceLanguage returns the override if there is one, else it fetches the platform's locale text
 * and parses it. Parsing lowercases the text, drops the code set, and splits the language from any
 * script or region at the first underscore or hyphen. The override is a function-local static
 * without a lock, so setting and reading it must stay on one thread.
 */
#include "platform/device_language.h"

#include <cctype>
#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// The browser's preferred language ("" under node, which has no navigator) into buf.
// clang-format off
EM_JS(void, rf_browser_language, (char* buf, int size), {
  var s = (typeof navigator == "undefined") ? "" : (navigator.language || "");
  stringToUTF8(s, buf, size);
});
// clang-format on
#endif

namespace rf {
namespace {

std::optional<SystemLanguage>& Override() {
  static std::optional<SystemLanguage> value;
  return value;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for negative values other than EOF, which a plain char above 127 can be,
  // hence the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::optional<SystemLanguage> LanguageFromLocale(std::string_view locale) {
  // Drop the code set and modifier: "pt_BR.UTF-8@euro" -> "pt_BR".
  const size_t cut = locale.find_first_of(".@");
  // With neither mark present cut is npos and substr keeps the whole text.
  std::string tag = Lower(locale.substr(0, cut));
  if (tag.empty() || tag == "c" || tag == "posix") return SystemLanguage::English;
  for (char c : tag)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return std::nullopt;
  const size_t sep = tag.find_first_of("_-");
  const std::string lang = tag.substr(0, sep);
  // "zh-Hant-HK" gives lang "zh" and rest "hant-hk"; a bare "ja" leaves rest empty.
  const std::string rest = sep == std::string::npos ? "" : tag.substr(sep + 1);
  if (lang.size() < 2 || lang.size() > 3) return std::nullopt;
  for (char c : lang)
    if (!std::isalpha(static_cast<unsigned char>(c))) return std::nullopt;
  if (lang == "en") return SystemLanguage::English;
  if (lang == "de") return SystemLanguage::German;
  if (lang == "it") return SystemLanguage::Italian;
  if (lang == "es") return SystemLanguage::Spanish;
  if (lang == "pt") return SystemLanguage::Portuguese;
  if (lang == "ja") return SystemLanguage::Japanese;
  if (lang == "fr") return SystemLanguage::French;
  if (lang == "ru") return SystemLanguage::Russian;
  if (lang == "zh") {
    // Script subtags decide; else the region: Taiwan, Hong Kong and Macao write traditional.
    if (rest.find("hant") != std::string::npos) return SystemLanguage::ChineseTraditional;
    if (rest.find("hans") != std::string::npos) return SystemLanguage::ChineseSimplified;
    // Only the first subtag counts as the region: "tw" from "zh_TW.UTF-8".
    const std::string region = rest.substr(0, rest.find_first_of("_-"));
    if (region == "tw" || region == "hk" || region == "mo") return SystemLanguage::ChineseTraditional;
    if (region == "cn" || region == "sg" || region == "my") return SystemLanguage::ChineseSimplified;
    return SystemLanguage::Chinese;
  }
  return SystemLanguage::Unknown;
}

std::string PlatformLocale() {
#ifdef __EMSCRIPTEN__
  char buf[64] = {};
  rf_browser_language(buf, sizeof buf);
  return buf;
#else
  // A variable set to an empty text counts as unset, so the next name is tried.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(name); v && *v) return v;
  return "";
#endif
}

SystemLanguage DeviceLanguage() {
  if (Override()) return *Override();
  // Text that is no locale and a language that is not listed both end as Unknown here.
  return LanguageFromLocale(PlatformLocale()).value_or(SystemLanguage::Unknown);
}

void SetDeviceLanguageOverride(std::optional<SystemLanguage> language) {
  Override() = language;
}

}  // namespace rf
