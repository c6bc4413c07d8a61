/*
 * Places overlapping panels at known positions and checks which objects a screen point hits, and
 * in what order. The fixture builds the same three squares for each test; a test then changes
 * visibility, groups, masks or canvas settings and casts again at the same point. Most checks ask
 * the raycaster of one canvas, while the sorting test goes through the event system, which gathers
 * hits across canvases. Results are compared as lists of names, topmost first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"

using namespace petri::engine;
using petri::engine::testing::UiTest;

namespace {

std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
    std::vector<std::string> out;
    for (const RaycastResult& h : hits) out.push_back(h.gameObject->GetName());
    return out;
}

using Names_t = std::vector<std::string>;

// Three overlapping squares: back, a child of back, and a later sibling front.
class HitTest : public UiTest {
protected:
    // The positions are offsets from the centre of a 1080 by 1920 canvas. Horizontally back covers
    // 340 to 740, child 440 to 640 and front 440 to 840, so the centre at 540 lies in all three.
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        root = &canvas->GetTransform();
        back = UiFactory::Panel(*root, "back", UiPlace::At(0, 0, 400, 400));
        child = UiFactory::Panel(back->GetTransform(), "child", UiPlace::At(0, 0, 200, 200));
        front = UiFactory::Panel(*root, "front", UiPlace::At(100, 0, 400, 400));
    }
    // Asks this canvas alone; objects on other canvases do not appear in the answer.
    Names_t At(Vec2 p) const {
        return Names(canvas->GetGameObject().GetComponent<GraphicRaycaster>()->RaycastAll(p));
    }
    const Vec2 centre{540, 960};
    Canvas* canvas = nullptr;
    Transform* root = nullptr;
    Image* back = nullptr;
    Image* child = nullptr;
    Image* front = nullptr;
};

TEST_F(HitTest, OverlappingObjectsComeTopmostFirst) {
    EXPECT_EQ(At(centre), (Names_t{"front", "child", "back"}));
    // Only the back square reaches this far left.
    EXPECT_EQ(At({540 - 180, 960}), (Names_t{"back"}));
    EXPECT_TRUE(At({10, 10}).empty());
    // Reordering siblings changes which is on top.
    front->GetTransform().SetAsFirstSibling();
    // Front now lies beneath the back square and its child, so it moves from first to last.
    EXPECT_EQ(At(centre), (Names_t{"child", "back", "front"}));
}

TEST_F(HitTest, HiddenAndSwitchedOffObjectsAreNotHit) {
    front->GetGameObject().SetActive(false);
    EXPECT_EQ(At(centre), (Names_t{"child", "back"}));
    back->GetGameObject().SetActive(false);  // takes its child with it
    EXPECT_TRUE(At(centre).empty());
    back->GetGameObject().SetActive(true);
    // Disabling the image component takes the child out of the hits, although its object stays
    // active.
    child->SetEnabled(false);
    EXPECT_EQ(At(centre), (Names_t{"back"}));
    back->SetRaycastTarget(false);
    EXPECT_TRUE(At(centre).empty());
}

TEST_F(HitTest, TransparentImageIsStillATouchArea) {
    front->SetColor(Color(1, 1, 1, 0));
    // An image's own zero alpha does not stop hits, while a group's zero alpha does, as the
    // faded_out case shows.
    EXPECT_EQ(At(centre).front(), "front");
}

// The group sits on back, so it covers back and child while front stays outside it. The expected
// names are those hit at the centre.
struct GroupCase {
    const char* name;
    float alpha;
    bool blocksRaycasts;
    Names_t expected;
};

// Lets the test framework print a case by its name instead of dumping its bytes.
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class GroupHit : public HitTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupHit, GroupOnTheBackSquareDecidesForItsSubtree) {
    auto* group = back->GetGameObject().AddComponent<CanvasGroup>();
    group->SetAlpha(GetParam().alpha);
    group->SetBlocksRaycasts(GetParam().blocksRaycasts);
    EXPECT_EQ(At(centre), GetParam().expected);
}

// Dimming to 0.2 still lets everything be hit. Zero alpha and not blocking each remove back and
// child and leave front. The last argument turns the case name into the test name, so the names
// must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Groups, GroupHit,
    ::testing::Values(GroupCase{"dimmed", 0.2f, true, {"front", "child", "back"}},
                      GroupCase{"faded_out", 0.0f, true, {"front"}},
                      GroupCase{"not_blocking", 1.0f, false, {"front"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HitTest, NestedGroupsMultiplyUnlessOneIgnoresItsParents) {
    auto* outer = back->GetGameObject().AddComponent<CanvasGroup>();
    outer->SetAlpha(0.0f);
    auto* inner = child->GetGameObject().AddComponent<CanvasGroup>();
    inner->SetAlpha(1.0f);
    // The child's effective alpha is 0 * 1 = 0, so its own full opacity does not help.
    EXPECT_EQ(At(centre), (Names_t{"front"}));
    inner->SetIgnoreParentGroups(true);
    // The child now counts with its own alpha of 1 and can be hit again. The back square remains
    // under the outer group and stays out.
    EXPECT_EQ(At(centre), (Names_t{"front", "child"}));
}

TEST_F(HitTest, MaskClipsWhatLiesOutsideIt) {
    // The view is centred at y = 960 - 600 = 360 and spans 260 to 460. The row inside it spans 110
    // to 310. The point at 300 lies in both, the one at 160 in the row alone.
    RectTransform* view = UiFactory::Rect(*root, "view", UiPlace::At(0, -600, 400, 200));
    view->GetGameObject().AddComponent<RectMask2D>();
    // A row that hangs out of the bottom of the view.
    UiFactory::Panel(*view, "row", UiPlace::At(0, -150, 400, 200));
    EXPECT_EQ(At({540, 360 - 60}), (Names_t{"row"}));  // inside the view
    EXPECT_TRUE(At({540, 360 - 200}).empty());         // row only, outside the view
}

TEST_F(HitTest, HigherSortingOrderCanvasIsHitFirst) {
    Canvas* overlay = UiFactory::ScreenCanvas("Overlay");
    UiFactory::Panel(overlay->GetTransform(), "popup", UiPlace::At(0, 0, 100, 100));
    overlay->SetSortingOrder(5);
    // The popup covers the centre too, so it joins the three squares of the fixture's canvas.
    EXPECT_EQ(EventSystem::Current()->RaycastAll(centre).size(), 4u);
    EXPECT_EQ(EventSystem::Current()->RaycastAll(centre).front().gameObject->GetName(), "popup");
    // A negative order puts the popup's canvas behind the fixture's canvas, so front leads again.
    overlay->SetSortingOrder(-1);
    EXPECT_EQ(EventSystem::Current()->RaycastAll(centre).front().gameObject->GetName(), "front");
    // A canvas drawn into a texture takes no screen input.
    overlay->SetSortingOrder(5);
    overlay->SetRenderMode(Canvas::RenderMode::RenderTexture);
    // The popup drops out even with the higher sorting order, leaving the three squares.
    EXPECT_EQ(EventSystem::Current()->RaycastAll(centre).size(), 3u);
}

TEST_F(HitTest, ScaledToNothingIsNeverHit) {
    // With zero width and height there is no area left for a point to fall in, though the object
    // is still active and enabled.
    front->GetTransform().SetLocalScale({0, 0, 1});
    EXPECT_EQ(At(centre), (Names_t{"child", "back"}));
}

}  // namespace
