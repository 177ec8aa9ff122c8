// Fuzz target: the content loaders. The first byte picks a file of data/ (a tower file, the colour
// schemes, the ads file, the shop's slots); the rest replaces it in a scratch copy of the content. Every
// input must load or give one error naming the file, never crash or hang.
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "ads/orv_params.h"
#include "core/color_content.h"
#include "core/content.h"
#include "platform/log.h"
#include "skins/shop_content.h"
#include "skins/skin_art.h"

#ifndef RINGFALL_DATA_DIR
#define RINGFALL_DATA_DIR "data"
#endif

namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 8> kFiles = {
    "tower/counts.json", "tower/platforms.json", "tower/objects.json", "tower/tutorials.json",
    "tower/tasks.json",  "colors.json",          "ads.json",           "shop.json"};

// A scratch copy of the shipped content, made once per process and removed at its end.
struct ScratchCopy {
  fs::path dir = fs::temp_directory_path() / ("ringfall_content_fuzz_" + std::to_string(getpid()));
  ScratchCopy() {
    fs::remove_all(dir);
    fs::copy(RINGFALL_DATA_DIR, dir, fs::copy_options::recursive);
    rf::Debug::SetConsoleEnabled(false);  // the loaders' warnings are expected here
  }
  ~ScratchCopy() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

const fs::path& Scratch() {
  static const ScratchCopy copy;
  return copy.dir;
}

void Write(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const fs::path& dir = Scratch();
  const char* file = kFiles[data[0] % kFiles.size()];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const fs::path target = dir / file;
  const fs::path original = fs::path(RINGFALL_DATA_DIR) / file;
  Write(target, text);
  std::string error;
  if (std::string_view(file) == "ads.json") {
    (void)LoadAdsFile(target.string());
  } else if (std::string_view(file) == "shop.json") {
    SkinArt::Draw();  // the pictures the slots name
    ShopContent shop;
    if (!LoadShopContent(dir.string(), 19, shop, error) && error.find("shop.json") == std::string::npos)
      __builtin_trap();
  } else if (std::string_view(file) == "colors.json") {
    rf::ColorSchemesContent colors;
    if (!rf::LoadColorSchemes(dir.string(), nullptr, colors, error) &&
        error.find("colors.json") == std::string::npos)
      __builtin_trap();
  } else {
    rf::TowerContent tower;
    if (!rf::LoadTowerContent(dir.string(), tower, error) && error.empty()) __builtin_trap();
  }
  fs::copy_file(original, target, fs::copy_options::overwrite_existing);
  return 0;
}
