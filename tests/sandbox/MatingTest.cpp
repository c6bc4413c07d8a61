// Mating on contact: who may start it, the age rule, the litter loop and the flash.

#include "CellDishFixture.h"
#include "engine/render/Material.h"

namespace petri::sandbox::testing {
namespace {

// Calls Copulate directly on pairs of cells, or lets physics bring them together, and reads the
// result from the number of children under the ground and from the male's pregnant timer. Most
// tests start from a male and a female of age 10, a pair that mates, and then change one
// condition. Children are counted after the spawning and before the mating, so the difference is
// the litter alone. The last tests follow the visible side: the white flash of both bodies and the
// effect object that plays and goes.
class Mating : public CellDish {};

TEST_F(Mating, OnlyTheMalesContactStartsIt) {
    Cell& male = Spawn(plain, true, 10.0f);
    Cell& female = Spawn(plain, false, 10.0f);
    const std::size_t before = Children();

    // The female's call comes first: had it started a mating, the count would already differ here,
    // before the male's own call is tried.
    female.Copulate(male);
    EXPECT_EQ(Children(), before);
    EXPECT_LE(female.pregnant, 0.0f);

    male.Copulate(female);
    EXPECT_EQ(Children(), before + 1);
    EXPECT_GE(male.pregnant, plainValues.pregnantRate.x);
    EXPECT_LE(male.pregnant, plainValues.pregnantRate.y);
    // The mother does not pause: the pause belongs to the male that started it.
    EXPECT_LE(female.pregnant, 0.0f);
}

TEST_F(Mating, TwoMalesOrTwoFemalesNeverMate) {
    Cell& a = Spawn(plain, true, 10.0f);
    Cell& b = Spawn(plain, true, 10.0f);
    Cell& c = Spawn(plain, false, 10.0f);
    Cell& d = Spawn(plain, false, 10.0f);
    const std::size_t before = Children();
    a.Copulate(b);
    b.Copulate(a);
    c.Copulate(d);
    d.Copulate(c);
    EXPECT_EQ(Children(), before);
}

TEST_F(Mating, AgeExactlyPregnantAgeMatesButDoesNotYetGrow) {
    // MatingBlocked takes 0.01 off the same age and gets no child, so the two tests together pin
    // the limit from both sides.
    Cell& male = Spawn(plain, true, plainValues.pregnantAge);
    Cell& female = Spawn(plain, false, plainValues.pregnantAge);
    const std::size_t before = Children();
    male.Copulate(female);
    EXPECT_EQ(Children(), before + 1);

    // The growth step wants the age past pregnantAge: the first frame leaves the cell
    // young, the next one (age now past it) moves it to the default layer once.
    Cell& youngster = Spawn(plain, false, 0.0f, 0.5f);
    // Set after Spawn, so that the next Step begins with the age exactly on the limit.
    youngster.age = youngster.pregnantAge;
    Step();
    EXPECT_EQ(youngster.GetGameObject().GetLayer(), kYoungLayer);
    EXPECT_FLOAT_EQ(youngster.CurrentScale().x, 0.5f);
    Step();
    EXPECT_EQ(youngster.GetGameObject().GetLayer(), 0);
    youngster.scale = Vec3(0.5f);
    StepSeconds(2.1f);
    EXPECT_NEAR(youngster.CurrentScale().x, 0.5f, 1e-4f);
}

TEST_F(Mating, ComingOfAgeGrowsToFullSizeOnce) {
    Cell& cell = Spawn(plain, true, 0.0f, 0.9f);
    // The shown size starts at 0.9 and the full size is 1.2, so reaching 1.2 proves that the
    // growth ran.
    cell.scale = Vec3(1.2f);
    cell.age = cell.pregnantAge + 0.5f;
    StepSeconds(2.1f);
    EXPECT_EQ(cell.GetGameObject().GetLayer(), 0);
    EXPECT_NEAR(cell.CurrentScale().y, 1.2f, 1e-4f);
    // Already adult: a later change of size is not undone by another growth.
    SetSize(cell, Vec3(0.7f));
    StepSeconds(1.0f);
    EXPECT_NEAR(cell.CurrentScale().y, 0.7f, 1e-4f);
}

// The two ends of birthRate bound the random draw. Equal ends fix it, which makes the expected
// number of children exact.
struct LitterCase {
    const char* name;
    Vec2 birthRate;
    std::size_t children;
};
// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const LitterCase& c, std::ostream* os) { *os << c.name; }

// The fixture already brings in ::testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would add a second Test base.
class Litter : public CellDish, public ::testing::WithParamInterface<LitterCase> {};

TEST_P(Litter, SizeFollowsTheFreshDrawOnEveryPass) {
    Cell& male = Spawn(plain, true, 10.0f);
    Cell& female = Spawn(plain, false, 10.0f);
    // The range is set on the male, because his call makes the litter.
    male.birthRate = GetParam().birthRate;
    const std::size_t before = Children();
    male.Copulate(female);
    EXPECT_EQ(Children() - before, GetParam().children);
    // The mating itself happened whatever the litter: the male pauses.
    EXPECT_GT(male.pregnant, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Sandbox, Litter,
    ::testing::Values(LitterCase{"NothingAboveZero", {-1.0f, 0.0f}, 0},
                      LitterCase{"ExactlyZero", {0.0f, 0.0f}, 0},
                      LitterCase{"OneChild", {0.5f, 0.5f}, 1},
                      LitterCase{"ExactlyOneIsStillOne", {1.0f, 1.0f}, 1},
                      LitterCase{"ThreeChildren", {2.5f, 2.5f}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// prepare is a plain function pointer, so the lambdas in the table must capture nothing. They get
// both cells and spoil one thing.
struct BlockCase {
    const char* name;
    void (*prepare)(Cell& male, Cell& female);
};
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class MatingBlocked : public CellDish, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(MatingBlocked, NoChildAndNoPause) {
    Cell& male = Spawn(plain, true, 10.0f);
    Cell& female = Spawn(plain, false, 10.0f);
    GetParam().prepare(male, female);
    const std::size_t before = Children();
    // Read after prepare, since one case sets the pause to 0.5 itself. No frame runs before the
    // comparison, so the timer cannot count down and exact equality holds.
    const float pause = male.pregnant;
    male.Copulate(female);
    EXPECT_EQ(Children(), before);
    EXPECT_EQ(male.pregnant, pause);
}

// Each case breaks a single condition of a pair that would otherwise mate, so a failure names the
// check that was lost. Add a case here for each new condition.
INSTANTIATE_TEST_SUITE_P(
    Sandbox, MatingBlocked,
    ::testing::Values(
        BlockCase{"MaleInfected", [](Cell& m, Cell&) { m.virus = true; }},
        BlockCase{"FemaleInfected", [](Cell&, Cell& f) { f.virus = true; }},
        BlockCase{"FemaleDead", [](Cell&, Cell& f) { f.dead = true; }},
        BlockCase{"OtherKind", [](Cell&, Cell& f) { f.model = nullptr; }},
        BlockCase{"MaleStillPaused", [](Cell& m, Cell&) { m.pregnant = 0.5f; }},
        BlockCase{"FemaleTooYoung", [](Cell& m, Cell& f) { f.age = m.pregnantAge - 0.01f; }},
        BlockCase{"MaleTooYoung", [](Cell& m, Cell&) { m.age = m.pregnantAge - 0.01f; }},
        BlockCase{"NoChance", [](Cell& m, Cell&) { m.copulateRate = 0.0f; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Mating, BothPartnersFlashWhiteAndReturnToTheirColour) {
    Cell& male = Spawn(plain, true, 10.0f);
    Cell& female = Spawn(plain, false, 10.0f);
    const engine::Color tint = plainValues.tint;
    // Both bodies get a known colour first, because the flash must lead back to the colour it
    // started from.
    male.BodyMaterial()->SetColor(tint);
    female.BodyMaterial()->SetColor(tint);
    male.Copulate(female);
    // No frame has run since the call, so the white must be set inside Copulate itself and not by
    // a later update.
    EXPECT_EQ(male.BodyMaterial()->GetColor(), engine::Color::White());
    EXPECT_EQ(female.BodyMaterial()->GetColor(), engine::Color::White());
    StepSeconds(1.1f);
    EXPECT_TRUE(SameColor(male.BodyMaterial()->GetColor(), tint));
    EXPECT_TRUE(SameColor(female.BodyMaterial()->GetColor(), tint));
}

TEST_F(Mating, ARealContactOfMaleAndFemaleMakesAChildWithAFlash) {
    Cell& male = Spawn(plain, true, 10.0f);
    Cell& female = Spawn(plain, false, 10.0f);
    // The centres start 3 units apart and close at 6 units a second, so they would meet within 0.5
    // s and the bodies touch sooner. The rest of the second leaves time for the 0.4 s flash to
    // end.
    male.GetTransform().SetLocalPosition(Vec3(-1.5f, 0, 0));
    female.GetTransform().SetLocalPosition(Vec3(1.5f, 0, 0));
    male.rig->SetVelocity(Vec3(3.0f, 0, 0));
    female.rig->SetVelocity(Vec3(-3.0f, 0, 0));
    const std::size_t before = Children();
    StepSeconds(1.0f);
    ASSERT_EQ(Children(), before + 1);
    // Indices start at 0 and the newborn is added last, so the old count is its index.
    engine::Transform* child = ground->GetTransform().GetChild(before);
    EXPECT_EQ(child->GetGameObject().GetComponent<Cell>()->model, plain);
    EXPECT_GT(male.pregnant, 0.0f);
    // The flash sits under the effect parent while it plays, and goes after 0.4 s.
    EXPECT_EQ(main->effect->GetTransform().ChildCount(), 0u);
}

TEST_F(Mating, TheFlashDoublesAndFadesThenGoes) {
    GameObject* f = engine::Instantiate(*flash, &main->effect->GetTransform());
    f->GetTransform().SetLocalScale(Vec3(2.0f));
    engine::Handle<GameObject> handle(f);
    auto* material = f->GetComponent<engine::MeshRenderer>()->GetMaterial();
    // 0.2 s is half of the flash's 0.4 s, so it must be larger and fainter but still there. The
    // next 0.25 s brings the total to 0.45 s, past its end.
    StepSeconds(0.2f);
    EXPECT_GT(f->GetTransform().LocalScale().x, 2.0f);
    EXPECT_LT(material->GetColor().a, 0.7f);
    StepSeconds(0.25f);
    EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace petri::sandbox::testing
