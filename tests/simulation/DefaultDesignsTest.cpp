// The packaged default designs: exact unit-file text, the variety they cover, and a run of
// them that stays lively.

#include <set>

#include "MainSceneFixture.h"
#include "engine/core/Resources.h"
#include "library/LibraryStart.h"
#include "library/UnitDataManager.h"
#include "scenes/DesignRun.h"

namespace petri::testing {
namespace {

using DefaultDesigns = MainSceneTest;

// Checks the packaged designs as data and then as a game. First each file must survive reading and
// writing without a change, then the set as a whole must cover the types, modes and attacks within
// the allowed bounds. After that the selection text given to PrepareDesignRun is tested, and
// selected mixes run for a minute in the main scene, where the run statistics must show births,
// deaths and mutations.
TEST_F(DefaultDesigns, AreExactUnitFilesThatReadBackToTheSameText) {
    const auto files = engine::Resources::LoadAllText("DefaultUnitData");
    ASSERT_GE(files.size(), 6u);
    for (const auto& file : files) {
        ASSERT_GE(file.text.size(), 3u) << file.name;
        EXPECT_EQ(file.text.substr(0, 3), "\xEF\xBB\xBF") << file.name;
        // The text starts with the three-byte UTF-8 byte order mark, which is cut off because the
        // JSON begins after it.
        const std::string json = file.text.substr(3);
        const UnitProperty up = UnitDataManager::DeserializeUnitData(json);
        // Compares the text exactly, so a change in field order, spacing or number format in the
        // serializer fails here even if the values stay the same.
        EXPECT_EQ(UnitDataManager::SerializeUnitData(up), json) << file.name;
        ASSERT_TRUE(up.id.has_value());
        EXPECT_TRUE(UnitDataManager::IsUnitId(*up.id));
        // The file name must carry the id found inside the file: id 1005 belongs in unit_1005.
        EXPECT_EQ(file.name, "unit_" + *up.id);
    }
}

TEST_F(DefaultDesigns, CoverEveryTypeModeAndAttackWithinTheirBounds) {
    const auto designs = LibraryStart::LoadDefaultDesigns();
    std::set<UnitType> types;
    std::set<Reproduction> modes;
    std::set<Interaction> attacks;
    std::set<UnitMoveType> moves;
    std::set<std::string> ids;
    for (const UnitProperty& up : designs) {
        types.insert(up.type);
        modes.insert(up.splitType);
        attacks.insert(up.attackType);
        moves.insert(up.moveType);
        // Each design must have an id here, since the optional is read without a check.
        ids.insert(*up.id);
        const auto& models = DataCenter::unitModelInGame[up.type];
        // The cast turns a negative index into a huge number, so this one comparison covers both
        // ends of the range.
        EXPECT_LT(static_cast<std::size_t>(up.unitIndex), models.size()) << *up.name;
        EXPECT_GE(up.size, DataCenter::minUnitSize);
        EXPECT_LE(up.size, DataCenter::maxUnitSize);
        EXPECT_GE(up.maxSpeed, DataCenter::minSpeed);
        EXPECT_LE(up.maxSpeed, DataCenter::maxSpeed);
        EXPECT_GE(up.maturityAge, DataCenter::minMaturityAge);
        EXPECT_LE(up.maturityAge, DataCenter::maxMaturityAge);
        EXPECT_GE(up.weakness, DataCenter::minWeakness);
        EXPECT_LE(up.weakness, DataCenter::maxWeakness);
        // Viruses spread through hosts, and everything else by its own mode.
        EXPECT_EQ(up.type == UnitType::Virus, up.splitType == Reproduction::ViralReplication);
    }
    // A repeated id would be stored once and leave the set smaller than the list.
    EXPECT_EQ(ids.size(), designs.size());
    EXPECT_EQ(types.size(), 4u);
    EXPECT_EQ(modes.size(), 5u);
    EXPECT_EQ(attacks.size(), 6u);
    EXPECT_GE(moves.size(), 4u);
}

TEST_F(DefaultDesigns, TheCommandLineSelectionTakesAllOrTheNamedIds) {
    std::string error;
    ASSERT_TRUE(PrepareDesignRun(engine, "all", error)) << error;
    // "all" selects four designs, and a list of five ids is refused below.
    EXPECT_EQ(DataCenter::SelectedUnitProperty.Size(), 4u);
    // The space after the comma is accepted, and the keys keep the order typed, not the numeric
    // order. The four designs selected before are replaced, not added to.
    ASSERT_TRUE(PrepareDesignRun(engine, "1005, 1002", error)) << error;
    EXPECT_EQ(DataCenter::SelectedUnitProperty.Keys(), (std::vector<std::string>{"1005", "1002"}));
    // Refused in turn: an entry that is not an id, an id with no design, too many ids, and an
    // empty selection.
    EXPECT_FALSE(PrepareDesignRun(engine, "1001,../etc", error));
    EXPECT_FALSE(PrepareDesignRun(engine, "424242", error));
    EXPECT_FALSE(PrepareDesignRun(engine, "1001,1002,1003,1004,1005", error));
    EXPECT_FALSE(PrepareDesignRun(engine, "", error));
}

// The two flags say whether the mix is expected to infect hosts or to release spores; the matching
// counters are checked only when a flag is set.
struct LivelyCase {
    const char* name;
    const char* designs;
    bool virus;
    bool spores;
};

void PrintTo(const LivelyCase& c, std::ostream* os) { *os << c.name; }

class LivelyRun : public MainSceneTest, public ::testing::WithParamInterface<LivelyCase> {};

TEST_P(LivelyRun, BirthsDeathsAndMutationsInTheFirstMinute) {
    std::string error;
    ASSERT_TRUE(PrepareDesignRun(engine, GetParam().designs, error)) << error;
    // The designs and the immediate start are arranged before the scene is loaded, so the run
    // begins with them in place.
    StartRunAtOnce();
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    StepSeconds(60.0f);
    auto* reporter = gm().GetGameObject().GetComponent<RunReporter>();
    ASSERT_NE(reporter, nullptr);
    const RunStats& s = reporter->Stats();
    EXPECT_TRUE(DataCenter::gameStart);
    EXPECT_FALSE(DataCenter::gameEnd);
    EXPECT_GT(s.births, 20);
    // A parent that ends by reproducing is counted as a death too. Taking those off leaves the
    // deaths from other causes, of which there must be at least six.
    EXPECT_GT(s.TotalDeaths() - s.Deaths(DeathCause::Reproduced), 5);
    EXPECT_GT(DataCenter::mutationSuccessCount, 10);
    if (GetParam().virus) {
        EXPECT_GT(s.infections, 0);
    }
    if (GetParam().spores) {
        EXPECT_GT(s.sporesReleased, 0);
        // Release alone is not enough: some spores must also meet and fuse for this way of
        // reproducing to work.
        EXPECT_GT(s.sporesFused, 0);
    }
}

// The second mix has no virus flag, so its infections are not checked, while spores are expected
// in both.
INSTANTIATE_TEST_SUITE_P(Mixes, LivelyRun,
                         ::testing::Values(LivelyCase{"FirstFour", "all", true, true},
                                           LivelyCase{"LastFour", "1005,1006,1007,1008", false,
                                                      true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace petri::testing
