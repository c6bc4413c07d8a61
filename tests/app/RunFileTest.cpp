// Run files: every value comes back exactly as written, and a file that is damaged, cut
// short, too large, forged or from another game version is refused with a line saying
// what is wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "library/LibraryStart.h"
#include "library/ShareCode.h"
#include "engine/core/Clipboard.h"
#include "scenes/RunFile.h"

namespace petri {
namespace {

// A small run that carries every kind of input with values that are hard to print.
RunRecord SampleRun() {
    RunRecord run;
    run.gameVersion = std::string(RunFile::kGameVersion);
    // The four words cover a leading zero digit, a leading f, a tiny value and all 64 bits set, so
    // a writer that drops leading zeros or goes through a signed number shows up. At least one
    // word must be nonzero, because the reader refuses an all-zero state.
    run.random = {0x0123456789abcdefull, 0xfedcba9876543210ull, 1, 0xffffffffffffffffull};
    // The sum mixes a widened float with a double third and has no short decimal form, so text
    // that rounds the time even slightly fails the exact comparison after reading.
    run.clock = {0.1f + 1.0 / 3.0, 7, 0.0133333333333};
    // BadFiles finds its places in the text by the literal values set here, such as "environment
    // 150" and " 0.6 ". A changed value must be changed there too, or Replace reports the string
    // it cannot find.
    run.populationCap = 150;
    run.oxygen = 0.6f;
    run.heat = 1.0f / 3.0f;
    run.light = true;
    run.autoStart = false;
    const auto defaults = LibraryStart::LoadDefaultDesigns();
    // The bound keeps this loop from running past a short list of defaults, but BadFiles indexes
    // designs 0 and 1, so its cases need both.
    for (std::size_t i = 0; i < 2 && i < defaults.size(); ++i) {
        UnitProperty shared = ShareCode::Shared(defaults[i]);
        // The id is set again after Shared, so the design carries the same id as its record entry
        // whatever Shared does with it.
        shared.id = defaults[i].id;
        run.designs.push_back({*defaults[i].id, shared});
    }
    using K = RunInputKind;
    // Frames never go down, though two inputs may share one, as the two places at 41 do. The last
    // input is at 95, below the 120 frames of the run. The place values include floats next to a
    // round number and near zero, which lose their last bit if too few digits are written.
    run.inputs = {
        {1, K::Tilt, {0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f}},
        {2, K::Start, {}},
        {40, K::Tool, {2.0f}},
        {41, K::Place, {0.1f, -7.9999995f}},
        {41, K::Place, {1e-7f, 3.0f}},
        {50, K::Lift, {}},
        {60, K::Tilt, {0.31f, -0.2f, -0.93f, 1.0f / 7.0f, 0.0f, -0.5f}},
        {61, K::Gravity, {2.5f}},
        {70, K::Speed, {4.0f}},
        {80, K::Pause, {}},
        {90, K::Play, {}},
        {95, K::Stop, {}},
    };
    run.frames = 120;
    // The top and bottom bits are both set, so a hash passed through a double, which holds 53
    // bits, would not come back.
    run.stateHash = 0x8000000000000001ull;
    return run;
}

// A failed write is reported with EXPECT, since ASSERT cannot be used in a function that returns a
// value; the caller then gets an empty text.
std::string SampleText() {
    std::string error;
    const auto text = RunFile::Write(SampleRun(), error);
    EXPECT_TRUE(text) << error;
    return text.value_or("");
}

// Puts a correct check line on `body` (every line up to and including "end ..."), so a
// test can forge a file that only the reader's other checks can refuse.
std::string Signed(const std::string& body) {
    // The line needs 24 bytes: 6 for "check ", 16 hex digits, the line break and the closing zero.
    char check[40];
    std::snprintf(check, sizeof check, "check %016llx\n",
                  static_cast<unsigned long long>(RunFile::Check(body)));
    return body + check;
}

std::string BodyOf(const std::string& text) { return text.substr(0, text.rfind("check ")); }

// Changes the first match only. A missing `from` fails the test and leaves the text as it was, so
// a case cannot quietly run on an unedited file.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(RunFileTest, EveryValueComesBackExactly) {
    const RunRecord run = SampleRun();
    std::string error;
    const auto back = RunFile::Read(SampleText(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->gameVersion, run.gameVersion);
    EXPECT_EQ(back->random, run.random);
    EXPECT_EQ(back->clock.time, run.clock.time);
    EXPECT_EQ(back->clock.frameCount, run.clock.frameCount);
    EXPECT_EQ(back->clock.fixedAccumulator, run.clock.fixedAccumulator);
    EXPECT_EQ(back->populationCap, run.populationCap);
    EXPECT_EQ(back->oxygen, run.oxygen);
    EXPECT_EQ(back->heat, run.heat);
    EXPECT_EQ(back->light, run.light);
    EXPECT_EQ(back->autoStart, run.autoStart);
    // This must stop the test on a mismatch, because the loop below indexes the designs read back
    // by the count of those written.
    ASSERT_EQ(back->designs.size(), run.designs.size());
    for (std::size_t i = 0; i < run.designs.size(); ++i) {
        EXPECT_EQ(back->designs[i].id, run.designs[i].id);
        EXPECT_TRUE(back->designs[i].design == run.designs[i].design) << i;
    }
    EXPECT_EQ(back->inputs, run.inputs);
    EXPECT_EQ(back->frames, run.frames);
    EXPECT_EQ(back->stateHash, run.stateHash);
}

TEST(RunFileTest, AFileSavedWithWindowsLineEndsStillReads) {
    std::string text = SampleText();
    std::string crlf;
    for (char c : text) {
        // The check line was computed over plain line feeds, so the read succeeds only if the
        // added carriage returns do not count towards it.
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    std::string error;
    const auto back = RunFile::Read(crlf, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->inputs, SampleRun().inputs);
}

TEST(RunFileTest, ATenMinuteRunTakesAFewKilobytes) {
    // A busy player: a tool placed and moved and lifted every few seconds, the tilt
    // changing every second, pauses and speed changes.
    RunRecord run = SampleRun();
    run.inputs.clear();
    // Ten minutes of 60 seconds at 60 frames make 36,000 frames. That gives 600 tilts and 120 tool
    // strokes of 7 inputs each, 1,440 inputs in all, so the 64 KiB limit below leaves about 45
    // bytes for each.
    const std::uint64_t frames = 10 * 60 * 60;
    for (std::uint64_t f = 1; f <= frames; ++f) {
        if (f % 60 == 0)
            run.inputs.push_back({f, RunInputKind::Tilt, {0.01f * (f % 7), -0.02f, -0.99f, 0, 0, 0}});
        // A multiple of 300 is also one of 60, so the tilt comes first in the same frame. The
        // stroke ends at f + 6, well before the next tilt at f + 60, which keeps the inputs in
        // frame order.
        if (f % 300 == 0) {
            run.inputs.push_back({f, RunInputKind::Tool, {0.0f}});
            for (int m = 1; m <= 5; ++m)
                run.inputs.push_back({f + m, RunInputKind::Place, {0.5f * m, -1.25f}});
            run.inputs.push_back({f + 6, RunInputKind::Lift, {}});
        }
    }
    // The last stroke lifts at frame 36,006, so the run has to end after that for its inputs to be
    // accepted.
    run.frames = frames + 10;
    std::string error;
    const auto text = RunFile::Write(run, error);
    ASSERT_TRUE(text) << error;
    EXPECT_LT(text->size(), 64u * 1024u);
    ASSERT_TRUE(RunFile::Read(*text, error)) << error;
}

struct BadFile {
    const char* name;
    std::string text;
    const char* says;  // a part of the message the player reads
};

std::vector<BadFile> BadFiles() {
    const std::string good = SampleText();
    const std::string body = BodyOf(good);
    std::string flipped = good;
    // "environment " is 12 characters long, so this hits the first digit and 150 becomes 950 under
    // the old check.
    flipped[flipped.find("environment 150") + 12] = '9';  // one digit changed, check kept
    std::string big = good;
    big.resize(RunFile::kMaxBytes + 1, '\n');
    // Keeps the 7 characters of "PETRI1-" and swaps the rest of the first design's line for
    // "AAAA", leaving the line break and all that follows in place.
    const std::string badCode = body.substr(0, body.find("PETRI1-") + 7) + "AAAA" +
                                body.substr(body.find('\n', body.find("PETRI1-")));
    // Rows wrapped in Signed carry a matching check, so the refusal has to come from the rule the
    // row names; "end 94", for instance, falls just before the input at 95. The zero byte row
    // gives its length, 15, because a string built from the bare literal would stop at the zero
    // and lose it.
    return {
        {"empty", "", "empty"},
        {"not a run file", "hello\n", "not a run file"},
        {"a later format", Replace(good, "petri-run 1", "petri-run 2"), "format"},
        {"another game version", Signed(Replace(body, "game 0.2", "game 0.1")), "Petri 0.1"},
        {"cut short after a whole line", good.substr(0, good.find("input 61")), "cut short"},
        {"cut short inside a code", good.substr(0, good.find("PETRI1-") + 30), "code of design"},
        {"without its check", body, "cut short"},
        {"one digit changed", flipped, "changed or damaged"},
        {"larger than any run", big, "larger"},
        {"a bad design code", Signed(badCode), "code of design"},
        {"no designs", Signed(body.substr(0, body.find("design ")) +
                              body.substr(body.find("end "))),
         "without designs"},
        {"an all-zero random state",
         Signed(Replace(body, body.substr(body.find("random"), body.find('\n', body.find("random")) -
                                                                   body.find("random")),
                        "random 0000000000000000 0000000000000000 0000000000000000 "
                        "0000000000000000")),
         "all-zero"},
        {"inputs out of order", Signed(Replace(body, "input 90 play", "input 9 play")),
         "out of frame order"},
        {"an input after the end", Signed(Replace(body, "end 120", "end 94")),
         "after the last frame"},
        {"an unknown input", Signed(Replace(body, "input 80 pause", "input 80 explode")),
         "no input called"},
        {"a tool that does not exist", Signed(Replace(body, "tool 2", "tool 7")), "no such tool"},
        {"a place far off the dish", Signed(Replace(body, "place 1e-07 3", "place 1e-07 3e9")),
         "outside the dish"},
        {"a value that is not a number", Signed(Replace(body, "gravity 2.5", "gravity nan")),
         "not a number"},
        {"a value missing", Signed(Replace(body, "gravity 2.5", "gravity")), "takes 1 values"},
        {"a speed the game has not", Signed(Replace(body, "speed 4", "speed 3")), "1, 2 or 4"},
        {"a cap beyond any run", Signed(Replace(body, "environment 150", "environment 99999")),
         "population cap"},
        {"oxygen above the whole", Signed(Replace(body, " 0.6 ", " 1.5 ")), "shares"},
        {"a design twice",
         Signed(Replace(body, "\ndesign " + SampleRun().designs[1].id + " ",
                        "\ndesign " + SampleRun().designs[0].id + " ")),
         "twice"},
        {"a design id that is a path", Signed(Replace(body, "\ndesign " + SampleRun().designs[0].id,
                                                      "\ndesign ../x")),
         "not a design id"},
        {"text after the end", good + "input 130 start\n", "after the end"},
        {"a zero byte", Signed(Replace(body, "input 80 pause", std::string("input 80 pause\0", 15))),
         "zero byte"},
    };
}

TEST(RunFileTest, BadFilesAreRefusedWithALineSayingWhatIsWrong) {
    for (const BadFile& bad : BadFiles()) {
        SCOPED_TRACE(bad.name);
        std::string error;
        const auto run = RunFile::Read(bad.text, error);
        // EXPECT lets the remaining rows run after one fails, and the trace above names the row at
        // fault.
        EXPECT_FALSE(run);
        EXPECT_NE(error.find(bad.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
}

// A run pasted into the library's one-line field arrives with its line breaks as spaces.
TEST(RunFilePasted, ThePastedTextReadsAsTheFileItCameFrom) {
    const std::string text = SampleText();
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const struct {
        const char* name;
        std::string pasted;
    } cases[] = {
        {"as written", text},
        {"lines as spaces", engine::Clipboard::AsOneLine(text)},
        {"CR LF lines as spaces", engine::Clipboard::AsOneLine(crlf)},
        {"blanks around", " \t" + engine::Clipboard::AsOneLine(text) + "  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(RunFile::LooksLikeRun(c.pasted));
        std::string error;
        const auto run = RunFile::ReadPasted(c.pasted, error);
        ASSERT_TRUE(run) << error;
        // Writing the run again and comparing whole texts covers every written value at once, the
        // check line included.
        const auto back = RunFile::Write(*run, error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, text);
    }
    // A value changed in the pasted text is still caught by the check.
    std::string forged = engine::Clipboard::AsOneLine(text);
    // 15 is the length of "environment 150". The new value is just as well formed, so it is the
    // check that has to tell the two apart.
    forged.replace(forged.find("environment 150"), 15, "environment 151");
    std::string error;
    EXPECT_FALSE(RunFile::ReadPasted(forged, error));
    EXPECT_NE(error.find("changed or damaged"), std::string::npos) << error;
    // A lone design code must not be taken for a run, even though run files carry codes with the
    // same prefix.
    EXPECT_FALSE(RunFile::LooksLikeRun("PETRI1-BmNvY2N1cw"));
}

}  // namespace
}  // namespace petri
