#pragma once
// The Bullet world behind Physics, Rigidbody and the colliders.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/BroadphaseKind.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/RaycastHit.h"

class btBroadphaseInterface;
class btCollisionAlgorithm;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btEmptyShape;
class btSequentialImpulseConstraintSolver;

namespace petri::engine {

class SphereBoxContacts;

class Collider;
class GameObject;
class DrawnPoses;
class PairCache;
class PairFilter;
class Rigidbody;

/// The engine system that owns the physics world, one of the engine's standard systems
/// (AddStandardSystems), so scenes need no set-up. Each physics step it pushes transforms that code moved, steps Bullet,
/// writes dynamic bodies back to their transforms and then calls the contact and trigger
/// hooks. Objects created or destroyed from those hooks are fine: destruction is
/// deferred by the engine, and removals from the world happen at once.
class PhysicsWorld final : public EngineSystem {
public:
    explicit PhysicsWorld(BroadphaseKind kind = kDefaultBroadphase);
    /// The broadphase the world finds pairs with from the next time it is rebuilt (when a
    /// scene is cleared), or at once while nothing is in it.
    void UseBroadphase(BroadphaseKind kind);
    BroadphaseKind Broadphase() const { return broadphaseKind; }
    ~PhysicsWorld() override;

    /// The world of the live engine. Asserts that one was added.
    static PhysicsWorld& Get();
    /// The world if one exists, else null.
    static PhysicsWorld* Find();

    void FixedStep(float fixedDt) override;
    void AfterSceneLoad() override;
    /// With every collider gone, the Bullet world starts afresh: its broadphase counts ids
    /// and stages on, so a scene built after another would otherwise meet its pairs in
    /// another order than the same scene built first.
    void SceneCleared() override;

    // ---- settings ----
    /// Where each step leaves the bodies it moved, for pictures drawn between steps (null,
    /// as in a run without pictures: nowhere). Not owned.
    void SetDrawnPoses(DrawnPoses* poses) { drawnPoses = poses; }
    void SetGravity(const Vec3& gravity);
    const Vec3& GetGravity() const { return gravity; }
    /// Whether colliders on layers a and b touch (all pairs do until told otherwise).
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // ---- queries ----
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                      std::uint32_t layerMask, bool hitTriggers);
    std::vector<Collider*> OverlapSphere(const Vec3& centre, float radius,
                                         std::uint32_t layerMask) const;

    // ---- membership (called by the components) ----
    void AddCollider(Collider& collider);
    /// `rebind` false: the component is being freed, so its object is not walked.
    void RemoveCollider(Collider& collider, bool rebind = true);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body, bool rebind = true);
    /// A collider's trigger flag, material or size settings changed.
    void ColliderChanged(Collider& collider, bool triggerChanged);
    /// A body's kinematic switch changed.
    void BodyChanged(Rigidbody& body);
    /// Applies the gravity switch of a body that is in the world.
    void ApplyGravitySwitch(Rigidbody& body);
    /// Recomputes the mass properties of a body that is in the world.
    void ApplyMass(Rigidbody& body);

    // ---- statistics ----
    std::size_t ColliderCount() const { return colliders.size(); }
    std::size_t BodyCount() const { return bodies.size(); }
    std::size_t TouchingPairCount() const { return tracker.PairCount(); }
    /// Pairs of colliders whose broadphase boxes overlap right now (each one costs the
    /// next step a narrowphase test).
    std::size_t BroadphasePairCount() const;
    /// Number of steps taken since the world was made.
    std::uint64_t StepCount() const { return steps; }

private:
    void SyncBeforeStep();
    void PullAfterStep(float dt);
    void Dispatch();
    /// Takes every Bullet object of `object` out of the world, reassigns the body's shape
    /// collider and puts them back.
    void Rebind(GameObject& object);
    /// Rebinds every object below `object` that has a collider in the world.
    void RebindBelow(GameObject& object);
    void AttachBody(Rigidbody& rb, Collider* shapeCollider);
    void BuildShape(Collider& c, const Vec3& scale);
    void ResizeOrRebuild(Collider& c, const Vec3& scale);
    void PushPose(Collider& c, bool teleported);
    void RefreshAabbs();
    /// Keeps the broadphase's set of resting proxies a balanced tree (see TreeBalance.h).
    void BalanceFixedSet();
    /// Drops every tracked pair of `c` without events, its enclosing-volume memberships
    /// included (and, for a volume, every collider's membership in it).
    void ForgetPairs(Collider& c);
    /// Gives `c` a volume slot or takes it back, as its wish and the free slots allow.
    void UpdateEnclosureSlot(Collider& c);
    /// Tests every collider against the enclosing volumes at the poses the coming step
    /// collides with; fills `volumeChanges`.
    void TestEnclosures(float dt);
    /// The world centre and radius of enclosing volume `e` when a query on `layerMask`
    /// can find it.
    bool QueryableEnclosure(const Collider* e, std::uint32_t layerMask, Vec3& centre,
                            float& radius) const;

    std::unique_ptr<SphereBoxContacts> sphereBox;  // before the dispatcher: outlives it
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btCollisionDispatcher> volumeDispatcher;
    std::unique_ptr<PairCache> pairCache;  // owned here: the broadphase does not free it
    BroadphaseKind broadphaseKind = kDefaultBroadphase;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<PairFilter> filter;
    std::unique_ptr<btEmptyShape> emptyShape;

    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    DrawnPoses* drawnPoses = nullptr;
    ContactTracker tracker;
    std::vector<ContactEvent> events;
    // Bullet's own narrowphase state of one collider against one enclosing volume: the
    // collision algorithm and contact manifold it would keep for that pair (so contacts
    // fade exactly as Bullet lets them), made afresh whenever either side gets a new
    // broadphase proxy. They live in a dispatcher of their own, so the contact tracker
    // never walks or hashes them.
    struct EnclosurePair {
        btCollisionAlgorithm* algorithm = nullptr;
        int proxyA = -1;
        int proxyB = -1;
    };
    void ReleasePair(EnclosurePair& pair);
    void BuildBulletWorld();
    std::array<Collider*, 8> enclosures{};
    // Per volume slot, indexed like `colliders`.
    std::array<std::vector<EnclosurePair>, 8> enclosurePairs;
    std::vector<VolumeChange> volumeChanges;
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    // How far any dynamic body may be from its broadphase box after the last step.
    float broadphaseSlack = 0.0f;
    // The resting set as it was when last balanced; a change makes the next step look again.
    const void* balancedFixedRoot = nullptr;
    int balancedFixedLeaves = 0;
    bool aabbsStale = false;
    std::uint64_t steps = 0;
};

}  // namespace petri::engine
