// The focus tile list and reading tile names back.
#include "BoardFixture.h"

namespace {

// A name counts as a tile only with all six numbers after "MJ"; text after the sixth does no harm,
// while one number short fails.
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
        MakeCube::TileNameFields f;
        const bool parsed = MakeCube::ParseTileName(c.name, f);
        // After a failed parse f is not read; 0 and -1 take its place. Serial 0 occurs in both
        // outcomes, so the slot tells them apart.
        EXPECT_EQ(parsed ? f.serial : 0, c.serial) << c.name;
        EXPECT_EQ(parsed ? f.slot : -1, c.slot) << c.name;
    }
    MakeCube::TileNameFields f;
    ASSERT_TRUE(MakeCube::ParseTileName("MJ:1:62:23:81:22:74", f));
    EXPECT_EQ(f.type, 23);
    EXPECT_EQ(f.x, 81);
    EXPECT_EQ(f.y, 22);
    EXPECT_EQ(f.z, 74);
}

TEST_F(BoardTest, FocusListHoldsTheGroupsRemainingTilesInChildOrder) {
    w.SendMessage("Scripts", "Start0", 0);
    board->rules().Remove(70);  // being taken
    Tile(70)->name = "Deaded70";
    // A child without a tile name must stay out of the list, like the renamed tile 70.
    w.Create("MJMask0", board->GroupRoot(1));
    board->GetUsedingObject(1);
    ASSERT_EQ(board->FocusCount(), 61);
    EXPECT_EQ(board->rules().Focus(), 1);
    int e = 0;
    for (int s = 62; s < 124; ++s) {
        if (s == 70) continue;
        // The index skips nothing, so serial 69 is at 7 and serial 71 at 8.
        const auto i = static_cast<std::size_t>(e++);
        EXPECT_EQ(board->FocusTileIds()[i], s);
        MakeCube::TileNameFields f;
        MakeCube::ParseTileName(Tile(s)->name, f);
        EXPECT_EQ(board->rules().CellOf(s), (BoardCell{f.x, f.y, f.z}));
    }
}

}  // namespace
