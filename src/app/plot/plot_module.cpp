/*
 * Draws line and bar charts as SVG files with PLplot and hands both functions out through one
 * exported table. Each chart works out its axis ranges first and returns early when there is
 * nothing to plot, then draws between Begin and End. PLplot's failures travel through a shared
 * pointer to the caller's error string, so one chart must finish before another begins.
 */
#include "app/report_plot.h"

#include <plplot.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// PLplot ends the program on a fatal error unless a handler says otherwise; a report that cannot
// draw one chart should say so and go on.
std::string* lastError = nullptr;
// Returning 0 tells PLplot not to exit the process; End later finds the stored message and reports
// failure.
int OnPlplotExit(PLCHAR_VECTOR message) {
  if (lastError) *lastError = message ? message : "PLplot failed";
  return 0;
}

constexpr int kInk = 1;   // axes and text
constexpr int kGrid = 2;  // grid lines
constexpr int kLine = 3;  // the series' own colour, set before each is drawn

// The error string must be empty on entry, because End takes any text in it as a failure. Device,
// file name, page size and background have to be set before plinit, which starts the output.
void Begin(const std::string& path, int width, int height, std::string& error) {
  lastError = &error;
  plsexit(OnPlplotExit);
  plsdev("svg");
  plsfnam(path.c_str());
  plspage(0, 0, width, height, 0, 0);
  plscolbg(255, 255, 255);
  plscol0(kInk, 40, 40, 40);
  plscol0(kGrid, 215, 215, 215);
  plinit();
  pladv(0);
}

// plend1 closes the file and can still report an error, so the pointer is dropped only afterwards.
bool End(const std::string& path, std::string& error) {
  plend1();
  lastError = nullptr;
  if (!error.empty()) return false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = path + ": PLplot wrote no file";
    return false;
  }
  std::fclose(f);
  return true;
}

// Rounds the top of an axis up to a value the tick labels read well.
double NiceTop(double top) {
  // Written as a negation so that NaN also gives 1, along with zero and negative tops.
  if (!(top > 0)) return 1.0;
  const double step = std::pow(10.0, std::floor(std::log10(top)));
  // For 37 the step is 10, and 10, 20 and 25 are too small, so the top becomes 50.
  for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (m * step >= top) return m * step;
  return 10 * step;
}

bool PlotLine(const LineChart& chart, const std::string& path, std::string& error, int width, int height) {
  double x0 = std::numeric_limits<double>::infinity(), x1 = -x0, y0 = x0, y1 = -x0;
  for (const PlotSeries& s : chart.series)
    for (size_t i = 0; i < std::min(s.x.size(), s.y.size()); ++i) {
      if (!std::isfinite(s.x[i]) || !std::isfinite(s.y[i])) continue;
      x0 = std::min(x0, s.x[i]), x1 = std::max(x1, s.x[i]);
      y0 = std::min(y0, s.y[i]), y1 = std::max(y1, s.y[i]);
    }
  // Without a finite point the range is still inverted, from plus to minus infinity.
  if (!(x0 <= x1)) {
    error = path + ": no data to draw";
    return false;
  }
  if (x1 == x0) x0 -= 0.5, x1 += 0.5;
  if (chart.yFromZero) y0 = std::min(0.0, y0);
  // Rounds the span above the lower of zero and y0: data from -20 to 37 spans 57, rounded to 100,
  // so the axis ends at 80.
  y1 = NiceTop(y1 - std::min(0.0, y0)) + std::min(0.0, y0);
  // Constant data can land on its own rounded top: all values 10 give 10 to 10, widened to 11.
  if (y1 <= y0) y1 = y0 + 1;

  error.clear();
  Begin(path, width, height, error);
  plvpor(0.09, 0.80, 0.13, 0.90);
  plwind(x0, x1, y0, y1);
  plcol0(kGrid);
  plwidth(0.5);
  plbox("g", 0, 0, "g", 0, 0);
  plcol0(kInk);
  plwidth(1.0);
  plschr(0, 0.8);
  plbox("bcnst", 0, 0, "bcnstv", 0, 0);
  pllab(chart.xLabel.c_str(), chart.yLabel.c_str(), "");
  plmtex("t", 1.2, 0.0, 0.0, chart.title.c_str());
  int legend = 0;
  for (const PlotSeries& s : chart.series) {
    const size_t n = std::min(s.x.size(), s.y.size());
    if (n == 0) continue;
    plscol0(kLine, s.r, s.g, s.b);
    plcol0(kLine);
    plwidth(s.width);
    // A single point makes no line, so it gets a marker.
    if (n == 1) {
      plpoin(1, s.x.data(), s.y.data(), 17);
    } else {
      plline(static_cast<PLINT>(n), s.x.data(), s.y.data());
    }
    if (!s.name.empty()) {
      plmtex("rv", 1.0, 1.0 - 0.07 * legend, 0.0, ("— " + s.name).c_str());
      ++legend;
    }
  }
  return End(path, error);
}

bool PlotBar(const BarChart& chart, const std::string& path, std::string& error, int width, int height) {
  const size_t n = std::min(chart.labels.size(), chart.values.size());
  if (n == 0) {
    error = path + ": no data to draw";
    return false;
  }
  double top = 0;
  for (size_t i = 0; i < n; ++i)
    if (std::isfinite(chart.values[i])) top = std::max(top, chart.values[i]);
  top = NiceTop(top);

  error.clear();
  Begin(path, width, height, error);
  plvpor(0.09, 0.98, 0.44, 0.90);
  // Bars are 0.76 wide and centred on whole numbers, which leaves 0.32 free at either end.
  plwind(-0.7, static_cast<double>(n) - 0.3, 0, top);
  plcol0(kGrid);
  plwidth(0.5);
  plbox("", 0, 0, "g", 0, 0);
  plscol0(kLine, 70, 120, 190);
  plcol0(kLine);
  for (size_t i = 0; i < n; ++i) {
    // A non-finite value keeps its place as a bar of no height.
    const double v = std::isfinite(chart.values[i]) ? chart.values[i] : 0;
    const double c = static_cast<double>(i);
    PLFLT xs[4] = {c - 0.38, c + 0.38, c + 0.38, c - 0.38};
    PLFLT ys[4] = {0, 0, v, v};
    plfill(4, xs, ys);
  }
  plcol0(kInk);
  plwidth(1.0);
  plschr(0, 0.7);
  plbox("bc", 0, 0, "bcnstv", 0, 0);
  for (size_t i = 0; i < n; ++i)
    plmtex("bv", 0.8, (static_cast<double>(i) + 0.7) / static_cast<double>(n), 1.0, chart.labels[i].c_str());
  plschr(0, 0.8);
  plmtex("l", 4.0, 0.5, 0.5, chart.yLabel.c_str());
  plmtex("t", 1.2, 0.0, 0.0, chart.title.c_str());
  return End(path, error);
}

}  // namespace

// C linkage keeps the name unmangled for lookup by symbol; the static table stays valid while the
// module is loaded.
extern "C" __attribute__((visibility("default"))) const PlotModuleApi* ringfall_plot_module() {
  static const PlotModuleApi api{kPlotModuleVersion, PlotLine, PlotBar};
  return &api;
}
