/*
 * Checks two layout helpers with numbers: a scroll list driven by drags, flicks, code and the
 * mouse wheel, and a grid that places its children in cells. The scrolling tests send gestures
 * through the scripted input and read the content's vertical offset, while a watcher on the same
 * object counts the drag events that arrive there. The grid tests add panels, let a frame or a
 * direct LayoutNow call arrange them, and compare their top-left corners with the cell positions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

using namespace petri::engine;
using petri::engine::testing::UiTest;

namespace {

// Sits beside the scroll view and records the drag state, as a list's controller does.
class DragWatcher : public Component,
                    public IBeginDragHandler,
                    public IDragHandler,
                    public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override { ++begins; }
    void OnDrag(PointerEventData&) override {
        ++drags;
        // Set by the first drag rather than by the begin event, so it means that movement has been
        // delivered.
        dragging = true;
    }
    void OnEndDrag(PointerEventData&) override {
        ++ends;
        dragging = false;
    }
    int begins = 0;
    int drags = 0;
    int ends = 0;
    bool dragging = false;
};

class Scrolling : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        // A 1000-high view over 3000 of content: the offset may run from 0 to 2000.
        scroll = UiFactory::ScrollView(canvas->GetTransform(), "list", UiPlace::At(0, 0, 800, 1000),
                                       3000);
        // Shares the scroll view's object, so both components have to receive the same drag
        // events.
        watcher = scroll->GetGameObject().AddComponent<DragWatcher>();
        Frames(1);
    }
    // Grows as the content moves up, which brings lower rows into view; 0 shows the top of the
    // list.
    float Offset() const { return scroll->Content()->AnchoredPosition().y; }
    Canvas* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    DragWatcher* watcher = nullptr;
    // Centre of the 1080 x 1920 screen and also of the view, which is placed there.
    const Vec2 mid{540, 960};
};

struct ClampCase {
    const char* name;
    float startOffset;
    float dragY;  // screen pixels, up is positive
    float expected;
};

void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }

class ScrollClamp : public Scrolling, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(ScrollClamp, ContentFollowsTheFingerWithinItsRange) {
    // Without inertia the content rests exactly where the finger left it, so the final offset can
    // be computed.
    scroll->SetInertia(false);
    scroll->Content()->SetAnchoredPosition({0, GetParam().startOffset});
    // Starts 400 below the middle, at y = 560, which is still inside a view that reaches down to
    // 460.
    input->Drag(mid - Vec2(0, 400), mid - Vec2(0, 400) + Vec2(0, GetParam().dragY), 5);
    Play();
    EXPECT_NEAR(Offset(), GetParam().expected, 1e-3f);
}

// The expected value is the start plus the drag, held between 0 and 2000: 300 - 700 gives 0, 1800
// + 800 gives 2000, and 0 + 900 is in range and stays 900.
INSTANTIATE_TEST_SUITE_P(Cases, ScrollClamp,
                         ::testing::Values(ClampCase{"up", 0, 500, 500},
                                           ClampCase{"past_the_bottom", 0, 900, 900},
                                           ClampCase{"down_past_the_top", 300, -700, 0},
                                           ClampCase{"up_past_the_end", 1800, 800, 2000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scrolling, FastFlickGlidesOnThenStopsInsideTheRange) {
    int next = input->Press(mid);
    // Moves 60 pixels in each frame, or 3600 a second, without a pause before the release that
    // would let the speed fade.
    for (int i = 1; i <= 4; ++i) next = input->Move(mid + Vec2(0, 60.0f * i), next);
    input->Release(mid + Vec2(0, 240), next);
    Play();
    float atRelease = Offset();
    EXPECT_GE(atRelease, 240);  // followed the finger, and already glides on
    EXPECT_GT(scroll->Velocity().y, 0);
    Frames(10);
    float gliding = Offset();
    EXPECT_GT(gliding, atRelease);
    // 600 steps are ten seconds, enough for the glide to end at a speed of exactly 0 and not
    // merely a small one.
    Frames(600);
    EXPECT_EQ(scroll->Velocity().y, 0);
    EXPECT_LE(Offset(), 2000);
    float settled = Offset();
    Frames(30);
    // A stopped list must not creep on.
    EXPECT_EQ(Offset(), settled);
}

TEST_F(Scrolling, ScrollingOffStopsTheContentButNotTheDragEvents) {
    scroll->SetVertical(false);
    input->Drag(mid, mid + Vec2(0, 300), 3);
    // Read before stepping. After 3 frames the drag is still under way, and n further frames are
    // more than enough to reach the release.
    int n = input->PendingFrames();
    Frames(3);
    EXPECT_TRUE(watcher->dragging);
    Frames(n);
    EXPECT_EQ(Offset(), 0);
    EXPECT_EQ(watcher->begins, 1);
    // One drag event for each of the three scripted moves, although the content did not follow.
    EXPECT_EQ(watcher->drags, 3);
    EXPECT_EQ(watcher->ends, 1);
    EXPECT_FALSE(watcher->dragging);
    // Switched back on, the next drag scrolls again.
    scroll->SetVertical(true);
    scroll->SetInertia(false);
    input->Drag(mid, mid + Vec2(0, 300), 3);
    Play();
    EXPECT_NEAR(Offset(), 300, 1e-3f);
}

TEST_F(Scrolling, ShortContentStaysAtTheTop) {
    // Content of 400 in a view of 1000 leaves no range to scroll, so the offset is pinned to 0 and
    // the normalized position still has to be a proper number, 1 for the top.
    scroll->Content()->SetHeight(400);
    scroll->SetInertia(false);
    input->Drag(mid, mid + Vec2(0, 300), 3);
    Play();
    EXPECT_EQ(Offset(), 0);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
}

TEST_F(Scrolling, NormalizedPositionMapsTopToOneAndBottomToZero) {
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(Offset(), 2000, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.75f);
    // The offset is (1 - 0.75) * 2000 = 500.
    EXPECT_NEAR(Offset(), 500, 1e-3f);
}

TEST_F(Scrolling, MouseWheelScrollsTheListUnderTheMouse) {
    auto wheel = [](float steps) {
        InputEvent e;
        e.type = InputEvent::Type::MouseWheel;
        // A wheel event carries its steps in the y of its position field; the place it acts on
        // comes from the last mouse move.
        e.position = {0, steps};
        return e;
    };
    input->At(0, InputEvent::MouseMove(mid));
    input->At(0, wheel(-3));  // towards the user: further down the list
    Frames(1);
    // Three steps towards the user make 180, so one step is 60 units.
    EXPECT_NEAR(Offset(), 180, 1e-3f);
    // Ten steps back are 600 units, which from 180 would end at -420.
    input->At(0, wheel(10));
    Frames(1);
    EXPECT_EQ(Offset(), 0) << "clamped at the top";
    // Outside the list the wheel does nothing.
    input->At(0, InputEvent::MouseMove({5, 5}));
    input->At(0, wheel(-3));
    // A downward wheel could move the list from offset 0, so an unchanged offset shows that the
    // event missed it.
    Frames(1);
    EXPECT_EQ(Offset(), 0);
}

// ---- Grid ----

class Grid : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        // Three columns of 300 x 400 cells with gaps of 40 and 30 and a left margin of 50, so
        // columns start 340 apart and rows 430 apart.
        grid = UiFactory::Grid(canvas->GetTransform(), "UnitParent",
                               UiPlace::TopLeft(0, 0, 1080, 1920), 3, {300, 400}, {40, 30}, 50);
    }
    Image* AddItem(const std::string& name) {
        // The size of 10 x 10 is a throwaway: the grid gives each child the size of its cell.
        return UiFactory::Panel(grid->GetTransform(), name, UiPlace::At(0, 0, 10, 10));
    }
    static Vec2 TopLeftOf(Image* item) {
        UiRect r = RectOf(item).CanvasRect();
        // Turns the upward y axis round. The 1920 holds because the fixture's canvas is that high.
        return {r.x, 1920 - (r.y + r.height)};  // measured from the canvas's top-left
    }
    Canvas* canvas = nullptr;
    GridLayoutGroup* grid = nullptr;
};

TEST_F(Grid, ChildrenFillRowsLeftToRight) {
    std::vector<Image*> items;
    for (int i = 0; i < 4; ++i) items.push_back(AddItem("item" + std::to_string(i)));
    Frames(1);
    EXPECT_EQ(TopLeftOf(items[0]), Vec2(50, 0));
    EXPECT_EQ(TopLeftOf(items[2]), Vec2(50 + 2 * 340, 0));  // third: last column
    EXPECT_EQ(TopLeftOf(items[3]), Vec2(50, 430));          // fourth: next row
    EXPECT_EQ(RectOf(items[3]).Size(), Vec2(300, 400));
}

TEST_F(Grid, NewLastChildTakesTheNextCellAndHiddenOnesGiveTheirsUp) {
    for (int i = 0; i < 3; ++i) AddItem("item" + std::to_string(i));
    Frames(1);
    Image* added = AddItem("added");
    Frames(1);
    EXPECT_EQ(TopLeftOf(added), Vec2(50, 430));
    // Hiding the first child moves the added one from the fourth cell to the third, at x = 50 + 2
    // * 340 = 730 in the top row.
    grid->GetTransform().GetChild(0)->GetGameObject().SetActive(false);
    grid->LayoutNow();
    EXPECT_EQ(TopLeftOf(added), Vec2(50 + 2 * 340, 0));
}

TEST_F(Grid, FitHeightGrowsTheGridForScrolling) {
    grid->SetFitHeight(true);
    for (int i = 0; i < 7; ++i) AddItem("item" + std::to_string(i));
    grid->LayoutNow();
    // Seven children in three columns need three rows, with two gaps between them: 1260 in all.
    EXPECT_FLOAT_EQ(static_cast<RectTransform&>(grid->GetTransform()).Size().y, 3 * 400 + 2 * 30);
}

TEST_F(Grid, PivotOfAChildDoesNotMoveItOutOfItsCell) {
    Image* item = AddItem("item");
    // The grid has to allow for each child's pivot when it sets a position; otherwise a centred
    // pivot would shift the item by half a cell.
    RectOf(item).SetPivot({0.5f, 0.5f});
    grid->LayoutNow();
    EXPECT_EQ(TopLeftOf(item), Vec2(50, 0));
    RectOf(item).SetPivot({0.0f, 1.0f});
    grid->LayoutNow();
    EXPECT_EQ(TopLeftOf(item), Vec2(50, 0));
}

}  // namespace
