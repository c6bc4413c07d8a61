/*
 * Forwards each static call to the PhysicsWorld that is current at that moment; no pointer is kept
 * between calls, so a world may come and go. Without one, queries come back empty and getters give
 * the default, while setters log a debug message and drop the value.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace petri::engine {
namespace {
// The world to configure, or null (logged) when no engine with a physics world runs.
PhysicsWorld* WorldForSettings(const char* call) {
    if (PhysicsWorld* w = PhysicsWorld::Find()) return w;
    Log::Debug(std::string(call) + ": no physics world is running");
    return nullptr;
}
}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& direction,
                                           float maxDistance, std::uint32_t layerMask,
                                           bool hitTriggers) {
    PhysicsWorld* w = PhysicsWorld::Find();
    // An empty result here looks the same as a ray that missed, and nothing is logged.
    if (!w) return std::nullopt;  // nothing has a collider yet
    return w->Raycast(origin, direction, maxDistance, layerMask, hitTriggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& centre, float radius,
                                              std::uint32_t layerMask) {
    PhysicsWorld* w = PhysicsWorld::Find();
    if (!w) return {};
    return w->OverlapSphere(centre, radius, layerMask);
}

void Physics::SetGravity(const Vec3& gravity) {
    if (PhysicsWorld* w = WorldForSettings("Physics.SetGravity")) w->SetGravity(gravity);
}

Vec3 Physics::GetGravity() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) return w->GetGravity();
    // Since SetGravity stores nothing when no world is running, this constant is returned even
    // after such a call.
    return {0.0f, -9.81f, 0.0f};
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* w = WorldForSettings("Physics.IgnoreLayerCollision"))
        w->IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (PhysicsWorld* w = PhysicsWorld::Find()) return w->GetIgnoreLayerCollision(a, b);
    // Matches the starting rule that every pair of layers collides.
    return false;
}

}  // namespace petri::engine
