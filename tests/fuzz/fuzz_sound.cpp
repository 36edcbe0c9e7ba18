// A sound file's bytes through the loader and SDL's conversion to the mix format: a clip it
// accepts is mono at the mix rate and no longer than the longest the game plays.
#include "FuzzSupport.h"

#include "engine/Audio.h"
#include "platform/SdlAudio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<float> pcm;
    std::string error;
    if (platform::DecodeWav(fuzz::Text(data, size), pcm, error)) {
        // The converter may round a few frames either way.
        const double most = engine::kMaxClipSeconds * platform::SdlAudio::kRate + 1024;
        FUZZ_CHECK(static_cast<double>(pcm.size()) <= most, "an accepted clip is at most a minute long");
    } else {
        FUZZ_CHECK(!error.empty() && pcm.empty(), "a refused clip says why and has no samples");
    }
    return 0;
}
