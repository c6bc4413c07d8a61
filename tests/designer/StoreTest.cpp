// Create, edit, back and delete: the unit files, the library index, the local data
// version and the library's call-backs, reached through the panel's buttons.

#include <fstream>
#include <iterator>

#include "DesignerFixture.h"
#include "FileSizeLimit.h"
#include "engine/render/Camera.h"

namespace petri::testing {
namespace {

// The id of a new design is these fields written one after another without padding: 2019, 3, 7, 9,
// 5, 3 and 42 give 20193795342, the id the cases below expect.
const ClockReading kMarch7{2019, 3, 7, 9, 5, 3, 42};

// A unit file is under 1 KiB; an index padded with a comment (comments are kept) is
// larger, so a limit between the two fails the index's save and lets a unit file's pass.
constexpr rlim_t kBetweenUnitFileAndIndex = 2048;
// Too small even for a unit file, so the save of the design itself fails.
constexpr rlim_t kBelowAUnitFile = 64;

// The cases press the panel's buttons and then compare four things that must stay in step: the
// unit files, the index, the version and the library's cards. The helpers read the files afresh on
// each call, so a check sees what is on disk and not what the program remembers.
class Store : public DesignerTest {
protected:
    // The clock is set after the base set-up and before a design is created, because ids come from
    // it. With the real clock the file names could not be foretold.
    void SetUp() override {
        DesignerTest::SetUp();
        UseSteppingClock(kMarch7);
    }
    float PanelX() { return parts.creatingPanel->GetTransform().LocalPosition().x; }
    float PanelWidth() {
        // The cast is unchecked and relies on the panel having a RectTransform.
        return static_cast<engine::RectTransform&>(parts.creatingPanel->GetTransform()).Size().x;
    }
    // Closed means moved left by exactly the panel's own width, so x and width add up to 0. The
    // tolerance allows for float rounding. During a slide both this and OnScreen are false, which
    // is why the cases wait 0.3 s before asking.
    bool SlidOut() { return std::abs(PanelX() + PanelWidth()) < 1e-3f; }
    bool OnScreen() { return std::abs(PanelX()) < 1e-3f; }
    std::vector<std::string> Index() { return XmlService::ReadNodeName(indexPath); }
    // Binary mode keeps the bytes as they are, so two results can be compared to show that a file
    // was not touched. A file that cannot be opened gives an empty string.
    std::string FileText(const std::string& id) {
        std::ifstream in(UnitFile(id), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Makes the index larger than kBetweenUnitFileAndIndex without adding an entry: the 4096
    // letters sit in a comment, so Index() returns the same names as before.
    void PadIndex() {
        std::string text = FileTextAt(indexPath);
        const std::string comment = "<!-- " + std::string(4096, 'x') + " -->";
        // An index without entries may be written as one self-closing tag. It is opened into a
        // pair first, because the comment goes in front of the closing tag.
        for (const char* empty : {"<Config />", "<Config/>"}) {
            const auto at = text.find(empty);
            if (at != std::string::npos)
                text.replace(at, std::string(empty).size(), "<Config></Config>");
        }
        const auto close = text.rfind("</Config>");
        ASSERT_NE(close, std::string::npos) << text;
        text.insert(close, comment);
        // The stream is a temporary, closed at the end of this statement, so the size check on the
        // next line reads the finished file.
        std::ofstream(indexPath, std::ios::binary) << text;
        // Were the index still below the limit, its save would succeed and the failure cases would
        // test nothing.
        ASSERT_GT(FileTextAt(indexPath).size(), kBetweenUnitFileAndIndex);
    }
    static std::string FileTextAt(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool MessageShown() {
        // The handle is tested first, so a panel without a message text counts as showing none.
        return panel().Text_Message && panel().Text_Message->GetGameObject().IsActiveInHierarchy();
    }
    /// Arms the speed row and drags it by `dx` pixels.
    void SlideSpeed(float dx) {
        // The press lands on the fifth child of the speed row, found through the value text's
        // parent, so this depends on the order of the row's children.
        Vec2 p = CentreOf(*panel().Text_Speed->GetTransform().Parent()->GetChild(4));
        input->Press(p);
        // The finger rests for 18 frames before it moves; this hold is what arms the row. Move and
        // release then get a frame each, so the drag is seen before it ends.
        Step(18);
        p.x += dx;
        input->Move(p);
        Step();
        input->Release(p);
        Step();
    }
};

TEST_F(Store, CreatingStoresTheDesignUnderAClockIdAndReturnsToTheLibrary) {
    OpenNew();
    UnitCreatingPanel& p = panel();
    // Copied before the press, because the stored name, size and speed have to be the ones that
    // were on show.
    const UnitProperty shown = p.unitProperty;
    Tap(p.BTN_Create);
    StepSeconds(0.3f);

    const std::string id = "20193795342";
    ASSERT_EQ(UnitFiles(), std::vector<std::string>{"unit_" + id + ".json"});
    EXPECT_EQ(Index(), std::vector<std::string>{"unit_" + id});
    EXPECT_TRUE(UnitDataManager::ExistsID(indexPath, id));
    const UnitProperty stored = UnitDataManager::LoadUnitData(UnitFile(id));
    EXPECT_EQ(stored.id, id);
    EXPECT_EQ(stored.name, shown.name);
    // The choices are compared with the panel's live fields, since the design record does not
    // follow each press until the design is stored.
    EXPECT_EQ(stored.type, p.type);
    EXPECT_EQ(stored.moveType, p.moveType);
    EXPECT_EQ(stored.smellType, p.smellType);
    EXPECT_EQ(stored.huntType, p.huntType);
    EXPECT_EQ(stored.attackType, p.attackType);
    EXPECT_EQ(stored.messageType, p.messageType);
    EXPECT_EQ(stored.energyType, p.energyType);
    EXPECT_EQ(stored.splitType, p.splitType);
    // The stored colour is that of the smell signal, with only its red, green and blue parts.
    const engine::Color c = DataCenter::unitSignalColor.at(p.smellType);
    EXPECT_EQ(stored.color, Vec3(c.r, c.g, c.b));
    EXPECT_EQ(stored.size, shown.size);
    EXPECT_EQ(stored.maxSpeed, shown.maxSpeed);
    // The starting traits of a new design. The edit cases use a design with other values, such as
    // health 80, to show that an edit does not put these back.
    EXPECT_EQ(stored.initialHealthPoint, 50.0f);
    EXPECT_EQ(stored.initialEnergy, 50.0f);
    EXPECT_EQ(stored.healthPoint, 50.0f);
    EXPECT_EQ(stored.attackPoint, 40.0f);
    EXPECT_EQ(stored.mutationRate, 1.0f);
    EXPECT_EQ(stored.modelIndex, p.modelIndex);
    EXPECT_EQ(stored.unitIndex, p.UnitIndex);
    EXPECT_FALSE(stored.modelType.has_value());
    EXPECT_TRUE(engine::Log::Contains("unitFile:unit_" + id + " saved!"));
    // Version() reads 0 until something is stored, so one create gives 1. The copy in DataCenter
    // has to rise by the same step.
    EXPECT_EQ(Version(), 1);
    EXPECT_EQ(DataCenter::localVersion, kStartVersion + 1);
    // The library lists the new design.
    EXPECT_EQ(CardIds(), std::vector<std::string>{id});
    EXPECT_EQ(lm().FindItem(id)->currentUP, stored);
    EXPECT_TRUE(SlidOut());
    EXPECT_FLOAT_EQ(LibraryManager::Instance->LibraryPanel->GetTransform().LocalPosition().x, 0.0f);
    EXPECT_TRUE(LibraryManager::Instance->canvas_lib_render->GetGameObject().IsActiveSelf());
    // The panel stays active, off screen.
    EXPECT_TRUE(parts.creatingPanel->IsActiveSelf());
}

TEST_F(Store, AnEmptyNameIsStoredAsDefault) {
    OpenNew();
    // The text is set directly, without focus or Return, so the field does not fill in a generated
    // name and the Create press meets a really empty one.
    panel().Input_Name->SetText("");
    Tap(panel().BTN_Create);
    EXPECT_EQ(panel().Input_Name->GetText(), "default");
    const UnitProperty stored = UnitDataManager::LoadUnitData(UnitFile("20193795342"));
    EXPECT_EQ(stored.name, "default");
}

// One version step for each change that is stored: create makes it 1, edit 2 and delete 3.
TEST_F(Store, CreateEditAndDeleteRaiseTheVersionByThreeAndKeepTheLibraryInStep) {
    OpenNew();
    Tap(panel().BTN_Create);
    StepSeconds(0.3f);
    const std::string id = "20193795342";
    UnitProperty stored = UnitDataManager::LoadUnitData(UnitFile(id));
    ASSERT_EQ(CardIds(), std::vector<std::string>{id});
    // Only the address is kept, to compare it after the edit: the library has to update the
    // existing card and not replace it.
    const GameObject* card = &lm().FindItem(id)->GetGameObject();

    OpenStored(stored, false);
    SlideSpeed(-40.0f);
    Tap(panel().BTN_Library);
    StepSeconds(0.3f);
    EXPECT_TRUE(engine::Log::Contains("unitFile:unit_" + id + " edit saved!"));
    EXPECT_EQ(Version(), 2);
    // Read again from disk, because the edit changed the file. The card and the next opening are
    // both checked against this newer record.
    stored = UnitDataManager::LoadUnitData(UnitFile(id));
    // The same card shows the edit.
    ASSERT_EQ(CardIds(), std::vector<std::string>{id});
    EXPECT_EQ(&lm().FindItem(id)->GetGameObject(), card);
    EXPECT_EQ(lm().FindItem(id)->currentUP, stored);

    OpenStored(stored, false);
    Tap(panel().BTN_Delete);
    Tap(panel().BTN_Delete_Confirm);
    StepSeconds(0.3f);
    EXPECT_EQ(Version(), 3);
    EXPECT_TRUE(UnitFiles().empty());
    EXPECT_TRUE(Index().empty());
    EXPECT_TRUE(engine::Log::Contains("unitFile:unit_" + id + " delete!"));
    Step();
    EXPECT_TRUE(CardIds().empty());
    EXPECT_TRUE(SlidOut());
}

// A new design exists only on the panel until Create is pressed, so going back drops it, with no
// file, index entry, card or version step.
TEST_F(Store, BackOnANewDesignWritesNothing) {
    OpenNew();
    // The strip's camera draws only while the panel is open.
    ASSERT_TRUE(panel().modelCamera);
    EXPECT_TRUE(panel().modelCamera->IsEnabled());
    Tap(panel().BTN_Library);
    StepSeconds(0.3f);
    EXPECT_TRUE(UnitFiles().empty());
    EXPECT_TRUE(Index().empty());
    EXPECT_EQ(Version(), 0);
    EXPECT_TRUE(CardIds().empty());
    EXPECT_TRUE(SlidOut());
    EXPECT_FALSE(panel().modelCamera->IsEnabled());
}

// The design gets its signal's colour beforehand, because storing writes that colour; otherwise
// the file would differ after an edit that changed nothing. The bytes stay the same, yet the
// version still rises.
TEST_F(Store, BackOnAStoredDesignWritesItAgainEvenUnchanged) {
    UnitProperty up = StoredDesign("41");
    const engine::Color c = DataCenter::unitSignalColor.at(up.smellType);
    up.color = Vec3(c.r, c.g, c.b);
    OpenStored(up);
    const std::string before = FileText("41");
    Tap(panel().BTN_Library);
    StepSeconds(0.3f);
    EXPECT_TRUE(engine::Log::Contains("unitFile:unit_41 edit saved!"));
    EXPECT_EQ(FileText("41"), before);
    EXPECT_EQ(Version(), 1);
    EXPECT_EQ(CardIds(), std::vector<std::string>{"41"});
    EXPECT_EQ(lm().FindItem("41")->currentUP, up);
    EXPECT_TRUE(engine::Log::Contains("file>>True"));
}

TEST_F(Store, AnEditKeepsTheStoredTraits) {
    const UnitProperty up = StoredDesign("42");  // health 80, mutation rate 3
    OpenStored(up);
    SlideSpeed(-40.0f);
    const float speed = panel().currentSpeed;
    // Makes sure the drag really changed the speed, or the comparisons below would pass without an
    // edit.
    ASSERT_NE(speed, up.maxSpeed);
    Tap(panel().BTN_Library);
    StepSeconds(0.3f);
    const UnitProperty stored = UnitDataManager::LoadUnitData(UnitFile("42"));
    EXPECT_EQ(stored.healthPoint, 80.0f);
    EXPECT_EQ(stored.maxSpeed, speed);
    // The expected record is the original with only the speed and the signal's colour replaced, so
    // any other field lost on the way makes the comparison fail.
    UnitProperty expected = up;
    expected.maxSpeed = speed;
    const engine::Color c = DataCenter::unitSignalColor.at(up.smellType);
    expected.color = Vec3(c.r, c.g, c.b);
    EXPECT_EQ(stored, expected);
}

TEST_F(Store, DoneStoresTheEditLikeTheWayBack) {
    const UnitProperty up = StoredDesign("43");
    OpenStored(up);
    SlideSpeed(-40.0f);
    const float speed = panel().currentSpeed;
    // One press takes the smell from gamma to delta, so the edit covers a choice as well as a
    // slider, and the stored colour has to follow the choice.
    Tap(panel().BTN_SmellType);
    Tap(panel().BTN_Done);
    StepSeconds(0.3f);
    const UnitProperty stored = UnitDataManager::LoadUnitData(UnitFile("43"));
    EXPECT_EQ(stored.maxSpeed, speed);
    EXPECT_EQ(stored.smellType, UnitSignal::Delta);
    EXPECT_EQ(stored.healthPoint, 80.0f);
    EXPECT_EQ(stored.initialHealthPoint, 80.0f);
    EXPECT_EQ(stored.energy, 60.0f);
    EXPECT_EQ(stored.mutationRate, 3.0f);
    EXPECT_EQ(stored.id, "43");
    const engine::Color c = DataCenter::unitSignalColor.at(UnitSignal::Delta);
    EXPECT_EQ(stored.color, Vec3(c.r, c.g, c.b));
    EXPECT_EQ(Version(), 1);
    EXPECT_TRUE(SlidOut());
}

TEST_F(Store, AnEditOfADesignMissingFromTheIndexOnlySlidesOut) {
    UnitProperty up = StoredDesign("44");
    OpenStored(up);
    // The index loses the design while it is on the panel.
    XmlService::DeleteNode(indexPath, "unit_44");
    // With its entry gone the design is not stored. Done leaves the panel open, while the way back
    // closes it; the version stays 0 after both, and the card remains.
    Tap(panel().BTN_Done);
    StepSeconds(0.3f);
    EXPECT_TRUE(OnScreen());
    EXPECT_EQ(Version(), 0);
    Tap(panel().BTN_Library);
    StepSeconds(0.3f);
    EXPECT_TRUE(SlidOut());
    EXPECT_EQ(Version(), 0);
    EXPECT_EQ(CardIds(), std::vector<std::string>{"44"});
}

TEST_F(Store, TheDeleteConfirmWaitsThreeSeconds) {
    OpenStored(StoredDesign("45"));
    Tap(panel().BTN_Delete);
    EXPECT_FALSE(Shown(panel().BTN_Delete));
    EXPECT_TRUE(Shown(panel().BTN_Delete_Confirm));
    // Looks just before and just after the limit: at 2.9 s the confirm button is still there, and
    // at 3.05 s the delete button is back with nothing deleted.
    StepSeconds(2.9f);
    EXPECT_TRUE(Shown(panel().BTN_Delete_Confirm));
    StepSeconds(0.15f);
    EXPECT_TRUE(Shown(panel().BTN_Delete));
    EXPECT_FALSE(Shown(panel().BTN_Delete_Confirm));
    EXPECT_EQ(UnitFiles(), std::vector<std::string>{"unit_45.json"});
    EXPECT_EQ(Version(), 0);
}

TEST_F(Store, ConfirmingADeleteRemovesFileIndexEntryAndItem) {
    // A second design is stored first, so the delete has to take only the one that is open and
    // leave its neighbour's file, entry and card.
    UnitDataManager::CreateUnitData(UnitFile("47"), StoredDesign("47"));
    UnitDataManager::RegistUnitInXml(indexPath, "unit_47", "47");
    OpenStored(StoredDesign("46"));
    ASSERT_EQ(CardIds(), (std::vector<std::string>{"47", "46"}));
    Tap(panel().BTN_Delete);
    StepSeconds(2.0f);
    // Counted after the first tap, so the one extra haptic belongs to the confirm alone.
    const int haptics = HapticCount();
    Tap(panel().BTN_Delete_Confirm);
    StepSeconds(0.3f);
    EXPECT_EQ(UnitFiles(), std::vector<std::string>{"unit_47.json"});
    EXPECT_EQ(Index(), std::vector<std::string>{"unit_47"});
    Step();
    EXPECT_EQ(CardIds(), std::vector<std::string>{"47"});
    EXPECT_EQ(HapticCount(), haptics + 1);
    EXPECT_EQ(engine::Haptics::Recorded().back(), engine::HapticImpact::Medium);
    EXPECT_TRUE(SlidOut());
    // The confirm wait that was running ends without turning the buttons round again.
    StepSeconds(1.5f);
    // The panel is off screen by now, so the buttons' own active flags are read and not whether
    // they can be seen. The wait would have ended about 3 s after the first tap, which has passed.
    EXPECT_TRUE(panel().BTN_Delete->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(panel().BTN_Delete_Confirm->GetGameObject().IsActiveSelf());
}

// ---- mends ----

TEST_F(Store, ACreateWhoseClockDigitsRepeatTakesTheNextFreeId) {
    UseSteppingClock(kMarch7, 2);  // the first two ids read the same digits
    OpenNew();
    Tap(panel().BTN_Create);
    StepSeconds(0.3f);
    const UnitProperty first = UnitDataManager::LoadUnitData(UnitFile("20193795342"));
    // The clock gives the digits of the first design again, so the id is counted up from
    // 20193795342 to 20193795343. The first file has to survive unchanged.
    OpenNew();
    Tap(panel().BTN_Create);
    StepSeconds(0.3f);
    EXPECT_EQ(UnitFiles(),
              (std::vector<std::string>{"unit_20193795342.json", "unit_20193795343.json"}));
    EXPECT_EQ(Index(), (std::vector<std::string>{"unit_20193795342", "unit_20193795343"}));
    EXPECT_EQ(UnitDataManager::LoadUnitData(UnitFile("20193795342")), first);
    EXPECT_EQ(Version(), 2);
}

TEST_F(Store, AnIdThatOnlyTheIndexHoldsIsNotReused) {
    // There is an entry but no file, so looking for a free file name alone would hand out this id
    // a second time.
    UnitDataManager::RegistUnitInXml(indexPath, "unit_20193795342", "20193795342");
    OpenNew();
    Tap(panel().BTN_Create);
    EXPECT_EQ(UnitFiles(), std::vector<std::string>{"unit_20193795343.json"});
}

TEST_F(Store, ACreateWhoseIndexCannotBeWrittenLeavesNoFileAndKeepsThePanel) {
    OpenNew();
    const UnitProperty before = panel().unitProperty;
    const UnitType type = panel().type;
    // The index cannot be saved, though the unit file can.
    PadIndex();
    {
        // The limit holds only inside this block, so the second press further down can succeed.
        // Here the unit file fits and the index does not, which means a file already written has
        // to be taken away again.
        FileSizeLimit full(kBetweenUnitFileAndIndex);
        Tap(panel().BTN_Create);
        StepSeconds(0.3f);
    }
    EXPECT_TRUE(UnitFiles().empty());
    EXPECT_TRUE(Index().empty());
    EXPECT_EQ(Version(), 0);
    EXPECT_TRUE(CardIds().empty());
    EXPECT_TRUE(OnScreen());
    EXPECT_TRUE(MessageShown());
    // The panel keeps the same design and choices, so the player can press Create again without
    // losing anything.
    EXPECT_EQ(panel().unitProperty, before);
    EXPECT_EQ(panel().type, type);
    EXPECT_TRUE(Shown(panel().BTN_Create));
    // Once the index can be written, the same press stores it.
    Tap(panel().BTN_Create);
    StepSeconds(0.3f);
    EXPECT_EQ(UnitFiles().size(), 1u);
    EXPECT_EQ(Index().size(), 1u);
    EXPECT_EQ(Version(), 1);
}

TEST_F(Store, AnEditThatCannotBeWrittenKeepsTheFileAndThePanel) {
    OpenStored(StoredDesign("48"));
    const std::string before = FileText("48");
    SlideSpeed(-40.0f);
    const float speed = panel().currentSpeed;
    {
        FileSizeLimit full(kBelowAUnitFile);
        Tap(panel().BTN_Library);
        StepSeconds(0.3f);
    }
    // The old file has to be whole, not cut off at the limit, so its bytes are compared.
    EXPECT_EQ(FileText("48"), before);
    EXPECT_EQ(Version(), 0);
    EXPECT_EQ(lm().FindItem("48")->currentUP, StoredDesign("48"));
    EXPECT_TRUE(OnScreen());
    EXPECT_TRUE(MessageShown());
    // The edited speed stays on the panel for another try, while the design record and the card
    // still hold the stored one.
    EXPECT_EQ(panel().currentSpeed, speed);
    EXPECT_EQ(panel().unitProperty.maxSpeed, StoredDesign("48").maxSpeed);
}

// A delete touches both the file and the index. When the index cannot be saved, the file has to be
// there again with the same bytes, or the entry would point to nothing.
TEST_F(Store, ADeleteWhoseIndexCannotBeWrittenPutsTheFileBack) {
    OpenStored(StoredDesign("49"));
    const std::string before = FileText("49");
    PadIndex();
    {
        FileSizeLimit full(kBetweenUnitFileAndIndex);
        Tap(panel().BTN_Delete);
        Tap(panel().BTN_Delete_Confirm);
        StepSeconds(0.3f);
    }
    EXPECT_EQ(FileText("49"), before);
    EXPECT_EQ(Index(), std::vector<std::string>{"unit_49"});
    EXPECT_EQ(Version(), 0);
    EXPECT_EQ(CardIds(), std::vector<std::string>{"49"});
    EXPECT_TRUE(OnScreen());
    EXPECT_TRUE(MessageShown());
}

}  // namespace
}  // namespace petri::testing
