#pragma once
// The device language, as the operating system reports it: the locale environment on the
// desktop (LC_ALL, then LC_MESSAGES, then LANG), the browser's language in the web build, or
// an override set by the program (--language) or a test.
#include <optional>
#include <string>
#include <string_view>

namespace rf {

enum class SystemLanguage {
  English,
  German,
  Italian,
  Spanish,
  Portuguese,
  Japanese,
  Chinese,  // no script or region given
  ChineseSimplified,
  ChineseTraditional,
  French,
  Russian,
  Unknown,  // any other language
};

// The language a locale or language tag names: "pt_BR.UTF-8", "de-DE", "zh_TW", "zh-Hans", "ja",
// "C". Case-insensitive; "C", "POSIX" and "" are English; an unlisted language is Unknown.
// nullopt when the text is not a locale at all (it has no letters up front, or odd characters).
std::optional<SystemLanguage> LanguageFromLocale(std::string_view locale);

// The device language: the override when one is set, else the platform's. Main thread.
SystemLanguage DeviceLanguage();

// The text the platform reports (the locale or the browser tag), or "" when it reports none.
std::string PlatformLocale();

// Makes DeviceLanguage return language until cleared (nullopt). Main thread.
void SetDeviceLanguageOverride(std::optional<SystemLanguage> language);

}  // namespace rf
