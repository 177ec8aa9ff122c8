#pragma once
// Charts of the balancing report, drawn by PLplot's SVG driver into files. Not thread-safe
// (PLplot keeps global state): call from one thread. The drawing lives in a module of its own
// (ringfall-plot.so, loaded on the first chart), so the window and the other commands never map
// PLplot and what it pulls in.
#include <string>
#include <vector>

struct PlotSeries {
  std::string name;  // shown in the legend unless empty
  std::vector<double> x, y;
  int r = 120, g = 120, b = 120;  // colour
  double width = 1.0;             // line width, in PLplot's units
};

struct LineChart {
  std::string title, xLabel, yLabel;
  std::vector<PlotSeries> series;
  bool yFromZero = true;
};

struct BarChart {
  std::string title, yLabel;
  std::vector<std::string> labels;  // one per bar, written upright under it
  std::vector<double> values;
};

// Writes chart to path as SVG (width x height pixels). False with error when the module cannot be
// loaded, PLplot could not write the file or there is nothing to draw.
bool DrawLineChart(const LineChart& chart, const std::string& path, std::string& error, int width = 900,
                   int height = 420);
bool DrawBarChart(const BarChart& chart, const std::string& path, std::string& error, int width = 900,
                  int height = 460);

// What the module hands the program: its own DrawLineChart and DrawBarChart. The module is built
// with the program from the same sources, so the C++ types cross as they are; the version guards
// against a stale module left in a build or install directory.
struct PlotModuleApi {
  int version;
  bool (*drawLine)(const LineChart&, const std::string&, std::string&, int, int);
  bool (*drawBar)(const BarChart&, const std::string&, std::string&, int, int);
};
constexpr int kPlotModuleVersion = 1;
// The module's one exported symbol; the loader looks it up by this name.
#define RF_PLOT_MODULE_ENTRY "ringfall_plot_module"
extern "C" const PlotModuleApi* ringfall_plot_module();
