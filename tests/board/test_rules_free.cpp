// The free-tile rule, the pair count with its reported pair, and tap names that are no
// tile of this board.
#include "BoardFixture.h"

#include <tuple>

namespace {

class BareGrid : public RulesBoard {
protected:
    // A tile of the given face on a cell; a face of -1 (taken) or 0 with no id leaves the
    // cell empty. Tiles without an id of their own get the next free one.
    void Put(int x, int y, int z, int type, int group = 0, int serial = -2) {
        if (serial == -1 || type < 0) return;
        if (serial == -2) serial = next_++;
        board->rules().Place(serial, group, type, {x, y, z});
    }
    // Lists free-standing tiles of the given faces in the focus list, three cells apart.
    void List(const std::vector<int>& faces) {
        std::vector<int> ids;
        for (std::size_t i = 0; i < faces.size(); ++i) {
            const int x = 10 + 3 * static_cast<int>(i);
            Put(x, 5, 10, faces[i], 0, 100 + static_cast<int>(i));
            ids.push_back(100 + static_cast<int>(i));
        }
        board->rules().SetFocus(0, ids);
    }
    void Clear() {
        board->InitCubeValue();
        next_ = 400;
    }
    int next_ = 400;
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
        Clear();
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
    board->rules().Remove(board->rules().TileAt({0, 3, 51}));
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
        Clear();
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
    board->rules().Remove(102);
    EXPECT_EQ(board->CheckAllEnPair(), 0);
    EXPECT_TRUE(board->rules().IsFree(100));
    EXPECT_FALSE(board->rules().IsFree(101));
    EXPECT_FALSE(board->rules().IsFree(102));  // listed, but no longer on the board
    EXPECT_EQ(board->FocusCount(), 3);
    EXPECT_EQ(board->enPairHitX1, -1);
}

// What the board looks like to a tap: any change here means the tap was taken for a tile.
auto Signature(const MakeCube& b) {
    return std::make_tuple(MakeCube::TouchLocShape, MakeCube::TouchLocShapeo, b.SeledRunCount, b.SelectedCount(),
                           MakeCube::CardAmount, MakeCube::EveryCardAmount[0], b.ShakeCubeExist,
                           b.world().Get(b.childCubeMask0)->activeSelf(), PlayScriptState::PlayAudioIndex,
                           PlayScriptState::CardStyleStatus, b.FocusCount());
}

TEST_F(RulesBoard, NamesThatAreNoTileOfTheBoardChangeNothing) {
    StartEasy();
    Settle();
    const int free = FindTile(0, 0);
    ASSERT_GE(free, 0);
    Tap(free);  // a selection to keep
    ASSERT_EQ(board->SelectedCount(), 1);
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

namespace {

// The tap of the player names what the ray hit by object: only a live tile of this board
// gives a tile id, and that id is the tile's.
TEST_F(RulesBoard, OnlyALiveTileObjectHasATileId) {
    StartEasy();
    Settle();
    for (int s : {0, 61, 62, 123}) EXPECT_EQ(board->TileIdOf(Tile(s)), s);
    EXPECT_EQ(board->TileIdOf(nullptr), -1);
    EXPECT_EQ(board->TileIdOf(w.Get(board->childCubeMask0)), -1);
    EXPECT_EQ(board->TileIdOf(w.Create("MJ:0:0:5:1:2:3")), -1);  // a tile's name is not enough
    OneFace(0);
    int a = -1, b = -1;
    ASSERT_TRUE(board->FindFreePair(a, b));
    engine::GameObject* taken = Tile(a);
    board->TapTile(a);
    board->TapTile(b);
    EXPECT_EQ(board->TileIdOf(taken), -1);  // still shrinking, but off the board
    EXPECT_EQ(MakeCube::CardAmount, 122);
    // What a screen reads through the interface says the same.
    const BoardControl& control = *board;
    EXPECT_EQ(control.FocusTileIds(), board->rules().FocusTiles());
    EXPECT_EQ(control.TileObjectOf(a), nullptr);
    EXPECT_EQ(control.FaceOf(a), 0);
    EXPECT_FALSE(control.IsFreeTile(a));
    const int c = FindTile(0, 0);
    ASSERT_GE(c, 0);
    EXPECT_EQ(control.TileObjectOf(c), Tile(c));
    EXPECT_EQ(control.FaceOf(c), 5);
    EXPECT_TRUE(control.IsFreeTile(c));
}

}  // namespace
