#pragma once
// The string table: every text shown in the player's language, looked up by key. Persistent
// manager. The table is the text resource "Localization" (data/localization.csv): one row per
// key, the key then one column per language; it is read once, in the device language.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "managers/base_game_manager.h"
#include "platform/device_language.h"

class LocalizationManager : public BaseGameManager<LocalizationManager> {
  RF_COMPONENT(LocalizationManager)

  static constexpr const char* kNotFound = "String not found!";
  static constexpr const char* kResourceName = "Localization";
  static constexpr int kLanguageCount = 9;  // English, German, Italian, Spanish, Portuguese,
                                            // Japanese, simplified Chinese, French, Russian

  std::optional<std::map<std::string, std::string, std::less<>>> localization;
  int32_t currentLanguage = 0;

  // The text of key with "<<" and ">>" turned into rich-text colour tags; kNotFound when absent.
  std::string GetString(const std::string& key);
  // The text of key with every "XXX" replaced; kNotFound when absent.
  std::string GetString(const std::string& key, const std::string& XXX);
  // The text of key with every "XXX", then every "YYY", replaced; kNotFound when absent.
  std::string GetString(const std::string& key, const std::string& XXX, const std::string& YYY);
  // (Re)builds the table from the resource in the device language. A faulty table is logged
  // in one error line; its faulty rows give their English text (or none).
  void LoadLocalization();
  int32_t GetCurrentLanguage() const { return currentLanguage; }

  // The fields of one line of the table: comma-separated, a field in double quotes may hold
  // commas (its doubled quotes stay doubled), a carriage return ends a field as a comma would.
  static std::vector<std::string> SplitCsvLine(std::string_view line);

  // GetString on the persistent instance; kNotFound when there is none.
  static std::string Text(const std::string& key);
  // The two-argument GetString on the persistent instance; kNotFound when there is none.
  static std::string Text(const std::string& key, const std::string& XXX);

  // The language index (0 to 8) the string table uses for a device language.
  static int32_t LanguageIndex(rf::SystemLanguage language);

 private:
  const std::string* Find(const std::string& key);
};

// What a string table holds and what is wrong with it, for one language column.
struct LocalizationTable {
  std::map<std::string, std::string, std::less<>> entries;
  std::vector<std::string> problems;  // "line 4: expected 10 fields, found 3", in line order
};

// Reads a whole table text in language column `language` (0 to 8). Every row is checked in every
// column (field count, UTF-8, empty texts, empty or repeated keys); a row whose text in that
// column is missing, empty or malformed gets its English text, and is left out when that is
// unusable too. Empty lines are skipped. Pure; never throws.
LocalizationTable ParseLocalizationTable(std::string_view text, int language);

// Replaces every occurrence of from in text by to.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);
