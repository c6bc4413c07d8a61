// Who is who in the dish: each chosen design's identity colour on its row's name plate,
// its graph line and the ring around each of its units, told apart also by players with a
// colour-vision deficiency; and the leading mark on the row with the most live units.

#include <array>
#include <cmath>

#include "MainSceneFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/MainScenePanels.h"
#include "simulation/DishControls.h"
#include "simulation/PopulationGraph.h"
#include "simulation/UnitStateInfo.h"

namespace petri::testing {
namespace {

// ---- how the palette looks with each kind of sight ----

using Mat3 = std::array<std::array<double, 3>, 3>;

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// CIE L*a*b* of a linear-light colour (D65 white).
std::array<double, 3> Lab(std::array<double, 3> l) {
    for (double& c : l) c = std::clamp(c, 0.0, 1.0);
    const double x = (0.4124 * l[0] + 0.3576 * l[1] + 0.1805 * l[2]) / 0.95047;
    const double y = 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
    const double z = (0.0193 * l[0] + 0.1192 * l[1] + 0.9505 * l[2]) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

struct Sight {
    const char* name;
    Mat3 m;  // full-strength dichromacy in linear RGB (Machado, Oliveira and Fernandes)
};

const Sight kSights[] = {
    {"typical", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602},
       {0.004733, 0.691367, 0.303900}}}},
};

std::array<double, 3> Seen(const engine::Color& c, const Mat3& m) {
    const std::array<double, 3> l{Linear(c.r), Linear(c.g), Linear(c.b)};
    std::array<double, 3> out{};
    for (int i = 0; i < 3; ++i) out[i] = m[i][0] * l[0] + m[i][1] * l[1] + m[i][2] * l[2];
    return Lab(out);
}

// A colour difference of 20 (CIE76) reads as another colour at a glance; 2 is barely seen.
constexpr double kAtAGlance = 20.0;

TEST(IdentityColours, TheFourAreApartAtAGlanceForEachKindOfSight) {
    for (const Sight& sight : kSights) {
        for (std::size_t a = 0; a < kDesignSlots; ++a)
            for (std::size_t b = a + 1; b < kDesignSlots; ++b) {
                const auto p = Seen(DesignPlateColor(a), sight.m);
                const auto q = Seen(DesignPlateColor(b), sight.m);
                const double d = std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
                EXPECT_GE(d, kAtAGlance) << sight.name << ": designs " << a << " and " << b;
            }
    }
}

// ---- in the dish ----

class Identity : public MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        std::vector<UnitProperty> designs;
        for (const char* id : {"21", "22", "23", "24"}) designs.push_back(CalmDesign(id));
        designs[1].smellType = designs[0].smellType;  // two designs with one smell signal
        Select(designs);
        Load(80);
        StartRun();
        Step(20);
    }
    static engine::Color Rgb(engine::Color c) { return c.WithAlpha(1.0f); }
    static engine::Color RingColour(MicroBehaviour& mb) {
        GameObject* ring = mb.identityRing.Get();
        EXPECT_NE(ring, nullptr);
        return Rgb(ring->GetComponent<engine::MeshRenderer>()->GetMaterial()->GetColor());
    }
    std::size_t Slot(const MicroBehaviour& mb) {
        for (std::size_t i = 0; i < gm().selectedUP.size(); ++i)
            if (gm().selectedUP[i].id == mb.unitProperty.id) return i;
        ADD_FAILURE() << "a unit of no chosen design";
        return 0;
    }
    UnitStateInfo& Row(std::size_t i) { return *gm().StateList[i]->GetComponent<UnitStateInfo>(); }
};

TEST_F(Identity, PlateGraphLineAndEveryRingOfADesignShareOneColourForTheRun) {
    auto* graph = DishControls::Instance->graphPanel->GetComponent<PopulationGraph>();
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(graph->designColors.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Rgb(Row(i).nameImage->GetColor()), Rgb(DesignPlateColor(i)));
        EXPECT_EQ(Rgb(graph->designColors[i]), Rgb(DesignPlateColor(i)));
    }
    for (int check = 0; check < 2; ++check) {
        ASSERT_FALSE(Units().empty());
        for (MicroBehaviour* mb : Units()) {
            ASSERT_TRUE(mb->identityRing->IsActiveSelf());
            EXPECT_EQ(RingColour(*mb), Rgb(DesignPlateColor(Slot(*mb))));
        }
        StepSeconds(5.0f);
    }
    // Two designs that smell alike still wear two rings.
    EXPECT_NE(Rgb(DesignPlateColor(0)), Rgb(DesignPlateColor(1)));
}

TEST_F(Identity, AUnitWhoseSignalChangedKeepsItsDesignsRingAndTheRingFacesTheCamera) {
    MicroBehaviour* mb = Units().front();
    const engine::Color before = RingColour(*mb);
    mb->unitProperty.smellType = UnitSignal::Zeta;
    mb->TintColor();
    if (auto* body = mb->GetGameObject().GetComponent<engine::Rigidbody>())
        body->SetAngularVelocity(Vec3(3.0f, 2.0f, 1.0f));
    StepSeconds(1.0f);
    EXPECT_EQ(RingColour(*mb), before);
    // The ring's axis stays on the camera's line of sight while the body turns.
    const Vec3 axis = mb->identityRing->GetTransform().Rotation() * Vec3(0, 1, 0);
    EXPECT_NEAR(std::abs(axis.z), 1.0f, 1e-3f);
    // And it is drawn so: the matrix the renderers draw it with turns its axis the same way.
    const Vec3 drawn = glm::normalize(
        Vec3(mb->identityRing->GetTransform().LocalToWorld() * engine::Vec4(0, 1, 0, 0)));
    EXPECT_NEAR(std::abs(drawn.z), 1.0f, 1e-3f);
}

TEST_F(Identity, TheLeadingMarkFollowsTheDesignWithTheMostLiveUnits) {
    auto leading = [&] {
        std::vector<bool> shown;
        for (std::size_t i = 0; i < 4; ++i)
            shown.push_back(Row(i).leadingMark->GetGameObject().IsActiveSelf());
        return shown;
    };
    // The run starts level: every design leads.
    EXPECT_EQ(leading(), (std::vector<bool>{true, true, true, true}));
    // Design 23 loses two units, the others one each: three still lead.
    int lost21 = 0, lost23 = 0;
    for (MicroBehaviour* mb : Units()) {
        if (mb->unitProperty.id == "21" && lost21 < 1) { mb->Die(); ++lost21; }
        if (mb->unitProperty.id == "23" && lost23 < 2) { mb->Die(); ++lost23; }
    }
    StepSeconds(1.0f);
    EXPECT_EQ(leading(), (std::vector<bool>{false, true, false, true}));
}

}  // namespace
}  // namespace petri::testing
