// A picture file's bytes through the renderer's decoder and its size check: a picture it
// accepts is within the sizes the game draws and has exactly its pixels.
#include "FuzzSupport.h"

#include "platform/PictureFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Picture p;
    std::string error;
    if (platform::gl::DecodePicture(fuzz::Text(data, size), p, error)) {
        FUZZ_CHECK(p.width >= 1 && p.height >= 1 && p.width <= platform::gl::kMaxPictureSide &&
                       p.height <= platform::gl::kMaxPictureSide,
                   "an accepted picture is within the sizes the game draws");
        FUZZ_CHECK(p.rgba.size() == static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4,
                   "an accepted picture has four bytes per pixel");
    } else {
        FUZZ_CHECK(!error.empty() && p.rgba.empty(), "a refused picture says why and has no pixels");
    }
    return 0;
}
