#pragma once
// Coroutine names in namespace std on every toolchain we build with. g++ 12 (with -std=c++20) has
// <coroutine>; the browser build's libc++ (LLVM 13) only has <experimental/coroutine>, whose names
// are brought into std here so that game code can always write std::coroutine_handle and friends.
// Include this header instead of <coroutine> anywhere in the tree.

#if __has_include(<coroutine>)
#include <coroutine>
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
// clang 14 warns at every coroutine that the experimental names go away in LLVM 15; that libc++ has
// nothing else to offer, so the warning is silenced for the rest of the translation unit.
#if defined(__clang__) && __has_warning("-Wdeprecated-experimental-coroutine")
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
#if __has_builtin(__builtin_coro_noop)
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::noop_coroutine_promise;
#endif
}  // namespace std
#else
#error "platform/coro.h: this standard library has neither <coroutine> nor <experimental/coroutine>"
#endif
