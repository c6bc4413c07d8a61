// Physics frame cost: N spheres bouncing in a round dish, through the engine and through
// bare Bullet with no engine layer (the floor to measure against).
//
// The dish is a ring of wall boxes of radius 8 between two plates at z = ±4, with zero
// gravity. Each frame runs one physics step, the contact-begin dispatch, sphere queries
// of radius 3 for 1/40 of the bodies and a speed clamp on every body. Each (N, variant)
// runs in its own child process so its peak memory is its own. Besides the Google
// Benchmark cases, the program prints one summary line per N:
//   bench=physics N=<n> engine_ms=<median> bare_ms=<median> ratio=<e/b> peak_rss_mb=<MB>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace petri::engine;

constexpr float kDishRadius = 8.0f;
constexpr float kHalfDepth = 4.0f;
constexpr int kWallPieces = 48;
constexpr float kMaxSpeed = 10.0f;
constexpr float kQueryRadius = 3.0f;
// One body in 40 asks per frame, and over 40 frames each body asks once.
constexpr int kQueryEvery = 40;
constexpr float kStep = 0.02f;
constexpr int kWarmFrames = 60;
constexpr int kTimedFrames = 300;

// Work done by the variant running in this process, to check both do the same.
long contactBegins = 0;
// Both counters belong to the process and are not reset between dishes. The children start from
// zero because main prints the summary before it runs a dish in the parent.
long queryHits = 0;

struct Sphere {
    Vec3 position;
    Vec3 velocity;
    float radius;
};

struct Slab {
    Vec3 position;
    float angle;  // about z, radians
    // Full edge lengths; Bullet's box shape takes halves, so BareDish divides by two.
    Vec3 size;
};

// The same dish and spheres for both variants.
struct Layout {
    std::vector<Sphere> spheres;
    std::vector<Slab> slabs;
};

// The fixed seed gives the same dish for the same n in each process, so separate children of both
// variants start from equal bodies. Spheres are placed by drawing a random spot and rejecting it
// if it overlaps an earlier sphere.
Layout MakeLayout(int n) {
    Layout layout;
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // The wall boxes are 1 thick, so centring them half a unit further out puts their inner faces
    // at the dish radius, 8.
    const float ringRadius = kDishRadius + 0.5f;
    // The circumference of 2π × 8.5 ≈ 53.4 split in 48 gives about 1.11 per piece. The factor 1.15
    // stretches that to about 1.28, so neighbours overlap and leave no gap at the corners.
    const float pieceLength = 2.0f * 3.14159265f * ringRadius / kWallPieces * 1.15f;
    for (int i = 0; i < kWallPieces; ++i) {
        const float a = 2.0f * 3.14159265f * i / kWallPieces;
        // Turning the box by the same angle as its place on the ring points its local x outward,
        // which is why the thickness comes first in the size. The depth is 2 × 4 + 2 = 10, so the
        // ring also covers the edges of both plates.
        layout.slabs.push_back({Vec3(std::cos(a) * ringRadius, std::sin(a) * ringRadius, 0), a,
                                Vec3(1.0f, pieceLength, 2 * kHalfDepth + 2)});
    }
    // A centre at 4.5 and a thickness of 1 put the inner face at z = 4. The plate reaches 10 from
    // the axis, past the ring's outer faces at 9.
    layout.slabs.push_back({Vec3(0, 0, kHalfDepth + 0.5f), 0, Vec3(20, 20, 1)});
    layout.slabs.push_back({Vec3(0, 0, -kHalfDepth - 0.5f), 0, Vec3(20, 20, 1)});

    // The limit of 200 tries per sphere ends the loop when the dish is too crowded, so the layout
    // can hold fewer than n spheres.
    for (int placed = 0, tries = 0; placed < n && tries < n * 200; ++tries) {
        const float r = 0.05f + 0.45f * unit(rng);
        // The square root spreads the centres evenly over the disc; a plain random radius would
        // crowd them at the axis. For example, a draw of 0.25 gives half the radius, and a quarter
        // of the draws fall inside that circle, which has a quarter of the area. Subtracting r and
        // 0.05 keeps the sphere clear of the wall.
        const float rho = (kDishRadius - r - 0.05f) * std::sqrt(unit(rng));
        const float phi = 2.0f * 3.14159265f * unit(rng);
        const float z = (2 * unit(rng) - 1) * (kHalfDepth - r - 0.05f);
        const Vec3 p(rho * std::cos(phi), rho * std::sin(phi), z);
        bool clear = true;
        for (const Sphere& s : layout.spheres)
            if (glm::distance(s.position, p) < s.radius + r) {
                clear = false;
                break;
            }
        if (!clear) continue;
        Vec3 dir(2 * unit(rng) - 1, 2 * unit(rng) - 1, 2 * unit(rng) - 1);
        // Normalizing a vector of almost no length would divide by nearly zero, so such a draw
        // gets a fixed direction.
        if (glm::length(dir) < 1e-3f) dir = Vec3(1, 0, 0);
        // Speeds run from 0 up to the clamp value, so no sphere starts above it.
        layout.spheres.push_back({p, glm::normalize(dir) * (kMaxSpeed * unit(rng)), r});
        ++placed;
    }
    return layout;
}

// Takes a copy because it sorts. For an even count it returns the upper of the two middle values:
// for 300 samples that is index 150. An empty list gives 0.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

template <class Fn>
double MedianFrameMs(Fn&& frame) {
    // These frames run untimed, so first allocations and the settling of the initial layout stay
    // out of the samples.
    for (int i = 0; i < kWarmFrames; ++i) frame();
    std::vector<double> ms;
    ms.reserve(kTimedFrames);
    for (int i = 0; i < kTimedFrames; ++i) {
        // Frames are timed one by one instead of as a block, so that a few frames disturbed by
        // other processes cannot shift the median much.
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return Median(std::move(ms));
}

// ---- the engine variant ----

// A unit-like component: counts contacts, clamps its speed and now and then smells around.
class BenchUnit final : public Component {
public:
    // Position in the layout, used to spread the queries over the frames. BareDish uses a sphere's
    // place in its body list the same way.
    int index = 0;
    Rigidbody* body = nullptr;

    // Update uses the pointer without a check, so the Rigidbody has to be on the object by the
    // time Start runs; EngineDish adds it before this component.
    void Start() override { body = GetGameObject().GetComponent<Rigidbody>(); }
    void Update() override {
        // Comparing squares avoids a square root for bodies under the limit, and a vector that
        // passes the test is never zero, so it can be normalized.
        const Vec3 v = body->GetVelocity();
        if (glm::dot(v, v) > kMaxSpeed * kMaxSpeed)
            body->SetVelocity(glm::normalize(v) * kMaxSpeed);
        // Adding the index staggers the queries: unit 0 asks on frames divisible by 40, unit 5 on
        // frames 35, 75 and so on. With 100 units, each frame has two or three queries instead of
        // 100 at once.
        if ((Time::FrameCount() + static_cast<std::uint64_t>(index)) % kQueryEvery == 0)
            queryHits += static_cast<long>(
                Physics::OverlapSphere(GetTransform().Position(), kQueryRadius).size());
    }
    void OnCollisionEnter(const Collision&) override { ++contactBegins; }
};

class EngineDish {
public:
    // Builds the layout as game objects under one parent. Walls get a collider and no Rigidbody,
    // while spheres get a collider, a body and the per-frame behaviour.
    explicit EngineDish(const Layout& layout) {
        Log::SetEcho(false);
        // The physics world alone: the figure is the engine's physics cost.
        engine.AddSystem(std::make_unique<PhysicsWorld>());
        Physics::SetGravity(Vec3(0.0f));
        GameObject* ground = GameObject::Create("ground");
        for (const Slab& s : layout.slabs) {
            GameObject* wall = GameObject::Create("Wall", &ground->GetTransform());
            wall->GetTransform().SetLocalPosition(s.position);
            wall->GetTransform().SetLocalRotation(glm::angleAxis(s.angle, Vec3(0, 0, 1)));
            wall->AddComponent<BoxCollider>()->SetSize(s.size);
        }
        int i = 0;
        for (const Sphere& s : layout.spheres) {
            GameObject* unit = GameObject::Create("unit", &ground->GetTransform());
            unit->SetLayer(1);
            unit->GetTransform().SetLocalPosition(s.position);
            unit->AddComponent<SphereCollider>()->SetRadius(s.radius);
            auto* rb = unit->AddComponent<Rigidbody>();
            rb->SetUseGravity(false);
            rb->SetVelocity(s.velocity);
            // The index follows the layout order, which keeps the query stagger in line with the
            // bare variant.
            unit->AddComponent<BenchUnit>()->index = i++;
        }
    }
    // The frame length is the same 0.02 s that the bare variant passes to Bullet, so both dishes
    // advance by equal time.
    void Frame() { engine.Step(kStep); }

private:
    Engine engine;
};

// ---- the bare Bullet variant ----

class BareDish {
public:
    // The world keeps pointers to the dispatcher, broadphase, solver and configuration, so these
    // are declared before it and are destroyed after it.
    explicit BareDish(const Layout& layout)
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
        world.setGravity(btVector3(0, 0, 0));
        for (const Slab& s : layout.slabs) {
            shapes.push_back(
                std::make_unique<btBoxShape>(btVector3(s.size.x / 2, s.size.y / 2, s.size.z / 2)));
            // A plain collision object is enough for a wall: it has no mass or velocity, and the
            // solver treats it as immovable.
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shapes.back().get());
            o->setWorldTransform(btTransform(btQuaternion(btVector3(0, 0, 1), s.angle),
                                             btVector3(s.position.x, s.position.y, s.position.z)));
            // Walls carry the static group and a mask without that group, so they pair with
            // spheres but not with each other. Otherwise the overlapping ring pieces would produce
            // pairs of their own.
            world.addCollisionObject(
                o.get(), btBroadphaseProxy::StaticFilter,
                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            statics.push_back(std::move(o));
        }
        for (const Sphere& s : layout.spheres) {
            shapes.push_back(std::make_unique<btSphereShape>(s.radius));
            btVector3 inertia;
            // Bullet does not derive the inertia from mass and shape by itself; with a zero
            // inertia the spheres would not turn.
            shapes.back()->calculateLocalInertia(1.0f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shapes.back().get(),
                                                          inertia);
            info.m_startWorldTransform.setOrigin(
                btVector3(s.position.x, s.position.y, s.position.z));
            auto b = std::make_unique<btRigidBody>(info);
            b->setLinearVelocity(btVector3(s.velocity.x, s.velocity.y, s.velocity.z));
            // Set before the push, so the size is the index this body is about to get. Count uses
            // it to find the body's slot; walls keep Bullet's default of -1.
            b->setUserIndex(static_cast<int>(bodies.size()));
            world.addRigidBody(b.get());
            // Slow bodies would otherwise fall asleep and drop out of the simulation, which would
            // make later frames cheaper.
            b->forceActivationState(DISABLE_DEACTIVATION);
            bodies.push_back(std::move(b));
        }
        // Sized once all spheres are in; a body added later would have no slot and Count would
        // skip it.
        contacts.assign(bodies.size(), 0);
    }
    // The world refers to these objects by raw pointer, and the vectors that own them are
    // destroyed before the world is. Taking the objects out first keeps the world's destructor
    // from touching freed memory.
    ~BareDish() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& o : statics) world.removeCollisionObject(o.get());
    }

    void Frame() {
        ++frame;
        // With zero as the maximum number of substeps, Bullet drops its fixed-step accumulator and
        // advances the whole 0.02 s in one step, so each frame costs exactly one simulation step.
        world.stepSimulation(kStep, 0, kStep);
        // Contact begins: pairs seen this step that were not touching at the last one.
        const int m = dispatcher.getNumManifolds();
        for (int i = 0; i < m; ++i) {
            btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(i);
            // A manifold exists as soon as two bounding boxes overlap; with no contact points the
            // bodies are near each other but not touching.
            if (pm->getNumContacts() == 0) continue;
            const auto a = reinterpret_cast<std::uintptr_t>(pm->getBody0());
            const auto b = reinterpret_cast<std::uintptr_t>(pm->getBody1());
            // Ordering the two addresses gives a pair the same key whichever body the manifold
            // lists first.
            const std::uint64_t key = (std::uint64_t(std::min(a, b)) << 20) ^ std::max(a, b);
            auto [it, fresh] = touching.try_emplace(key, frame);
            // Refreshes the mark for old pairs too; the sweep below drops any pair that lacks the
            // current frame number.
            it->second = frame;
            if (fresh) {
                // Each sphere of the pair gets its own receipt: two spheres meeting add 2 to the
                // total, a sphere hitting a wall adds 1.
                Count(pm->getBody0());
                Count(pm->getBody1());
            }
        }
        // Forgetting parted pairs lets a later touch count as a new contact. A pair touching on
        // frames 10 and 11, apart on 12 and touching again on 13 is counted on 10 and 13. The
        // iterator moves on inside the body because erase already returns the next one.
        for (auto it = touching.begin(); it != touching.end();)
            it = it->second == frame ? std::next(it) : touching.erase(it);
        // Sphere queries through the broadphase, then an exact distance check.
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            if ((frame + i) % kQueryEvery != 0) continue;
            const btVector3 c = bodies[i]->getWorldTransform().getOrigin();
            Query q;
            // The broadphase only compares boxes, and a corner of the query box lies 3√3 ≈ 5.2
            // from the centre, so spheres found here still need the distance test.
            broadphase.aabbTest(c - btVector3(kQueryRadius, kQueryRadius, kQueryRadius),
                                c + btVector3(kQueryRadius, kQueryRadius, kQueryRadius), q);
            for (btCollisionObject* o : q.hits) {
                const btCollisionShape* shape = o->getCollisionShape();
                // The type has to be known before the cast below, since the hits include wall
                // boxes as well as spheres.
                if (shape->getShapeType() != SPHERE_SHAPE_PROXYTYPE) {
                    ++queryHits;  // a wall piece whose box reaches the query
                    continue;
                }
                const float r = static_cast<const btSphereShape*>(shape)->getRadius();
                // A sphere counts as soon as its surface reaches the query. The asking body finds
                // itself too, at distance 0, so each query yields at least one hit.
                if (o->getWorldTransform().getOrigin().distance(c) <= r + kQueryRadius) ++queryHits;
            }
        }
        // Speed clamp.
        for (auto& b : bodies) {
            // Runs after the step, so speed gained in collisions is cut before the next step moves
            // the body.
            const btVector3 v = b->getLinearVelocity();
            if (v.length2() > kMaxSpeed * kMaxSpeed)
                b->setLinearVelocity(v.normalized() * kMaxSpeed);
        }
    }

private:
    struct Query final : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* p) override {
            hits.push_back(static_cast<btCollisionObject*>(p->m_clientObject));
            return true;
        }
        std::vector<btCollisionObject*> hits;
    };
    void Count(const btCollisionObject* o) {
        const int i = o->getUserIndex();
        if (i >= 0 && static_cast<std::size_t>(i) < contacts.size()) {
            ++contacts[i];
            ++contactBegins;
        }
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    // Maps a touching pair's key to the last frame on which it had contact points.
    std::unordered_map<std::uint64_t, std::uint64_t> touching;
    std::vector<long> contacts;
    std::uint64_t frame = 0;
};

// ---- summary lines ----

struct Result {
    // The struct crosses the pipe as raw bytes, so its fields must stay plain values: a string or
    // pointer would mean nothing in the parent.
    double ms = 0;
    long peakKb = 0;
    long contacts = 0;
    long hits = 0;
};

// Forks a child that builds the layout, runs one variant and sends its Result back. A failed pipe,
// fork or read gives an all-zero Result, which PrintSummary does not take as a best time.
Result RunInChild(int n, bool bare) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const Layout layout = MakeLayout(n);
        Result r;
        if (bare) {
            BareDish dish(layout);
            r.ms = MedianFrameMs([&] { dish.Frame(); });
        } else {
            EngineDish dish(layout);
            r.ms = MedianFrameMs([&] { dish.Frame(); });
        }
        rusage usage{};
        // The figure is a high-water mark, so it still covers the dish although that has already
        // been destroyed. Linux reports it in kilobytes.
        getrusage(RUSAGE_SELF, &usage);
        r.peakKb = usage.ru_maxrss;
        r.contacts = contactBegins;
        r.hits = queryHits;
        const ssize_t written = write(fds[1], &r, sizeof r);
        // Leaves without running the parent's exit handlers or flushing the output buffers copied
        // by the fork, which could print the same text twice.
        _exit(written == static_cast<ssize_t>(sizeof r) ? 0 : 1);
    }
    // The parent must drop its own write end: if the child died before writing, the read below
    // would otherwise wait forever instead of seeing the end of the pipe.
    close(fds[1]);
    Result r;
    if (read(fds[0], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) r = {};
    close(fds[0]);
    int status = 0;
    // Collects the finished child so that it does not stay behind as a zombie; its exit status is
    // not used.
    waitpid(pid, &status, 0);
    return r;
}

// The machine is shared, so each variant runs kRounds times, alternating with the other,
// and the lowest median counts: load from elsewhere only ever adds time.
constexpr int kRounds = 5;

void PrintSummary() {
    for (int n : {100, 500, 1000, 2000}) {
        Result engine;
        Result bare;
        // A start value above any real frame time, so the first valid run replaces it.
        engine.ms = bare.ms = 1e30;
        for (int round = 0; round < kRounds; ++round) {
            for (bool isBare : {false, true}) {
                const Result r = RunInChild(n, isBare);
                Result& best = isBare ? bare : engine;
                // Time and work counts are taken from the same run, so they describe one
                // simulation. The peak memory below is the largest of all rounds instead.
                if (r.ms > 0 && r.ms < best.ms) {
                    best.ms = r.ms;
                    best.contacts = r.contacts;
                    best.hits = r.hits;
                }
                best.peakKb = std::max(best.peakKb, r.peakKb);
            }
        }
        const double ratio = bare.ms > 0 ? engine.ms / bare.ms : 0.0;
        std::printf("bench=physics N=%d engine_ms=%.3f bare_ms=%.3f ratio=%.3f peak_rss_mb=%.1f\n",
                    n, engine.ms, bare.ms, ratio, engine.peakKb / 1024.0);
        // The counts cover the warm-up frames as well as the timed ones and let a reader compare
        // the work done by the two variants.
        std::printf(
            "# N=%d bare_peak_rss_mb=%.1f contact_receipts engine=%ld bare=%ld "
            "query_hits engine=%ld bare=%ld\n",
            n, bare.peakKb / 1024.0, engine.contacts, bare.contacts, engine.hits, bare.hits);
        // The next size takes many child runs, so the finished lines are pushed out first.
        std::fflush(stdout);
    }
}

// ---- Google Benchmark cases (per-frame time, for comparisons between commits) ----

void BM_EngineFrame(benchmark::State& state) {
    const Layout layout = MakeLayout(static_cast<int>(state.range(0)));
    EngineDish dish(layout);
    for (int i = 0; i < kWarmFrames; ++i) dish.Frame();
    for (auto _ : state) dish.Frame();
}
// The fixed iteration count makes both variants time frames 61 to 260 of the same layout; a count
// chosen by the library would differ with their speed.
BENCHMARK(BM_EngineFrame)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_BareFrame(benchmark::State& state) {
    const Layout layout = MakeLayout(static_cast<int>(state.range(0)));
    BareDish dish(layout);
    for (int i = 0; i < kWarmFrames; ++i) dish.Frame();
    for (auto _ : state) dish.Frame();
}
BENCHMARK(BM_BareFrame)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    bool summaryOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--summary-only") == 0) summaryOnly = true;
        // --profile engine|bare N: one variant in this process, for a profiler.
        if (std::strcmp(argv[i], "--profile") == 0 && i + 2 < argc) {
            // Anything other than "bare" selects the engine.
            const bool bare = std::strcmp(argv[i + 1], "bare") == 0;
            // Text that is not a number becomes 0, which gives a dish with walls and no spheres.
            const Layout layout = MakeLayout(std::atoi(argv[i + 2]));
            double ms = 0;
            if (bare) {
                BareDish dish(layout);
                ms = MedianFrameMs([&] { dish.Frame(); });
            } else {
                EngineDish dish(layout);
                ms = MedianFrameMs([&] { dish.Frame(); });
            }
            std::printf("%s median_ms=%.3f\n", bare ? "bare" : "engine", ms);
            // Profiling ends the program here, so neither the summary nor the benchmark cases show
            // up in the profile.
            return 0;
        }
    }
    PrintSummary();
    if (summaryOnly) return 0;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
