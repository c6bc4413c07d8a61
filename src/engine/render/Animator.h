#pragma once
// A procedural animation player: named states made of simple periodic motions of
// model parts (sway, pulse, rotate, bob).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace petri::engine {

class LodGroup;
class Transform;

/// One periodic motion of one part, relative to the part's rest pose (its local pose when
/// the animator first moved it). With p = cycles × time / length + phase (in turns):
/// - Sway: rotates about `axis` by amplitude × sin(2πp) degrees;
/// - Pulse: scales by 1 + amplitude × sin(2πp) × axis (per component; axis (1,1,1) is even);
/// - Rotate: turns about `axis` by 360 × p degrees (amplitude unused);
/// - Bob: moves along `axis` by amplitude × sin(2πp) local units.
struct PartMotion {
    enum class Kind { Sway, Pulse, Rotate, Bob };
    Handle<Transform> part;
    Kind kind = Kind::Sway;
    Vec3 axis{0.0f, 1.0f, 0.0f};
    float amplitude = 10.0f;
    /// Whole cycles per loop of the state keep the loop seamless.
    float cycles = 1.0f;
    /// Start offset in turns (0..1).
    float phase = 0.0f;
};

/// A named, looping state.
struct AnimationState {
    std::string name;
    /// Seconds per loop at speed 1 (normalised time 1 = one loop).
    float length = 1.0f;
    std::vector<PartMotion> motions;
};

/// Plays one state at a time. While the component is disabled (the animation is "off")
/// the parts hold the pose they had. The first state added plays when the component
/// starts, unless Play chose another.
class Animator : public Component {
public:
    /// Playback rate; 1 is normal speed, 0 holds the pose, negative plays backwards.
    float speed = 1.0f;

    /// Adds (or replaces) a state and returns it for filling in. Length below 0.01 s is
    /// raised to it.
    AnimationState& AddState(const std::string& name, float length = 1.0f);
    bool HasState(const std::string& name) const;
    AnimationState* FindState(const std::string& name);

    /// Switches to `state` at `normalizedTime` (0 = start, 0.5 = half a loop in) and
    /// shows that pose at once. `layer` is accepted for callers that name one; there is
    /// one layer. An unknown state is logged and ignored.
    void Play(const std::string& state, int layer = 0, float normalizedTime = 0.0f);
    /// The playing state's name, or empty.
    const std::string& CurrentState() const { return current; }
    /// Seconds into the current state (grows without wrapping).
    float StateTime() const { return static_cast<float>(stateTime); }
    /// StateTime / length.
    float NormalizedTime() const;

    /// Advances by `seconds` × speed and poses the parts (tests and previews may call it
    /// directly).
    void Advance(float seconds);

    /// Whether frames pose parts at all. A frame always moves the animation's clock, but
    /// poses the parts only while this is on and some camera sees the model: posing is
    /// for the eye, and a model no one sees (or every model, in a run without a window)
    /// would only spend the time. A model that comes into view shows the pose of its
    /// clock at once. Off until a window backend switches it on.
    static void SetPosingForCameras(bool on);
    static bool PosingForCameras();
    /// Puts every animated part back to its rest pose.
    void ResetPose();

    void Start() override;
    void Update() override;

private:
    friend class LodGroup;
    struct RestPose {
        Handle<Transform> part;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    // Which pose group and rest entry each motion of the playing state feeds; rebuilt
    // when the state or its motions change, so a frame needs no searches.
    struct PlanStep {
        Handle<Transform> part;
        std::uint32_t pose;  // kNoPose when the part was gone when the plan was made
        std::uint32_t restIndex;
        Vec3 unitAxis;  // the motion's axis, normalised once
    };
    /// True when a camera that draws this model's layer sees its parts' reach.
    bool Seen() const;
    static constexpr std::uint32_t kNoPose = 0xFFFFFFFFu;
    void Apply();
    RestPose* RestOf(Transform& part);
    bool PlanFits(const AnimationState& s) const;
    void BuildPlan(const AnimationState& s);

    std::map<std::string, AnimationState> states;
    std::string firstState;
    std::string current;
    // Kept in double so hours of play do not make the motion stutter.
    double stateTime = 0.0;
    std::vector<RestPose> rest;
    // The node of `current` in `states` (nodes of a map stay put; states are never
    // removed), so a frame does not look the name up.
    const AnimationState* playing = nullptr;
    std::vector<PlanStep> plan;
    std::uint32_t planPoses = 0;
    // How far the moving parts reach from the animator's origin (object units).
    float planReach = 0.0f;
    const AnimationState* planState = nullptr;
    // The group that may draw this model as a stand-in (it names itself when it gathers
    // its parts), so a shown frame asks it without searching the object's components.
    Handle<LodGroup> standInGroup;
};

}  // namespace petri::engine
