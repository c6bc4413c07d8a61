#pragma once
// The run in the dish as a record: it notes how each "Main" scene began (the random source,
// the clock, the designs, the environment) and every input the player gives, carries each
// input out at the start of the next simulation frame, and saves the record as a run file
// (every 10 simulated seconds and when the scene closes). Given a record, it replays it
// instead: the same start, the same inputs at the same frames, the player's own ignored,
// and at the record's last frame it checks the dish against the record's hash and hands the
// run over to the player, who plays on from there.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/BackgroundWriter.h"
#include "engine/core/Engine.h"
#include "scenes/RunFile.h"
#include "simulation/RunInput.h"

namespace petri {

struct MainStartOptions;

class RunSession : public engine::EngineSystem, public RunInputSink {
public:
    RunSession() = default;
    /// Finishes the saves still being written, telling any that fails.
    ~RunSession() override;
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    /// Simulation frames between two saves of a running dish: 10 simulated seconds.
    static constexpr std::uint64_t kSaveEvery = 600;
    /// While catching up, one engine step runs this many simulation frames divided by the
    /// population (at least kCatchUpLeast, at most kCatchUpMost), so a step costs about the
    /// same at any population and the window keeps drawing the progress.
    static constexpr int kCatchUpBudget = 20000;
    static constexpr int kCatchUpLeast = 10;
    static constexpr int kCatchUpMost = 240;
    /// The saved run's file name in the private data folder.
    static constexpr const char* kSaveName = "saved.run";

    /// Where runs are saved; empty saves nothing.
    void SetSavePath(std::string path) { savePath = std::move(path); }
    const std::string& SavePath() const { return savePath; }
    /// The next "Main" scene replays `run`. With `applySpeed` off, its speed changes are
    /// left out (a headless replay runs as fast as it can anyway).
    void Replay(RunRecord run, bool applySpeed = true);
    /// The next "Main" scene rebuilds `run` as fast as the machine allows (speed changes
    /// left out), then hands it to the player paused at its last frame: a resume.
    void Resume(RunRecord run);
    /// The next "Main" scene plays `run` (one another player shared) from its start at its
    /// recorded speeds and hands it over paused at its last frame. The run saved in the
    /// data folder stays as it is until the player plays on from there.
    void ReplayShared(RunRecord run);
    /// Goes back to `frame` of the run being recorded: the run so far is saved, and the
    /// next "Main" scene rebuilds it up to `frame` as a resume does and hands it over
    /// paused there, for the player to play on as a new branch. False (nothing done) when
    /// no run is recorded or `frame` is not earlier than its last.
    bool RewindTo(std::uint64_t frame);
    /// Ends a resume before its end; the saved run stays as it was. The caller leaves the
    /// scene.
    void CancelReplay();
    /// True while a resume is catching up to its last frame.
    bool CatchingUp() const { return active && replaying && catchUp; }
    /// How far the replay is, 0 to 1.
    float Progress() const;
    /// The last frame of the run being replayed.
    std::uint64_t ReplayEnd() const { return replayEnd; }

    /// Called by the "Main" scene's builder before it builds anything: a record begins (or
    /// the replay's start is put back: clock and random source).
    void SceneBuilding(MainStartOptions& start);

    // ---- RunInputSink ----
    void Push(const RunInput& input) override;

    // ---- EngineSystem ----
    void BeginFrame(float dt) override;
    void LateFrame(float dt) override;
    void BeforeSceneUnload() override;

    /// Saves the record up to the last whole frame: its text is made now and written
    /// (atomically, flushed to disk) by the session's own writer, off the game thread, so
    /// the frame does not wait for the disk. Returns false, with a line on stderr, when the
    /// text cannot be made; a write that fails later is told the same way (see
    /// FinishSaves). True when handed over or nothing to save.
    bool SaveNow();
    /// Waits until every save handed over has landed (or failed), and tells each failure
    /// on stderr. True when none failed since the last call. The process calls it before
    /// it ends by a signal; whoever reads the saved file calls it first.
    bool FinishSaves();

    /// Simulation frames of the current scene's run so far.
    std::uint64_t Frame() const { return frame; }
    bool Recording() const { return active && !replaying; }
    bool Replaying() const { return active && replaying; }
    /// The record so far (its end and hash as of the last whole frame).
    const RunRecord& Record() const { return record; }
    /// After a replay reached its last frame: whether the dish matched the record's hash.
    std::optional<bool> Verified() const { return verified; }
    /// The replay's last frame has been reached.
    bool ReplayDone() const { return replayDone; }
    /// The dish's hash at the replay's last frame, computed as the replayed file computes
    /// it (what Verified compared with the file's own).
    std::uint64_t ReachedHash() const { return reachedHash; }
    /// The run on screen is not saved yet: it is a shared run, or a branch of a rewind,
    /// that the player has not played on from (the data folder keeps the run before it).
    bool SaveHeld() const { return holdSave; }

    /// A hash of the dish now: the shared counters and every unit's and spore's place,
    /// health and energy, in scene order, computed as run files of `format` compute it.
    static std::uint64_t StateHash(int format = RunRecord::kNewestRunFormat);

private:
    void Apply(const RunInput& input);
    void CaptureDesigns();
    /// Tells the writes that failed since the last look; false when one did.
    bool TellFailedSaves();

    std::string savePath;
    RunRecord record;
    std::optional<RunRecord> replayNext;
    bool replayApplySpeed = true;
    bool replayCatchUp = false;
    bool replayPausesAtEnd = false;
    bool replayHoldsSave = false;
    bool pauseAtEnd = false;
    /// Saving waits for the player's first input after the replay's end.
    bool holdSave = false;
    bool replayHashKnown = true;
    bool nextHashKnown = true;
    bool catchUp = false;
    bool active = false;
    bool replaying = false;
    bool applySpeed = true;
    bool designsCaptured = false;
    bool replayDone = false;
    bool runBegan = false;
    std::uint64_t replayEnd = 0;
    std::uint64_t replayHash = 0;
    std::optional<bool> verified;
    std::uint64_t reachedHash = 0;
    std::uint64_t baseFrame = 0;
    std::uint64_t frame = 0;
    std::size_t nextReplayInput = 0;
    std::vector<RunInput> pending;
    bool tiltKnown = false;
    std::array<float, 6> lastTilt{};
    /// Writes the saves; last, so it finishes them before anything else of the session goes.
    engine::BackgroundWriter saver;
};

}  // namespace petri
