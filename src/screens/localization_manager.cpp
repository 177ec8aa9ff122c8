#include "screens/localization_manager.h"

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    pos += to.size();
  }
  return text;
}

void LocalizationManager::LoadLocalization() {
  localization.emplace();
  currentLanguage = 0;
  // English texts the game's own code asks for.
  (*localization)["BEST_SCORE"] = "BEST";
  (*localization)["COMPLETED"] = "COMPLETED";
  (*localization)["NEW_RECORD"] = "NEW RECORD";
  (*localization)["SKIN_UNLOCKED"] = "SKIN UNLOCKED";
  for (const auto& [key, text] : {std::pair{"SHOP_TITLE", "SKINS"},
                                  {"SHOP_BALLS", "BALLS"},
                                  {"SHOP_SPLASHES", "SPLASHES"},
                                  {"SHOP_COLUMNS", "COLUMNS"},
                                  {"SHOP_BACK", "BACK"},
                                  {"SHOP_APPLY", "APPLY"},
                                  {"SHOP_CLOSE", "CLOSE"},
                                  {"SHOP_BUY", "BUY"},
                                  {"SHOP_PLAY", "PLAY"}})
    (*localization)[key] = text;
}

const std::string* LocalizationManager::Find(const std::string& key) {
  if (!localization) LoadLocalization();
  auto it = localization->find(key);
  return it == localization->end() ? nullptr : &it->second;
}

std::string LocalizationManager::GetString(const std::string& key) {
  const std::string* s = Find(key);
  if (!s) return kNotFound;
  return ReplaceAll(ReplaceAll(*s, "<<", "<color=#ffffffff>"), ">>", "</color>");
}

std::string LocalizationManager::GetString(const std::string& key, const std::string& XXX) {
  const std::string* s = Find(key);
  return s ? ReplaceAll(*s, "XXX", XXX) : kNotFound;
}

std::string LocalizationManager::GetString(const std::string& key, const std::string& XXX,
                                           const std::string& YYY) {
  const std::string* s = Find(key);
  return s ? ReplaceAll(ReplaceAll(*s, "XXX", XXX), "YYY", YYY) : kNotFound;
}

std::string LocalizationManager::Text(const std::string& key) {
  LocalizationManager* m = GetInstance();
  return m ? m->GetString(key) : kNotFound;
}
