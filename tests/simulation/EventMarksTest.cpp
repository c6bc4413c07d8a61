// Marks in the dish where one unit attacks, poisons, infects or engulfs another, where a
// unit is born and where one dies: from a fixed pool, apart from the bursts, silent, and
// drawing nothing from the game's random source.

#include "MainSceneFixture.h"
#include "simulation/EventMarks.h"

namespace petri::testing {
namespace {

class Marks : public MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        UnitProperty hunter = CalmDesign("31");
        UnitProperty prey = CalmDesign("32");
        prey.smellType = UnitSignal::Delta;
        Select({hunter, prey});
        Load(40);
        StartRun();
        Step(20);  // grown in
        marks = gm().eventMarks.Get();
        ASSERT_NE(marks, nullptr);
    }
    MicroBehaviour* OneOf(const std::string& id) {
        for (MicroBehaviour* mb : Units())
            if (mb->unitProperty.id == id && !mb->unitProperty.dead) return mb;
        return nullptr;
    }
    // The kinds of the marks showing, and whether one of `kind` sits at `where`.
    bool ShowsAt(MarkKind kind, const Vec3& where) {
        for (std::size_t i = 0; i < marks->marks.size(); ++i) {
            GameObject* go = marks->marks[i].Get();
            if (go && go->IsActiveSelf() && marks->KindAt(i) == kind &&
                glm::distance(go->GetTransform().LocalPosition(), where) < 1e-3f)
                return true;
        }
        return false;
    }
    bool ShowsAny(MarkKind kind) {
        for (std::size_t i = 0; i < marks->marks.size(); ++i)
            if (marks->marks[i]->IsActiveSelf() && marks->KindAt(i) == kind) return true;
        return false;
    }
    EventMarks* marks = nullptr;
};

struct ContactCase {
    const char* name;
    Interaction attack;
    bool virus;
    MarkKind kind;
};

class MarkOfAContact : public Marks, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(MarkOfAContact, ShowsWhereTheTargetIs) {
    const ContactCase& c = GetParam();
    MicroBehaviour* a = OneOf("31");
    MicroBehaviour* b = OneOf("32");
    ASSERT_TRUE(a && b);
    a->unitProperty.attackType = c.attack;
    a->unitProperty.huntType = UnitSignal::Delta;
    a->unitProperty.size = 0.9f;  // large enough to engulf
    b->unitProperty.immunity = 0.0f;
    if (c.virus) a->unitProperty.type = UnitType::Virus;
    const Vec3 at = b->GetTransform().LocalPosition();
    a->HandleTouchEvent(b);
    EXPECT_TRUE(ShowsAt(c.kind, at));
}

INSTANTIATE_TEST_SUITE_P(
    Contacts, MarkOfAContact,
    ::testing::Values(ContactCase{"attack", Interaction::Destruction, false, MarkKind::Attack},
                      ContactCase{"poison", Interaction::Toxin, false, MarkKind::Poison},
                      ContactCase{"infect", Interaction::DNADamage, true, MarkKind::Infect},
                      ContactCase{"engulf", Interaction::Phagocytosis, false, MarkKind::Engulf}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Marks, ASplitMarksItsBirthsButNoDeathAndAKilledUnitItsDeath) {
    MicroBehaviour* parent = OneOf("31");
    ASSERT_NE(parent, nullptr);
    parent->unitProperty.maturity = true;
    parent->unitProperty.energy = DataCenter::maxEnergy;
    parent->ReprodeceSelf();
    EXPECT_TRUE(ShowsAny(MarkKind::Birth));
    EXPECT_FALSE(ShowsAny(MarkKind::Death)) << "a unit that split did not die";

    MicroBehaviour* victim = OneOf("32");
    ASSERT_NE(victim, nullptr);
    const Vec3 at = victim->GetTransform().LocalPosition();
    victim->Die();
    EXPECT_TRUE(ShowsAt(MarkKind::Death, at));
}

TEST_F(Marks, MarksComeFromTheirOwnPoolAndFadeAway) {
    // Not among the bursts, and made with the scene: a storm of events reuses the pool.
    EXPECT_NE(marks->GetTransform().Parent(), &gm().effectRoot->GetTransform());
    const std::size_t pool = marks->marks.size();
    const std::size_t children = marks->GetTransform().ChildCount();
    for (std::size_t i = 0; i < pool * 3 + 1; ++i)
        marks->Show(static_cast<MarkKind>(i % 6), Vec3(static_cast<float>(i % 7), 0, 0), 0.5f);
    EXPECT_EQ(marks->GetTransform().ChildCount(), children);
    EXPECT_EQ(marks->Showing(), pool);
    // The newest took the place of the oldest.
    EXPECT_EQ(marks->KindAt(0), static_cast<MarkKind>((pool * 3) % 6));
    StepSeconds(marks->lifetime + 0.1f);
    EXPECT_EQ(marks->Showing(), 0u);
    for (const auto& m : marks->marks) EXPECT_FALSE(m->IsActiveSelf());
}

TEST_F(Marks, MarksAreSilentAndDrawNoRandomNumber) {
    gm().effectAudio->Stop();
    engine::Random::Seed(99);
    const std::uint64_t expected = engine::Random::Next();
    engine::Random::Seed(99);
    for (int i = 0; i < 200; ++i) marks->Show(MarkKind::Death, Vec3(1, 2, 0), 0.4f);
    marks->Update();
    EXPECT_EQ(engine::Random::Next(), expected);
    EXPECT_FALSE(gm().effectAudio->IsPlaying());
}

}  // namespace
}  // namespace petri::testing
