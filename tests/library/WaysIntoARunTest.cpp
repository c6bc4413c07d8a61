// Every way into a run goes through the library's own selection: the command line's
// design list ticks the cards and presses Play, and any headless run that reaches the
// dish reports it.

#include "LibrarySceneFixture.h"
#include "scenes/RunReporter.h"
#include "simulation/GameManager.h"

namespace petri::testing {
namespace {

class WaysIntoARun : public LibrarySceneTest {
protected:
    void Register(GameStartOptions o) { RegisterScenes(engine, o); }
    RunReporter* Reporter() {
        return GameManager::Instance
                   ? GameManager::Instance->GetGameObject().GetComponent<RunReporter>()
                   : nullptr;
    }
};

TEST_F(WaysIntoARun, TheDesignListIsTickedInTheLibraryAndTheRunStartsAtOnce) {
    Register({true, false, "1005,1002", {}});
    Load();
    Step(3);
    ASSERT_NE(GameManager::Instance, nullptr);
    const auto& chosen = GameManager::Instance->selectedUP;
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0].id, "1005");
    EXPECT_EQ(chosen[1].id, "1002");
    Step(2);
    EXPECT_TRUE(DataCenter::gameStart);
    EXPECT_TRUE(engine::Log::Contains("Select!"));
    // Back in the library, nothing is ticked again and a new run waits for Start.
    engine.LoadSceneNow("Library");
    Step(3);
    EXPECT_NE(LibraryManager::Instance, nullptr);
    EXPECT_TRUE(DataCenter::SelectedUnitProperty.Empty());
}

TEST_F(WaysIntoARun, AllTakesTheFirstFourDefaultDesigns) {
    Register({true, false, "all", {}});
    Load();
    Step(3);
    ASSERT_NE(GameManager::Instance, nullptr);
    std::vector<std::string> ids;
    for (const UnitProperty& up : GameManager::Instance->selectedUP) ids.push_back(*up.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"1001", "1002", "1003", "1004"}));
}

TEST_F(WaysIntoARun, APlayPressedByTheScriptIsReportedWhenHeadless) {
    Register({false, true, "", {}});
    Load();
    ASSERT_TRUE(Tap("BTN_Select"));
    ASSERT_TRUE(Tap("Toggle_1006"));
    ASSERT_TRUE(Tap("BTN_Play"));
    Step(2);
    ASSERT_NE(Reporter(), nullptr);
    StepSeconds(1.0f);
    ASSERT_TRUE(Tap("BTN_Start"));
    StepSeconds(2.0f);
    EXPECT_TRUE(DataCenter::gameStart);
    EXPECT_EQ(Reporter()->Line(1).rfind("t=1 population=", 0), 0u);
    EXPECT_NE(Reporter()->Line(1).find("spirillum="), std::string::npos);
}

}  // namespace
}  // namespace petri::testing
