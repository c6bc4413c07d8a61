#pragma once
// How a thin part (a flagellum, a cilium) bends as its model swims. The vertex programs
// bend such parts themselves, from the model's clock, so no frame poses them on the CPU;
// this is the same bend computed on the CPU, for anything that must know where a beating
// part's points are drawn.

#include "engine/core/Math.h"

namespace petri::engine {

/// A beating part's mesh runs along +Y from its base at the origin, its texture's v
/// coordinate the share of the length from the base (0) to the tip (1), such as
/// MeshFactory::Whip. Its material says how it beats:
/// - "_Beat" > 0: a wave travels from base to tip; the sideways reach grows toward the
///   tip, `_Beat` local units per unit of length (a whip's flagellum);
/// - "_Beat" < 0: a cilium's stroke: a fast, straight power stroke, then a slow recovery
///   bent back along the body; |`_Beat`| is the half swing in radians;
/// - "_BeatOffset": turns the beat runs behind the model's clock, so neighbours along a
///   row beat one after another.
/// Both move in the part's local XY plane, about its base.
struct Beat {
    static constexpr const char* kAmount = "_Beat";
    static constexpr const char* kOffset = "_BeatOffset";
    /// Wavelengths along a flagellum.
    static constexpr float kWaves = 1.25f;
    /// Share of a cilium's beat spent in the power stroke.
    static constexpr float kPowerShare = 0.3f;
    /// How far a recovering cilium bends from base to tip, per radian of half swing.
    static constexpr float kCurl = 1.2f;

    /// Where the mesh point `p` (local units) at share `s` of the length is drawn when the
    /// model's clock stands at `phase` turns.
    static Vec3 Displace(const Vec3& p, float s, float phase, float amount, float offset);
};

}  // namespace petri::engine
