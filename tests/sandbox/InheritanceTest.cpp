// A child's inheritance: where each value comes from by the draw, the size mutation, and
// what every child gets whatever the draws.

#include <set>

#include "CellDishFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

namespace petri::sandbox::testing {
namespace {

// One draw is given to both functions, which may answer differently.
struct PickCase {
    float draw;
    Inheritance blend;
    Inheritance scale;
};
void PrintTo(const PickCase& c, std::ostream* os) { *os << "draw " << c.draw; }

class InheritancePick : public ::testing::TestWithParam<PickCase> {};

// Both functions change at 0.4 and at 0.7. Only PickScale has a further step at 0.97, where the
// father's share gives way to mutation.
TEST_P(InheritancePick, ThresholdsSplitTheDraw) {
    EXPECT_EQ(PickBlend(GetParam().draw), GetParam().blend);
    EXPECT_EQ(PickScale(GetParam().draw), GetParam().scale);
}

// Each threshold is tried just below and exactly on it: the value itself belongs to the upper
// branch, so 0.3999 gives Average and 0.4 gives Mother. The tests are named by index because a
// decimal point is not allowed in a GoogleTest name.
INSTANTIATE_TEST_SUITE_P(
    Sandbox, InheritancePick,
    ::testing::Values(PickCase{0.0f, Inheritance::Average, Inheritance::Average},
                      PickCase{0.3999f, Inheritance::Average, Inheritance::Average},
                      PickCase{0.4f, Inheritance::Mother, Inheritance::Mother},
                      PickCase{0.6999f, Inheritance::Mother, Inheritance::Mother},
                      PickCase{0.7f, Inheritance::Father, Inheritance::Father},
                      PickCase{0.9699f, Inheritance::Father, Inheritance::Father},
                      PickCase{0.97f, Inheritance::Father, Inheritance::Mutation},
                      PickCase{1.0f, Inheritance::Father, Inheritance::Mutation}),
    [](const auto& info) { return "draw" + std::to_string(info.index); });

class Children : public CellDish {
protected:
    void SetUp() override {
        // Has to come first: main and the templates used below are set there.
        CellDish::SetUp();
        main->lifeRandom = {0.5f, 2.0f};
        // The parents differ in every value that is checked, so a child's value tells its source.
        // With sizes 1 and 2, for example, 1.5 can only be the average.
        mother = &Spawn(plain, false, 10.0f, 1.0f);
        father = &Spawn(plain, true, 10.0f, 2.0f);
        mother->birthRate = {1.0f, 1.0f};
        father->birthRate = {3.0f, 3.0f};
        // Set after both spawns, since spawning the father steps a frame in which the mother would
        // already move.
        mother->rig->SetVelocity(Vec3(1.0f, 0, 0));
        father->rig->SetVelocity(Vec3(0, 3.0f, 0));
    }
    Cell* mother = nullptr;
    Cell* father = nullptr;
};

TEST_F(Children, EveryValueComesFromAnAllowedSourceAndEveryBranchShows) {
    std::set<std::string> birthSources, scaleSources, velocitySources;
    int infected = 0;
    // Enough for the rarest branch to show: a size mutation has a share of about 3%, so some 12
    // are expected in 400 children.
    constexpr int kChildren = 400;
    for (int i = 0; i < kChildren; ++i) {
        // No frame is stepped inside the loop, so each child is seen with the values it was given,
        // before it ages or grows.
        GameObject* go = main->CreateChild(*mother, *father);
        ASSERT_NE(go, nullptr);
        Cell& child = *go->GetComponent<Cell>();
        // birthRate: the average (2), the mother's (1) or the father's (3).
        const float b = child.birthRate.x;
        // Both parents have equal ends, so unequal ends in the child would mean that each end was
        // drawn from a different source.
        ASSERT_EQ(child.birthRate.x, child.birthRate.y);
        if (b == 2.0f) birthSources.insert("average");
        else if (b == 1.0f) birthSources.insert("mother");
        else if (b == 3.0f) birthSources.insert("father");
        else ADD_FAILURE() << "birthRate " << b;

        // The named sources are tried before the mutation range, which runs from 2 to 4.5: the
        // parents' sizes added up to 3, times two thirds to one and a half. A size of exactly 2
        // therefore counts as the father's.
        const Vec3 s = go->GetTransform().LocalScale();
        if (s == Vec3(1.5f)) scaleSources.insert("average");
        else if (s == Vec3(1.0f)) scaleSources.insert("mother");
        else if (s == Vec3(2.0f)) scaleSources.insert("father");
        else if (s.x >= 3.0f * 0.6666667f - 1e-4f && s.x <= 4.5f + 1e-4f && s.x == s.y)
            scaleSources.insert("mutation");
        else ADD_FAILURE() << "scale " << s.x << "," << s.y << "," << s.z;
        // Mass follows the length of the scale vector: a child of size 2 weighs 2√3, about 3.46.
        EXPECT_FLOAT_EQ(child.rig->GetMass(), glm::length(s));

        // Exact comparison works because the parents' speeds and their halves have no rounding
        // error in a float.
        const Vec3 v = child.rig->GetVelocity();
        if (v == Vec3(0.5f, 1.5f, 0)) velocitySources.insert("average");
        else if (v == Vec3(1, 0, 0)) velocitySources.insert("mother");
        else if (v == Vec3(0, 3, 0)) velocitySources.insert("father");
        else ADD_FAILURE() << "velocity " << v.x << "," << v.y;

        EXPECT_EQ(child.model, plain);
        EXPECT_EQ(child.hunger, 1.0f);
        EXPECT_EQ(child.age, 0.0f);
        // lifeRandom is 0.5 to 2 here, so a kind with life 100 gives children between 50 and 200.
        EXPECT_GE(child.life, plainValues.life * 0.5f);
        EXPECT_LE(child.life, plainValues.life * 2.0f);
        infected += child.virus ? 1 : 0;
    }
    EXPECT_EQ(birthSources.size(), 3u);
    EXPECT_EQ(scaleSources.size(), 4u);
    EXPECT_EQ(velocitySources.size(), 3u);
    // About 2% are born infected.
    EXPECT_GT(infected, 0);
    // At 2% about 8 are expected, so a limit of 40 leaves wide room for chance.
    EXPECT_LT(infected, kChildren / 10);
}

TEST_F(Children, NoChildOutgrowsTheBoundWhateverItsParents) {
    // The mother's width of 3 is over this bound and the father's 2 is under it, so both outcomes
    // occur. Her shape is scaled by 2.5 / 3, which makes (3, 2, 3) into (2.5, 1.667, 2.5).
    main->maxChildScale = 2.5f;
    SetSize(*mother, Vec3(3.0f, 2.0f, 3.0f));
    SetSize(*father, Vec3(2.0f, 2.0f, 2.0f));
    bool bounded = false;
    for (int i = 0; i < 200; ++i) {
        GameObject* go = main->CreateChild(*mother, *father);
        const Vec3 s = go->GetTransform().LocalScale();
        EXPECT_LE(std::max(s.x, std::max(s.y, s.z)), 2.5f + 1e-5f);
        // Shrunk as a whole, so the shape of what it inherited is kept.
        EXPECT_NEAR(s.x / s.y, s.z / s.y, 1e-5f);
        // The mass must follow the size after the bound is applied, not the one first inherited.
        EXPECT_FLOAT_EQ(go->GetComponent<Cell>()->rig->GetMass(), glm::length(s));
        // Remembers whether the bound was really met, since the checks above would also pass if no
        // child had needed shrinking.
        bounded = bounded || s == Vec3(2.5f, 2.5f * 2.0f / 3.0f, 2.5f);
    }
    EXPECT_TRUE(bounded);  // the mother's shape, brought down to the bound
}

// The pitch is the length of the flash's scale divided by 5, plus 0.7. For parents of size 1 and 2
// that is 5.196 / 5 + 0.7, about 1.74, so larger parents sound higher.
TEST_F(Children, EachChildSoundsOnceAtAPitchSetByTheFlashSize) {
    engine::AudioSystem::Ensure(engine);
    auto* source = main->GetGameObject().AddComponent<engine::AudioSource>();
    main->a_copulate = source;
    main->c_copulate = engine::AudioClip::Create("blip", std::vector<float>(4410, 0.1f));
    // Silent beforehand, so the playing seen after CreateChild is its doing.
    EXPECT_FALSE(source->IsPlaying());
    main->CreateChild(*mother, *father);
    EXPECT_TRUE(source->IsPlaying());
    // Flash scale (1,1,1) + (2,2,2): length 3√3.
    EXPECT_NEAR(source->GetPitch(), 3.0f * std::sqrt(3.0f) / 5.0f + 0.7f, 1e-5f);
    // A flash for it sits where the child is, as large as both parents together.
    ASSERT_EQ(main->effect->GetTransform().ChildCount(), 1u);
    EXPECT_EQ(main->effect->GetTransform().GetChild(0)->LocalScale(), Vec3(3.0f));
}

TEST_F(Children, AChildAppearsBetweenItsParentsAndGrowsIntoTheInheritedSize) {
    // These replace the places given by Spawn. The midpoint, (1, 2, 1), differs from both parents
    // on each axis.
    mother->GetTransform().SetLocalPosition(Vec3(-2, 1, 0));
    father->GetTransform().SetLocalPosition(Vec3(4, 3, 2));
    GameObject* go = main->CreateChild(*mother, *father);
    EXPECT_EQ(go->GetTransform().LocalPosition(), Vec3(1, 2, 1));
    EXPECT_EQ(go->GetTransform().Parent(), &ground->GetTransform());
    // Read before the first frame, in which a new cell shrinks to nothing and starts to grow.
    const Vec3 inherited = go->GetTransform().LocalScale();
    Step();
    Cell& child = *go->GetComponent<Cell>();
    // The inherited size is kept in `scale` while the transform is still small.
    EXPECT_EQ(child.scale, inherited);
    StepSeconds(1.1f);
    // Growth stops at nine tenths of the inherited size: a child that inherits 1.5 stands at 1.35
    // here.
    EXPECT_NEAR(child.CurrentScale().x, inherited.x * 0.9f, 1e-4f);
    // The child starts white and takes on its kind's colour.
    EXPECT_TRUE(SameColor(child.BodyMaterial()->GetColor(), plainValues.tint));
}

}  // namespace
}  // namespace petri::sandbox::testing
