/*
 * Turns a recorded run into lines of text and back, with Read as the one strict parser behind both
 * ReadFile and ReadPasted. Write emits the lines in a fixed order and closes with a sum over
 * everything before it. Read walks the same order as a state machine, rebuilding the summed text
 * as it goes so that it can compare. The kKinds table serves both directions for inputs. Failures
 * return nullopt with a message in the caller's error string, and nothing is kept between calls.
 */
#include "scenes/RunFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>

#include "library/ShareCode.h"
#include "library/UnitDataManager.h"

namespace petri {

namespace {

// One input kind as the file knows it: the word that names it and how many numbers must follow
// that word.
struct KindInfo {
    RunInputKind kind;
    std::string_view name;
    int values;
};

// A kind added to the enum needs a row here, or InfoOf takes it for the first row. The count sets
// the line length: "tilt" with 6 values makes a line of 9 words, being "input", the frame, the
// kind and six numbers.
constexpr std::array<KindInfo, 10> kKinds{{
    {RunInputKind::Start, "start", 0},
    {RunInputKind::Pause, "pause", 0},
    {RunInputKind::Play, "play", 0},
    {RunInputKind::Stop, "stop", 0},
    {RunInputKind::Tool, "tool", 1},
    {RunInputKind::Place, "place", 2},
    {RunInputKind::Lift, "lift", 0},
    {RunInputKind::Tilt, "tilt", 6},
    {RunInputKind::Gravity, "gravity", 1},
    {RunInputKind::Speed, "speed", 1},
}};

// Bounds of what a real run records: a place on the dish is within reach of its centre, a
// device's gravity and turn rate are far below these. Anything beyond is a forged file.
constexpr float kMaxPlace = 100.0f;
// Compared with the absolute value, like its neighbours, so -1000 passes and -1000.5 does not.
constexpr float kMaxTilt = 1000.0f;
constexpr float kMaxGravityFactor = 1.0e6f;
// The highest cap accepted, itself included; Read sets the lower end at 1.
constexpr int kMaxCap = 5000;

// Bytes are taken as unsigned char because a signed char would extend values from 0x80 up and give
// another sum on some platforms. The multiplication wraps modulo 2^64 by design of the hash. Any
// change here makes files already written fail their check.
std::uint64_t Fnv1a(std::string_view text) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// Padded to full width because ReadU64 takes base 16 only at exactly 16 digits: 255 becomes
// "00000000000000ff". The buffer is those 16 and the terminator.
std::string Hex64(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// to_chars ignores the locale, so no decimal comma can get in, and it gives the shortest text that
// reads back the same: 0.1f is "0.1". Such text fits easily in 32 characters, so ec is not looked
// at.
std::string FloatText(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, end);
}

// Hex keeps every bit of the clock. to_chars writes no "0x", so 0.5 is "1p-1", which is the form
// ReadHexDouble expects.
std::string DoubleHex(double v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::hex);
    return std::string(buf, end);
}

// Splits at each single space and keeps empty words: "a  b" gives "a", "" and "b", so a doubled or
// trailing space fails the callers' word counts. An empty line gives one empty word. The views
// point into the line and last only as long as its text.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at <= line.size()) {
        const std::size_t space = line.find(' ', at);
        const std::size_t stop = space == std::string_view::npos ? line.size() : space;
        words.push_back(line.substr(at, stop - at));
        if (space == std::string_view::npos) break;
        at = space + 1;
    }
    return words;
}

// The whole word must be digits: "12x" fails because parsing stops before the end, and a number
// too big for 64 bits fails through ec. A sign or "0x" is refused as well.
bool ReadU64(std::string_view w, std::uint64_t& out, int base = 10) {
    if (w.empty() || (base == 16 && w.size() != 16)) return false;
    auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), out, base);
    return ec == std::errc() && ptr == w.data() + w.size();
}

// from_chars accepts "inf" and "nan", so the finite test is what keeps them out. Later range
// checks rely on that, since every comparison with a NaN is false and would let it through.
bool ReadFloat(std::string_view w, float& out) {
    if (w.empty()) return false;
    auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
    return ec == std::errc() && ptr == w.data() + w.size() && std::isfinite(out);
}

bool ReadHexDouble(std::string_view w, double& out) {
    if (w.empty()) return false;
    auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), out, std::chars_format::hex);
    return ec == std::errc() && ptr == w.data() + w.size() && std::isfinite(out);
}

// The pointer leads into the constant table, so it stays valid; null means the word names no kind.
const KindInfo* FindKind(std::string_view name) {
    for (const KindInfo& k : kKinds)
        if (k.name == name) return &k;
    return nullptr;
}

const KindInfo& InfoOf(RunInputKind kind) {
    for (const KindInfo& k : kKinds)
        if (k.kind == kind) return k;
    return kKinds[0];
}

// The reason an input's values cannot come from a real run, or empty.
std::string CheckValues(const RunInput& in) {
    const auto& v = in.values;
    switch (in.kind) {
        case RunInputKind::Tool:
            // Tools are whole numbers from 0 to 4; 2.5 is refused because its floor is 2.
            if (v[0] != std::floor(v[0]) || v[0] < 0 || v[0] > 4) return "no such tool";
            break;
        case RunInputKind::Speed:
            // Exact comparison is fine here, as a float holds 1, 2 and 4 exactly.
            if (v[0] != 1 && v[0] != 2 && v[0] != 4) return "a speed is 1, 2 or 4";
            break;
        case RunInputKind::Place:
            if (std::fabs(v[0]) > kMaxPlace || std::fabs(v[1]) > kMaxPlace)
                return "a place far outside the dish";
            break;
        case RunInputKind::Tilt:
            for (float x : v)
                if (std::fabs(x) > kMaxTilt) return "a tilt no device gives";
            break;
        case RunInputKind::Gravity:
            if (std::fabs(v[0]) > kMaxGravityFactor) return "a gravity factor out of range";
            break;
        default:
            break;
    }
    return {};
}

}  // namespace

std::optional<RunRecord> RunFile::ReadFile(const std::string& path, std::string& error) {
    // Binary mode hands over the bytes as stored, so line endings are dealt with in Read alone.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    // One byte past the limit is enough to know the file is too large.
    std::string text(kMaxBytes + 1, '\0');
    // A file shorter than the buffer sets the fail and end flags, which is the normal case. Hence
    // gcount gives the length and only bad() counts as an error.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    return Read(text, error);
}

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Returns a view into the caller's text; text of nothing but blanks comes back empty.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
    return text;
}

// The first word of every line but the header's. No value on a line is one of these
// words (values are numbers, hex, input kinds and share codes), so a line begins exactly
// where one of them stands.
constexpr std::string_view kLineWords[] = {"game",   "random", "clock", "environment",
                                           "design", "input",  "end",   "check"};

// The file's lines back from its text run together on one line with spaces.
std::string Relined(std::string_view text) {
    // Rebuilds the text word by word with single separators, which is what the check needs: the
    // sum covers spaces and line breaks too, so they must come out as Write put them.
    std::string out;
    out.reserve(text.size() + 2);
    std::size_t at = 0;
    bool first = true;
    while (at < text.size()) {
        while (at < text.size() && Blank(text[at])) ++at;
        if (at >= text.size()) break;
        std::size_t stop = at;
        while (stop < text.size() && !Blank(text[stop])) ++stop;
        const std::string_view word = text.substr(at, stop - at);
        if (!first) {
            bool starts = false;
            for (std::string_view w : kLineWords) starts = starts || word == w;
            // A line word is preceded by a break, any other by a space: "game 0.2 random" becomes
            // "game 0.2", then "random" on the next line.
            out.push_back(starts ? '\n' : ' ');
        }
        out.append(word);
        first = false;
        at = stop;
    }
    out.push_back('\n');
    return out;
}

}  // namespace

bool RunFile::LooksLikeRun(std::string_view text) {
    // rfind from position 0 can match only at the start, so this is a prefix test. The prefix
    // carries no format number, so a run of an unknown format still reaches Read and gets its
    // message.
    return Trimmed(text).rfind("petri-run", 0) == 0;
}

std::optional<RunRecord> RunFile::ReadPasted(std::string_view text, std::string& error) {
    const std::string_view trimmed = Trimmed(text);
    // Text that still has a line break is read as it stands. Oversized text also goes straight to
    // Read, which refuses it before any copy is built.
    if (trimmed.size() > kMaxBytes || trimmed.find('\n') != std::string_view::npos)
        return Read(trimmed, error);
    return Read(Relined(trimmed), error);
}

std::uint64_t RunFile::Check(std::string_view text) { return Fnv1a(text); }

std::string_view RunFile::KindName(RunInputKind kind) { return InfoOf(kind).name; }

int RunFile::ValueCount(RunInputKind kind) { return InfoOf(kind).values; }

std::optional<std::string> RunFile::Write(const RunRecord& run, std::string& error) {
    std::string out;
    // Only a guess at the size to save reallocations; longer text still fits.
    out.reserve(256 + run.inputs.size() * 24 + run.designs.size() * 120);
    out += kHeader;
    out += std::to_string(run.format);
    out += "\ngame ";
    // A record with no version is written as made by this one, while a version it names is kept.
    out += run.gameVersion.empty() ? std::string(kGameVersion) : run.gameVersion;
    out += "\nrandom";
    for (std::uint64_t s : run.random) out += " " + Hex64(s);
    out += "\nclock " + DoubleHex(run.clock.time) + " " + std::to_string(run.clock.frameCount) +
           " " + DoubleHex(run.clock.fixedAccumulator);
    out += "\nenvironment " + std::to_string(run.populationCap) + " " + FloatText(run.oxygen) +
           " " + FloatText(run.heat) + (run.light ? " 1" : " 0") +
           (run.autoStart ? " 1" : " 0");
    // Designs go before the inputs because Read refuses a design once an input has been seen. If
    // one cannot be encoded, the text built so far is dropped.
    for (const RunDesign& d : run.designs) {
        const auto code = ShareCode::Encode(d.design);
        if (!code) {
            error = "design " + d.id + ": " + code.error;
            return std::nullopt;
        }
        out += "\ndesign " + d.id + " " + *code.value;
    }
    for (const RunInput& in : run.inputs) {
        out += "\ninput " + std::to_string(in.frame) + " ";
        out += KindName(in.kind);
        // Only as many values as the kind carries are written; the rest of the array is left out.
        for (int i = 0; i < ValueCount(in.kind); ++i) out += " " + FloatText(in.values[i]);
    }
    out += "\nend " + std::to_string(run.frames) + " " + Hex64(run.stateHash) + "\n";
    // The sum is taken before this line is appended, so it covers everything up to and including
    // the newline after "end".
    out += "check " + Hex64(Fnv1a(out)) + "\n";
    return out;
}

std::optional<RunRecord> RunFile::Read(std::string_view text, std::string& error) {
    if (text.size() > kMaxBytes) {
        error = "the run file is larger than " + std::to_string(kMaxBytes / 1024) +
                " KB; no run is that long";
        return std::nullopt;
    }
    RunRecord run;
    std::string checked;  // every line before "check", as the writer wrote it
    checked.reserve(text.size());
    int lineNo = 0;
    // The line expected next. Body repeats for designs and inputs until "end" moves on to Check,
    // and Done means that the sum matched.
    enum class Next { Header, Game, Random, Clock, Environment, Body, Check, Done } next = Next::Header;
    std::set<std::string> ids;
    // Captures lineNo by reference, so the message names the line being read at the moment of
    // failure, counting from 1.
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNo) + ": " + what;
        return std::nullopt;
    };
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t nl = text.find('\n', at);
        // The last line may lack its newline, as pasted text does after trimming.
        const bool lastLine = nl == std::string_view::npos;
        std::string_view line = text.substr(at, (lastLine ? text.size() : nl) - at);
        at = lastLine ? text.size() : nl + 1;
        ++lineNo;
        // Taken off before the line is added to the checked text, so a file whose line ends became
        // CR LF still matches its sum.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // saved on Windows
        if (next == Next::Done) {
            if (line.empty() && lastLine) break;
            return fail("text after the end of the run");
        }
        if (line.find('\0') != std::string_view::npos) return fail("a zero byte");
        const std::vector<std::string_view> w = Words(line);
        // The check line is not part of its own sum. The newline is put back because the split
        // removed it.
        if (next != Next::Check) {
            checked.append(line);
            checked.push_back('\n');
        }
        switch (next) {
            case Next::Header:
                if (line.rfind(kHeader, 0) != 0)
                    return fail("not a run file (it should begin \"" + std::string(kHeader) +
                                std::to_string(RunRecord::kNewestRunFormat) + "\")");
                run.format = 0;
                for (int f = RunRecord::kOldestRunFormat; f <= RunRecord::kNewestRunFormat; ++f)
                    if (line.substr(kHeader.size()) == std::to_string(f)) run.format = f;
                if (run.format == 0)
                    return fail("a run file of a format this version does not read (\"" +
                                std::string(line) + "\")");
                next = Next::Game;
                break;
            case Next::Game:
                // The word count is tested before any word is used, here and in the states below,
                // so a short line cannot lead to an index past the end.
                if (w.size() != 2 || w[0] != "game") return fail("expected \"game <version>\"");
                // The version is settled before the rest is parsed, so a run from another version
                // gets this message and not one about some later line.
                if (w[1] != kGameVersion)
                    return fail("the run was made by Petri " + std::string(w[1]) +
                                " and this is Petri " + std::string(kGameVersion) +
                                "; it would not replay the same, so it is not replayed");
                run.gameVersion = std::string(w[1]);
                next = Next::Random;
                break;
            case Next::Random:
                if (w.size() != 5 || w[0] != "random")
                    return fail("expected \"random\" and four 16-digit hex numbers");
                for (int i = 0; i < 4; ++i)
                    if (!ReadU64(w[i + 1], run.random[i], 16))
                        return fail("a random state word is not 16 hex digits");
                if ((run.random[0] | run.random[1] | run.random[2] | run.random[3]) == 0)
                    return fail("an all-zero random state, which no run has");
                next = Next::Clock;
                break;
            case Next::Clock:
                if (w.size() != 4 || w[0] != "clock" || !ReadHexDouble(w[1], run.clock.time) ||
                    !ReadU64(w[2], run.clock.frameCount) ||
                    !ReadHexDouble(w[3], run.clock.fixedAccumulator))
                    return fail("expected \"clock <time> <frame> <leftover>\"");
                // The leftover must be at least 0 and below 1; a negative time is refused too.
                if (run.clock.time < 0 || run.clock.fixedAccumulator < 0 ||
                    run.clock.fixedAccumulator >= 1.0)
                    return fail("a clock no run has");
                next = Next::Environment;
                break;
            case Next::Environment: {
                std::uint64_t cap = 0;
                if (w.size() != 6 || w[0] != "environment" || !ReadU64(w[1], cap) ||
                    !ReadFloat(w[2], run.oxygen) || !ReadFloat(w[3], run.heat) ||
                    (w[4] != "0" && w[4] != "1") || (w[5] != "0" && w[5] != "1"))
                    return fail(
                        "expected \"environment <cap> <oxygen> <heat> <light 0|1> <autostart 0|1>\"");
                // Compared as 64 bits before the cast to int, which could otherwise turn a huge
                // number into a small, valid-looking cap.
                if (cap < 1 || cap > static_cast<std::uint64_t>(kMaxCap))
                    return fail("a population cap outside 1 to " + std::to_string(kMaxCap));
                if (run.oxygen < 0 || run.oxygen > 1 || run.heat < 0 || run.heat > 1)
                    return fail("oxygen and heat are shares from 0 to 1");
                run.populationCap = static_cast<int>(cap);
                run.light = w[4] == "1";
                run.autoStart = w[5] == "1";
                next = Next::Body;
                break;
            }
            case Next::Body:
                if (!w.empty() && w[0] == "design") {
                    if (!run.inputs.empty()) return fail("a design after the inputs");
                    if (w.size() != 3) return fail("expected \"design <id> <share code>\"");
                    if (run.designs.size() >= kMaxDesigns) return fail("more than 4 designs");
                    const std::string id(w[1]);
                    if (!UnitDataManager::IsUnitId(id)) return fail("not a design id: " + id);
                    // insert reports false for an id already in the set, so one lookup both tests
                    // and records it.
                    if (!ids.insert(id).second) return fail("design " + id + " twice");
                    const auto decoded = ShareCode::Decode(w[2]);
                    if (!decoded) return fail("the code of design " + id + ": " + decoded.error);
                    RunDesign d{id, *decoded.value};
                    // The id on the line is the one that counts, whatever the decoded design holds
                    // in that field.
                    d.design.id = id;
                    run.designs.push_back(std::move(d));
                } else if (!w.empty() && w[0] == "input") {
                    if (run.designs.empty()) return fail("an input before any design");
                    if (w.size() < 3) return fail("expected \"input <frame> <kind> [values]\"");
                    RunInput in;
                    // Frame 0 is refused, since the first frame is 1.
                    if (!ReadU64(w[1], in.frame) || in.frame < 1 || in.frame > kMaxFrames)
                        return fail("not a frame number");
                    // Equal frames are allowed, so several inputs can fall on one frame, in file
                    // order.
                    if (!run.inputs.empty() && in.frame < run.inputs.back().frame)
                        return fail("inputs out of frame order");
                    const KindInfo* kind = FindKind(w[2]);
                    if (!kind) return fail("no input called \"" + std::string(w[2]) + "\"");
                    in.kind = kind->kind;
                    // Must come before the loop below, which reads w[3] onwards: "place" needs
                    // exactly 5 words.
                    if (static_cast<int>(w.size()) != 3 + kind->values)
                        return fail("\"" + std::string(kind->name) + "\" takes " +
                                    std::to_string(kind->values) + " values");
                    for (int i = 0; i < kind->values; ++i)
                        if (!ReadFloat(w[3 + i], in.values[i])) return fail("not a number");
                    if (std::string why = CheckValues(in); !why.empty()) return fail(why);
                    run.inputs.push_back(in);
                } else if (!w.empty() && w[0] == "end") {
                    if (run.designs.empty()) return fail("a run without designs");
                    if (w.size() != 3 || !ReadU64(w[1], run.frames) ||
                        !ReadU64(w[2], run.stateHash, 16))
                        return fail("expected \"end <frames> <state hash>\"");
                    if (run.frames > kMaxFrames) return fail("a run longer than a day");
                    // Inputs are in frame order, so testing the last one covers them all. One on
                    // the final frame itself is accepted.
                    if (!run.inputs.empty() && run.inputs.back().frame > run.frames)
                        return fail("an input after the last frame");
                    next = Next::Check;
                } else {
                    return fail("expected a design, an input or the end");
                }
                break;
            case Next::Check: {
                std::uint64_t sum = 0;
                if (w.size() != 2 || w[0] != "check" || !ReadU64(w[1], sum, 16))
                    return fail("expected \"check <16 hex digits>\"");
                // The sum is compared after the other lines have been parsed, so a damaged line
                // that breaks a rule is reported by its own number first.
                if (sum != Fnv1a(checked))
                    return fail("the run file was changed or damaged (its check does not match)");
                next = Next::Done;
                break;
            }
            case Next::Done:
                break;
        }
    }
    // Reached when the text stops at the end of a good line before the check, for example right
    // after "end".
    if (next != Next::Done) {
        error = lineNo == 0 ? std::string("the run file is empty")
                            : "the run file is cut short (after line " + std::to_string(lineNo) +
                                  ")";
        return std::nullopt;
    }
    return run;
}

}  // namespace petri
