#pragma once
// Engine debug log. Game code logs and carries on; nothing here throws.
// Lines go to spdlog (console by default) and, while a LogCapture is alive, to its list,
// so tests can observe the system's own log lines.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace rf {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace Debug {
// Writes one info line. Any thread; the text is copied.
void Log(std::string_view text);
// Writes one warning line. Any thread.
void LogWarning(std::string_view text);
// Writes one error line. Any thread.
void LogError(std::string_view text);
// Turns console output (standard error) on or off; on by default. Main thread, before logging.
void SetConsoleEnabled(bool enabled);
// Lines below minimum do not reach the console (default Warning: warnings and errors). Main thread.
void SetConsoleLevel(LogLevel minimum);
// From now on every line, whatever its level, is also appended to the file at path (replacing a
// previous log file). False with error when the file cannot be opened. Main thread.
bool OpenLogFile(const std::string& path, std::string& error);
// Stops writing the log file (flushed and closed). Main thread.
void CloseLogFile();
// Parses "info", "warning" or "error"; false for anything else.
bool ParseLogLevel(std::string_view text, LogLevel& out);
}  // namespace Debug

// Records every line logged while it is alive (innermost capture wins). Not copyable.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Snapshot of the lines so far. Any thread.
  std::vector<LogLine> Lines() const;
  // True when some captured line equals text exactly.
  bool Contains(std::string_view text) const;
  // Number of captured lines that equal text exactly.
  int Count(std::string_view text) const;
  // Forgets the lines so far.
  void Clear();

  void Push(LogLevel level, std::string_view text);  // used by the log itself

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  LogCapture* previous_ = nullptr;
};

}  // namespace rf
