/*
 * Runs each voice twice, on a headless clock and on the device, and joins the two ids in a map.
 * Callers hold the clock's id; commands go to the clock first and then, if the map has an entry,
 * to the device. Update moves both and drops the entries of voices the clock has ended.
 */
#include "engine/audio/GameTimeAudioBackend.h"

#include <utility>

namespace petri::engine {

GameTimeAudioBackend::GameTimeAudioBackend(std::unique_ptr<IAudioBackend> device)
    : device(std::move(device)) {}

// Returns 0 for a voice with no device counterpart, which the callers' if conditions take as
// nothing to forward.
VoiceId GameTimeAudioBackend::DeviceVoice(VoiceId voice) const {
    auto it = onDevice.find(voice);
    return it == onDevice.end() ? 0 : it->second;
}

VoiceId GameTimeAudioBackend::StartVoice(std::shared_ptr<const AudioClip> clip, float offset,
                                         const VoiceSettings& settings) {
    // The clock gets a copy of the pointer because the device call below moves it away.
    const VoiceId voice = clock.StartVoice(clip, offset, settings);
    if (voice == 0) return 0;
    // When the device returns 0, no entry is stored: the voice is silent but still keeps time.
    if (VoiceId d = device->StartVoice(std::move(clip), offset, settings)) onDevice[voice] = d;
    return voice;
}

void GameTimeAudioBackend::UpdateVoice(VoiceId voice, const VoiceSettings& settings) {
    clock.UpdateVoice(voice, settings);
    if (VoiceId d = DeviceVoice(voice)) device->UpdateVoice(d, settings);
}

void GameTimeAudioBackend::PauseVoice(VoiceId voice, bool paused) {
    clock.PauseVoice(voice, paused);
    if (VoiceId d = DeviceVoice(voice)) device->PauseVoice(d, paused);
}

void GameTimeAudioBackend::StopVoice(VoiceId voice) {
    clock.StopVoice(voice);
    if (VoiceId d = DeviceVoice(voice)) device->StopVoice(d);
    onDevice.erase(voice);
}

void GameTimeAudioBackend::SeekVoice(VoiceId voice, float seconds) {
    clock.SeekVoice(voice, seconds);
    if (VoiceId d = DeviceVoice(voice)) device->SeekVoice(d, seconds);
    // A seek that ends the voice on the clock also ends its mapping, without waiting for the next
    // Update.
    if (!clock.IsVoiceAlive(voice)) onDevice.erase(voice);
}

void GameTimeAudioBackend::SetMasterVolume(float volume) {
    clock.SetMasterVolume(volume);
    device->SetMasterVolume(volume);
}

void GameTimeAudioBackend::Update(float dt) {
    clock.Update(dt);
    device->Update(dt);
    // A voice the game's clock has ended is over for the game; the device's copy may ring
    // out its last moment but is no longer asked about.
    for (auto it = onDevice.begin(); it != onDevice.end();) {
        if (clock.IsVoiceAlive(it->first)) {
            ++it;
        } else {
            it = onDevice.erase(it);
        }
    }
}

}  // namespace petri::engine
