// Reads level records and shapes into the working tables the board builds from.
//
// A level record is a comma-separated list of three-character fields: a 19-field header,
// one 19-field record per shape group and a terminator whose first field starts with '9'.
// Each group record is copied, converted, into one row of `SegmentInfo`; the group's shape
// is laid out cell by cell in the local box `OneSegmentLoc`. The board inherits this class;
// the content validator and the snapshot replay use the same calls, so a record is always
// read one way. Nothing here touches engine objects. Problems are appended to
// `PlayScriptState::ErrorMessage` and reading goes on with what fits.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class LevelReader {
public:
    // Field offsets inside a group record, and the segment table columns they land in.
    static constexpr int SC_MAX = 19;
    static constexpr int SC_SPosX = 3;
    static constexpr int SC_SPosY = 4;
    static constexpr int SC_SPosZ = 5;
    static constexpr int SC_SRotX = 6;
    static constexpr int SC_SRotY = 7;
    static constexpr int SC_SRotZ = 8;
    static constexpr int SC_SClr = 9;
    static constexpr int SC_SScaX = 10;
    static constexpr int SC_SScaY = 11;
    static constexpr int SC_SScaZ = 12;
    static constexpr int SC_Spath = 13;
    static constexpr int SC_Sspeed = 14;
    static constexpr int SC_SpposX = 15;
    static constexpr int SC_SpposY = 16;
    static constexpr int SC_SpposZ = 17;
    static constexpr int SC_SprotY = 18;
    static constexpr int SC_SpathHead = 29;  // path-set index (letter - 'a')
    static constexpr int SC_MAXX = 30;       // shape width
    static constexpr int SC_MAXY = 31;       // shape layers
    static constexpr int SC_MAXZ = 32;       // shape rows per layer

    // Local box limits of one shape group: across, layers, depth.
    static constexpr int DefMaxX = 22;
    static constexpr int DefMaxY = 20;
    static constexpr int DefMaxZ = 16;

    // The board grid, cells along X, Y (up) and Z, and the tiles one group can hold (the
    // focus list length).
    static constexpr int kBoardX = 210;
    static constexpr int kBoardY = 40;
    static constexpr int kBoardZ = 210;
    static constexpr int kGroupTilesMax = 300;

    // Table sizes.
    static constexpr int kSegmentRows = 132;
    static constexpr int kSegmentCols = 64;
    static constexpr int kLocBox = 30;       // OneSegmentLoc and the shape scratch box, per axis
    static constexpr int kShapeSlots = 60;
    static constexpr int kColourSlots = 50;  // MastMatIdx
    static constexpr int kGroupRecords = 40;  // group records read per level
    static constexpr int kHeaderFields = 19;
    static constexpr int kMinRecordFields = 24;
    static constexpr std::size_t kShapeReadLimit = 5000;  // characters of a shape string looked at
    static constexpr int kTileCell = 35;     // '#'
    static constexpr int kMarkCell = 64;     // '@'

    LevelReader();

    // Working state of the record being read.
    std::string LevelBuffersTemps;               // the selected record, kept for the snapshot replay
    std::vector<std::string> ShapeBuffersTemps;  // shape strings with a closing "z", 60 slots
    std::string FileLevelTabDef;                 // record read by the developer entry
    std::vector<std::string> FileShapeTabDefs;   // shapes read by the developer entry
    std::vector<int> SegmentInfo;                // kSegmentRows x kSegmentCols, see Seg()
    std::vector<int> OneSegmentLoc;              // kLocBox^3, see Loc()
    std::vector<int> MastMatIdx;                 // plain colour number per group slot
    int WorldOffsetX = 0, WorldOffsetY = 0, WorldOffsetZ = 0;  // header fields 10-12, stored form
    int SelRandom = 0;  // the reader's copy of the random-play flag; selects the table pair

    // Bounds-checked access to the flat tables: reads outside give 0, writes outside do nothing.
    int Seg(int row, int col) const;
    void SetSeg(int row, int col, int v);
    int Loc(int x, int y, int z) const;
    static bool InLocBox(int x, int y, int z);
    static std::size_t LocIndex(int x, int y, int z) {  // unchecked: x, y, z inside the box
        return (static_cast<std::size_t>(x) * kLocBox + static_cast<std::size_t>(y)) * kLocBox + static_cast<std::size_t>(z);
    }

    // Level selection: which table row a (difficulty, level index) reaches; an unknown
    // difficulty gives no table. GetLevelBuffers reads a row that does not exist as "".
    struct LevelRow {
        const std::vector<std::string>* table = nullptr;
        int row = 0;
    };
    static LevelRow SelectLevelRow(int red, int rel, int selRandom);
    void GetLevelBuffers(int red, int rel);

    // Number reading and the value conventions of the stored fields.
    static int Str2Int(const std::string& i);
    static float PathSpeed(int stored);   // tenths; 500 and above run backwards
    static int ColourIndex(int stored);   // 80 and above become 0

    // Record reading, step by step: split, header, group records. ReadGroupRecords copies
    // each group record into its segment row and then calls group(slot).
    static std::vector<std::string> Split(const std::string& s, char sep);
    void ClearSegmentInfo();  // rows 0-31, columns 0-31
    int ReadLevelHeader(const std::vector<std::string>& fields);  // world offsets; returns the focus slot
    enum class GroupRecordKind { Group, Skip, End };
    GroupRecordKind GroupRecordAt(const std::vector<std::string>& fields, std::size_t p) const;
    void CopyGroupRecord(const std::vector<std::string>& fields, std::size_t p, int slot);
    struct RecordWalk {
        int slots = 0;  // group slots of the level (MjMastObjAmount)
        int built = 0;  // groups copied and handed to the callback (CardStyleMax)
    };
    RecordWalk ReadGroupRecords(const std::vector<std::string>& fields, const std::function<void(int slot)>& group);

    // Shapes: the working copy of the table, and one shape read into the local box.
    void GetShapeBuffers(int ret, int rel);
    int CopyLevelBuffer0(int rel, int reb, int rep, int sid);

    // The local cells of group rei (read into the local box) that receive a tile serial,
    // in build order, with their board cells. Cells outside the grid, beyond 300 in the
    // group or beyond 1570 in the level are left out (and reported when report is set).
    struct GroupCell { int x, y, z, X, Y, Z; };
    std::vector<GroupCell> GroupCells(int rei, int firstSerial, bool report) const;

    // The whole level as the build will lay it out, read from LevelBuffersTemps and the
    // shapes already in ShapeBuffersTemps: the tile count of each group slot in serial
    // order, and the first cell that two groups share. Adds nothing to ErrorMessage.
    struct Layout {
        std::vector<int> groupTiles;
        bool shared = false;
        int sharedX = 0, sharedY = 0, sharedZ = 0, sharedGroup = 0, sharedWith = 0;
    };
    Layout ReadLayout(int rel);
    // The group tile counts of a row of the built-in tables (none for a row that does not
    // exist or that the build refuses); the developer level is never read.
    static std::vector<int> GroupTileCounts(int diff, int random, int level);
    // Why a level whose groups share a cell is not built; the game and the content
    // validator say it in these words.
    static std::string SharedCellMessage(const Layout& layout);

    // Developer entry: one record from "mj_level.txt" and the shapes from "mj_shape.txt"
    // in the working directory.
    void LoadLevelData();
    void LoadShapeData();

private:
    std::vector<int> scratch_;  // kLocBox^3, the shape as drawn before it is centred
};
