// Audio sources: clips played once at a volume, overlapping. The device behind them is a
// backend (SDL in the window build); the null device only records what was played.
#pragma once

#include "engine/Component.h"
#include "engine/Resources.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class World;

// What the game plays: clips of one or two channels at 8 to 96 kHz, no longer than a minute,
// from files of at most kMaxClipFileBytes (its own are mono 44.1 kHz, under 200 KB). A sound
// file outside these is refused with a log line: a rate of 1 Hz alone would have the
// converter ask for gigabytes.
constexpr int kMinClipRate = 8000, kMaxClipRate = 96000, kMaxClipChannels = 2;
constexpr double kMaxClipSeconds = 60.0;
constexpr std::size_t kMaxClipFileBytes = 16u << 20;
// False with the reason when a clip's format is outside the limits above.
bool CheckClipFormat(long long rate, long long channels, unsigned long long frames, std::string& why);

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
