/*
 * Turns wheel, mouse, touch and Home key input into changes of a DishView, then copies that view
 * to the camera. Apply is the one place where the view's centre and zoom reach the camera, so code
 * that changes `view` calls it afterwards. FloorAt casts through the camera as last applied, which
 * makes the order of zooming, applying and dragging matter. Each Update reads the input first and
 * recentres on a followed unit last, so a pan has to end the follow or it would be undone in the
 * same frame.
 */
#include "simulation/DishCamera.h"

#include <cmath>
#include <vector>

#include "domain/DataCenter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

namespace petri {

using engine::Vec2;

namespace {
bool PlaceableToolOn() { return DataCenter::LightOn || DataCenter::CleanOn || DataCenter::HeatOn; }
}  // namespace

void DishCamera::Awake() {
    camera = GetGameObject().GetComponent<engine::Camera>();
    // The starting z is kept for good: Apply writes it back with each move, and FloorAt passes it
    // as the depth of its cast.
    height = GetTransform().LocalPosition().z;
}

void DishCamera::Configure(const DishViewLimits& limits, const DishGestureValues& values) {
    view = DishView(limits);
    gestures = values;
    Apply();
}

void DishCamera::Home() {
    StopFollowing();
    view.Home();
    Apply();
}

void DishCamera::Follow(engine::Transform& unit) {
    followed = &unit;
    // Pictures between steps draw the unit part of the way to its next place; the view
    // goes with it, so it stays centred in every one of them.
    if (camera) camera->SetDrawnAnchor(&unit);
    // Only ever zooms in: with a follow zoom of 3, a view at 2 goes to 3 and a view at 5 stays.
    if (view.Zoom() < gestures.followZoom) view.SetZoom(gestures.followZoom);
    const engine::Vec3 p = unit.Position();
    view.CentreOn({p.x, p.y});
    Apply();
}

void DishCamera::StopFollowing() {
    followed = nullptr;
    if (camera) camera->SetDrawnAnchor(nullptr);
}

Vec2 DishCamera::FloorAt(Vec2 screen) const {
    if (!camera) return Vec2(0.0f);
    const engine::Vec3 w = camera->ScreenToWorldPoint(engine::Vec3(screen, height));
    return {w.x, w.y};
}

void DishCamera::DragFloor(Vec2 from, Vec2 to) {
    // Without movement a follow goes on, so a press or a pinch whose midpoint stays still does not
    // end it.
    if (from == to) return;
    // Both points are cast before the view moves; their difference is how far the centre must
    // shift to bring the grabbed floor point under `to`.
    view.Pan(FloorAt(from) - FloorAt(to));
    StopFollowing();
    Apply();
}

bool DishCamera::OverUi(Vec2 screen) const {
    const engine::EventSystem* events = engine::EventSystem::Current();
    return events && !events->RaycastAll(screen).empty();
}

void DishCamera::Apply() {
    // Until Awake has found the camera, changes stay in `view` and reach the camera at the next
    // Apply.
    if (!camera) return;
    const Vec2 c = view.Centre();
    GetTransform().SetLocalPosition(engine::Vec3(c.x, c.y, height));
    camera->orthographicSize = view.HalfHeight();
}

void DishCamera::Update() {
    ReadWheel();
    ReadMousePan();
    ReadTouches();
    if (engine::Input::GetKeyDown(engine::Key::Home)) Home();
    if (followed) {
        engine::Transform* unit = followed.Get();
        // A unit that is switched off or being destroyed ends the follow, and the view stays where
        // it last was.
        if (!unit || !unit->GetGameObject().IsActiveInHierarchy() ||
            unit->GetGameObject().IsBeingDestroyed()) {
            StopFollowing();
        } else {
            const engine::Vec3 p = unit->Position();
            view.CentreOn({p.x, p.y});
            Apply();
        }
    }
}

void DishCamera::ReadWheel() {
    const float steps = engine::Input::MouseScrollDelta().y;
    if (steps == 0.0f) return;
    const Vec2 pointer = engine::Input::MousePosition();
    // The interface scrolls its own lists.
    if (OverUi(pointer)) return;
    // While following, the followed unit stays the anchor so it stays centred.
    const Vec2 anchor = followed ? view.Centre() : FloorAt(pointer);
    // Zoom multiplies per step, so equal steps in and out cancel: with 1.25, two steps in give
    // 1.5625 and one step out gives 0.8.
    view.ZoomAbout(anchor, std::pow(gestures.wheelStep, steps));
    if (view.AtHome()) StopFollowing();
    Apply();
}

void DishCamera::ReadMousePan() {
    const Vec2 pointer = engine::Input::MousePosition();
    for (int button : {1, 2}) {
        if (engine::Input::GetMouseButtonDown(button)) {
            // Where the press began decides for the whole drag: one begun over the interface never
            // pans, even if the pointer later leaves it. Setting `mouseLast` here makes the first
            // drag zero long.
            mousePanning = !OverUi(pointer);
            mouseLast = pointer;
        }
    }
    if (!mousePanning) return;
    if (!engine::Input::GetMouseButton(1) && !engine::Input::GetMouseButton(2)) {
        mousePanning = false;
        return;
    }
    DragFloor(mouseLast, pointer);
    mouseLast = pointer;
}

void DishCamera::ReadTouches() {
    if (tapPending) {
        // Unscaled time, so the double tap keeps its real-time window whatever the game's time
        // scale.
        sinceTap += engine::Time::UnscaledDeltaTime();
        if (sinceTap > gestures.doubleTapSeconds) tapPending = false;
    }
    const std::vector<engine::Touch>& touches = engine::Input::Touches();
    // Fingers on the dish (not the interface's), in the order they went down.
    std::vector<const engine::Touch*> onDish;
    for (const engine::Touch& t : touches) {
        if (t.phase == engine::TouchPhase::Began) {
            Finger f;
            f.start = f.last = t.position;
            f.onUi = OverUi(t.position);
            fingers[t.fingerId] = f;
        }
        auto it = fingers.find(t.fingerId);
        // A touch whose beginning was not seen has no entry and is ignored.
        if (it == fingers.end()) continue;
        if (!it->second.onUi && t.phase != engine::TouchPhase::Ended &&
            t.phase != engine::TouchPhase::Canceled)
            onDish.push_back(&t);
    }

    if (onDish.size() >= 2) {
        Finger& a = fingers[onDish[0]->fingerId];
        Finger& b = fingers[onDish[1]->fingerId];
        const Vec2 pa = onDish[0]->position;
        const Vec2 pb = onDish[1]->position;
        const float before = glm::length(a.last - b.last);
        const float now = glm::length(pa - pb);
        const Vec2 midBefore = (a.last + b.last) * 0.5f;
        const Vec2 midNow = (pa + pb) * 0.5f;
        // Distances of a pixel or less are skipped, as their ratio would be zero, huge or
        // undefined. Otherwise the zoom follows the spread: fingers going from 100 to 150 pixels
        // apart zoom by 1.5.
        if (before > 1.0f && now > 1.0f && now != before) {
            view.ZoomAbout(FloorAt(midBefore), now / before);
            if (view.AtHome()) StopFollowing();
            // Applied before the drag below, so that its floor points are cast at the new zoom.
            Apply();
        }
        DragFloor(midBefore, midNow);
        // Marks both fingers as used: neither can count as a tap, and the one left after the other
        // lifts pans on without crossing the slop again.
        a.panning = b.panning = true;
    } else if (onDish.size() == 1 && touches.size() == 1 && !PlaceableToolOn()) {
        // One finger is the tools' own while one is on; otherwise it drags the view.
        Finger& f = fingers[onDish[0]->fingerId];
        const Vec2 p = onDish[0]->position;
        if (!f.panning && glm::length(p - f.start) > gestures.panSlop) f.panning = true;
        // Drags from the last position, not the start, so the view does not jump when the slop is
        // crossed: with a slop of 10, a finger at 0, 6, then 12 pans by 6.
        if (f.panning) DragFloor(f.last, p);
    }

    for (const engine::Touch& t : touches) {
        auto it = fingers.find(t.fingerId);
        if (it == fingers.end()) continue;
        Finger& f = it->second;
        // Updated only after the gestures above, which need the previous frame's position.
        f.last = t.position;
        if (t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled)
            continue;
        const bool tap = !f.onUi && !f.panning && t.phase == engine::TouchPhase::Ended &&
                         glm::length(t.position - f.start) <= gestures.panSlop &&
                         touches.size() == 1;
        if (tap) {
            if (tapPending && glm::length(t.position - tapAt) <= gestures.doubleTapPixels) {
                // Cleared so that a third quick tap starts a new pair. A second tap too far away
                // takes the other branch and becomes the first of the next pair.
                tapPending = false;
                Home();
            } else {
                tapPending = true;
                sinceTap = 0.0f;
                tapAt = t.position;
            }
        }
        // Ended and cancelled fingers are both forgotten, so a reused id starts afresh.
        fingers.erase(it);
    }
}

}  // namespace petri
