/*
 * Feeds scripted touch, mouse, text and key events to an engine and checks what the static Input
 * queries report after each step. A test first queues events, each with a frame offset, and then
 * steps the engine; a queued event shows up only once the step that reads it has run. The fixtures
 * own the engine and borrow the scripted source from the input system, so the system is put in
 * place before the source is requested.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/StandardSystems.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

using namespace petri::engine;

namespace {

class InputFrames : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Random::Seed(3);
        InputSystem::Ensure(engine);
        input = InputSystem::UseScripted();
    }
    // One step reads one frame of the script, so the number of calls decides which queued events
    // have been seen.
    void Frame() { engine.Step(1.0f / 60); }
    // Phase of the touch of `finger`, or nothing when it is not reported.
    static std::vector<TouchPhase> Phases() {
        // Gathers the phases of all current touches in reported order; an empty result means that
        // no touch is left.
        std::vector<TouchPhase> out;
        for (const Touch& t : Input::Touches()) out.push_back(t.phase);
        return out;
    }
    using Phases_t = std::vector<TouchPhase>;
    StandardEngine engine;
    ScriptedInput* input = nullptr;
};

TEST_F(InputFrames, TouchGoesThroughItsPhasesWithDeltas) {
    // Press returns the frame offset for the next event. Here the press is read in step 1, the
    // move in step 2, nothing in step 3 and the release in step 4.
    int n = input->Press({100, 200});
    n = input->Move({130, 180}, n);
    input->Release({130, 180}, n + 1);  // one quiet frame before the release

    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(100, 200));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is new minus old position: 130 - 100 = 30 and 180 - 200 = -20.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(30, -20));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch stays listed for one frame, so it takes one more step to bring the count to
    // 0.
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputFrames, TapWithinOneFrameIsStillSeenDownThenUp) {
    // Both events fall due in the same frame, yet the release has to be held back a step, or code
    // that polls once a frame would miss the tap.
    input->At(0, InputEvent::TouchDown(0, {10, 10}));
    input->At(0, InputEvent::TouchUp(0, {10, 10}));
    Frame();
    EXPECT_EQ(Phases(), (Phases_t{TouchPhase::Began}));
    Frame();
    EXPECT_EQ(Phases(), (Phases_t{TouchPhase::Ended}));
    Frame();
    EXPECT_TRUE(Phases().empty());
}

TEST_F(InputFrames, SeveralMovesInOneFrameAddUp) {
    input->Press({0, 0});
    input->At(1, InputEvent::TouchMove(0, {5, 0}));
    input->At(1, InputEvent::TouchMove(0, {12, 4}));
    Frame();
    Frame();
    // The delta spans the whole frame, from (0, 0) to (12, 4), and not just the last move's (7,
    // 4).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(12, 4));
}

TEST_F(InputFrames, FingersAreReportedInTheOrderTheyWentDown) {
    // Finger 5 goes down one frame before finger 2, so it keeps index 0 although its id is higher.
    input->Press({1, 1}, 0, 5);
    input->Press({2, 2}, 1, 2);
    Frame();
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(7).phase, TouchPhase::Canceled) << "out of range is safe";
}

TEST_F(InputFrames, MouseLeftButtonStandsForTouchZero) {
    // Finger id -1 makes the scripted pointer the mouse, whose left button is then also reported
    // as a touch.
    int n = input->Press({40, 50}, 0, -1);
    n = input->Move({45, 50}, n, -1);
    input->Release({45, 50}, n, -1);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(40, 50));
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(5, 0));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputFrames, RealTouchesTakePrecedenceOverTheMouse) {
    input->Press({1, 1}, 0, -1);
    // Mouse and finger go down in the same frame, but just the finger is listed.
    input->Press({300, 300}, 0, 4);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
    Input::SetMouseAsTouch(false);
    input->Release({300, 300}, 0, 4);
    // The first step reports the finger as ended and the second drops it. The mouse button is
    // still held, so it would surface as a touch now if the switch were ignored.
    Frame();
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0) << "mouse as touch switched off";
}

TEST_F(InputFrames, TypedTextLastsOneFrame) {
    input->Type("ab\bc\n");
    Frame();
    // Backspace and newline arrive as plain characters; acting on them is left to the reader of
    // the string.
    EXPECT_EQ(Input::InputString(), "ab\bc\n");
    Frame();
    EXPECT_EQ(Input::InputString(), "");
}

TEST_F(InputFrames, BackendPushedEventsArriveNextFrame) {
    InputSystem* system = engine.GetSystem<InputSystem>();
    system->SetSource(nullptr);  // a plain queue, as the desktop backend uses
    system->Source().Push(InputEvent::TouchDown(0, {7, 8}));
    // Pushing alone changes nothing that Input reports; the next step does.
    EXPECT_EQ(Input::TouchCount(), 0);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(7, 8));
}

}  // namespace

namespace petri::engine {
namespace {

class InputKeys : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        InputSystem::Ensure(engine);
        input = InputSystem::UseScripted();
    }
    StandardEngine engine;
    ScriptedInput* input = nullptr;
};

TEST_F(InputKeys, AKeyIsDownForTheFrameItWentDownOnly) {
    input->PressKey(Key::Space);
    // The offset of 2 puts this key in the third step, two after Space.
    input->PressKey(Key::Digit2, 2);
    engine.Step(1.0f / 60);
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    engine.Step(1.0f / 60);
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    engine.Step(1.0f / 60);
    EXPECT_TRUE(Input::GetKeyDown(Key::Digit2));
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
}

}  // namespace
}  // namespace petri::engine
