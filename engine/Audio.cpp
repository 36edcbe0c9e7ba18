/*
 * Hands one-shot clips to the world's audio device.
 */
#include "engine/Audio.h"

#include "engine/World.h"

namespace engine {

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip) return;
    // The product is not clamped here: 0.5 * 3 passes 1.5.
    world().audio().Play(*clip, volume * volumeScale);
}

}  // namespace engine
