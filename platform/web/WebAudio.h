// Sound in the browser through OpenAL (Web Audio underneath): clips played once at a volume,
// overlapping, on a fixed pool of sources. The browser keeps the audio context suspended
// until the player's first touch, click or key; sounds asked for before that are dropped.
#pragma once

#include "engine/Audio.h"
#include "engine/Services.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::web {

// Mono samples in [-1, 1] at the file's rate from a RIFF/WAVE file's bytes (8/16/24/32-bit
// integer or 32-bit float PCM, any channel count, mixed down); false with a reason.
bool DecodeWav(const std::vector<std::uint8_t>& bytes, std::vector<float>& out, int& rate, std::string& error);

// nullptr (with the reason logged) when the browser has no audio.
std::unique_ptr<engine::AudioDevice> OpenWebAudio(engine::Log& log);

}  // namespace platform::web
