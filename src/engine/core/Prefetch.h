#pragma once
// Hints that ask the processor to start loading memory a loop will soon need.

namespace petri::engine {

/// Starts loading the cache line holding `p` for reading. Only a hint: it never faults,
/// changes nothing the program can see and may be ignored. Loops that walk objects
/// through an array of pointers use it a few elements ahead, so the loads of several
/// scattered objects overlap instead of waiting one after another.
inline void PrefetchRead(const void* p) { __builtin_prefetch(p, 0, 3); }

/// As PrefetchRead, for a line the loop is about to write.
inline void PrefetchWrite(const void* p) { __builtin_prefetch(p, 1, 3); }

}  // namespace petri::engine
