#include "platform/log.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace rf {
namespace {

// Guards the capture chain; held while a line is handed to the innermost capture so that a
// capture being destroyed on one thread never receives a line from another.
// The log's state is never destroyed, so lines logged from static destructors at exit still work.
std::mutex& CaptureMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}

LogCapture*& InnermostCapture() {
  static LogCapture* innermost = nullptr;
  return innermost;
}

std::atomic<bool>& ConsoleEnabled() {
  static std::atomic<bool> enabled{true};
  return enabled;
}

std::atomic<int>& ConsoleMinimum() {
  static std::atomic<int> minimum{static_cast<int>(LogLevel::Warning)};
  return minimum;
}

// The log file's logger, or null; swapped under its mutex, never destroyed at exit.
std::mutex& FileMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}
std::shared_ptr<spdlog::logger>& FileLogger() {
  static auto* logger = new std::shared_ptr<spdlog::logger>;
  return *logger;
}

// The console logger; nullptr when spdlog could not make one (the log then only feeds captures).
spdlog::logger* ConsoleLogger() {
  static auto* logger = new std::shared_ptr<spdlog::logger>([] {
    std::shared_ptr<spdlog::logger> made;
    try {
      made = spdlog::get("ringfall");
      if (!made) {
        // stderr keeps stdout free for what the program prints as its result.
        made = spdlog::stderr_color_mt("ringfall");
      }
      made->set_pattern("%^%l%$: %v");
      made->set_level(spdlog::level::info);
      made->flush_on(spdlog::level::warn);
    } catch (const std::exception&) {
      made.reset();
    }
    return made;
  }());
  return logger->get();
}

spdlog::level::level_enum ToSpdlog(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
    case LogLevel::Info:
      break;
  }
  return spdlog::level::info;
}

void Write(LogLevel level, std::string_view text) {
  {
    std::lock_guard lock(CaptureMutex());
    if (LogCapture* capture = InnermostCapture()) capture->Push(level, text);
  }
  {
    std::lock_guard lock(FileMutex());
    if (const auto& file = FileLogger()) {
      try {
        file->log(ToSpdlog(level), "{}", text);
      } catch (const std::exception&) {
        // A full disk must not take the game down; the console still gets the line.
      }
    }
  }
  if (!ConsoleEnabled().load(std::memory_order_relaxed)) return;
  if (static_cast<int>(level) < ConsoleMinimum().load(std::memory_order_relaxed)) return;
  if (spdlog::logger* logger = ConsoleLogger()) {
    try {
      logger->log(ToSpdlog(level), "{}", text);
    } catch (const std::exception&) {
      // A console that cannot be written to must not take the game down.
    }
  }
}

}  // namespace

namespace Debug {

void Log(std::string_view text) {
  Write(LogLevel::Info, text);
}
void LogWarning(std::string_view text) {
  Write(LogLevel::Warning, text);
}
void LogError(std::string_view text) {
  Write(LogLevel::Error, text);
}

void SetConsoleEnabled(bool enabled) {
  ConsoleEnabled().store(enabled, std::memory_order_relaxed);
}

void SetConsoleLevel(LogLevel minimum) {
  ConsoleMinimum().store(static_cast<int>(minimum), std::memory_order_relaxed);
}

bool OpenLogFile(const std::string& path, std::string& error) {
  std::shared_ptr<spdlog::logger> made;
  try {
    // Not registered with spdlog: a second file replaces the first under the same name.
    made = std::make_shared<spdlog::logger>(
        "ringfall-file", std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, /*truncate=*/true));
    made->set_pattern("%Y-%m-%d %H:%M:%S.%e %l: %v");
    made->set_level(spdlog::level::info);
    made->flush_on(spdlog::level::info);
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  std::lock_guard lock(FileMutex());
  FileLogger() = std::move(made);
  return true;
}

void CloseLogFile() {
  std::shared_ptr<spdlog::logger> closing;
  {
    std::lock_guard lock(FileMutex());
    closing = std::move(FileLogger());
    FileLogger().reset();
  }
  if (closing) {
    try {
      closing->flush();
    } catch (const std::exception&) {
    }
  }
}

bool ParseLogLevel(std::string_view text, LogLevel& out) {
  if (text == "info")
    out = LogLevel::Info;
  else if (text == "warning")
    out = LogLevel::Warning;
  else if (text == "error")
    out = LogLevel::Error;
  else
    return false;
  return true;
}

}  // namespace Debug

LogCapture::LogCapture() {
  std::lock_guard lock(CaptureMutex());
  previous_ = InnermostCapture();
  InnermostCapture() = this;
}

LogCapture::~LogCapture() {
  std::lock_guard lock(CaptureMutex());
  LogCapture*& innermost = InnermostCapture();
  if (innermost == this) {
    innermost = previous_;
    return;
  }
  // Destroyed out of order: unlink from the middle of the chain.
  for (LogCapture* c = innermost; c != nullptr; c = c->previous_) {
    if (c->previous_ == this) {
      c->previous_ = previous_;
      return;
    }
  }
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool LogCapture::Contains(std::string_view text) const {
  return Count(text) > 0;
}

int LogCapture::Count(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) { return line.text == text; }));
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

void LogCapture::Push(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  lines_.push_back(LogLine{level, std::string(text)});
}

}  // namespace rf
