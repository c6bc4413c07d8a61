#pragma once
// The real "Main" scene driven as a player drives it: taps where a control is drawn, taps
// on the units seen through the main camera, and keys, all through the scripted input.

#include <optional>

#include "MainSceneFixture.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace petri::testing {

class DishPlayer : public MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        engine::UiSystem::Install(engine);
        input = engine::InputSystem::UseScripted();
    }

    /// A tap at a screen point, and the frames until it has been read and answered.
    void TapAt(engine::Vec2 p) {
        input->Tap(p);
        Step(3);
    }
    /// A tap in the middle of a control, where the player sees it.
    template <class T>
    void TapOn(const engine::Handle<T>& control) {
        ASSERT_TRUE(control) << "no such control";
        ASSERT_TRUE(control->GetGameObject().IsActiveInHierarchy()) << "the control is hidden";
        TapAt(static_cast<engine::RectTransform&>(control->GetTransform()).ScreenRect().Center());
    }
    void PressKey(engine::Key key) {
        input->PressKey(key);
        Step(2);
    }

    /// Where a unit shows on screen.
    static engine::Vec2 ScreenOf(const MicroBehaviour& mb) {
        const engine::Vec3 p = engine::Camera::Main()->WorldToScreenPoint(
            mb.GetTransform().Position());
        return {p.x, p.y};
    }
    /// A unit a tap would reach: on screen, clear of the interface, first under the finger.
    std::optional<std::pair<MicroBehaviour*, engine::Vec2>> TappableUnit(
        const MicroBehaviour* other = nullptr) {
        return TappableUnitWhere([other](const MicroBehaviour& mb) { return &mb != other; });
    }
    /// The same, among the units `wanted` accepts.
    template <class Wanted>
    std::optional<std::pair<MicroBehaviour*, engine::Vec2>> TappableUnitWhere(Wanted wanted) {
        for (MicroBehaviour* mb : Units()) {
            if (!wanted(*mb)) continue;
            const engine::Vec2 p = ScreenOf(*mb);
            if (!engine::EventSystem::Current()->RaycastAll(p).empty()) continue;
            const engine::ViewRay ray = engine::Camera::Main()->ScreenPointToRay(p);
            const auto hit = engine::Physics::Raycast(ray.origin, ray.direction,
                                                      engine::Physics::kInfinity, 1u << 1);
            if (hit && hit->gameObject == &mb->GetGameObject()) return std::pair{mb, p};
        }
        return std::nullopt;
    }

    engine::ScriptedInput* input = nullptr;
};

}  // namespace petri::testing
