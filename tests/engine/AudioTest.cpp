/*
 * Drives an audio source through play, pause, stop, looping, one-shots and clip changes, stepping
 * the engine at a fixed 60 frames a second and checking the playback position and the voices left
 * in a headless backend. Time moves only with the stepped frames, so each expected position is a
 * frame count divided by 60, times the pitch. The later tests leave playback aside and read
 * samples directly: the built-in synthesised clips are checked for length, level, seam and
 * waveform, and deferred clips for when they are made and how many samples they hold.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/audio/SynthClips.h"
#include "engine/core/Engine.h"
#include "engine/services/StandardSystems.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace petri::engine;

namespace {

constexpr float kFrame = 1.0f / 60;

// A clip of exactly `seconds` of silence.
std::shared_ptr<const AudioClip> ClipOf(float seconds) {
    // The cast drops any fraction of a sample, so the clip is never longer than asked.
    return AudioClip::Create(
        "test",
        std::vector<float>(static_cast<std::size_t>(seconds * AudioClip::kSampleRate), 0.0f));
}

// Gives each test a fresh engine with one speaker object. The two pointers are borrowed, so a test
// that destroys the speaker must not touch source afterwards.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Random::Seed(3);
        audio = &AudioSystem::Ensure(engine);
        source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    }
    // The cast is unchecked, so it holds only while the installed backend is a headless one. It
    // asks the audio system each time, so after a backend swap it reaches the new one.
    HeadlessAudioBackend& Headless() {
        return static_cast<HeadlessAudioBackend&>(audio->Backend());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    StandardEngine engine;
    AudioSystem* audio = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, NonLoopingClipStopsAtItsEnd) {
    source->SetClip(ClipOf(0.5f));
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // Half a second is 30 frames: after 29 the clip still has one frame left, and the next one
    // ends it.
    Frames(29);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->GetTime(), 29 * kFrame, 1e-4f);
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Headless().VoiceCount(), 0u) << "the finished voice is released";
}

TEST_F(AudioTest, PitchChangesTheRateAndAppliesWhilePlaying) {
    source->SetClip(ClipOf(1.0f));
    source->SetPitch(2.0f);
    source->Play();
    // 15 frames are 0.25 s of real time, which at pitch 2 covers 0.5 s of the clip. The next 30
    // frames at pitch 0.5 add only 0.25 s, giving 0.75 s.
    Frames(15);
    EXPECT_NEAR(source->GetTime(), 0.5f, 1e-3f);
    source->SetPitch(0.5f);
    Frames(30);
    EXPECT_NEAR(source->GetTime(), 0.75f, 1e-3f);
    // The last 0.25 s of the clip takes 30 frames at half speed, so the checks after 29 and 31
    // frames sit on either side of the end.
    Frames(29);
    EXPECT_TRUE(source->IsPlaying());
    Frames(2);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, LoopingClipWrapsAndPlaysOn) {
    source->SetClip(ClipOf(0.5f));
    source->SetLoop(true);
    source->Play();
    // 45 frames are 0.75 s, one whole pass of the 0.5 s clip plus 0.25 s of the next.
    Frames(45);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->GetTime(), 0.25f, 1e-3f);
    source->SetLoop(false);  // ends at the end of the current pass
    // 0.25 s of the pass is left, which is 15 frames; the 16th is past the end.
    Frames(16);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, PauseHoldsThePositionAndPlayResumes) {
    source->SetClip(ClipOf(1.0f));
    source->Play();
    Frames(12);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    // Two seconds of paused frames, twice the clip's length, must leave the position at the 12
    // frames already played, 0.2 s.
    Frames(120);
    EXPECT_NEAR(source->GetTime(), 0.2f, 1e-3f);
    source->Play();  // a paused source resumes rather than restarting
    EXPECT_TRUE(source->IsPlaying());
    Frames(6);
    EXPECT_NEAR(source->GetTime(), 0.3f, 1e-3f);
    source->Pause();
    source->UnPause();
    Frames(6);
    EXPECT_NEAR(source->GetTime(), 0.4f, 1e-3f);
    source->Play();  // a playing source restarts
    EXPECT_NEAR(source->GetTime(), 0.0f, 1e-6f);
}

TEST_F(AudioTest, StopRewindsAndSetTimeChoosesTheStart) {
    source->SetClip(ClipOf(1.0f));
    source->Play();
    Frames(30);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->GetTime(), 0.0f);
    source->SetTime(0.9f);
    source->Play();
    // Starting at 0.9 s leaves 0.1 s, or six frames, so the source is still busy after five.
    Frames(5);
    EXPECT_TRUE(source->IsPlaying());
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
    source->SetTime(5.0f);
    EXPECT_EQ(source->GetTime(), 1.0f) << "clamped to the clip";
}

TEST_F(AudioTest, OneShotsCountAsPlayingAndLeaveTheMainClipAlone) {
    auto shot = ClipOf(0.1f);
    source->SetVolume(0.5f);
    source->PlayOneShot(shot, 0.5f);
    EXPECT_TRUE(source->IsPlaying()) << "a one-shot makes the source busy";
    Frames(6);
    EXPECT_FALSE(source->IsPlaying());

    source->SetClip(ClipOf(1.0f));
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(shot, 0.5f);
    source->PlayOneShot(shot);
    // One voice for the looping clip and one for each one-shot: a second one-shot does not replace
    // the first. Both last six frames, after which only the loop's voice remains.
    EXPECT_EQ(Headless().VoiceCount(), 3u);
    Frames(6);
    EXPECT_EQ(Headless().VoiceCount(), 1u);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_EQ(Headless().VoiceCount(), 0u);
}

TEST_F(AudioTest, VolumeMuteAndScaleReachTheBackend) {
    source->SetClip(ClipOf(1.0f));
    source->SetVolume(0.8f);
    source->Play();
    source->PlayOneShot(ClipOf(1.0f), 0.5f);
    std::vector<float> volumes;
    // Gathers the volume of each live voice in rising id order. The expected lists rely on the
    // main clip, started first, having the lower id, and on both ids being below 10.
    auto collect = [&] {
        volumes.clear();
        for (VoiceId v = 1; v < 10; ++v)
            if (Headless().IsVoiceAlive(v)) volumes.push_back(Headless().SettingsOf(v).volume);
    };
    collect();
    // The one-shot's own scale multiplies the source's volume: 0.8 times 0.5 is 0.4.
    EXPECT_EQ(volumes, (std::vector<float>{0.8f, 0.4f}));
    source->SetMute(true);
    collect();
    // Muting sets the voices' volume to zero but keeps them alive, so two entries are still
    // collected.
    EXPECT_EQ(volumes, (std::vector<float>{0.0f, 0.0f}));
    Frames(6);
    EXPECT_NEAR(source->GetTime(), 0.1f, 1e-3f) << "a muted source keeps time";
    source->SetMute(false);
    source->SetVolume(3.0f);
    EXPECT_EQ(source->GetVolume(), 1.0f);
    source->SetPitch(-1.0f);
    // A negative pitch is not taken as reverse playback; the stored pitch stays above zero.
    EXPECT_GT(source->GetPitch(), 0.0f);
}

TEST_F(AudioTest, DisablingOrDestroyingTheSourceSilencesIt) {
    source->SetClip(ClipOf(1.0f));
    source->Play();
    source->GetGameObject().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Headless().VoiceCount(), 0u);
    source->Play();
    EXPECT_FALSE(source->IsPlaying()) << "an inactive source does not play";
    source->GetGameObject().SetActive(true);
    source->Play();
    source->PlayOneShot(ClipOf(1.0f));
    Destroy(&source->GetGameObject());
    // The voices are counted only after a frame has run following the Destroy call.
    Frames(1);
    EXPECT_EQ(Headless().VoiceCount(), 0u);
}

TEST_F(AudioTest, PauseHoldsOneShotsTooAndChangingTheClipStopsTheOldOne) {
    source->SetClip(ClipOf(1.0f));
    source->Play();
    source->PlayOneShot(ClipOf(0.2f));
    source->Pause();
    Frames(60);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    // The one-shot lasts 0.2 s, or 12 frames, and none were used up during the 60 paused ones, so
    // it survives 11 frames and ends on the 12th.
    Frames(11);
    EXPECT_EQ(Headless().VoiceCount(), 2u) << "the one-shot held its place while paused";
    Frames(1);
    EXPECT_EQ(Headless().VoiceCount(), 1u);
    source->SetClip(ClipOf(2.0f));
    EXPECT_EQ(Headless().VoiceCount(), 0u);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    // 90 frames are 1.5 s: past the old clip's 1 s but short of the new clip's 2 s, so still
    // playing proves which length is in force.
    Frames(90);
    EXPECT_TRUE(source->IsPlaying()) << "the new, longer clip plays";
}

TEST_F(AudioTest, MasterVolumeIsClampedAndKeptAcrossBackends) {
    audio->SetMasterVolume(1.5f);
    EXPECT_EQ(audio->MasterVolume(), 1.0f);
    audio->SetMasterVolume(0.25f);
    audio->SetBackend(std::make_unique<HeadlessAudioBackend>());
    EXPECT_EQ(Headless().MasterVolume(), 0.25f);
    audio->SetBackend(nullptr);
    EXPECT_TRUE(Log::Contains("null backend"));
    EXPECT_EQ(Headless().MasterVolume(), 0.25f) << "the old backend stays";
}

TEST_F(AudioTest, PlayWithoutAClipIsLoggedAndHarmless) {
    // Emptied first so that the message found below can only come from the calls in this test.
    Log::Clear();
    source->Play();
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(Log::Contains("without a clip"));
}

TEST_F(AudioTest, PlayOnAwakeStartsWithTheObject) {
    GameObject* go = GameObject::Create("music");
    // The object is inactive while the source is set up, so the clip and the flag are in place
    // before activation starts playback.
    go->SetActive(false);
    auto* music = go->AddComponent<AudioSource>();
    music->SetClip(SynthClips::Background());
    music->SetLoop(true);
    music->SetPlayOnAwake(true);
    EXPECT_FALSE(music->IsPlaying());
    go->SetActive(true);
    EXPECT_TRUE(music->IsPlaying());
}

TEST(SynthClipsTest, ClipsAreShortAudibleAndInRange) {
    struct Case {
        std::shared_ptr<const AudioClip> clip;
        float minLength;
        float maxLength;
    } cases[] = {
        {SynthClips::Click(), 0.01f, 0.1f},      {SynthClips::Select(), 0.05f, 0.3f},
        {SynthClips::Burst(), 0.1f, 0.5f},       {SynthClips::StartChime(), 0.5f, 2.0f},
        {SynthClips::Background(), 4.0f, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip->GetName());
        EXPECT_GE(c.clip->Length(), c.minLength);
        EXPECT_LE(c.clip->Length(), c.maxLength);
        float peak = 0.0f;
        for (float v : c.clip->Samples()) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_GT(peak, 0.1f) << "audible";
        EXPECT_LE(peak, 0.8f) << "headroom for overlapping sounds";
        EXPECT_LT(std::fabs(c.clip->Samples().back()), 0.05f) << "no click at the end";
    }
    // Compares the pointers, not the samples: both calls must return the same clip object.
    EXPECT_EQ(SynthClips::Click(), SynthClips::Click()) << "made once and shared";
}

TEST(SynthClipsTest, BackgroundLoopJoinsWithoutAJump) {
    const auto& s = SynthClips::Background()->Samples();
    // When the loop wraps, the last sample is followed by the first, so that step may be no larger
    // than the largest step between neighbours inside the clip.
    float seam = std::fabs(s.front() - s.back());
    float typicalStep = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i)
        typicalStep = std::max(typicalStep, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(seam, typicalStep);
}

// The pad is made by stepping each sine rather than calling sin for every sample; it must
// still be the sound its definition gives: two five-note chords crossfading over 8 s with
// a swell twice per loop, each partial a whole number of cycles per loop, peak 0.4.
TEST(SynthClipsTest, BackgroundIsTheTwoChordPadSampleForSample) {
    const auto& s = SynthClips::Background()->Samples();
    const double pi = 3.14159265358979323846;
    const double rate = AudioClip::kSampleRate;
    const double length = 8.0;
    const double chordA[] = {110.0, 220.0, 261.63, 329.63, 493.88};
    const double chordB[] = {87.31, 174.61, 261.63, 329.63, 440.0};
    std::vector<double> direct(s.size());
    double peak = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The first chord's share of the mix: 1 at the start, 0 at 4 s and 1 again at 8 s, with
        // the second chord taking the rest. The swell ranges from 0.7 to 1.
        const double a = 0.5 + 0.5 * std::cos(2 * pi * t / length);
        const double swell = 0.85 + 0.15 * std::cos(2 * pi * 2 * t / length);
        double v = 0.0;
        for (int k = 0; k < 5; ++k) {
            const double g = k < 2 ? 0.6 : 0.35;
            // Rounding to whole cycles per loop shifts a note slightly so that it joins at the
            // seam: 261.63 Hz over 8 s is 2093.04 cycles, rounded to 2093, which gives 261.625 Hz.
            v += a * g * std::sin(2 * pi * std::round(chordA[k] * length) / length * t);
            v += (1.0 - a) * g * std::sin(2 * pi * std::round(chordB[k] * length) / length * t);
        }
        direct[i] = v * swell;
        peak = std::max(peak, std::fabs(direct[i]));
    }
    ASSERT_EQ(s.size(), static_cast<std::size_t>(length * rate));
    float worst = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i)
        worst = std::max(worst, std::fabs(s[i] - static_cast<float>(direct[i] * 0.4 / peak)));
    EXPECT_LT(worst, 1e-5f);
}

TEST(SynthClipsTest, MakingClipsLeavesTheGameRandomSequenceAlone) {
    Random::Seed(11);
    float expected = Random::Value();
    Random::Seed(11);
    // Reading the samples makes sure the clip has really been made, since a clip may put that off
    // until its first read.
    SynthClips::Burst()->Samples();
    SynthClips::Click()->Samples();
    EXPECT_EQ(Random::Value(), expected);
}

// A clip made on first read keeps time from its length alone: a source plays it to its
// end, in the headless mixer, without the samples ever being made.
TEST_F(AudioTest, ADeferredClipPlaysByItsLengthWithoutBeingMade) {
    int made = 0;
    const std::size_t count = AudioClip::kSampleRate / 2;
    // The maker holds the counter by reference, so it has to run while this test's locals exist;
    // the read further down sees to that.
    source->SetClip(AudioClip::Deferred("later", count, [&made, count] {
        ++made;
        return std::vector<float>(count, 0.25f);
    }));
    EXPECT_FLOAT_EQ(source->GetClip()->Length(), 0.5f);
    source->Play();
    Frames(29);
    EXPECT_TRUE(source->IsPlaying());
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(made, 0) << "nothing read the samples";
    EXPECT_EQ(source->GetClip()->Samples()[0], 0.25f);
    source->GetClip()->Samples();
    EXPECT_EQ(made, 1) << "made once, on the first read";
}

// Whatever the maker returns, the samples match the length the clip announced when it was
// made (a device plays them; the headless mixer timed the clip by its length).
TEST(DeferredClipTest, SamplesAlwaysMatchTheAnnouncedLength) {
    struct Case {
        std::size_t made;
        // A maker returning 40 samples gets 60 zeros added, so the last is 0; one returning 250 is
        // cut to 100, so the last is still 1. An empty result becomes all silence.
        float last;
    } cases[] = {{100, 1.0f}, {40, 0.0f}, {250, 1.0f}, {0, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.made);
        const auto clip = AudioClip::Deferred(
            "sized", 100, [n = c.made] { return std::vector<float>(n, 1.0f); });
        ASSERT_EQ(clip->Samples().size(), 100u);
        EXPECT_EQ(clip->SampleCount(), 100u);
        EXPECT_EQ(clip->Samples().back(), c.last) << "padded with silence or cut";
    }
}

}  // namespace
