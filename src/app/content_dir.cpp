#include "app/content_dir.h"

#include <filesystem>
#include <system_error>

#ifndef RINGFALL_DATA_DIR
#define RINGFALL_DATA_DIR "data"
#endif
#ifndef RINGFALL_BUILD_DIR
#define RINGFALL_BUILD_DIR ""
#endif
#ifndef RINGFALL_PLOT_MODULE_DIR
#define RINGFALL_PLOT_MODULE_DIR "lib/ringfall"  // relative to the install prefix
#endif

namespace fs = std::filesystem;

namespace {

std::string ContentDirFor(const std::string& exe, const std::string& buildDir,
                          const std::string& sourceData) {
  const fs::path exeDir = fs::path(exe).parent_path();
  // The program in its build directory reads the source tree, so a change to data/ shows at once.
  // Compared as text: the installed program must not even look at the build's paths.
  if (!buildDir.empty() && exeDir.lexically_normal() == fs::path(buildDir).lexically_normal())
    return sourceData;
  // Anywhere else the program is installed: its content lies in the prefix beside bin/, and the
  // source tree (which may not exist on this machine) is never read.
  const fs::path installed = exeDir.parent_path() / "share" / "ringfall";
  std::error_code ec;
  if (fs::is_directory(installed, ec)) return installed.string();
  return "";
}

}  // namespace

std::string DefaultContentDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return RINGFALL_DATA_DIR;  // no /proc (or not Linux): the build's own data
  return ContentDirFor(exe.string(), RINGFALL_BUILD_DIR, RINGFALL_DATA_DIR);
}

std::string ArtDirFor(const std::string& contentDir) {
  if (contentDir.empty() ||
      fs::path(contentDir).lexically_normal() == fs::path(RINGFALL_DATA_DIR).lexically_normal())
    return "";
  return (fs::path(contentDir) / "art").string();
}

std::string PlotModulePath() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  const fs::path exeDir = exe.parent_path();
  const bool inBuild = std::string(RINGFALL_BUILD_DIR).size() > 0 &&
                       exeDir.lexically_normal() == fs::path(RINGFALL_BUILD_DIR).lexically_normal();
  const fs::path module = inBuild ? exeDir / "ringfall-plot.so"
                                  : exeDir.parent_path() / RINGFALL_PLOT_MODULE_DIR / "ringfall-plot.so";
  if (!fs::is_regular_file(module, ec)) return "";
  return module.string();
}
