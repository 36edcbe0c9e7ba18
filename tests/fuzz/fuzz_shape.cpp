// A shape string read into the local box, as from the built-in table (slot 59) and as from
// the developer's shape file (pieces ending in 'z'). The count the reader returns is the
// number of tile cells where the tile build looks for them.
#include "FuzzSupport.h"

#include "data/LevelReader.h"

namespace {

int TileCells(const LevelReader& r) {
    int n = 0;
    for (int x = 0; x < LevelReader::DefMaxX; ++x)
        for (int y = 0; y < LevelReader::DefMaxY; ++y)
            for (int z = 0; z < LevelReader::DefMaxZ; ++z) n += r.Loc(x, y, z) == LevelReader::kTileCell;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ResetCrossSceneState();
    PlayScriptState::ErrorMessage.clear();
    const std::string shape = fuzz::Text(data, size);
    LevelReader r;
    r.GetShapeBuffers(0, 0);
    r.ShapeBuffersTemps[59] = shape;
    const int count = r.CopyLevelBuffer0(0, 3, 0, 59);
    FUZZ_CHECK(count == TileCells(r), "the count is the tiles that will be built");

    int piece = 0;
    for (const auto& p : LevelReader::Split(shape, 'z')) {
        if (piece >= 4) break;
        r.FileShapeTabDefs.push_back(p + "z");
        const int n = r.CopyLevelBuffer0(-1, piece % LevelReader::kGroupRecords, 0, piece);
        FUZZ_CHECK(n == TileCells(r), "the count is the tiles that will be built");
        ++piece;
    }
    return 0;
}
