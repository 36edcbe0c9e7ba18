// A name from whatever the pointer hit, on the first easy level: the tile-name parser, the
// tap check that decides whether the name is a live tile of this board, and the tap itself.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string name = fuzz::Text(data, size);
    MakeCube::TileNameFields f;
    if (MakeCube::ParseTileName(name, f) && f.slot >= 0 && f.serial >= 0 && f.type >= 0 && f.x >= 0 && f.y >= 0 &&
        f.z >= 0) {
        // The board's own names are written by TileName and read back by the parser.
        MakeCube::TileNameFields g;
        FUZZ_CHECK(MakeCube::ParseTileName(MakeCube::TileName(f.slot, f.serial, f.type, f.x, f.y, f.z), g),
                   "a composed name parses");
        FUZZ_CHECK(g.slot == f.slot && g.serial == f.serial && g.type == f.type && g.x == f.x && g.y == f.y && g.z == f.z,
                   "a composed name gives its fields back");
    }

    fuzz::BoardWorld bw;
    MakeCube& b = *bw.board;
    bw.w->SendMessage("Scripts", "Start0", 0);
    bw.Frames(1);
    MakeCube::TileNameFields t;
    engine::GameObject* tile = b.TappedTile(name, t);
    if (tile) {
        FUZZ_CHECK(tile->name == name, "only a tile's own name reaches it");
        FUZZ_CHECK(b.GridIdx(t.x, t.y, t.z) == t.serial && b.TileObject(t.serial) == tile, "the name's cell holds the tile");
    }
    const int before = MakeCube::CardAmount;
    bw.w->SendMessage("Scripts", "SeledObject", name);
    bw.Frames(2);
    FUZZ_CHECK(MakeCube::CardAmount == before, "one tap never takes a tile");
    return 0;
}
