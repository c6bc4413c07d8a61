// The lineage table a dish writes for experimenters: every unit that lived, once, with
// parents that are rows too, names escaped, and the file in place only when complete.

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "CsvReader.h"
#include "MainSceneFixture.h"
#include "scenes/LineageCsv.h"

namespace petri::testing {
namespace {

// Runs a dish that is asked for a lineage table, closes it and reads the table back. SetUp puts
// the path into the start options before Load, so the dish opens with it. The test takes the
// lineage book's count while the dish is still open, because loading the scene again ends that
// dish and puts the finished file in place.
class LineageTable : public MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        table = dataDir / "lineage.csv";
        startOptions.lineageCsv = table.string();
        StartRunAtOnce();
        UnitProperty quick = CalmDesign("41");
        // The comma and the quotes both need CSV escaping; the test looks for exactly this text
        // after reading.
        quick.name = "co,\"ccus\"";
        quick.maturityAge = 1.0f;  // splits within the test
        quick.initialEnergy = quick.energy = DataCenter::maxEnergy;
        Select({quick, CalmDesign("42")});
        Load(60);
    }
    std::filesystem::path table;
};

TEST_F(LineageTable, EveryUnitThatLivedIsOneRowAndTheFileAppearsWhenTheDishCloses) {
    StepSeconds(6.0f);
    const std::int64_t recorded = gm().lineage.Recorded();
    ASSERT_GT(recorded, gm().stats.initialUnits) << "some units were born";
    EXPECT_FALSE(std::filesystem::exists(table)) << "no half table under the name asked for";

    ASSERT_TRUE(engine.LoadSceneNow("Main"));  // the dish closes
    ASSERT_TRUE(std::filesystem::exists(table));
    const auto rows = ReadCsv(table);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0][0], "lineage");
    const std::size_t columns = rows[0].size();
    std::set<std::string> ids;
    std::map<std::string, std::string> parentOf;
    bool escapedName = false;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), columns) << "row " << i;
        EXPECT_TRUE(ids.insert(rows[i][0]).second) << "one row per unit: " << rows[i][0];
        parentOf[rows[i][0]] = rows[i][1];
        if (rows[i][3] == "co,\"ccus\"") escapedName = true;
    }
    // The header row is not a unit, hence the one taken off.
    EXPECT_EQ(static_cast<std::int64_t>(rows.size() - 1), recorded);
    EXPECT_TRUE(escapedName);
    // Parents are looked up only after all rows are read, so a parent's row may follow its
    // child's. A "0" means no parent.
    for (const auto& [id, parent] : parentOf)
        if (parent != "0") EXPECT_TRUE(ids.contains(parent)) << id << "'s parent " << parent;
}

}  // namespace
}  // namespace petri::testing
