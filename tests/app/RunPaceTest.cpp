// A run is the same run however its pictures are paced: the same engine steps with the same
// inputs, grouped into pictures as a 60 Hz, a 144 Hz, a jittery or a slow display groups
// them (each picture drawn, its animated models posed), on a sound device that is done
// with its sounds at once or never, give the same dish second by second; and such a run
// replays headless to its own hash.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RunSessionFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/core/FramePacer.h"
#include "engine/render/Animator.h"

namespace petri {
namespace {

using testing::kFrame;
using testing::Second;

// A sound device with its own pace: done with every sound at once, or never.
class PacedDevice : public engine::IAudioBackend {
public:
    explicit PacedDevice(bool doneAtOnce) : doneAtOnce(doneAtOnce) {}
    engine::VoiceId StartVoice(std::shared_ptr<const engine::AudioClip>, float,
                               const engine::VoiceSettings&) override {
        return next++;
    }
    void UpdateVoice(engine::VoiceId, const engine::VoiceSettings&) override {}
    void PauseVoice(engine::VoiceId, bool) override {}
    void StopVoice(engine::VoiceId) override {}
    void SeekVoice(engine::VoiceId, float) override {}
    bool IsVoiceAlive(engine::VoiceId) const override { return !doneAtOnce; }
    bool IsVoicePaused(engine::VoiceId) const override { return false; }
    float VoiceTime(engine::VoiceId) const override { return doneAtOnce ? 0.0f : 99.0f; }
    void SetMasterVolume(float) override {}
    void Update(float) override {}
    bool IsDevice() const override { return true; }

private:
    bool doneAtOnce;
    engine::VoiceId next = 700;
};

enum class Sound { Headless, DoneAtOnce, NeverDone };

struct Pace {
    const char* name;
    std::vector<double> between;  // real seconds between pictures, repeated
    Sound sound;
};

class RunPaceTest : public testing::RunSessionTest {
protected:
    static constexpr std::uint64_t kEnd = 1200;  // twenty simulated seconds

    void SetUp() override {
        RunSessionTest::SetUp();
        engine::Animator::SetPosingForCameras(true);
    }
    void TearDown() override {
        engine::Animator::SetPosingForCameras(false);
        RunSessionTest::TearDown();
    }

    void PlayOn(Sound sound, bool throughTheGameClock = true) {
        onOpen = [sound, throughTheGameClock](engine::StandardEngine& e) {
            if (sound == Sound::Headless) return;
            auto device = std::make_unique<PacedDevice>(sound == Sound::DoneAtOnce);
            auto& audio = engine::AudioSystem::Ensure(e);
            if (throughTheGameClock)
                audio.UseDevice(std::move(device));
            else
                audio.SetBackend(std::move(device));
        };
    }

    // The player's twenty seconds, by engine step from the first paced picture: Start, the
    // heat tool on the dish, x4 and back to x1. Each input comes between two steps, in
    // whichever picture that step falls.
    void Act(int step) {
        const engine::Vec2 c = DishCentre();
        switch (step) {
            case 0: input->Tap(Where(gm().BTN_Start)); break;
            case 120: input->Tap(Where(gm().BTN_Heat)); break;
            case 125: input->Tap(c + engine::Vec2(-40.0f, 30.0f)); break;
            case 200: input->PressKey(engine::Key::Digit4); break;
            case 260: input->PressKey(engine::Key::Digit1); break;
            default: break;
        }
    }

    // Plays the twenty seconds as a display with `between` seconds between pictures shows
    // them: each picture runs the frames the pacer says are due, then is drawn.
    std::vector<Second> PlayPaced(const std::vector<double>& between) {
        BeginLive(5);
        engine::FramePacer pacer;
        int step = 0;
        for (std::size_t picture = 0; session->Frame() < kEnd && picture < 100000; ++picture) {
            const int due = pacer.Next(between[picture % between.size()]).frames;
            for (int i = 0; i < due && session->Frame() < kEnd; ++i) {
                Act(step++);
                engine->StepWithoutDrawing(kFrame);
            }
            engine->Render();
        }
        EXPECT_EQ(session->Frame(), kEnd);
        // The player's inputs all landed: the dish ran, the tool and both speeds were used.
        std::vector<RunInputKind> kinds;
        for (const RunInput& in : session->Record().inputs) kinds.push_back(in.kind);
        for (RunInputKind k : {RunInputKind::Start, RunInputKind::Tool, RunInputKind::Place,
                               RunInputKind::Speed})
            EXPECT_NE(std::find(kinds.begin(), kinds.end(), k), kinds.end())
                << RunFile::KindName(k);
        return log->seconds;
    }
};

const std::vector<Pace>& Paces() {
    static const std::vector<Pace> paces = {
        {"60 Hz", {1.0 / 60}, Sound::Headless},
        {"144 Hz", {1.0 / 144}, Sound::Headless},
        {"a page's animation frames, early and late", {0.0150, 0.0183, 0.0161, 0.0172}, Sound::Headless},
        {"15 Hz, four frames a picture", {1.0 / 15}, Sound::Headless},
        {"a display too slow to keep up", {0.2, 0.05, 0.3}, Sound::Headless},
        {"60 Hz on a device done with its sounds at once", {1.0 / 60}, Sound::DoneAtOnce},
        {"a page's frames on a device never done", {0.0150, 0.0183}, Sound::NeverDone},
    };
    return paces;
}

TEST_F(RunPaceTest, TheSameStepsGroupedIntoPicturesAnyWayAreTheSameRun) {
    // The reference: one frame a picture, no sound device, as a headless run steps.
    const std::vector<Second> reference = PlayPaced({1.0 / 60});
    ASSERT_EQ(reference.size(), kEnd / 60);
    for (const Pace& pace : Paces()) {
        SCOPED_TRACE(pace.name);
        PlayOn(pace.sound);
        const std::vector<Second> seconds = PlayPaced(pace.between);
        ASSERT_EQ(seconds.size(), reference.size());
        for (std::size_t i = 0; i < reference.size(); ++i)
            EXPECT_EQ(seconds[i], reference[i]) << "second " << i + 1;
    }
}

TEST_F(RunPaceTest, ASoundDevicesOwnPaceWouldChangeTheRun) {
    // What the game clock on a device keeps out: the dish waits for a burst's sound to end
    // before the next puff, so a device answering for itself changes what follows.
    const std::vector<Second> reference = PlayPaced({1.0 / 60});
    for (Sound sound : {Sound::DoneAtOnce, Sound::NeverDone}) {
        SCOPED_TRACE(sound == Sound::DoneAtOnce ? "done at once" : "never done");
        PlayOn(sound, false);
        EXPECT_NE(PlayPaced({1.0 / 60}), reference);
        PlayOn(sound, true);
        EXPECT_EQ(PlayPaced({1.0 / 60}), reference);
    }
}

TEST_F(RunPaceTest, ARunPlayedAtAPagesPaceReplaysHeadlessToItsHash) {
    PlayOn(Sound::DoneAtOnce);
    const std::vector<Second> played = PlayPaced({0.0150, 0.0183, 0.0161, 0.0172, 0.05});
    const std::string text = SaveText();
    onOpen = nullptr;
    BeginReplay(text);
    ReplayToTheEnd();
    EXPECT_EQ(session->Verified(), std::optional<bool>(true));
    EXPECT_EQ(log->seconds, played);
}

}  // namespace
}  // namespace petri
