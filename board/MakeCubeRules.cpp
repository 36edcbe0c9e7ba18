// The free-tile rule and the count of pairs the player can take now in the group in focus.
#include "board/MakeCube.h"

#include <algorithm>
#include <array>

namespace {

// One pass over the focus list: which free entries still hold a tile, and of those, which
// has a free partner with the same face. Shared by the count and by the read-only query, so
// the bot and the HUD see the same pairs.
struct PairScan {
    int count = 0;     // free tiles with a free partner
    int first = -1;    // list entry of the reported pair's first tile
    int partner = -1;  // list entry of its partner
};

}  // namespace

int MakeCube::CheckOneCanbeSelect(int selx, int sely, int selz) const {
    const int g = GridMastId(selx, sely, selz);
    auto holds = [&](int x, int y, int z) { return GridType(x, y, z) > 0 && GridMastId(x, y, z) == g; };
    if (holds(selx, sely, selz - 1) && holds(selx, sely, selz + 1)) return -2;
    if (holds(selx - 1, sely, selz) && holds(selx + 1, sely, selz)) return -1;
    return 0;
}

int MakeCube::MaskCanbeSelectProc() {
    AllocateBoard();
    std::fill(UsedingOBjCanbeSelectIdx.begin(), UsedingOBjCanbeSelectIdx.end(), -1);
    const int n = std::clamp(UsedingchildCubeMax, 0, kGroupTilesMax);
    int marked = 0;
    for (int i = 0; i < n; ++i) {
        const std::size_t e = static_cast<std::size_t>(i);
        if (UsedingchildCubeIdx[e] < 0) continue;
        if (CheckOneCanbeSelect(UsedingchildCubeLocX[e], UsedingchildCubeLocY[e], UsedingchildCubeLocZ[e]) != 0) continue;
        UsedingOBjCanbeSelectIdx[e] = 1;
        ++marked;
    }
    return marked;
}

namespace {

template <class Board, class Marked>
PairScan ScanPairs(const Board& b, int listed, Marked marked) {
    // The candidates in list order, with their faces read once: the quadratic partner search
    // then runs over two small arrays instead of the grid.
    std::array<int, MakeCube::kGroupTilesMax> entry{}, type{};
    int n = 0;
    for (int i = 0; i < listed; ++i) {
        const std::size_t e = static_cast<std::size_t>(i);
        const int x = b.UsedingchildCubeLocX[e], y = b.UsedingchildCubeLocY[e], z = b.UsedingchildCubeLocZ[e];
        if (!marked(i) || b.GridIdx(x, y, z) < 0) continue;
        entry[static_cast<std::size_t>(n)] = i;
        type[static_cast<std::size_t>(n)] = b.GridType(x, y, z);
        ++n;
    }
    PairScan s;
    for (int k = 0; k < n; ++k) {
        const int t = type[static_cast<std::size_t>(k)];
        for (int m = 0; m < n; ++m) {
            if (m == k || type[static_cast<std::size_t>(m)] != t) continue;
            if (s.count == 0) {
                s.first = entry[static_cast<std::size_t>(k)];
                s.partner = entry[static_cast<std::size_t>(m)];
            }
            ++s.count;
            break;
        }
    }
    return s;
}

}  // namespace

int MakeCube::CheckAllEnPair() {
    enPairHitX1 = enPairHitY1 = enPairHitZ1 = -1;
    enPairHitX2 = enPairHitY2 = enPairHitZ2 = -1;
    MaskCanbeSelectProc();
    const int n = std::clamp(UsedingchildCubeMax, 0, kGroupTilesMax);
    const PairScan s =
        ScanPairs(*this, n, [this](int i) { return UsedingOBjCanbeSelectIdx[static_cast<std::size_t>(i)] == 1; });
    if (s.first >= 0) {
        const std::size_t a = static_cast<std::size_t>(s.first), p = static_cast<std::size_t>(s.partner);
        enPairHitX2 = UsedingchildCubeLocX[a];
        enPairHitY2 = UsedingchildCubeLocY[a];
        enPairHitZ2 = UsedingchildCubeLocZ[a];
        enPairSel2 = GridIdx(enPairHitX2, enPairHitY2, enPairHitZ2);
        enPairHitX1 = UsedingchildCubeLocX[p];
        enPairHitY1 = UsedingchildCubeLocY[p];
        enPairHitZ1 = UsedingchildCubeLocZ[p];
        enPairSel1 = GridIdx(enPairHitX1, enPairHitY1, enPairHitZ1);
    }
    return s.count / 2;
}

bool MakeCube::FindFreePair(int& serialA, int& serialB) const {
    if (UsedingchildCubeIdx.empty()) return false;
    const int n = std::clamp(UsedingchildCubeMax, 0, kGroupTilesMax);
    const PairScan s = ScanPairs(*this, n, [this](int i) {
        const std::size_t e = static_cast<std::size_t>(i);
        return UsedingchildCubeIdx[e] >= 0 &&
               CheckOneCanbeSelect(UsedingchildCubeLocX[e], UsedingchildCubeLocY[e], UsedingchildCubeLocZ[e]) == 0;
    });
    if (s.first < 0) return false;
    const std::size_t a = static_cast<std::size_t>(s.first), p = static_cast<std::size_t>(s.partner);
    serialA = GridIdx(UsedingchildCubeLocX[a], UsedingchildCubeLocY[a], UsedingchildCubeLocZ[a]);
    serialB = GridIdx(UsedingchildCubeLocX[p], UsedingchildCubeLocY[p], UsedingchildCubeLocZ[p]);
    return true;
}
