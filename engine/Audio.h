// Audio sources: clips played once at a volume, overlapping. The device behind them is a
// backend (SDL in the window build); the null device only records what was played.
#pragma once

#include "engine/Component.h"
#include "engine/Resources.h"

#include <string>
#include <vector>

namespace engine {

class World;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void Play(const AudioClip& clip, float volume) = 0;
};

class NullAudio : public AudioDevice {
public:
    struct Played { std::string path; float volume; };
    void Play(const AudioClip& clip, float volume) override { played.push_back({clip.path, volume}); }
    std::vector<Played> played;
};

class AudioSource : public Component {
public:
    float volume = 1.0f;
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
};

}  // namespace engine
