// Frame cost of the living dish: the "Main" scene run headless with its population held
// near N units (the cap), beside a bare Bullet twin that does the same work by hand.
//
// For each N one child process loads the scene with the packaged default designs, grows
// the population to the cap (topping it up between frames when predators thin it out)
// and takes a snapshot of every body in the dish. It then builds the twin from that
// snapshot and runs the two in alternating rounds of 60 frames of 1/60 s each, five
// rounds apiece, so a drift of the shared machine's speed hits both alike.
//
// The twin is what a hand-written Bullet program needs to behave as the dish does:
//  - the same spheres (units and spores), walls, floor, lid, gravity and fixed step;
//  - each frame, every unit's speed held at the speed the game holds it at (the game
//    rescales each unit's velocity every frame, so bodies never fall and pile up);
//  - each frame, every body tested against the containment sphere around the dish;
//  - the same smell queries: each searching hunter asks for the units within 3 of it
//    on its own frame period;
//  - a walk over the contact manifolds, as event delivery needs;
//  - the engine's Bullet settings (BulletSettings.h): broadphase and sphere-box contacts.
// One line per N:
//   bench=dish N=<n> engine_ms=<median> bare_ms=<median> ratio=<e/b> peak_rss_mb=<MB>
//     population=<avg> engine_best_ms=<best> bare_best_ms=<best> ratio_best=<e/b> rounds=5
// "median" is the median of the rounds' medians, "best" the fastest round's median; the
// peak memory is the process's peak before the twin is built (growing the dish included).
//
// `bench_dish --profile N [FRAMES]` and `--profile-bare N [FRAMES]` run one side alone
// for a profiler.
// `bench_dish --instr [N ...]` (make bench-instr) runs each side once more under callgrind
// and prints instructions per frame (the figure that holds on a busy machine):
//   bench=dish N=<n> instr_engine=<per frame> instr_bare=<per frame> instr_ratio=<e/b>

#include <btBulletDynamicsCommon.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "domain/DataCenter.h"
#include "engine/audio/AudioSystem.h"
#include "BenchSupport.h"
#include "engine/core/AppFolders.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BulletSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MaterialCopyHook.h"
#include "engine/physics/SphereCollider.h"
#include "organism/MicroBehaviour.h"
#include "organism/MicroUnit.h"
#include "scenes/DesignRun.h"
#include "scenes/MainScene.h"
#include "scenes/SceneRegistry.h"
#include "simulation/GameManager.h"

namespace {

using namespace petri;
using namespace petri::bench;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kFixedStep = 0.02f;
// The largest population or frame count the command line takes.
constexpr int kMaxSize = 1000000;
constexpr int kRounds = 5;
constexpr int kRoundFrames = 60;
constexpr int kInstrFrames = 60;
constexpr int kMaxGrowFrames = 60 * 60;
constexpr float kPi = 3.14159265f;

struct BodyState {
    engine::Vec3 position;
    engine::Vec3 velocity;
    engine::Vec3 angularVelocity;
    float radius = 0.5f;
    float mass = 1.0f;
    /// Speed the game holds this body at each frame; below 0: not held (spores).
    float heldSpeed = -1.0f;
    /// Frame period of this body's smell query; 0: it asks nothing.
    int queryPeriod = 0;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The broadphase both sides run with: the engine's own unless PETRI_BROADPHASE says
// "tree" or "grid" (to compare the two).
engine::BroadphaseKind BenchBroadphase() {
    const char* kind = std::getenv("PETRI_BROADPHASE");
    if (kind && std::string(kind) == "tree") return engine::BroadphaseKind::Tree;
    if (kind && std::string(kind) == "grid") return engine::BroadphaseKind::Grid;
    return engine::kDefaultBroadphase;
}

// Radius of the containment sphere "SafeArea" of the scene.
float SafeRadius() {
    using V = MainSceneValues;
    return std::hypot(V::wallRadius + V::wallThickness, V::wallHalfDepth + V::wallThickness) +
           V::safeMargin;
}

// ---------------------------------------------------------------------------------------
// the game's dish

class EngineDish {
public:
    explicit EngineDish(int n) : cap(n) {
        engine::Log::SetEcho(false);
        engine::Random::Seed(7);
        // The standard systems less the UI: the figure is the simulation's cost, without
        // laying out and collecting the panels each frame.
        engine.AddSystem(std::make_unique<engine::InputSystem>());
        engine.AddSystem(std::make_unique<engine::PhysicsWorld>(BenchBroadphase()));
        engine.AddSystem(std::make_unique<engine::AudioSystem>());
        engine::MaterialCopyHook::Install(engine);
        RegisterScenes(engine);
        std::string error;
        if (!PrepareDesignRun(engine, "1001,1005,1006,1007", error)) {
            std::fprintf(stderr, "bench_dish: %s\n", error.c_str());
            std::exit(1);
        }
        engine.LoadSceneNow("Main");
        GameManager::Instance->maxUnitCount = n;
        engine.Step(kFrame);
        GameManager::Instance->Event_Click_Start();
        for (int f = 0; f < kMaxGrowFrames && DataCenter::population < n * 9 / 10; ++f) {
            if (f > 120) TopUp();
            engine.Step(kFrame);
        }
        TopUp();
        engine.Run(30, kFrame);  // let the newest grow in
    }

    void Frame() {
        TopUp();
        engine.Step(kFrame);
        populationSum += DataCenter::population;
        ++frames;
    }

    int AveragePopulation() const {
        return frames ? static_cast<int>(populationSum / frames) : DataCenter::population;
    }

    std::vector<BodyState> Snapshot() const {
        std::vector<BodyState> out;
        for (engine::Rigidbody* rb :
             GameManager::Instance->ground->GetComponentsInChildren<engine::Rigidbody>(false)) {
            auto* sphere = rb->GetGameObject().GetComponent<engine::SphereCollider>();
            if (!sphere) continue;
            BodyState b;
            const auto& t = rb->GetTransform();
            b.position = t.Position();
            b.velocity = rb->GetVelocity();
            b.angularVelocity = rb->GetAngularVelocity();
            b.radius = std::max(0.01f, sphere->GetRadius() * std::abs(t.LossyScale().x));
            b.mass = rb->GetMass();
            if (auto* mu = rb->GetGameObject().GetComponent<MicroUnit>()) {
                b.heldSpeed = glm::length(b.velocity);
                const MicroBehaviour* mb = mu->GetGameObject().GetComponent<MicroBehaviour>();
                if (mb && mb->unitProperty.moveType == UnitMoveType::Biology && !mu->getHuntTarget)
                    b.queryPeriod = mu->frameOff;
            }
            out.push_back(b);
        }
        return out;
    }

private:
    void TopUp() {
        GameManager* gm = GameManager::Instance;
        if (!gm || gm->selectedUP.empty()) return;
        while (DataCenter::population < cap - 1) {
            const UnitProperty& up =
                gm->selectedUP[static_cast<std::size_t>(next++) % gm->selectedUP.size()];
            gm->CreateUnit(Reproduction::BinaryFission, up,
                           engine::Random::InsideUnitSphere() * 7.0f);
        }
    }

    engine::Engine engine;
    int cap;
    std::size_t next = 0;
    long populationSum = 0;
    long frames = 0;
};

// ---------------------------------------------------------------------------------------
// the bare twin

class BareDish {
public:
    explicit BareDish(const std::vector<BodyState>& bodies)
        : dispatcher(&config),
          broadphase(engine::MakeBroadphase(BenchBroadphase(), &pairCache)),
          world(&dispatcher, broadphase.get(), &solver, &config) {
        using V = MainSceneValues;
        // The engine's own Bullet settings, so the two sides differ only in what the game adds.
        sphereBox.RegisterWith(dispatcher);
        world.setGravity(btVector3(0, 0, -1));
        const float ringRadius = V::wallRadius + V::wallThickness * 0.5f;
        const float segment = 2.0f * kPi * ringRadius / V::wallSegments * 1.15f;
        const float depth = 2.0f * (V::wallHalfDepth + V::wallThickness);
        for (int i = 0; i < V::wallSegments; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / V::wallSegments;
            btTransform pose(btQuaternion(btVector3(0, 0, 1), a),
                             btVector3(std::cos(a) * ringRadius, std::sin(a) * ringRadius, 0));
            AddStatic(btVector3(V::wallThickness, segment, depth) * 0.5f, pose);
        }
        const float plate = V::wallRadius + V::wallThickness * 2.0f;
        const float z = V::wallHalfDepth + V::wallThickness * 0.5f;
        for (float side : {1.0f, -1.0f}) {
            btTransform pose;
            pose.setIdentity();
            pose.setOrigin(btVector3(0, 0, side * z));
            AddStatic(btVector3(plate, plate, V::wallThickness * 0.5f), pose);
        }
        for (const BodyState& b : bodies) {
            shapes.push_back(std::make_unique<btSphereShape>(b.radius));
            btVector3 inertia(0, 0, 0);
            shapes.back()->calculateLocalInertia(b.mass, inertia);
            btTransform pose;
            pose.setIdentity();
            pose.setOrigin(btVector3(b.position.x, b.position.y, b.position.z));
            btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, shapes.back().get(),
                                                          inertia);
            info.m_startWorldTransform = pose;
            info.m_friction = 0.0f;
            info.m_restitution = 0.9f;
            rigid.push_back(std::make_unique<btRigidBody>(info));
            btRigidBody& body = *rigid.back();
            body.setLinearVelocity(btVector3(b.velocity.x, b.velocity.y, b.velocity.z));
            body.setAngularVelocity(
                btVector3(b.angularVelocity.x, b.angularVelocity.y, b.angularVelocity.z));
            body.setActivationState(DISABLE_DEACTIVATION);
            // Spheres turn without gyroscopic effect, so the game's bodies skip that term.
            body.setFlags(body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
            world.addRigidBody(&body);
            units.push_back({&body, b.radius, b.heldSpeed, b.queryPeriod});
        }
    }

    ~BareDish() {
        for (auto& body : rigid) world.removeRigidBody(body.get());
    }

    void Frame() {
        world.stepSimulation(kFrame, 16, kFixedStep);
        ++frame;
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
            contacts += dispatcher.getManifoldByIndexInternal(m)->getNumContacts();
        const float safe = SafeRadius();
        for (Unit& u : units) {
            const btVector3& p = u.body->getWorldTransform().getOrigin();
            if (p.length() + u.radius > safe) ++outside;
            if (u.heldSpeed >= 0.0f) {
                const btVector3 v = u.body->getLinearVelocity();
                const btScalar s = v.length();
                u.body->setLinearVelocity(s > 1e-6f ? v * (u.heldSpeed / s) : btVector3(0, 0, 0));
            }
            if (u.queryPeriod > 0 && frame % u.queryPeriod == 0) Query(p);
        }
    }

    long Work() const { return contacts + outside + found; }

private:
    struct Unit {
        btRigidBody* body;
        float radius;
        float heldSpeed;
        int queryPeriod;
    };
    struct Collector : btBroadphaseAabbCallback {
        std::vector<btCollisionObject*>* found = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            found->push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    };

    void AddStatic(const btVector3& halfExtents, const btTransform& pose) {
        shapes.push_back(std::make_unique<btBoxShape>(halfExtents));
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shapes.back().get());
        info.m_startWorldTransform = pose;
        info.m_friction = 0.0f;
        info.m_restitution = 0.9f;
        rigid.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(rigid.back().get());
    }

    // The units within the smell radius of `centre`: the broadphase's boxes, then the
    // exact sphere test.
    void Query(const btVector3& centre) {
        const btScalar r = MicroUnit::kSmellRadius;
        candidates.clear();
        Collector collector;
        collector.found = &candidates;
        broadphase->aabbTest(centre - btVector3(r, r, r), centre + btVector3(r, r, r), collector);
        for (btCollisionObject* o : candidates) {
            if (o->isStaticObject()) continue;
            const auto* shape = static_cast<const btSphereShape*>(o->getCollisionShape());
            const btScalar reach = shape->getRadius() + r;
            if (o->getWorldTransform().getOrigin().distance2(centre) <= reach * reach) ++found;
        }
    }

    engine::SphereBoxContacts sphereBox;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btHashedOverlappingPairCache pairCache;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    btSequentialImpulseConstraintSolver solver;
    engine::DiscreteWorld world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> rigid;
    std::vector<Unit> units;
    std::vector<btCollisionObject*> candidates;
    int frame = 0;
    long contacts = 0;
    long outside = 0;
    long found = 0;
};

// ---------------------------------------------------------------------------------------
// wall time: alternating rounds in one child per N

struct WallResult {
    double engineMedian = 0, engineBest = 0, bareMedian = 0, bareBest = 0, peakMb = 0;
    int population = 0;
};

template <class Dish>
double RoundMedian(Dish& dish) {
    std::vector<double> times;
    times.reserve(kRoundFrames);
    for (int f = 0; f < kRoundFrames; ++f) {
        const auto t0 = Clock::now();
        dish.Frame();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    return Median(times);
}

WallResult MeasureWall(int n) {
    EngineDish game(n);
    WallResult r;
    r.peakMb = PeakRssMb();
    BareDish bare(game.Snapshot());
    std::vector<double> engineRounds, bareRounds;
    for (int round = 0; round < kRounds; ++round) {
        engineRounds.push_back(RoundMedian(game));
        bareRounds.push_back(RoundMedian(bare));
    }
    if (bare.Work() < 0) std::puts("");  // keeps the twin's work observable
    r.engineMedian = Median(engineRounds);
    r.bareMedian = Median(bareRounds);
    r.engineBest = *std::min_element(engineRounds.begin(), engineRounds.end());
    r.bareBest = *std::min_element(bareRounds.begin(), bareRounds.end());
    r.population = game.AveragePopulation();
    return r;
}

// ---------------------------------------------------------------------------------------
// instructions: each side alone under callgrind, counting only its timed frames

void WriteSnapshot(const std::string& path, const std::vector<BodyState>& bodies) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::size_t count = bodies.size();
    out.write(reinterpret_cast<const char*>(&count), sizeof count);
    out.write(reinterpret_cast<const char*>(bodies.data()),
              static_cast<std::streamsize>(count * sizeof(BodyState)));
}

std::vector<BodyState> ReadSnapshot(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::size_t count = 0;
    in.read(reinterpret_cast<char*>(&count), sizeof count);
    if (!in || count > 10000000) return {};
    std::vector<BodyState> bodies(count);
    in.read(reinterpret_cast<char*>(bodies.data()),
            static_cast<std::streamsize>(count * sizeof(BodyState)));
    return in ? bodies : std::vector<BodyState>{};
}

// The side named `side` ("engine" or "bare"), run inside callgrind with instrumentation
// off until its counted frames begin.
int CollectSide(const std::string& side, int n, const std::string& snapshot) {
    if (side == "engine") {
        EngineDish game(n);
        WriteSnapshot(snapshot, game.Snapshot());
        game.Frame();  // the first frame after the snapshot warms the caches
        CALLGRIND_START_INSTRUMENTATION;
        for (int f = 0; f < kInstrFrames; ++f) game.Frame();
        CALLGRIND_STOP_INSTRUMENTATION;
        return 0;
    }
    const std::vector<BodyState> bodies = ReadSnapshot(snapshot);
    if (bodies.empty()) return 1;
    BareDish bare(bodies);
    bare.Frame();
    CALLGRIND_START_INSTRUMENTATION;
    for (int f = 0; f < kInstrFrames; ++f) bare.Frame();
    CALLGRIND_STOP_INSTRUMENTATION;
    if (bare.Work() < 0) std::puts("");
    return 0;
}

// Total instructions recorded in a callgrind output file, or 0.
double CallgrindTotal(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    double total = 0;
    while (std::getline(in, line)) {
        if (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0)
            total = std::max(total, std::strtod(line.c_str() + line.find(':') + 1, nullptr));
    }
    return total;
}

double RunUnderCallgrind(const std::string& self, const std::string& side, int n,
                         const std::filesystem::path& scratch) {
    const std::string out = (scratch / ("callgrind." + side)).string();
    const std::string snapshot = (scratch / "snapshot.bin").string();
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string outArg = "--callgrind-out-file=" + out;
        const std::string size = std::to_string(n);
        execlp("valgrind", "valgrind", "--tool=callgrind", "--instr-atstart=no", "-q",
               outArg.c_str(), self.c_str(), "--collect", side.c_str(), size.c_str(),
               snapshot.c_str(), static_cast<char*>(nullptr));
        std::perror("bench_dish: valgrind");
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
    return CallgrindTotal(out) / kInstrFrames;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path scratch = UseBuildFolders("bench-dish");
    std::vector<int> sizes = {500, 1000, 2000, 5000};
    int status = 0;
    const std::string first = argc > 1 ? argv[1] : "";
    if (first == "--collect" && argc == 5) {
        // One side under callgrind (started by --instr).
        status = CollectSide(argv[2], PositiveArgument(argv[3], kMaxSize), argv[4]);
    } else if ((first == "--profile" || first == "--profile-bare") && (argc == 3 || argc == 4)) {
        // `bench_dish --profile N [FRAMES]`: the engine alone, in this process, for a
        // profiler; more frames make the held dish outweigh the growing phase.
        // `--profile-bare N [FRAMES]`: the same for the twin, built from a dish grown as
        // above; compare its profile with the engine's per frame.
        const int n = PositiveArgument(argv[2], kMaxSize);
        const int frames = argc == 4 ? PositiveArgument(argv[3], kMaxSize) : kRounds * kRoundFrames;
        if (n <= 0 || frames <= 0) {
            std::fprintf(stderr, "usage: bench_dish %s N [FRAMES]\n", first.c_str());
            status = 2;
        } else if (first == "--profile") {
            EngineDish game(n);
            for (int f = 0; f < frames; ++f) game.Frame();
            std::printf("population=%d\n", game.AveragePopulation());
        } else {
            std::vector<BodyState> bodies;
            {
                EngineDish game(n);
                bodies = game.Snapshot();
            }
            BareDish bare(bodies);
            for (int f = 0; f < frames; ++f) bare.Frame();
            std::printf("bodies=%zu work=%ld\n", bodies.size(), bare.Work());
        }
    } else {
        // Sizes given on the command line replace the standard ones. Anything that is not
        // a positive whole number (say, a flag meant for another benchmark program) is not
        // a size: it must not turn into a run of an empty dish.
        const bool instr = first == "--instr";
        std::vector<int> given;
        for (int i = instr ? 2 : 1; i < argc; ++i)
            if (const int n = PositiveArgument(argv[i], kMaxSize); n > 0) given.push_back(n);
        if (!given.empty()) sizes = given;
        std::error_code ec;
        const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
        for (int n : sizes) {
            if (instr) {
                const double e = RunUnderCallgrind(self, "engine", n, scratch);
                const double b = RunUnderCallgrind(self, "bare", n, scratch);
                std::printf("bench=dish N=%d instr_engine=%.0f instr_bare=%.0f instr_ratio=%.3f\n",
                            n, e, b, b > 0 ? e / b : 0.0);
                if (e <= 0 || b <= 0) status = 1;
            } else {
                const WallResult r = InChild<WallResult>([n] { return MeasureWall(n); });
                std::printf(
                    "bench=dish N=%d engine_ms=%.3f bare_ms=%.3f ratio=%.2f peak_rss_mb=%.1f "
                    "population=%d engine_best_ms=%.3f bare_best_ms=%.3f ratio_best=%.2f "
                    "rounds=%d\n",
                    n, r.engineMedian, r.bareMedian,
                    r.bareMedian > 0 ? r.engineMedian / r.bareMedian : 0.0, r.peakMb, r.population,
                    r.engineBest, r.bareBest, r.bareBest > 0 ? r.engineBest / r.bareBest : 0.0,
                    kRounds);
            }
            std::fflush(stdout);
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return status;
}
