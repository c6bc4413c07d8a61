// The first population: how many of each kind, and the eight set-up steps of each cell.

#include <map>

#include "CellDishFixture.h"

namespace petri::sandbox::testing {
namespace {

// Fills the dish through main->Create and checks the first population against the counts and
// ranges set here. The base set-up must run first, because it provides the main object whose
// fields are then overwritten. The tests reach the new cells as children of the ground and compare
// each with its template, the random ranges and plainValues.
class Spawning : public CellDish {
protected:
    void SetUp() override {
        CellDish::SetUp();
        // One count for each template, in order: 6 plain, 0 other and 3 carnivore. The zero proves
        // that a kind can be left out in the middle of the list.
        main->cellNumbers = {6, 0, 3};
        main->sizeRandom = {0.5f, 2.0f};
        main->massRandom = {2.0f, 3.0f};
        main->forceRandom = {-1.0f, 1.0f};
        main->lifeRandom = {0.5f, 1.5f};
    }
};

TEST_F(Spawning, EachKindGetsItsCountAndEveryCellIsSetUpFromItsTemplate) {
    main->Create();
    std::map<const engine::Template*, int> counts;
    int males = 0;
    for (engine::Transform* t : ground->GetTransform().Children()) {
        Cell& c = *t->GetGameObject().GetComponent<Cell>();
        ++counts[c.model];
        EXPECT_EQ(t->GetGameObject().GetTemplate(), c.model);
        const Vec3 p = t->LocalPosition();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(p[i], -4.0f);
            EXPECT_LE(p[i], 4.0f);
        }
        // One factor for all three axes of the template's unit scale.
        const Vec3 s = t->LocalScale();
        EXPECT_EQ(s.x, s.y);
        EXPECT_EQ(s.y, s.z);
        EXPECT_GE(s.x, 0.5f);
        EXPECT_LE(s.x, 2.0f);
        EXPECT_GE(c.rig->GetMass(), 2.0f);
        EXPECT_LE(c.rig->GetMass(), 3.0f);
        EXPECT_EQ(c.hunger, c.rig->GetMass());
        const Vec3 v = c.rig->GetVelocity();
        for (int i = 0; i < 3; ++i) EXPECT_LE(std::fabs(v[i]), 1.0f);
        // The life range is a factor on the template's value, not a number of seconds.
        EXPECT_GE(c.life, plainValues.life * 0.5f);
        EXPECT_LE(c.life, plainValues.life * 1.5f);
        EXPECT_GE(c.age, 0.0f);
        EXPECT_LE(c.age, c.life);
        EXPECT_EQ(c.rig, t->GetGameObject().GetComponent<engine::Rigidbody>());
        males += c.sex ? 1 : 0;
    }
    EXPECT_EQ(counts[plain], 6);
    // No cell added this key, so the map creates it here with 0.
    EXPECT_EQ(counts[other], 0);
    EXPECT_EQ(counts[carnivore], 3);
    // With nine cells, some but not all must be male, which shows that sex is drawn for each cell.
    EXPECT_GT(males, 0);
    EXPECT_LT(males, 9);
}

TEST_F(Spawning, SpawnedCellsTakeOnTheirColourAndGrowInFromNothing) {
    main->Create();
    Cell& c = *ground->GetTransform().GetChild(0)->GetGameObject().GetComponent<Cell>();
    c.age = 0.0f;  // young, so only the grow-in moves it
    Step();
    const Vec3 full = c.scale;
    EXPECT_LT(c.CurrentScale().x, full.x * 0.2f);
    StepSeconds(1.05f);
    EXPECT_NEAR(c.CurrentScale().x, full.x * 0.9f, 1e-4f);
    EXPECT_TRUE(SameColor(c.BodyMaterial()->GetColor(), plainValues.tint));
}

TEST_F(Spawning, MissingCountsSpawnNothingForTheirKinds) {
    // Only the first kind has a count, so the kinds past the end of the list are treated as zero.
    main->cellNumbers = {2};
    main->Create();
    EXPECT_EQ(Children(), 2u);
}

}  // namespace
}  // namespace petri::sandbox::testing
