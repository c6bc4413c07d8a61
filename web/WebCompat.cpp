/*
 * Implements a rename that can refuse to replace a file, and floating-point text conversion built
 * on snprintf, strtof and strtod. The std overloads at the end choose between decimal and
 * hexadecimal helpers. Writers build the whole text first and copy it only if it fits, without a
 * terminator; readers work on a terminated copy and map the stopping point back to the caller's
 * range. The decimal point is the C locale's '.', so the conversions depend on that locale being
 * in force.
 */
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

extern "C" int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
                         unsigned int flags) {
    if (flags & ~static_cast<unsigned int>(RENAME_NOREPLACE)) {
        errno = EINVAL;
        return -1;
    }
    if (flags & RENAME_NOREPLACE) {
        // The link itself is examined, so a dangling symbolic link also counts as existing. If the
        // lookup fails for whatever reason, renameat goes ahead and reports its own error.
        struct stat st;
        if (fstatat(newdirfd, newpath, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            errno = EEXIST;
            return -1;
        }
    }
    return renameat(olddirfd, oldpath, newdirfd, newpath);
}

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

template <class T>
T Read(const char* text, char** end);
// Parsing straight to float avoids rounding twice, first to double and then to float.
template <>
float Read<float>(const char* text, char** end) { return std::strtof(text, end); }
template <>
double Read<double>(const char* text, char** end) { return std::strtod(text, end); }

// The shortest scientific form that reads back as `value`: its digits and its exponent.
template <class T>
void ShortestDigits(T value, std::string& digits, int& exponent) {
    // 9 significant digits are enough to restore any float and 17 any double, so the loop ends
    // with an exact form at the latest there.
    constexpr int kMaxDigits = sizeof(T) == 4 ? 9 : 17;
    char buffer[64];
    for (int precision = 1; precision <= kMaxDigits; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
        if (Read<T>(buffer, nullptr) == value || precision == kMaxDigits) break;
    }
    // buffer: [-]d[.ddd]e[+-]xx
    const char* p = buffer;
    if (*p == '-') ++p;
    digits.clear();
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    // The scan stopped at 'e', so this reads the signed exponent, such as "+03".
    exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// Sign comes from the sign bit, so negative zero gives "-0". For 1500 the digits are "15" and the
// exponent 3: "1500" beats "1.5e+03". For 100000, "1e+05" beats the six-character fixed form,
// while 10000 ties at five and stays fixed.
template <class T>
std::to_chars_result Write(char* first, char* last, T value) {
    std::string out;
    if (std::signbit(value)) out += '-';
    if (std::isnan(value)) {
        out += "nan";
    } else if (std::isinf(value)) {
        out += "inf";
    } else if (value == 0) {
        out += '0';
    } else {
        std::string digits;
        int exponent = 0;
        ShortestDigits(std::fabs(value), digits, exponent);
        std::string scientific = digits.substr(0, 1);
        if (digits.size() > 1) scientific += "." + digits.substr(1);
        char e[16];
        std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        scientific += e;
        std::string fixed;
        const int count = static_cast<int>(digits.size());
        if (exponent >= 0) {
            // exponent + 1 digits stand before the point: 1500 needs two zeros appended, while
            // 12.5 ("125", exponent 1) is split after "12".
            if (exponent + 1 >= count) {
                fixed = digits + std::string(static_cast<std::size_t>(exponent + 1 - count), '0');
            } else {
                fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                        digits.substr(static_cast<std::size_t>(exponent + 1));
            }
        } else {
            fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        }
        out += fixed.size() <= scientific.size() ? fixed : scientific;
    }
    if (static_cast<std::size_t>(last - first) < out.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, out.data(), out.size());
    return {first + out.size(), std::errc()};
}

std::to_chars_result WriteHex(char* first, char* last, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%a", value);
    std::string out(buffer);
    // Searched for, not assumed at the front, because a minus sign comes before it; infinity and
    // NaN have no prefix to remove.
    const std::size_t at = out.find("0x");
    if (at != std::string::npos) out.erase(at, 2);
    if (static_cast<std::size_t>(last - first) < out.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, out.data(), out.size());
    return {first + out.size(), std::errc()};
}

template <class T>
std::from_chars_result ParseHex(const char* first, const char* last, T& value) {
    std::string text(first, last);
    std::size_t start = (!text.empty() && text[0] == '-') ? 1 : 0;
    if (start >= text.size() ||
        (!std::isxdigit(static_cast<unsigned char>(text[start])) && text[start] != '.'))
        return {first, std::errc::invalid_argument};
    // strtod reads hexadecimal only with a prefix, so one is added after the sign and its two
    // characters are taken off the result: "-1.8p+1" is parsed as nine characters and ptr ends at
    // first + 7.
    text.insert(start, "0x");
    char* end = nullptr;
    // The C functions set errno on a range error but do not clear it on success.
    errno = 0;
    const T read = Read<T>(text.c_str(), &end);
    const std::ptrdiff_t used = end - text.c_str();
    if (used <= static_cast<std::ptrdiff_t>(start + 2)) return {first, std::errc::invalid_argument};
    const char* ptr = first + (used - 2);
    if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
    value = read;
    return {ptr, std::errc()};
}

template <class T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
    // The copy supplies the terminator strtod needs. It also makes empty input or a lone "-" yield
    // '\0' below, which is refused.
    std::string text(first, last);
    const char* s = text.c_str();
    std::size_t start = 0;
    if (s[0] == '-') start = 1;
    const char c = s[start];
    // No white space, '+', or other sign: those are not numbers to from_chars.
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'i' || c == 'I' ||
          c == 'n' || c == 'N'))
        return {first, std::errc::invalid_argument};
    // A hexadecimal prefix is not read: "0x1" is the number 0 followed by text.
    if (c == '0' && (s[start + 1] == 'x' || s[start + 1] == 'X')) text.resize(start + 1);
    // Fetched again because resize may invalidate the earlier pointer.
    s = text.c_str();
    char* end = nullptr;
    errno = 0;
    const T read = Read<T>(s, &end);
    if (end == s) return {first, std::errc::invalid_argument};
    const char* ptr = first + (end - s);
    // For "1e999", ptr moves past all five characters but value keeps its old contents.
    if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
    value = read;
    return {ptr, std::errc()};
}

}  // namespace

namespace std {
// T is deduced as float here, so 0.1f is written as "0.1" and not with the extra digits of its
// double value.
to_chars_result to_chars(char* first, char* last, float value) { return Write(first, last, value); }
to_chars_result to_chars(char* first, char* last, double value) { return Write(first, last, value); }
to_chars_result to_chars(char* first, char* last, double value, chars_format fmt) {
    return fmt == chars_format::hex ? WriteHex(first, last, value) : Write(first, last, value);
}
from_chars_result from_chars(const char* first, const char* last, float& value, chars_format fmt) {
    return fmt == chars_format::hex ? ParseHex(first, last, value) : Parse(first, last, value);
}
from_chars_result from_chars(const char* first, const char* last, double& value, chars_format fmt) {
    return fmt == chars_format::hex ? ParseHex(first, last, value) : Parse(first, last, value);
}
}  // namespace std
