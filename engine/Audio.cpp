/*
 * Sends one-shot clips to the world's audio device and tests a clip's channels, rate and length
 * against the header's limits.
 */
#include "engine/Audio.h"

#include "engine/World.h"

namespace engine {

// The two volumes multiply unclamped, so 0.5 and 0.5 play at 0.25; a null clip is ignored.
void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip) return;
    world().audio().Play(*clip, volume * volumeScale);
}

}  // namespace engine

namespace engine {

// The first failed limit sets why; on success it is left untouched.
bool CheckClipFormat(long long rate, long long channels, unsigned long long frames, std::string& why) {
    if (channels < 1 || channels > kMaxClipChannels) {
        why = std::to_string(channels) + " channels (the game plays 1 or 2)";
        return false;
    }
    if (rate < kMinClipRate || rate > kMaxClipRate) {
        why = "a rate of " + std::to_string(rate) + " Hz (the game plays " + std::to_string(kMinClipRate) + " to " +
              std::to_string(kMaxClipRate) + ")";
        return false;
    }
    // At 44100 Hz the limit is 2,646,000 frames, and exactly that many still passes.
    if (static_cast<double>(frames) > kMaxClipSeconds * static_cast<double>(rate)) {
        why = "longer than " + std::to_string(static_cast<int>(kMaxClipSeconds)) + " seconds";
        return false;
    }
    return true;
}

}  // namespace engine
