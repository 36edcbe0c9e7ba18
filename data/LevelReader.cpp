/*
 * Turns the text of a level record into the numbers and cells a board is built from.
 * GetLevelBuffers picks the record and GetShapeBuffers fills the shape strings; both must run
 * before ReadLayout, which splits the record, walks its groups and lays them out. A group passes
 * from its fields into a row of SegmentInfo, then through CopyLevelBuffer0 into the local box,
 * then through GroupCells to board cells. There is one local box, refilled for each group, so a
 * group's cells must be taken before the next group is read.
 */
#include "data/LevelReader.h"

#include "data/LevelTables.h"
#include "engine/InputFiles.h"
#include "state/CrossScene.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <unordered_map>
#include <utility>

namespace {

constexpr int kBox = LevelReader::kLocBox;

// Stored numbers come from outside: shifts wrap instead of overflowing.
int WrapSub(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// Strips the given characters from both ends and keeps them inside the text. A string made up
// entirely of them, or an empty one, gives an empty result.
std::string Trim(const std::string& s, const std::string& chars) {
    auto b = s.find_first_not_of(chars);
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(chars);
    return s.substr(b, e - b + 1);
}

// Appends to one shared string, which is why the messages start with a line break and why
// ReadLayout can undo its own messages by putting the old text back.
void Report(const std::string& text) { PlayScriptState::ErrorMessage += text; }

}  // namespace

// The tables get their full size here and are indexed later without looking at the vector's
// length. Seg, SetSeg and LocIndex depend on these sizes, so code that replaces a table must keep
// them.
LevelReader::LevelReader()
    : ShapeBuffersTemps(kShapeSlots),
      SegmentInfo(static_cast<std::size_t>(kSegmentRows) * kSegmentCols, 0),
      OneSegmentLoc(static_cast<std::size_t>(kBox) * kBox * kBox, 0),
      MastMatIdx(kColourSlots, 0),
      scratch_(static_cast<std::size_t>(kBox) * kBox * kBox, 0) {}

int LevelReader::Seg(int row, int col) const {
    if (row < 0 || row >= kSegmentRows || col < 0 || col >= kSegmentCols) return 0;
    // Rows lie one after another, 64 numbers each: row 2, column 5 is element 2 * 64 + 5 = 133.
    return SegmentInfo[static_cast<std::size_t>(row) * kSegmentCols + static_cast<std::size_t>(col)];
}

void LevelReader::SetSeg(int row, int col, int v) {
    if (row < 0 || row >= kSegmentRows || col < 0 || col >= kSegmentCols) return;
    SegmentInfo[static_cast<std::size_t>(row) * kSegmentCols + static_cast<std::size_t>(col)] = v;
}

bool LevelReader::InLocBox(int x, int y, int z) {
    return x >= 0 && x < kBox && y >= 0 && y < kBox && z >= 0 && z < kBox;
}

int LevelReader::Loc(int x, int y, int z) const { return InLocBox(x, y, z) ? OneSegmentLoc[LevelReader::LocIndex(x, y, z)] : 0; }

// ---- level selection ----

LevelReader::LevelRow LevelReader::SelectLevelRow(int red, int rel, int selRandom) {
    // In random play the level index runs on past the fixed levels into the random table. With a
    // fixed count of 100, index 99 is still row 99 of the fixed table and index 103 is row 3 of
    // the random one. Without random play the index is passed on as it is, so the caller has to
    // check the row against the table's length.
    const std::vector<std::string>* fixed = nullptr;
    const std::vector<std::string>* random = nullptr;
    int fixedCount = 0;
    if (red == 0) {
        fixed = &LevelTableEC0::TabDef;
        random = &LevelTableER0::TabDef;
        fixedCount = MenuScriptState::DefMaxLevel[0];
    } else if (red == 1) {
        fixed = &LevelTableHC0::TabDef;
        random = &LevelTableHR0::TabDef;
        fixedCount = MenuScriptState::DefMaxLevel[1];
    } else {
        return {};
    }
    if (selRandom != 0 && rel >= fixedCount) return {random, WrapSub(rel, fixedCount)};
    return {fixed, rel};
}

void LevelReader::GetLevelBuffers(int red, int rel) {
    // Cleared first, so a row that cannot be reached leaves an empty record and not the one
    // selected before.
    LevelBuffersTemps = "";
    LevelRow r = SelectLevelRow(red, rel, SelRandom);
    // The menus keep within DefMaxLevel, but a table may be shorter than that (or a stored
    // index stale): a row that does not exist reads as the empty record.
    if (r.table && r.row >= 0 && static_cast<std::size_t>(r.row) < r.table->size())
        LevelBuffersTemps = (*r.table)[static_cast<std::size_t>(r.row)];
}

// ---- numbers ----

int LevelReader::Str2Int(const std::string& i) {
    // No sign, no check, no length limit: every character adds (code - 48). Unsigned
    // arithmetic wraps, so a long or odd field gives a number instead of an overflow.
    std::uint32_t v = 0;
    // "050" gives 0, then 5, then 50. A character that is no digit still counts by its code: 'a'
    // is 97 and adds 49, so "a1" gives 491. An empty field gives 0.
    for (char ch : i) v = v * 10u + (static_cast<std::uint32_t>(static_cast<unsigned char>(ch)) - 48u);
    return static_cast<int>(v);
}

float LevelReader::PathSpeed(int stored) {
    // The limit doubles as the sign: 30 gives 3.0, 500 gives 0, and 530 becomes -30 and so -3.0.
    int v = stored < 500 ? stored : 500 - stored;
    return static_cast<float>(v) * 0.1f;
}

int LevelReader::ColourIndex(int stored) { return stored >= 80 ? 0 : stored; }

// ---- record reading ----

std::vector<std::string> LevelReader::Split(const std::string& s, char sep) {
    // Empty pieces are kept, because a field's position decides its meaning. "a,,b" gives three
    // pieces, a trailing separator gives a last empty one, and an empty string gives one empty
    // piece, so the result has at least one element.
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = s.find(sep, start);
        if (at == std::string::npos) {
            out.push_back(s.substr(start));
            return out;
        }
        out.push_back(s.substr(start, at - start));
        start = at + 1;
    }
}

void LevelReader::ClearSegmentInfo() {
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 32; ++c) SetSeg(r, c, 0);
}

int LevelReader::ReadLevelHeader(const std::vector<std::string>& fields) {
    // A header cut short reads its missing fields as 0, so the offsets and the returned slot are
    // set whatever the record's length.
    auto field = [&](std::size_t k) { return k < fields.size() ? Str2Int(fields[k]) : 0; };
    WorldOffsetX = field(10);
    WorldOffsetY = field(11);
    WorldOffsetZ = field(12);
    return field(3);
}

LevelReader::GroupRecordKind LevelReader::GroupRecordAt(const std::vector<std::string>& fields, std::size_t p) const {
    // The marker is looked at before the length, since a terminator need not be followed by a full
    // 19 fields. Group records must therefore not begin with '8' or '9' in their first field.
    if (p < fields.size() && !fields[p].empty()) {
        if (fields[p][0] == '9') return GroupRecordKind::End;
        if (fields[p][0] == '8') return GroupRecordKind::Skip;
    }
    // A record cut short has no terminator: the group that would run past its end is not read.
    if (p + SC_MAX > fields.size()) return GroupRecordKind::End;
    return GroupRecordKind::Group;
}

void LevelReader::CopyGroupRecord(const std::vector<std::string>& fields, std::size_t p, int slot) {
    // Checked again although GroupRecordAt has done so, because this method can be called
    // directly. A slot below 40 also fits the 50 entries of MastMatIdx.
    if (slot < 0 || slot >= kGroupRecords || p + SC_MAX > fields.size()) return;
    for (int k = 0; k < SC_MAX; ++k) {
        const std::string& f = fields[p + static_cast<std::size_t>(k)];
        if (k == SC_Spath) {
            // The path field is a letter followed by digits and fills two columns: "b07" stores 7
            // in SC_Spath and 98 - 97 = 1 in SC_SpathHead.
            SetSeg(slot, SC_Spath, f.empty() ? 0 : Str2Int(f.substr(1)));
            SetSeg(slot, SC_SpathHead, f.empty() ? 0 : static_cast<unsigned char>(f[0]) - 97);
        } else {
            SetSeg(slot, k, Str2Int(f));
        }
    }
    // These four positions are stored 50 too high, which lets a field without a sign hold a
    // negative value: 047 means -3 and 050 means 0. The heights SC_SPosY and SC_SpposY are left as
    // read. This must follow the copy loop, as it reads the columns back from the table.
    for (int c : {SC_SPosX, SC_SPosZ, SC_SpposX, SC_SpposZ}) SetSeg(slot, c, WrapSub(Seg(slot, c), 50));
    // The segment row keeps the stored colour; the folded one goes to MastMatIdx alone.
    MastMatIdx[static_cast<std::size_t>(slot)] = ColourIndex(Seg(slot, SC_SClr));
}

LevelReader::RecordWalk LevelReader::ReadGroupRecords(const std::vector<std::string>& fields,
                                                      const std::function<void(int slot)>& group) {
    RecordWalk walk;
    // p is a field index and i a slot number. They advance together for a group that is copied,
    // but a skipped slot moves i and leaves p where it is.
    std::size_t p = kHeaderFields;
    int i = 0;
    for (; i < kGroupRecords; ++i) {
        GroupRecordKind kind = GroupRecordAt(fields, p);
        if (kind == GroupRecordKind::End) {
            // Tells a real terminator from a record that merely ran out of fields. Both end the
            // walk, and the groups read before this point stay valid.
            if (p >= fields.size() || fields[p].empty() || fields[p][0] != '9')
                Report("\nLevel record ends without terminator " + std::to_string(i));
            break;
        }
        // A group marked '8' is passed over without moving on, so every later slot sees it too.
        if (kind == GroupRecordKind::Skip) continue;
        CopyGroupRecord(fields, p, i);
        // The row is complete before the callback runs, so the callback can read its numbers
        // through Seg.
        if (group) group(i);
        ++walk.built;
        p += SC_MAX;
    }
    // i is the slot where the walk stopped. Two groups and a terminator give slots 2 and built 2;
    // two groups followed by an '8' record give slots 40 and built 2.
    walk.slots = i;
    return walk;
}

// ---- the level's cells ----

std::vector<LevelReader::GroupCell> LevelReader::GroupCells(int rei, int firstSerial, bool report) const {
    std::vector<GroupCell> out;
    if (rei < 0 || rei >= MakeCubeState::kGroupSlots) return out;
    // Held in 64 bits because a stored position can be any int, and adding a local coordinate to
    // it could overflow.
    const long long bx = Seg(rei, SC_SPosX), by = Seg(rei, SC_SPosY), bz = Seg(rei, SC_SPosZ);
    int offBoard = 0, overGroup = 0, overLevel = 0;
    for (int z = 0; z < DefMaxZ; ++z)
        for (int y = 0; y < DefMaxY; ++y)
            for (int x = 0; x < DefMaxX; ++x) {
                // Loop order is serial order, with x running fastest, then y, then z. Changing the
                // nesting would give the same cells other serials.
                if (OneSegmentLoc[LocIndex(x, y, z)] != kTileCell) continue;
                const long long X = x + bx, Y = y + by, Z = z + bz;
                if (X < 0 || X >= kBoardX || Y < 0 || Y >= kBoardY || Z < 0 || Z >= kBoardZ) {
                    ++offBoard;
                    continue;
                }
                // The tests run from board to group to level, so a dropped cell is counted under
                // one reason. It adds nothing to out, and the next cell that fits takes the serial
                // it would have had.
                if (static_cast<int>(out.size()) >= kGroupTilesMax) {
                    ++overGroup;
                    continue;
                }
                if (firstSerial + static_cast<long long>(out.size()) >= MakeCubeState::kTileSerials) {
                    ++overLevel;
                    continue;
                }
                // For example, a group at position 100, 2, 90 puts its local cell 10, 0, 7 on
                // board cell 110, 2, 97.
                out.push_back({x, y, z, static_cast<int>(X), static_cast<int>(Y), static_cast<int>(Z)});
            }
    if (report) {
        const std::string g = std::to_string(rei);
        if (offBoard) Report("\nCells outside the board " + g + " " + std::to_string(offBoard));
        if (overGroup) Report("\nGroup tiles over 300 " + g + " " + std::to_string(overGroup));
        if (overLevel) Report("\nLevel tiles over 1570 " + g + " " + std::to_string(overLevel));
    }
    return out;
}

LevelReader::Layout LevelReader::ReadLayout(int rel) {
    // A dry run of the build: whatever it would report, the build itself reports.
    const std::string messages = PlayScriptState::ErrorMessage;
    // Reading the layout overwrites the segment rows, the colour numbers and the local box, so a
    // caller that needs a particular group there has to read it again. The world offsets are
    // untouched, as the header is not read here.
    Layout layout;
    ClearSegmentInfo();
    const auto fields = Split(LevelBuffersTemps, ',');
    if (static_cast<int>(fields.size()) >= kMinRecordFields) {
        std::unordered_map<long long, int> owner;  // board cell -> group slot
        int serial = 0;
        const RecordWalk walk = ReadGroupRecords(fields, [&](int i) {
            CopyLevelBuffer0(rel, i, Seg(i, 1), Seg(i, 2));
            // The running serial is passed on so that the level's tile limit cuts off at the same
            // cell whichever group reaches it. The cells must be taken now, before the next group
            // clears the box.
            const auto cells = GroupCells(i, serial, false);
            if (layout.groupTiles.size() <= static_cast<std::size_t>(i)) layout.groupTiles.resize(static_cast<std::size_t>(i) + 1, 0);
            layout.groupTiles[static_cast<std::size_t>(i)] = static_cast<int>(cells.size());
            serial += static_cast<int>(cells.size());
            for (const GroupCell& c : cells) {
                // One number for each board cell, unique because GroupCells keeps Y below 40 and Z
                // below 210. Cell 1, 2, 3 gives (1 * 40 + 2) * 210 + 3 = 8823.
                const long long key = (static_cast<long long>(c.X) * kBoardY + c.Y) * kBoardZ + c.Z;
                // emplace leaves an existing entry alone, so at->second is the slot that took the
                // cell first. Cells within one group differ, so a repeat means two groups. The
                // first clash is the one recorded, and shared cells still count for both groups.
                auto [at, fresh] = owner.emplace(key, i);
                if (!fresh && !layout.shared) {
                    layout.shared = true;
                    layout.sharedX = c.X;
                    layout.sharedY = c.Y;
                    layout.sharedZ = c.Z;
                    layout.sharedGroup = i;
                    layout.sharedWith = at->second;
                }
            }
        });
        // Slots skipped after the last group still get an entry, with 0 tiles, so the list is as
        // long as the level has slots.
        layout.groupTiles.resize(static_cast<std::size_t>(walk.slots), 0);
    }
    PlayScriptState::ErrorMessage = messages;
    return layout;
}

std::vector<int> LevelReader::GroupTileCounts(int diff, int random, int level) {
    // A negative level would make CopyLevelBuffer0 look in the developer's shapes, so it is turned
    // away first.
    if (level < 0) return {};
    // A reader of its own leaves the caller's tables alone, at the cost of building the shape
    // strings for one question.
    LevelReader reader;
    reader.SelRandom = random;
    reader.GetLevelBuffers(diff, level);
    if (reader.LevelBuffersTemps.empty()) return {};
    reader.GetShapeBuffers(diff, level);
    Layout layout = reader.ReadLayout(level);
    if (layout.shared) return {};  // the build refuses it: no game of it exists
    // Returning a member of a local would copy it; the move hands the vector over.
    return std::move(layout.groupTiles);
}

std::string LevelReader::SharedCellMessage(const Layout& l) {
    return "Overlay at cell " + std::to_string(l.sharedX) + "," + std::to_string(l.sharedY) + "," +
           std::to_string(l.sharedZ) + ": groups " + std::to_string(l.sharedWith) + " and " +
           std::to_string(l.sharedGroup) + " share it; the level is not built";
}

// ---- shapes ----

void LevelReader::GetShapeBuffers(int, int) {
    const auto& table = ShapeAllTable::TabDef;
    std::size_t n = std::min(table.size(), static_cast<std::size_t>(kShapeSlots));
    if (ShapeBuffersTemps.size() < static_cast<std::size_t>(kShapeSlots)) ShapeBuffersTemps.resize(kShapeSlots);
    // The closing "z" is what CopyLevelBuffer0 needs to see before it accepts a layer count. Slots
    // past the end of the table are left as they were.
    for (std::size_t i = 0; i < n; ++i) ShapeBuffersTemps[i] = table[i] + "z";
}

// Reads one shape string twice, first to measure it and then to place it in the scratch box, and
// copies that into OneSegmentLoc with an offset. It returns the number of tile cells. A negative
// rel takes the shape from the developer's file, any other from the working table. The caller
// passes the shape number from column 2 of the group's row.
int LevelReader::CopyLevelBuffer0(int rel, int reb, int, int sid) {
    // Cleared before the shape number is checked, so after a bad number GroupCells finds an empty
    // box and not the previous group's shape.
    std::fill(scratch_.begin(), scratch_.end(), 0);
    std::fill(OneSegmentLoc.begin(), OneSegmentLoc.end(), 0);

    const std::string* shape = nullptr;
    if (rel < 0) {
        if (sid < 0 || static_cast<std::size_t>(sid) >= FileShapeTabDefs.size()) {
            Report("\nOut of Range");
            return 0;
        }
        shape = &FileShapeTabDefs[static_cast<std::size_t>(sid)];
    } else {
        if (sid < 0 || static_cast<std::size_t>(sid) >= ShapeBuffersTemps.size()) {
            Report("\nShape number out of table " + std::to_string(reb) + " " + std::to_string(sid));
            return 0;
        }
        shape = &ShapeBuffersTemps[static_cast<std::size_t>(sid)];
    }
    const std::size_t n = std::min(shape->size(), kShapeReadLimit);

    // Measure: the width is the number of cells before the first row ends.
    int cells = 0, W = 0, L = 0;
    bool widthSet = false, closed = false;
    for (std::size_t i = 0; i < n; ++i) {
        char ch = (*shape)[i];
        if (ch == '#' || ch == '.' || ch == 'x' || ch == '@') ++cells;
        // Later rows do not change the width. In "##-##/z" the first '-' comes after two cells, so
        // W is 2; a shape without a '-' or '/' keeps width 0.
        if ((ch == '-' || ch == '/') && !widthSet) {
            W = cells;
            widthSet = true;
        }
        if (ch == '/') ++L;
        if (ch == 'z') {
            closed = true;
            break;
        }
    }
    if (!closed) L = 0;

    // Place into the scratch box, columns mirrored. A cell with no place in the box is
    // dropped here and reported below with the other cells that are not built.
    auto put = [&](int a, int b, int c, int v) {
        // Needed because an index past one axis would still point into the flat array, at a cell
        // of another row.
        if (!InLocBox(a, b, c)) return false;
        scratch_[LevelReader::LocIndex(a, b, c)] = v;
        return true;
    };
    int x = 0, y = 0, r = 0, R = 0, drawn = 0;
    for (std::size_t i = 0; i < n; ++i) {
        char ch = (*shape)[i];
        if (ch == 'z') break;
        switch (ch) {
            case '#':
            case 'x':
                ++drawn;
                // Mirrored within the width: with W 2, column 0 goes to index 1 and column 1 to
                // index 0. drawn is raised even when the cell has no place, so the comparison with
                // count finds the loss.
                put(W - 1 - x, y, r, kTileCell);
                ++x;
                break;
            case '@':
                put(DefMaxX - x, y, r, kMarkCell);
                ++x;
                break;
            case '-':
                x = 0;
                ++r;
                break;
            case '/':
                x = 0;
                ++y;
                // The '/' closes the layer's last row as well, hence r + 1. "##-##/z" gives R 2
                // and L 1.
                R = std::max(R, r + 1);
                r = 0;
                break;
            default:
                ++x;
                break;
        }
    }

    SetSeg(reb, SC_MAXX, W);
    SetSeg(reb, SC_MAXY, L);
    SetSeg(reb, SC_MAXZ, R);
    const int offX = (DefMaxX + 1 - W) / 2;
    const int offZ = (DefMaxZ + 1 - R) / 2;

    if (W > DefMaxX) PlayScriptState::ErrorMessage = "\nShape X too large " + std::to_string(reb) + " " + std::to_string(W);
    if (R > DefMaxZ) Report("\nShape Y too large " + std::to_string(reb) + " " + std::to_string(R));
    if (L > DefMaxY) Report("\nShape Z too large " + std::to_string(reb) + " " + std::to_string(L));

    // Rows run along x, layers along y, mirrored columns along z. Only cells inside the
    // part of the box that the tile build visits are counted, so the count always equals
    // the tiles that will be created and dealt.
    int count = 0;
    for (int a = 0; a < DefMaxZ; ++a)
        for (int b = 0; b < DefMaxY; ++b)
            for (int c = 0; c < DefMaxX; ++c) {
                int v = scratch_[LevelReader::LocIndex(a, b, c)];
                int lx = offX + c, lz = offZ + a;
                // The offset can push an index past the box: with W 2, offX is 10 and c reaches
                // 21, so lx would reach 31 where 29 is the last.
                if (!InLocBox(lx, b, lz)) continue;
                // For "##-##/z" the offsets are 10 and 7, and the four tiles land on x 10 to 11, y
                // 0 and z 7 to 8, giving count 4.
                OneSegmentLoc[LevelReader::LocIndex(lx, b, lz)] = v;
                if (v == kTileCell && lx < DefMaxX && lz < DefMaxZ) ++count;
            }

    // The messages do not stop the build; the count is returned as it is.
    if (count < drawn) Report("\nShape cells not built " + std::to_string(reb) + " " + std::to_string(drawn - count));
    if (count % 2 != 0) Report("\nCount is Odd number  " + std::to_string(count));
    return count;
}

// ---- developer entry ----

namespace {
// The developer's files are a table's worth of text; anything larger is not one.
constexpr std::size_t kMaxDeveloperFileBytes = 4u << 20;
}  // namespace

void LevelReader::LoadLevelData() {
    FileLevelTabDef.clear();
    std::string text, why;
    if (!engine::ReadInputFile("mj_level.txt", kMaxDeveloperFileBytes, text, why)) {
        std::error_code ec;
        // Tells a missing file from one that exists but could not be read, where the reason
        // matters. The error code form of exists does not throw.
        Report(std::filesystem::exists("mj_level.txt", ec) ? "\nmj_level.txt: " + why : "\nNo level file mj_level.txt");
        return;
    }
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Quotes and plus signs go, so a record pasted from source text reads too. Commas stay,
        // because the one at the end of a line separates its last field from the next line's
        // first.
        std::string t = Trim(line, "\" +\r\t'");
        if (t.empty()) continue;
        FileLevelTabDef += t;
        // The closing line is added before the loop ends, so the record keeps its terminator. No
        // earlier line may begin with 'z' or '9', or the rest is lost.
        if (t[0] == 'z' || t[0] == '9') break;
    }
}

void LevelReader::LoadShapeData() {
    FileShapeTabDefs.clear();
    std::string text, why;
    if (!engine::ReadInputFile("mj_shape.txt", kMaxDeveloperFileBytes, text, why)) {
        std::error_code ec;
        Report(std::filesystem::exists("mj_shape.txt", ec) ? "\nmj_shape.txt: " + why : "\nNo shape file mj_shape.txt");
        return;
    }
    std::istringstream in(text);
    std::string all, line;
    while (std::getline(in, line)) {
        // Digits, the letters A to D and '=' are removed from the ends of a line along with quotes
        // and commas. None of them draws a cell or ends a row, so the shape itself is kept.
        std::string t = Trim(line, "\" ',+\r\t0123456789ABCD=");
        if (!t.empty()) all += t;
    }
    // Split removes the 'z', so it is put back. The text after the last 'z' also becomes an entry:
    // "##/z#/z" gives "##/z", "#/z" and a bare "z", which has no cells.
    for (auto& piece : Split(all, 'z')) FileShapeTabDefs.push_back(piece + "z");
}
