/*
 * Steps an Engine one sixtieth of a second at a time to check when named delayed calls and
 * coroutines run, and what ends them. A component schedules the work, Frames advances the engine,
 * and the callbacks write frame numbers or markers into log, which is then compared with the
 * expected timeline. At this step size 0.1 s is 6 frames. The engine is a fixture member, so it
 * already exists when SetUp creates the host object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

using namespace petri::engine;

namespace {

constexpr float kFrame = 1.0f / 60;

// Reads 0 until the first step, so work done straight after SetUp is logged as frame 0.
int Frame() { return static_cast<int>(Time::FrameCount()); }

// Frames are numbered from 1; each test records the frame on which things happen.
class Host : public Component {};

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        Random::Seed(5);
        go = GameObject::Create("host");
        host = go->AddComponent<Host>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    Engine engine;
    GameObject* go = nullptr;
    Host* host = nullptr;
    std::vector<int> log;
};

TEST_F(SchedulerTest, InvokeRunsOnceOnTheFrameItsDelayEnds) {
    host->Invoke("HideToolHint", 0.5f, [&] { log.push_back(Frame()); });
    EXPECT_TRUE(host->IsInvoking("HideToolHint"));
    Frames(60);
    EXPECT_EQ(log, (std::vector<int>{30}));
    EXPECT_FALSE(host->IsInvoking("HideToolHint"));
}

TEST_F(SchedulerTest, InvokeRepeatingKeepsItsRhythmUntilCancelled) {
    // Due at 1.0 s and then every 0.5 s, which is frames 60, 90, 120 and 150. Counting each
    // interval from the frame that ran the call, instead of from its due time, could let rounding
    // push later calls back.
    host->InvokeRepeating("GarbageCollect", 1.0f, 0.5f, [&] { log.push_back(Frame()); });
    Frames(150);
    EXPECT_EQ(log, (std::vector<int>{60, 90, 120, 150})) << "no drift from frame rounding";
    host->CancelInvoke("GarbageCollect");
    EXPECT_FALSE(host->IsInvoking("GarbageCollect"));
    Frames(60);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(SchedulerTest, SameNameCallsStackAndCancelByNameTakesThemAll) {
    // Every run start adds one more repeating call under the same name.
    host->InvokeRepeating("GarbageCollect", 0.1f, 0.1f, [&] { log.push_back(1); });
    host->InvokeRepeating("GarbageCollect", 0.1f, 0.1f, [&] { log.push_back(2); });
    host->Invoke("Other", 0.1f, [&] { log.push_back(3); });
    // Six frames cover the 0.1 s delay once, and calls due together run in the order they were
    // scheduled. The next round would fall on frame 12, after the cancel.
    Frames(6);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    host->CancelInvoke("GarbageCollect");
    Frames(30);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
}

TEST_F(SchedulerTest, CancelInvokeWithoutANameCancelsEveryCallOfThatComponent) {
    // Same object, same component type and a call with the same name: the cancel must go by
    // component instance, so the 3 survives.
    Host* other = go->AddComponent<Host>();
    host->Invoke("a", 0.1f, [&] { log.push_back(1); });
    host->Invoke("b", 0.1f, [&] { log.push_back(2); });
    other->Invoke("a", 0.1f, [&] { log.push_back(3); });
    host->CancelInvoke();
    Frames(10);
    EXPECT_EQ(log, (std::vector<int>{3}));
}

TEST_F(SchedulerTest, CallsEndWithTheirComponentButNotWithDeactivation) {
    host->Invoke("later", 0.2f, [&] { log.push_back(1); });
    go->SetActive(false);
    Frames(12);
    EXPECT_EQ(log, (std::vector<int>{1})) << "a scheduled call outlives deactivation";
    host->InvokeRepeating("tick", 0.1f, 0.1f, [&] { log.push_back(2); });
    // The repeating call was first due 6 frames from here, so a survivor would log a 2. Neither go
    // nor host may be used after this.
    Destroy(go);
    Frames(30);
    EXPECT_EQ(log, (std::vector<int>{1}));
}

TEST_F(SchedulerTest, ACallMayScheduleItselfAgain) {
    // Captures itself by reference, so it must stay alive until the last call has run. It
    // reschedules while log holds one or two entries and stops at three.
    std::function<void()> again = [&] {
        log.push_back(Frame());
        if (log.size() < 3) host->Invoke("again", 0.0f, again);
    };
    host->Invoke("again", 0.0f, again);
    Frames(5);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3})) << "a call added by a call waits a frame";
}

// The coroutine keeps log as a reference across its wait, so the vector has to outlive the
// routine.
Routine DelayStart(std::vector<int>& log, float time) {
    log.push_back(Frame());
    co_await WaitForSeconds{time};
    log.push_back(Frame());
}

Routine EveryFrame(std::vector<int>& log, int count) {
    for (int i = 0; i < count; ++i) {
        log.push_back(Frame());
        co_await NextFrame{};
    }
}

TEST_F(SchedulerTest, RoutineRunsToItsFirstWaitAtOnce) {
    Frames(1);
    host->StartCoroutine(DelayStart(log, 2.0f));
    EXPECT_EQ(log, (std::vector<int>{1}));
    // Started on frame 1, the 2 s wait lasts 120 frames and ends on frame 121. These steps stop
    // one short, at frame 120.
    Frames(119);
    EXPECT_EQ(log, (std::vector<int>{1}));
    Frames(1);
    EXPECT_EQ(log, (std::vector<int>{1, 121}));
    EXPECT_EQ(engine.GetScheduler().RunningRoutines(), 0u);
}

TEST_F(SchedulerTest, ZeroWaitAndNextFrameBothResumeOnTheNextFrame) {
    host->StartCoroutine(DelayStart(log, 0.0f));
    Frames(2);
    EXPECT_EQ(log, (std::vector<int>{0, 1}));
    log.clear();
    host->StartCoroutine(EveryFrame(log, 3));
    Frames(4);
    EXPECT_EQ(log, (std::vector<int>{2, 3, 4}));
}

TEST_F(SchedulerTest, RoutineStopsWhenItsObjectIsDestroyed) {
    host->StartCoroutine(EveryFrame(log, 100));
    Frames(3);
    Destroy(go);
    Frames(1);
    // Sampled one frame after the Destroy, so the test leaves open whether the routine still gets
    // a turn in that step.
    std::size_t seen = log.size();
    Frames(5);
    EXPECT_EQ(log.size(), seen);
    EXPECT_EQ(engine.GetScheduler().RunningRoutines(), 0u);
}

TEST_F(SchedulerTest, RoutineStopsOnDeactivationButNotWhenOnlyDisabled) {
    host->StartCoroutine(EveryFrame(log, 100));
    Frames(2);
    host->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(log.size(), 5u) << "a disabled component's routine runs on";
    go->SetActive(false);
    Frames(2);
    EXPECT_EQ(log.size(), 5u);
    go->SetActive(true);
    Frames(2);
    EXPECT_EQ(log.size(), 5u) << "reactivation does not revive it";
}

TEST_F(SchedulerTest, RoutineOnAnInactiveObjectIsRefused) {
    go->SetActive(false);
    // Id 0 means nothing was started. The empty log also shows that calling EveryFrame builds the
    // coroutine without running its body.
    EXPECT_EQ(host->StartCoroutine(EveryFrame(log, 3)), 0u);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(Log::Contains("StartCoroutine refused"));
}

TEST_F(SchedulerTest, StopCoroutineStopsOnlyThatRoutine) {
    std::vector<int> other;
    RoutineId a = host->StartCoroutine(EveryFrame(log, 100));
    host->StartCoroutine(EveryFrame(other, 100));
    Frames(2);
    host->StopCoroutine(a);
    Frames(3);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(other.size(), 6u);
    host->StopAllCoroutines();
    Frames(3);
    EXPECT_EQ(other.size(), 6u);
}

Routine StopsItself(Host& host, std::vector<int>& log) {
    log.push_back(1);
    co_await NextFrame{};
    // The routine is running at this moment, so its coroutine frame cannot be freed inside this
    // call. It has to last until the next suspension.
    host.StopAllCoroutines();
    log.push_back(2);  // runs to the next wait, then ends
    co_await NextFrame{};
    log.push_back(3);
}

TEST_F(SchedulerTest, RoutineMayStopItself) {
    host->StartCoroutine(StopsItself(*host, log));
    Frames(5);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    EXPECT_EQ(engine.GetScheduler().RunningRoutines(), 0u);
}

Routine Throws(std::vector<int>& log) {
    log.push_back(1);
    co_await NextFrame{};
    throw std::runtime_error("bad data");
}

TEST_F(SchedulerTest, RoutineThatThrowsEndsAndIsLogged) {
    host->StartCoroutine(Throws(log));
    Frames(3);
    EXPECT_TRUE(Log::Contains("bad data"));
    EXPECT_EQ(engine.GetScheduler().RunningRoutines(), 0u);
}

Routine RestartSimulate(Host& host, std::vector<int>& log) {
    co_await WaitForSeconds{0.1f};
    log.push_back(Frame());
    host.StartCoroutine(DelayStart(log, 0.1f));
}

TEST_F(SchedulerTest, RoutineMayStartAnotherRoutine) {
    host->StartCoroutine(RestartSimulate(*host, log));
    Frames(20);
    // The outer wait ends on frame 6, the inner routine logs 6 again as it starts, and its own 0.1
    // s wait ends on frame 12.
    EXPECT_EQ(log, (std::vector<int>{6, 6, 12}));
}

TEST_F(SchedulerTest, TimeScaleStretchesGameTimeWaits) {
    // At half scale a frame adds 1/120 s of game time, so 0.5 s takes 60 frames. The scale is set
    // through a static call and is put back before the test ends.
    Time::SetTimeScale(0.5f);
    host->Invoke("x", 0.5f, [&] { log.push_back(Frame()); });
    Frames(60);
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(log, (std::vector<int>{60}));
}

}  // namespace
