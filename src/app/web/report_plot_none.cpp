// The browser build has no PLplot (a native Debian library): the report's charts are not drawn
// there, and saying so is the report's ordinary error path.
#include "app/report_plot.h"

namespace {
constexpr const char* kNoPlots = "charts need PLplot, which the browser build does not have";
}

bool DrawLineChart(const LineChart&, const std::string&, std::string& error, int, int) {
  error = kNoPlots;
  return false;
}

bool DrawBarChart(const BarChart&, const std::string&, std::string& error, int, int) {
  error = kNoPlots;
  return false;
}
