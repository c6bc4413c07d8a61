#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../CaseName.h"
#include "engine/backend/FontLibrary.h"
#include "engine/core/Log.h"

using namespace petri::engine;
using namespace petri::engine::backend;

namespace {

// ---- UTF-8 ----

struct Utf8Case {
    const char* name;
    // Filled from a string literal, so a case with an embedded zero byte would be cut short there.
    std::string bytes;
    std::vector<char32_t> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct; failures then show the case name rather than raw bytes.
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, DecodesAndReplacesBadBytes) {
    EXPECT_EQ(DecodeUtf8(GetParam().bytes), GetParam().expected);
}

// Each byte that cannot be decoded yields its own U+FFFD, and decoding resumes at the next byte:
// E4 58 AD gives U+FFFD, 'X', U+FFFD, so the valid X is not swallowed. In the literals a hex
// escape runs on through any following hex digit, so the character after one must not be 0-9 or
// a-f.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Test,
    ::testing::Values(Utf8Case{"Ascii", "Ab 1", {U'A', U'b', U' ', U'1'}},
                      Utf8Case{"TwoByte", "\xC3\xA9", {0xE9}},
                      Utf8Case{"Cjk", "\xE4\xB8\xAD\xE6\x96\x87", {0x4E2D, 0x6587}},
                      Utf8Case{"FourByte", "\xF0\x9F\xA6\xA0", {0x1F9A0}},
                      Utf8Case{"Truncated", "a\xE4\xB8", {U'a', 0xFFFD, 0xFFFD}},
                      Utf8Case{"BadContinuation", "\xE4X\xAD", {0xFFFD, U'X', 0xFFFD}},
                      Utf8Case{"LoneContinuation", "\x80z", {0xFFFD, U'z'}}),
    [](const auto& info) { return info.param.name; });

TEST(Utf8Test, EncodeInvertsDecode) {
    std::string text = "한국어: 미생물 – 日本語";
    auto cps = DecodeUtf8(text);
    EXPECT_EQ(EncodeUtf8(cps, cps.size()), text);
    // The second argument counts code points, not bytes: 3 yields nine bytes here. A count past
    // the end, such as 99 for these 14 code points, gives the whole text.
    EXPECT_EQ(EncodeUtf8(cps, 3), "한국어");
    EXPECT_EQ(EncodeUtf8(cps, 99), text);
}

// ---- font choice ----

struct FaceCase {
    const char* id;
    FontFace face;
};

// The quotes keep the empty id visible in a failure message.
void PrintTo(const FaceCase& c, std::ostream* os) { *os << '"' << c.id << '"'; }

class FaceForIdTest : public ::testing::TestWithParam<FaceCase> {};

TEST_P(FaceForIdTest, LanguageNamesPickTheirFace) {
    EXPECT_EQ(FontLibrary::FaceForId(GetParam().id), GetParam().face) << GetParam().id;
}

// Ids with spaces, a hyphen or no characters are not valid GoogleTest names, hence the pass
// through CaseName; its results must stay unique within this list.
INSTANTIATE_TEST_SUITE_P(
    Ids, FaceForIdTest,
    ::testing::Values(FaceCase{"ChineseSimplified", FontFace::ChineseSimplified},
                      FaceCase{"Noto Sans CJK SC", FontFace::ChineseSimplified},
                      FaceCase{"NotoSansCJK-TC", FontFace::ChineseTraditional},
                      FaceCase{"ChineseTraditional", FontFace::ChineseTraditional},
                      FaceCase{"Japanese", FontFace::Japanese}, FaceCase{"ja", FontFace::Japanese},
                      FaceCase{"Korean", FontFace::Korean}, FaceCase{"KR", FontFace::Korean},
                      FaceCase{"English", FontFace::Latin}, FaceCase{"", FontFace::Latin},
                      // Letters that merely contain "sc" or "tc" are not a language.
                      FaceCase{"Ascii", FontFace::Latin}, FaceCase{"Match", FontFace::Latin}),
    [](const auto& info) { return petri::testing::CaseName(info.param.id); });

// ---- layout (needs the installed fonts) ----

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // A skip in SetUp also keeps the test body from running, so the bodies can rely on loaded
        // fonts.
        if (!fonts.Init()) GTEST_SKIP() << "no fonts installed";
    }
    FontLibrary fonts;
};

TEST_F(LayoutTest, WrapsAtSpacesWithinTheWidthAndKeepsEveryWord) {
    const std::string text = "the quick brown fox jumps over the lazy dog";
    // A width of 0 turns wrapping off, which gives the full single-line width to derive the limit
    // from.
    TextLayout one = fonts.Layout(text, "English", 32, 0.0f);
    ASSERT_EQ(one.lines.size(), 1u);
    // Two lines of at most a third each cannot hold the sentence, so at least three must result.
    const float width = static_cast<float>(one.width) / 3.0f;
    TextLayout l = fonts.Layout(text, "English", 32, width);
    ASSERT_GE(l.lines.size(), 3u);
    std::string joined;
    for (std::size_t i = 0; i < l.lines.size(); ++i) {
        EXPECT_LE(l.lineWidths[i], static_cast<int>(width)) << l.lines[i];
        EXPECT_FALSE(l.lines[i].empty());
        EXPECT_NE(l.lines[i].front(), ' ');
        EXPECT_NE(l.lines[i].back(), ' ');
        // Putting back one space per break restores the text only if wrapping drops exactly that
        // space and no word.
        joined += (i ? " " : "") + l.lines[i];
    }
    EXPECT_EQ(joined, text);
    EXPECT_EQ(l.height, l.lineSkip * static_cast<int>(l.lines.size()));
}

TEST_F(LayoutTest, CjkWrapsBetweenCharactersWithoutSpaces) {
    const std::string text = "微生物在培养皿中生长繁殖";
    TextLayout one = fonts.Layout(text, "ChineseSimplified", 40, 0.0f);
    // Two lines cover at most 0.8 of the text, which forces a third; joining without a separator
    // then shows that no character was lost or added.
    const float width = static_cast<float>(one.width) * 0.4f;
    TextLayout l = fonts.Layout(text, "ChineseSimplified", 40, width);
    ASSERT_GE(l.lines.size(), 3u);
    std::string joined;
    for (std::size_t i = 0; i < l.lines.size(); ++i) {
        EXPECT_LE(l.lineWidths[i], static_cast<int>(width));
        joined += l.lines[i];
    }
    EXPECT_EQ(joined, text);
}

TEST_F(LayoutTest, NewlinesBreakAndEmptyLinesCount) {
    TextLayout l = fonts.Layout("a\n\nb", "English", 20, 0.0f);
    EXPECT_EQ(l.lines, (std::vector<std::string>{"a", "", "b"}));
    TextLayout empty = fonts.Layout("", "English", 20, 100.0f);
    // Empty text still counts as one line, of width 0.
    EXPECT_EQ(empty.lines.size(), 1u);
    EXPECT_EQ(empty.width, 0);
}

TEST_F(LayoutTest, AWordLongerThanTheLineIsCutRatherThanOverflowing) {
    TextLayout l = fonts.Layout("Mississippi", "English", 30, 60.0f);
    ASSERT_GE(l.lines.size(), 2u);
    // With no space to break at, the cut has to fall inside the word.
    for (int w : l.lineWidths) EXPECT_LE(w, 60);
}

TEST_F(LayoutTest, TextTheFaceCannotShowFallsBackByScript) {
    EXPECT_EQ(fonts.FaceForText(FontFace::Latin, "Microbes", 20), FontFace::Latin);
    EXPECT_EQ(fonts.FaceForText(FontFace::Latin, "미생물", 20), FontFace::Korean);
    EXPECT_EQ(fonts.FaceForText(FontFace::Latin, "びせいぶつ", 20), FontFace::Japanese);
    // Han characters alone do not settle the language: from the Latin face they go to Simplified
    // Chinese, while a Japanese face that can show them is kept.
    EXPECT_EQ(fonts.FaceForText(FontFace::Latin, "微生物", 20), FontFace::ChineseSimplified);
    EXPECT_EQ(fonts.FaceForText(FontFace::Japanese, "微生物", 20), FontFace::Japanese);
}

TEST_F(LayoutTest, MeasureAgreesWithLayout) {
    TextLayout l = fonts.Layout("English: Microbes", "English", 40, 150.0f);
    Vec2 size = fonts.Measure("English: Microbes", "English", 40, 150.0f);
    // Exact comparison works because the integer sizes convert to float without rounding at this
    // magnitude.
    EXPECT_EQ(size.x, static_cast<float>(l.width));
    EXPECT_EQ(size.y, static_cast<float>(l.height));
    // Bigger text is wider.
    EXPECT_GT(fonts.Measure("Microbes", "English", 80, 0).x,
              fonts.Measure("Microbes", "English", 40, 0).x);
}

// Whether a language's font can be drawn: a CJK font id is drawable only while its file is
// there and opens; the Latin face stands in for its text otherwise, which shows as boxes.
TEST(FontCheck, ACjkFontIdIsDrawableOnlyWithItsFile) {
    const std::string broken = ::testing::TempDir() + "petri-not-a-font.ttc";
    { std::ofstream(broken) << "not a font"; }
    struct Case {
        const char* name;
        std::string cjkFile;
        bool cjkDrawable;
    };
    for (const Case& c : {Case{"missing", "/nonexistent/NotoSansCJK-Regular.ttc", false},
                          Case{"broken", broken, false}}) {
        SCOPED_TRACE(c.name);
        FontLibrary fonts;
        if (!fonts.Init(c.cjkFile)) GTEST_SKIP() << "no Latin font installed";
        EXPECT_TRUE(fonts.CanDraw("NotoSans"));
        for (const char* id : {"NotoSansCJK-JP", "NotoSansCJK-KR", "NotoSansCJK-SC", "NotoSansCJK-TC"})
            EXPECT_EQ(fonts.CanDraw(id), c.cjkDrawable) << id;
    }
    FontLibrary system;
    if (!system.Init() || !std::filesystem::exists("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"))
        GTEST_SKIP() << "Noto Sans CJK is not installed";
    EXPECT_TRUE(system.CanDraw("NotoSansCJK-JP"));
}

// A page ships its faces cut down to the interface's own texts. Here the Latin face stands in
// for such a cut-down collection: it has no ideograph and no Hangul at all.
TEST(FontCheck, AFullerFaceIsAskedForOnceAndThenDrawsWhatTheCutDownFacesLack) {
    const std::string latin = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
    const std::string cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    if (!std::filesystem::exists(latin) || !std::filesystem::exists(cjk))
        GTEST_SKIP() << "Noto Sans and Noto Sans CJK are not both installed";
    Log::SetEcho(false);
    FontLibrary fonts;
    ASSERT_TRUE(fonts.Init(latin));
    std::vector<FontFace> asked;
    fonts.OnFullerFaceWanted([&asked](FontFace face) { asked.push_back(face); });

    // Until the fuller face is there, the script's face draws (its boxes), and it is asked
    // for once however often the text is laid out.
    EXPECT_EQ(fonts.FaceForText(FontFace::Latin, "微生物", 20), FontFace::ChineseSimplified);
    fonts.Layout("微生物", "English", 20, 0.0f);
    EXPECT_EQ(fonts.FaceForText(FontFace::Japanese, "びせいぶつ", 20), FontFace::Japanese);
    EXPECT_EQ(asked, std::vector<FontFace>{FontFace::FullerHan});
    EXPECT_EQ(fonts.FaceForText(FontFace::Latin, "미생물", 20), FontFace::Korean);
    EXPECT_EQ(asked, (std::vector<FontFace>{FontFace::FullerHan, FontFace::FullerHangul}));
    // Text the face has never asks.
    EXPECT_EQ(fonts.FaceForText(FontFace::Latin, "Microbes", 20), FontFace::Latin);

    fonts.UseFace(FontFace::FullerHan, cjk);
    EXPECT_EQ(fonts.FaceForText(FontFace::Latin, "微生物", 20), FontFace::FullerHan);
    TextLayout drawn = fonts.Layout("微生物", "English", 20, 0.0f);
    ASSERT_NE(drawn.font, nullptr);
    for (char32_t c : DecodeUtf8("微生物")) EXPECT_TRUE(TTF_GlyphIsProvided32(drawn.font, c));
    // Hangul still waits for its own face; Latin text keeps the Latin face.
    EXPECT_EQ(fonts.FaceForText(FontFace::Latin, "미생물", 20), FontFace::Korean);
    EXPECT_EQ(fonts.FaceForText(FontFace::Latin, "Microbes", 20), FontFace::Latin);
    EXPECT_EQ(asked.size(), 2u);
}

}  // namespace

// A fuller face that did not arrive (offline, missing on the server) is asked for again by
// the next text that needs it, never again by one that already asked (texts are laid out
// every frame, so that would fetch in a loop), and not while an answer is awaited.
TEST(FontCheck, AMissedFullerFaceIsAskedForAgainByTheNextTextThatNeedsIt) {
    const std::string latin = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
    const std::string cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    if (!std::filesystem::exists(latin) || !std::filesystem::exists(cjk))
        GTEST_SKIP() << "Noto Sans and Noto Sans CJK are not both installed";
    Log::SetEcho(false);
    FontLibrary fonts;
    ASSERT_TRUE(fonts.Init(latin));
    int asked = 0;
    fonts.OnFullerFaceWanted([&asked](FontFace) { ++asked; });

    fonts.Layout("微生物", "English", 20, 0.0f);
    fonts.Layout("细菌", "English", 20, 0.0f);  // while the first answer is awaited
    EXPECT_EQ(asked, 1);
    fonts.FaceMissed(FontFace::FullerHan);
    for (int frame = 0; frame < 3; ++frame) fonts.Layout("微生物", "English", 20, 0.0f);
    EXPECT_EQ(asked, 1) << "the text that already asked asks again";
    fonts.Layout("细菌", "English", 20, 0.0f);
    EXPECT_EQ(asked, 2) << "the next text that needs the face does not ask";
    fonts.Layout("真菌", "English", 20, 0.0f);
    EXPECT_EQ(asked, 2) << "asked again while the second answer is awaited";
    // A missed Han face leaves the Hangul one alone, and the name's text is never touched.
    fonts.Layout("미생물", "English", 20, 0.0f);
    EXPECT_EQ(asked, 3);
    fonts.FaceMissed(FontFace::FullerHan);
    fonts.UseFace(FontFace::FullerHan, cjk);
    TextLayout drawn = fonts.Layout("微生物", "English", 20, 0.0f);
    ASSERT_EQ(drawn.lines.size(), 1u);
    EXPECT_EQ(drawn.lines[0], "微生物");
    EXPECT_EQ(asked, 3);
}
