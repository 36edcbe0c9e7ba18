// Picture files as the renderer reads them: PNG bytes decoded into RGBA rows, top
// first, within the sizes the game draws. Apart from GL so the decoder is fuzzed alone.
#pragma once

#include "engine/Resources.h"

#include <cstddef>
#include <string>

namespace platform::gl {

// A picture wider or taller than kMaxPictureSide is refused before it is decoded (its header
// alone can ask for gigabytes), and so is a file of more than kMaxPictureFileBytes (the
// game's largest is under 400 KB).
constexpr int kMaxPictureSide = 4096;
constexpr std::size_t kMaxPictureFileBytes = 16u << 20;

// Makes sure a picture has pixels: its own, the file's (absolute or under the asset root) or
// the generator's. Pixel rows are top first, as in the files. Pixels it reads or generates
// get the picture's stamp once; pixels it finds already there are left as they are. False
// with a reason.
bool EnsurePixels(engine::Picture& p, const std::string& assetRoot, std::string& error);
// Fills p's width, height and pixels from a file's bytes; false with the reason, worded to
// follow the file's name ("is 5000x10, larger than 4096x4096").
bool DecodePicture(const std::string& bytes, engine::Picture& p, std::string& error);

}  // namespace platform::gl
