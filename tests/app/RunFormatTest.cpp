// Run files written before the dish's hash went word by word (format 1) still replay to
// their own end and resume; what the player plays on from one is saved in the newest
// format and verifies in turn; a damaged old file is refused.
#include <gtest/gtest.h>

#include <string>

#include "RunSessionFixture.h"

namespace petri {
namespace {

// Saved by a headless run of the eight default designs (seed 5, 1,300 frames) before the
// format changed: its end hash was computed byte by byte.
constexpr const char* kFormatOneRun = R"(petri-run 1
game 0.2
random 9a8f96a1cbc2e5ac 60a369ebf8abf378 77984fd36c68221e f73e05ed28572c35
clock 1.111112p-5 2 1.b4e82p-7
environment 150 0.6 0.5 1 1
design 1001 PETRI1-BmNvY2N1cwAFAAYAAAIAMzOzPgAAQEBmZmY_UrgePwAAAAAAAHBCAAC0QgAAyEEAACBBAAAAQAAAIEEAAABAAAAAQAAAAEEAAIA_AQEAHmV8
design 1002 PETRI1-BXBoYWdlAgIDAAIFAgQAAIA-AACgQNejcD8K12M_uB6FPgAAtEIAALRCAAAgQQAAIEEAAABAAAAAAAAAgD-amZk_AAAgQQAAgD8BAbtTW8A
design 1003 PETRI1-CHB1ZmZiYWxsAQEAAgMEBAMAAAA_AAAAQGZmZj9SuB4_AAAAAAAAoEIAALRCAAAgQQAAIEEAAABAAACgQQAAwD8AAMA_AAAQQQAAgD8CAtz4YgE
design 1004 PETRI1-BmFtb2ViYQMCAgAEAwIBmplZPwAAQEAAAAAAUrgeP2Zm5j4AAMhCAAC-QgAAIEEAACBBAAAAQAAA8EEAAABAAACAPwAAYEEAAIA_AADdkJKb
input 1 tilt 0 0 -1 0 0 0
end 1298 8cfee0e1b100fe33
check fd28ea228afdc837
)";
constexpr std::uint64_t kFormatOneEnd = 0x8cfee0e1b100fe33ull;

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
    const std::size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

std::string Resigned(std::string text) {
    text.resize(text.rfind("check "));
    char line[40];
    std::snprintf(line, sizeof line, "check %016llx\n",
                  static_cast<unsigned long long>(RunFile::Check(text)));
    return text + line;
}

class RunFormatTest : public testing::RunSessionTest {};

TEST_F(RunFormatTest, AFormatOneFileReplaysToItsOwnEndHash) {
    BeginReplay(kFormatOneRun);
    EXPECT_EQ(session->Record().format, 1);
    ReplayToTheEnd();
    EXPECT_EQ(session->ReachedHash(), kFormatOneEnd);
    EXPECT_EQ(session->Verified(), std::optional<bool>(true));
}

TEST_F(RunFormatTest, AFormatOneFileWithAnotherEndHashDoesNotVerify) {
    // Signed anew, so only the hash tells: the old function is the one that judges it.
    BeginReplay(Resigned(Replaced(kFormatOneRun, "8cfee0e1b100fe33", "8cfee0e1b100fe34")));
    ReplayToTheEnd();
    EXPECT_EQ(session->ReachedHash(), kFormatOneEnd);
    EXPECT_EQ(session->Verified(), std::optional<bool>(false));
}

TEST_F(RunFormatTest, ADamagedFormatOneFileIsRefusedSayingSo) {
    std::string error;
    EXPECT_FALSE(RunFile::Read(Replaced(kFormatOneRun, "environment 150", "environment 151"), error));
    EXPECT_NE(error.find("changed or damaged"), std::string::npos) << error;
}

TEST_F(RunFormatTest, PlayingOnFromAResumedFormatOneRunSavesTheNewestFormatWhichVerifies) {
    std::string error;
    auto old = RunFile::Read(kFormatOneRun, error);
    ASSERT_TRUE(old) << error;
    Open();
    session->Resume(*old);
    ASSERT_TRUE(engine->LoadSceneNow("Main"));
    for (int i = 0; i < 2000 && session->CatchingUp(); ++i) Step(1);
    ASSERT_TRUE(session->ReplayDone());
    EXPECT_EQ(session->Verified(), std::optional<bool>(true));
    Step(2);
    ASSERT_TRUE(DataCenter::gamePause) << "handed over paused where it was left";
    TapOn(gm().BTN_Start);  // the player plays on
    Step(120);
    TapOn(gm().BTN_Library);
    ASSERT_EQ(GameManager::Instance, nullptr);
    const std::string saved = engine::TextFile::ReadAllText(SavePath());
    EXPECT_EQ(saved.rfind("petri-run 2\n", 0), 0u) << saved.substr(0, 20);
    auto run = RunFile::Read(saved, error);
    ASSERT_TRUE(run) << error;
    EXPECT_GT(run->frames, old->frames + 120);
    EXPECT_NE(run->stateHash, 0u);

    BeginReplay(saved);
    EXPECT_EQ(session->Record().format, RunRecord::kNewestRunFormat);
    ReplayToTheEnd();
    EXPECT_EQ(session->Verified(), std::optional<bool>(true));
    EXPECT_EQ(session->ReachedHash(), run->stateHash);
}

}  // namespace
}  // namespace petri
