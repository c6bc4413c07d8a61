/*
 * Checks the UI script from text to effect: the parsing tests read the command list or the error
 * text directly, while the player tests hand a parsed list to a UiScriptPlayer inside a headless
 * engine and look at what the widgets reported. Each player test registers a scene, installs the
 * UI system, parses, moves the commands into the player, loads the scene and then runs frames.
 * Results come back through listeners that write to locals captured by reference.
 */
#include <gtest/gtest.h>

#include "app/UiScript.h"
#include "engine/services/StandardSystems.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"

using namespace petri;
using namespace petri::engine;

namespace {

TEST(UiScriptParse, ReadsEveryCommand) {
    std::string error;
    auto cmds = ParseUiScript(
        "# a journey\n"
        "wait 3\r\n"
        "tap 10 20\n"
        "\n"
        "click Start Button\n"
        "drag 1 2 3 4\n"
        "drag 1 2 3 4 5\n"
        "type héllo world\n"
        "quit\n",
        error);
    ASSERT_TRUE(cmds) << error;
    // Nine lines give seven commands, because the comment and the blank line produce none. The
    // wait line ends in a carriage return, which must not spoil its number.
    ASSERT_EQ(cmds->size(), 7u);
    EXPECT_EQ((*cmds)[0].frames, 3);
    EXPECT_EQ((*cmds)[1].from, Vec2(10, 20));
    EXPECT_EQ((*cmds)[2].text, "Start Button");
    EXPECT_EQ((*cmds)[3].frames, 10) << "drags default to ten steps";
    EXPECT_EQ((*cmds)[4].frames, 5);
    EXPECT_EQ((*cmds)[4].to, Vec2(3, 4));
    EXPECT_EQ((*cmds)[5].text, "héllo world");
    EXPECT_EQ((*cmds)[6].kind, UiScriptCommand::Kind::Quit);
}

TEST(UiScriptParse, BadLinesNameTheirLine) {
    struct Case {
        const char* text;
        const char* line;
    };
    for (const Case& c : {Case{"wait\n", "line 1"}, Case{"wait 1\nwait -2\n", "line 2"},
                          Case{"tap 1\n", "line 1"}, Case{"click\n", "line 1"},
                          Case{"wait 1\n\nfly 1 2\n", "line 3"}, Case{"drag 1 2 3 4 0\n", "line 1"},
                          Case{"tilt 10\n", "line 1"}, Case{"wait 1\ntilt 95 0\n", "line 2"},
                          Case{"signal stop\n", "line 1"}, Case{"signal\n", "line 1"}}) {
        std::string error;
        EXPECT_FALSE(ParseUiScript(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.line), std::string::npos) << error;
    }
}

TEST(UiScriptParse, KeysByName) {
    std::string error;
    auto cmds = ParseUiScript("key space\nkey escape\nkey 4\nkey home\n", error);
    ASSERT_TRUE(cmds) << error;
    ASSERT_EQ(cmds->size(), 4u);
    EXPECT_EQ((*cmds)[0].key, engine::Key::Space);
    EXPECT_EQ((*cmds)[1].key, engine::Key::Escape);
    EXPECT_EQ((*cmds)[2].key, engine::Key::Digit4);
    EXPECT_EQ((*cmds)[3].key, engine::Key::Home);
    // Key names form a closed set, so a digit is not accepted just for being one: 4 parses above,
    // 5 does not.
    for (const char* bad : {"key\n", "key up\n", "key 5\n"}) {
        EXPECT_FALSE(ParseUiScript(bad, error)) << bad;
        EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    }
}

TEST(UiScriptPlayer, ClicksANamedButtonAndQuits) {
    Log::SetEcho(false);
    StandardEngine engine;
    int clicks = 0;
    engine.RegisterScene("S", [&](Scene&) {
        Canvas* canvas = UiFactory::ScreenCanvas("Canvas");
        Button* b = UiFactory::Button(canvas->GetTransform(), "Go", "Go", UiPlace::At(0, 0, 300, 120));
        b->onClick.AddListener([&] { ++clicks; });
    });
    UiSystem::Install(engine);
    std::string error;
    auto cmds = ParseUiScript("wait 2\nclick Go\nwait 2\nquit\n", error);
    ASSERT_TRUE(cmds);
    engine.AddSystem(std::make_unique<UiScriptPlayer>(std::move(*cmds)));
    ASSERT_TRUE(engine.LoadSceneNow("S"));
    // 100 is only a ceiling on the frames. The script waits four in total, so a run that reaches
    // the ceiling means quit was ignored.
    engine.Run(100);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(engine.IsQuitRequested());
    EXPECT_LT(Time::FrameCount(), 20u) << "quit ends the run early";
}

// A journey corrects what it typed: the editing keys reach the focused field as a
// player's keyboard does.
TEST(UiScriptPlayer, BackspaceAndReturnCorrectAndEndTheTypedText) {
    Log::SetEcho(false);
    StandardEngine engine;
    std::vector<std::string> ended;
    engine.RegisterScene("S", [&](Scene&) {
        Canvas* canvas = UiFactory::ScreenCanvas("Canvas");
        InputField* field =
            UiFactory::InputField(canvas->GetTransform(), "Field", UiPlace::At(0, 0, 400, 120), "");
        field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
    });
    UiSystem::Install(engine);
    std::string error;
    // First edit: 10O1 loses two characters to become 10, then 01 makes 1001. Second edit: two
    // lefts put the caret after the X of 2X02, backspace leaves 202, home and delete leave 02, 7
    // goes in front for 702, and end with 9 gives 7029.
    auto cmds = ParseUiScript(
        "wait 2\nclick Field\ntype 10O1\nkey backspace\nkey backspace\ntype 01\n"
        "key return\n"
        // A typo in the middle, mended by walking back to it.
        "click Field\ntype 2X02\nkey left\nkey left\nkey backspace\nkey home\nkey delete\n"
        "type 7\nkey end\ntype 9\nkey return\nwait 2\nquit\n",
        error);
    ASSERT_TRUE(cmds) << error;
    engine.AddSystem(std::make_unique<UiScriptPlayer>(std::move(*cmds)));
    ASSERT_TRUE(engine.LoadSceneNow("S"));
    engine.Run(100);
    // The tap that starts the second edit selects the first one's text, so the typing
    // replaces it; the corrections then work inside the new text.
    EXPECT_EQ(ended, (std::vector<std::string>{"1001", "7029"}));
}

}  // namespace
