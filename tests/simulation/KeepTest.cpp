// Keep this organism: the info panel's Keep stores what the picked unit inherited as a
// new design in the library, reached by tapping it where it is drawn.

#include <fstream>
#include <iterator>
#include <set>

#include "DishPlayer.h"
#include "FileSizeLimit.h"
#include "designer/DesignClock.h"
#include "engine/core/TextFile.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "library/UnitDataManager.h"
#include "library/XmlService.h"
#include "simulation/KeptDesign.h"
#include "simulation/UIManager.h"
#include "simulation/UnitInfoPanel.h"

namespace petri::testing {
namespace {

// Checks what a tap on the keep button leaves in the data directory, the library index and the
// stored version number, then what KeptDesign returns when called directly. The Keep fixture
// starts a dish from one design, lets it run and pauses it; a dish test then picks a unit, which
// opens the panel whose buttons it taps. Expected traits come from the unit's atBirth record in
// the lineage book, not from its live properties. Two tests limit the file size during the tap, so
// that either the unit file or the index cannot be written.
constexpr int kStartVersion = 5;

class Keep : public DishPlayer {
protected:
    void SetUp() override {
        DishPlayer::SetUp();
        // Design ids come from a stand-in clock, one millisecond further at each id.
        auto reads = std::make_shared<int>(0);
        // The division holds each millisecond for seven reads: reads 0 to 6 give 100, read 7 gives
        // 101. The counter sits behind a shared pointer, so copies of the callable go on from the
        // same count.
        DesignClock::Set([reads] {
            return ClockReading{2026, 5, 4, 3, 2, 1, 100 + (*reads)++ / 7};
        });
        indexPath = UnitDataManager::IndexPath(dataDir.string());
        XmlService::CreateXML(indexPath);
        // A known start value lets the tests tell a stored design, which raises the version to 6,
        // from a failed one, which must leave it at 5.
        engine::Preferences::SetInt(DataCenter::versionKey, kStartVersion);
        UnitProperty design = CalmDesign("11");
        design.name = "Coccus";
        // These values are compared as literals with the written file, so they must survive both
        // the placing of the unit and the keeping of it.
        design.mutationRate = 7.5f;
        design.unitIndex = 1;
        design.modelIndex = 2;
        design.modelType = "round";
        Select({design});
        Load();
        StepSeconds(0.3f);
        TapOn(gm().BTN_Start);
        StepSeconds(0.5f);
        TapOn(gm().BTN_Pause);
    }
    void TearDown() override {
        DesignClock::Set({});
        DishPlayer::TearDown();
    }
    // Taps the screen point that TappableUnit pairs with the unit and returns that unit. With no
    // unit in reach it records a failure and returns null, so callers assert on the result before
    // using it.
    MicroBehaviour* Pick() {
        auto unit = TappableUnit();
        EXPECT_TRUE(unit) << "no unit clear of the interface";
        if (!unit) return nullptr;
        TapAt(unit->second);
        return unit->first;
    }
    // Looks the panel up afresh at each call and gives null when there is no instance, so tests
    // can call it again after closing and reopening.
    UnitInfoPanel* Panel() {
        GameObject* go = UIManager::Instance->infoPanelInstance.Get();
        return go ? go->GetComponent<UnitInfoPanel>() : nullptr;
    }
    // Collects names only, in a set, so that two listings compare equal whatever order the
    // directory gives. A file rewritten in place, such as the index, does not change the result.
    std::set<std::string> Files() {
        std::set<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dataDir))
            out.insert(e.path().filename().string());
        return out;
    }
    std::string indexPath;
};

TEST_F(Keep, TheKeptDesignIsWhatTheUnitInheritedMadeNewAndIsInTheLibrary) {
    MicroBehaviour* mb = Pick();
    ASSERT_NE(mb, nullptr);
    UnitInfoPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    const LineageNode* node = gm().lineage.Find(mb->lineageId);
    ASSERT_NE(node, nullptr);
    // Copied before the tap, so the expected values do not depend on the book's node staying as it
    // was.
    const UnitProperty born = node->atBirth;
    EXPECT_EQ(panel->generationValue->GetText(), "0");
    // The panel shows the design's name as it was given; only the kept name is put in lower case.
    EXPECT_EQ(panel->ancestorValue->GetText(), "Coccus");
    const auto before = Files();

    TapOn(panel->btn_keep);

    EXPECT_EQ(panel->keepMessage->GetText(), "Kept as coccus-g0");
    const std::vector<std::string> index = XmlService::ReadNodeName(indexPath);
    ASSERT_EQ(index.size(), 1u);
    // An index entry is the file's name without its extension, which is also "unit_" followed by
    // the id stored inside the file.
    const std::string file = dataDir.string() + "/" + index[0] + ".json";
    ASSERT_TRUE(std::filesystem::exists(file));
    // Exactly one file more: the index was already there when the first listing was taken.
    EXPECT_EQ(Files().size(), before.size() + 1);
    EXPECT_EQ(engine::Preferences::GetInt(DataCenter::versionKey, 0), kStartVersion + 1);

    // The file as written (a loader would bring a trait beyond the designer's bound back
    // into it; the placed unit's start spread can pass the bound).
    const UnitProperty kept =
        UnitDataManager::DeserializeUnitData(engine::TextFile::ReadAllText(file));
    EXPECT_EQ("unit_" + kept.id.value_or(""), index[0]);
    EXPECT_EQ(kept.name, std::optional<std::string>("coccus-g0"));
    // Inherited: every heritable field as the unit was born with it (the placed unit's
    // start spread of size, health, energy and maturity age included).
    EXPECT_EQ(kept.type, born.type);
    EXPECT_EQ(kept.moveType, born.moveType);
    EXPECT_EQ(kept.smellType, born.smellType);
    EXPECT_EQ(kept.huntType, born.huntType);
    EXPECT_EQ(kept.attackType, born.attackType);
    EXPECT_EQ(kept.messageType, born.messageType);
    EXPECT_EQ(kept.energyType, born.energyType);
    EXPECT_EQ(kept.splitType, born.splitType);
    EXPECT_EQ(kept.size, born.size);
    EXPECT_EQ(kept.maxSpeed, born.maxSpeed);
    EXPECT_EQ(kept.initialHealthPoint, born.initialHealthPoint);
    EXPECT_EQ(kept.initialEnergy, born.initialEnergy);
    EXPECT_EQ(kept.attackPoint, born.attackPoint);
    EXPECT_EQ(kept.poisoningPoint, born.poisoningPoint);
    EXPECT_EQ(kept.poisoningTime, born.poisoningTime);
    EXPECT_EQ(kept.immunity, born.immunity);
    EXPECT_EQ(kept.metabolism, born.metabolism);
    EXPECT_EQ(kept.weakness, born.weakness);
    EXPECT_EQ(kept.maturityAge, born.maturityAge);
    EXPECT_EQ(kept.mutationRate, 7.5f);
    EXPECT_EQ(kept.unitIndex, 1);
    EXPECT_EQ(kept.modelIndex, 2);
    EXPECT_EQ(kept.modelType, std::optional<std::string>("round"));
    // Made new, as Create makes a design.
    EXPECT_EQ(kept.healthPoint, born.initialHealthPoint);
    // Health and energy start again from the inherited initial values, not from what the unit had
    // left when it was picked.
    EXPECT_EQ(kept.energy, born.initialEnergy);
    EXPECT_EQ(kept.age, 0.0f);
    EXPECT_FALSE(kept.infected || kept.speak || kept.sex || kept.endLife || kept.dead ||
                 kept.maturity || kept.isHost || kept.initialized);
    // The colour follows from the inherited signal. Using at() makes a signal without a colour
    // throw instead of adding an entry.
    const engine::Color signal = DataCenter::unitSignalColor.at(born.smellType);
    EXPECT_EQ(kept.color, engine::Vec3(signal.r, signal.g, signal.b));
}

TEST_F(Keep, AUnitInfectedAfterBirthIsKeptAsItWasBornNotWithItsInfection) {
    MicroBehaviour* mb = Pick();
    ASSERT_NE(mb, nullptr);
    const UnitProperty born = gm().lineage.Find(mb->lineageId)->atBirth;
    // A virus has made it a host and rewritten a gene since it was born.
    mb->unitProperty.isHost = mb->unitProperty.infected = true;
    // The offset guarantees that the live gene differs from the inherited one, so a design copied
    // from live properties would fail below.
    mb->unitProperty.attackPoint = born.attackPoint + 33.0f;
    mb->unitProperty.healthPoint = 1.0f;
    // The panel was opened before the changes, so it is closed and the unit picked again; the keep
    // then starts from the altered unit.
    TapOn(Panel()->btn_close);
    ASSERT_TRUE(TappableUnit());
    MicroBehaviour* again = Pick();
    // Were another unit picked here, the checks below would pass on one that was never altered.
    ASSERT_EQ(again, mb) << "the same unit is picked again";
    TapOn(Panel()->btn_keep);
    const std::vector<std::string> index = XmlService::ReadNodeName(indexPath);
    ASSERT_EQ(index.size(), 1u);
    const UnitProperty kept = UnitDataManager::LoadUnitData(dataDir.string() + "/" + index[0] + ".json");
    EXPECT_FALSE(kept.isHost);
    EXPECT_FALSE(kept.infected);
    EXPECT_EQ(kept.attackPoint, born.attackPoint);
    EXPECT_EQ(kept.healthPoint, born.initialHealthPoint);
}

TEST_F(Keep, AWriteThatFailsLeavesNothingBehindAndSaysSo) {
    MicroBehaviour* mb = Pick();
    ASSERT_NE(mb, nullptr);
    const auto before = Files();
    const auto indexText = XmlService::ReadNodeName(indexPath);
    {
        // The limit is held in its own block so that it covers this tap alone and the retry below
        // can write.
        FileSizeLimit full(64);  // below any unit file
        TapOn(Panel()->btn_keep);
    }
    EXPECT_EQ(Panel()->keepMessage->GetText(), "The organism could not be kept.");
    // Compares whole listings, so even a partly written unit file would show up.
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(XmlService::ReadNodeName(indexPath), indexText);
    EXPECT_EQ(engine::Preferences::GetInt(DataCenter::versionKey, 0), kStartVersion);
    // The next try, with room to write, stores it.
    TapOn(Panel()->btn_keep);
    EXPECT_EQ(XmlService::ReadNodeName(indexPath).size(), 1u);
}

TEST_F(Keep, AnIndexThatCannotBeWrittenTakesTheUnitFileAwayAgain) {
    MicroBehaviour* mb = Pick();
    ASSERT_NE(mb, nullptr);
    // A comment (kept by the index's loader) makes the index larger than any unit file, so
    // a size limit between the two lets the unit file be written and fails the index.
    {
        std::ifstream in(indexPath, std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // An empty root may be written self-closed, in either spelling. It is opened up so that
        // there is a closing tag to insert the comment before.
        for (const char* empty : {"<Config />", "<Config/>"})
            if (auto at = text.find(empty); at != std::string::npos)
                text.replace(at, std::string(empty).size(), "<Config></Config>");
        const auto close = text.rfind("</Config>");
        ASSERT_NE(close, std::string::npos) << text;
        // The comment alone takes 4105 bytes (5 + 4096 + 4), well past the limit of 2048 set
        // below.
        text.insert(close, "<!-- " + std::string(4096, 'x') + " -->");
        // The temporary stream closes at the end of this statement, so the padded index is on disk
        // before the tap.
        std::ofstream(indexPath, std::ios::binary) << text;
    }
    const auto before = Files();
    {
        FileSizeLimit full(2048);
        TapOn(Panel()->btn_keep);
    }
    EXPECT_EQ(Panel()->keepMessage->GetText(), "The organism could not be kept.");
    // The panel's message is the same for both kinds of failure. Without this check, a unit file
    // that was never written would also satisfy the listing comparison below.
    ASSERT_TRUE(engine::Log::Contains("could not be indexed")) << "the unit file was written first";
    EXPECT_EQ(Files(), before) << "no unit file is left without its index entry";
    EXPECT_TRUE(XmlService::ReadNodeName(indexPath).empty());
    EXPECT_EQ(engine::Preferences::GetInt(DataCenter::versionKey, 0), kStartVersion);
}

// ---- the record and the name on their own ----

TEST(KeptDesign, EveryLiveFlagAndLiveValueIsLeftBehind) {
    UnitProperty live = CalmDesign("3");
    live.infected = live.speak = live.sex = live.endLife = true;
    live.dead = live.maturity = live.isHost = live.initialized = true;
    live.age = 41.0f;
    live.healthPoint = 2.0f;
    live.energy = 3.0f;
    live.color = engine::Vec3(0.1f, 0.2f, 0.3f);
    // Differs from the live colour set above, so the check shows that the record takes its colour
    // from this map and not from the unit.
    DataCenter::unitSignalColor[UnitSignal::Beta] = engine::Color(0.9f, 0.5f, 0.25f, 1.0f);
    const UnitProperty kept = KeptDesign::Record(live, "x-g1");
    // The record comes without an id; the dish test finds one in the stored file, so it is given
    // later, on the way to the library.
    EXPECT_EQ(kept.id, std::nullopt);
    EXPECT_EQ(kept.name, std::optional<std::string>("x-g1"));
    EXPECT_FALSE(kept.infected || kept.speak || kept.sex || kept.endLife || kept.dead ||
                 kept.maturity || kept.isHost || kept.initialized);
    EXPECT_EQ(kept.age, 0.0f);
    EXPECT_EQ(kept.healthPoint, live.initialHealthPoint);
    EXPECT_EQ(kept.energy, live.initialEnergy);
    EXPECT_EQ(kept.color, engine::Vec3(0.9f, 0.5f, 0.25f));
    // The map is shared by the whole program, so the entry is removed before other tests can meet
    // it.
    DataCenter::unitSignalColor.clear();
}

struct NameCase {
    const char* design;
    int generation;
    const char* expected;
};

class KeptName : public ::testing::TestWithParam<NameCase> {};

TEST_P(KeptName, IsLowerCaseWithItsGenerationAndFitsTheNameField) {
    const NameCase& c = GetParam();
    const std::string name = KeptDesign::Name(c.design, c.generation);
    EXPECT_EQ(name, c.expected);
    // Counts characters, not bytes, since one character can take three bytes in UTF-8.
    EXPECT_LE(engine::utf8::Length(name), KeptDesign::kNameLimit);
}

// The name is shortened to make room for the suffix, which stays whole: 19 letters and "-g123"
// make 24 characters, as do 21 three-byte characters and "-g5". An empty design name becomes
// "unit", and spaces stay.
INSTANTIATE_TEST_SUITE_P(
    Names, KeptName,
    ::testing::Values(NameCase{"Coccus", 37, "coccus-g37"}, NameCase{"", 3, "unit-g3"},
                      NameCase{"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 123, "abcdefghijklmnopqrs-g123"},
                      // Whole characters only: a three-byte character is never cut.
                      NameCase{"大肠杆菌大肠杆菌大肠杆菌大肠杆菌大肠杆菌大肠杆菌", 5,
                               "大肠杆菌大肠杆菌大肠杆菌大肠杆菌大肠杆菌大-g5"},
                      NameCase{"Big Blob", 0, "big blob-g0"}));

}  // namespace
}  // namespace petri::testing
