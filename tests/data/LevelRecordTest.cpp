// Level selection, number reading and the copy of group records into the segment table.
#include "data/LevelReader.h"
#include "data/LevelTables.h"
#include "state/CrossScene.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Checks how a level becomes rows of the segment table: difficulty and index select a table row,
// Split cuts its text into fields, ReadLevelHeader takes the first 19, and ReadGroupRecords walks
// the following blocks of 19, converting each into one slot. The builders below make such field
// lists without the real tables, so tests can cut or mark them at will. Every test starts from
// reset cross-scene state and its own reader.
class LevelRecord : public ::testing::Test {
protected:
    void SetUp() override { ResetCrossSceneState(); }
    LevelReader r;
};

// One group record of 19 fields with the given overrides.
std::vector<std::string> GroupFields(const std::string& pos = "070", const std::string& path = "a356",
                                     const std::string& anchorX = "100", const std::string& clr = "068") {
    // pos fills both field 3 (X) and field 5 (Z), path is field 13, and anchorX is field 15. A
    // caller that changes pos therefore has to expect the same value in both position columns.
    return {"000", "000", "001", pos, "020", pos, "000", "180", "000", clr,
            "070", "070", "070", path, "520", anchorX, "011", "110", "000"};
}

// Builds the 19 header fields, the groups, and a closing record that starts with 999. Only the
// exact text "none" leaves the closing record out; the default empty string keeps it.
std::vector<std::string> Record(int groups, const std::string& terminatorAt = "") {
    std::vector<std::string> f = {"000", "005", "004", "000", "002", "001", "001", "002", "000", "000",
                                  "570", "000", "300", "a000", "500", "000", "002", "001", "000"};
    for (int g = 0; g < groups; ++g)
        for (auto& x : GroupFields()) f.push_back(x);
    if (terminatorAt != "none") {
        f.push_back("999");
        // Field 13 is a path field, a letter followed by a number, so the filler record needs
        // "a000" there to keep the shape of a group.
        for (int k = 1; k < 19; ++k) f.push_back(k == 13 ? "a000" : "000");
    }
    // Stands for the empty field that Split gives after a trailing comma, so the list has the same
    // form as a split table row.
    f.push_back("");
    return f;
}

// Puts commas only between fields, so a final empty field comes out as a trailing comma and Split
// can restore the same number of fields.
std::string Join(const std::vector<std::string>& f) {
    std::string s;
    for (std::size_t i = 0; i < f.size(); ++i) s += (i ? "," : "") + f[i];
    return s;
}

TEST_F(LevelRecord, Str2IntReadsDigitsAndWrapsInsteadOfOverflowing) {
    struct Case { const char* text; int value; };
    const Case cases[] = {
        {"000", 0},
        {"515", 515},
        {"", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MIN},      // one past: wraps, no signed overflow
        {"4294967297", 1},            // 2^32 + 1
        {"99999999999", 1215752191},  // 99999999999 mod 2^32
        {"-1", -29},                  // '-' adds its code - 48 = -3, then ×10 + 1
        {"0a", 49},                   // a letter adds code - 48
    };
    for (const auto& c : cases) EXPECT_EQ(LevelReader::Str2Int(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(LevelRecord, StoredValueConventions) {
    struct Speed { int stored; float speed; };
    // Speeds are stored in tenths, and 500 or more means backwards: 515 gives -(515 - 500) / 10 =
    // -1.5, while 499 is still forwards at 49.9.
    for (auto c : {Speed{515, -1.5f}, Speed{500, 0.0f}, Speed{499, 49.9f}, Speed{520, -2.0f}, Speed{20, 2.0f}})
        EXPECT_FLOAT_EQ(LevelReader::PathSpeed(c.stored), c.speed) << c.stored;
    struct Colour { int stored, index; };
    // 79 keeps its number, while 80 and 119 both fall back to index 0.
    for (auto c : {Colour{79, 79}, Colour{80, 0}, Colour{119, 0}, Colour{1, 1}})
        EXPECT_EQ(LevelReader::ColourIndex(c.stored), c.index) << c.stored;
}

TEST_F(LevelRecord, GroupFieldsAreConvertedIntoTheSegmentRow) {
    struct Case { const char* pos; const char* path; const char* anchorX; const char* clr;
                  int gridX, pathSet, pathNo, anchorXValue, colour; };
    // X, Z and the path anchor are stored with 50 added, so 070 becomes 20 and anchor 030 becomes
    // -20. The letter selects the path set, a = 0, b = 1, c = 2, and the digits after it are the
    // path number.
    const Case cases[] = {
        {"070", "a356", "030", "079", 20, 0, 356, -20, 79},
        {"120", "b793", "100", "080", 70, 1, 793, 50, 0},
        {"050", "c390", "210", "001", 0, 2, 390, 160, 1},
    };
    for (const auto& c : cases) {
        auto f = GroupFields(c.pos, c.path, c.anchorX, c.clr);
        r.CopyGroupRecord(f, 0, 3);
        EXPECT_EQ(r.Seg(3, LevelReader::SC_SPosX), c.gridX) << c.path;
        EXPECT_EQ(r.Seg(3, LevelReader::SC_SPosZ), c.gridX) << c.path;
        // Height carries no offset of 50, unlike X and Z: 020 stays 20.
        EXPECT_EQ(r.Seg(3, LevelReader::SC_SPosY), 20);
        EXPECT_EQ(r.Seg(3, LevelReader::SC_SpathHead), c.pathSet) << c.path;
        EXPECT_EQ(r.Seg(3, LevelReader::SC_Spath), c.pathNo) << c.path;
        EXPECT_EQ(r.Seg(3, LevelReader::SC_SpposX), c.anchorXValue) << c.path;
        EXPECT_EQ(r.Seg(3, LevelReader::SC_SpposZ), 60);
        EXPECT_EQ(r.Seg(3, LevelReader::SC_Sspeed), 520);
        // stoi reads in base ten, so the leading zero of "079" does not make it octal. For 080 the
        // column holds 80 although the material index is 0.
        EXPECT_EQ(r.Seg(3, LevelReader::SC_SClr), std::stoi(c.clr));  // the column keeps what was read
        EXPECT_EQ(r.MastMatIdx[3], c.colour) << c.clr;
    }
}

TEST_F(LevelRecord, LevelIndexMapsOntoTheFixedThenTheRandomTable) {
    struct Case { int diff, index, random; const std::vector<std::string>* table; int row; };
    // With random play on, the index runs through the fixed rows first and continues in the random
    // table: difficulty 0 switches at 140, so 259 gives row 259 - 140 = 119, and difficulty 1
    // switches at 200. Other difficulties give a null table.
    const Case cases[] = {
        {0, 139, 1, &LevelTableEC0::TabDef, 139},
        {0, 140, 1, &LevelTableER0::TabDef, 0},
        {0, 259, 1, &LevelTableER0::TabDef, 119},
        {1, 199, 1, &LevelTableHC0::TabDef, 199},
        {1, 200, 1, &LevelTableHR0::TabDef, 0},
        {0, 140, 0, &LevelTableEC0::TabDef, 140},  // fixed play never reaches the random table
        {2, 0, 0, nullptr, 0},
        {-1, 0, 1, nullptr, 0},
    };
    for (const auto& c : cases) {
        auto row = LevelReader::SelectLevelRow(c.diff, c.index, c.random);
        EXPECT_EQ(row.table, c.table) << c.diff << " " << c.index;
        if (c.table) { EXPECT_EQ(row.row, c.row) << c.diff << " " << c.index; }
    }
}

TEST_F(LevelRecord, GetLevelBuffersGivesTheRowOrTheEmptyRecord) {
    r.GetLevelBuffers(0, 0);
    EXPECT_EQ(r.LevelBuffersTemps, LevelTableEC0::TabDef[0]);
    for (int diff : {2, -1, 7}) {
        // The old text makes sure that a failed selection overwrites the buffer instead of leaving
        // the previous level in it.
        r.LevelBuffersTemps = "stale";
        r.GetLevelBuffers(diff, 0);
        EXPECT_EQ(r.LevelBuffersTemps, "") << diff;
    }
    // Rows that do not exist read as the empty record instead of leaving the table.
    for (int index : {-1, 100000, INT_MAX}) {
        // Random play sends the large indices on to the random table, so its upper end is tested
        // as well: 100000 asks for row 99860.
        r.SelRandom = 1;
        r.GetLevelBuffers(0, index);
        EXPECT_EQ(r.LevelBuffersTemps, "") << index;
    }
}

TEST_F(LevelRecord, EasyFixedRowZeroReadsAsTwoGroupsOnPathA356) {
    auto f = LevelReader::Split(LevelTableEC0::TabDef.at(0), ',');
    // Header, two groups, closing record and the empty field after the last comma: 19 + 38 + 19 +
    // 1 = 77.
    ASSERT_EQ(f.size(), 19u + 19u * 2 + 19u + 1u);
    EXPECT_EQ(f.back(), "");
    EXPECT_EQ(r.ReadLevelHeader(f), 0);
    EXPECT_EQ(r.WorldOffsetX, 570);
    EXPECT_EQ(r.WorldOffsetY, 0);
    EXPECT_EQ(r.WorldOffsetZ, 300);
    std::vector<int> seen;
    auto walk = r.ReadGroupRecords(f, [&](int slot) { seen.push_back(slot); });
    EXPECT_EQ(walk.slots, 2);
    EXPECT_EQ(walk.built, 2);
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    struct Expect { int col, g0, g1; };
    // Both groups follow path 356 in opposite directions: speed 20 means 2.0 and 520 means -2.0.
    // The columns hold the stored speed, not the converted one.
    for (auto e : {Expect{2, 1, 1}, Expect{LevelReader::SC_SPosX, 70, 50}, Expect{LevelReader::SC_SPosY, 20, 10},
                   Expect{LevelReader::SC_SRotY, 0, 180}, Expect{LevelReader::SC_SClr, 68, 78},
                   Expect{LevelReader::SC_Spath, 356, 356}, Expect{LevelReader::SC_Sspeed, 20, 520},
                   Expect{LevelReader::SC_SpposX, 50, 50}, Expect{LevelReader::SC_SpposY, 11, 11},
                   Expect{LevelReader::SC_SpposZ, 60, 20}, Expect{LevelReader::SC_SScaX, 70, 70}}) {
        EXPECT_EQ(r.Seg(0, e.col), e.g0) << "column " << e.col;
        EXPECT_EQ(r.Seg(1, e.col), e.g1) << "column " << e.col;
    }
}

TEST_F(LevelRecord, GroupSlotsStopAtTheTerminatorOrAtForty) {
    struct Case { const char* name; std::vector<std::string> fields; int slots, built; };
    auto eightMarked = Record(2);
    // Index 38 is the first field of the second group. Slots 1 to 39 count without building, and
    // the walk does not get as far as the 999 record, which would have stopped it at 2.
    eightMarked[19 + 19] = "800";  // second group marked '8': passed over by every later slot
    // slots counts the slots walked and built those that produced a group; they differ only for
    // the marked record. With 40 groups the limit is reached before the terminator is read.
    const Case cases[] = {
        {"terminator after 3", Record(3), 3, 3},
        {"terminator is the 41st record", Record(40), 40, 40},
        {"no terminator within 40", Record(45), 40, 40},
        {"record cut short", Record(2, "none"), 2, 2},
        {"eight marker", eightMarked, 40, 1},
    };
    for (const auto& c : cases) {
        int calls = 0;
        // The callback has to run once for each built slot, so its count is compared with built
        // and not with slots.
        auto walk = r.ReadGroupRecords(c.fields, [&](int) { ++calls; });
        EXPECT_EQ(walk.slots, c.slots) << c.name;
        EXPECT_EQ(walk.built, c.built) << c.name;
        EXPECT_EQ(calls, c.built) << c.name;
    }
}

TEST_F(LevelRecord, ARecordCutInsideAGroupReadsOnlyWholeGroups) {
    auto f = Record(2, "none");
    f.resize(19 + 19 + 7);  // the second group has only 7 of its 19 fields
    // A whole group would write 1 into column 2, so this marker shows whether any copying began
    // before the length check.
    r.SetSeg(1, 2, 12345);
    // An empty callback is accepted: slot 0 is still read although there is nothing to call.
    auto walk = r.ReadGroupRecords(f, {});
    EXPECT_EQ(walk.slots, 1);
    EXPECT_EQ(r.Seg(1, 2), 12345);  // the partial group wrote nothing
    EXPECT_EQ(PlayScriptState::ErrorMessage, "\nLevel record ends without terminator 1");
    EXPECT_EQ(LevelReader::Split(Join(f), ',').size(), f.size());
}

TEST_F(LevelRecord, SegmentTableAccessStaysInside) {
    // Writes outside the table are dropped and reads outside it give 0, so callers get no error
    // for a bad row or column.
    r.SetSeg(132, 0, 9);
    r.SetSeg(0, 64, 9);
    r.SetSeg(-1, 0, 9);
    EXPECT_EQ(r.Seg(132, 0), 0);
    EXPECT_EQ(r.Seg(0, -1), 0);
    r.SetSeg(40, 40, 7);
    r.ClearSegmentInfo();
    EXPECT_EQ(r.Seg(40, 40), 7);  // only rows 0-31, columns 0-31 are cleared
}

}  // namespace
