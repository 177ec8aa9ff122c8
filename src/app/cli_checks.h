#pragma once
// Command-line checks the library's own do not make: its range checks let NaN through (every
// comparison with NaN is false), so numbers are first required to be finite.
#include <cmath>
#include <string>

#include <CLI/CLI.hpp>

inline const CLI::Validator& FiniteNumber() {
  static const CLI::Validator check(
      [](std::string& text) -> std::string {
        double value = 0;
        if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value))
          return "must be a finite number, got " + text;
        return {};
      },
      "FINITE");
  return check;
}
