#pragma once
// A whole run of the dish as a few kilobytes of text: how it began and what the player did
// at which simulation frame. Replaying the start with the same inputs at the same frames
// gives the same run, so the file stands for the run without a snapshot of the world.
//
//   petri-run 1
//   game 0.2
//   random <4 x 16 hex digits>        the random source when the scene was built
//   clock <time> <frame> <leftover>   the engine's clock then (hex floats)
//   environment <cap> <oxygen> <heat> <light 0|1> <autostart 0|1>
//   design <id> <share code>          one line per chosen design, in order (1 to 4)
//   input <frame> <kind> [values]     in frame order
//   end <frames> <state hash>         the last frame and the hash of the dish there
//   check <FNV-1a 64 of every byte above>
//
// Frames count from the frame after the scene was built (the first frame is 1). Floats
// are written as the shortest text that reads back to the same value. The reader accepts
// nothing else: a file that is damaged, cut short, too large, from another game version
// or with a design code that does not decode is refused with a message naming the line.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/UnitProperty.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "simulation/RunInput.h"

namespace petri {

struct RunDesign {
    std::string id;
    UnitProperty design;
};

struct RunRecord {
    std::string gameVersion;
    engine::Random::State random{};
    engine::Engine::Clock clock;
    int populationCap = 0;
    float oxygen = 0.0f;
    float heat = 0.0f;
    bool light = false;
    /// The scene pressed Start on its first frame (a run from the command line).
    bool autoStart = false;
    std::vector<RunDesign> designs;
    std::vector<RunInput> inputs;
    std::uint64_t frames = 0;
    std::uint64_t stateHash = 0;
};

class RunFile {
public:
    /// The version of the game that writes files; a file of another is not replayed.
    static constexpr std::string_view kGameVersion = "0.2";
    /// The first line of every file of this format.
    static constexpr std::string_view kHeader = "petri-run 1";
    /// Larger files are refused unread (a ten-minute run takes a few kilobytes).
    static constexpr std::size_t kMaxBytes = 1u << 20;
    /// The most designs a run holds.
    static constexpr std::size_t kMaxDesigns = 4;
    /// The longest run a file may describe: a day of simulation frames.
    static constexpr std::uint64_t kMaxFrames = 60ull * 60 * 60 * 24;

    /// The file's text. Fails (nullopt, with `error` set) only for a design a share code
    /// cannot hold.
    static std::optional<std::string> Write(const RunRecord& run, std::string& error);

    /// The run a file describes, or nullopt with `error` saying what is wrong (and where).
    static std::optional<RunRecord> Read(std::string_view text, std::string& error);

    /// Whether `text` is meant as a run rather than a design code: it begins (after blanks)
    /// as every run file does, whatever state the rest is in.
    static bool LooksLikeRun(std::string_view text);

    /// The run in text a player pasted: the file's own text, or the same text with its line
    /// breaks turned into spaces (as a one-line field receives a paste), blanks around it
    /// ignored. Refused as Read refuses.
    static std::optional<RunRecord> ReadPasted(std::string_view text, std::string& error);

    /// Reads the file at `path` (refusing one larger than kMaxBytes unread) and its run.
    static std::optional<RunRecord> ReadFile(const std::string& path, std::string& error);

    /// The check a file's last line carries: FNV-1a 64 of every byte before that line.
    static std::uint64_t Check(std::string_view text);

    /// The name of an input kind in the file ("start", "place", ...).
    static std::string_view KindName(RunInputKind kind);
    /// How many values an input of `kind` carries.
    static int ValueCount(RunInputKind kind);
};

}  // namespace petri
