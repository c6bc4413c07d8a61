#pragma once
// Checks for programmer mistakes: a broken check names itself, says why and stops.

namespace petri::engine::detail {

/// Prints "file:line: check failed: cond (why)" to stderr and aborts.
[[noreturn]] void AssertFailed(const char* condition, const char* why, const char* file, int line);

}  // namespace petri::engine::detail

// PETRI_ASSERT(cond, "why"): active in Debug builds and in the sanitizer build (which is a
// Debug build); release builds compile it away, so `cond` must have no side effects.
#if !defined(NDEBUG) || defined(PETRI_ASSERTS)
#define PETRI_ASSERTS_ACTIVE 1
#define PETRI_ASSERT(cond, why)                                                          \
    ((cond) ? static_cast<void>(0)                                                     \
            : ::petri::engine::detail::AssertFailed(#cond, why, __FILE__, __LINE__))
#else
#define PETRI_ASSERTS_ACTIVE 0
#define PETRI_ASSERT(cond, why) static_cast<void>(0)
#endif
