/*
 * Builds small widget trees, rebuilds the draw list and checks what would be drawn: order, colour,
 * target canvas, caret and text size. The tests share a canvas made afresh in SetUp and read the
 * result from the list, not from pixels. A change to a widget is seen by rebuilding the list after
 * it. The later tests start tweens on the same widgets and step frames, since the values move as
 * frames pass and not when the tween is created.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "engine/core/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/UiTweens.h"

using namespace petri::engine;
using petri::engine::testing::UiTest;

namespace {

class Drawing : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        root = &canvas->GetTransform();
    }
    // Reduces the list to one string per item so that a whole drawing order can be compared at
    // once. The prefix keeps a label from being mistaken for an image of the same name. The list
    // is rebuilt on each call, so changes made just before are included.
    std::vector<std::string> Order() {
        std::vector<std::string> out;
        for (const UiDrawItem* item : ui->RebuildDrawList().ScreenItems())
            out.push_back(item->kind == UiDrawItem::Kind::Text ? "text:" + item->text
                                                               : item->sprite);
        return out;
    }
    Canvas* canvas = nullptr;
    Transform* root = nullptr;
};

// All of these images get the same rectangle, so nothing but their place in the tree can decide
// the order.
Image* Named(Transform& parent, const std::string& name) {
    Image* image = UiFactory::Panel(parent, name, UiPlace::At(0, 0, 100, 100));
    image->SetSpriteName(name);  // lets the test read the order back
    return image;
}

TEST_F(Drawing, ParentsBeforeChildrenSiblingsInOrderHiddenLeftOut) {
    Image* a = Named(*root, "a");
    Named(a->GetTransform(), "a1");
    Image* b = Named(*root, "b");
    UiFactory::Label(b->GetTransform(), "label", "hi", UiPlace::Fill());
    Image* c = Named(*root, "c");
    EXPECT_EQ(Order(), (std::vector<std::string>{"a", "a1", "b", "text:hi", "c"}));
    // Moving c to the front of its siblings makes it draw first, beneath the others. Hiding b also
    // removes the label inside it.
    c->GetTransform().SetAsFirstSibling();
    b->GetGameObject().SetActive(false);
    EXPECT_EQ(Order(), (std::vector<std::string>{"c", "a", "a1"}));
}

TEST_F(Drawing, ColourCarriesTintAndGroupOpacity) {
    Image* row = Named(*root, "row");
    row->SetColor(Color(0.5f, 1, 1, 0.8f));
    row->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Image* bar = UiFactory::Bar(row->GetTransform(), "bar", UiPlace::At(0, 0, 500, 7),
                                Color(1, 0, 0, 1), 0.25f);
    const auto items = ui->RebuildDrawList().ScreenItems();
    ASSERT_EQ(items.size(), 2u);
    // The row's own alpha is multiplied by the group's: 0.8 * 0.5 = 0.4. Its red stays 0.5,
    // because the group affects opacity alone.
    EXPECT_FLOAT_EQ(items[0]->color.a, 0.4f);
    EXPECT_FLOAT_EQ(items[0]->color.r, 0.5f);
    // The bar is opaque itself and gets 1 * 0.5 = 0.5. It takes the group's opacity but not the
    // 0.8 of its parent's colour.
    EXPECT_FLOAT_EQ(items[1]->color.a, 0.5f);
    EXPECT_EQ(items[1]->imageType, Image::Type::Filled);
    EXPECT_FLOAT_EQ(items[1]->fillAmount, 0.25f);
    EXPECT_EQ(items[1]->rect, RectOf(bar).ScreenRect());
    // A fully faded group is not drawn at all.
    row->GetGameObject().GetComponent<CanvasGroup>()->SetAlpha(0);
    EXPECT_TRUE(ui->RebuildDrawList().ScreenItems().empty());
}

TEST_F(Drawing, RenderTextureCanvasIsKeptApartFromTheScreen) {
    RenderTexture texture(512, 256);
    Canvas* view = UiFactory::ScreenCanvas("RenderView");
    view->SetRenderMode(Canvas::RenderMode::RenderTexture);
    view->SetTargetTexture(&texture);
    // Once it has a target texture, the canvas takes its size from the texture and not from the
    // screen.
    EXPECT_EQ(view->PixelSize(), Vec2(512, 256));
    Named(view->GetTransform(), "model");
    auto* raw = Named(*root, "screen")->GetGameObject().AddComponent<RawImage>();
    raw->SetTexture(&texture);
    const UiDrawList& list = ui->RebuildDrawList();
    // One canvas comes from the fixture and one is the view drawn into the texture.
    ASSERT_EQ(list.Canvases().size(), 2u);
    int offscreen = 0;
    for (const UiCanvasDraw& c : list.Canvases())
        if (!c.screen) {
            ++offscreen;
            EXPECT_EQ(c.target.Get(), &texture);
            ASSERT_EQ(c.items.size(), 1u);
        }
    // Counting guards against a loop that finds no off-screen canvas and so checks nothing.
    EXPECT_EQ(offscreen, 1);
    bool sawRaw = false;
    for (const UiDrawItem* item : list.ScreenItems())
        if (item->kind == UiDrawItem::Kind::RawImage) sawRaw = item->texture.Get() == &texture;
    // The screen shows the texture through a raw image item, while the model itself stays in the
    // list of the other canvas.
    EXPECT_TRUE(sawRaw);
}

TEST_F(Drawing, FocusedFieldShowsItsCaretAtTheEnd) {
    InputField* field = UiFactory::InputField(*root, "name", UiPlace::At(0, 0, 400, 80));
    field->SetText("ab");
    // The field must have the focus before the list is built for its caret to be shown.
    field->ActivateInputField();
    bool found = false;
    for (const UiDrawItem* item : ui->RebuildDrawList().ScreenItems())
        if (item->kind == UiDrawItem::Kind::Text && item->text == "ab") {
            // The caret index counts from the start of the text, so 2 lies behind both letters of
            // "ab".
            EXPECT_EQ(item->caret, 2);
            found = true;
        }
    EXPECT_TRUE(found);
}

TEST_F(Drawing, HeadlessTextEstimateWrapsAtTheRectangle) {
    Text* label =
        UiFactory::Label(*root, "hint", "Touch for light", UiPlace::At(0, 0, 1000, 100), 40);
    Vec2 one = label->PreferredSize();
    // The text has 15 characters, each estimated at half the font size: 15 * 20 = 300. One line is
    // 1.2 times the font size high, 48 for size 40.
    EXPECT_FLOAT_EQ(one.x, 15 * 20);
    EXPECT_FLOAT_EQ(one.y, 48);
    // At 20 per character, a width of 200 holds ten. "Touch for" takes 180 and "light" moves to a
    // second line, which doubles the height to 96.
    RectOf(label).SetWidth(200);
    Vec2 wrapped = label->PreferredSize();
    EXPECT_LE(wrapped.x, 200);
    EXPECT_FLOAT_EQ(wrapped.y, 2 * 48);
    // Wide characters count a full size each.
    EXPECT_FLOAT_EQ(TextMeasurer::Get().Measure("\xE6\x97\xA5\xE6\x9C\xAC", "", 40, 0).x, 80);
}

TEST_F(Drawing, FactoryWidgetsKeepTheirChildrenAtFixedIndices) {
    RectTransform* row =
        UiFactory::BarRow(*root, "itemUnitSize", "Size", UiPlace::TopRow(0, 80), 0.5f);
    // Code that finds these children by index depends on this layout: the text is at 1 and the bar
    // at 2. It is an ASSERT because the indices are used straight away.
    ASSERT_EQ(row->ChildCount(), 3u);
    EXPECT_NE(row->GetChild(1)->GetGameObject().GetComponent<Text>(), nullptr);
    Image* bar = row->GetChild(2)->GetGameObject().GetComponent<Image>();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.5f);
    UiRect r = RectOf(bar).CanvasRect();
    EXPECT_NEAR(r.width, 0.38f * 1080, 1e-2f);
    // The y axis points up on a canvas 1920 high. The row's bottom edge is at 1840 and the bar
    // starts 0.3 of the row's height above it, at 1864.
    EXPECT_NEAR(r.y, 1920 - 80 + 0.3f * 80, 1e-2f);

    Slider* slider = UiFactory::Slider(*root, "slider_Heat", UiPlace::At(0, 0, 600, 40));
    UiFactory::Label(slider->GetTransform(), "Percent", "0.00%", UiPlace::At(0, 60, 200, 40));
    // The slider brings three children of its own, so a label added afterwards lands at index 3.
    // Adding another built-in part would shift it.
    EXPECT_EQ(slider->GetTransform().GetChild(3)->GetGameObject().GetName(), "Percent");
    Button* button = UiFactory::Button(*root, "BTN_Start", "Start", UiPlace::At(0, 0, 300, 100));
    EXPECT_EQ(button->GetTransform().GetChild(0)->GetGameObject().GetComponent<Text>()->GetText(),
              "Start");
}

// ---- tweens drive widgets ----

TEST_F(Drawing, FadeAndColourTweensDriveImagesTextsAndGroups) {
    Image* image = Named(*root, "tool");
    Text* hint = UiFactory::Label(*root, "hint", "x", UiPlace::Fill());
    // The group sits on the same object as the image, yet the two fades do not disturb each other:
    // one drives the image's colour and the other the group's alpha.
    auto* group = image->GetGameObject().AddComponent<CanvasGroup>();
    hint->SetColor(Color(1, 1, 1, 0));
    Tweens::Fade(*image, 0.2f, 0.2f);
    Tweens::Fade(*hint, 1.0f, 0.5f);
    Tweens::Fade(*group, 0.0f, 0.1f);
    // Enough frames for the longest of the three fades, which lasts half a second.
    Frames(60);
    EXPECT_NEAR(image->GetColor().a, 0.2f, 1e-5f);
    EXPECT_NEAR(hint->GetColor().a, 1.0f, 1e-5f);
    EXPECT_NEAR(group->Alpha(), 0.0f, 1e-5f);
    // A fade changes alpha and leaves the colour channels as they were.
    EXPECT_EQ(image->GetColor().r, 1.0f);
}

TEST_F(Drawing, RectTweensMoveAndResize) {
    RectTransform* panel = UiFactory::Rect(*root, "panel", UiPlace::At(0, 0, 200, 100));
    UiTweens::AnchoredMove(*panel, {300, -40}, 0.2f);
    UiTweens::SizeTo(*panel, {500, 7}, 0.2f);
    // Few enough frames that the move is still under way, so the position must lie strictly
    // between start and end. The twenty frames after that let it finish.
    Frames(6);
    Vec2 midway = panel->AnchoredPosition();
    EXPECT_GT(midway.x, 0);
    EXPECT_LT(midway.x, 300);
    Frames(20);
    EXPECT_NEAR(panel->AnchoredPosition().x, 300, 1e-3f);
    EXPECT_NEAR(panel->AnchoredPosition().y, -40, 1e-3f);
    EXPECT_NEAR(panel->Size().x, 500, 1e-3f);
    // The engine's local move drives the same value.
    Tweens::LocalMoveX(*panel, -100, 0.1f);
    Frames(10);
    // For this panel the local x and the anchored x are the same number, so either kind of tween
    // can be checked through the anchored position.
    EXPECT_NEAR(panel->AnchoredPosition().x, -100, 1e-3f);
}

TEST_F(Drawing, TweenOnADestroyedWidgetEndsWithIt) {
    Image* image = Named(*root, "gone");
    bool completed = false;
    // The callback holds a reference to the local flag, which stays alive through all the frames
    // stepped below.
    Tweens::Fade(*image, 0.0f, 0.5f).OnComplete([&] { completed = true; });
    // The fade gets a few frames first, so the object is destroyed in the middle of a running
    // tween.
    Frames(2);
    Destroy(&image->GetGameObject());
    // Runs well past the half second the fade would have needed, so a late completion would be
    // noticed.
    Frames(60);
    EXPECT_FALSE(completed);
}

}  // namespace
