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
    if (const int id = b.TappedTile(name); id >= 0) {
        const engine::GameObject* tile = b.TileObject(id);
        FUZZ_CHECK(tile && tile->name == name, "only a tile's own name reaches it");
        FUZZ_CHECK(b.TileIdOf(tile) == id && b.rules().Alive(id), "the name's tile is on the board");
    }
    const int before = MakeCube::CardAmount;
    bw.w->SendMessage("Scripts", "SeledObject", name);
    bw.Frames(2);
    FUZZ_CHECK(MakeCube::CardAmount == before, "one tap never takes a tile");
    return 0;
}
