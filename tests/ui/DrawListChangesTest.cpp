// The draw list is built again only when something it shows changed. Each kind of change
// a widget can make must reach the list at the next frame (and the list must show it),
// while frames that change nothing, or only move 3D objects, keep the list they had.
// Graphics that cannot show (scrolled out of a masked view) are left out of it.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "engine/core/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

using namespace petri::engine;
using petri::engine::testing::UiTest;

namespace {

// Each test changes widgets, runs frames and then reads two things from the UI's draw list: how
// often it has been built, and which items it holds. The fixture lays out a small canvas and lets
// it settle, so that later builds can be put down to the test's own change. A table of changes
// runs through one parameterised test, which expects a rebuild at the next frame and none after
// it. The remaining tests cover idle frames, a held button, a blinking caret and a scrolled list.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// The table's changes reach into the fixture, so its parts are public.
class DrawListChanges : public UiTest {
public:
    using UiTest::RectOf;
    using UiTest::ui;

    void SetUp() override {
        UiTest::SetUp();
        // As while a window draws: the list is built after each frame that changed it.
        ui->SetBuildEachFrame(true);
        canvas = MakeCanvas();
        Transform& root = canvas->GetTransform();
        panel = UiFactory::Panel(root, "panel", UiPlace::At(-200, 300, 200, 100), kRed);
        label = UiFactory::Label(root, "label", "hello", UiPlace::At(0, 0, 400, 80));
        faded = UiFactory::Panel(root, "faded", UiPlace::At(200, -300, 100, 100), kBlue);
        group = faded->GetGameObject().AddComponent<CanvasGroup>();
        // Red like the panel but filled to 0.75; the "destroyed" case tells the two apart by that
        // fill.
        bar = UiFactory::Bar(root, "bar", UiPlace::At(0, -600, 500, 20), kRed, 0.75f);
        // A 3D object below the canvas (a model on a card): not part of the UI's list.
        spinner = &GameObject::Create("spinner", &root)->GetTransform();
        // Lets the new widgets be laid out and listed first, so the builds they cause are over
        // before a test reads the count.
        Frames(3);
    }

    // A running total, so tests compare two readings and do not rely on its absolute value.
    std::uint64_t Builds() { return ui->DrawList().BuildCount(); }
    // Finds the first item whose owner is the component's object, or null when nothing is drawn
    // for it. The pointer leads into the current list, so look it up again after frames that may
    // have rebuilt it.
    const UiDrawItem* ItemOf(const Component* c) {
        for (const UiDrawItem* item : ui->DrawList().ScreenItems())
            if (item->owner.Get() == &c->GetGameObject()) return item;
        return nullptr;
    }
    std::size_t PlaceOf(const Component* c) {
        const auto items = ui->DrawList().ScreenItems();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i]->owner.Get() == &c->GetGameObject()) return i;
        // A component that is not drawn gets the place after the last item, so it does not count
        // as coming before one that is.
        return items.size();
    }

    Canvas* canvas = nullptr;
    Image* panel = nullptr;
    Text* label = nullptr;
    Image* faded = nullptr;
    CanvasGroup* group = nullptr;
    Image* bar = nullptr;
    Transform* spinner = nullptr;
};

// One row of the table: `make` alters the fixture, and `shown` has to be false before that and
// true once the list is rebuilt.
struct Change {
    const char* name;
    std::function<void(DrawListChanges&)> make;
    // True when the list built after the change shows it.
    std::function<bool(DrawListChanges&)> shown;
};

// GoogleTest calls this to print the parameter in its messages; without it the row would appear as
// raw bytes.
void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

class EachChange : public DrawListChanges, public ::testing::WithParamInterface<Change> {};

TEST_P(EachChange, ReachesTheListAtTheNextFrameAndThenRests) {
    const Change& change = GetParam();
    // A check that already holds before the change would prove nothing afterwards.
    ASSERT_FALSE(change.shown(*this)) << "the fixture already shows " << change.name;
    const std::uint64_t before = Builds();
    change.make(*this);
    Frames(1);
    EXPECT_GT(Builds(), before) << change.name << " did not rebuild the list";
    EXPECT_TRUE(change.shown(*this)) << "the rebuilt list does not show " << change.name;
    // The count is read again after the rebuild. A change whose mark is not cleared would go on
    // rebuilding in the five idle frames below.
    const std::uint64_t settled = Builds();
    Frames(5);
    EXPECT_EQ(Builds(), settled) << "after " << change.name << " the list keeps being rebuilt";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EachChange,
    ::testing::Values(
        Change{"text", [](DrawListChanges& t) { t.label->SetText("changed"); },
               [](DrawListChanges& t) {
                   auto* item = t.ItemOf(t.label);
                   return item && item->text == "changed";
               }},
        Change{"colour", [](DrawListChanges& t) { t.panel->SetColor(kBlue); },
               [](DrawListChanges& t) {
                   auto* item = t.ItemOf(t.panel);
                   return item && item->color == kBlue;
               }},
        Change{"size",
               [](DrawListChanges& t) { DrawListChanges::RectOf(t.panel).SetSizeDelta({320, 100}); },
               [](DrawListChanges& t) {
                   auto* item = t.ItemOf(t.panel);
                   return item && item->rect.width == 320.0f;
               }},
        Change{"position",
               [](DrawListChanges& t) { DrawListChanges::RectOf(t.panel).SetAnchoredPosition({-150, 300}); },
               [](DrawListChanges& t) {
                   auto* item = t.ItemOf(t.panel);
                   // The first comparison alone could pass with both rectangles stale, so the
                   // centre is also checked against a number: the middle of a 1080-wide screen is
                   // 540, less 150 gives 390, where the fixture had 340.
                   return item && item->rect == DrawListChanges::RectOf(t.panel).ScreenRect() &&
                          item->rect.Center().x == 540.0f - 150.0f;
               }},
        Change{"turn",
               [](DrawListChanges& t) { DrawListChanges::RectOf(t.panel).SetLocalEulerAngles({0, 0, 90}); },
               [](DrawListChanges& t) {
                   auto* item = t.ItemOf(t.panel);
                   // The panel is 200 wide and 100 high, so a quarter turn makes its bounds 200
                   // high. The tolerance absorbs the rounding of the rotation.
                   return item && std::abs(item->rect.height - 200.0f) < 0.01f;
               }},
        Change{"hidden", [](DrawListChanges& t) { t.panel->GetGameObject().SetActive(false); },
               [](DrawListChanges& t) { return t.ItemOf(t.panel) == nullptr; }},
        Change{"switched off", [](DrawListChanges& t) { t.panel->SetEnabled(false); },
               [](DrawListChanges& t) { return t.ItemOf(t.panel) == nullptr; }},
        Change{"order", [](DrawListChanges& t) { t.label->GetTransform().SetAsFirstSibling(); },
               [](DrawListChanges& t) { return t.PlaceOf(t.label) < t.PlaceOf(t.panel); }},
        Change{"group opacity", [](DrawListChanges& t) { t.group->SetAlpha(0.5f); },
               [](DrawListChanges& t) {
                   auto* item = t.ItemOf(t.faded);
                   // The panel's own opacity is 1, so the group's 0.5 comes through unchanged; 0.5
                   // is exact in binary, which makes == fitting here.
                   return item && item->color.a == 0.5f;
               }},
        Change{"fill", [](DrawListChanges& t) { t.bar->SetFillAmount(0.25f); },
               [](DrawListChanges& t) {
                   auto* item = t.ItemOf(t.bar);
                   return item && item->fillAmount == 0.25f;
               }},
        Change{"font size", [](DrawListChanges& t) { t.label->SetFontSize(60); },
               [](DrawListChanges& t) {
                   auto* item = t.ItemOf(t.label);
                   return item && item->fontSize == 60;
               }},
        Change{"new widget",
               [](DrawListChanges& t) {
                   UiFactory::Label(t.canvas->GetTransform(), "late", "late", UiPlace::At(0, 200, 300, 60));
               },
               [](DrawListChanges& t) {
                   for (const UiDrawItem* item : t.ui->DrawList().ScreenItems())
                       if (item->text == "late") return true;
                   return false;
               }},
        Change{"destroyed", [](DrawListChanges& t) { Destroy(&t.panel->GetGameObject()); },
               [](DrawListChanges& t) {
                   // The panel's object is gone by now, so ItemOf(t.panel) cannot be used. The
                   // item is recognised by its looks instead: red and completely filled, which the
                   // bar at 0.75 is not.
                   for (const UiDrawItem* item : t.ui->DrawList().ScreenItems())
                       if (item->color == kRed && item->fillAmount == 1.0f) return false;
                   return true;
               }},
        Change{"screen size", [](DrawListChanges&) { Device::SetScreenSize(540, 960); },
               [](DrawListChanges& t) {
                   auto* item = t.ItemOf(t.panel);
                   // Half the screen width gives half the scale: the panel's 200 units are drawn
                   // 100 wide.
                   return item && item->rect.width == 100.0f && item->scale == 0.5f;
               }}),
    [](const ::testing::TestParamInfo<Change>& info) {
        std::string name = info.param.name;
        // GoogleTest accepts letters, digits and underscores in test names, so "font size" becomes
        // "font_size".
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST_F(DrawListChanges, FramesThatChangeNothingKeepTheList) {
    const std::uint64_t before = Builds();
    for (int f = 0; f < 30; ++f) {
        // Values set again to what they are, and a 3D object turning under the canvas.
        label->SetText("hello");
        panel->SetColor(kRed);
        RectOf(panel).SetAnchoredPosition(RectOf(panel).AnchoredPosition());
        group->SetAlpha(1.0f);
        // Turns the object by 6 degrees a frame, up to 174, so its transform really changes while
        // the list must not.
        spinner->SetLocalEulerAngles({0, static_cast<float>(f) * 6.0f, 0});
        Frames(1);
    }
    EXPECT_EQ(Builds(), before);
    // An unchanged count would also hold for a list that had been emptied, so its content is
    // checked too.
    const UiDrawItem* item = ItemOf(label);
    ASSERT_NE(item, nullptr) << "the kept list still shows the UI";
    EXPECT_EQ(item->text, "hello");
}

TEST_F(DrawListChanges, APressShowsWhileHeldAndGoesWhenReleased) {
    Button* button = UiFactory::Button(canvas->GetTransform(), "button", "Go",
                                       UiPlace::At(0, 500, 300, 120));
    Frames(2);
    const Vec2 at = CenterOf(button);
    input->Press(at);
    Frames(2);
    const UiDrawItem* held = ItemOf(button);
    ASSERT_NE(held, nullptr);
    // The button's own red is 1, so under the tint the drawn red equals the tint's red, and after
    // the release it must be 1 again.
    EXPECT_EQ(held->color.r, Selectable::kPressedTint.r) << "the held button keeps its normal look";
    input->Release(at);
    Frames(2);
    const UiDrawItem* released = ItemOf(button);
    ASSERT_NE(released, nullptr);
    EXPECT_EQ(released->color.r, 1.0f);
}

TEST_F(DrawListChanges, TheFocusedFieldsCaretBlinksInTheList) {
    InputField* field =
        UiFactory::InputField(canvas->GetTransform(), "field", UiPlace::At(0, 700, 500, 100));
    field->SetText("abc");
    Frames(2);
    input->Tap(CenterOf(field));
    Play();
    // Without focus there is no caret to follow, so the test stops here if the tap did not reach
    // the field.
    ASSERT_EQ(InputField::Focused(), field);
    int shown = 0;
    int hidden = 0;
    int flips = 0;
    bool last = false;
    // Read after the tap, so the builds caused by focusing do not count. With 4 flips, for
    // example, the limit at the end allows 6 builds in 120 frames.
    const std::uint64_t before = Builds();
    for (int f = 0; f < 120; ++f) {
        Frames(1);
        const UiDrawItem* text = ItemOf(field->TextComponent());
        ASSERT_NE(text, nullptr);
        // A negative caret position in the item means that no caret is drawn.
        const bool caret = text->caret >= 0;
        EXPECT_EQ(caret, field->CaretVisible()) << "frame " << f;
        (caret ? shown : hidden) += 1;
        // The first frame has no predecessor to compare with, so it cannot count as a flip.
        if (f > 0 && caret != last) ++flips;
        last = caret;
    }
    // More than 30 of the 120 frames in each state shows a steady blink, not a brief flicker.
    EXPECT_GT(shown, 30);
    EXPECT_GT(hidden, 30);
    EXPECT_GE(flips, 3);
    // Only the blinks rebuild it, not every frame.
    EXPECT_LE(Builds() - before, static_cast<std::uint64_t>(flips + 2));
}

// A masked list of rows, taller than its view: rows outside the view are not drawn, and
// a drag brings others in.
TEST_F(DrawListChanges, RowsOutsideAScrolledViewAreLeftOut) {
    constexpr int kRows = 40;
    constexpr float kRowHeight = 100.0f;
    ScrollRect* scroll = UiFactory::ScrollView(canvas->GetTransform(), "list",
                                               UiPlace::At(0, 0, 800, 630), kRows * kRowHeight);
    std::vector<Image*> rows;
    // Rows are 90 high and start every 100, so 40 of them fill 4000 units behind a view of 630.
    for (int i = 0; i < kRows; ++i)
        rows.push_back(UiFactory::Panel(*scroll->Content(), "row" + std::to_string(i),
                                        UiPlace::TopLeft(0, i * kRowHeight, 800, kRowHeight - 10),
                                        Color(0.2f, 0.3f, 0.4f, 1)));
    Frames(2);
    const UiRect view = RectOf(scroll).ScreenRect();
    auto check = [&](const char* when) {
        int drawn = 0;
        for (Image* row : rows) {
            const UiRect r = RectOf(row).ScreenRect();
            // Overlap is strict: a row that merely touches the view's edge counts as outside.
            const bool inside = r.y < view.y + view.height && r.y + r.height > view.y;
            // Works both ways: a visible row missing from the list fails, and so does a hidden row
            // still in it.
            EXPECT_EQ(ItemOf(row) != nullptr, inside) << when << ": " << row->GetGameObject().GetName();
            drawn += inside ? 1 : 0;
        }
        // At the top, rows 0 to 6 start above 630, which makes 7; at other offsets 7 or 8 can
        // overlap the view. The bounds catch a check that finds every row inside, or none.
        EXPECT_GE(drawn, 6) << when;
        EXPECT_LE(drawn, 8) << when;
    };
    check("at the top");
    // Shows that the first row was drawn to begin with, so its absence after the drag is due to
    // scrolling.
    ASSERT_NE(ItemOf(rows.front()), nullptr);
    // The player drags the list up by about two thirds of the view.
    const Vec2 from = view.Center() - Vec2(0, view.height * 0.3f);
    // The finger moves 0.6 * 630 = 378 units, from 189 on one side of the centre to 189 on the
    // other, so it stays within the view and goes well past the first row's 90.
    input->Drag(from, from + Vec2(0, view.height * 0.6f), 12);
    Play();
    Frames(60);  // the glide after the finger lifts comes to rest
    EXPECT_EQ(ItemOf(rows.front()), nullptr) << "the first row scrolled away is still drawn";
    check("after the drag");
}

}  // namespace
