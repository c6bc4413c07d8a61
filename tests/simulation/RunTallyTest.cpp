// The run's tallies balance: at every simulated second and at the end, the units made at
// the start plus those born minus those switched off are the population, in all and for
// each design (against the design counts the per-second line prints), and the deaths by
// cause add up to the deaths.

#include <string>

#include "MainSceneFixture.h"
#include "scenes/DesignRun.h"
#include "scenes/RunReporter.h"

namespace petri::testing {
namespace {

struct TallyCase {
    const char* name;
    const char* designs;
    unsigned seed;
    int cap;
    int seconds;
};

void PrintTo(const TallyCase& c, std::ostream* os) { *os << c.name; }

class RunTally : public MainSceneTest, public ::testing::WithParamInterface<TallyCase> {};

TEST_P(RunTally, InitialPlusBirthsMinusDeathsIsThePopulationEverySecond) {
    const TallyCase& c = GetParam();
    engine::Random::Seed(c.seed);
    std::string error;
    ASSERT_TRUE(PrepareDesignRun(engine, c.designs, error)) << error;
    GameStartOptions start;
    start.startRunAtOnce = true;
    start.populationCap = c.cap;
    RegisterScenes(engine, start);
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    auto* reporter = gm().GetGameObject().GetComponent<RunReporter>();
    ASSERT_NE(reporter, nullptr);
    std::int64_t mostDeaths = 0;
    for (int second = 1; second <= c.seconds; ++second) {
        StepSeconds(1.0f);
        const RunStats& s = reporter->Stats();
        ASSERT_EQ(s.initialUnits + s.births - s.TotalDeaths(), DataCenter::population)
            << "at " << second << " s: initial=" << s.initialUnits << " births=" << s.births
            << " deaths=" << s.TotalDeaths();
        std::int64_t designDeaths = 0;
        for (const UnitProperty& up : gm().selectedUP) {
            const std::string id = *up.id;
            auto tally = s.designs.find(id);
            const std::int64_t live =
                tally == s.designs.end()
                    ? 0
                    : tally->second.initial + tally->second.births - tally->second.deaths;
            auto count = DataCenter::TypeCount.find(id);
            EXPECT_EQ(live, count == DataCenter::TypeCount.end() ? 0 : count->second)
                << "design " << id << " at " << second << " s";
        }
        for (const auto& [id, tally] : s.designs) designDeaths += tally.deaths;
        EXPECT_EQ(designDeaths, s.TotalDeaths()) << "at " << second << " s";
        mostDeaths = s.TotalDeaths();
        if (DataCenter::gameEnd) break;
    }
    // The runs are lively enough for the balance to mean something.
    EXPECT_GT(mostDeaths, 20);
}

// The summary kept for the end of the run is rebuilt only when a figure in it changes: it
// follows the seconds as they pass, and once the run has been stopped and the dish has
// settled it reads as one built afresh.
TEST_F(MainSceneTest, TheKeptSummaryIsAlwaysTheSummaryOfTheRunSoFar) {
    engine::Random::Seed(11);
    std::string error;
    ASSERT_TRUE(PrepareDesignRun(engine, "all", error)) << error;
    GameStartOptions start;
    start.startRunAtOnce = true;
    start.populationCap = 40;
    start.reportRuns = true;
    RegisterScenes(engine, start);
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    auto* reporter = gm().GetGameObject().GetComponent<RunReporter>();
    ASSERT_NE(reporter, nullptr);
    for (int second = 1; second <= 40; ++second) {
        StepSeconds(1.0f);
        const std::string fresh = reporter->Summary();
        const std::string seconds = fresh.substr(0, fresh.find(" initial="));
        ASSERT_EQ(RunReporter::LastSummary().rfind(seconds + " ", 0), 0u)
            << "at " << second << " s: " << RunReporter::LastSummary();
    }
    gm().Event_Click_Stop();
    Step(3);
    EXPECT_EQ(RunReporter::LastSummary(), reporter->Summary()) << "after Stop";
    EXPECT_NE(RunReporter::LastSummary().find("deaths="), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    SeedsAndCaps, RunTally,
    ::testing::Values(TallyCase{"FirstFourAtTheDefaultCap", "all", 1, 150, 60},
                      TallyCase{"FirstFourCrowded", "all", 11, 40, 60},
                      TallyCase{"LastFourRoomy", "1005,1006,1007,1008", 5, 400, 45},
                      TallyCase{"SporesAndVirusTight", "1004,1007", 23, 60, 60}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace petri::testing
