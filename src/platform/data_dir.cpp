/*
 * Derives a default data folder from the environment and, separately, holds the folder in use,
 * which stays empty until it is set; neither function calls the other.
 */
#include "platform/data_dir.h"

#include <cstdlib>

namespace rf {

std::string DefaultDataDir() {
  // A relative XDG_DATA_HOME is invalid and must be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return std::string(xdg) + "/ringfall";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    std::string dir(home);
    // HOME set to "/home/u" or "/home/u/" gives "/home/u/.local/share/ringfall" either way.
    if (dir.back() != '/') dir += '/';
    return dir + ".local/share/ringfall";
  }
  return {};
}

}  // namespace rf

namespace rf {
namespace {
std::string& DataPath() {
  static std::string path;
  return path;
}
}  // namespace

const std::string& PersistentDataPath() {
  return DataPath();
}

void SetPersistentDataPath(std::string path) {
  DataPath() = std::move(path);
}

}  // namespace rf
