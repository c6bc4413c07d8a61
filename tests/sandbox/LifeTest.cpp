// A cell's life: growing in, the speed cap, ageing to death, and the death itself.

#include "CellDishFixture.h"
#include "engine/render/Material.h"

namespace petri::sandbox::testing {
namespace {

// Runs a few cells in the dish fixture frame by frame and checks what time and death do to them.
// The tests write age, life or velocity straight into a cell, step the engine, and read back
// scale, speed, layer and material. A handle to the game object shows whether the cell still
// exists once its fade is over.
class Life : public CellDish {};

TEST_F(Life, ANewCellGrowsFromNothingToNineTenthsInASecond) {
    GameObject* go = engine::Instantiate(*plain, &ground->GetTransform());
    go->GetTransform().SetLocalScale(Vec3(2.0f));
    Cell& cell = *go->GetComponent<Cell>();
    cell.hunger = 1.0f;
    Step();
    EXPECT_EQ(cell.scale, Vec3(2.0f));
    EXPECT_LT(cell.CurrentScale().x, 0.2f);
    StepSeconds(1.0f);
    // Nine tenths of the full 2.0 is 1.8. The field scale keeps the full size, while CurrentScale
    // is what is shown at the moment.
    EXPECT_NEAR(cell.CurrentScale().x, 1.8f, 1e-4f);
}

TEST_F(Life, SpeedIsCappedEachPhysicsStepKeepingTheDirection) {
    Cell& cell = Spawn(plain, true, 1.0f);
    // A 3-4-5 triangle: the length is 50 and x/y is 0.75, so a cap that clipped each axis alone
    // would break the ratio.
    cell.rig->SetVelocity(Vec3(30.0f, 40.0f, 0.0f));
    Step();
    const Vec3 v = cell.rig->GetVelocity();
    EXPECT_NEAR(glm::length(v), cell.maxSpeed, 1e-3f);
    EXPECT_NEAR(v.x / v.y, 0.75f, 1e-4f);
    cell.rig->SetVelocity(Vec3(0, 3.0f, 0));
    Step();
    EXPECT_NEAR(cell.rig->GetVelocity().y, 3.0f, 1e-4f);
}

TEST_F(Life, OutlivingItsLifeKillsTheCellWhichShrinksFadesAndGoes) {
    Cell& cell = Spawn(plain, true, 0.0f);
    cell.life = 0.05f;
    cell.rig->SetVelocity(Vec3(1, 0, 0));
    engine::Handle<GameObject> handle(&cell.GetGameObject());
    Step(4);  // four frames of 1/60 s pass 0.05 s
    ASSERT_TRUE(cell.dead);
    EXPECT_EQ(cell.rig->GetVelocity(), Vec3(0.0f));
    StepSeconds(1.0f);
    // One second into the fade the object must still exist. After a further 1.05 s, 2.05 s in all,
    // it must be gone.
    ASSERT_TRUE(handle);
    EXPECT_LT(cell.CurrentScale().x, 1.0f);
    EXPECT_LT(cell.BodyMaterial()->GetColor().a, 1.0f);
    StepSeconds(1.05f);
    EXPECT_FALSE(handle);
}

TEST_F(Life, DyingTwiceChangesNothing) {
    Cell& cell = Spawn(plain, true, 0.0f);
    engine::Handle<GameObject> handle(&cell.GetGameObject());
    cell.Die();
    StepSeconds(1.0f);
    cell.Die();  // a second death must not restart the two-second fade
    // 2.05 s after the first death but only 1.05 s after the second, so a restarted fade would
    // still hold the object here.
    StepSeconds(1.05f);
    EXPECT_FALSE(handle);
}

TEST_F(Life, ADeadCellNeitherMatesNorComesOfAge) {
    Cell& male = Spawn(plain, true, 10.0f);
    Cell& female = Spawn(plain, false, 10.0f);
    male.GetGameObject().SetLayer(kYoungLayer);  // the second spawn's frame let it mature
    male.Die();
    const std::size_t before = Children();
    male.Copulate(female);
    EXPECT_EQ(Children(), before);
    EXPECT_EQ(male.GetGameObject().GetLayer(), kYoungLayer);
    Step();
    EXPECT_EQ(male.GetGameObject().GetLayer(), kYoungLayer);
}

}  // namespace
}  // namespace petri::sandbox::testing
