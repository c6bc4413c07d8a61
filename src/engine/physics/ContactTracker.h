#pragma once
// Keeps the set of touching collider pairs between physics steps and turns its changes
// into contact-begin, trigger-enter and trigger-exit events.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

class btDispatcher;

namespace petri::engine {

class Collider;

/// One event of a physics step. `a` has the lower collider id; `normal` points from `b`
/// towards `a`. The leave counts let the dispatcher drop events of colliders that left
/// the world after the step.
struct ContactEvent {
    enum class Kind : std::uint8_t { Contact, TriggerEnter, TriggerExit };
    Kind kind = Kind::Contact;
    std::uint64_t key = 0;
    Handle<Collider> a;
    Handle<Collider> b;
    std::uint32_t leaveA = 0;
    std::uint32_t leaveB = 0;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
};

/// A collider that began or stopped touching an enclosing volume in a step, found by the
/// world's own test rather than by Bullet.
struct VolumeChange {
    Collider* volume = nullptr;
    Collider* other = nullptr;
    bool entered = false;
    Vec3 point{0.0f};
};

/// Pair bookkeeping. Its cost per step is proportional to the number of touching pairs.
class ContactTracker {
public:
    /// Reads the dispatcher's manifolds after a step and appends this step's events:
    /// pairs that began touching, in key order, then trigger pairs that stopped, in key
    /// order.
    void Collect(btDispatcher& dispatcher, std::vector<ContactEvent>& out);
    /// The same, with the step's changes at enclosing volumes merged in: their trigger
    /// events take the places Bullet's own trigger pairs would give them.
    void Collect(btDispatcher& dispatcher, const std::vector<VolumeChange>& volumes,
                 std::vector<ContactEvent>& out);
    /// Drops every pair of `collider` without events (it left the world or shrank to
    /// nothing).
    void Forget(Collider& collider);
    /// Calls the hooks of both objects of each event, in order. Hooks may change the
    /// world: an event whose collider left the world since the step is dropped, and
    /// nothing more is said to or about an object being destroyed. `batch` must not be
    /// the vector a later Collect appends to.
    static void Deliver(const std::vector<ContactEvent>& batch);
    /// Drops everything (scene change).
    void Clear();
    /// Number of pairs touching after the last step.
    std::size_t PairCount() const { return pairs.size(); }

private:
    // Notes that `collider` is in the pair `key` (already counted in touchCount).
    void Remember(Collider& collider, std::uint64_t key);

    struct Pair {
        Collider* a = nullptr;
        Collider* b = nullptr;
        std::uint32_t seen = 0;
        bool trigger = false;
    };
    std::unordered_map<std::uint64_t, Pair> pairs;
    std::vector<ContactEvent> begun;
    std::vector<ContactEvent> ended;
    std::uint32_t step = 0;
};

}  // namespace petri::engine
