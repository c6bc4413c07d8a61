/*
 * Reads whole files into memory, turns their bytes into UTF-8, and removes files or hands writes
 * to FileWriter. ReadAllText is ReadAllBytes followed by DecodeText, which picks a decoder from
 * the leading byte-order mark. DecodeStrictText puts an IsUtf8 test in front of the same decoder.
 * Failed system calls and refused files become std::system_error through the two throw helpers,
 * while malformed text never throws: it becomes U+FFFD, passes through, or yields nullopt.
 */
#include "engine/core/TextFile.h"

#include "engine/core/FileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace petri::engine {

namespace {

[[noreturn]] void ThrowErrno(const std::string& what, const std::string& path) {
    throw std::system_error(errno, std::generic_category(), what + " '" + path + "'");
}

// For refusals decided here rather than by a system call: the chosen code goes through errno so
// that both kinds of failure share one message format.
[[noreturn]] void ThrowError(int error, const std::string& what, const std::string& path) {
    errno = error;
    ThrowErrno(what, path);
}

// Closes the descriptor on every way out of the reader.
struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
};

// Expects a code point up to 0x10FFFF that is not a surrogate; nothing is checked here. The lead
// byte carries the length and top bits, and each later byte carries six more. For example 0x20AC
// takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Takes the bytes after the byte-order mark. The reserve is only a first guess, since a two-byte
// unit can need three bytes in UTF-8.
std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    constexpr std::uint32_t replacement = 0xFFFD;
    std::string out;
    out.reserve(bytes.size());
    auto unitAt = [&](std::size_t i) -> std::uint32_t {
        auto b0 = static_cast<unsigned char>(bytes[i]);
        auto b1 = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0);
    };
    std::size_t i = 0;
    // Needs two whole bytes for each pass, so an odd last byte is left for the check after the
    // loop.
    while (i + 1 < bytes.size()) {
        std::uint32_t u = unitAt(i);
        i += 2;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 < bytes.size()) {
                std::uint32_t low = unitAt(i);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    i += 2;
                    // Each half holds ten bits above 0x10000: D83D DE00 gives 0x10000 + (0x3D <<
                    // 10) + 0x200 = 0x1F600.
                    AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                    continue;
                }
            }
            // The unit after an unpaired high surrogate has not been consumed, so the next pass
            // decodes it by itself: D83D 0041 becomes U+FFFD followed by A.
            AppendUtf8(out, replacement);
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            AppendUtf8(out, replacement);
        } else {
            AppendUtf8(out, u);
        }
    }
    if (i < bytes.size()) AppendUtf8(out, replacement);  // a dangling odd byte
    return out;
}

}  // namespace

// The error_code overload turns a failed lookup into false instead of an exception.
bool TextFile::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::string TextFile::ReadAllBytes(const std::string& path) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) ThrowErrno("cannot open", path);
    FdCloser closer{fd};
    struct stat st {};
    // Checks the open descriptor rather than the path, so the file examined is the one that is
    // read even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) ThrowErrno("cannot read", path);
    if (!S_ISREG(st.st_mode)) ThrowError(EINVAL, "not a regular file:", path);
    // Refuses a large file before reserving memory for it. Exactly MaxReadBytes, 8388608, is still
    // accepted.
    if (static_cast<std::uintmax_t>(st.st_size) > MaxReadBytes) {
        ThrowError(EFBIG, "larger than " + std::to_string(MaxReadBytes) + " bytes:", path);
    }
    std::string data;
    data.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[16384];
    // A read may return fewer bytes than asked for, so only a result of 0 ends the file. The size
    // from fstat serves as a reservation, not as the loop limit.
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal interrupted the read before any data arrived; nothing is lost by trying
            // again.
            if (errno == EINTR) continue;
            ThrowErrno("cannot read", path);
        }
        if (n == 0) break;
        // The file may grow while it is read; the cap holds for what is taken in.
        if (data.size() + static_cast<std::size_t>(n) > MaxReadBytes) {
            ThrowError(EFBIG, "larger than " + std::to_string(MaxReadBytes) + " bytes:", path);
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
    return data;
}

std::string TextFile::ReadAllText(const std::string& path) {
    return DecodeText(ReadAllBytes(path));
}

std::string TextFile::DecodeText(std::string_view bytes) {
    if (bytes.starts_with(Utf8Bom)) return std::string(bytes.substr(Utf8Bom.size()));
    if (bytes.starts_with("\xFF\xFE")) return DecodeUtf16(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF")) return DecodeUtf16(bytes.substr(2), true);
    return std::string(bytes);
}

std::optional<std::string> TextFile::DecodeStrictText(std::string_view bytes) {
    // A mark settles the encoding, so only unmarked bytes are validated. UTF-16 input has to skip
    // that test because FF and FE never occur in UTF-8.
    const bool marked = bytes.starts_with(Utf8Bom) || bytes.starts_with("\xFF\xFE") ||
                        bytes.starts_with("\xFE\xFF");
    if (!marked && !IsUtf8(bytes)) return std::nullopt;
    return DecodeText(bytes);
}

// Each pass takes one whole sequence: the lead byte sets its length, the continuation bytes fill
// in the code point, and the finished value is range-checked. Empty input is valid.
bool TextFile::IsUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        std::uint32_t cp = 0;
        // C0 and C1 could only start overlong forms, and F5 and above would exceed 0x10FFFF.
        // Those, like a stray continuation byte 80 to BF, fall through to the final else.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the input is invalid; this also keeps the loop below
        // inside the buffer.
        if (i + static_cast<std::size_t>(length) > bytes.size()) return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Catches what the lead byte alone cannot: E0 80 80 is an overlong 0, ED A0 80 is the
        // surrogate 0xD800, and F4 90 80 80 is 0x110000.
        if ((length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += static_cast<std::size_t>(length);
    }
    return true;
}

void TextFile::WriteAllBytesAtomic(const std::string& path, std::string_view bytes) {
    engine::FileWriter::WriteAtomic(path, bytes);
}

void TextFile::AppendBytes(const std::string& path, std::string_view bytes) {
    engine::FileWriter::Append(path, bytes);
}

void TextFile::Delete(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) ThrowErrno("cannot delete", path);
}

}  // namespace petri::engine
