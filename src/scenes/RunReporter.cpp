#include "scenes/RunReporter.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "domain/DataCenter.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogText.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "organism/MicroBehaviour.h"
#include "scenes/MainScene.h"
#include "scenes/RunCsv.h"
#include "simulation/GameManager.h"

namespace petri {

namespace {

// Health lost in one frame beyond this many frames of weakening counts as a hit.
constexpr float kHitFrames = 3.0f;
// The longest design name a report line shows.
constexpr std::size_t kNameBytes = 48;
// A parent this close to a birth of the same frame has reproduced.
constexpr float kBirthReach = 2.5f;

// The organisms at or below `go`, in the order a walk of the whole tree meets them. A
// unit's body model (dozens of parts) and its identity ring are never organisms and are
// not walked: this runs every frame, and they are most of the dish's objects.
void CollectOrganisms(const engine::GameObject& go, std::vector<MicroBehaviour*>& out) {
    const engine::GameObject* model = nullptr;
    const engine::GameObject* ring = nullptr;
    for (const auto& c : go.Components())
        if (auto* mb = engine::KindCast<MicroBehaviour>(c.get())) {
            out.push_back(mb);
            if (!model) model = mb->GetUnitModel();
            if (!ring) ring = mb->identityRing.Get();
        }
    for (const engine::Transform* child : go.GetTransform().Children()) {
        const engine::GameObject& next = child->GetGameObject();
        if (&next != model && &next != ring) CollectOrganisms(next, out);
    }
}

}  // namespace

void RunReporter::Start() {
    if (autoStart && GameManager::Instance) GameManager::Instance->Event_Click_Start();
}

void RunReporter::Update() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    // A run that began with no unit ends in the frame after it began, possibly before this
    // update sees it running: the count of runs begun still shows it.
    if ((DataCenter::gameStart || gm->runsStarted > 0) && !runSeen) {
        runSeen = true;
        runClock = 0.0;
        lastPrinted = 0;
        tracked.clear();
        causes = {};
        if (RunCsv::Enabled()) {
            std::vector<std::string> names, ids;
            for (const UnitProperty& up : gm->selectedUP) {
                names.push_back(up.name.value_or(""));
                ids.push_back(up.id.value_or(""));
            }
            RunCsv::Begin(names, ids);
        }
    }
    if (!runSeen) return;
    if (gm->runsStarted != runsToldAbout) {
        runsToldAbout = gm->runsStarted;
        if (printReport && gm->startedWithoutRoom) {
            const std::size_t designs = gm->selectedUP.size();
            std::fprintf(stderr,
                         "petri: the dish stayed empty: a population cap of %d leaves no "
                         "starting unit for %zu design%s (half the cap is shared by the "
                         "designs); choose a cap of at least %zu%s\n",
                         static_cast<int>(DataCenter::maxUnitCount), designs,
                         designs == 1 ? "" : "s", designs * 2,
                         designs > 1 ? " or fewer designs" : "");
            std::fflush(stderr);
        }
    }
    ClaimSwitchOffs(*gm);
    Observe();
    stats = Stats();

    if (DataCenter::gameStart && !DataCenter::gamePause) runClock += engine::Time::DeltaTime();
    // Whole seconds, with half a frame of slack for the sum of many frame times.
    const int second = static_cast<int>(
        std::floor(runClock + 0.5 * static_cast<double>(engine::Time::DeltaTime())));
    while (lastPrinted < second) {
        ++lastPrinted;
        if (printReport) {
            std::printf("%s\n", Line(lastPrinted).c_str());
            std::fflush(stdout);
        }
        RunCsv::Row(lastPrinted);
    }
    if (printReport) {
        const SummaryFigures figures = FiguresOfSummary();
        if (figures != summaryFigures || lastSummary.empty()) {
            summaryFigures = figures;
            lastSummary = Summary();
        }
    }
}

RunReporter::SummaryFigures RunReporter::FiguresOfSummary() const {
    // Everything Summary() prints, from this frame's tallies (`stats`).
    SummaryFigures f{};
    std::size_t i = 0;
    f[i++] = lastPrinted;
    f[i++] = stats.initialUnits;
    f[i++] = stats.births;
    f[i++] = stats.infections;
    f[i++] = stats.sporesReleased;
    f[i++] = stats.sporesFused;
    f[i++] = DataCenter::mutationSuccessCount;
    f[i++] = DataCenter::mutationCount;
    f[i++] = DataCenter::population;
    f[i++] = DataCenter::sporeCount;
    f[i++] = DataCenter::gameEnd ? 1 : 0;
    for (std::int64_t d : stats.deaths) f[i++] = d;
    return f;
}

RunStats RunReporter::Stats() const {
    GameManager* gm = GameManager::Instance;
    if (!gm || !runSeen) return stats;
    // The spawner's tallies (births and switch-offs, in all and per design, counted where
    // they happen, so they agree with the population at any moment), beside the causes
    // and the infections worked out here.
    RunStats s = gm->stats;
    s.deaths = causes;
    s.infections = stats.infections;
    s.recentBirths.clear();
    s.unclaimedSwitchOffs.clear();
    // A switch-off whose cause is not known yet (Stop, a unit that left in the frame it
    // was made, one beyond the spawner's list) counts as "other", so the causes add up.
    std::int64_t known = 0;
    for (auto d : causes) known += d;
    s.deaths[static_cast<std::size_t>(DeathCause::Other)] += s.switchedOff - known;
    return s;
}

void RunReporter::ClaimSwitchOffs(GameManager& gm) {
    std::vector<std::uint64_t> keys;
    keys.swap(gm.stats.unclaimedSwitchOffs);
    // A unit still tracked (seen in one of the last two frames, as TrackedOf keeps it) gives
    // its cause once; its record is forgotten with the claim.
    const std::uint64_t frame = engine::Time::FrameCount();
    for (std::uint64_t key : keys) {
        const std::size_t slot = static_cast<std::size_t>(key >> 32);
        const auto generation = static_cast<std::uint32_t>(key & 0xFFFFFFFFu);
        if (slot >= tracked.size()) continue;
        Tracked& t = tracked[slot];
        if (t.generation != generation || t.seenFrame == 0 || t.seenFrame + 2 < frame) continue;
        if (!t.cause) continue;
        ++causes[static_cast<std::size_t>(*t.cause)];
        t = Tracked{};
    }
}

void RunReporter::Observe() {
    GameManager* gm = GameManager::Instance;
    if (!gm->ground) return;
    const std::uint64_t frame = engine::Time::FrameCount();
    const float dt = engine::Time::DeltaTime();
    organisms.clear();
    CollectOrganisms(*gm->ground, organisms);
    for (MicroBehaviour* mb : organisms) {
        Tracked& t = TrackedOf(*mb, frame);
        const UnitProperty& up = mb->unitProperty;
        if (t.seenFrame == 0) {
            t.lastHealth = up.healthPoint;
            t.wasHost = up.isHost;
        }
        t.seenFrame = frame;
        if (t.classified) continue;
        if (up.isHost && !t.wasHost) ++stats.infections;
        t.wasHost = up.isHost;
        if (up.dead || up.endLife) {
            if (!up.initialized && !up.dead) continue;
            t.classified = true;
            t.cause = Classify(*mb, t);
            gm->lineage.NoteCause(mb->lineageId, *t.cause);
            continue;
        }
        if (!up.initialized) continue;
        const float drop = t.lastHealth - up.healthPoint;
        t.hitHard = drop > up.weakness * dt * kHitFrames + 0.5f;
        t.poisoned = up.infected || !mb->toxicValueList.empty();
        t.lastHealth = up.healthPoint;
    }
}

RunReporter::Tracked& RunReporter::TrackedOf(const MicroBehaviour& mb, std::uint64_t frame) {
    const std::size_t slot = mb.Slot();
    if (slot >= tracked.size()) tracked.resize(slot + 1);
    Tracked& t = tracked[slot];
    // A unit is forgotten once it has been missing for two frames (or its slot went to
    // another object): if it comes back, it is seen afresh.
    if (t.generation != mb.Generation() || (t.seenFrame != 0 && t.seenFrame + 2 < frame)) {
        t = Tracked{};
        t.generation = mb.Generation();
    }
    return t;
}

// The first matching test wins, so the order ranks the causes: a changed parent comes first, then
// the tests for units with health left, then lost health, and the place and cleaning checks last.
// Anything unmatched is Other.
DeathCause RunReporter::Classify(MicroBehaviour& mb, const Tracked& t) const {
    const UnitProperty& up = mb.unitProperty;
    GameManager* gm = GameManager::Instance;
    engine::Transform& tr = mb.GetTransform();
    if (gm && gm->ground && tr.Parent() != &gm->ground->GetTransform()) return DeathCause::Engulfed;
    if (up.healthPoint > 0.0f && gm) {
        for (const auto& birth : gm->stats.recentBirths)
            if (glm::length(birth.place - tr.LocalPosition()) <= kBirthReach)
                return DeathCause::Reproduced;
    }
    if (up.type == UnitType::Virus && up.healthPoint > 0.0f)
        if (auto* body = mb.GetGameObject().GetComponent<engine::Rigidbody>())
            if (body->GetIsKinematic()) return DeathCause::Infected;
    if (up.healthPoint <= 0.0f) {
        if (t.poisoned) return DeathCause::Poison;
        if (t.hitHard) return DeathCause::Attack;
        return DeathCause::Weakness;
    }
    const engine::Vec3 p = tr.LocalPosition();
    if (std::hypot(p.x, p.y) > MainSceneValues::wallRadius ||
        std::fabs(p.z) > MainSceneValues::wallHalfDepth)
        return DeathCause::LeftDish;
    if (DataCenter::CleanOn) return DeathCause::Cleaned;
    return DeathCause::Other;
}

std::string RunReporter::Line(int second) const {
    std::string line = "t=" + std::to_string(second) +
                       " population=" + std::to_string(DataCenter::population) +
                       " spores=" + std::to_string(DataCenter::sporeCount);
    if (GameManager* gm = GameManager::Instance) {
        for (const UnitProperty& up : gm->selectedUP) {
            const std::string id = up.id.value_or("");
            auto c = DataCenter::TypeCount.find(id);
            auto m = DataCenter::TypeMutationCount.find(id);
            // Names come from files: escaped and shortened, so one cannot forge or swamp a line.
            // A design without a name is named by its id.
            const std::string name = up.name && !up.name->empty() ? *up.name : "#" + id;
            line += " " + engine::LogText::Printable(name, kNameBytes, " =") + "=" +
                    std::to_string(c == DataCenter::TypeCount.end() ? 0 : c->second) + "/" +
                    std::to_string(m == DataCenter::TypeMutationCount.end() ? 0 : m->second);
        }
    }
    return line;
}

std::string RunReporter::Summary() const {
    const RunStats stats = Stats();
    std::string s = "summary: seconds=" + std::to_string(lastPrinted) +
                    " initial=" + std::to_string(stats.initialUnits) +
                    " births=" + std::to_string(stats.births) +
                    " deaths=" + std::to_string(stats.TotalDeaths()) + "\n";
    s += "deaths:";
    for (std::size_t i = 0; i < stats.deaths.size(); ++i)
        s += " " + std::string(DeathCauseName(static_cast<DeathCause>(i))) + "=" +
             std::to_string(stats.deaths[i]);
    s += "\ninfections=" + std::to_string(stats.infections) +
         " spores_released=" + std::to_string(stats.sporesReleased) +
         " spores_fused=" + std::to_string(stats.sporesFused) +
         " mutations=" + std::to_string(DataCenter::mutationSuccessCount) +
         " mutation_draws=" + std::to_string(DataCenter::mutationCount) +
         " population=" + std::to_string(DataCenter::population) +
         " spores=" + std::to_string(DataCenter::sporeCount) +
         (DataCenter::gameEnd ? " ended=yes" : " ended=no");
    return s;
}

}  // namespace petri
