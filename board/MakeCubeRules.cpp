// The pair count the HUD shows and the free pairs the bot and the hint take: the rules are
// the model's (board/Board.cpp); here they are read for the group in focus.
#include "board/MakeCube.h"

int MakeCube::CheckAllEnPair() {
    enPairHitX1 = enPairHitY1 = enPairHitZ1 = -1;
    enPairHitX2 = enPairHitY2 = enPairHitZ2 = -1;
    Board::Pair p;
    const int pairs = board_.CountPairs(&p);
    if (p.first >= 0) {
        const BoardCell a = board_.CellOf(p.first), b = board_.CellOf(p.partner);
        enPairHitX2 = a.x;
        enPairHitY2 = a.y;
        enPairHitZ2 = a.z;
        enPairSel2 = p.first;
        enPairHitX1 = b.x;
        enPairHitY1 = b.y;
        enPairHitZ1 = b.z;
        enPairSel1 = p.partner;
    }
    return pairs;
}

bool MakeCube::FindFreePair(int& serialA, int& serialB) const {
    Board::Pair p;
    if (!board_.FindFreePair(p)) return false;
    serialA = p.first;
    serialB = p.partner;
    return true;
}

bool MakeCube::ChooseHint(const std::function<bool(int)>& seen, int& serialA, int& serialB) const {
    Board::Pair p;
    if (!board_.ChooseHint(seen, p)) return false;
    serialA = p.first;
    serialB = p.partner;
    return true;
}
