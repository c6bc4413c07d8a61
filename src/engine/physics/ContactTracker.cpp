/*
 * Compares the pairs Bullet reports as touching with those of the previous step and calls
 * component hooks for the differences. Collect stamps each touching pair with the step number,
 * queues an event for a new pair, then sweeps out pairs whose stamp is old. Deliver runs later on
 * the collected batch and looks each collider up again through its handle, because earlier hooks
 * may have changed the world. Pairs hold raw collider pointers and share touchCount and touchKeys
 * with the colliders, so Forget or Clear must run while those colliders still exist.
 */
#include "engine/physics/ContactTracker.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace petri::engine {
namespace {
Vec3 ToVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Sorting by key makes the event order independent of Bullet's manifold order and of the hash
// map's iteration order.
bool ByKey(const ContactEvent& x, const ContactEvent& y) { return x.key < y.key; }
}  // namespace

void ContactTracker::Collect(btDispatcher& dispatcher, std::vector<ContactEvent>& out) {
    static const std::vector<VolumeChange> none;
    Collect(dispatcher, none, out);
}

void ContactTracker::Collect(btDispatcher& dispatcher, const std::vector<VolumeChange>& volumes,
                             std::vector<ContactEvent>& out) {
    ++step;
    if (step == 0) step = 1;  // 0 marks "never seen"
    begun.clear();
    ended.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // Bullet can keep a manifold while only the bounding boxes overlap. Skipping it leaves the
        // pair unstamped, so a pair that has just separated is swept out below.
        if (points == 0) continue;
        auto* c0 = static_cast<Collider*>(m->getBody0()->getUserPointer());
        auto* c1 = static_cast<Collider*>(m->getBody1()->getUserPointer());
        if (!c0 || !c1 || c0 == c1) continue;
        // The lower id goes first, so a pair has one key whichever way round Bullet reports it:
        // ids 7 and 3 give a = 3, b = 7 and key 0x0000000300000007.
        const bool swapped = c1->Id() < c0->Id();
        Collider* a = swapped ? c1 : c0;
        Collider* b = swapped ? c0 : c1;
        const std::uint64_t key = (std::uint64_t(a->Id()) << 32) | b->Id();
        auto [it, inserted] = pairs.try_emplace(key);
        Pair& pair = it->second;
        pair.seen = step;
        // A known pair only has its stamp renewed. Its trigger flag stays as it was when the touch
        // began, and that flag decides whether an exit is sent.
        if (!inserted) continue;
        pair.a = a;
        pair.b = b;
        pair.trigger = a->IsTrigger() || b->IsTrigger();
        ++a->touchCount;
        ++b->touchCount;
        Remember(*a, key);
        Remember(*b, key);

        // The deepest point stands for the contact.
        int deepest = 0;
        // Distance is negative when the shapes overlap, so the smallest is the deepest: of 0.01,
        // -0.03 and -0.01 the second point wins.
        for (int p = 1; p < points; ++p)
            if (m->getContactPoint(p).getDistance() < m->getContactPoint(deepest).getDistance())
                deepest = p;
        const btManifoldPoint& pt = m->getContactPoint(deepest);
        ContactEvent e;
        e.kind = pair.trigger ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::Contact;
        e.key = key;
        e.a = Handle<Collider>(a);
        e.b = Handle<Collider>(b);
        e.leaveA = a->leaveCount;
        e.leaveB = b->leaveCount;
        e.point = ToVec3((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        // Bullet's normal lies on body 1 and points towards body 0.
        const Vec3 n = ToVec3(pt.m_normalWorldOnB);
        // Flipped when the ids swapped the bodies, so that the normal runs from b to a in either
        // case.
        e.normal = swapped ? -n : n;
        begun.push_back(e);
    }
    for (auto it = pairs.begin(); it != pairs.end();) {
        Pair& pair = it->second;
        if (pair.seen == step) {
            ++it;
            continue;
        }
        // A solid pair ends without an event; only trigger pairs report an exit.
        if (pair.trigger) {
            ContactEvent e;
            e.kind = ContactEvent::Kind::TriggerExit;
            e.key = it->first;
            e.a = Handle<Collider>(pair.a);
            e.b = Handle<Collider>(pair.b);
            e.leaveA = pair.a->leaveCount;
            e.leaveB = pair.b->leaveCount;
            ended.push_back(e);
        }
        // The counts drop here, but the key stays in both touchKeys lists until Remember or Forget
        // clears it out.
        --pair.a->touchCount;
        --pair.b->touchCount;
        it = pairs.erase(it);
    }
    // Volume changes become events only: they enter neither pairs nor touchCount. They use the
    // same id order and key, so the sort below places them among Bullet's pairs.
    for (const VolumeChange& v : volumes) {
        const bool swapped = v.other->Id() < v.volume->Id();
        Collider* a = swapped ? v.other : v.volume;
        Collider* b = swapped ? v.volume : v.other;
        ContactEvent e;
        e.kind = v.entered ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::TriggerExit;
        e.key = (std::uint64_t(a->Id()) << 32) | b->Id();
        e.a = Handle<Collider>(a);
        e.b = Handle<Collider>(b);
        e.leaveA = a->leaveCount;
        e.leaveB = b->leaveCount;
        e.point = v.point;
        (v.entered ? begun : ended).push_back(e);
    }
    std::sort(begun.begin(), begun.end(), ByKey);
    std::sort(ended.begin(), ended.end(), ByKey);
    out.insert(out.end(), begun.begin(), begun.end());
    out.insert(out.end(), ended.begin(), ended.end());
}

void ContactTracker::Forget(Collider& collider) {
    // With no live pair left, the remaining keys are all stale and need no lookup.
    if (collider.touchCount <= 0) {
        collider.touchKeys.clear();
        return;
    }
    // Only this collider's own pairs are looked at; keys of pairs that already ended
    // (or that the other side forgot) are simply not found.
    std::vector<std::uint64_t> keys;
    // Takes the keys and leaves the collider's list empty. A key listed twice is found only the
    // first time, so the counts drop once per pair.
    keys.swap(collider.touchKeys);
    for (const std::uint64_t key : keys) {
        auto it = pairs.find(key);
        if (it == pairs.end()) continue;
        Pair& pair = it->second;
        --pair.a->touchCount;
        --pair.b->touchCount;
        pairs.erase(it);
    }
}

// The caller raises touchCount first, so the new pair is included in the test. With 8 live pairs
// the list is pruned at 16 keys; with 9 it may grow to 18.
void ContactTracker::Remember(Collider& collider, std::uint64_t key) {
    std::vector<std::uint64_t>& keys = collider.touchKeys;
    // Ended pairs leave their keys behind; once they outnumber the live ones, drop them
    // (and any repeats of a pair that ended and began again).
    if (keys.size() >= 16 && keys.size() >= 2 * static_cast<std::size_t>(collider.touchCount)) {
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        std::erase_if(keys, [this](std::uint64_t k) { return !pairs.contains(k); });
    }
    keys.push_back(key);
}

// Sends no exit events. Each pair takes back its own share of the counts, which brings both
// colliders down to zero by the end.
void ContactTracker::Clear() {
    for (auto& [key, pair] : pairs) {
        --pair.a->touchCount;
        --pair.b->touchCount;
        pair.a->touchKeys.clear();
        pair.b->touchKeys.clear();
    }
    pairs.clear();
}

namespace {

// Calls `call` on every component of `go`, stopping if the object starts to be destroyed
// (or is gone altogether, should a hook have replaced the scene).
template <class Fn>
void ForEachComponent(GameObject& go, Fn&& call) {
    const Handle<GameObject> alive(&go);
    for (std::size_t i = 0;; ++i) {
        // The handle is tested before `go` is touched, since the last hook may have destroyed it.
        // Indexing and rereading the size allow a hook to add components, which are then called
        // too.
        if (!alive.Get() || go.IsBeingDestroyed() || i >= go.Components().size()) return;
        Component* c = go.Components()[i].get();
        if (!c->IsBeingDestroyed()) call(*c);
    }
}

// Both colliders of an event still exist and neither object is being destroyed.
bool BothStand(const Handle<Collider>& a, const Handle<Collider>& b) {
    const Collider* ca = a.Get();
    const Collider* cb = b.Get();
    return ca && cb && !ca->GetGameObject().IsBeingDestroyed() &&
           !cb->GetGameObject().IsBeingDestroyed();
}

// Builds the receiver's view of the contact. With own velocity (2, 0, 0) and other velocity (-1,
// 0, 0), the relative velocity is (-3, 0, 0).
Collision MakeCollision(Collider& other, const Vec3& point, const Vec3& normal,
                        const Vec3& ownVelocity, const Vec3& otherVelocity) {
    Collision col;
    col.collider = &other;
    col.gameObject = &other.GetGameObject();
    col.rigidbody = other.GetAttachedRigidbody();
    col.point = point;
    col.normal = normal;
    col.relativeVelocity = otherVelocity - ownVelocity;
    return col;
}

// A collider without a body counts as standing still.
Vec3 VelocityOf(const Collider& c) {
    Rigidbody* rb = c.GetAttachedRigidbody();
    return rb ? rb->GetVelocityBeforeStep() : Vec3(0.0f);
}

}  // namespace

void ContactTracker::Deliver(const std::vector<ContactEvent>& batch) {
    for (const ContactEvent& e : batch) {
        if (!BothStand(e.a, e.b)) continue;
        Collider& a = *e.a.Get();
        Collider& b = *e.b.Get();
        // A collider that left the world since the step produces nothing more.
        if (a.leaveCount != e.leaveA || b.leaveCount != e.leaveB) continue;
        // The leave counts also catch a collider that left and came back, which this test alone
        // would let through.
        if (!a.inWorld || !b.inWorld) continue;
        // The two halves of one event belong together: the second side still hears of
        // it even if the first side's hook switched a collider off, but nothing more is
        // said once an object is being destroyed.
        const bool enter = e.kind == ContactEvent::Kind::TriggerEnter;
        if (e.kind == ContactEvent::Kind::Contact) {
            const Vec3 va = VelocityOf(a);
            const Vec3 vb = VelocityOf(b);
            // Point, normals and velocities for both sides are fixed before any hook runs, so the
            // first side's hooks cannot alter what the second is told.
            const Collision forA = MakeCollision(b, e.point, e.normal, va, vb);
            const Collision forB = MakeCollision(a, e.point, -e.normal, vb, va);
            if (a.GetGameObject().IsActiveInHierarchy())
                ForEachComponent(a.GetGameObject(),
                                 [&](Component& c) { c.OnCollisionEnter(forA); });
            if (!BothStand(e.a, e.b)) continue;
            if (b.GetGameObject().IsActiveInHierarchy())
                ForEachComponent(b.GetGameObject(),
                                 [&](Component& c) { c.OnCollisionEnter(forB); });
            continue;
        }
        // Activity is checked as each half is sent: an inactive receiver misses its own half,
        // while the other side still gets its call.
        auto send = [&](Collider& receiver, Collider& other) {
            if (!receiver.GetGameObject().IsActiveInHierarchy()) return;
            ForEachComponent(receiver.GetGameObject(), [&](Component& c) {
                if (enter)
                    c.OnTriggerEnter(other);
                else
                    c.OnTriggerExit(other);
            });
        };
        send(a, b);
        if (!BothStand(e.a, e.b)) continue;
        send(b, a);
    }
}

}  // namespace petri::engine
