#include "engine/physics/ContactTracker.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/physics/Collider.h"

namespace petri::engine {
namespace {
Vec3 ToVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

bool ByKey(const ContactEvent& x, const ContactEvent& y) { return x.key < y.key; }
}  // namespace

void ContactTracker::Collect(btDispatcher& dispatcher, std::vector<ContactEvent>& out) {
    ++step;
    if (step == 0) step = 1;  // 0 marks "never seen"
    begun.clear();
    ended.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        auto* c0 = static_cast<Collider*>(m->getBody0()->getUserPointer());
        auto* c1 = static_cast<Collider*>(m->getBody1()->getUserPointer());
        if (!c0 || !c1 || c0 == c1) continue;
        const bool swapped = c1->Id() < c0->Id();
        Collider* a = swapped ? c1 : c0;
        Collider* b = swapped ? c0 : c1;
        const std::uint64_t key = (std::uint64_t(a->Id()) << 32) | b->Id();
        auto [it, inserted] = pairs.try_emplace(key);
        Pair& pair = it->second;
        pair.seen = step;
        if (!inserted) continue;
        pair.a = a;
        pair.b = b;
        pair.trigger = a->IsTrigger() || b->IsTrigger();
        ++a->touchCount;
        ++b->touchCount;

        // The deepest point stands for the contact.
        int deepest = 0;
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
        e.normal = swapped ? -n : n;
        begun.push_back(e);
    }
    for (auto it = pairs.begin(); it != pairs.end();) {
        Pair& pair = it->second;
        if (pair.seen == step) {
            ++it;
            continue;
        }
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
        --pair.a->touchCount;
        --pair.b->touchCount;
        it = pairs.erase(it);
    }
    std::sort(begun.begin(), begun.end(), ByKey);
    std::sort(ended.begin(), ended.end(), ByKey);
    out.insert(out.end(), begun.begin(), begun.end());
    out.insert(out.end(), ended.begin(), ended.end());
}

void ContactTracker::Forget(Collider& collider) {
    if (collider.touchCount <= 0) return;
    for (auto it = pairs.begin(); it != pairs.end();) {
        Pair& pair = it->second;
        if (pair.a == &collider || pair.b == &collider) {
            --pair.a->touchCount;
            --pair.b->touchCount;
            it = pairs.erase(it);
        } else {
            ++it;
        }
    }
}

void ContactTracker::Clear() {
    for (auto& [key, pair] : pairs) {
        --pair.a->touchCount;
        --pair.b->touchCount;
    }
    pairs.clear();
}

}  // namespace petri::engine
