// The free-tile rule, the pair count with its reported pair, and tap names that are no
// tile of this board.
#include "BoardFixture.h"

#include <tuple>

namespace {

class BareGrid : public RulesBoard {
protected:
    void Put(int x, int y, int z, int type, int group = 0, int serial = 1) {
        const std::size_t k = MakeCube::CellIndex(x, y, z);
        board->childCubeObjIdx[k] = serial;
        board->childCubeObjType[k] = type;
        board->childCubeObjMastId[k] = group;
    }
    // Lists free-standing tiles of the given faces in the focus list, three cells apart.
    void List(const std::vector<int>& faces) {
        board->UsedingchildCubeMax = static_cast<int>(faces.size());
        for (std::size_t i = 0; i < faces.size(); ++i) {
            const int x = 10 + 3 * static_cast<int>(i);
            Put(x, 5, 10, faces[i], 0, 100 + static_cast<int>(i));
            board->UsedingchildCubeIdx[i] = 100 + static_cast<int>(i);
            board->UsedingchildCubeLocX[i] = x;
            board->UsedingchildCubeLocY[i] = 5;
            board->UsedingchildCubeLocZ[i] = 10;
        }
    }
};

TEST_F(BareGrid, FreeTileRule) {
    // Neighbours of the tile at C = [100, 10, 100]: {dx, dz, type, group}.
    struct N { int dx, dz, type, group; };
    struct Case { const char* what; std::vector<N> around; bool onTop; int expected; };
    const Case cases[] = {
        {"own tiles both sides along Z", {{0, -1, 5, 0}, {0, 1, 5, 0}}, false, -2},
        {"own tiles both sides along X, one Z side open", {{-1, 0, 5, 0}, {1, 0, 5, 0}, {0, 1, 5, 0}}, false, -1},
        {"own tiles on all four sides", {{-1, 0, 5, 0}, {1, 0, 5, 0}, {0, -1, 5, 0}, {0, 1, 5, 0}}, false, -2},
        {"one X and one Z neighbour and a tile on top", {{-1, 0, 5, 0}, {0, 1, 5, 0}}, true, 0},
        {"X neighbours of another group", {{-1, 0, 5, 3}, {1, 0, 5, 3}}, false, 0},
        {"X neighbours of two groups", {{-1, 0, 5, 0}, {1, 0, 5, 3}}, false, 0},
        {"between cells whose tiles were taken", {{-1, 0, -1, 0}, {1, 0, -1, 0}, {0, -1, -1, 0}, {0, 1, -1, 0}}, false, 0},
        {"nothing around", {}, false, 0},
    };
    for (const auto& c : cases) {
        board->InitCubeValue();
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz)
                for (int y = 10; y <= 11; ++y) Put(100 + dx, y, 100 + dz, 0, 0, -1);
        Put(100, 10, 100, 7, 0);
        for (const auto& n : c.around) Put(100 + n.dx, 10, 100 + n.dz, n.type, n.group);
        if (c.onTop) Put(100, 11, 100, 5, 0);
        EXPECT_EQ(board->CheckOneCanbeSelect(100, 10, 100), c.expected) << c.what;
    }
}

TEST_F(BareGrid, CellsOutsideTheGridAreOpen) {
    Put(0, 3, 50, 7);
    Put(1, 3, 50, 7);
    Put(0, 3, 49, 7);
    Put(0, 3, 51, 7);
    EXPECT_EQ(board->CheckOneCanbeSelect(0, 3, 50), -2);  // Z still holds
    Put(0, 3, 51, -1);
    EXPECT_EQ(board->CheckOneCanbeSelect(0, 3, 50), 0);
    EXPECT_EQ(board->CheckOneCanbeSelect(209, 39, 209), 0);
    EXPECT_EQ(board->CheckOneCanbeSelect(-5, 90, 300), 0);
}

TEST_F(BareGrid, PairCountAndReportedPair) {
    struct Case { const char* what; std::vector<int> faces; int pairs; int first, partner; };
    const Case cases[] = {
        {"two free tiles of one face", {5, 5}, 1, 0, 1},
        {"three free tiles of one face", {5, 5, 5}, 1, 0, 1},
        {"two free pairs of different faces", {5, 7, 7, 5}, 2, 0, 3},
        // A B C D E F: A finds C, B finds E, C and D find A, E finds B, F nothing.
        {"the worked example", {5, 7, 5, 5, 7, 9}, 2, 0, 2},
        {"no two alike", {5, 7, 9}, 0, -1, -1},
        {"nothing listed", {}, 0, -1, -1},
    };
    for (const auto& c : cases) {
        board->InitCubeValue();
        List(c.faces);
        board->enPairSel1 = board->enPairSel2 = 77;
        EXPECT_EQ(board->CheckAllEnPair(), c.pairs) << c.what;
        int a = -1, b = -1;
        EXPECT_EQ(board->FindFreePair(a, b), c.pairs > 0) << c.what;
        if (c.first < 0) {
            EXPECT_EQ(board->enPairHitX1, -1) << c.what;
            EXPECT_EQ(board->enPairSel1, 77) << c.what;  // serials keep their last values
            continue;
        }
        EXPECT_EQ(board->enPairSel2, 100 + c.first) << c.what;
        EXPECT_EQ(board->enPairSel1, 100 + c.partner) << c.what;
        EXPECT_EQ(board->enPairHitX2, 10 + 3 * c.first) << c.what;
        EXPECT_EQ(board->enPairHitX1, 10 + 3 * c.partner) << c.what;
        EXPECT_EQ(std::tie(a, b), std::tie(board->enPairSel2, board->enPairSel1)) << c.what;
    }
}

TEST_F(BareGrid, TakenAndHeldTilesAreNoPartners) {
    List({5, 5, 5});
    // The second is held along X by tiles of its group, the third was taken.
    Put(12, 5, 10, 9);
    Put(14, 5, 10, 9);
    Put(16, 5, 10, -1, 0, -1);
    EXPECT_EQ(board->CheckAllEnPair(), 0);
    EXPECT_EQ(board->UsedingOBjCanbeSelectIdx[0], 1);
    EXPECT_EQ(board->UsedingOBjCanbeSelectIdx[1], -1);
    EXPECT_EQ(board->UsedingOBjCanbeSelectIdx[2], 1);  // marked, but its cell holds no tile
    EXPECT_EQ(board->UsedingOBjCanbeSelectIdx[3], -1);  // beyond the list
    EXPECT_EQ(board->enPairHitX1, -1);
}

// What the board looks like to a tap: any change here means the tap was taken for a tile.
auto Signature(const MakeCube& b) {
    return std::make_tuple(MakeCube::TouchLocShape, MakeCube::TouchLocShapeo, b.SeledRunCount, b.SeledCount,
                           MakeCube::CardAmount, MakeCube::EveryCardAmount[0], b.ShakeCubeExist,
                           b.world().Get(b.childCubeMask0)->activeSelf(), PlayScriptState::PlayAudioIndex,
                           PlayScriptState::CardStyleStatus, b.UsedingchildCubeMax);
}

TEST_F(RulesBoard, NamesThatAreNoTileOfTheBoardChangeNothing) {
    StartEasy();
    Settle();
    const int free = FindTile(0, 0);
    ASSERT_GE(free, 0);
    Tap(free);  // a selection to keep
    ASSERT_EQ(board->SeledCount, 1);
    PlayScriptState::PlayAudioIndex = 0;
    const auto f = Cell(0);
    const std::string cell0 = ":" + std::to_string(f.x) + ":" + std::to_string(f.y) + ":" + std::to_string(f.z);
    const std::string names[] = {
        "MJMask0",
        "MJMask1",
        "Deaded3",
        "MastObjects",
        "",
        "MJ:0:0:5:81:22",                  // six fields
        "MJ:0:0:5:300:22:74",              // cell outside the grid
        "MJ:0:0:5:81:22:-1",
        "MJ:0:1570:5" + cell0,             // serial outside 0-1569
        "MJ:0:-1:5" + cell0,
        "MJ:45:0:5" + cell0,               // no such group slot
        "MJ:0:1:5" + cell0,                // a serial that is not in that cell
        "MJ:0:300:5:100:10:100",           // no such tile
        "MJ:1" + Name(0).substr(4),        // another group's slot on this tile's numbers
        "MK" + Name(0).substr(2),          // another prefix
    };
    const auto before = Signature(*board);
    for (const auto& n : names) {
        TapName(n);
        EXPECT_EQ(Signature(*board), before) << n;
    }
}

TEST_F(RulesBoard, ATapOnATileThatHasGoneChangesNothing) {
    StartEasy();
    Settle();
    OneFace(0);
    int a = -1, b = -1;
    ASSERT_TRUE(board->FindFreePair(a, b));
    const std::string nameA = Name(a);
    Tap(a);
    Tap(b);
    Run(1.0f);
    ASSERT_EQ(Tile(a), nullptr);
    const auto before = Signature(*board);
    TapName(nameA);
    EXPECT_EQ(Signature(*board), before);
}

}  // namespace
