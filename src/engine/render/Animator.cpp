#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace petri::engine {

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
}

AnimationState& Animator::AddState(const std::string& name, float length) {
    AnimationState& s = states[name];
    s.name = name;
    s.length = std::max(length, 0.01f);
    s.motions.clear();
    if (firstState.empty()) firstState = name;
    return s;
}

bool Animator::HasState(const std::string& name) const { return states.count(name) > 0; }

AnimationState* Animator::FindState(const std::string& name) {
    auto it = states.find(name);
    return it == states.end() ? nullptr : &it->second;
}

void Animator::Play(const std::string& state, int /*layer*/, float normalizedTime) {
    auto it = states.find(state);
    if (it == states.end()) {
        Log::Debug("Animator: no state \"" + state + "\" on " + GetGameObject().GetName());
        return;
    }
    // Parts the new state does not move return to rest rather than freeze mid-swing.
    if (current != state) ResetPose();
    current = state;
    stateTime = static_cast<double>(normalizedTime) * it->second.length;
    Apply();
}

float Animator::NormalizedTime() const {
    auto it = states.find(current);
    return it == states.end() ? 0.0f : static_cast<float>(stateTime / it->second.length);
}

void Animator::Advance(float seconds) {
    if (current.empty()) return;
    stateTime += static_cast<double>(seconds) * speed;
    Apply();
}

void Animator::Start() {
    if (current.empty() && !firstState.empty()) Play(firstState);
}

void Animator::Update() { Advance(Time::DeltaTime()); }

Animator::RestPose* Animator::RestOf(Transform& part) {
    // `part` is alive, so a handle naming its slot and generation is a handle to it: the
    // comparison needs no look-up per entry.
    const Handle<Transform> wanted(&part);
    for (RestPose& r : rest)
        if (r.part == wanted) return &r;
    rest.push_back({wanted, part.LocalPosition(), part.LocalRotation(), part.LocalScale()});
    return &rest.back();
}

void Animator::ResetPose() {
    for (RestPose& r : rest) {
        if (Transform* t = r.part.Get()) {
            t->SetLocalPosition(r.position);
            t->SetLocalRotation(r.rotation);
            t->SetLocalScale(r.scale);
        }
    }
}

void Animator::Apply() {
    auto it = states.find(current);
    if (it == states.end()) return;
    const AnimationState& s = it->second;
    // Several motions may act on one part: gather them on top of the rest pose first.
    struct Pose {
        Transform* part;
        std::size_t restIndex;
        Vec3 offset{0.0f};
        Quat turn{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
    };
    static thread_local std::vector<Pose> poses;
    poses.clear();
    for (const PartMotion& m : s.motions) {
        Transform* part = m.part.Get();
        if (!part) continue;
        auto found =
            std::find_if(poses.begin(), poses.end(), [&](const Pose& p) { return p.part == part; });
        if (found == poses.end()) {
            // Remember the rest pose before the first move; entries are only ever
            // appended, so its index stays valid while the list grows.
            const std::size_t restIndex = static_cast<std::size_t>(RestOf(*part) - rest.data());
            poses.push_back({part, restIndex});
            found = poses.end() - 1;
        }
        // Only the fraction of a turn matters; taking it in double keeps long runs exact.
        double turns = static_cast<double>(m.cycles) * stateTime / s.length + m.phase;
        float p = static_cast<float>(turns - std::floor(turns));
        float wave = std::sin(kTwoPi * p);
        Vec3 axis = SafeNormalize(m.axis);
        switch (m.kind) {
            case PartMotion::Kind::Sway:
                if (axis != Vec3(0.0f))
                    found->turn =
                        found->turn * glm::angleAxis(glm::radians(m.amplitude * wave), axis);
                break;
            case PartMotion::Kind::Rotate:
                if (axis != Vec3(0.0f))
                    found->turn = found->turn * glm::angleAxis(kTwoPi * p, axis);
                break;
            case PartMotion::Kind::Pulse:
                found->scale *= Vec3(1.0f) + m.axis * (m.amplitude * wave);
                break;
            case PartMotion::Kind::Bob:
                found->offset += axis * (m.amplitude * wave);
                break;
        }
    }
    for (Pose& p : poses) {
        const RestPose* r = &rest[p.restIndex];
        p.part->SetLocalPosition(r->position + p.offset);
        p.part->SetLocalRotation(r->rotation * p.turn);
        p.part->SetLocalScale(r->scale * p.scale);
    }
}

}  // namespace petri::engine
