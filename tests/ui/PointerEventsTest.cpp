/*
 * Turns scripted presses, moves and releases into UI pointer events and checks who receives them,
 * in what order, and when they amount to a click. The fixture builds a scroll list with a button
 * inside it and a second button outside the list, each with a click counter. A test queues
 * gestures on the scripted input, then either steps a fixed number of frames to look at a state in
 * between or plays the script to its end. Results are read from the counters, from the button's
 * tint or from a log that Recorder components write.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

using namespace petri::engine;
using petri::engine::testing::UiTest;

namespace {

// Records every pointer event it receives.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // The log is borrowed, so the vector has to outlive the last event this component receives.
    explicit Recorder(std::vector<std::string>* log) : log(log) {}
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnBeginDrag(PointerEventData&) override { Add("begin"); }
    void OnDrag(PointerEventData&) override { Add("drag"); }
    void OnEndDrag(PointerEventData&) override { Add("end"); }

private:
    // Prefixes the receiving object's name, as in "panel:down", so that a log shows which object
    // handled the event as well as the order.
    void Add(const char* what) { log->push_back(GetGameObject().GetName() + ":" + what); }
    std::vector<std::string>* log;
};

using Log_t = std::vector<std::string>;

class PointerEvents : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        // A scroll list with a button in it, and a plain button elsewhere.
        scroll = UiFactory::ScrollView(canvas->GetTransform(), "list", UiPlace::At(0, 0, 800, 1000),
                                       3000);
        // This button lives in the scrolled content, so a drag that begins on it can be claimed by
        // the list above it in the hierarchy.
        button = UiFactory::Button(*scroll->Content(), "row", "Row", UiPlace::TopRow(0, 200));
        button->onClick.AddListener([this] { ++clicks; });
        other = UiFactory::Button(canvas->GetTransform(), "other", "Other",
                                  UiPlace::At(0, 700, 300, 100));
        other->onClick.AddListener([this] { ++otherClicks; });
        Frames(1);
    }
    Canvas* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    Button* button = nullptr;
    Button* other = nullptr;
    int clicks = 0;
    int otherClicks = 0;
};

TEST_F(PointerEvents, TapClicksOnceOnRelease) {
    Vec2 p = CenterOf(button);
    input->Press(p);
    Frames(1);
    EXPECT_EQ(clicks, 0) << "a click waits for the release";
    EXPECT_TRUE(button->IsPressed());
    input->Release(p);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
    // Idle frames after the release must not raise the click a second time.
    Frames(3);
    EXPECT_EQ(clicks, 1);
}

struct GestureCase {
    const char* name;
    Vec2 releaseOffset;  // from the press point, moved in 4 steps
    int clicks;
    // Whether the content ends up away from its starting offset of 0.
    bool scrolled;
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const GestureCase& c, std::ostream* os) { *os << c.name; }

// Each case runs on a newly built scene, so neither counters nor scroll offset carry over.
class Gestures : public PointerEvents, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(Gestures, PressThatTurnsIntoADragDoesNotClick) {
    const GestureCase& c = GetParam();
    Vec2 p = CenterOf(button);
    input->Drag(p, p + c.releaseOffset, 4);
    Play();
    EXPECT_EQ(clicks, c.clicks);
    // With the offset starting at exactly 0, any other value means that the list moved.
    EXPECT_EQ(scroll->Content()->AnchoredPosition().y != 0.0f, c.scrolled);
}

// Small movements of (6, 3) and (0, 0.5) still count as taps. 300 upwards becomes a scroll and
// cancels the click. 500 sideways is more than half the list's width of 800, so the release misses
// the button, and the vertical offset stays 0. The last argument builds test names, which
// GoogleTest needs to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Gestures,
                         ::testing::Values(GestureCase{"jitter_below_threshold", {6, 3}, 1, false},
                                           GestureCase{"scroll_drag", {0, 300}, 0, true},
                                           GestureCase{"drag_back_to_start", {0, 0.5f}, 1, false},
                                           GestureCase{
                                               "sideways_off_the_button", {500, 0}, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerEvents, ReleaseOverAnotherButtonClicksNeither) {
    // The other button has no drag handler above it: moving there is no drag, but the
    // release is over a different click target.
    Vec2 from = CenterOf(other);
    Vec2 to = CenterOf(other) + Vec2(0, 300);
    input->Drag(from, to, 3);
    Play();
    EXPECT_EQ(otherClicks, 0);
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerEvents, NotInteractableButtonsIgnoreTaps) {
    other->SetInteractable(false);
    input->Tap(CenterOf(other));
    Play();
    EXPECT_EQ(otherClicks, 0);
    // The button's own flag is restored first, so that the group added next is the sole reason for
    // the second tap to fail.
    other->SetInteractable(true);
    auto* group = other->GetGameObject().AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    input->Tap(CenterOf(other));
    Play();
    EXPECT_EQ(otherClicks, 0);
    group->SetInteractable(true);
    // A tap at the same spot that now succeeds proves that the earlier ones were refused and did
    // not simply miss.
    input->Tap(CenterOf(other));
    Play();
    EXPECT_EQ(otherClicks, 1);
}

TEST_F(PointerEvents, OnlyTheTopmostOfOverlappingButtonsClicks) {
    // Takes exactly the same place as the other button but is created later under the same parent,
    // which puts it on top.
    Button* cover =
        UiFactory::Button(canvas->GetTransform(), "cover", "", UiPlace::At(0, 700, 300, 100));
    int coverClicks = 0;
    cover->onClick.AddListener([&] { ++coverClicks; });
    input->Tap(CenterOf(other));
    Play();
    EXPECT_EQ(coverClicks, 1);
    EXPECT_EQ(otherClicks, 0);
}

TEST_F(PointerEvents, EventsBubbleToTheFirstHandlerAndReachAllItsComponents) {
    Log_t log;
    Image* panel =
        UiFactory::Panel(canvas->GetTransform(), "panel", UiPlace::At(0, -700, 400, 200));
    panel->GetGameObject().AddComponent<Recorder>(&log);
    panel->GetGameObject().AddComponent<Recorder>(&log);
    // The inner panel has no handlers of its own, so events that hit it climb to the outer panel.
    // That one carries two recorders, and each event is therefore logged twice.
    Image* inner = UiFactory::Panel(panel->GetTransform(), "inner", UiPlace::At(0, 0, 100, 100));
    Vec2 p = CenterOf(inner);
    // Two moves of 25 give one begin and two drags per recorder. The end point is 50 above the
    // centre of a panel 200 high, so the pointer stays inside and the exit comes only after the
    // touch has ended.
    input->Drag(p, p + Vec2(0, 50), 2);
    Play();
    EXPECT_EQ(log, (Log_t{"panel:down", "panel:down", "panel:begin", "panel:begin", "panel:drag",
                          "panel:drag", "panel:drag", "panel:drag", "panel:up", "panel:up",
                          "panel:end", "panel:end", "panel:exit", "panel:exit"}));
}

TEST_F(PointerEvents, MovingOffAnObjectSendsExitOnce) {
    Log_t log;
    // The pad is 100 wide, so its edge lies 50 from the centre and the later moves to 200 and 300
    // are well outside.
    Image* pad = UiFactory::Panel(canvas->GetTransform(), "pad", UiPlace::At(-400, -700, 100, 100));
    pad->GetGameObject().AddComponent<Recorder>(&log);
    Vec2 p = CenterOf(pad);
    int next = input->Press(p);
    next = input->Move(p + Vec2(0, 5), next);    // still over it (below the drag threshold)
    next = input->Move(p + Vec2(200, 5), next);  // off it
    next = input->Move(p + Vec2(300, 5), next);
    // Three moves yield just two drags, since the first stays below the threshold. No second exit
    // follows the release, because the pointer had already left the pad.
    input->Release(p + Vec2(300, 5), next);
    Play();
    // Leaving the object is reported before the drag that the same movement starts.
    EXPECT_EQ(log, (Log_t{"pad:down", "pad:exit", "pad:begin", "pad:drag", "pad:drag", "pad:up",
                          "pad:end"}));
}

TEST_F(PointerEvents, MouseLeftButtonActsAsTouchZero) {
    // Finger id -1 sends the tap through the mouse's left button.
    input->Tap(CenterOf(other), 0, -1);
    Play();
    EXPECT_EQ(otherClicks, 1);
    // With a touch screen present the mouse is only a mouse.
    engine.GetSystem<InputSystem>()->SetTouchScreen(true);
    input->Tap(CenterOf(other), 0, -1);
    Play();
    EXPECT_EQ(otherClicks, 1);
}

TEST_F(PointerEvents, ButtonDestroyedByItsOwnClickIsSafe) {
    // Runs after the counting listener added in SetUp, so the click is counted before the button
    // is destroyed from within its own event.
    other->onClick.AddListener([this] { Destroy(&other->GetGameObject()); });
    input->Tap(CenterOf(other));
    // Both positions are worked out here, while the button still exists. The second tap is delayed
    // by 3 frames and lands where the button used to be, so the count has to stay at 1.
    input->Tap(CenterOf(other), 3);
    Play();
    EXPECT_EQ(otherClicks, 1);
    // Looks the object up by name, because the stored pointer must not be followed once the button
    // is gone.
    EXPECT_EQ(GameObject::Find("Canvas")->GetTransform().Find("other"), nullptr);
}

// Destroys an object from its Update when asked, i.e. after the frame's hit test.
class LateDestroyer : public Component {
public:
    void Update() override {
        if (armed && target) Destroy(target.Get());
        // Cleared on each update, so one request destroys at most one object, and a request
        // without a target does not linger.
        armed = false;
    }
    Handle<GameObject> target;
    bool armed = false;
};

TEST_F(PointerEvents, TouchLostWhileItsObjectIsDestroyedIsSafe) {
    auto* destroyer = canvas->GetGameObject().AddComponent<LateDestroyer>();
    destroyer->target = &other->GetGameObject();
    // There is no matching release: the touch has to be still down when its object goes away.
    input->Press(CenterOf(other));
    Frames(1);
    destroyer->armed = true;
    Frames(1);       // hit again, then destroyed at the end of the frame
    Input::Reset();  // the finger vanishes without an end
    Frames(2);
    EXPECT_EQ(otherClicks, 0);
    // The event system has to drop its record of a finger that disappeared without an end event; a
    // record left behind would still refer to the destroyed button.
    EXPECT_EQ(EventSystem::Current()->Pointer(0), nullptr);
}

TEST_F(PointerEvents, PressTintsTheButtonWithoutTouchingItsColour) {
    auto* image = other->GetGameObject().GetComponent<Image>();
    // A colour with an alpha of 0.2 would show at once if the tint were written into the image's
    // own colour instead of being kept apart.
    image->SetColor(Color(1, 0, 0, 0.2f));
    input->Press(CenterOf(other));
    Frames(1);
    EXPECT_EQ(image->Tint(), Selectable::kPressedTint);
    EXPECT_EQ(image->GetColor(), Color(1, 0, 0, 0.2f));
    input->Release(CenterOf(other));
    Frames(1);
    EXPECT_EQ(image->Tint(), Selectable::kNormalTint);
}

TEST_F(PointerEvents, LockedGroupShowsTheDisabledLookByTheNextFrame) {
    auto* image = other->GetGameObject().GetComponent<Image>();
    auto* group = other->GetGameObject().AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    // The tint is checked after a step, since the new look is promised by the next frame and not
    // at the moment of the call.
    Frames(1);
    EXPECT_EQ(image->Tint(), Selectable::kDisabledTint);
    group->SetInteractable(true);
    Frames(1);
    EXPECT_EQ(image->Tint(), Selectable::kNormalTint);
}

TEST_F(PointerEvents, TwoFingersPressTwoButtons) {
    // Both presses come in frame 0 and both releases in frame n. Only the finger ids keep the two
    // gestures apart, and each has to click the button it pressed.
    int n = input->Press(CenterOf(button), 0, 0);
    input->Press(CenterOf(other), 0, 1);
    input->Release(CenterOf(button), n, 0);
    input->Release(CenterOf(other), n, 1);
    Play();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(otherClicks, 1);
}

}  // namespace
