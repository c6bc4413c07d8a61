#include "scenes/RunSession.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "domain/DataCenter.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "library/ShareCode.h"
#include "organism/MicroBehaviour.h"
#include "scenes/MainScene.h"
#include "simulation/GameManager.h"

namespace petri {

namespace {

// Run files of format 1: FNV-1a over every byte, low byte first as it lies in memory.
struct ByteHasher {
    static constexpr std::uint64_t kPrime = 0x100000001b3ull;
    std::uint64_t h = 0xcbf29ce484222325ull;
    void Step(std::uint64_t byte) {
        h ^= byte;
        h *= kPrime;
    }
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) Step(b[i]);
    }
    // The value's eight bytes written out step by step: the compilers leave the loop rolled.
    void Int(std::int64_t v) {
        static_assert(std::endian::native == std::endian::little);
        const auto u = static_cast<std::uint64_t>(v);
        Step(u & 0xFFu);
        Step((u >> 8) & 0xFFu);
        Step((u >> 16) & 0xFFu);
        Step((u >> 24) & 0xFFu);
        Step((u >> 32) & 0xFFu);
        Step((u >> 40) & 0xFFu);
        Step((u >> 48) & 0xFFu);
        Step(u >> 56);
    }
    void Float(float v) { Int(std::bit_cast<std::uint32_t>(v)); }
    void Text(const std::string& s) {
        Int(static_cast<std::int64_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    std::uint64_t Value() const { return h; }
};

// Run files of format 2: the same values, a whole 64-bit word a step. The dish is hashed
// every frame, and a step per byte is a chain of dependent multiplies eight times as long.
struct WordHasher {
    static constexpr std::uint64_t kOdd = 0x9e3779b97f4a7c15ull;
    std::uint64_t h = 0xcbf29ce484222325ull;
    void Int(std::int64_t v) {
        h = (h ^ static_cast<std::uint64_t>(v)) * kOdd;
        h ^= h >> 29;
    }
    void Float(float v) { Int(std::bit_cast<std::uint32_t>(v)); }
    void Text(const std::string& s) {
        Int(static_cast<std::int64_t>(s.size()));
        std::size_t at = 0;
        for (; at + 8 <= s.size(); at += 8) {
            std::uint64_t w;
            std::memcpy(&w, s.data() + at, 8);
            Int(static_cast<std::int64_t>(w));
        }
        if (at < s.size()) {
            std::uint64_t w = 0;  // the last few bytes, the rest of the word zero
            std::memcpy(&w, s.data() + at, s.size() - at);
            Int(static_cast<std::int64_t>(w));
        }
    }
    // Every bit of the last words reaches every bit of the value.
    std::uint64_t Value() const {
        std::uint64_t v = h;
        v ^= v >> 33;
        v *= 0xff51afd7ed558ccdull;
        v ^= v >> 33;
        v *= 0xc4ceb9fe1a85ec53ull;
        v ^= v >> 33;
        return v;
    }
};

template <class Hasher>
void HashObject(Hasher& hash, const engine::GameObject& go) {
    hash.Text(go.GetName());
    hash.Int(go.IsActiveSelf() ? 1 : 0);
    const engine::Vec3 p = go.GetTransform().LocalPosition();
    hash.Float(p.x);
    hash.Float(p.y);
    hash.Float(p.z);
    if (const auto* mb = go.GetComponent<MicroBehaviour>()) {
        hash.Float(mb->unitProperty.healthPoint);
        hash.Float(mb->unitProperty.energy);
        // A design without an id hashes as an empty one, without building a string.
        if (const std::optional<std::string>& id = mb->unitProperty.id)
            hash.Text(*id);
        else
            hash.Int(0);
    }
}

template <class Hasher>
std::uint64_t HashDish() {
    Hasher hash;
    hash.Int(DataCenter::population);
    hash.Int(DataCenter::sporeCount);
    hash.Int(DataCenter::mutationCount);
    hash.Int(DataCenter::mutationSuccessCount);
    for (const auto& [id, count] : DataCenter::TypeCount) {
        hash.Text(id);
        hash.Int(count);
    }
    const GameManager* gm = GameManager::Instance;
    if (gm && gm->ground) {
        const engine::Transform& dish = gm->ground->GetTransform();
        for (const engine::Transform* child : dish.Children()) HashObject(hash, child->GetGameObject());
    }
    return hash.Value();
}

}  // namespace

RunSession::~RunSession() { FinishSaves(); }

void RunSession::Replay(RunRecord run, bool withSpeed) {
    replayNext = std::move(run);
    replayApplySpeed = withSpeed;
    replayCatchUp = false;
    replayPausesAtEnd = false;
    replayHoldsSave = false;
    nextHashKnown = true;
}

void RunSession::Resume(RunRecord run) {
    replayNext = std::move(run);
    replayApplySpeed = false;
    replayCatchUp = true;
    replayPausesAtEnd = true;
    replayHoldsSave = false;
    nextHashKnown = true;
}

void RunSession::ReplayShared(RunRecord run) {
    Replay(std::move(run), true);
    replayPausesAtEnd = true;
    replayHoldsSave = true;
}

bool RunSession::RewindTo(std::uint64_t target) {
    if (!Recording() || target >= frame) return false;
    SaveNow();
    RunRecord branch = record;
    std::erase_if(branch.inputs, [target](const RunInput& in) { return in.frame > target; });
    branch.frames = target;
    branch.stateHash = 0;
    Resume(std::move(branch));
    nextHashKnown = false;  // a frame never saved has no hash to check against
    // The run before the branch stays saved until the player plays on in the branch (a
    // shared run not yet played on stays unsaved, as before the rewind).
    replayHoldsSave = true;
    return true;
}

void RunSession::CancelReplay() {
    if (!replaying) return;
    active = false;
    replaying = false;
    catchUp = false;
    engine::Time::SetFramesPerStep(1);
}

float RunSession::Progress() const {
    if (!replaying) return replayDone ? 1.0f : 0.0f;
    if (replayEnd == 0) return 1.0f;
    return static_cast<float>(static_cast<double>(frame) / static_cast<double>(replayEnd));
}

void RunSession::SceneBuilding(MainStartOptions& start) {
    pending.clear();
    tiltKnown = false;
    nextReplayInput = 0;
    verified.reset();
    reachedHash = 0;
    replayDone = false;
    runBegan = false;
    frame = 0;
    holdSave = false;
    pauseAtEnd = false;
    engine::Engine& engine = engine::Engine::Get();
    if (replayNext) {
        record = std::move(*replayNext);
        replayNext.reset();
        replaying = true;
        applySpeed = replayApplySpeed;
        catchUp = replayCatchUp;
        pauseAtEnd = replayPausesAtEnd;
        holdSave = replayHoldsSave;
        replayEnd = record.frames;
        replayHash = record.stateHash;
        replayHashKnown = nextHashKnown;
        // The run's start as it was: its designs and environment, then the clock and the
        // random source exactly where they stood when its scene was built.
        DataCenter::SelectedLibraryItem.Clear();
        start.run.designs.Clear();
        for (const RunDesign& d : record.designs) start.run.designs.Set(d.id, d.design);
        DataCenter::Env_Oxygen_Percent = record.oxygen;
        DataCenter::Env_Heat_Percent = record.heat;
        DataCenter::Env_Light = record.light;
        start.run.populationCap = record.populationCap;
        start.startRunAtOnce = record.autoStart;
        engine.SetClock(record.clock);
        engine::Random::SetState(record.random);
    } else {
        replaying = false;
        applySpeed = true;
        catchUp = false;
        record = RunRecord{};
        record.gameVersion = std::string(RunFile::kGameVersion);
        record.random = engine::Random::GetState();
        record.clock = engine.GetClock();
        record.autoStart = start.startRunAtOnce;
        record.oxygen = DataCenter::Env_Oxygen_Percent;
        record.heat = DataCenter::Env_Heat_Percent;
        record.light = DataCenter::Env_Light;
        record.populationCap = start.run.populationCap < 1 ? 1 : start.run.populationCap;
        // The run plays the designs as a share code carries them (the record keeps their
        // codes), so a replay on another machine starts from exactly the same designs.
        OrderedMap<std::string, UnitProperty> shared;
        for (const auto& entry : start.run.designs) {
            UnitProperty up = ShareCode::Shared(entry.second);
            up.id = entry.first;
            record.designs.push_back({entry.first, up});
            shared.Set(entry.first, up);
        }
        start.run.designs = shared;
    }
    baseFrame = record.clock.frameCount;
    active = !record.designs.empty();
    start.runInputs = active ? this : nullptr;
    start.session = this;
}

void RunSession::Push(const RunInput& input) {
    if (!active || replaying) return;  // a replay is not the player's to change
    RunInput in = input;
    // Whatever part of a frame the player acted in, the input takes effect at the start of
    // the next one: a point a replay can reach exactly.
    in.frame = engine::Time::FrameCount() - baseFrame + 1;
    pending.push_back(in);
}

void RunSession::Apply(const RunInput& input) {
    if (GameManager* gm = GameManager::Instance) gm->ApplyRunInput(input);
}

void RunSession::BeginFrame(float) {
    if (!active) return;
    frame = engine::Time::FrameCount() - baseFrame;
    if (replaying) {
        if (catchUp) {
            const int population = DataCenter::population > 1 ? DataCenter::population : 1;
            int frames = kCatchUpBudget / population;
            frames = frames < kCatchUpLeast ? kCatchUpLeast : frames;
            frames = frames > kCatchUpMost ? kCatchUpMost : frames;
            engine::Time::SetFramesPerStep(frames);
        }
        const auto& inputs = record.inputs;
        while (nextReplayInput < inputs.size() && inputs[nextReplayInput].frame <= frame) {
            const RunInput& in = inputs[nextReplayInput++];
            if (in.kind == RunInputKind::Speed && !applySpeed) continue;
            Apply(in);
        }
        return;
    }
    std::size_t kept = 0;
    for (const RunInput& in : pending) {
        if (in.frame > frame) {
            pending[kept++] = in;
            continue;
        }
        RunInput at = in;
        at.frame = frame;
        record.inputs.push_back(at);
        Apply(at);
    }
    pending.resize(kept);
    // The device's tilt is an input like a tap: it is noted when it changes.
    const engine::Vec3 g = engine::Device::GyroGravity();
    const engine::Vec3 r = engine::Device::GyroRotationRate();
    const std::array<float, 6> tilt{g.x, g.y, g.z, r.x, r.y, r.z};
    if (!tiltKnown || tilt != lastTilt) {
        tiltKnown = true;
        lastTilt = tilt;
        RunInput in{frame, RunInputKind::Tilt, tilt};
        record.inputs.push_back(in);
        Apply(in);
    }
}

void RunSession::LateFrame(float) {
    TellFailedSaves();
    if (!active) return;
    runBegan = runBegan || DataCenter::gameStart;
    record.frames = frame;
    record.stateHash = StateHash(record.format);
    if (replaying && frame >= replayEnd) {
        reachedHash = record.stateHash;
        if (replayHashKnown) verified = record.stateHash == replayHash && frame == replayEnd;
        replayDone = true;
        replaying = false;  // the player plays on from here
        // What the player plays on is saved in the newest format, hashed as it hashes.
        if (record.format != RunRecord::kNewestRunFormat) {
            record.format = RunRecord::kNewestRunFormat;
            record.stateHash = StateHash(record.format);
        }
        if (catchUp) {
            // The engine step ends with this frame; the player takes over at normal speed.
            catchUp = false;
            engine::Time::SetFramesPerStep(1);
        }
        // The run is handed over paused where it ended (a pause the record keeps at the
        // next frame, with what pausing brings, and not yet the player's own play).
        if (pauseAtEnd && DataCenter::gameStart && !DataCenter::gamePause)
            Push({0, RunInputKind::Pause, {}});
        return;
    }
    if (!replaying && frame > 0 && frame % kSaveEvery == 0) SaveNow();
}

void RunSession::BeforeSceneUnload() {
    if (!active) return;
    if (!replaying) SaveNow();
    active = false;
    replaying = false;
    pending.clear();
}

bool RunSession::SaveNow() {
    if (savePath.empty() || !active || replaying || !runBegan) return true;
    if (holdSave) {
        // Held until the player plays on: an input of theirs after the hand-over. The
        // device's tilt alone is not play (a phone in the hand always moves a little).
        bool played = false;
        for (auto in = record.inputs.rbegin(); in != record.inputs.rend() && in->frame > replayEnd + 1;
             ++in)
            played = played || in->kind != RunInputKind::Tilt;
        if (!played) return true;
        holdSave = false;  // the run is theirs to keep from here
    }
    std::string error;
    const auto text = RunFile::Write(record, error);
    if (!text) {
        std::fprintf(stderr, "petri: the run cannot be saved: %s\n", error.c_str());
        return false;
    }
    saver.Write(savePath, std::move(*text));
    return true;
}

bool RunSession::FinishSaves() {
    saver.Finish();
    return TellFailedSaves();
}

bool RunSession::TellFailedSaves() {
    const std::vector<engine::BackgroundWriter::Failure> failed = saver.TakeFailures();
    for (const engine::BackgroundWriter::Failure& f : failed)
        std::fprintf(stderr, "petri: the run cannot be saved to %s: %s\n", f.path.c_str(),
                     f.reason.c_str());
    return failed.empty();
}

std::uint64_t RunSession::StateHash(int format) {
    return format == 1 ? HashDish<ByteHasher>() : HashDish<WordHasher>();
}

}  // namespace petri
