// The dish in a landscape window (a desktop's 1280 x 720): text at least as large as in a
// phone-shaped window, and the info and graph panels open beside the dish, not over it.
#include <algorithm>
#include <limits>

#include "DishPlayer.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "scenes/MainScene.h"
#include "simulation/DishControls.h"
#include "simulation/DriftGraph.h"
#include "simulation/UIManager.h"
#include "simulation/UnitInfoPanel.h"

namespace petri::testing {
namespace {

class Window : public DishPlayer {
protected:
    /// The dish in a window of this size, running one calm design.
    void Open(int width, int height) {
        engine::Device::SetScreenSize(width, height);
        SetUpSharedState(engine);  // the screen's class is decided from its shape
        Select({CalmDesign("11"), CalmDesign("12")});
        Load();
        StepSeconds(0.3f);
        TapOn(gm().BTN_Start);
        StepSeconds(0.5f);
    }
    static engine::UiRect RectOf(const GameObject& go) {
        return static_cast<const engine::RectTransform&>(go.GetTransform()).ScreenRect();
    }
    /// The dish's wall on screen: its centre and the screen distance to its rim.
    std::pair<engine::Vec2, float> DishOnScreen() {
        const engine::Camera* camera = engine::Camera::Main();
        const Vec3 centre = gm().ground->GetTransform().Position();
        const Vec3 c = camera->WorldToScreenPoint(centre);
        const Vec3 rim = camera->WorldToScreenPoint(
            centre + Vec3(MainSceneValues::wallRadius + MainSceneValues::wallThickness, 0, 0));
        return {{c.x, c.y}, std::abs(rim.x - c.x)};
    }
    /// Pauses, taps a unit where the scene draws it and waits until its info panel has
    /// opened to its full size.
    UnitInfoPanel* OpenInfoPanel() {
        TapOn(gm().BTN_Pause);
        auto unit = TappableUnit();
        if (!unit) return nullptr;
        TapAt(unit->second);
        StepSeconds(1.0f);
        GameObject* info = UIManager::Instance->infoPanelInstance.Get();
        if (!info || !info->IsActiveInHierarchy()) return nullptr;
        return info->GetComponent<UnitInfoPanel>();
    }
    /// The height in screen pixels of a label's font as drawn: its size in canvas units
    /// times how much its parents scale it on the way to the screen.
    static float DrawnFontPixels(const engine::Text& text) {
        const auto& rect = static_cast<const engine::RectTransform&>(text.GetTransform());
        return static_cast<float>(text.FontSize()) * rect.ScreenRect().height /
               rect.LocalRect().height;
    }
    /// The smallest drawn font among the panel's trait titles and its line's labels.
    static float SmallestRowFont(const UnitInfoPanel& panel) {
        float smallest = std::numeric_limits<float>::max();
        for (const auto* labels : {&panel.TitleText, &panel.LineText})
            for (const auto& label : *labels)
                if (label) smallest = std::min(smallest, DrawnFontPixels(*label));
        return smallest;
    }
    /// Whether a screen rectangle keeps clear of the dish's circle.
    bool ClearOfTheDish(const engine::UiRect& r) {
        const auto [c, radius] = DishOnScreen();
        const float nx = std::clamp(c.x, r.x, r.x + r.width);
        const float ny = std::clamp(c.y, r.y, r.y + r.height);
        return std::hypot(nx - c.x, ny - c.y) >= radius;
    }
};

TEST_F(Window, ALandscapeWindowDrawsTextAtLeastAsLargeAsAPhoneShapedOne) {
    Open(540, 960);
    const float phone = RectOf(gm().BTN_Start->GetGameObject()).height;
    Open(1280, 720);
    const float landscape = RectOf(gm().BTN_Start->GetGameObject()).height;
    EXPECT_GE(landscape, phone * 0.999f) << "phone " << phone << " px, landscape " << landscape;
}

TEST_F(Window, ALandscapeWindowDrawsTheInfoPanelsRowsAtLeastAsLargeAsAPhoneShapedOne) {
    Open(540, 960);
    const UnitInfoPanel* onPhone = OpenInfoPanel();
    ASSERT_TRUE(onPhone) << "no info panel in the phone-shaped window";
    ASSERT_EQ(onPhone->TitleText.size(), 20u);
    const float phone = SmallestRowFont(*onPhone);
    Open(1280, 720);
    const UnitInfoPanel* inLandscape = OpenInfoPanel();
    ASSERT_TRUE(inLandscape) << "no info panel in the landscape window";
    ASSERT_EQ(inLandscape->TitleText.size(), 20u);
    const float landscape = SmallestRowFont(*inLandscape);
    EXPECT_GE(landscape, phone * 0.999f) << "phone " << phone << " px, landscape " << landscape;
    // Every row still lies inside the panel, which lies whole on the screen.
    const engine::UiRect p = RectOf(inLandscape->GetGameObject());
    for (const auto& title : inLandscape->TitleText) {
        const engine::UiRect r =
            static_cast<const engine::RectTransform&>(title->GetTransform()).ScreenRect();
        EXPECT_GE(r.y, p.y);
        EXPECT_LE(r.y + r.height, p.y + p.height);
    }
    EXPECT_GE(p.y, 0.0f);
    EXPECT_LE(p.y + p.height, 720.0f);
    EXPECT_TRUE(ClearOfTheDish(p)) << "info panel at " << p.x << "," << p.y;
}

TEST_F(Window, InALandscapeWindowTheInfoAndGraphPanelsOpenBesideTheDish) {
    Open(1280, 720);
    TapOn(gm().BTN_Pause);
    auto unit = TappableUnit();
    ASSERT_TRUE(unit) << "no unit clear of the interface";
    TapAt(unit->second);
    StepSeconds(1.0f);  // the panel has opened to its full size
    GameObject* info = UIManager::Instance->infoPanelInstance.Get();
    ASSERT_TRUE(info && info->IsActiveInHierarchy());
    const engine::UiRect r = RectOf(*info);
    EXPECT_TRUE(ClearOfTheDish(r)) << "info panel at " << r.x << "," << r.y << " " << r.width
                                   << "x" << r.height;
    EXPECT_GE(r.y, 0.0f);
    EXPECT_LE(r.y + r.height, 720.0f) << "the whole panel shows";
    EXPECT_LE(r.x + r.width, 1280.0f);
    TapOn(UIManager::Instance->infoPanelInstance->GetComponent<UnitInfoPanel>()->btn_close);
    StepSeconds(0.5f);
    auto* controls = gm().GetGameObject().GetComponent<DishControls>();
    TapOn(controls->BTN_Graph);
    StepSeconds(0.5f);
    ASSERT_TRUE(controls->graphPanel->IsActiveInHierarchy());
    const engine::UiRect g = RectOf(*controls->graphPanel);
    EXPECT_TRUE(ClearOfTheDish(g)) << "graph at " << g.x << "," << g.y;
    EXPECT_LE(g.y + g.height, 720.0f);
}

// The drift panel takes the population graph's place: beside the dish in a landscape
// window, over it on a phone, wholly on screen either way, its captions no smaller than
// the graph's, and its arrows answer taps where they are drawn.
TEST_F(Window, TheDriftPanelOpensWhereTheGraphDidWhollyOnScreenAndItsArrowsAnswer) {
    struct Shape {
        int width, height;
        bool beside;
    };
    for (const Shape shape : {Shape{1280, 720, true}, Shape{540, 960, false}}) {
        Open(shape.width, shape.height);
        auto* controls = DishControls::Instance;
        TapOn(controls->BTN_Graph);
        ASSERT_TRUE(controls->GraphOpen());
        const engine::UiRect g = RectOf(*controls->graphPanel);
        TapOn(controls->BTN_Drift);
        ASSERT_TRUE(controls->DriftOpen()) << shape.width << "x" << shape.height;
        const engine::UiRect d = RectOf(*controls->driftPanel);
        EXPECT_NEAR(d.x, g.x, 1.0f);
        EXPECT_NEAR(d.y, g.y, 1.0f);
        EXPECT_NEAR(d.height, g.height, 1.0f) << "the two pages are one size";
        EXPECT_GE(d.x, 0.0f);
        EXPECT_GE(d.y, 0.0f);
        EXPECT_LE(d.x + d.width, static_cast<float>(shape.width));
        EXPECT_LE(d.y + d.height, static_cast<float>(shape.height));
        EXPECT_EQ(ClearOfTheDish(d), shape.beside) << shape.width << "x" << shape.height;
        auto* drift = controls->driftPanel->GetComponent<DriftGraph>();
        ASSERT_NE(drift, nullptr);
        EXPECT_GE(DrawnFontPixels(*drift->choiceLabel), 14.0f);
        EXPECT_GE(DrawnFontPixels(*drift->timeLabel), 11.0f);
        TapOn(drift->BTN_Next);
        EXPECT_EQ(drift->Choice(), 1u);
        TapOn(drift->BTN_Previous);
        EXPECT_EQ(drift->Choice(), 0u);
    }
}

TEST_F(Window, InAPhoneShapedWindowTheInfoPanelStillOpensOverTheDish) {
    Open(540, 960);
    TapOn(gm().BTN_Pause);
    auto unit = TappableUnit();
    ASSERT_TRUE(unit) << "no unit clear of the interface";
    TapAt(unit->second);
    StepSeconds(1.0f);
    GameObject* info = UIManager::Instance->infoPanelInstance.Get();
    ASSERT_TRUE(info && info->IsActiveInHierarchy());
    EXPECT_FALSE(ClearOfTheDish(RectOf(*info)));
}

// The "Paused" banner tells without hiding the dish: in a landscape window, where the room
// between the dish and the gauges is narrow, it stands beside the dish, wholly on screen.
// (The phone-shaped window's place below the dish is held by the dish notices' tests.)
TEST_F(Window, InALandscapeWindowThePausedBannerLiesBesideTheDish) {
    Open(1280, 720);
    TapOn(gm().BTN_Pause);
    ASSERT_TRUE(DataCenter::gamePause);
    auto* controls = gm().GetGameObject().GetComponent<DishControls>();
    ASSERT_TRUE(controls->pausedBanner->IsActiveInHierarchy());
    const engine::UiRect r = RectOf(*controls->pausedBanner);
    EXPECT_TRUE(ClearOfTheDish(r)) << "banner at " << r.x << "," << r.y << " " << r.width << "x"
                                   << r.height;
    EXPECT_GE(r.x, 0.0f);
    EXPECT_GE(r.y, 0.0f);
    EXPECT_LE(r.y + r.height, 720.0f);
}

}  // namespace
}  // namespace petri::testing
