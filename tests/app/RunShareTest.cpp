// Sharing a run: "Share run" in a paused dish writes the run file where the player is told
// and puts its text on the clipboard; pasted into another machine's library Import (which
// has none of the run's designs), it is offered for replay and replays the same second by
// second, handed over paused at its end without replacing that machine's saved run until
// the player plays on. Bad run text is refused with a line saying what is wrong, changing
// nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "RunSessionFixture.h"
#include "engine/core/Clipboard.h"
#include "engine/ui/InputField.h"
#include "library/LibraryManager.h"
#include "scenes/RunExport.h"

namespace petri {
namespace {

using engine::Button;
using engine::InputField;
using engine::Text;
using testing::Second;

class RunShareTest : public testing::RunSessionTest {
protected:
    // A run with a design of the player's own (no other library has it) beside three
    // default ones.
    void BeginOwnDesigns(std::uint64_t seed) {
        Open();
        engine::Random::Seed(seed);
        DataCenter::SelectedUnitProperty.Clear();
        auto defaults = LibraryStart::LoadDefaultDesigns();
        ASSERT_GE(defaults.size(), 4u);
        UnitProperty own = defaults[0];
        own.id = "424242";
        own.name = "drifter";
        DataCenter::SelectedUnitProperty.Set("424242", own);
        for (std::size_t i = 1; i < 4; ++i)
            DataCenter::SelectedUnitProperty.Set(*defaults[i].id, defaults[i]);
        DataCenter::Env_Oxygen_Percent = 0.6f;
        DataCenter::Env_Heat_Percent = 0.5f;
        DataCenter::Env_Light = true;
        ASSERT_TRUE(engine->LoadSceneNow("Main"));
        Step(20);
    }
    void OpenLibrary() {
        Open();
        ASSERT_TRUE(engine->LoadSceneNow("Library"));
        Step(20);
    }
    std::string Shown(const char* name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        if (!go || !go->IsActiveInHierarchy()) return {};
        return go->GetComponent<Text>()->GetText();
    }
    bool IsShown(const char* name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go && go->IsActiveInHierarchy();
    }
    // What a player does: Import (when the panel is closed), a tap into the field, Ctrl+V
    // (the clipboard's lines as one), Import.
    void PasteIntoImport(const std::string& clipboard) {
        if (!IsShown("ImportPanel")) TapOn(Control<Button>("BTN_Import"));
        engine::Clipboard::SetText(clipboard);
        TapOn(Control<InputField>("Input_Code"));
        Step(input->Type(engine::Clipboard::PastedLine()) + 1);
        TapOn(Control<Button>("BTN_ImportConfirm"));
    }
    // Every file under the data folder and its bytes.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dataDir))
            if (e.is_regular_file())
                files[e.path().string()] = engine::TextFile::ReadAllBytes(e.path().string());
        return files;
    }
};

TEST_F(RunShareTest, ASharedRunReplaysOnAMachineWithoutItsDesigns) {
    const std::filesystem::path first = rootDir / "first";
    const std::filesystem::path second = rootDir / "second";
    UseDataFolder(first);
    BeginOwnDesigns(31);
    PlayHalfAMinute();
    TapOn(gm().BTN_Pause);
    EXPECT_FALSE(IsShown("ShareRunMessage"));
    TapOn(Control<Button>("BTN_ShareRun"));
    const std::vector<Second> played = log->seconds;
    ASSERT_GE(played.size(), 30u);

    // One file, where the message says, named by the run's end; the clipboard holds it.
    const std::string said = Shown("ShareRunMessage");
    std::vector<std::filesystem::path> written;
    for (const auto& e : std::filesystem::directory_iterator(first / "runs"))
        written.push_back(e.path());
    ASSERT_EQ(written.size(), 1u);
    const std::filesystem::path file = written[0];
    EXPECT_NE(said.find(file.string()), std::string::npos) << said;
    EXPECT_NE(said.find("copied to the clipboard"), std::string::npos) << said;
    const std::string text = engine::TextFile::ReadAllBytes(file.string());
    EXPECT_EQ(engine::Clipboard::GetText(), text);
    std::string error;
    const auto shared = RunFile::Read(text, error);
    ASSERT_TRUE(shared) << error;
    EXPECT_EQ(file.filename().string(), RunExport::FileName(*shared));
    EXPECT_GE(shared->frames, 1800u);
    EXPECT_LE(shared->frames, session->Frame());

    // Another machine: an empty data folder, so none of the player's designs and no run.
    UseDataFolder(second);
    OpenLibrary();
    PasteIntoImport(text);
    EXPECT_EQ(Shown("Text_ImportMessage"), "Run 00:30 · drifter, phage, puffball, amoeba");
    EXPECT_TRUE(IsShown("BTN_ReplayRun"));
    EXPECT_FALSE(IsShown("BTN_ImportConfirm"));
    const auto before = Files();
    TapOn(Control<Button>("BTN_ReplayRun"));
    ASSERT_NE(GameManager::Instance, nullptr) << "the dish plays the run";
    EXPECT_TRUE(session->Replaying());
    log->seconds.clear();
    ReplayToTheEnd();
    EXPECT_EQ(session->Verified(), std::optional<bool>(true));
    ASSERT_EQ(log->seconds.size(), played.size());
    for (std::size_t i = 0; i < played.size(); ++i) EXPECT_EQ(log->seconds[i], played[i]) << i;
    Step(2);
    EXPECT_TRUE(DataCenter::gamePause) << "handed over paused at its end";
    EXPECT_EQ(Files(), before) << "nothing in the library changed";

    // Looking is not playing: leaving saves nothing over this machine's runs, and the
    // run's designs did not join its library.
    TapOn(gm().BTN_Library);
    ASSERT_EQ(GameManager::Instance, nullptr);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    for (const auto& [path, bytes] : Files()) EXPECT_TRUE(before.count(path)) << path;
}

TEST_F(RunShareTest, PlayingOnFromASharedRunMakesItTheSavedRun) {
    BeginOwnDesigns(32);
    TapOn(gm().BTN_Start);
    StepToFrame(900);
    TapOn(gm().BTN_Pause);
    TapOn(Control<Button>("BTN_ShareRun"));
    const std::string text = engine::Clipboard::GetText();
    ASSERT_FALSE(text.empty());

    UseDataFolder(rootDir / "other");
    OpenLibrary();
    PasteIntoImport(text);
    TapOn(Control<Button>("BTN_ReplayRun"));
    ReplayToTheEnd();
    const std::uint64_t end = session->Frame();
    Step(2);
    ASSERT_TRUE(DataCenter::gamePause);
    EXPECT_TRUE(session->SaveHeld());
    TapOn(gm().BTN_Start);  // on again: the player's own play from here
    Step(60);
    TapOn(gm().BTN_Library);
    std::string error;
    const auto saved = RunFile::ReadFile(SavePath(), error);
    ASSERT_TRUE(saved) << error;
    EXPECT_GT(saved->frames, end + 60);
    const auto original = RunFile::ReadPasted(text, error);
    ASSERT_TRUE(original) << error;
    ASSERT_GT(saved->inputs.size(), original->inputs.size());
    EXPECT_TRUE(std::equal(original->inputs.begin(), original->inputs.end(), saved->inputs.begin()))
        << "the saved run begins as the shared one";
}

// A good run's text with one fault, and the words the refusal must name.
struct BadRun {
    const char* name;
    std::string (*damage)(const std::string&);
    const char* says;
};

std::string Rechecked(std::string text) {
    // A forger who knows the format: the check line made to fit the damage.
    const std::size_t at = text.rfind("check ");
    text.resize(at);
    char line[40];
    std::snprintf(line, sizeof line, "check %016llx\n",
                  static_cast<unsigned long long>(RunFile::Check(text)));
    return text + line;
}

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
    const std::size_t at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

const BadRun kBadRuns[] = {
    {"cut_short", [](const std::string& t) { return t.substr(0, t.find("\nend ") + 1); },
     "cut short"},
    {"cut_inside_a_code", [](const std::string& t) { return t.substr(0, t.find("PETRI1-") + 30); },
     "the code of design"},
    {"header_only", [](const std::string&) { return std::string("petri-run 1"); }, "cut short"},
    {"changed_byte",
     [](const std::string& t) { return Replaced(t, "environment 150", "environment 151"); },
     "changed or damaged"},
    {"later_format", [](const std::string& t) { return Replaced(t, "petri-run 1", "petri-run 2"); },
     "format"},
    {"another_version",
     [](const std::string& t) { return Rechecked(Replaced(t, "game 0.2", "game 0.1")); },
     "made by Petri 0.1"},
    {"bad_design_code",
     [](const std::string& t) { return Rechecked(Replaced(t, "PETRI1-B", "PETRI1-C")); },
     "the code of design"},
    {"oversized",
     [](const std::string& t) { return t + std::string(RunFile::kMaxBytes, 'x'); },
     "larger than"},
};

TEST_F(RunShareTest, BadRunTextIsRefusedWithWhatIsWrongAndChangesNothing) {
    BeginLive(33);
    TapOn(gm().BTN_Start);
    StepToFrame(300);
    const std::string good = SaveText();
    TapOn(gm().BTN_Library);
    OpenLibrary();
    const auto before = Files();
    const std::size_t cards = LibraryManager::Instance->UnitParent->ChildCount();
    for (const BadRun& bad : kBadRuns) {
        SCOPED_TRACE(bad.name);
        PasteIntoImport(bad.damage(good));
        const std::string said = Shown("Text_ImportMessage");
        EXPECT_EQ(said.rfind("This run cannot be used: ", 0), 0u) << said;
        EXPECT_NE(said.find(bad.says), std::string::npos) << said;
        EXPECT_FALSE(IsShown("BTN_ReplayRun"));
        EXPECT_TRUE(IsShown("BTN_ImportConfirm"));
        Step(3);
        EXPECT_EQ(GameManager::Instance, nullptr) << "still in the library";
        EXPECT_EQ(Files(), before);
        EXPECT_EQ(LibraryManager::Instance->UnitParent->ChildCount(), cards);
    }
    // The same panel still takes the good run.
    PasteIntoImport(good);
    EXPECT_TRUE(IsShown("BTN_ReplayRun"));
    // Editing the text withdraws the offer.
    TapOn(Control<InputField>("Input_Code"));
    Step(input->Type("x") + 1);
    EXPECT_FALSE(IsShown("BTN_ReplayRun"));
    EXPECT_TRUE(IsShown("BTN_ImportConfirm"));
}

}  // namespace
}  // namespace petri
