// The dish's camera: the zoom and pan rules as numbers, then the real scene driven as a
// player drives it (wheel, fingers, the right mouse button, double tap, Home, "Follow"),
// with picking and tool placement checked through the camera the player sees.

#include <cmath>
#include <functional>

#include "DishPlayer.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "simulation/DishCamera.h"
#include "simulation/DishView.h"
#include "simulation/UIManager.h"
#include "simulation/UnitInfoPanel.h"

namespace petri::testing {
namespace {

using engine::Vec2;

// ---- the rules as numbers ----

constexpr DishViewLimits kLimits{18.0f, 8.8f, 8.0f};

// One row of the table: act runs on a view that starts at the whole dish, and zoom and centre are
// what the view must report afterwards.
struct ViewCase {
    const char* name;
    std::function<void(DishView&)> act;
    float zoom;
    Vec2 centre;
};

// GoogleTest finds this by argument lookup and prints the name when a case fails, instead of the
// raw bytes of the struct.
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class DishViewRules : public ::testing::TestWithParam<ViewCase> {};

TEST_P(DishViewRules, ZoomAndCentreStayWithinTheDish) {
    // A fresh view for each case, so no case depends on the zoom or centre another one left.
    DishView view(kLimits);
    GetParam().act(view);
    EXPECT_NEAR(view.Zoom(), GetParam().zoom, 1e-4f);
    EXPECT_NEAR(view.Centre().x, GetParam().centre.x, 1e-3f);
    EXPECT_NEAR(view.Centre().y, GetParam().centre.y, 1e-3f);
    // The visible half height is the home one divided by the zoom: 18 at home, 4.5 at zoom 4.
    EXPECT_NEAR(view.HalfHeight(), kLimits.homeHalfHeight / GetParam().zoom, 1e-3f);
    // Checked after every case, whatever it did: the centre lies no farther from the dish's middle
    // than the zoom allows. The small slack is for rounding.
    EXPECT_LE(glm::length(view.Centre()), view.PanReach(view.Zoom()) + 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DishViewRules,
    ::testing::Values(
        ViewCase{"StartsAtTheWholeDish", [](DishView&) {}, 1.0f, {0, 0}},
        ViewCase{"ZoomInStopsAtTheLimit",
                 [](DishView& v) { v.ZoomAbout({0, 0}, 100.0f); }, 8.0f, {0, 0}},
        ViewCase{"ZoomOutStopsAtTheWholeDishAndCentresIt",
                 [](DishView& v) {
                     // By the anchor rule this moves the centre to 3 - 3/4 = 2.25, so the zoom out
                     // below has an offset to remove. At zoom 1 the reach is zero, which forces
                     // the centre back to the middle whatever the anchor is.
                     v.ZoomAbout({3, 0}, 4.0f);
                     v.ZoomAbout({-5, 2}, 0.01f);
                 },
                 1.0f, {0, 0}},
        // The anchor 4 right of the centre stays 4/zoom of a view away: 4 - 4/2 = 2.
        ViewCase{"ZoomAboutAPointKeepsItInPlace",
                 [](DishView& v) { v.ZoomAbout({4, 0}, 2.0f); }, 2.0f, {2, 0}},
        ViewCase{"NoPanAtTheWholeDish", [](DishView& v) { v.Pan({3, 3}); }, 1.0f, {0, 0}},
        ViewCase{"PanWithinReach",
                 [](DishView& v) {
                     // The zoom has to come first: at the whole dish the reach is zero and the pan
                     // would be lost.
                     v.SetZoom(4.0f);
                     v.Pan({1, -2});
                 },
                 4.0f, {1, -2}},
        ViewCase{"PanStopsAtTheRim",
                 [](DishView& v) {
                     v.SetZoom(4.0f);
                     // A pan that is too long is cut at the reach, 8.8 at this zoom, and not
                     // refused.
                     v.Pan({100, 0});
                 },
                 4.0f, {8.8f, 0}},
        // Halfway between the whole dish and twice the zoom the reach is 2/3 of the radius.
        ViewCase{"ReachGrowsWithTheZoom",
                 [](DishView& v) {
                     v.SetZoom(1.5f);
                     v.Pan({0, 100});
                 },
                 1.5f, {0, 8.8f * 2.0f / 3.0f}},
        ViewCase{"ZoomingOutPullsTheCentreBackIn",
                 [](DishView& v) {
                     // At zoom 4 the centre may go out to 8.8, so 8 is accepted. At 1.25 the reach
                     // is 2 * (1 - 1/1.25) = 0.4 of the radius, or 3.52, and the zoom itself must
                     // pull the centre in to that.
                     v.SetZoom(4.0f);
                     v.CentreOn({8, 0});
                     v.SetZoom(1.25f);
                 },
                 1.25f, {8.8f * 0.4f, 0}},
        ViewCase{"BadNumbersChangeNothing",
                 [](DishView& v) {
                     // Zoom 2 already gives the full reach, so a bad call that got through would
                     // show in the centre or the zoom. At the whole dish the zero reach could hide
                     // it.
                     v.SetZoom(2.0f);
                     v.ZoomAbout({1, 1}, std::nanf(""));
                     v.ZoomAbout({1, 1}, -3.0f);
                     // One bad coordinate drops the whole pan; the valid 1 in y must not be
                     // applied either.
                     v.Pan({std::nanf(""), 1});
                     v.CentreOn({INFINITY, 0});
                 },
                 2.0f, {0, 0}},
        ViewCase{"HomeIsTheWholeDish",
                 [](DishView& v) {
                     // Leaves both the zoom and the centre (1.6, 1.6) away from home, so Home has
                     // to reset the two of them.
                     v.ZoomAbout({2, 2}, 5.0f);
                     v.Home();
                 },
                 1.0f, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the scene, as a player drives it ----

class DishCameraPlay : public DishPlayer {
protected:
    // Leaves the dish loaded and the run going. Tests that need the units to hold still call Pause
    // first.
    void SetUp() override {
        DishPlayer::SetUp();
        Select({CalmDesign("11")});
        Load();
        StepSeconds(0.3f);
        // Taken before any input reaches the camera, so the tests compare with the size the scene
        // itself chose.
        homeSize = Cam().orthographicSize;
        TapOn(gm().BTN_Start);
        StepSeconds(0.5f);
    }
    engine::Camera& Cam() { return *engine::Camera::Main(); }
    DishCamera& Dish() { return *Cam().GetGameObject().GetComponent<DishCamera>(); }
    Vec2 ScreenCentre() const {
        return {engine::Device::ScreenWidth() * 0.5f, engine::Device::ScreenHeight() * 0.5f};
    }
    // The camera is orthographic and looks straight down, so the depth of 10 has no effect on x
    // and y, and dropping z gives the floor point under the pixel.
    Vec2 FloorAt(Vec2 screen) {
        const engine::Vec3 w = Cam().ScreenToWorldPoint(engine::Vec3(screen, 10.0f));
        return {w.x, w.y};
    }
    // Steps the frames itself, so the view has already changed when the caller reads it.
    void Wheel(Vec2 at, float steps) {
        input->Wheel(at, steps);
        Step(2);
    }
    // Keeps the units in place, so that a screen position read before a tap is still right when
    // the tap lands. A failed ASSERT here leaves this helper but not the calling test.
    void Pause() {
        TapOn(gm().BTN_Pause);
        ASSERT_TRUE(DataCenter::gamePause);
    }
    // The panel object can exist while hidden, so it counts as open when it is there and active
    // together with its parents.
    bool PanelOpen() {
        GameObject* go = UIManager::Instance->infoPanelInstance.Get();
        return go && go->IsActiveInHierarchy();
    }
    UnitInfoPanel* Panel() {
        GameObject* go = UIManager::Instance->infoPanelInstance.Get();
        return go ? go->GetComponent<UnitInfoPanel>() : nullptr;
    }

    float homeSize = 0.0f;
};

TEST_F(DishCameraPlay, TheDefaultViewIsTheWholeDish) {
    EXPECT_TRUE(Dish().View().AtHome());
    EXPECT_FLOAT_EQ(Cam().orthographicSize, homeSize);
    EXPECT_EQ(Vec2(Cam().GetTransform().Position()), Vec2(0.0f));
}

TEST_F(DishCameraPlay, TheWheelZoomsAboutThePointUnderThePointer) {
    // Well off the centre, because a zoom about the middle of the screen would pass the check if
    // the pointer sat there.
    const Vec2 pointer = ScreenCentre() + Vec2(200.0f, -300.0f);
    const Vec2 floor = FloorAt(pointer);
    Wheel(pointer, 3.0f);
    EXPECT_NEAR(Cam().orthographicSize, homeSize / std::pow(1.25f, 3.0f), 1e-3f);
    const Vec2 after = FloorAt(pointer);
    EXPECT_NEAR(after.x, floor.x, 1e-3f);
    EXPECT_NEAR(after.y, floor.y, 1e-3f);
    // Ten steps out against three in would go far below zoom 1; the view must stop exactly at
    // home, although the pointer is off centre.
    Wheel(pointer, -10.0f);
    EXPECT_TRUE(Dish().View().AtHome());
    EXPECT_FLOAT_EQ(Cam().orthographicSize, homeSize);
}

TEST_F(DishCameraPlay, AWheelOverTheInterfaceIsTheInterfaces) {
    Wheel(static_cast<engine::RectTransform&>(gm().BTN_Light->GetTransform())
              .ScreenRect()
              .Center(),
          3.0f);
    EXPECT_TRUE(Dish().View().AtHome());
}

TEST_F(DishCameraPlay, PickingUnderZoomAndPanHitsTheUnitUnderTheFinger) {
    Pause();
    // Four steps give 1.25^4 = 2.44. Above zoom 2 the full reach is open, so the drag below is not
    // cut short at the rim.
    Wheel(ScreenCentre(), 4.0f);
    // The right button drags the floor with the pointer.
    const Vec2 from = ScreenCentre();
    const Vec2 to = from + Vec2(120.0f, 80.0f);
    // The floor point under the pointer when the drag starts; it must be under the pointer again
    // when the drag ends.
    const Vec2 floor = FloorAt(from);
    input->At(0, engine::InputEvent::MouseMove(from));
    input->At(0, engine::InputEvent::MouseDown(1, from));
    for (int i = 1; i <= 5; ++i)
        input->At(i, engine::InputEvent::MouseMove(from + (to - from) * (i / 5.0f)));
    input->At(6, engine::InputEvent::MouseUp(1, to));
    // The events are queued on frames 0 to 6, so eight frames play the whole drag.
    Step(8);
    const Vec2 moved = FloorAt(to);
    EXPECT_NEAR(moved.x, floor.x, 1e-2f);
    EXPECT_NEAR(moved.y, floor.y, 1e-2f);
    ASSERT_FALSE(Dish().View().AtHome());

    // Each of two units, picked where this view draws it, is the one the panel follows.
    const MicroBehaviour* first = nullptr;
    for (int pick = 0; pick < 2; ++pick) {
        // On the second round the first unit is passed in so that another one is chosen, while the
        // camera is still following the first.
        auto unit = TappableUnit(first);
        ASSERT_TRUE(unit) << "no unit in the zoomed view";
        TapAt(unit->second);
        ASSERT_TRUE(PanelOpen());
        TapOn(Panel()->btn_follow);
        // Choosing to follow closes the panel, so an open panel on the next round comes from that
        // round's own tap.
        EXPECT_FALSE(PanelOpen());
        EXPECT_EQ(Dish().Following(), &unit->first->GetTransform());
        first = unit->first;
    }
}

TEST_F(DishCameraPlay, FollowKeepsTheUnitCentredWhileTheRunGoes) {
    Pause();
    auto unit = TappableUnit();
    ASSERT_TRUE(unit);
    TapAt(unit->second);
    TapOn(Panel()->btn_follow);
    EXPECT_GE(Dish().View().Zoom(), 3.0f) << "following comes in close";
    TapOn(gm().BTN_Start);
    ASSERT_FALSE(DataCenter::gamePause);
    const engine::Vec3 start = unit->first->GetTransform().Position();
    // The largest distance in pixels over all the frames, so a camera that lags and catches up
    // again still fails.
    float worst = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        ASSERT_EQ(Dish().Following(), &unit->first->GetTransform());
        // Near the rim the view stops at the dish; in this calm run the unit stays clear.
        worst = std::max(worst, glm::length(ScreenOf(*unit->first) - ScreenCentre()));
    }
    EXPECT_LT(worst, 2.0f);
    EXPECT_GT(glm::length(unit->first->GetTransform().Position() - start), 0.05f)
        << "the unit did not move, so the follow proved nothing";

    // Home has to end the follow as well as reset the view, or the next frame would move the
    // camera back to the unit.
    PressKey(engine::Key::Home);
    EXPECT_EQ(Dish().Following(), nullptr);
    EXPECT_TRUE(Dish().View().AtHome());
    EXPECT_FLOAT_EQ(Cam().orthographicSize, homeSize);
}

TEST_F(DishCameraPlay, APanOrTheUnitsEndEndsTheFollow) {
    Pause();
    auto unit = TappableUnit();
    ASSERT_TRUE(unit);
    TapAt(unit->second);
    TapOn(Panel()->btn_follow);
    ASSERT_NE(Dish().Following(), nullptr);
    // Two fingers drag the view.
    const Vec2 a = ScreenCentre() + Vec2(-100.0f, 0.0f);
    const Vec2 b = ScreenCentre() + Vec2(100.0f, 0.0f);
    // Both fingers move the same 80 pixels and stay 200 apart, so the gesture is a pure pan with
    // no pinch in it.
    input->Press(a, 0, 0);
    input->Press(b, 0, 1);
    for (int i = 1; i <= 4; ++i) {
        input->Move(a + Vec2(0, 20.0f * i), i, 0);
        input->Move(b + Vec2(0, 20.0f * i), i, 1);
    }
    input->Release(a + Vec2(0, 80), 5, 0);
    input->Release(b + Vec2(0, 80), 5, 1);
    Step(7);
    EXPECT_EQ(Dish().Following(), nullptr);

    // The pan has moved the view, so the unit's place on the screen is worked out again and not
    // reused from the first tap.
    TapAt(ScreenOf(*unit->first));
    ASSERT_TRUE(PanelOpen());
    TapOn(Panel()->btn_follow);
    ASSERT_NE(Dish().Following(), nullptr);
    // The camera holds a reference to this unit's transform; once the unit is gone it must report
    // null and not the old pointer.
    engine::Destroy(&unit->first->GetGameObject());
    Step(2);
    EXPECT_EQ(Dish().Following(), nullptr);
}

TEST_F(DishCameraPlay, APinchZoomsAboutTheFingersMidpoint) {
    const Vec2 mid = ScreenCentre() + Vec2(60.0f, 100.0f);
    const Vec2 floor = FloorAt(mid);
    const Vec2 spread(100.0f, 0.0f);
    input->Press(mid - spread, 0, 0);
    input->Press(mid + spread, 0, 1);
    for (int i = 1; i <= 4; ++i) {
        const float k = 1.0f + 0.5f * static_cast<float>(i);  // to three times as far apart
        input->Move(mid - spread * k, i, 0);
        input->Move(mid + spread * k, i, 1);
    }
    Step(6);
    // The fingers go from 200 to 600 pixels apart, and the zoom grows by the same ratio, from 1 to
    // 3. They are still down here, so the result does not depend on the release.
    EXPECT_NEAR(Dish().View().Zoom(), 3.0f, 1e-3f);
    const Vec2 after = FloorAt(mid);
    EXPECT_NEAR(after.x, floor.x, 1e-2f);
    EXPECT_NEAR(after.y, floor.y, 1e-2f);
    input->Release(mid - spread * 3.0f, 0, 0);
    input->Release(mid + spread * 3.0f, 0, 1);
    Step(2);
}

TEST_F(DishCameraPlay, OneFingerPansOnlyWhileNoToolWantsIt) {
    // Zooms in first, as the whole dish cannot be panned.
    Wheel(ScreenCentre(), 6.0f);
    const Vec2 centre = Dish().View().Centre();
    input->Drag(ScreenCentre(), ScreenCentre() + Vec2(0.0f, 150.0f), 6);
    Step(9);
    EXPECT_GT(glm::length(Dish().View().Centre() - centre), 0.5f) << "a lone finger pans";

    // With the light on, the finger places the light at the floor point under it.
    TapOn(gm().BTN_Light);
    ASSERT_TRUE(DataCenter::LightOn);
    const Vec2 moved = Dish().View().Centre();
    const Vec2 finger = ScreenCentre() + Vec2(-90.0f, 120.0f);
    const Vec2 floor = FloorAt(finger);
    input->Press(finger);
    input->Move(finger + Vec2(0.0f, 40.0f), 1);
    input->Move(finger + Vec2(0.0f, 80.0f), 2);
    Step(4);
    // Compared exactly: the view must not move at all while the tool has the finger.
    EXPECT_EQ(Dish().View().Centre(), moved) << "the tool's finger moved the view";
    const Vec2 placed = FloorAt(finger + Vec2(0.0f, 80.0f));
    const engine::Vec3 light = gm().targetLight->Position();
    EXPECT_NEAR(light.x, placed.x, 0.05f);
    EXPECT_NEAR(light.y, placed.y, 0.05f);
    // Shows that the drag covered more floor than the 0.05 tolerance, so a light left where the
    // finger first landed would have failed above.
    EXPECT_GT(glm::length(placed - floor), 0.1f);
    input->Release(finger + Vec2(0.0f, 80.0f));
    Step(2);
}

TEST_F(DishCameraPlay, ADragThatStartsOnTheInterfaceIsTheInterfaces) {
    // Without this zoom the view could not pan anyway and the test would pass for nothing.
    Wheel(ScreenCentre(), 6.0f);
    const Vec2 centre = Dish().View().Centre();
    const Vec2 onButton =
        static_cast<engine::RectTransform&>(gm().BTN_Sun->GetTransform()).ScreenRect().Center();
    // The finger travels 400 pixels away from the button; where the press began decides who owns
    // the drag, not where it goes.
    input->Drag(onButton, onButton + Vec2(0.0f, 400.0f), 8);
    Step(11);
    EXPECT_EQ(Dish().View().Centre(), centre);
}

TEST_F(DishCameraPlay, ADoubleTapOnTheDishReturnsToTheWholeDish) {
    Wheel(ScreenCentre() + Vec2(100.0f, 50.0f), 5.0f);
    ASSERT_FALSE(Dish().View().AtHome());
    const Vec2 p = ScreenCentre() + Vec2(30.0f, -200.0f);
    input->Tap(p);
    Step(4);
    EXPECT_FALSE(Dish().View().AtHome()) << "one tap is not a double tap";
    input->Tap(p);
    Step(3);
    EXPECT_TRUE(Dish().View().AtHome());
    EXPECT_FLOAT_EQ(Cam().orthographicSize, homeSize);

    // Two taps a second apart are two single taps.
    Wheel(ScreenCentre(), 5.0f);
    // This tap comes five frames after the double tap ended. If that pair could still lend its
    // last tap, the view would go home here and the final check would fail.
    input->Tap(p);
    StepSeconds(1.0f);
    input->Tap(p);
    Step(3);
    EXPECT_FALSE(Dish().View().AtHome());
}

}  // namespace
}  // namespace petri::testing
