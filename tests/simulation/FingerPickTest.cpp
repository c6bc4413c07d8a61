// Picking a unit with a finger in the paused dish: a tap whose ray meets nothing picks the
// unit nearest to it within a fingertip's radius (about 7 mm at the screen's density),
// through the camera in use; a tap farther from every unit picks nothing.

#include <cmath>

#include "DishPlayer.h"
#include "engine/core/Device.h"
#include "simulation/UIManager.h"

namespace petri::testing {
namespace {

struct FingerCase {
    const char* name;
    float dpi;
    float offsetMm;  // how far beside the unit's centre the finger lands
    bool picks;
};

void PrintTo(const FingerCase& c, std::ostream* os) { *os << c.name; }

class FingerPick : public DishPlayer, public ::testing::WithParamInterface<FingerCase> {
protected:
    bool PanelOpen() {
        engine::GameObject* go = UIManager::Instance->infoPanelInstance.Get();
        return go && go->IsActiveInHierarchy();
    }
    // A point `distance` pixels from the unit's centre where the tap meets no unit and no
    // control, and no other unit is as near; none when every direction is blocked.
    std::optional<engine::Vec2> BesideUnit(const MicroBehaviour& unit, float distance) {
        const engine::Vec2 c = ScreenOf(unit);
        for (int k = 0; k < 16; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / 16.0f;
            const engine::Vec2 p{c.x + distance * std::cos(a), c.y + distance * std::sin(a)};
            if (!engine::EventSystem::Current()->RaycastAll(p).empty()) continue;
            const engine::ViewRay ray = engine::Camera::Main()->ScreenPointToRay(p);
            if (engine::Physics::Raycast(ray.origin, ray.direction, engine::Physics::kInfinity,
                                         1u << 1))
                continue;
            bool clear = true;
            for (MicroBehaviour* other : Units()) {
                if (other == &unit) continue;
                const engine::Vec2 o = ScreenOf(*other);
                if (std::hypot(o.x - p.x, o.y - p.y) <= distance * 1.6f + 2.0f) clear = false;
            }
            if (clear) return p;
        }
        return std::nullopt;
    }
};

TEST_P(FingerPick, ATapBesideASmallUnitPicksItWithinAFingertip) {
    const FingerCase& c = GetParam();
    engine::Device::SetDpi(c.dpi);
    UnitProperty small = CalmDesign("11");
    small.size = 0.15f;
    Select({small});
    Load(6);  // three units, spread out
    StepSeconds(0.3f);
    TapOn(gm().BTN_Start);
    StepSeconds(0.5f);
    TapOn(gm().BTN_Pause);
    ASSERT_TRUE(DataCenter::gamePause);
    const float distance = c.offsetMm / 25.4f * c.dpi;
    std::optional<engine::Vec2> spot;
    for (MicroBehaviour* mb : Units())
        if ((spot = BesideUnit(*mb, distance))) break;
    ASSERT_TRUE(spot) << "no unit with room around it";
    TapAt(*spot);
    EXPECT_EQ(PanelOpen(), c.picks);
    EXPECT_EQ(!gm().showInfoPanel, c.picks);
}

INSTANTIATE_TEST_SUITE_P(
    Densities, FingerPick,
    ::testing::Values(FingerCase{"PhoneNearEdge", 400.0f, 5.0f, true},
                      FingerCase{"PhoneTooFar", 400.0f, 9.0f, false},
                      FingerCase{"DesktopNearEdge", 96.0f, 5.0f, true},
                      FingerCase{"DesktopTooFar", 96.0f, 9.0f, false},
                      FingerCase{"DefaultDensity", 160.0f, 4.0f, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace petri::testing
