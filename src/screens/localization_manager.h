#pragma once
// The string table: every text shown in the player's language, looked up by key. Persistent
// manager. Until the table resource is supplied, a small built-in English table serves.
#include <map>
#include <optional>
#include <string>

#include "managers/base_game_manager.h"

class LocalizationManager : public BaseGameManager<LocalizationManager> {
  RF_COMPONENT(LocalizationManager)

  static constexpr const char* kNotFound = "String not found!";

  std::optional<std::map<std::string, std::string, std::less<>>> localization;
  int32_t currentLanguage = 0;

  // The text of key with "<<" and ">>" turned into rich-text colour tags; kNotFound when absent.
  std::string GetString(const std::string& key);
  // The text of key with every "XXX" replaced; kNotFound when absent.
  std::string GetString(const std::string& key, const std::string& XXX);
  // The text of key with every "XXX", then every "YYY", replaced; kNotFound when absent.
  std::string GetString(const std::string& key, const std::string& XXX, const std::string& YYY);
  void LoadLocalization();
  int32_t GetCurrentLanguage() const { return currentLanguage; }

  // GetString on the persistent instance; kNotFound when there is none.
  static std::string Text(const std::string& key);

 private:
  const std::string* Find(const std::string& key);
};

// Replaces every occurrence of from in text by to.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);
