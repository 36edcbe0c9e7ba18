// Sound through SDL: clips played once at a volume, overlapping, mixed in mono float at
// 44100 Hz. When the default device cannot open, the dummy driver takes over in-process,
// so a machine without sound runs the same way.
#pragma once

#include "engine/Audio.h"
#include "engine/Services.h"

#include <SDL.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform {

// The mix itself, apart from any device: the game thread adds voices, the audio thread mixes.
class Mixer {
public:
    static constexpr std::size_t kMaxVoices = 32;
    using Samples = std::shared_ptr<const std::vector<float>>;

    // Starts a clip; with every voice busy the oldest gives way.
    void Play(Samples samples, float volume);
    // Fills frames mono samples, clipped to [-1, 1].
    void Mix(float* out, std::size_t frames);
    std::size_t voices() const;

private:
    struct Voice {
        Samples samples;
        std::size_t pos;
        float volume;
    };
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
};

// Samples as the mixer wants them, mono at the mix rate: from a .wav file of any format
// SDL reads within the clip limits of engine/Audio.h, or resampled from a clip's own
// samples. A file with no whole sample frame loads as an empty (silent) clip; false when
// the file cannot be read as a WAV or is outside the limits, with the reason.
bool LoadWav(const std::string& file, std::vector<float>& out, std::string& error);
// The same from the file's bytes.
bool DecodeWav(const std::string& bytes, std::vector<float>& out, std::string& error);
std::vector<float> Resample(const std::vector<float>& in, int fromRate, int toRate);

class SdlAudio : public engine::AudioDevice {
public:
    static constexpr int kRate = 44100;
    // Opens the default device, else the dummy driver; nullptr when neither opens.
    static std::unique_ptr<SdlAudio> Open(engine::Log& log, std::string& error);
    ~SdlAudio() override;

    // A clip with no samples is read from its file (once; a clip that fails is logged once).
    void Play(const engine::AudioClip& clip, float volume) override;
    const std::string& driver() const { return driver_; }
    Mixer& mixer() { return mixer_; }

private:
    SdlAudio() = default;
    static void Callback(void* self, Uint8* stream, int len);

    SDL_AudioDeviceID device_ = 0;
    bool ownsSubsystem_ = false;
    std::string driver_;
    engine::Log* log_ = nullptr;
    Mixer mixer_;
    struct Cached {
        const float* data;
        std::size_t size;
        std::string file;
        Mixer::Samples samples;
    };
    std::unordered_map<const engine::AudioClip*, Cached> cache_;
    std::unordered_set<const engine::AudioClip*> failed_;
};

}  // namespace platform
