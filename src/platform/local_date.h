#pragma once
// The device's local calendar date and time, behind a replaceable source: the system clock in
// the program, a fixed day that runs with the frames in simulations and replays, any date in tests.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rf {

// A local date and time of the proleptic Gregorian calendar, to the second.
struct LocalDateTime {
  int year = 2026;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to the month's length
  int hour = 0, minute = 0, second = 0;

  // 1 (1 January) to 365 or 366.
  int DayOfYear() const;
  // This moment plus seconds (negative goes back), across days, months and years.
  LocalDateTime AddSeconds(int64_t seconds) const;
  bool operator==(const LocalDateTime&) const = default;
};

// "YYYY-MM-DD HH:MM:SS", the stored form.
std::string FormatDateTime(const LocalDateTime& t);
// The stored form back; nullopt for anything else (including impossible dates).
std::optional<LocalDateTime> ParseDateTime(std::string_view text);

namespace LocalClock {
// The local date and time now, from the source. Main thread.
LocalDateTime Now();
// Replaces the source; nullptr puts the system clock back. Main thread.
void SetSource(std::function<LocalDateTime()> source);
}  // namespace LocalClock

}  // namespace rf
