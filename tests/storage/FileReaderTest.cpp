// The one reader every file goes through: regular files only, a size cap, no waiting on a
// FIFO; and the text checks made on what it reads (UTF-8, JSON nesting, log-safe text).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "StorageFixture.h"
#include "engine/core/JsonText.h"
#include "engine/core/LogText.h"
#include "engine/core/TextFile.h"

namespace petri::testing {
namespace {

using engine::TextFile;

class FileReaderTest : public StorageFixture {
protected:
    // The error ReadAllBytes throws for path, or no error when it reads.
    std::error_code ReadError(const std::string& path) {
        try {
            TextFile::ReadAllBytes(path);
        } catch (const std::system_error& e) {
            return e.code();
        }
        return {};
    }
};

TEST_F(FileReaderTest, SpecialFilesAreRefusedWithoutBeingRead) {
    // A FIFO nobody writes to: opening it for reading would wait forever.
    ASSERT_EQ(::mkfifo(Path("fifo.json").c_str(), 0644), 0);
    // A link to an endless device: reading it would never end.
    std::filesystem::create_symlink("/dev/zero", dir / "zero.json");
    std::filesystem::create_directory(dir / "folder.json");
    for (const char* name : {"fifo.json", "zero.json", "folder.json"}) {
        EXPECT_EQ(ReadError(Path(name)), std::errc::invalid_argument) << name;
    }
    EXPECT_EQ(ReadError(Path("absent.json")), std::errc::no_such_file_or_directory);
}

TEST_F(FileReaderTest, FilesPastTheCapAreRefusedAndFilesAtItRead) {
    // Sparse files: the size is what counts, not what the disk holds.
    auto sized = [&](const std::string& name, off_t size) {
        int fd = ::open(Path(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, size), 0);
        ::close(fd);
    };
    sized("at_cap.json", static_cast<off_t>(TextFile::MaxReadBytes));
    sized("past_cap.json", static_cast<off_t>(TextFile::MaxReadBytes) + 1);
    sized("huge.json", off_t{8} << 30);
    EXPECT_EQ(TextFile::ReadAllBytes(Path("at_cap.json")).size(), TextFile::MaxReadBytes);
    EXPECT_EQ(ReadError(Path("past_cap.json")), std::errc::file_too_large);
    EXPECT_EQ(ReadError(Path("huge.json")), std::errc::file_too_large);
}

TEST_F(FileReaderTest, LinksToRegularFilesStillRead) {
    Write("real.json", "{}");
    std::filesystem::create_symlink(dir / "real.json", dir / "link.json");
    EXPECT_EQ(TextFile::ReadAllBytes(Path("link.json")), "{}");
}

TEST(TextChecks, Utf8IsRecognisedStrictly) {
    struct Case {
        const char* bytes;
        bool utf8;
    };
    const Case cases[] = {
        {"plain ascii", true},
        {"\xE5\xBE\xAE\xE7\x94\x9F\xE7\x89\xA9 \xEC\x84\xB8\xED\x8F\xAC \xF0\x9F\x98\x80", true},
        {"\xC3\xA9t\xC3\xA9", true},
        {"caf\xE9", false},                      // Latin-1
        {"\xC0\xAF", false},                     // overlong "/"
        {"\xED\xA0\x80", false},                 // a surrogate
        {"\xF4\x90\x80\x80", false},             // past U+10FFFF
        {"\xE5\xBE", false},                     // cut short
        {"\x80 stray continuation", false},
    };
    for (const Case& c : cases) EXPECT_EQ(TextFile::IsUtf8(c.bytes), c.utf8) << c.bytes;

    // Strict decoding refuses unmarked non-UTF-8 but still honours byte-order marks.
    EXPECT_FALSE(TextFile::DecodeStrictText("k=caf\xE9").has_value());
    EXPECT_EQ(TextFile::DecodeStrictText("\xEF\xBB\xBFk=v"), "k=v");
    EXPECT_EQ(TextFile::DecodeStrictText(std::string("\xFF\xFEk\0", 4)), "k");
}

TEST(TextChecks, JsonNestingIsCountedOutsideStrings) {
    struct Case {
        std::string text;
        std::size_t depth;
    };
    const Case cases[] = {
        {"", 0},
        {"3", 0},
        {R"({"a":1})", 1},
        {R"({"color":{"x":1}})", 2},
        {R"({"s":"[[[[{{{{"})", 1},
        {R"({"s":"\"[[[["})", 1},
        {R"([[1],[2],[[3]]])", 3},
        {std::string(100000, '['), 100000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::JsonText::NestingDepth(c.text), c.depth) << c.text.substr(0, 40);
    }
}

TEST(TextChecks, OutsideTextIsEscapedAndShortenedForLogLines) {
    using engine::LogText;
    struct Case {
        std::string text;
        std::string safe;
    };
    const Case cases[] = {
        {"amoeba", "amoeba"},
        {"\xE5\xBE\xAE\xE7\x94\x9F\xE7\x89\xA9", "\xE5\xBE\xAE\xE7\x94\x9F\xE7\x89\xA9"},
        {"x\nt=1 population=999", "x\\x0At=1 population=999"},
        {std::string("cut\0here", 8), "cut\\x00here"},
        {"back\\slash", "back\\x5Cslash"},
        {"cr\rtab\t", "cr\\x0Dtab\\x09"},
        {"caf\xE9", "caf\\xE9"},
        {"nel\xC2\x85 ls\xE2\x80\xA8", "nel\\xC2\\x85 ls\\xE2\\x80\\xA8"},
    };
    for (const Case& c : cases) EXPECT_EQ(LogText::Printable(c.text), c.safe) << c.safe;

    // Long text is cut to the limit on a character boundary and marked as cut.
    const std::string huge(1 << 20, 'a');
    EXPECT_EQ(LogText::Printable(huge), std::string(LogText::DefaultMaxBytes, 'a') + "...");
    std::string letters;
    for (int i = 0; i < 30; ++i) letters += "\xE7\x94\x9F";  // 3 bytes each
    EXPECT_EQ(LogText::Printable(letters, 10), "\xE7\x94\x9F\xE7\x94\x9F\xE7\x94\x9F...");
    // Field separators of a report line can be escaped too.
    EXPECT_EQ(LogText::Printable("a b=c", 64, " ="), "a\\x20b\\x3Dc");
}

}  // namespace
}  // namespace petri::testing
