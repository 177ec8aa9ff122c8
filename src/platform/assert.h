#pragma once
// Programmer-error checks: a failed RF_ASSERT prints its message with the place and aborts.
// Runtime failures (bad data, missing files) are logged instead and never reach here.

namespace rf {
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);
}

#define RF_ASSERT(cond, msg)                                           \
  do {                                                                 \
    if (!(cond)) ::rf::AssertFailed(#cond, (msg), __FILE__, __LINE__); \
  } while (0)
