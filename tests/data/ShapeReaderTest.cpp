// Shape strings read into the local cell box: sizes, offsets, messages and what does not fit.
#include "data/LevelReader.h"
#include "data/LevelTables.h"
#include "state/CrossScene.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace {

using Cell = std::array<int, 3>;
using Layers = std::vector<std::vector<std::string>>;

// Rows end with '-', the last row of a layer with '/', the shape with 'z'.
std::string Shape(const Layers& layers) {
    std::string s;
    for (const auto& rows : layers) {
        for (std::size_t r = 0; r < rows.size(); ++r) s += rows[r] + (r + 1 < rows.size() ? "-" : "/");
    }
    return s + "z";
}

class ShapeReader : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCrossSceneState();
        r.GetShapeBuffers(0, 0);
    }
    int Read(const std::string& shape, int slot = 3) {
        r.ShapeBuffersTemps[59] = shape;
        return r.CopyLevelBuffer0(0, slot, 0, 59);
    }
    // Tile cells where the tile build looks for them.
    std::set<Cell> TileCells() const {
        std::set<Cell> out;
        for (int x = 0; x < LevelReader::DefMaxX; ++x)
            for (int y = 0; y < LevelReader::DefMaxY; ++y)
                for (int z = 0; z < LevelReader::DefMaxZ; ++z)
                    if (r.Loc(x, y, z) == 35) out.insert({x, y, z});
        return out;
    }
    LevelReader r;
};

TEST_F(ShapeReader, ShapeZeroIsTheWorkedExample) {
    EXPECT_EQ(r.CopyLevelBuffer0(0, 0, 0, 0), 4);
    EXPECT_EQ(r.Seg(0, LevelReader::SC_MAXX), 13);
    EXPECT_EQ(r.Seg(0, LevelReader::SC_MAXY), 1);
    EXPECT_EQ(r.Seg(0, LevelReader::SC_MAXZ), 5);
    EXPECT_EQ(TileCells(), (std::set<Cell>{{7, 0, 13}, {7, 0, 12}, {7, 0, 11}, {7, 0, 10}}));
    EXPECT_EQ(PlayScriptState::ErrorMessage, "");
}

TEST_F(ShapeReader, ShapeOneIsTheFirstEasyLevelsFish) {
    EXPECT_EQ(r.CopyLevelBuffer0(0, 1, 0, 1), 62);
    EXPECT_EQ(r.Seg(1, LevelReader::SC_MAXX), 13);
    EXPECT_EQ(r.Seg(1, LevelReader::SC_MAXY), 8);
    EXPECT_EQ(r.Seg(1, LevelReader::SC_MAXZ), 13);
    EXPECT_EQ(TileCells().size(), 62u);
    EXPECT_EQ(PlayScriptState::ErrorMessage, "");
}

// Every 13 x 13 shape of the table is centred at offsets 5 and 2 and builds all it counts.
TEST_F(ShapeReader, TableShapesLandInsideTheBuiltBox) {
    for (int sid = 0; sid < static_cast<int>(ShapeAllTable::TabDef.size()) && sid < 60; ++sid) {
        int n = r.CopyLevelBuffer0(0, 1, 0, sid);
        if (r.Seg(1, LevelReader::SC_MAXX) != 13 || r.Seg(1, LevelReader::SC_MAXZ) != 13) continue;
        auto cells = TileCells();
        EXPECT_EQ(static_cast<int>(cells.size()), n) << sid;
        for (const auto& cell : cells) {
            EXPECT_TRUE(cell[0] >= 5 && cell[0] <= 17 && cell[2] >= 2 && cell[2] <= 14) << sid;
            EXPECT_LT(cell[1], r.Seg(1, LevelReader::SC_MAXY) + 1) << sid;  // a last layer may lack its '/'
        }
    }
}

TEST_F(ShapeReader, CellCharactersAndDimensions) {
    struct Case { const char* name; std::string shape; int tiles, W, L, R; std::set<Cell> cells; };
    const Case cases[] = {
        // 'x' is a tile like '#'; W 3, R 1: offX 10, offZ 8; column c lands at z = 8 + 2 - c.
        {"x cells", Shape({{"x#x"}}), 3, 3, 1, 1, {{10, 0, 10}, {10, 0, 9}, {10, 0, 8}}},
        // Only the first row sets the width; the later, longer row of dots leaves it at 2.
        {"width from the first row", Shape({{"#.", "......"}}), 1, 2, 1, 2, {{10, 0, 8}}},
        // The largest row count of any closed layer.
        {"rows from the largest layer", Shape({{"..", ".."}, {"..", "..", "..", "..", "#."}}), 1, 2, 2, 5,
         {{14, 1, 7}}},
        // An at sign is a marked position, never a tile.
        {"at sign", Shape({{"#@"}}), 1, 2, 1, 1, {{10, 0, 9}}},
    };
    for (const auto& c : cases) {
        PlayScriptState::ErrorMessage.clear();
        EXPECT_EQ(Read(c.shape), c.tiles) << c.name;
        EXPECT_EQ(r.Seg(3, LevelReader::SC_MAXX), c.W) << c.name;
        EXPECT_EQ(r.Seg(3, LevelReader::SC_MAXY), c.L) << c.name;
        EXPECT_EQ(r.Seg(3, LevelReader::SC_MAXZ), c.R) << c.name;
        EXPECT_EQ(TileCells(), c.cells) << c.name;
    }
}

TEST_F(ShapeReader, AShapeWithoutItsEndWithinTheReadLimitHasNoLayers) {
    std::string s = "#.-../" + std::string(6000, '.');
    r.ShapeBuffersTemps[59] = s;
    r.CopyLevelBuffer0(0, 3, 0, 59);
    EXPECT_EQ(r.Seg(3, LevelReader::SC_MAXY), 0);
}

TEST_F(ShapeReader, SizeAndCountMessages) {
    struct Case { const char* name; std::string shape; std::string expected; };
    const Case cases[] = {
        {"too wide appends", Shape({{std::string(23, '.')}}), "earlier\nShape X too large 3 23"},
        {"too many rows appends", Shape({std::vector<std::string>(17, ".")}), "earlier\nShape Y too large 3 17"},
        {"too many layers appends", Shape(Layers(21, {"."})), "earlier\nShape Z too large 3 21"},
        {"odd count", Shape({{"###"}, {"##."}}), "earlier\nCount is Odd number  5"},
    };
    for (const auto& c : cases) {
        PlayScriptState::ErrorMessage = "earlier";
        Read(c.shape);
        EXPECT_EQ(PlayScriptState::ErrorMessage, c.expected) << c.name;
    }
    PlayScriptState::ErrorMessage = "";
    EXPECT_EQ(Read(Shape({{"###"}, {"##."}})), 5);
}

// Cells that have no place in the scratch box or the built part of the local box are
// dropped, never written elsewhere, and the count is the number of tiles that get built.
TEST_F(ShapeReader, CellsThatDoNotFitAreSkippedAndReported) {
    struct Case { const char* name; std::string shape; int built; int dropped; };
    const Case cases[] = {
        {"tile beyond the first row", Shape({{"..", "..##"}}), 0, 2},
        {"forty columns", Shape({{std::string(40, '#')}}), 0, 40},
        {"thirty-five layers", Shape(Layers(35, {"#."})), 20, 15},
        {"no row end", "####z", 0, 4},
        // Rows 0-16 land at x 5-21, inside the build; rows 17-21 land beyond it, rows past 29 nowhere.
        {"forty rows", Shape({std::vector<std::string>(40, "#............")}), 17, 23},
    };
    for (const auto& c : cases) {
        PlayScriptState::ErrorMessage.clear();
        int n = Read(c.shape);
        EXPECT_EQ(n, c.built) << c.name;
        EXPECT_EQ(static_cast<int>(TileCells().size()), n) << c.name;
        EXPECT_NE(PlayScriptState::ErrorMessage.find("\nShape cells not built 3 " + std::to_string(c.dropped)),
                  std::string::npos)
            << c.name << ": " << PlayScriptState::ErrorMessage;
    }
}

TEST_F(ShapeReader, ShapeNumbersOutsideTheirListGiveNoTiles) {
    struct Case { int rel, sid; const char* message; };
    r.FileShapeTabDefs = {"#.-.#/z"};
    const Case cases[] = {
        {0, 60, "\nShape number out of table 3 60"},
        {0, -1, "\nShape number out of table 3 -1"},
        {-1, 1, "\nOut of Range"},
        {-1, -2, "\nOut of Range"},
    };
    for (const auto& c : cases) {
        PlayScriptState::ErrorMessage.clear();
        EXPECT_EQ(r.CopyLevelBuffer0(c.rel, 3, 0, c.sid), 0);
        EXPECT_EQ(PlayScriptState::ErrorMessage, c.message);
    }
    EXPECT_EQ(r.CopyLevelBuffer0(-1, 3, 0, 0), 2);  // the developer list serves a negative level
}

TEST_F(ShapeReader, WorkingCopyClosesEveryTableRow) {
    ASSERT_GE(ShapeAllTable::TabDef.size(), 9u);
    for (std::size_t i = 0; i < ShapeAllTable::TabDef.size() && i < 60; ++i)
        EXPECT_EQ(r.ShapeBuffersTemps[i], ShapeAllTable::TabDef[i] + "z");
    EXPECT_EQ(r.ShapeBuffersTemps.size(), 60u);
}

}  // namespace
