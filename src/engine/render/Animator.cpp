#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LodGroup.h"

namespace petri::engine {

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// Room around each moving part's rest position for the part itself and its motion.
constexpr float kPartReach = 1.5f;
// One switch shared by all animators; while it is false, Update moves clocks but writes no
// transforms.
bool posingForCameras = false;
}  // namespace

void Animator::SetPosingForCameras(bool on) { posingForCameras = on; }
bool Animator::PosingForCameras() { return posingForCameras; }

AnimationState& Animator::AddState(const std::string& name, float length) {
    AnimationState& s = states[name];
    s.name = name;
    // The floor keeps a length of zero or less out of the divisions in Apply and NormalizedTime.
    s.length = std::max(length, 0.01f);
    // Replacing a state reuses its map node, so `playing` and references handed out earlier still
    // point at it.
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
    playing = &it->second;
    // Converts loops to seconds: 0.5 in a state 2 s long starts the clock at 1 s.
    stateTime = static_cast<double>(normalizedTime) * it->second.length;
    Apply();
}

float Animator::NormalizedTime() const {
    // `playing` is the node of `current` (set with it), so no look-up by name: stand-ins
    // read this clock for every model every drawn frame.
    return playing ? static_cast<float>(stateTime / playing->length) : 0.0f;
}

void Animator::Advance(float seconds) {
    if (current.empty()) return;
    // Unlike Update, this poses the parts whether or not a camera sees them.
    stateTime += static_cast<double>(seconds) * speed;
    Apply();
}

void Animator::Start() {
    if (current.empty() && !firstState.empty()) Play(firstState);
}

void Animator::Update() {
    if (current.empty()) return;
    stateTime += static_cast<double>(Time::DeltaTime()) * speed;
    // Only a frame the display shows needs the pose: a step of many frames (a resume
    // catching up, x4) poses its models once, in its last frame.
    if (posingForCameras && Time::FrameIsShown() && Seen()) Apply();
}

bool Animator::Seen() const {
    const GameObject& go = GetGameObject();
    // A model the cameras drew only as a stand-in last frame shows no part to pose.
    if (const LodGroup* lod = standInGroup.Get(); lod && lod->ShownOnlyAsStandIn())
        return false;
    const Transform& t = go.GetTransform();
    const Vec3 s = glm::abs(t.LossyScale());
    const float radius = planReach * std::max({s.x, s.y, s.z});
    if (!(radius > 0.0f)) return false;  // scaled to nothing: nothing to see
    const Vec3 centre = t.Position();
    for (const Camera* camera : Camera::All())
        if (camera->DrawsLayer(go.GetLayer()) && camera->SeesSphere(centre, radius)) return true;
    return false;
}

Animator::RestPose* Animator::RestOf(Transform& part) {
    // `part` is alive, so a handle naming its slot and generation is a handle to it: the
    // comparison needs no look-up per entry.
    const Handle<Transform> wanted(&part);
    for (RestPose& r : rest)
        if (r.part == wanted) return &r;
    // The part's present local pose becomes its rest pose for good, so this must run before any
    // motion is written to it. The push may reallocate, which invalidates pointers returned
    // earlier.
    rest.push_back({wanted, part.LocalPosition(), part.LocalRotation(), part.LocalScale()});
    return &rest.back();
}

void Animator::ResetPose() {
    // Restores the parts of every state posed so far, not just the current one; parts that no
    // longer exist are skipped.
    for (RestPose& r : rest) {
        if (Transform* t = r.part.Get()) {
            t->SetLocalPosition(r.position);
            t->SetLocalRotation(r.rotation);
            t->SetLocalScale(r.scale);
        }
    }
}

bool Animator::PlanFits(const AnimationState& s) const {
    // Checks the state's identity, the number of motions and the part of each motion in order.
    // Amplitude, cycles and phase are left out because Apply reads them afresh.
    if (planState != &s || plan.size() != s.motions.size()) return false;
    for (std::size_t i = 0; i < plan.size(); ++i)
        if (!(plan[i].part == s.motions[i].part)) return false;
    return true;
}

void Animator::BuildPlan(const AnimationState& s) {
    plan.clear();
    planPoses = 0;
    planReach = 0.0f;
    planState = &s;
    std::vector<const Transform*> groups;
    for (const PartMotion& m : s.motions) {
        Transform* part = m.part.Get();
        if (!part) {
            // A dead part still gets a step, since Apply pairs plan[i] with motions[i].
            plan.push_back({m.part, kNoPose, 0, Vec3(0.0f)});
            continue;
        }
        auto found = std::find(groups.begin(), groups.end(), part);
        // Motions of one part share a pose number, given in order of first appearance: parts A, B,
        // A get 0, 1, 0 and planPoses ends at 2.
        const auto pose = static_cast<std::uint32_t>(found - groups.begin());
        if (found == groups.end()) groups.push_back(part);
        // Remember the rest pose before the first move; entries are only ever appended,
        // so its index stays valid while the list grows.
        const auto restIndex = static_cast<std::uint32_t>(RestOf(*part) - rest.data());
        plan.push_back({m.part, pose, restIndex, SafeNormalize(m.axis)});
        // A part resting 2 units from its parent's origin gives a reach of 3.5; the largest value
        // wins.
        planReach = std::max(planReach, glm::length(rest[restIndex].position) + kPartReach);
    }
    planPoses = static_cast<std::uint32_t>(groups.size());
}

void Animator::Apply() {
    if (!playing) return;
    const AnimationState& s = *playing;
    if (!PlanFits(s)) BuildPlan(s);
    // Several motions may act on one part: gather them on top of the rest pose first.
    struct Pose {
        Transform* part = nullptr;  // set once a live motion moves it
        std::uint32_t restIndex = 0;
        Vec3 offset{0.0f};
        Quat turn{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
    };
    static thread_local std::vector<Pose> poses;
    static thread_local std::vector<std::uint32_t> order;  // poses as first moved
    // The buffers outlive the call to save allocations, so each entry must be reset here to no
    // offset, no turn and scale 1.
    poses.assign(planPoses, Pose{});
    order.clear();
    for (std::size_t i = 0; i < s.motions.size(); ++i) {
        const PartMotion& m = s.motions[i];
        const PlanStep& step = plan[i];
        if (step.pose == kNoPose) continue;
        Transform* part = m.part.Get();
        // The part may have been destroyed since the plan was built.
        if (!part) continue;
        Pose& found = poses[step.pose];
        if (!found.part) {
            found.part = part;
            found.restIndex = step.restIndex;
            order.push_back(step.pose);
        }
        // Only the fraction of a turn matters; taking it in double keeps long runs exact.
        double turns = static_cast<double>(m.cycles) * stateTime / s.length + m.phase;
        // Floor, unlike truncation, keeps the fraction positive when playing backwards: -0.25
        // turns becomes 0.75.
        float p = static_cast<float>(turns - std::floor(turns));
        float wave = std::sin(kTwoPi * p);
        const Vec3& axis = step.unitAxis;
        switch (m.kind) {
            case PartMotion::Kind::Sway:
                // A zero axis would make angleAxis return a quaternion that is not of unit length,
                // so the motion is skipped. With amplitude 10, p = 0.25 turns the part by 10
                // degrees. Later turns multiply on the right, so the order of motions matters.
                if (axis != Vec3(0.0f))
                    found.turn =
                        found.turn * glm::angleAxis(glm::radians(m.amplitude * wave), axis);
                break;
            case PartMotion::Kind::Rotate:
                if (axis != Vec3(0.0f)) found.turn = found.turn * glm::angleAxis(kTwoPi * p, axis);
                break;
            case PartMotion::Kind::Pulse:
                // Takes the raw axis as per-component weights; a unit axis would weaken (1, 1, 1)
                // to about 0.58 each. Amplitude 0.2 at p = 0.25 scales by 1.2.
                found.scale *= Vec3(1.0f) + m.axis * (m.amplitude * wave);
                break;
            case PartMotion::Kind::Bob:
                found.offset += axis * (m.amplitude * wave);
                break;
        }
    }
    // Each part is written once, after all its motions are combined. The offset is added in the
    // parent's space, while the turn acts in the part's own rest frame.
    for (const std::uint32_t index : order) {
        const Pose& p = poses[index];
        const RestPose* r = &rest[p.restIndex];
        p.part->SetLocalPosition(r->position + p.offset);
        p.part->SetLocalRotation(r->rotation * p.turn);
        p.part->SetLocalScale(r->scale * p.scale);
    }
}

}  // namespace petri::engine
