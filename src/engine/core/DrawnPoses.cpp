#include "engine/core/DrawnPoses.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"

namespace petri::engine {

void DrawnPoses::BeginStep() {
    std::swap(previous, current);
    current.clear();
    moving = false;
    ++generation;
}

void DrawnPoses::Moved(Transform& t) {
    Record r;
    r.transform = &t;
    r.stamp = t.changeStamp;
    r.toPosition = t.localPosition;
    r.toRotation = t.localRotation;
    const Record* before = Find(t, previous);
    // Only a body that physics alone moved since its last record slides; anything else
    // (new, moved by code, not recorded last step) starts from where it is now.
    if (before && before->stamp == t.changeStamp) {
        r.fromPosition = before->toPosition;
        r.fromRotation = before->toRotation;
    } else {
        r.fromPosition = r.toPosition;
        r.fromRotation = r.toRotation;
    }
    r.still = r.fromPosition == r.toPosition && r.fromRotation == r.toRotation;
    if (!r.still && !moving) {
        // Twice the sine of half the turn: the turn itself while it is small, and past
        // any small bound when it is not (either sign of the quaternion).
        const Quat turn = glm::inverse(r.fromRotation) * r.toRotation;
        moving = glm::length(r.toPosition - r.fromPosition) > stillDistance ||
                 2.0f * glm::length(Vec3(turn.x, turn.y, turn.z)) > stillAngle;
    }
    t.drawnSlot = static_cast<std::uint32_t>(current.size());
    current.push_back(r);
}

void DrawnPoses::SetStillWithin(float distance, float angle) {
    stillDistance = distance;
    stillAngle = angle;
}

void DrawnPoses::SetAlpha(float value) {
    const float clamped = value >= 0.0f ? std::min(value, 1.0f) : 0.0f;  // NaN: 0
    if (clamped == alpha) return;
    alpha = clamped;
    ++generation;
}

void DrawnPoses::Clear() {
    current.clear();
    previous.clear();
    moving = false;
    ++generation;
}

float DrawnPoses::AlphaBetween(double accumulated, double ahead, double step) {
    if (!(step > 0)) return 1.0f;
    const double a = (accumulated + ahead) / step;
    return static_cast<float>(a >= 0 ? std::min(a, 1.0) : 0.0);
}

const DrawnPoses::Record* DrawnPoses::Find(const Transform& t,
                                           const std::vector<Record>& table) const {
    // The slot is the transform's place in the table it was last recorded in; another
    // table may hold someone else there.
    const std::uint32_t slot = t.drawnSlot;
    if (slot >= table.size() || table[slot].transform != &t) return nullptr;
    return &table[slot];
}

bool DrawnPoses::DrawnLocalPose(const Transform& t, Vec3& position, Quat& rotation) const {
    const Record* r = Find(t, current);
    // Moved by code after the step: drawn where it now is.
    if (!r || r->stamp != t.changeStamp) return false;
    if (r->still || alpha >= 1.0f) {
        position = r->toPosition;
        rotation = r->toRotation;
        return true;
    }
    if (r->drawnGeneration != generation) {
        r->drawnGeneration = generation;
        r->drawnPosition = glm::mix(r->fromPosition, r->toPosition, alpha);
        // The shorter way round, as the body turned in one step.
        r->drawnRotation = glm::normalize(glm::slerp(r->fromRotation, r->toRotation, alpha));
    }
    position = r->drawnPosition;
    rotation = r->drawnRotation;
    return true;
}

bool DrawnPoses::AnyDrawnOnChain(const Transform& t) const {
    for (const Transform* at = &t; at; at = at->parent)
        if (Find(*at, current)) return true;
    return false;
}

Mat4 DrawnPoses::LocalToWorld(const Transform& t) const {
    if (current.empty() || !AnyDrawnOnChain(t)) return t.LocalToWorld();
    return DrawnLocalToWorld(t);
}

Mat4 DrawnPoses::DrawnLocalToWorld(const Transform& t) const {
    Vec3 position = t.localPosition;
    Quat rotation = t.localRotation;
    DrawnLocalPose(t, position, rotation);
    if (!t.parent) return t.ComposeWorld(nullptr, position, rotation);
    // Above the drawn bodies the chain is where the step left it: its kept matrix serves.
    const Mat4 parentWorld = LocalToWorld(*t.parent);
    return t.ComposeWorld(&parentWorld, position, rotation);
}

Vec3 DrawnPoses::Position(const Transform& t) const { return Vec3(LocalToWorld(t)[3]); }

}  // namespace petri::engine
