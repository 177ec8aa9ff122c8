// Fuzz target: the string table, as the game loads it. The first byte picks the device language
// (so each of the nine columns is read); the rest is written as the table's file and read back
// through the text resources (with their size limit), split and checked. Every input must load
// (its faulty rows logged once, falling back to English) and every text it keeps must be usable:
// valid UTF-8, not empty, and its markup and placeholders filled without a fault.
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/device_language.h"
#include "platform/log.h"
#include "platform/text_resource.h"
#include "platform/utf8.h"
#include "screens/localization_manager.h"

namespace {

namespace fs = std::filesystem;

constexpr std::array<rf::SystemLanguage, 9> kLanguages = {
    rf::SystemLanguage::English,           rf::SystemLanguage::German,     rf::SystemLanguage::Italian,
    rf::SystemLanguage::Spanish,           rf::SystemLanguage::Portuguese, rf::SystemLanguage::Japanese,
    rf::SystemLanguage::ChineseSimplified, rf::SystemLanguage::French,     rf::SystemLanguage::Russian};

// The table's scratch file, one per process, removed at its end.
struct ScratchFile {
  fs::path path =
      fs::temp_directory_path() / ("ringfall_localization_fuzz_" + std::to_string(getpid()) + ".csv");
  ScratchFile() {
    rf::Debug::SetConsoleEnabled(false);  // the loader's error lines are expected here
    rf::TextResources::RegisterFile(LocalizationManager::kResourceName, path.string());
  }
  ~ScratchFile() {
    std::error_code ec;
    fs::remove(path, ec);
  }
};

const fs::path& Scratch() {
  static const ScratchFile file;
  return file.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const fs::path& file = Scratch();
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  const int language = data[0] % static_cast<int>(kLanguages.size());
  rf::SetDeviceLanguageOverride(kLanguages[static_cast<size_t>(language)]);

  LocalizationManager manager;
  manager.LoadLocalization();
  if (!manager.localization || manager.GetCurrentLanguage() != language) __builtin_trap();
  for (const auto& [key, value] : *manager.localization) {
    if (key.empty() || value.empty() || !rf::IsValidUtf8(key) || !rf::IsValidUtf8(value)) __builtin_trap();
    (void)manager.GetString(key);
    (void)manager.GetString(key, "12", "34");
  }

  // The splitter on each line by itself: together its fields are never longer than the line.
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    size_t total = 0;
    for (const std::string& field : LocalizationManager::SplitCsvLine(line)) total += field.size();
    if (total > line.size()) __builtin_trap();
    start = end + 1;
  }
  return 0;
}
