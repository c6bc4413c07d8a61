#pragma once
// A whole model drawn as one light stand-in while it covers only a few pixels.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace petri::engine {

class Animator;
class Camera;
class DrawList;
class Material;
class Mesh;
class MeshRenderer;

/// Put on a model's root. When it starts it gathers the renderers below it and measures
/// their extent; from then on a camera that draws the model smaller than `standInBelow`
/// pixels (radius on screen) draws one `standIn` mesh in their place, shaped like the
/// parts' box and coloured like the first opaque part. A crowd of many-part models then
/// costs a few triangles a model, while the full model shows as soon as it is large.
class LodGroup : public Component {
    PETRI_COMPONENT_KIND(LodGroup, Component, kind::LodGroup)

    /// Screen radius in pixels below which the stand-in is drawn.
    float standInBelow = 8.0f;
    /// The stand-in's mesh (a unit-diameter shape centred on the origin, such as a
    /// sphere of radius 0.5, or MeshFactory::ImpostorCard for a ball the renderer shades
    /// on a card); null draws the full model always.
    std::shared_ptr<const Mesh> standIn;
    /// How far the stand-in swells and shrinks with the model's clock (share of its size).
    float standInPulse = 0.06f;

    /// Where the model's animation clock stands, in turns (0..1): the animator on the
    /// group's object, found when it gathered; 0 without one. It stands still while the
    /// animator is off or its speed is 0, so the drawn motion stops with it.
    float Phase() const;

    /// The renderers the group stands in for, found when it started.
    const std::vector<Handle<MeshRenderer>>& Parts() const { return parts; }
    /// The renderer whose material colours the stand-in (null before Start or when no
    /// part is opaque).
    const MeshRenderer* ColourSource() const { return colourSource.Get(); }
    /// Local pose of the stand-in under the group's object: at the parts' box centre,
    /// scaled to the box.
    const Mat4& StandInPose() const { return standInPose; }
    /// Radius (local units) of the sphere about the box centre that holds every part.
    float LocalRadius() const { return localRadius; }
    /// Box centre of the parts in the group's local space.
    const Vec3& LocalCentre() const { return localCentre; }

    /// Frame (Time::FrameCount) the group was last drawn as its stand-in, and in full.
    std::uint64_t LastStandInFrame() const { return lastStandInFrame; }
    std::uint64_t LastFullFrame() const { return lastFullFrame; }
    /// True when the latest draw that saw this group drew it only as its stand-in (also
    /// when frames ran since without a draw), so posing its parts would move nothing
    /// anyone sees.
    bool ShownOnlyAsStandIn() const;

    /// Gathers the parts again (after parts were added or removed below the root).
    void Gather();

    /// Every enabled group on an active object.
    static const std::vector<LodGroup*>& All();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class DrawList;
    /// Names this group (or null) as the listed group of each of its live parts.
    void ListParts(const LodGroup* group);
    std::vector<Handle<MeshRenderer>> parts;
    Handle<MeshRenderer> colourSource;
    Handle<Animator> clock;
    Mat4 standInPose{1.0f};
    Vec3 localCentre{0.0f};
    float localRadius = 0.0f;
    bool gathered = false;
    std::uint64_t lastStandInFrame = 0;
    std::uint64_t lastFullFrame = 0;
    // Set by a draw list for the camera it is collecting for: this group's parts are
    // left out of that list.
    const DrawList* standInFor = nullptr;
    std::uint64_t standInCollect = 0;
    // Set the same way when the whole group lies outside that camera's view: its parts
    // are left out without each being tested.
    const DrawList* culledFor = nullptr;
    std::uint64_t culledCollect = 0;
    std::int32_t listIndex = -1;
};

}  // namespace petri::engine
