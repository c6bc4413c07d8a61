// Frame cost of the living dish: the "Main" scene run headless with its population held
// near N units (the cap), beside bare Bullet stepping the same bodies in the same dish.
//
// For each N a child process loads the scene with the packaged default designs, grows the
// population to the cap (topping it up between timed frames when predators thin it out),
// then times 300 frames of 1/60 s. A second child rebuilds the same spheres, velocities
// and walls in a bare Bullet world and times the same frames there. One line per N:
//   bench=dish N=<n> engine_ms=<median> bare_ms=<median> ratio=<e/b> peak_rss_mb=<MB>
// Children write their results through a pipe, so each peak memory is its own.

#include <btBulletDynamicsCommon.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "domain/DataCenter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AppFolders.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MaterialCopyHook.h"
#include "organism/MicroBehaviour.h"
#include "scenes/DesignRun.h"
#include "scenes/MainScene.h"
#include "scenes/SceneRegistry.h"
#include "simulation/GameManager.h"

namespace {

using namespace petri;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kFixedStep = 0.02f;
constexpr int kTimedFrames = 300;
constexpr int kMaxGrowFrames = 60 * 60;

struct BodyState {
    engine::Vec3 position;
    engine::Vec3 velocity;
    float radius;
};

struct Result {
    double medianMs = 0;
    double peakMb = 0;
    int population = 0;
};

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void TopUp(int cap) {
    GameManager* gm = GameManager::Instance;
    if (!gm || gm->selectedUP.empty()) return;
    int i = 0;
    while (DataCenter::population < cap - 1) {
        const UnitProperty& up =
            gm->selectedUP[static_cast<std::size_t>(i++) % gm->selectedUP.size()];
        gm->CreateUnit(Reproduction::BinaryFission, up, engine::Random::InsideUnitSphere() * 7.0f);
    }
}

// Runs the scene; fills `bodies` with the units' state at the start of the timed frames.
Result RunEngine(int n, std::vector<BodyState>* bodies, int timedFrames = kTimedFrames) {
    engine::Log::SetEcho(false);
    engine::Random::Seed(7);
    // The standard systems less the UI: the figure is the simulation's cost, without laying
    // out and collecting the panels each frame.
    engine::Engine engine;
    engine.AddSystem(std::make_unique<engine::InputSystem>());
    engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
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
        if (f > 120) TopUp(n);
        engine.Step(kFrame);
    }
    TopUp(n);
    engine.Run(30, kFrame);  // let the newest grow in

    if (bodies) {
        for (MicroBehaviour* mb :
             GameManager::Instance->ground->GetComponentsInChildren<MicroBehaviour>()) {
            auto* rb = mb->GetGameObject().GetComponent<engine::Rigidbody>();
            const float scale = mb->GetTransform().LossyScale().x;
            bodies->push_back({mb->GetTransform().Position(),
                               rb ? rb->GetVelocity() : engine::Vec3(0),
                               std::max(0.01f, MainSceneValues::unitRadius * scale)});
        }
    }
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(timedFrames));
    long popSum = 0;
    for (int f = 0; f < timedFrames; ++f) {
        TopUp(n);
        const auto t0 = Clock::now();
        engine.Step(kFrame);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        popSum += DataCenter::population;
    }
    return {Median(times), PeakRssMb(), static_cast<int>(popSum / std::max(timedFrames, 1))};
}

// The same spheres and dish in a bare Bullet world: walls, floor and lid as static boxes,
// the tilt's gravity, the same fixed step, and a walk over the contact manifolds.
Result RunBare(const std::vector<BodyState>& bodies) {
    using V = MainSceneValues;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, 0, -1));
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> rigid;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    auto addStatic = [&](const btVector3& halfExtents, const btTransform& pose) {
        shapes.push_back(std::make_unique<btBoxShape>(halfExtents));
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shapes.back().get());
        info.m_startWorldTransform = pose;
        rigid.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(rigid.back().get());
    };
    const float ringRadius = V::wallRadius + V::wallThickness * 0.5f;
    const float segment = 2.0f * 3.14159265f * ringRadius / V::wallSegments * 1.15f;
    const float depth = 2.0f * (V::wallHalfDepth + V::wallThickness);
    for (int i = 0; i < V::wallSegments; ++i) {
        const float a = 2.0f * 3.14159265f * static_cast<float>(i) / V::wallSegments;
        btTransform pose(btQuaternion(btVector3(0, 0, 1), a),
                         btVector3(std::cos(a) * ringRadius, std::sin(a) * ringRadius, 0));
        addStatic(btVector3(V::wallThickness, segment, depth) * 0.5f, pose);
    }
    const float plate = V::wallRadius + V::wallThickness * 2.0f;
    const float z = V::wallHalfDepth + V::wallThickness * 0.5f;
    for (float side : {1.0f, -1.0f}) {
        btTransform pose;
        pose.setIdentity();
        pose.setOrigin(btVector3(0, 0, side * z));
        addStatic(btVector3(plate, plate, V::wallThickness * 0.5f), pose);
    }
    std::vector<btRigidBody*> spheres;
    for (const BodyState& b : bodies) {
        shapes.push_back(std::make_unique<btSphereShape>(b.radius));
        btVector3 inertia(0, 0, 0);
        shapes.back()->calculateLocalInertia(V::unitMass, inertia);
        btTransform pose;
        pose.setIdentity();
        pose.setOrigin(btVector3(b.position.x, b.position.y, b.position.z));
        motions.push_back(std::make_unique<btDefaultMotionState>(pose));
        btRigidBody::btRigidBodyConstructionInfo info(V::unitMass, motions.back().get(),
                                                      shapes.back().get(), inertia);
        info.m_friction = 0.0f;
        info.m_restitution = 0.9f;
        rigid.push_back(std::make_unique<btRigidBody>(info));
        rigid.back()->setLinearVelocity(btVector3(b.velocity.x, b.velocity.y, b.velocity.z));
        rigid.back()->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(rigid.back().get());
        spheres.push_back(rigid.back().get());
    }
    std::vector<double> times;
    long contacts = 0;
    for (int f = 0; f < kTimedFrames; ++f) {
        const auto t0 = Clock::now();
        world.stepSimulation(kFrame, 16, kFixedStep);
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
            contacts += dispatcher.getManifoldByIndexInternal(m)->getNumContacts();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    for (auto& body : rigid) world.removeRigidBody(body.get());
    if (contacts < 0) std::puts("");  // keeps the manifold walk
    return {Median(times), PeakRssMb(), static_cast<int>(bodies.size())};
}

// Runs `work` in a child and reads its Result (and bodies) back through a pipe.
template <class F>
Result InChild(F work, std::vector<BodyState>* bodies) {
    int fds[2];
    if (pipe(fds) != 0) std::exit(1);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::vector<BodyState> out;
        Result r = work(bodies ? &out : nullptr);
        auto put = [&](const void* p, std::size_t size) {
            if (write(fds[1], p, size) != static_cast<ssize_t>(size)) _exit(1);
        };
        put(&r, sizeof r);
        const std::size_t count = out.size();
        put(&count, sizeof count);
        if (count) put(out.data(), count * sizeof(BodyState));
        close(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    Result r;
    auto get = [&](void* p, std::size_t size) {
        auto* bytes = static_cast<char*>(p);
        std::size_t done = 0;
        while (done < size) {
            const ssize_t got = read(fds[0], bytes + done, size - done);
            if (got <= 0) std::exit(1);
            done += static_cast<std::size_t>(got);
        }
    };
    get(&r, sizeof r);
    std::size_t count = 0;
    get(&count, sizeof count);
    if (bodies) {
        bodies->resize(count);
        if (count) get(bodies->data(), count * sizeof(BodyState));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return r;
}

}  // namespace

// A positive whole number, or 0 for anything else.
int SizeArgument(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value <= 0 || value > 1000000) return 0;
    return static_cast<int>(value);
}

// The packaged designs live in the build tree's assets, one folder above the benchmark;
// the player's own data goes to a scratch folder so a benchmark never touches it.
void UseBuildFolders() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!std::getenv("PETRI_ASSETS_DIR") && !ec &&
        fs::exists(exe.parent_path().parent_path() / "assets"))
        engine::AppFolders::SetInstallDataFolder(
            (exe.parent_path().parent_path() / "assets").string());
    const fs::path scratch =
        fs::temp_directory_path() / ("petri-bench-dish-" + std::to_string(getpid()));
    fs::create_directories(scratch, ec);
    engine::AppFolders::SetPrivateDataFolder(scratch.string());
}

int main(int argc, char** argv) {
    UseBuildFolders();
    std::vector<int> sizes = {100, 500, 1000, 2000};
    // `bench_dish --profile N [FRAMES]`: the engine run alone, in this process, for a
    // profiler; more timed frames make the held dish outweigh the growing phase.
    if ((argc == 3 || argc == 4) && std::string(argv[1]) == "--profile") {
        const int n = SizeArgument(argv[2]);
        const int frames = argc == 4 ? SizeArgument(argv[3]) : kTimedFrames;
        if (n <= 0 || frames <= 0) {
            std::fprintf(stderr, "usage: bench_dish --profile N [FRAMES]\n");
            return 2;
        }
        const Result r = RunEngine(n, nullptr, frames);
        std::printf("engine_ms=%.3f population=%d\n", r.medianMs, r.population);
        return 0;
    }
    // Sizes given on the command line replace the standard ones. Anything that is not a
    // positive whole number (say, a flag meant for another benchmark program) is not a
    // size: it must not turn into a run of an empty dish.
    std::vector<int> given;
    for (int i = 1; i < argc; ++i)
        if (const int n = SizeArgument(argv[i]); n > 0) given.push_back(n);
    if (!given.empty()) sizes = given;
    for (int n : sizes) {
        std::vector<BodyState> bodies;
        const Result eng =
            InChild([n](std::vector<BodyState>* b) { return RunEngine(n, b); }, &bodies);
        const Result bare =
            InChild([&bodies](std::vector<BodyState>*) { return RunBare(bodies); }, nullptr);
        std::printf(
            "bench=dish N=%d engine_ms=%.3f bare_ms=%.3f ratio=%.2f peak_rss_mb=%.1f "
            "population=%d\n",
            n, eng.medianMs, bare.medianMs, bare.medianMs > 0 ? eng.medianMs / bare.medianMs : 0.0,
            eng.peakMb, eng.population);
        std::fflush(stdout);
    }
    std::error_code ec;
    std::filesystem::remove_all(engine::AppFolders::PrivateDataFolder(), ec);
    return 0;
}
