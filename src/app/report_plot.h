#pragma once
// Charts of the balancing report, drawn by PLplot's SVG driver into files. Not thread-safe
// (PLplot keeps global state): call from one thread.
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

// Writes chart to path as SVG (width x height pixels). False with error when PLplot could not
// write it or there is nothing to draw.
bool DrawLineChart(const LineChart& chart, const std::string& path, std::string& error, int width = 900,
                   int height = 420);
bool DrawBarChart(const BarChart& chart, const std::string& path, std::string& error, int width = 900,
                  int height = 460);
