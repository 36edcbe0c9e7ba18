// A saved game: a level record and, after a newline, the tile string of its snapshot.
// Restoring the board from the string and writing the snapshot again gives the string
// back (serials the level does not have read as no tile); a second restore from that
// snapshot changes nothing.
#include "FuzzSupport.h"

#include <algorithm>

namespace {

std::string Restore(const std::string& record, const std::string& tiles, bool& overlay, int& serials) {
    fuzz::BoardWorld bw;
    MakeCube& b = *bw.board;
    MakeCube::RemarkCubeExistVal.fill('0');
    std::copy_n(tiles.begin(), std::min(tiles.size(), MakeCube::RemarkCubeExistVal.size()),
                MakeCube::RemarkCubeExistVal.begin());
    b.TouchLocShape = bw.Build(record, "", true);
    int live = 0;
    for (int s = 0; s < b.childCubeObjCount; ++s) live += b.TileObject(s) != nullptr;
    FUZZ_CHECK(live == MakeCube::CardAmount, "the tiles left are the tiles restored");
    bw.Frames(2);
    overlay = bw.SharesCells();
    b.BackupCubeExist(0);
    serials = b.childCubeObjCount;
    return std::string(MakeCube::RemarkCubeExistVal.begin(), MakeCube::RemarkCubeExistVal.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [record, tiles] = fuzz::TwoParts(fuzz::Text(data, size));
    bool overlay = false;
    int serials = 0;
    const std::string first = Restore(record, tiles, overlay, serials);

    // What the snapshot should hold: the stored faces of the serials the level has.
    std::string expected(MakeCube::kTileSerials, '0');
    for (std::size_t s = 0; s < tiles.size() && s < static_cast<std::size_t>(serials); ++s) {
        const char ch = tiles[s];
        if (ch != '0' && MakeCube::FaceIndex(static_cast<unsigned char>(ch) - 48) >= 0) expected[s] = ch;
    }
    if (!overlay) FUZZ_CHECK(first == expected, "a restored board writes back the snapshot it was restored from");

    bool again = false;
    int serialsAgain = 0;
    FUZZ_CHECK(Restore(record, first, again, serialsAgain) == first, "restoring a written snapshot changes nothing");
    return 0;
}
