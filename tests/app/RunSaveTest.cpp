// The dish's run is saved every 10 simulated seconds without the frame waiting for the disk:
// a save still being written when the game closes lands, the newer of two quick saves is
// the one the data folder keeps, and a save the disk refuses is told and leaves the save
// before it.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "FileSizeLimit.h"
#include "RunSessionFixture.h"
#include "localisation/LanguageManager.h"
#include "scenes/SavedRunPanel.h"

namespace petri {
namespace {

class RunSaveTest : public testing::RunSessionTest {
protected:
    std::optional<RunRecord> Saved() {
        std::string error;
        auto run = RunFile::ReadFile(SavePath(), error);
        EXPECT_TRUE(run) << error;
        return run;
    }
};

TEST_F(RunSaveTest, ASaveStillBeingWrittenWhenTheGameClosesLands) {
    BeginLive(41);
    TapOn(gm().BTN_Start);
    StepToFrame(RunSession::kSaveEvery);  // the periodic save is handed to the writer now
    const std::uint64_t closedAt = session->Frame();
    const std::uint64_t hash = session->Record().stateHash;
    engine.reset();  // the process ends at once: nothing waits for the disk but the close
    const auto run = Saved();
    ASSERT_TRUE(run);
    EXPECT_EQ(run->frames, closedAt);
    EXPECT_EQ(run->stateHash, hash);
}

TEST_F(RunSaveTest, TwoQuickSavesLeaveTheNewerOneForTheLibrary) {
    BeginLive(42);
    TapOn(gm().BTN_Start);
    // Left a second after the periodic save (its strip would read "00:10"): the leaving
    // save follows it while the writer may still be busy with the first.
    StepToFrame(RunSession::kSaveEvery + 59);
    TapOn(gm().BTN_Library);
    ASSERT_EQ(GameManager::Instance, nullptr);
    const std::uint64_t leftAt = session->Record().frames;
    ASSERT_GE(leftAt, RunSession::kSaveEvery + 60);
    // The library's strip read the file as soon as it was built: it shows the newer save.
    ASSERT_TRUE(Control<engine::Button>("BTN_Resume"));
    const auto* label = engine::GameObject::Find("SavedRunText");
    ASSERT_NE(label, nullptr);
    const std::string shown = label->GetComponent<engine::Text>()->GetText();
    EXPECT_NE(shown.find("00:11"), std::string::npos) << shown;
    const auto run = Saved();
    ASSERT_TRUE(run);
    EXPECT_EQ(run->frames, leftAt);
    EXPECT_EQ(shown, SavedRunPanel::Describe(*run));
}

TEST_F(RunSaveTest, TheStripSpeaksTheLanguageThePlayerChoosesInTheLibrary) {
    BeginLive(44);
    TapOn(gm().BTN_Start);
    StepToFrame(RunSession::kSaveEvery + 59);
    TapOn(gm().BTN_Library);
    auto resume = Control<engine::Button>("BTN_Resume");
    ASSERT_TRUE(resume);
    const auto* label = engine::GameObject::Find("SavedRunText");
    ASSERT_NE(label, nullptr);
    const auto caption = [&] {
        return resume->GetTransform().GetChild(0)->GetGameObject().GetComponent<engine::Text>()
            ->GetText();
    };
    const std::string before = label->GetComponent<engine::Text>()->GetText();
    const std::string resumeBefore = caption();
    // The player switches to Japanese in the settings while the library stays built.
    TapOn(Control<engine::Button>("BTN_Setting"));
    Step(20);
    TapOn(Control<engine::Button>("BTN_Japanese"));
    TapOn(Control<engine::Button>("BTN_Close"));
    Step(2);
    ASSERT_EQ(DataCenter::currentLanguage, LanguageType::Japanese);
    const std::string after = label->GetComponent<engine::Text>()->GetText();
    EXPECT_NE(after, before);
    EXPECT_EQ(after.rfind(LanguageManager::GetTextByKey("library_saved_run"), 0), 0u) << after;
    EXPECT_NE(after.find("00:11"), std::string::npos) << after;
    EXPECT_NE(caption(), resumeBefore);
    EXPECT_EQ(caption(), LanguageManager::GetTextByKey("library_resume"));
}

TEST_F(RunSaveTest, ASaveTheDiskRefusesIsToldAndTheSaveBeforeItStays) {
    BeginLive(43);
    TapOn(gm().BTN_Start);
    StepToFrame(RunSession::kSaveEvery);
    ASSERT_TRUE(session->FinishSaves());
    ASSERT_EQ(Saved()->frames, RunSession::kSaveEvery);
    // Room for the line that tells it (stderr is captured in a file), none for the next
    // save, which is no shorter than this one.
    const auto runBytes = std::filesystem::file_size(SavePath());
    ASSERT_GT(runBytes, 500u);
    {
        testing::FileSizeLimit full(runBytes - 1);
        ::testing::internal::CaptureStderr();
        StepToFrame(2 * RunSession::kSaveEvery);
        EXPECT_FALSE(session->FinishSaves());
        const std::string told = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(told.find("petri: the run cannot be saved to " + SavePath()), std::string::npos)
            << told;
    }
    EXPECT_EQ(Saved()->frames, RunSession::kSaveEvery) << "the save before is kept";
    EXPECT_TRUE(session->FinishSaves()) << "told once";
    // Room again: the next save lands.
    StepToFrame(3 * RunSession::kSaveEvery);
    EXPECT_TRUE(session->FinishSaves());
    EXPECT_EQ(Saved()->frames, 3 * RunSession::kSaveEvery);
    for (const auto& entry : std::filesystem::directory_iterator(dataDir))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

}  // namespace
}  // namespace petri
