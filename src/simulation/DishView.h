#pragma once
// Where the dish's camera looks and how close: a zoom factor over the whole-dish view and
// the point of the floor at the picture's centre, kept inside the dish.
//
// Plain numbers in the dish's plane (world x, y), so the rules are tested without a
// camera; DishCamera turns pointer input into these calls and these into the camera.

#include "engine/core/Math.h"

namespace petri {

struct DishViewLimits {
    /// Half the picture's height at the whole-dish view (world units).
    float homeHalfHeight = 18.0f;
    /// Radius of the dish as seen from above (the rim's outer edge).
    float dishRadius = 8.8f;
    /// How many times closer than the whole dish the view may come.
    float maxZoom = 8.0f;
};

class DishView {
public:
    explicit DishView(const DishViewLimits& limits = {});

    const DishViewLimits& Limits() const { return limits; }
    /// 1 at the whole-dish view, up to `maxZoom`.
    float Zoom() const { return zoom; }
    /// The floor point at the picture's centre (world x, y).
    engine::Vec2 Centre() const { return centre; }
    /// Half the picture's height in world units (the camera's orthographic size).
    float HalfHeight() const { return limits.homeHalfHeight / zoom; }
    /// True at the whole-dish view: no zoom and the dish's centre in the middle.
    bool AtHome() const;

    /// Multiplies the zoom by `factor` (clamped to the limits) so that the floor point
    /// `anchor` stays where it is on screen: the point under a wheel or a pinch.
    void ZoomAbout(engine::Vec2 anchor, float factor);
    /// Moves the picture's centre by `delta` (world units), kept inside the dish.
    void Pan(engine::Vec2 delta);
    /// Puts `point` at the centre, as near as the dish allows.
    void CentreOn(engine::Vec2 point);
    /// Sets the zoom (clamped) around the current centre.
    void SetZoom(float value);
    /// Back to the whole dish.
    void Home();

    /// How far from the dish's centre the picture's centre may be at zoom `z`: none at
    /// the whole-dish view, growing to the dish's radius by twice the zoom, so a close
    /// view reaches a unit at the rim while the whole dish always stays centred.
    float PanReach(float z) const;

private:
    void Clamp();

    DishViewLimits limits;
    float zoom = 1.0f;
    engine::Vec2 centre{0.0f};
};

}  // namespace petri
