#pragma once
// The player's hands on the dish's camera: the wheel and a two-finger pinch zoom, a
// two-finger drag or the mouse's right or middle button pans (one finger too while no
// placeable tool wants it), a double tap or Home returns to the whole dish, and a picked
// unit can be followed. Lives on the dish's camera object and moves only that camera:
// picking and tool placement cast through the same camera, so they stay exact.
//
// Nothing here touches the run or its random source; the view is the eye's alone.

#include <map>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "simulation/DishView.h"

namespace petri::engine {
class Camera;
class Transform;
}  // namespace petri::engine

namespace petri {

/// Gesture values the scene may tune.
struct DishGestureValues {
    /// Zoom per wheel step.
    float wheelStep = 1.25f;
    /// Pixels a lone finger moves before it pans (below, it is a tap).
    float panSlop = 10.0f;
    /// A second tap this soon (seconds) and this near (pixels) to the first is a double tap.
    float doubleTapSeconds = 0.35f;
    float doubleTapPixels = 40.0f;
    /// The zoom a follow starts at when the view is farther out than it.
    float followZoom = 3.0f;
};

class DishCamera : public engine::Component {
public:
    /// Sets the limits and returns to the whole dish (call once, from the scene builder,
    /// with the camera's own whole-dish picture).
    void Configure(const DishViewLimits& limits, const DishGestureValues& gestures = {});

    const DishView& View() const { return view; }
    /// Keeps `unit` at the picture's centre while it lives, until the player pans or
    /// returns home; comes closer first when the view is far out.
    void Follow(engine::Transform& unit);
    /// The unit being followed, or null.
    engine::Transform* Following() const { return followed.Get(); }
    /// Back to the whole dish (ends a follow).
    void Home();

    void Awake() override;
    void Update() override;

private:
    struct Finger {
        engine::Vec2 start{0.0f};
        engine::Vec2 last{0.0f};
        bool onUi = false;   // began over the interface: the interface's
        bool panning = false;
    };
    /// The floor point (world x, y) drawn at a screen pixel.
    engine::Vec2 FloorAt(engine::Vec2 screen) const;
    /// Moves the view so the floor point under `from` comes under `to`.
    void DragFloor(engine::Vec2 from, engine::Vec2 to);
    bool OverUi(engine::Vec2 screen) const;
    void Apply();
    void ReadWheel();
    void ReadMousePan();
    void ReadTouches();
    void StopFollowing();

    DishView view;
    DishGestureValues gestures;
    engine::Camera* camera = nullptr;
    float height = 0.0f;
    engine::Handle<engine::Transform> followed;
    std::map<int, Finger> fingers;
    // Mouse pan with the right or middle button.
    bool mousePanning = false;
    engine::Vec2 mouseLast{0.0f};
    // The last tap, for the double tap.
    bool tapPending = false;
    float sinceTap = 0.0f;
    engine::Vec2 tapAt{0.0f};
};

}  // namespace petri
