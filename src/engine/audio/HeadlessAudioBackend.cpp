/*
 * Simulates playback with a map from voice id to clip, settings, position and pause flag. A voice
 * is alive exactly as long as it has an entry: stopping it, seeking a non-looping one to its end
 * or running past that end in Update erases it. Calls with a missing id change nothing or return
 * defaults.
 */
#include "engine/audio/HeadlessAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace petri::engine {
namespace {

double Clamp(double t, double length) { return std::clamp(t, 0.0, length); }

// Frame times are floats; a clip N frames long must end on the Nth frame, not one later.
constexpr double kEndTolerance = 1e-6;

}  // namespace

VoiceId HeadlessAudioBackend::StartVoice(std::shared_ptr<const AudioClip> clip, float offset,
                                         const VoiceSettings& settings) {
    if (!clip || clip->SampleCount() == 0) return 0;
    double length = clip->Length();
    // With a 2 s clip, offset 5 is clamped to 2: a looping voice then starts at 0, a non-looping
    // one is refused.
    double start = Clamp(offset, length);
    if (start >= length && !settings.loop) return 0;  // nothing left to play
    if (start >= length) start = 0.0;
    VoiceId id = nextId++;
    // When the counter wraps round, 0 is skipped because it stands for no voice.
    if (nextId == 0) nextId = 1;
    voices[id] = Voice{std::move(clip), settings, start, false};
    return id;
}

void HeadlessAudioBackend::UpdateVoice(VoiceId voice, const VoiceSettings& settings) {
    auto it = voices.find(voice);
    if (it != voices.end()) it->second.settings = settings;
}

void HeadlessAudioBackend::PauseVoice(VoiceId voice, bool paused) {
    auto it = voices.find(voice);
    if (it != voices.end()) it->second.paused = paused;
}

void HeadlessAudioBackend::StopVoice(VoiceId voice) { voices.erase(voice); }

void HeadlessAudioBackend::SeekVoice(VoiceId voice, float seconds) {
    auto it = voices.find(voice);
    if (it == voices.end()) return;
    double length = it->second.clip->Length();
    it->second.time = Clamp(seconds, length);
    // The end is treated as in StartVoice: a loop goes back to 0, any other voice is over.
    if (it->second.time >= length) {
        if (it->second.settings.loop) {
            it->second.time = 0.0;
        } else {
            voices.erase(it);
        }
    }
}

bool HeadlessAudioBackend::IsVoiceAlive(VoiceId voice) const { return voices.count(voice) > 0; }

bool HeadlessAudioBackend::IsVoicePaused(VoiceId voice) const {
    auto it = voices.find(voice);
    return it != voices.end() && it->second.paused;
}

float HeadlessAudioBackend::VoiceTime(VoiceId voice) const {
    auto it = voices.find(voice);
    return it == voices.end() ? 0.0f : static_cast<float>(it->second.time);
}

VoiceSettings HeadlessAudioBackend::SettingsOf(VoiceId voice) const {
    auto it = voices.find(voice);
    return it == voices.end() ? VoiceSettings{} : it->second.settings;
}

void HeadlessAudioBackend::Update(float dt) {
    // Written as a negation so that NaN is refused along with zero and negative times.
    if (!(dt > 0.0f)) return;
    for (auto it = voices.begin(); it != voices.end();) {
        Voice& v = it->second;
        if (!v.paused) {
            double length = v.clip->Length();
            v.time += static_cast<double>(dt) * std::max(0.0f, v.settings.pitch);
            if (v.time + kEndTolerance >= length) {
                if (!v.settings.loop) {
                    it = voices.erase(it);
                    // erase already returned the next entry, so the increment below must be
                    // skipped.
                    continue;
                }
                // The overshoot is kept: in a 2 s loop, 2.15 becomes 0.15. A time just short of
                // the end, within the tolerance, goes to 0, since fmod would leave it there.
                // StartVoice refuses empty clips, so the length is not zero here.
                v.time = v.time >= length ? std::fmod(v.time, length) : 0.0;
            }
        }
        ++it;
    }
}

}  // namespace petri::engine
