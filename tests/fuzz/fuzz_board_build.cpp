// A level record (and, after a newline, an extra shape for slot 59) built into a board as a
// new game, then a few frames: groups set off on their paths, the radar and the
// camera target follow. Every tile built must be findable by its name.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [record, shape] = fuzz::TwoParts(fuzz::Text(data, size));
    fuzz::BoardWorld bw;
    MakeCube& b = *bw.board;
    b.TouchLocShape = bw.Build(record, shape, false);
    FUZZ_CHECK(b.childCubeObjCount >= 0 && b.childCubeObjCount <= MakeCube::kTileSerials, "serials within the level");

    int live = 0;
    for (int s = 0; s < b.childCubeObjCount; ++s) {
        engine::GameObject* tile = b.TileObject(s);
        if (!tile) continue;
        ++live;
        MakeCube::TileNameFields f;
        FUZZ_CHECK(MakeCube::ParseTileName(tile->name, f), "a tile's own name parses");
        FUZZ_CHECK(f.serial == s, "a tile's name carries its serial");
        FUZZ_CHECK(MakeCube::InBoard(f.x, f.y, f.z), "a tile's cell is on the board");
    }
    FUZZ_CHECK(live == MakeCube::CardAmount, "the tiles left are the tiles built");
    bw.Frames(10);
    return 0;
}
