// The panel as built for the three screen shapes, and the scene data every design the
// player can make relies on.

#include <set>

#include "DesignerFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/RawImage.h"

namespace petri::testing {
namespace {

// Holds the built panel to its layout rules and its scene data to the rules the designer depends
// on. The layout tests run once for each screen shape: ScreenSize hands the case's pixels to the
// fixture, the panel is opened, and the controls' screen rectangles are compared, with y growing
// upwards. The scene tests go through the allowed lists and model strips type by type, then build
// a second panel to see what is left for the library to fill.
struct ScreenShape {
    const char* name;
    Vec2 pixels;
    DeviceType device;
    // Row width divided by content width: 0.8 of a content 1000 wide makes a row of 800.
    float rowWidthFraction;
};
void PrintTo(const ScreenShape& c, std::ostream* os) { *os << c.name; }

class PanelLayout : public DesignerTest, public ::testing::WithParamInterface<ScreenShape> {
protected:
    // The fixture's screen size is overridden here, so the same test bodies run on each shape.
    Vec2 ScreenSize() const override { return GetParam().pixels; }
    static engine::UiRect Rect(const GameObject& go) {
        // The cast is unchecked, so this may only be given UI objects, whose transform is a
        // RectTransform.
        return static_cast<engine::RectTransform&>(go.GetTransform()).ScreenRect();
    }
    // Half a pixel of slack on each side absorbs rounding: a left edge at -0.4 still counts as
    // inside a screen starting at 0, one at -0.6 does not.
    static bool Inside(const engine::UiRect& inner, const engine::UiRect& outer) {
        return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
               inner.x + inner.width <= outer.x + outer.width + 0.5f &&
               inner.y + inner.height <= outer.y + outer.height + 0.5f;
    }
};

TEST_P(PanelLayout, EveryControlIsOnScreenAndReachableByName) {
    // Stops at once if the pixels led to another device type, as the widths expected below depend
    // on it.
    ASSERT_EQ(DataCenter::deviceType, GetParam().device);
    OpenNew();
    const engine::UiRect screen{0.0f, 0.0f, GetParam().pixels.x, GetParam().pixels.y};
    for (const char* name : {"BTN_Library", "BTN_Create", "Input_Name", "BTN_ArrowLeft",
                             "BTN_ArrowRight", "TriggerSlide", "TriggerScroll", "BTN_Type",
                             "TriggerSize", "TriggerMaxSpeed", "BTN_MoveType"}) {
        GameObject* go = GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        EXPECT_TRUE(Inside(Rect(*go), screen)) << name;
    }
    // The header, the strip and the list stack from the top without overlapping.
    const engine::UiRect head = Rect(panel().HeadArea->GetGameObject());
    const engine::UiRect strip = Rect(panel().ModelArea->GetGameObject());
    const engine::UiRect list = Rect(panel().propertyScroll->GetGameObject());
    // With y growing upwards, a lower area's top edge, y plus height, may not pass the bottom edge
    // of the one above it.
    EXPECT_LE(strip.y + strip.height, head.y + 0.5f);
    EXPECT_LE(list.y + list.height, strip.y + 0.5f);
    EXPECT_GT(list.height, 300.0f);
    // The arrows stand beside the slide area, so tapping one never slides the strip.
    const engine::UiRect slide = Rect(*panel().TriggerSlide);
    EXPECT_LE(Rect(panel().BTN_ArrowLeft->GetGameObject()).x +
                  Rect(panel().BTN_ArrowLeft->GetGameObject()).width,
              slide.x);
    EXPECT_GE(Rect(panel().BTN_ArrowRight->GetGameObject()).x, slide.x + slide.width);
    // The strip's picture is what the carousels' camera draws.
    auto* picture = panel().TriggerSlide->GetComponent<engine::RawImage>();
    ASSERT_NE(picture, nullptr);
    // Both links are asserted first because the next line dereferences them.
    ASSERT_TRUE(panel().modelCamera && panel().modelCamera->targetTexture);
    EXPECT_EQ(picture->Texture(), panel().modelCamera->targetTexture.get());
    // Rows fill the list, or 80 % of it on a tablet, centred.
    const float content = panel().ScrollContent->Size().x;
    for (engine::Transform* row : panel().ScrollContent->Children()) {
        auto* rect = static_cast<engine::RectTransform*>(row);
        EXPECT_NEAR(rect->Size().x, content * GetParam().rowWidthFraction, 0.5f)
            << row->GetGameObject().GetName();
    }
}

TEST_P(PanelLayout, EveryRowCanBeScrolledIntoViewAndTapped) {
    OpenStored(StoredDesign("61"));
    const engine::UiRect list = Rect(panel().propertyScroll->GetGameObject());
    // These labels are revealed one at a time and only the centre's height is tested, so a label
    // may overlap the list's edge and still pass.
    for (const auto& label : {panel().text_maturityAge, panel().text_healthPoint}) {
        Reveal(label->GetGameObject());
        const float y = Rect(label->GetGameObject()).Center().y;
        EXPECT_GT(y, list.y);
        EXPECT_LT(y, list.y + list.height);
    }
    Tap(panel().BTN_Delete);
    // The confirm button appearing is the proof that the tap reached the delete button.
    EXPECT_TRUE(Shown(panel().BTN_Delete_Confirm));
}

// The lambda puts the shape's name into the test's name. GoogleTest accepts only letters, digits
// and underscores there and wants each name once, hence "tallPhone" without a space.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PanelLayout,
    ::testing::Values(ScreenShape{"phone", {1080.0f, 1920.0f}, DeviceType::iphone, 1.0f},
                      ScreenShape{"tallPhone", {1080.0f, 2340.0f}, DeviceType::iphonex, 1.0f},
                      ScreenShape{"tablet", {1536.0f, 2048.0f}, DeviceType::ipad, 0.8f}),
    [](const ::testing::TestParamInfo<ScreenShape>& info) { return std::string(info.param.name); });

class SceneData : public DesignerTest {};

TEST_F(SceneData, EveryTypeHasAllowedListsOnceAndAStripOfModelsFourApart) {
    OpenNew();
    UnitCreatingPanel& p = panel();
    for (UnitType t : {UnitType::Bacteria, UnitType::Fungus, UnitType::Virus, UnitType::Cell}) {
        // Entries are counted because both mistakes matter: a type without an entry has nothing to
        // choose from, and one with two has no single list.
        int attackEntries = 0;
        int modeEntries = 0;
        for (const UnitInteraction& i : p.unitInteractionStruct) {
            if (i.unitType != t) continue;
            ++attackEntries;
            EXPECT_FALSE(i.interaction.empty()) << EnumName(t);
            // A set drops repeats, so equal sizes mean no value is listed twice; Toxin entered
            // twice would give 1 against 2.
            EXPECT_EQ(std::set<Interaction>(i.interaction.begin(), i.interaction.end()).size(),
                      i.interaction.size());
        }
        for (const UnitReproduction& r : p.unitReproductionStruct) {
            if (r.unitType != t) continue;
            ++modeEntries;
            EXPECT_FALSE(r.reproduction.empty()) << EnumName(t);
        }
        EXPECT_EQ(attackEntries, 1) << EnumName(t);
        EXPECT_EQ(modeEntries, 1) << EnumName(t);
        const auto& models = CarouselOf(t).unitModelList;
        ASSERT_FALSE(models.empty()) << EnumName(t);
        // The same spacing of 4 is what the arrows move the strip by, so a model placed elsewhere
        // would not come to rest in the centre.
        for (std::size_t k = 0; k < models.size(); ++k)
            EXPECT_FLOAT_EQ(models[k]->GetTransform().LocalPosition().x, 4.0f * static_cast<float>(k));
    }
    // A virus spreads only through the hosts it infects: it must be able to infect, and
    // only viruses replicate that way.
    const auto& virus = p.unitInteractionDic->at(UnitType::Virus).interaction;
    EXPECT_NE(std::find(virus.begin(), virus.end(), Interaction::DNADamage), virus.end());
    for (const UnitReproduction& r : p.unitReproductionStruct) {
        const bool replicates = std::find(r.reproduction.begin(), r.reproduction.end(),
                                          Reproduction::ViralReplication) != r.reproduction.end();
        // Comparing the two truth values tests both directions: a virus without viral replication
        // fails, and so does another type that has it.
        EXPECT_EQ(replicates, r.unitType == UnitType::Virus) << EnumName(r.unitType);
    }
}

TEST_F(SceneData, TheBuilderLeavesThePanelAndTheCarouselsForTheLibrary) {
    engine::Scene& scene = engine.CurrentScene();
    engine::Canvas* canvas = engine::UiFactory::ScreenCanvas("another canvas");
    // Built beside the fixture's own panel and under another canvas, so that nothing has opened or
    // filled it yet.
    const DesignerSceneParts fresh = BuildDesignerPanel(scene, canvas->GetTransform(), DeviceType::iphone);
    ASSERT_TRUE(fresh.creatingPanel);
    // The panel starts inactive; the library's add button is what switches it on.
    EXPECT_FALSE(fresh.creatingPanel->IsActiveSelf());
    EXPECT_NE(fresh.creatingPanel->GetComponent<UnitCreatingPanel>(), nullptr);
    EXPECT_EQ(fresh.creatingPanel->GetName(), "CreatingPanel");
    EXPECT_EQ(&fresh.creatingPanel->GetTransform().Parent()->GetGameObject(), &canvas->GetGameObject());
    ASSERT_EQ(fresh.carousels.size(), 4u);
    for (const UnitTypeModelStruct& c : fresh.carousels) {
        // InitialLibrary fills only carousels whose list is empty, so a builder that put models in
        // would keep the library from adding its own.
        EXPECT_TRUE(c.unitModelList.empty());
        ASSERT_TRUE(c.unitModelRoot);
        EXPECT_TRUE(c.unitModelRoot->GetTransform().Children().empty());
    }
}

}  // namespace
}  // namespace petri::testing
