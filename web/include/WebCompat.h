// What the browser's C library lacks of the Linux calls the engine uses. Included first in
// every file of the web build.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

/// rename() that refuses (EEXIST) to replace an existing file when RENAME_NOREPLACE is
/// given. The page runs on one thread, so checking first leaves no gap another writer
/// could use.
int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
              unsigned int flags);

#ifdef __cplusplus
}

#include <bit>
#include <charconv>
#include <system_error>

namespace std {

#ifndef __cpp_lib_bit_cast
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

// Floating-point conversions with the standard's meaning: to_chars writes the shortest
// text that reads back as the same value, in fixed or scientific notation, whichever is
// shorter (fixed on a tie); from_chars reads a decimal number in the "C" locale, without
// leading white space or '+' (with chars_format::hex, a hexadecimal one without "0x").
to_chars_result to_chars(char* first, char* last, float value);
to_chars_result to_chars(char* first, char* last, double value);
// Only chars_format::hex differs from the plain form here: the exact value in hexadecimal,
// without the "0x" prefix ("1.8p+1").
to_chars_result to_chars(char* first, char* last, double value, chars_format fmt);
from_chars_result from_chars(const char* first, const char* last, float& value,
                             chars_format fmt = chars_format::general);
from_chars_result from_chars(const char* first, const char* last, double& value,
                             chars_format fmt = chars_format::general);

}  // namespace std
#endif
