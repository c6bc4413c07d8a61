// What the dish tells the player, seen and tapped as a player does: the hint of what to do
// next (Start, the library, a larger cap) and the banner of a paused run, which covers no
// unit and lets taps through to the dish.

#include <algorithm>
#include <cmath>

#include "DishPlayer.h"
#include "scenes/MainScene.h"
#include "scenes/RunReporter.h"
#include "simulation/DishControls.h"

namespace petri::testing {
namespace {

class DishNotices : public DishPlayer {
protected:
    void LoadWith(const std::vector<UnitProperty>& designs, int cap = 100) {
        Select(designs);
        Load(cap);
        StepSeconds(0.3f);  // the panels have slid into place
    }
    static DishControls& controls() { return *DishControls::Instance; }
    // The hint on show, or "" when none shows.
    static std::string Hint() {
        const auto& hint = controls().dishHint;
        return hint && hint->GetGameObject().IsActiveInHierarchy() ? hint->GetText() : "";
    }
    static engine::UiRect RectOf(const engine::GameObject& go) {
        return static_cast<const engine::RectTransform&>(go.GetTransform()).ScreenRect();
    }
};

TEST_F(DishNotices, PressStartToBeginShowsUntilTheFirstStart) {
    LoadWith({CalmDesign("11")});
    EXPECT_EQ(Hint(), "Press Start to begin");
    TapOn(gm().BTN_Start);
    Step();
    ASSERT_TRUE(DataCenter::gameStart);
    EXPECT_EQ(Hint(), "");
    // After a stopped run the player knows the way: no hint comes back.
    TapOn(gm().BTN_Stop);
    StepSeconds(2.5f);
    ASSERT_TRUE(DataCenter::gameEnd);
    EXPECT_EQ(Hint(), "");
}

TEST_F(DishNotices, ADishWithNoDesignSaysWhereDesignsComeFromAndStartStillWorks) {
    LoadWith({});
    EXPECT_EQ(Hint(), "Choose designs in the library first");
    ASSERT_TRUE(Shown(gm().BTN_Start));
    TapOn(gm().BTN_Start);
    Step(2);
    // The empty run ends by itself and Start comes back two seconds later.
    EXPECT_TRUE(DataCenter::gameEnd);
    EXPECT_EQ(DataCenter::population, 0);
    EXPECT_EQ(Hint(), "Choose designs in the library first");
    StepSeconds(2.1f);
    EXPECT_TRUE(Shown(gm().BTN_Start));
    EXPECT_FALSE(DataCenter::gameStart);
}

TEST_F(DishNotices, ACapTooSmallForTheDesignsIsToldAfterTheEmptyRun) {
    // 7 x 0.5 / 4 designs leaves each design no starting unit.
    LoadWith({CalmDesign("11"), CalmDesign("12"), CalmDesign("13"), CalmDesign("14")}, 7);
    TapOn(gm().BTN_Start);
    Step(2);
    EXPECT_TRUE(DataCenter::gameEnd);
    EXPECT_EQ(DataCenter::population, 0);
    EXPECT_EQ(Hint(), "The cap is too small for this many designs");
}

TEST_F(DishNotices, ThePausedBannerCoversNoUnitAndLetsTapsThrough) {
    LoadWith({CalmDesign("11")});
    TapOn(gm().BTN_Start);
    TapOn(gm().BTN_Pause);
    ASSERT_TRUE(DataCenter::gamePause);
    ASSERT_TRUE(controls().pausedBanner->IsActiveInHierarchy());
    const engine::UiRect banner = RectOf(*controls().pausedBanner);
    // No unit shows under the banner, and the dish's rim is clear of it.
    for (MicroBehaviour* mb : Units()) {
        const engine::Vec2 p = ScreenOf(*mb);
        EXPECT_FALSE(banner.Contains(p)) << "a unit at " << p.x << "," << p.y << " is hidden";
    }
    engine::Camera* camera = engine::Camera::Main();
    const engine::Vec3 centre = camera->WorldToScreenPoint(gm().ground->GetTransform().Position());
    const engine::Vec3 rim = camera->WorldToScreenPoint(
        gm().ground->GetTransform().Position() +
        engine::Vec3(0.0f, MainSceneValues::wallRadius, 0.0f));
    const float radius = std::hypot(rim.x - centre.x, rim.y - centre.y);
    const float nearestX = std::clamp(centre.x, banner.x, banner.x + banner.width);
    const float nearestY = std::clamp(centre.y, banner.y, banner.y + banner.height);
    EXPECT_GT(std::hypot(nearestX - centre.x, nearestY - centre.y), radius)
        << "the banner lies over the dish";
    // A tap on the banner reaches no control: it goes on to the dish.
    EXPECT_TRUE(engine::EventSystem::Current()->RaycastAll(banner.Center()).empty());
}

TEST_F(DishNotices, AnEmptyRunIsStillSummedUp) {
    RunReporter::ClearLastSummary();
    Select({CalmDesign("11"), CalmDesign("12"), CalmDesign("13"), CalmDesign("14")});
    GameStartOptions start;
    start.startRunAtOnce = true;
    start.reportRuns = true;
    start.populationCap = 7;
    RegisterScenes(engine, start);
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    Step(10);
    EXPECT_TRUE(DataCenter::gameEnd);
    const std::string summary = RunReporter::LastSummary();
    EXPECT_NE(summary.find("summary: seconds=0 initial=0 births=0 deaths=0"), std::string::npos)
        << summary;
    EXPECT_NE(summary.find("population=0 spores=0 ended=yes"), std::string::npos) << summary;
}

}  // namespace
}  // namespace petri::testing
