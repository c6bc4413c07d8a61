// Putting a design on the panel: a new one drawn at random from the base traits, and a
// stored one shown as it was stored.

#include <fmt/format.h>

#include "DesignerFixture.h"
#include "localisation/LanguageManager.h"

namespace petri::testing {
namespace {

class DesignDisplay : public DesignerTest {
protected:
    static std::string Text(const engine::Handle<engine::Text>& t) { return t->GetText(); }
};

struct TraitExpectation {
    const char* name;
    engine::Handle<engine::Text> UnitCreatingPanel::*label;
    const char* shown;
    float bar;
};

TEST_F(DesignDisplay, ANewDesignShowsTheBaseTraitsWithTheirBars) {
    OpenNew();
    const std::vector<TraitExpectation> rows = {
        {"health", &UnitCreatingPanel::text_healthPoint, "50.00", 0.5f},
        {"energy", &UnitCreatingPanel::text_energy, "50.00", 0.5f},
        {"attack", &UnitCreatingPanel::text_attackPoint, "40.00", 0.4f},
        {"poison strength", &UnitCreatingPanel::text_poisoningPoint, "10.00", 0.2f},
        {"poison duration", &UnitCreatingPanel::text_poisoningTime, "3.00", 0.3f},
        {"immunity", &UnitCreatingPanel::text_immunity, "20.00", 0.2f},
        {"metabolism", &UnitCreatingPanel::text_metabolism, "3.00", 0.3f},
        {"weakness", &UnitCreatingPanel::text_weakness, "3.00", 0.6f},
        {"maturity age", &UnitCreatingPanel::text_maturityAge, "10.00", 0.5f},
    };
    for (const TraitExpectation& row : rows) {
        const auto& label = panel().*row.label;
        EXPECT_EQ(label->GetText(), row.shown) << row.name;
        EXPECT_NEAR(BarOf(label, 2), row.bar, 1e-6f) << row.name;
    }
}

TEST_F(DesignDisplay, ANewDesignIsADrawWithinTheBoundsAndTheTypesLists) {
    for (int round = 0; round < 12; ++round) {
        OpenNew();
        UnitCreatingPanel& p = panel();
        const UnitProperty& up = p.unitProperty;
        EXPECT_FALSE(up.id.has_value());
        EXPECT_FALSE(up.modelType.has_value());
        EXPECT_GE(p.currentSize, DataCenter::minUnitSize);
        EXPECT_LE(p.currentSize, DataCenter::maxUnitSize);
        EXPECT_GE(p.currentSpeed, 0.0f);
        EXPECT_LE(p.currentSpeed, DataCenter::maxSpeed);
        EXPECT_EQ(up.size, p.currentSize);
        EXPECT_EQ(up.maxSpeed, p.currentSpeed);
        EXPECT_EQ(Text(p.Text_Size), fmt::format("{:.2f}", p.currentSize));
        EXPECT_NEAR(BarOf(p.Text_Size, 3), p.currentSize / DataCenter::maxUnitSize, 1e-6f);
        // The attack and reproduction drawn are allowed for the type, and the buttons'
        // indexes point at them, so the next press moves on from them.
        const auto& attacks = p.unitInteractionDic->at(p.type).interaction;
        const auto& modes = p.unitReproductionDic->at(p.type).reproduction;
        ASSERT_GE(p.attackTypeIndex, 0);
        ASSERT_GE(p.splitTypeIndex, 0);
        EXPECT_EQ(attacks[static_cast<std::size_t>(p.attackTypeIndex)], p.attackType);
        EXPECT_EQ(modes[static_cast<std::size_t>(p.splitTypeIndex)], p.splitType);
        EXPECT_EQ(p.typeIndex, EnumNumber(p.type));
        EXPECT_EQ(p.smellTypeIndex, EnumNumber(p.smellType));
        // The chosen model is centred and stored by its strip position.
        EXPECT_EQ(p.modelIndex, p.UnitIndex);
        EXPECT_FLOAT_EQ(p.Ground->GetTransform().LocalPosition().x, -4.0f * p.UnitIndex);
        EXPECT_FLOAT_EQ(p.currentUnit->GetTransform().LocalScale().x, p.currentSize * 0.5f);
        EXPECT_EQ(ImageColour(p.BTN_SmellType), DataCenter::unitSignalColor.at(p.smellType));
        EXPECT_EQ(ImageColour(p.BTN_HuntType), DataCenter::unitSignalColor.at(p.huntType));
        EXPECT_TRUE(Shown(p.BTN_Create));
        EXPECT_FALSE(p.item_property_delete->IsActiveSelf());
        // Back on a new design only slides the panel out.
        Tap(p.BTN_Library);
        StepSeconds(0.3f);
    }
}

TEST_F(DesignDisplay, ASpeedBelowTheMinimumIsShownAsItIs) {
    UnitProperty up = StoredDesign("21");
    up.maxSpeed = 0.37f;
    OpenStored(up);
    EXPECT_EQ(panel().Text_Speed->GetText(), "0.37");
    EXPECT_NEAR(BarOf(panel().Text_Speed, 3), 0.037f, 1e-6f);
}

TEST_F(DesignDisplay, AStoredDesignIsShownAsStored) {
    UnitProperty up = StoredDesign("22");
    OpenStored(up);
    UnitCreatingPanel& p = panel();
    EXPECT_EQ(p.Input_Name->GetText(), "stored");
    EXPECT_EQ(p.editUnitFileName, "unit_22");
    // Size 0.5: the model at a quarter, the bar half full.
    EXPECT_FLOAT_EQ(p.currentUnit->GetTransform().LocalScale().x, 0.25f);
    EXPECT_EQ(p.Text_Size->GetText(), "0.50");
    EXPECT_NEAR(BarOf(p.Text_Size, 3), 0.5f, 1e-6f);
    EXPECT_EQ(p.text_healthPoint->GetText(), "80.00");
    EXPECT_NEAR(BarOf(p.text_healthPoint, 2), 0.8f, 1e-6f);
    EXPECT_EQ(p.text_maturityAge->GetText(), "12.00");
    // A stored design's labels keep the enumerator names where the "none" of a new
    // design reads as a dash; the language table then gives the texts.
    EXPECT_EQ(Label(p.BTN_SmellType), "gamma");
    EXPECT_EQ(Label(p.BTN_HuntType), "zeta");
    EXPECT_EQ(Label(p.BTN_MessageType), LanguageManager::GetTextByKey("unit_messaging_none"));
    EXPECT_EQ(Label(p.BTN_Type), LanguageManager::GetTextByKey("unit_type_cell"));
    // The model on show is the stored one.
    EXPECT_EQ(p.UnitIndex, 1);
    EXPECT_EQ(p.currentUnit.Get(), p.UnitModelList[1].Get());
    EXPECT_FLOAT_EQ(p.Ground->GetTransform().LocalPosition().x, -4.0f);
    EXPECT_EQ(p.modelIndex, p.UnitModelList[1]->GetComponent<UnitItem>()->modelIndex);
    // An edit shows done and the delete row, not create.
    EXPECT_FALSE(Shown(p.BTN_Create));
    EXPECT_TRUE(Shown(p.BTN_Done));
    EXPECT_TRUE(Shown(p.BTN_Delete));
    EXPECT_FALSE(Shown(p.BTN_Delete_Confirm));
    // Showing changes nothing on disk.
    EXPECT_EQ(UnitDataManager::LoadUnitData(UnitFile("22")), up);
    EXPECT_EQ(Version(), 0);
}

TEST_F(DesignDisplay, AStoredModelNumberOutsideTheStripShowsItsLastModel) {
    UnitProperty up = StoredDesign("23");
    up.unitIndex = 40;
    OpenStored(up);
    const int last = static_cast<int>(panel().UnitModelList.size()) - 1;
    EXPECT_EQ(panel().UnitIndex, last);
    EXPECT_EQ(panel().currentUnit.Get(), panel().UnitModelList.back().Get());
    EXPECT_FLOAT_EQ(panel().Ground->GetTransform().LocalPosition().x, -4.0f * last);
}

TEST_F(DesignDisplay, OpeningTheSameDesignTwiceShowsTheSameModel) {
    UnitProperty up = StoredDesign("24");
    up.unitIndex = 2;
    OpenStored(up);
    EXPECT_EQ(panel().UnitIndex, 2);
    Tap(panel().BTN_Library);
    StepSeconds(0.3f);
    OpenStored(up, false);
    EXPECT_EQ(panel().UnitIndex, 2);
    EXPECT_FLOAT_EQ(panel().Ground->GetTransform().LocalPosition().x, -8.0f);
}

}  // namespace
}  // namespace petri::testing
