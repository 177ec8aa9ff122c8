#pragma once
// Whether this build may start threads. The browser build has none (no shared memory without
// special server headers): work that would get a thread of its own runs on the main thread there,
// at the same points where a thread's results would be picked up.
namespace rf {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

}  // namespace rf
