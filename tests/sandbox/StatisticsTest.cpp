// The statistics labels: rounding with halves to the even side, the general float text,
// the empty dish, and which cells count.

#include <cmath>

#include "CellDishFixture.h"
#include "engine/ui/Text.h"
#include "sandbox/CellStatistics.h"
#include "sandbox/SandboxReport.h"

namespace petri::sandbox::testing {
namespace {

// Checks the path from cells to label text: rounding, number formatting, and then the means shown
// in the dish. The parameter table tests RoundHalfEven and FormatGeneral by themselves. The Labels
// fixture adds real text objects to the dish, so that stepping a frame updates them and the tests
// can read what a player would see.
struct RoundCase {
    float value;
    int decimals;
    float rounded;
    const char* text;
};
void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.value << " to " << c.decimals << " decimals"; }

class Rounding : public ::testing::TestWithParam<RoundCase> {};

TEST_P(Rounding, HalvesGoToTheEvenNeighbour) {
    const float r = RoundHalfEven(GetParam().value, GetParam().decimals);
    EXPECT_FLOAT_EQ(r, GetParam().rounded);
    EXPECT_EQ(FormatGeneral(r), GetParam().text);
}

// 0.125 and 0.375 are exact in binary, so they are true halves at two decimals: 12.5 goes to 12
// and 37.5 goes to 38. The whole-number cases do the same, 2.5 to 2 and 3.5 to 4.
INSTANTIATE_TEST_SUITE_P(Sandbox, Rounding,
                         ::testing::Values(RoundCase{0.125f, 2, 0.12f, "0.12"},
                                           RoundCase{0.375f, 2, 0.38f, "0.38"},
                                           RoundCase{2.5f, 0, 2.0f, "2"},
                                           RoundCase{3.5f, 0, 4.0f, "4"},
                                           RoundCase{-2.5f, 0, -2.0f, "-2"},
                                           RoundCase{1.2349f, 2, 1.23f, "1.23"},
                                           RoundCase{7.0f, 2, 7.0f, "7"},
                                           RoundCase{0.004f, 2, 0.0f, "0"},
                                           RoundCase{41.6f, 0, 42.0f, "42"}),
                         [](const auto& info) {
                             // GoogleTest allows no dots or minus signs in test names, so they are
                             // replaced: -2.5 with 0 decimals becomes m2p5_to_0. Each pair of
                             // value and decimals must be unique, as it forms the name.
                             std::string name = FormatGeneral(info.param.value) + "_to_" +
                                                std::to_string(info.param.decimals);
                             for (char& ch : name)
                                 if (ch == '.') ch = 'p';
                                 else if (ch == '-') ch = 'm';
                             return name;
                         });

class Labels : public CellDish {
protected:
    void BuildDish() override {
        // The base dish comes first, because the labels are hooked onto its main object.
        CellDish::BuildDish();
        GameObject* canvas = GameObject::Create("Labels");
        auto label = [canvas](const char* name) {
            return GameObject::Create(name, &canvas->GetTransform())->AddComponent<engine::Text>();
        };
        main->population = label("Population");
        main->mass = label("Mass");
        main->speed = label("Speed");
        main->life = label("Life");
        main->size = label("Size");
    }
    std::string Shown(const engine::Handle<engine::Text>& t) const { return t->GetText(); }
};

// With no cells a mean would be 0/0, so the four means show a dash and only the population shows a
// number. The report line must use the same dash.
TEST_F(Labels, AnEmptyDishShowsZeroAndDashesInsteadOfNotANumber) {
    Step();
    EXPECT_EQ(Shown(main->population), "Population: 0");
    EXPECT_EQ(Shown(main->mass), "Mass: \u2013");
    EXPECT_EQ(Shown(main->speed), "Speed: \u2013");
    EXPECT_EQ(Shown(main->life), "Life: \u2013");
    EXPECT_EQ(Shown(main->size), "Size: \u2013");
    EXPECT_EQ(SandboxReport::Line(3, main->Statistics()),
              "t=3 population=0 mass=\u2013 speed=\u2013 life=\u2013 size=\u2013");
}

TEST_F(Labels, MeansOfTheLivingCellsOnly) {
    Cell& a = Spawn(plain, true, 1.0f, 1.0f);
    Cell& b = Spawn(plain, false, 1.0f, 2.0f);
    Cell& gone = Spawn(plain, false, 1.0f, 5.0f);
    // 1.0 and 1.25 are exact in binary, so their mean 1.125 is a true half and really tests the
    // tie rule.
    a.rig->SetMass(1.0f);
    b.rig->SetMass(1.25f);
    a.rig->SetVelocity(Vec3(0, 0, 0));
    b.rig->SetVelocity(Vec3(0, 0, 0));
    a.life = 10.0f;
    b.life = 15.0f;
    // This cell is still in the dish, fading, when the frame runs. Counted, it would make two
    // females and pull the mean size up with its scale of 5.
    gone.Die();
    Step();
    EXPECT_EQ(main->Statistics().males, 1);
    EXPECT_EQ(main->Statistics().females, 1);
    EXPECT_EQ(Shown(main->population), "Population: 2");
    EXPECT_EQ(Shown(main->mass), "Mass: 1.12");  // 1.125 goes to the even 1.12
    EXPECT_EQ(Shown(main->speed), "Speed: 0");
    EXPECT_EQ(Shown(main->life), "Life: 12");   // 12.5 goes to the even 12
    // Size is the length of the scale vector, so a uniform scale s counts as s times the root of
    // 3. Here that is (1.732 + 3.464) / 2 = 2.598, rounded to 2.60 and shown without the trailing
    // zero.
    const float size = RoundHalfEven((std::sqrt(3.0f) * 1.0f + std::sqrt(3.0f) * 2.0f) / 2, 2);
    EXPECT_EQ(Shown(main->size), "Size: " + FormatGeneral(size));
    EXPECT_EQ(Shown(main->size), "Size: 2.6");
}

TEST_F(Labels, TheLastCellsDeathLeavesTheDashes) {
    Cell& only = Spawn(plain, true, 1.0f);
    Step();
    EXPECT_EQ(Shown(main->population), "Population: 1");
    only.Die();
    // One frame is enough: the count drops at death, not when the faded object is removed.
    Step();
    EXPECT_EQ(Shown(main->population), "Population: 0");
    EXPECT_EQ(Shown(main->life), "Life: \u2013");
}

}  // namespace
}  // namespace petri::sandbox::testing
