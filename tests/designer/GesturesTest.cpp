// Press and slide on the size and speed rows, and the model strip's slide and snap, with
// a scripted finger on the triggers where they are drawn.

#include "DesignerFixture.h"

namespace petri::testing {
namespace {

class Gestures : public DesignerTest {
protected:
    Vec2 SizeTrigger() { return CentreOf(*TriggerOf(panel().Text_Size)); }
    Vec2 SpeedTrigger() { return CentreOf(*TriggerOf(panel().Text_Speed)); }
    Vec2 Strip() { return CentreOf(*panel().TriggerSlide); }
    static GameObject* TriggerOf(const engine::Handle<engine::Text>& value) {
        return &value->GetTransform().Parent()->GetChild(4)->GetGameObject();
    }
    static float AlphaOf(GameObject* trigger) {
        return trigger->GetComponent<engine::Image>()->GetColor().a;
    }

    /// Puts a finger down at `p` and keeps it there for `frames` frames (the press frame
    /// included), without lifting it.
    void Hold(Vec2 p, int frames) {
        input->Press(p);
        Step(frames);
    }
    /// Moves the held finger by `dx` pixels in one frame.
    void MoveBy(Vec2& p, float dx) {
        p.x += dx;
        input->Move(p);
        Step();
    }
    void Lift(Vec2 p) {
        input->Release(p);
        Step();
    }
};

TEST_F(Gestures, ShortHoldsAddUpAcrossTouchesUntilTheRowArms) {
    OpenStored(StoredDesign("31"));
    const Vec2 p = SizeTrigger();
    Hold(p, 14);
    Lift(p);  // the release frame still counts: 15 frames, 0.25 s
    EXPECT_FALSE(panel().pressed);
    EXPECT_NEAR(panel().PressTime, 0.25f, 1e-4f);
    Hold(p, 2);
    EXPECT_FALSE(panel().pressed);
    Step();  // 0.05 s on the second touch
    EXPECT_TRUE(panel().pressed);
    EXPECT_EQ(panel().PressTime, 0.0f);
    EXPECT_EQ(panel().currentTrigger.Get(), TriggerOf(panel().Text_Size));
    EXPECT_FALSE(panel().propertyScroll->Vertical());
    Lift(p);
    EXPECT_FALSE(panel().pressed);
}

TEST_F(Gestures, SlidingTheArmedSizeRowFollowsTheFingerWithHapticTicks) {
    OpenStored(StoredDesign("32"));  // size 0.5
    panel().slideSize = 0.01f;
    Vec2 p = SizeTrigger();
    Hold(p, 18);
    ASSERT_TRUE(panel().pressed);
    const int ticks = HapticCount();
    MoveBy(p, 20.0f);
    EXPECT_NEAR(panel().currentSize, 0.3f, 1e-6f);
    EXPECT_EQ(panel().Text_Size->GetText(), "0.30");
    EXPECT_NEAR(BarOf(panel().Text_Size, 3), 0.3f, 1e-6f);
    EXPECT_NEAR(panel().currentUnit->GetTransform().LocalScale().x, 0.15f, 1e-6f);
    EXPECT_EQ(HapticCount(), ticks + 1);
    EXPECT_EQ(engine::Haptics::Recorded().back(), engine::HapticImpact::Medium);
    MoveBy(p, 5.0f);
    EXPECT_NEAR(panel().currentSize, 0.25f, 1e-6f);
    EXPECT_EQ(panel().Text_Size->GetText(), "0.25");
    EXPECT_EQ(HapticCount(), ticks + 1);
    Lift(p);
    // Released, the model goes back to half the size.
    EXPECT_NEAR(panel().currentUnit->GetTransform().LocalScale().x, 0.125f, 1e-6f);
}

struct SizeSlide {
    float dx;
    const char* shown;
};
void PrintTo(const SizeSlide& c, std::ostream* os) { *os << "slide " << c.dx << " px shows " << c.shown; }

class SizeSlideBounds : public Gestures, public ::testing::WithParamInterface<SizeSlide> {};

TEST_P(SizeSlideBounds, DraggingRightGrowsTheSizeWithinItsBounds) {
    OpenStored(StoredDesign("33"));  // size 0.5, the scene's own slide factor
    Vec2 p = SizeTrigger();
    Hold(p, 18);
    ASSERT_TRUE(panel().pressed);
    MoveBy(p, GetParam().dx);
    EXPECT_EQ(panel().Text_Size->GetText(), GetParam().shown);
    Lift(p);
    EXPECT_EQ(panel().Text_Size->GetText(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Drags, SizeSlideBounds,
                         ::testing::Values(SizeSlide{50.0f, "0.70"}, SizeSlide{-50.0f, "0.30"},
                                           SizeSlide{400.0f, "1.00"}, SizeSlide{-400.0f, "0.10"}));

TEST_F(Gestures, SpeedTicksComeAtEveryWholeUnitFromTheLastTick) {
    UnitProperty up = StoredDesign("34");
    up.maxSpeed = 5.0f;
    OpenStored(up);
    panel().slideSpeed = -0.25f;
    Vec2 p = SpeedTrigger();
    Hold(p, 18);
    ASSERT_TRUE(panel().pressed);
    const int ticks = HapticCount();
    MoveBy(p, 3.0f);
    EXPECT_FLOAT_EQ(panel().currentSpeed, 5.75f);
    EXPECT_EQ(HapticCount(), ticks);
    MoveBy(p, 1.0f);
    EXPECT_FLOAT_EQ(panel().currentSpeed, 6.0f);
    EXPECT_EQ(panel().Text_Speed->GetText(), "6.00");
    EXPECT_EQ(HapticCount(), ticks + 1);
    Lift(p);
}

TEST_F(Gestures, ASlowSpeedIsBroughtIntoBoundsByAnySlide) {
    UnitProperty up = StoredDesign("35");
    up.maxSpeed = 0.37f;
    OpenStored(up);
    Vec2 p = SpeedTrigger();
    Hold(p, 18);
    // The frame that arms the row already slides it, by nothing: up to the minimum.
    ASSERT_TRUE(panel().pressed);
    EXPECT_FLOAT_EQ(panel().currentSpeed, DataCenter::minSpeed);
    EXPECT_EQ(panel().Text_Speed->GetText(), "1.00");
    Lift(p);
}

TEST_F(Gestures, ArmingAndReleasingWithoutMovingKeepsTheValue) {
    OpenStored(StoredDesign("36"));
    GameObject* trigger = TriggerOf(panel().Text_Size);
    const Vec2 p = SizeTrigger();
    Hold(p, 18);
    ASSERT_TRUE(panel().pressed);
    StepSeconds(0.15f);
    EXPECT_NEAR(AlphaOf(trigger), 0.3f, 1e-4f);
    EXPECT_FALSE(panel().propertyScroll->Vertical());
    Lift(p);
    StepSeconds(0.15f);
    EXPECT_NEAR(AlphaOf(trigger), 0.0f, 1e-4f);
    EXPECT_TRUE(panel().propertyScroll->Vertical());
    EXPECT_FLOAT_EQ(panel().currentSize, 0.5f);
    EXPECT_EQ(panel().Text_Size->GetText(), "0.50");
}

// The strip snaps by at most one model: dragged at least 2 units it moves on, else it
// springs back.
struct StripDrag {
    int startIndex;
    float dxPixels;  // with 0.5 units per pixel
    int endIndex;
};
void PrintTo(const StripDrag& c, std::ostream* os) { *os << "model " << c.startIndex << " dragged " << c.dxPixels << " px ends at " << c.endIndex; }

class StripSnap : public Gestures, public ::testing::WithParamInterface<StripDrag> {};

TEST_P(StripSnap, MovesByAtMostOneModel) {
    UnitProperty up = StoredDesign("37");
    up.unitIndex = GetParam().startIndex;
    OpenStored(up);
    panel().slideUnitSpeed = 0.5f;
    Vec2 p = Strip();
    input->Press(p);
    Step();
    MoveBy(p, GetParam().dxPixels);
    EXPECT_NEAR(panel().Ground->GetTransform().LocalPosition().x,
                -4.0f * GetParam().startIndex + GetParam().dxPixels * 0.5f, 1e-4f);
    Lift(p);
    StepSeconds(0.3f);
    EXPECT_EQ(panel().UnitIndex, GetParam().endIndex);
    EXPECT_FLOAT_EQ(panel().groundStartPos.x, -4.0f * GetParam().endIndex);
    EXPECT_NEAR(panel().Ground->GetTransform().LocalPosition().x, -4.0f * GetParam().endIndex, 1e-4f);
    EXPECT_EQ(panel().currentUnit.Get(),
              panel().UnitModelList[static_cast<std::size_t>(GetParam().endIndex)].Get());
}

INSTANTIATE_TEST_SUITE_P(
    Drags, StripSnap,
    ::testing::Values(StripDrag{1, 3.8f, 1},   // 1.9 right springs back
                      StripDrag{1, 4.0f, 0},   // 2.0 right: the previous model
                      StripDrag{0, 8.0f, 0},   // no model before the first
                      StripDrag{1, -4.0f, 2},  // 2.0 left: the next model
                      StripDrag{2, -6.0f, 2},  // 3 left on the last model springs back
                      StripDrag{0, 30.0f, 0},  // far right from the first: back
                      StripDrag{2, 30.0f, 1}));  // far right: still only one model

TEST_F(Gestures, TheMouseDrivesTheSameGesturesAsAFinger) {
    OpenStored(StoredDesign("39"));  // size 0.5
    panel().slideSize = 0.01f;
    constexpr int kMouse = -1;
    Vec2 p = SizeTrigger();
    input->Press(p, 0, kMouse);
    Step(18);
    ASSERT_TRUE(panel().pressed);
    p.x -= 10.0f;
    input->Move(p, 0, kMouse);
    Step();
    EXPECT_EQ(panel().Text_Size->GetText(), "0.60");
    input->Release(p, 0, kMouse);
    Step();
    EXPECT_FALSE(panel().pressed);
    // And the strip follows a mouse drag.
    panel().slideUnitSpeed = 0.5f;
    Vec2 s = Strip();
    input->Press(s, 0, kMouse);
    Step();
    s.x -= 4.0f;
    input->Move(s, 0, kMouse);
    Step();
    input->Release(s, 0, kMouse);
    StepSeconds(0.3f);
    EXPECT_EQ(panel().UnitIndex, 2);
}

TEST_F(Gestures, ATouchOffEveryTriggerOnlyRecordsWhereItEnded) {
    OpenStored(StoredDesign("38"));
    const Vec3 ground = panel().Ground->GetTransform().LocalPosition();
    const Vec2 header = CentreOf(*panel().HeadArea) + Vec2(0.0f, 100.0f);
    Tap(header);
    EXPECT_EQ(panel().touchEndPos, Vec3(header, 0.0f));
    EXPECT_FALSE(panel().slideArea);
    EXPECT_FALSE(panel().pressed);
    EXPECT_EQ(panel().Ground->GetTransform().LocalPosition(), ground);
}

}  // namespace
}  // namespace petri::testing
