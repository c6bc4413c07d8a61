/*
 * Moves samples into a shared, read-only clip whose length in seconds follows from their count.
 */
#include "engine/audio/AudioClip.h"

namespace petri::engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name(std::move(name)), samples(std::move(samples)) {}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, std::vector<float> samples) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples));
}

float AudioClip::Length() const {
    // Divides in double because float cannot hold every count above 16,777,216; no samples give 0.
    return static_cast<float>(static_cast<double>(samples.size()) / kSampleRate);
}

}  // namespace petri::engine
