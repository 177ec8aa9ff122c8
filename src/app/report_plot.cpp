// The program's side of the charts: loads the drawing module on the first chart and forwards to it.
#include "app/report_plot.h"

#include <dlfcn.h>

#include "app/content_dir.h"

namespace {

struct Loaded {
  const PlotModuleApi* api = nullptr;
  std::string error;  // why the module could not be used, for every chart asked
};

const Loaded& Module() {
  static const Loaded loaded = [] {
    Loaded l;
    const std::string path = PlotModulePath();
    if (path.empty()) {
      l.error = "the charts' module (ringfall-plot.so) is not installed beside the program";
      return l;
    }
    // Kept loaded until exit: PLplot's state lives there.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      l.error = "cannot load the charts' module: " + std::string(why ? why : path);
      return l;
    }
    auto entry = reinterpret_cast<const PlotModuleApi* (*)()>(dlsym(handle, RF_PLOT_MODULE_ENTRY));
    const PlotModuleApi* api = entry ? entry() : nullptr;
    if (!api || api->version != kPlotModuleVersion) {
      l.error = path + ": not this program's charts' module (rebuild or reinstall it)";
      return l;
    }
    l.api = api;
    return l;
  }();
  return loaded;
}

}  // namespace

bool DrawLineChart(const LineChart& chart, const std::string& path, std::string& error, int width,
                   int height) {
  const Loaded& m = Module();
  if (!m.api) {
    error = m.error;
    return false;
  }
  return m.api->drawLine(chart, path, error, width, height);
}

bool DrawBarChart(const BarChart& chart, const std::string& path, std::string& error, int width, int height) {
  const Loaded& m = Module();
  if (!m.api) {
    error = m.error;
    return false;
  }
  return m.api->drawBar(chart, path, error, width, height);
}
