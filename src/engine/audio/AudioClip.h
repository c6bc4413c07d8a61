#pragma once
// A sound held in memory: mono float samples at a fixed rate.

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace petri::engine {

/// An immutable piece of sound: mono PCM floats in -1..1 at 44.1 kHz. Shared by
/// std::shared_ptr between the sources that play it and the backend that mixes it; it is
/// never changed after creation, so any number of voices may read it.
///
/// A clip may also be made on first read: its length is known at once (a source's timing
/// needs no more), and its samples are made the first time something reads them, so a
/// run that only keeps time by its clips (headless) never pays for making them.
class AudioClip {
public:
    static constexpr int kSampleRate = 44100;
    using Maker = std::function<std::vector<float>()>;

    AudioClip(std::string name, std::vector<float> samples);
    /// A clip of `sampleCount` samples that `make` returns on first read (more are cut,
    /// fewer are filled with silence, so the length never changes).
    AudioClip(std::string name, std::size_t sampleCount, Maker make);

    /// Convenience: a new shared clip.
    static std::shared_ptr<const AudioClip> Create(std::string name, std::vector<float> samples);
    /// Convenience: a new shared clip made on first read.
    static std::shared_ptr<const AudioClip> Deferred(std::string name, std::size_t sampleCount,
                                                     Maker make);

    const std::string& GetName() const { return name; }
    /// The samples, one per 1/44100 s (made now if this is their first read).
    const std::vector<float>& Samples() const;
    std::size_t SampleCount() const { return sampleCount; }
    int SampleRate() const { return kSampleRate; }
    /// Length in seconds at pitch 1.
    float Length() const;

private:
    std::string name;
    std::size_t sampleCount = 0;
    mutable Maker make;
    mutable std::once_flag made;
    mutable std::vector<float> samples;
};

}  // namespace petri::engine
