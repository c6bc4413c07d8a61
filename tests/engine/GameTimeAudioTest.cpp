// A sound on a real device lasts as many game frames as it does headless: the device's
// own pace (a sound card done early, or one that lags) never shows to the game.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/GameTimeAudioBackend.h"

namespace petri::engine {
namespace {

// A device that is either done with every sound at once or never done.
class FakeDevice : public IAudioBackend {
public:
    // The flag settles every answer about a voice's life and position, so neither depends on
    // Update or on the clip.
    explicit FakeDevice(bool doneAtOnce) : doneAtOnce(doneAtOnce) {}
    VoiceId StartVoice(std::shared_ptr<const AudioClip>, float, const VoiceSettings&) override {
        started.push_back(next);
        return next++;
    }
    void UpdateVoice(VoiceId, const VoiceSettings&) override {}
    void PauseVoice(VoiceId v, bool p) override { paused.push_back({v, p}); }
    void StopVoice(VoiceId v) override { stopped.push_back(v); }
    void SeekVoice(VoiceId, float) override {}
    bool IsVoiceAlive(VoiceId) const override { return !doneAtOnce; }
    bool IsVoicePaused(VoiceId) const override { return false; }
    // Both answers are useless as a position in a half-second clip, so a caller that passed the
    // device's time on to the game would show it.
    float VoiceTime(VoiceId) const override { return doneAtOnce ? 0.0f : 99.0f; }
    void SetMasterVolume(float) override {}
    void Update(float) override {}
    bool IsDevice() const override { return true; }

    bool doneAtOnce;
    // Starting at 500 keeps the device's ids apart from small ones, so a caller that sent its own
    // low-numbered id would be caught by the comparisons below.
    VoiceId next = 500;
    std::vector<VoiceId> started;
    std::vector<VoiceId> stopped;
    std::vector<std::pair<VoiceId, bool>> paused;
};

std::shared_ptr<const AudioClip> HalfSecond() {
    // Half a second's worth of silent samples: only the length matters here.
    return AudioClip::Create("half", std::vector<float>(AudioClip::kSampleRate / 2, 0.0f));
}

// Frames of 1/60 s until the voice is over for the game.
int FramesAlive(IAudioBackend& backend, VoiceId voice) {
    int frames = 0;
    // The limit turns a voice that never ends into a wrong count instead of a hang.
    while (backend.IsVoiceAlive(voice) && frames < 1000) {
        backend.Update(1.0f / 60.0f);
        ++frames;
    }
    return frames;
}

TEST(GameTimeAudioTest, ASoundLastsItsGameFramesWhateverTheDevicesPace) {
    HeadlessAudioBackend headless;
    const VoiceId reference = headless.StartVoice(HalfSecond(), 0.0f, VoiceSettings{});
    const int expected = FramesAlive(headless, reference);
    // 0.5 s at 60 frames a second is 30 frames. The assert stops the test if the reference is
    // wrong, before anything is compared with it.
    ASSERT_EQ(expected, 30);
    for (bool doneAtOnce : {true, false}) {
        SCOPED_TRACE(doneAtOnce ? "device done at once" : "device never done");
        GameTimeAudioBackend backend(std::make_unique<FakeDevice>(doneAtOnce));
        const VoiceId voice = backend.StartVoice(HalfSecond(), 0.0f, VoiceSettings{});
        ASSERT_NE(voice, 0u);
        EXPECT_EQ(FramesAlive(backend, voice), expected);
        // The device that is never done reports 99 here, so the 0 cannot have come from it.
        EXPECT_EQ(backend.VoiceTime(voice), 0.0f);
        EXPECT_TRUE(backend.IsDevice());
    }
}

TEST(GameTimeAudioTest, PauseAndStopReachTheDevicesOwnVoice) {
    auto device = std::make_unique<FakeDevice>(false);
    // Taken before the move: the backend then owns the device, and the reference stays good for as
    // long as the backend lives.
    FakeDevice& seen = *device;
    GameTimeAudioBackend backend(std::move(device));
    const VoiceId voice = backend.StartVoice(HalfSecond(), 0.0f, VoiceSettings{});
    ASSERT_EQ(seen.started.size(), 1u);
    backend.PauseVoice(voice, true);
    EXPECT_TRUE(backend.IsVoicePaused(voice));
    // 100 frames are about 1.67 s, over three times the clip's length, so an unpaused voice would
    // have ended.
    for (int i = 0; i < 100; ++i) backend.Update(1.0f / 60.0f);
    EXPECT_TRUE(backend.IsVoiceAlive(voice)) << "a paused sound keeps its place";
    backend.StopVoice(voice);
    // The fake still calls the voice alive and never paused, so this answer and the paused one
    // above are the backend's own.
    EXPECT_FALSE(backend.IsVoiceAlive(voice));
    ASSERT_EQ(seen.paused.size(), 1u);
    // The device has to be given the id it handed out itself, not the one the game holds.
    EXPECT_EQ(seen.paused[0].first, seen.started[0]);
    ASSERT_EQ(seen.stopped.size(), 1u);
    EXPECT_EQ(seen.stopped[0], seen.started[0]);
}

}  // namespace
}  // namespace petri::engine
