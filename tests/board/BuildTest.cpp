// The level build: tiles, serials, names, grid cells, counters, the tile string, restoring
// a saved game, and what happens to content that does not fit.
#include "BoardFixture.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

// One layer of five rows with 13 columns. A dash parts the rows, the slash ends the layer and z
// closes the string. The third row holds the four tiles, in columns 5 to 8 counted from 0.
const std::string kFourTiles = ".............-.............-.....####....-.............-............./z";

TEST_F(BoardTest, EasyFixedRowZeroBuildsTwoGroupsOf62) {
    w.SendMessage("Scripts", "Start0", 0);

    EXPECT_EQ(MakeCube::CardAmount, 124);
    EXPECT_EQ(MakeCube::CardStyleMax, 2);
    EXPECT_EQ(board->MjMastObjAmount, 2);
    EXPECT_EQ(MakeCube::TouchLocShape, 0);
    EXPECT_EQ(MakeCube::TouchLocShapeo, -1);
    EXPECT_EQ(PlayScriptState::CardStyleStatus, 1);
    EXPECT_EQ(board->RunStep, 1000);
    for (int g = 0; g < 40; ++g) {
        int expected = g < 2 ? 62 : 0;
        EXPECT_EQ(MakeCube::EveryCardAmount[g], expected) << g;
        EXPECT_EQ(MakeCube::EveryCardAmountOrg[g], expected) << g;
        EXPECT_EQ(MakeCube::EveryCardStyleId[g], g < 2 ? 1 : 0) << g;
    }
    EXPECT_TRUE(w.log.Contains("SegmentInfo  2"));
    EXPECT_EQ(PlayScriptState::ErrorMessage, "");

    // The worked example: serial 0 is the cell of layer 2, row 6, column 10 of shape 1.
    engine::GameObject* first = Tile(0);
    const int t = board->GridType(81, 22, 74);
    EXPECT_EQ(first->name, "MJ:0:0:" + std::to_string(t) + ":81:22:74");
    EXPECT_EQ(board->GridIdx(81, 22, 74), 0);
    EXPECT_EQ(board->GridMastId(81, 22, 74), 0);
    EXPECT_NEAR(first->localPosition.x, 0.0f, 1e-6f);
    EXPECT_NEAR(first->localPosition.y, 2.0f, 1e-6f);
    EXPECT_NEAR(first->localPosition.z, -4.0f, 1e-6f);

    // Serials 0-61 belong to group 0, 62-123 to group 1; every name leads back to its cell.
    for (int s = 0; s < 124; ++s) {
        engine::GameObject* tile = Tile(s);
        ASSERT_NE(tile, nullptr) << s;
        EXPECT_EQ(tile->parent(), board->GroupRoot(s < 62 ? 0 : 1)) << s;
        MakeCube::TileNameFields f;
        ASSERT_TRUE(MakeCube::ParseTileName(tile->name, f)) << tile->name;
        EXPECT_EQ(f.serial, s);
        EXPECT_EQ(f.slot, s < 62 ? 0 : 1);
        EXPECT_EQ(board->GridIdx(f.x, f.y, f.z), s);
        EXPECT_EQ(board->GridType(f.x, f.y, f.z), f.type);
        EXPECT_EQ(MakeCube::RemarkCubeExistVal[static_cast<std::size_t>(s)], static_cast<char>(48 + f.type));
        // Out of focus, both slots show the group's plain colour.
        std::string plain = std::string("CellMaterials/Genel/mp_mat_") + (s < 62 ? "68" : "78");
        EXPECT_EQ(MaterialPath(tile, 0), plain);
        EXPECT_EQ(MaterialPath(tile, 1), plain);
    }
    EXPECT_EQ(Tile(124), nullptr);
    for (std::size_t s = 124; s < 1570; ++s) ASSERT_EQ(MakeCube::RemarkCubeExistVal[s], '0') << s;
}

TEST_F(BoardTest, EmptyRecordsBuildAnEmptyLevelAndClearOldCounts) {
    struct Case { const char* name; int diff; int index; };
    const Case cases[] = {{"difficulty 2", 2, 0}, {"row beyond the table", 0, 100000}};
    for (const auto& c : cases) {
        // Planted values, so the zeros below prove that an empty level clears old counts and does
        // not just leave them alone.
        MakeCube::EveryCardAmount[3] = 50;  // left over from an earlier level
        MakeCube::CardStyleMax = 4;
        MenuScriptState::SelDiff = c.diff;
        w.SendMessage("Scripts", "Start0", c.index);
        EXPECT_EQ(MakeCube::CardAmount, 0) << c.name;
        EXPECT_EQ(MakeCube::CardStyleMax, 0) << c.name;
        EXPECT_EQ(board->MjMastObjAmount, 0) << c.name;
        EXPECT_EQ(MakeCube::TouchLocShape, 0) << c.name;
        EXPECT_EQ(MakeCube::EveryCardAmount[3], 0) << c.name;
        EXPECT_TRUE(w.log.Contains("SegmentInfo  0")) << c.name;
    }
}

TEST_F(BoardTest, TheLevelLayoutCountsTheTilesTheBuildGivesEachGroup) {
    // The saved-games list checks a slot against this layout without building the level.
    struct Case { int diff, random, level; };
    // Each case is difficulty, random flag and level. The levels lie at or near the ends of their
    // tables: 139 is accepted here, while 140 is refused below.
    for (const Case c : {Case{0, 0, 0}, Case{0, 0, 139}, Case{1, 0, 0}, Case{1, 0, 199}, Case{0, 1, 259},
                         Case{1, 1, 200}, Case{1, 1, 399}}) {
        SCOPED_TRACE(testing::Message() << c.diff << " " << c.random << " " << c.level);
        MenuScriptState::SelDiff = c.diff;
        MenuScriptState::SelRandom = c.random;
        w.SendMessage("Scripts", "Start0", c.level);
        const std::vector<int> groups = LevelReader::GroupTileCounts(c.diff, c.random, c.level);
        ASSERT_EQ(static_cast<int>(groups.size()), board->MjMastObjAmount);
        int total = 0;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            // Compared with the original count, which a restore keeps at full size even when tiles
            // of the group are already gone.
            EXPECT_EQ(groups[g], MakeCube::EveryCardAmountOrg[g]) << g;
            total += groups[g];
        }
        EXPECT_EQ(total, MakeCube::CardAmount);
    }
    // A level or difficulty outside the tables gives an empty list, so a caller can tell it from a
    // level that has groups.
    for (const Case c : {Case{0, 0, -1}, Case{0, 0, 140}, Case{2, 0, 0}, Case{1, 1, 403}})
        EXPECT_TRUE(LevelReader::GroupTileCounts(c.diff, c.random, c.level).empty()) << c.level;
}

TEST_F(BoardTest, FocusGroupComesFromTheHeader) {
    testShapes = {kFourTiles};
    // The 3 goes into the record's header and comes back as the build's result, although this
    // record has a single group.
    EXPECT_EQ(BuildRecord(Record({TestGroup{52}}, 3)), 3);
}

TEST_F(BoardTest, GroupsThatShareCellsAreRefusedWithTheValidatorsWords) {
    testShapes = {kFourTiles};
    TestGroup a{52}, b{52};
    b.z = a.z + 2;  // shifts the four tiles two cells along Z: two cells are shared
    // Group 0's tiles would stand at Z 80-83, group 1's at 82-85.
    BuildRecord(Record({a, b}));
    const std::string why = "Overlay at cell 77,20,82: groups 0 and 1 share it; the level is not built";
    EXPECT_EQ(PlayScriptState::ErrorMessage, "\n" + why);
    EXPECT_TRUE(w.log.Contains(why));
    EXPECT_EQ(MakeCube::CardAmount, 0);
    EXPECT_EQ(MakeCube::CardStyleMax, 0);
    EXPECT_EQ(board->MjMastObjAmount, 0);
    // Neither group may leave anything behind: cell 82 is the first shared one, and cell 80 would
    // have belonged to group 0 alone.
    EXPECT_EQ(board->GridIdx(77, 20, 82), -1);
    EXPECT_EQ(board->GridIdx(77, 20, 80), -1);

    // Apart by one cell they are built as before.
    PlayScriptState::ErrorMessage.clear();
    // With a shift of 4 the second group stands at Z 84-87, directly behind 80-83. Touching is
    // allowed; sharing a cell is not.
    b.z = a.z + 4;
    BuildRecord(Record({a, b}));
    EXPECT_EQ(PlayScriptState::ErrorMessage, "");
    EXPECT_EQ(MakeCube::CardAmount, 8);
    EXPECT_EQ(board->GridMastId(77, 20, 84), 1);
}

TEST_F(BoardTest, TilesStartingBelowTheFloorAreAllReported) {
    testShapes = {kFourTiles};
    TestGroup g{52};
    g.rotX = 90;  // the shape's far end swings down: all four tiles start below the floor
    PlayScriptState::ErrorMessage = "earlier";
    BuildRecord(Record({g}));
    // One line per tile, added to what was there, never in its place.
    const std::string& text = PlayScriptState::ErrorMessage;
    ASSERT_EQ(text.rfind("earlier\nPosY <0 0 0 ", 0), 0u) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << text;
    const std::string last = "\nPosY <0 0 3 ";
    const std::size_t at = text.find(last);
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_NEAR(std::stof(text.substr(at + last.size())), -5.0f, 1e-4f);
    EXPECT_TRUE(w.log.Contains("Level build problem: PosY <0 0 3 "));
}

TEST_F(BoardTest, RestoringSkipsTakenSerialsButUsesThemUp) {
    const int types[] = {1, 17, 33, 49};
    for (std::size_t s = 0; s < 124; ++s) MakeCube::RemarkCubeExistVal[s] = static_cast<char>(48 + types[(s / 2) % 4]);
    MakeCube::RemarkCubeExistVal[5] = '0';
    std::fill(MakeCube::RemarkCubeExistVal.begin() + 124, MakeCube::RemarkCubeExistVal.end(), '0');
    const auto saved = MakeCube::RemarkCubeExistVal;

    // As "StartContinue" rebuilds easy fixed row 0.
    board->InitCubeValue();
    board->CreateSpaceMaterial();
    MakeCube::CardAmount = 0;
    board->GetLevelBufferInfo(0, true);

    auto cells = board->GroupCells(0, 0, false);
    ASSERT_EQ(cells.size(), 62u);
    const auto& c5 = cells[5];
    EXPECT_EQ(board->GridIdx(c5.X, c5.Y, c5.Z), -1);
    EXPECT_EQ(board->GridType(c5.X, c5.Y, c5.Z), 0);
    EXPECT_EQ(Tile(5), nullptr);
    const auto& c6 = cells[6];
    EXPECT_EQ(board->GridIdx(c6.X, c6.Y, c6.Z), 6);
    EXPECT_EQ(board->GridType(c6.X, c6.Y, c6.Z), types[3]);
    EXPECT_EQ(MakeCube::EveryCardAmount[0], 61);
    EXPECT_EQ(MakeCube::EveryCardAmountOrg[0], 62);
    EXPECT_EQ(MakeCube::EveryCardAmount[1], 62);
    EXPECT_EQ(MakeCube::CardAmount, 123);
    EXPECT_EQ(Tile(62)->name.substr(0, 8), "MJ:1:62:");
    EXPECT_EQ(MakeCube::RemarkCubeExistVal, saved);  // a restore reads the tile string, never writes it
}

// Content that would reach outside the grid, the focus list or the serials is left out,
// each with a line in ErrorMessage, and everything that fits is built.
TEST_F(BoardTest, WhatDoesNotFitTheArraysIsSkippedAndReported) {
    const std::string full13x13 = [] {
        std::string layer;
        for (int r = 0; r < 13; ++r) layer += std::string(13, '#') + (r < 12 ? "-" : "/");
        return layer + layer + "z";  // 338 tiles
    }();
    struct Case {
        const char* name;
        std::vector<TestGroup> groups;
        int tiles;
        std::string message;
    };
    TestGroup farX{52}, farY{52}, below{52}, big{53};
    farX.x = 260;  // cells at X 7 + 210
    farY.y = 45;
    below.x = 0;   // X 7 - 50
    std::vector<TestGroup> six(6, big);
    for (int i = 0; i < 6; ++i) six[static_cast<std::size_t>(i)].z = 60 + 30 * i;  // apart, so no overlay
    const Case cases[] = {
        {"offset beyond the grid", {farX}, 0, "\nCells outside the board 0 4"},
        {"offset above the grid", {farY}, 0, "\nCells outside the board 0 4"},
        {"offset below zero", {below}, 0, "\nCells outside the board 0 4"},
        {"group over 300", {big}, 300, "\nGroup tiles over 300 0 38"},
        {"level over 1570", six, 1570, "\nGroup tiles over 300 0 38\nGroup tiles over 300 1 38\nGroup tiles over 300 2 38"
                                       "\nGroup tiles over 300 3 38\nGroup tiles over 300 4 38\nLevel tiles over 1570 5 268"},
    };
    for (const auto& c : cases) {
        PlayScriptState::ErrorMessage.clear();
        w.log.Capture(false);
        w.log.Capture(true);
        testShapes = {kFourTiles, full13x13};
        BuildRecord(Record(c.groups));
        EXPECT_EQ(MakeCube::CardAmount, c.tiles) << c.name;
        EXPECT_EQ(PlayScriptState::ErrorMessage, c.message) << c.name;
        // Every problem reaches the log too, once each and in order, also on later frames.
        w.Step(kDt);
        std::string logged;
        const std::string mark = "Level build problem: ";
        for (const std::string& line : w.log.lines())
            if (line.rfind(mark, 0) == 0) logged += "\n" + line.substr(mark.size());
        EXPECT_EQ(logged, c.message) << c.name;
        int counted = 0;
        for (std::size_t g = 0; g < 40; ++g) counted += MakeCube::EveryCardAmount[g];
        EXPECT_EQ(counted, c.tiles) << c.name;
        EXPECT_LE(board->childCubeObjCount, 1570) << c.name;
    }
    // The 300 dealt faces of a capped group still pair up.
    std::map<int, int> faces;
    for (int s = 0; s < 300; ++s) {
        MakeCube::TileNameFields f;
        ASSERT_TRUE(MakeCube::ParseTileName(Tile(s)->name, f));
        ++faces[f.type];
    }
    for (auto [code, n] : faces) EXPECT_EQ(n % 2, 0) << code;
}

TEST_F(BoardTest, GroupSlotsBeyondTheArraysAreRefused) {
    for (int slot : {40, 49, 50, -1}) {
        PlayScriptState::ErrorMessage.clear();
        EXPECT_EQ(board->PreCreateCube(slot, false), 0);
        board->CreateMjMastObj(slot);
        EXPECT_EQ(board->ChangeCubeMaterial(slot, 0), 0);
        board->GetUsedingObject(slot);
        EXPECT_EQ(board->FocusCount(), 0);
        const std::string line = "\nGroup slot out of range " + std::to_string(slot);
        EXPECT_EQ(PlayScriptState::ErrorMessage, line + line) << slot;
    }
}

TEST_F(BoardTest, ARebuildStartsFromAnEmptyGrid) {
    testShapes = {kFourTiles};
    BuildRecord(Record({TestGroup{52}}));
    TestGroup moved{52};
    // Ten more in the stored offset moves the tiles from X 77 to X 87, so none of the old cells is
    // covered by the new build.
    moved.x = 130;
    BuildRecord(Record({moved}));
    EXPECT_EQ(board->GridIdx(77, 20, 80), -1);
    // An emptied cell reads as serial -1 and face 0. The serials start over as well, so the first
    // moved tile is number 0 again.
    EXPECT_EQ(board->GridType(77, 20, 80), 0);
    EXPECT_EQ(board->GridIdx(87, 20, 80), 0);
}

}  // namespace
