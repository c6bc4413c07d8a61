/*
 * Places rectangles on a canvas and compares their canvas-unit and screen-pixel bounds with
 * figures worked out by hand. Rectangles are given by their lower-left corner with y pointing up,
 * so distances from the top are subtracted from the canvas height. One parameterised test repeats
 * the same placements on several screen shapes; the others start from the fixture's 1080 x 1920
 * screen, on which one canvas unit is one pixel. No test steps the engine, so the results have to
 * be right as soon as they are read.
 */
#include <gtest/gtest.h>

#include "UiTestFixture.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"

using namespace petri::engine;
using petri::engine::testing::UiTest;

namespace {

struct ScreenCase {
    const char* name;
    int width;
    int height;
    // 0 takes the scale from the screen width over 1080, and 1 takes it from the height over 1920.
    float match;
    float scale;        // expected pixels per canvas unit
    // The canvas size is the screen size divided by the scale. For 1536 x 2048 matched to height,
    // the scale is 2048 / 1920 and the width is 1536 * 1920 / 2048 = 1440.
    float canvasWidth;  // expected canvas size in canvas units
    float canvasHeight;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

// Tablet 3:4, phone 9:16 and tall phone 9:19.5, matched to width and to height.
const ScreenCase kScreens[] = {
    {"tablet_width", 1536, 2048, 0.0f, 1536.0f / 1080, 1080, 1440},
    {"tablet_height", 1536, 2048, 1.0f, 2048.0f / 1920, 1440, 1920},
    {"phone_width", 1080, 1920, 0.0f, 1.0f, 1080, 1920},
    {"phone_height", 1080, 1920, 1.0f, 1.0f, 1080, 1920},
    {"tall_width", 1125, 2436, 0.0f, 1125.0f / 1080, 1080, 2436.0f * 1080 / 1125},
    {"tall_height", 1125, 2436, 1.0f, 2436.0f / 1920, 1125.0f * 1920 / 2436, 1920},
};

class ScreenShapes : public UiTest, public ::testing::WithParamInterface<ScreenCase> {};

void ExpectRect(const UiRect& r, float x, float y, float w, float h, const char* what) {
    // Scales such as 1125 / 1080 have no exact float value, so the edges are compared with a small
    // tolerance.
    const float tol = 0.02f;
    EXPECT_NEAR(r.x, x, tol) << what;
    EXPECT_NEAR(r.y, y, tol) << what;
    EXPECT_NEAR(r.width, w, tol) << what;
    EXPECT_NEAR(r.height, h, tol) << what;
}

TEST_P(ScreenShapes, CanvasAndChildRectsFollowAnchorsPivotsAndScale) {
    const ScreenCase& c = GetParam();
    // Replaces the fixture's screen size before the canvas is made.
    Device::SetScreenSize(c.width, c.height);
    Canvas* canvas = MakeCanvas(c.match);
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(canvas->Size().x, c.canvasWidth, 0.02f);
    EXPECT_NEAR(canvas->Size().y, c.canvasHeight, 0.02f);
    Transform& root = canvas->GetTransform();
    const float W = c.canvasWidth;
    const float H = c.canvasHeight;

    // Top-left corner, pivot top-left.
    RectTransform* corner = UiFactory::Rect(root, "corner", UiPlace::TopLeft(50, 100, 200, 80));
    // The rectangle starts 100 below the top and is 80 high, so its lower edge lies at H - 180;
    // with H = 1440 that is 1260.
    ExpectRect(corner->CanvasRect(), 50, H - 180, 200, 80, "top-left");
    UiRect s = corner->ScreenRect();
    ExpectRect(s, 50 * c.scale, (H - 180) * c.scale, 200 * c.scale, 80 * c.scale, "screen");

    // Centred anchor, centred pivot, offset upwards (the tool hint's placement).
    RectTransform* hint = UiFactory::Rect(root, "hint", UiPlace::At(0, 108, 600, 60));
    // The position is that of the pivot, so half of the size is taken off: with H = 1920 the lower
    // edge is at 960 + 108 - 30 = 1038.
    ExpectRect(hint->CanvasRect(), W / 2 - 300, H / 2 + 108 - 30, 600, 60, "centre");

    // Bottom strip stretched across the width with 10-unit margins.
    RectTransform* strip = UiFactory::Rect(root, "strip", UiPlace::Fill(10, 0, 10, 0));
    // Anchors that span x but meet in y make the size delta mean two things: -20 is added to the
    // parent's width, giving W - 20, while 150 is the height itself. The pivot in the middle of x
    // splits the 20 into 10 on each side.
    strip->SetAnchors({0, 0}, {1, 0});
    strip->SetPivot({0.5f, 0});
    strip->SetSizeDelta({-20, 150});
    strip->SetAnchoredPosition({0, 0});
    ExpectRect(strip->CanvasRect(), 10, 0, W - 20, 150, "strip");

    // A child of the strip anchored to its right edge, pivot right-middle.
    RectTransform* icon = UiFactory::Rect(*strip, "icon", UiPlace::At(-5, 0, 40, 40));
    icon->SetAnchors({1, 0.5f}, {1, 0.5f});
    icon->SetPivot({1, 0.5f});
    // Counts back from the canvas edge: 10 for the strip's margin, 5 for the offset, 40 for the
    // icon's width. With W = 1080 the left edge is 1025. Vertically it is centred on the strip's
    // middle at 75.
    ExpectRect(icon->CanvasRect(), W - 10 - 5 - 40, 75 - 20, 40, 40, "nested");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, CanvasFollowsAScreenResize) {
    Canvas* canvas = MakeCanvas(1.0f);
    RectTransform* r = UiFactory::Rect(canvas->GetTransform(), "r", UiPlace::Fill());
    EXPECT_FLOAT_EQ(r->CanvasRect().width, 1080);
    // The scale becomes 2048 / 1920, so the stretched rectangle is 1440 units wide and covers all
    // 1536 pixels.
    Device::SetScreenSize(1536, 2048);
    EXPECT_NEAR(r->CanvasRect().width, 1440, 0.01f);
    EXPECT_NEAR(r->ScreenRect().width, 1536, 0.01f);
}

TEST_F(UiTest, OffsetsMoveOneCornerAndKeepTheOther) {
    Canvas* canvas = MakeCanvas();
    RectTransform* r = UiFactory::Rect(canvas->GetTransform(), "scroll", UiPlace::Fill());
    // Measured from the upper-right anchor, -890 pulls the top edge down to 1920 - 890 = 1030 and
    // leaves the lower-left corner alone.
    r->SetOffsetMax({0, -890});
    EXPECT_EQ(r->OffsetMin(), Vec2(0, 0));
    EXPECT_EQ(r->OffsetMax(), Vec2(0, -890));
    ExpectRect(r->CanvasRect(), 0, 0, 1080, 1030, "after offsetMax");
    r->SetOffsetMin({20, 30});
    // Now the lower-left corner moves instead: the width is 1080 - 20 = 1060 and the height 1030 -
    // 30 = 1000.
    ExpectRect(r->CanvasRect(), 20, 30, 1060, 1000, "after offsetMin");
    EXPECT_EQ(r->OffsetMax(), Vec2(0, -890));
}

TEST_F(UiTest, SetSizeKeepsAnchorsAndPivot) {
    Canvas* canvas = MakeCanvas();
    RectTransform* content =
        UiFactory::Rect(canvas->GetTransform(), "content", UiPlace::TopLeft(0, 0, 1000, 2000));
    RectTransform* row = UiFactory::Rect(*content, "row", UiPlace::TopRow(0, 120));
    EXPECT_FLOAT_EQ(row->Size().x, 1000);
    // The row's width comes from anchors that stretch across the content, so SetSize has to reach
    // 800 through the size delta. The 200 units it gives up are shared equally, which puts the
    // left edge at 100.
    row->SetSize({0.8f * content->Size().x, row->Size().y});
    EXPECT_FLOAT_EQ(row->Size().x, 800);
    EXPECT_FLOAT_EQ(row->Size().y, 120);
    EXPECT_EQ(row->AnchorMin(), Vec2(0, 1));
    EXPECT_EQ(row->AnchorMax(), Vec2(1, 1));
    // Pivot at the top centre: the row stays centred in the content.
    ExpectRect(row->CanvasRect(), 100, 1920 - 120, 800, 120, "row");
    // The bar of a population row: width r x 500, height 7.
    RectTransform* bar = UiFactory::Rect(*row, "bar", UiPlace::At(0, 0, 10, 10));
    bar->SetSize({0.25f * 500, 7});
    EXPECT_EQ(bar->Size(), Vec2(125, 7));
}

TEST_F(UiTest, ScaleAndRotationApplyAroundThePivot) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel =
        UiFactory::Rect(canvas->GetTransform(), "panel", UiPlace::At(0, 0, 400, 200));
    panel->SetLocalScale({0.5f, 0.5f, 1});
    // The pivot is the canvas centre (540, 960) and stays put while half of each side is taken off
    // around it.
    ExpectRect(panel->CanvasRect(), 540 - 100, 960 - 50, 200, 100, "scaled");
    panel->SetLocalScale({1, 1, 1});
    panel->SetLocalEulerAngles({0, 0, 90});
    // After a quarter turn the bounds swap sides: 200 wide and 400 high.
    ExpectRect(panel->CanvasRect(), 540 - 100, 960 - 200, 200, 400, "rotated");
    // A point inside the bounds but outside the turned rectangle is not inside.
    EXPECT_TRUE(panel->ContainsScreenPoint({540, 960 + 190}));
    // 190 to the right lay inside the panel before the turn, when half its width was 200; now that
    // half is 100.
    EXPECT_FALSE(panel->ContainsScreenPoint({540 + 190, 960}));
}

TEST_F(UiTest, AnchoredPositionIsTheLocalPosition) {
    Canvas* canvas = MakeCanvas();
    RectTransform* r = UiFactory::Rect(canvas->GetTransform(), "r", UiPlace::At(10, 20, 50, 50));
    EXPECT_EQ(r->LocalPosition(), Vec3(10, 20, 0));
    // Writing the local position goes through to the anchored position in x and y; the z of 2 has
    // no counterpart there.
    r->SetLocalPosition({-30, 5, 2});
    EXPECT_EQ(r->AnchoredPosition(), Vec2(-30, 5));
    EXPECT_NEAR(r->CanvasRect().Center().x, 540 - 30, 1e-3f);
}

}  // namespace
