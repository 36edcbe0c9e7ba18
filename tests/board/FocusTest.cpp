// The focus tile list and reading tile names back.
#include "BoardFixture.h"

namespace {

TEST_F(BoardTest, TileNamesParseBackOrLeaveNoGroup) {
    struct Case { const char* name; int serial; int slot; };
    const Case cases[] = {
        {"MJ:1:62:23:81:22:74", 62, 1},
        {"MJ:0:0:5:1:2:3:extra", 0, 0},
        {"MJMask0", 0, -1},
        {"Deaded12", 0, -1},
        {"MJ:0:1:2:3:4", 0, -1},
    };
    for (const auto& c : cases) {
        MakeCube::TouchLocShape = 7;
        EXPECT_EQ(board->GetTouchedIndexXY(c.name, true), c.serial) << c.name;
        EXPECT_EQ(MakeCube::TouchLocShape, c.slot) << c.name;
    }
    board->GetTouchedIndexXY("MJ:1:62:23:81:22:74", true);
    EXPECT_EQ(board->TouchLocVal, 23);
    EXPECT_EQ(board->TouchLocXR, 81);
    EXPECT_EQ(board->TouchLocYR, 22);
    EXPECT_EQ(board->TouchLocZR, 74);
}

TEST_F(BoardTest, FocusListHoldsTheGroupsRemainingTilesInChildOrder) {
    w.SendMessage("Scripts", "Start0", 0);
    Tile(70)->name = "Deaded70";  // being taken
    w.Create("MJMask0", board->GroupRoot(1));
    board->GetUsedingObject(1);
    ASSERT_EQ(board->UsedingchildCubeMax, 61);
    EXPECT_EQ(MakeCube::TouchLocShape, 1);
    int e = 0;
    for (int s = 62; s < 124; ++s) {
        if (s == 70) continue;
        const auto i = static_cast<std::size_t>(e++);
        EXPECT_EQ(board->UsedingchildCubeIdx[i], s);
        MakeCube::TileNameFields f;
        MakeCube::ParseTileName(Tile(s)->name, f);
        EXPECT_EQ(board->UsedingchildCubeLocX[i], f.x);
        EXPECT_EQ(board->UsedingchildCubeLocY[i], f.y);
        EXPECT_EQ(board->UsedingchildCubeLocZ[i], f.z);
    }
}

}  // namespace
