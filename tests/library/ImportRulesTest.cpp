// An imported code is brought to what the designer would store (name within the field's
// limit, never empty; an attack and a reproduction its type offers; a model on its strip;
// its signal's colour), the library says what it imported and what it changed, and opening
// the design and going back then changes nothing.

#include <string>
#include <vector>

#include "LibrarySceneFixture.h"
#include "designer/UnitCreatingPanel.h"
#include "engine/core/TextFile.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Utf8.h"
#include "engine/ui/Text.h"
#include "library/LibraryStart.h"
#include "library/ShareCode.h"
#include "library/UnitDataManager.h"

namespace petri::testing {
namespace {

// Drives imports through the real library scene: a design is made to fit the designer's rules,
// damaged in one respect, turned into a code and typed into the import dialog. The outcome is then
// read from the card list, the unit file on disk and the notice on screen. SetUp loads the scene
// first, since the helpers reach the designer panel and the cards through live scene objects.
// After an import the design is opened and closed again, which must leave its file byte for byte
// the same.
class ImportRules : public LibrarySceneTest {
protected:
    void SetUp() override {
        LibrarySceneTest::SetUp();
        Load();
    }
    UnitCreatingPanel& Designer() { return *lm().CreatingPanel->GetComponent<UnitCreatingPanel>(); }
    // Taps by handle rather than by name, because a button such as BTN_Detail belongs to one
    // particular card. The tap lands on the centre of the rectangle ShownRect reports. A failed
    // ASSERT here leaves only this helper, so the calling test carries on.
    void TapButton(const engine::Handle<engine::Button>& b) {
        ASSERT_TRUE(b && b->GetGameObject().IsActiveInHierarchy());
        auto shown = engine::EventSystem::ShownRect(*b->GetGameObject().GetComponent<engine::RectTransform>());
        ASSERT_TRUE(shown.has_value());
        Step(input->Tap(shown->Center()) + 1);
    }
    void PasteAndImport(const std::string& code) {
        ASSERT_TRUE(Tap("BTN_Import"));
        ASSERT_TRUE(Tap("Input_Code"));
        Step(input->Type(code) + 1);
        ASSERT_TRUE(Tap("BTN_ImportConfirm"));
        Step(2);
    }
    // An inactive or absent notice reads as an empty string, so a test can compare with "" to
    // check that it has gone.
    std::string Notice() {
        engine::GameObject* go = Find("Notice");
        if (!go || !go->IsActiveInHierarchy()) return {};
        return go->GetComponent<engine::Text>()->GetText();
    }
    /// A design of `type` that the designer could have made, as a code would carry it.
    UnitProperty Conforming(UnitType type) {
        // The type is set before Conform, since the attacks and reproductions a design may have
        // depend on it.
        UnitProperty up = ShareCode::Shared(Item("1002")->currentUP);
        up.type = type;
        Designer().Rules().Conform(up);
        return up;
    }
    static std::string CodeOf(const UnitProperty& up) { return ShareCode::Wrap(ShareCode::Payload(up)); }
};

TEST_F(ImportRules, AnImportIsBroughtToTheDesignersRulesAndSaysWhatChanged) {
    // A null storedName means that only the length of the stored name is checked, and the notice
    // is not compared.
    struct Case {
        const char* what;
        UnitType type;
        void (*damage)(UnitProperty&);
        const char* storedName;
        const char* notice;
    };
    const Case cases[] = {
        {"fits already", UnitType::Bacteria, [](UnitProperty& u) { u.name = "coccus"; }, "coccus",
         "Imported coccus"},
        {"a name past the field's 24", UnitType::Bacteria,
         [](UnitProperty& u) { u.name = "abcdefghijklmnopqrstuvwxyz0123"; }, "abcdefghijklmnopqrstuvwx",
         "Imported abcdefghijklmnopqrstuvwx (changed to fit the designer: name)"},
        {"24 letters of four bytes", UnitType::Cell,
         [](UnitProperty& u) {
             // Tells characters from bytes: 26 characters of four bytes are 104 bytes, and the
             // stored name must keep 24 characters, or 96 bytes. A cut at 24 bytes would leave
             // just 6.
             std::string n;
             for (int i = 0; i < 26; ++i) n += "\xF0\x9F\xA6\xA0";
             u.name = n;
         },
         nullptr, nullptr},
        {"an empty name", UnitType::Fungus, [](UnitProperty& u) { u.name = ""; }, "default",
         "Imported default (changed to fit the designer: name)"},
        {"no name at all", UnitType::Fungus, [](UnitProperty& u) { u.name.reset(); }, "default",
         "Imported default (changed to fit the designer: name)"},
        {"a model past the strip", UnitType::Cell,
         [](UnitProperty& u) {
             u.name = "far";
             // Both indexes are pushed out of range, yet the notice names the model once.
             u.unitIndex = 255;
             u.modelIndex = 255;
         },
         "far", "Imported far (changed to fit the designer: model)"},
        {"a virus that fissions", UnitType::Virus,
         [](UnitProperty& u) {
             u.name = "v";
             // Two fields are wrong at once, and the notice lists attack before reproduction
             // whatever order they were set in.
             u.splitType = Reproduction::BinaryFission;
             u.attackType = Interaction::Phagocytosis;
         },
         "v", "Imported v (changed to fit the designer: attack, reproduction)"},
        {"a bacterium with viral replication", UnitType::Bacteria,
         [](UnitProperty& u) {
             u.name = "b";
             u.splitType = Reproduction::ViralReplication;
         },
         "b", "Imported b (changed to fit the designer: reproduction)"},
        {"a colour not its signal's", UnitType::Bacteria,
         [](UnitProperty& u) {
             u.name = "tint";
             u.color = {0.123f, 0.5f, 0.9f};
         },
         "tint", "Imported tint (changed to fit the designer: colour)"},
    };
    // The cases share one scene and their cards pile up, so counts are compared with the list
    // taken just before each import. Each pass must end back in the library, where the next one
    // taps BTN_Import.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnitProperty design = Conforming(c.type);
        c.damage(design);
        const auto before = CardIds();
        PasteAndImport(CodeOf(design));
        const auto after = CardIds();
        ASSERT_EQ(after.size(), before.size() + 1);
        // The newest design is taken to be the last card, so its id gives the file to read.
        const std::string path = Path("unit_" + after.back() + ".json");
        const UnitProperty stored = UnitDataManager::LoadUnitData(path);
        if (c.storedName) {
            EXPECT_EQ(stored.name, std::optional<std::string>(c.storedName));
            EXPECT_EQ(Notice(), c.notice);
        } else {
            // A missing name counts as length 0 and fails here too.
            EXPECT_EQ(engine::utf8::Length(stored.name.value_or("")), 24);
        }
        // The designer itself finds nothing to change: opening and Back rewrite the same bytes.
        const std::string bytes = engine::TextFile::ReadAllBytes(path);
        LibraryItem* item = Item(after.back());
        ASSERT_NE(item, nullptr);
        TapButton(item->BTN_Detail);
        StepSeconds(0.3f);
        // Without this check, a tap that opened nothing would leave the file untouched and the
        // byte comparison would pass for no reason.
        ASSERT_EQ(Designer().unitProperty.id, std::optional<std::string>(after.back()));
        TapButton(Designer().BTN_Library);
        StepSeconds(0.3f);
        EXPECT_EQ(engine::TextFile::ReadAllBytes(path), bytes);
    }
}

TEST_F(ImportRules, TheSuccessNoticePassesAndTheGridShowsTheNewCard) {
    // Enough designs that a new card lands below the fold.
    const UnitProperty base = Item("1002")->currentUP;
    for (int i = 0; i < 30; ++i) {
        UnitProperty up = base;
        // Ids run from 5000 to 5029, and the same id goes into the design, its file name and its
        // index entry.
        up.id = std::to_string(5000 + i);
        UnitDataManager::CreateUnitData(Path("unit_" + *up.id + ".json"), up);
        UnitDataManager::RegistUnitInXml(lm().XmlConfigPath, "unit_" + *up.id, *up.id);
    }
    // These designs were written straight to disk, so the grid has to be loaded again to show
    // them.
    lm().LoadUnit();
    Step(2);
    UnitProperty design = Conforming(UnitType::Bacteria);
    design.name = "coccus";
    PasteAndImport(CodeOf(design));
    EXPECT_EQ(Notice(), "Imported coccus");
    LibraryItem* item = Item(CardIds().back());
    ASSERT_NE(item, nullptr);
    auto card = engine::EventSystem::ShownRect(*item->GetGameObject().GetComponent<engine::RectTransform>());
    auto view = engine::EventSystem::ShownRect(*lm().rawImage_lib->GetRectTransform());
    ASSERT_TRUE(card && view);
    // Only the vertical extent is compared, as the question is whether the card sits below the
    // fold.
    EXPECT_GE(card->y, view->y);
    EXPECT_LE(card->y + card->height, view->y + view->height);
    // The card answers where it is seen.
    TapButton(item->BTN_Detail);
    StepSeconds(0.3f);
    EXPECT_EQ(Designer().unitProperty.id, std::optional<std::string>(CardIds().back()));
    TapButton(Designer().BTN_Library);
    // Time enough for the notice to run out; it must not stay up until the next action.
    StepSeconds(5.0f);
    EXPECT_EQ(Notice(), "");
}

}  // namespace
}  // namespace petri::testing
