/*
 * Checks tables of level records and the path files they name, and gathers every finding as a line
 * of text instead of stopping at the first. CheckAll drives the work. Each record goes through
 * CheckRecordFields, and if that adds no problem, through ReadGroups, CheckMotion and a clearing
 * bot, whose results are added up in a Summary. ReadGroups turns a record into GroupInfo values,
 * which the motion check and the rule-based bot both build on. PlayScriptState::ErrorMessage is
 * shared state through which the shape reader reports, so it is cleared before each shape is read
 * and again afterwards.
 */
#include "content/check/ContentCheck.h"

#include "data/LevelReader.h"
#include "data/LevelTables.h"
#include "engine/Object.h"
#include "engine/PathFile.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "state/CrossScene.h"

#include <glm/gtx/norm.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>

namespace content {

namespace {

// The header, each group and the terminator take 19 fields each, and the comma at the end of a
// record adds one empty field. A record with two groups therefore splits into 19 + 38 + 19 + 1 =
// 77 fields.
constexpr int kHeader = LevelReader::kHeaderFields;
constexpr int kGroupFields = LevelReader::SC_MAX;
// Size of the grid in cells. ReadGroups accepts x and z from 1 to 208 and y from 0 to 39, so a
// tile's neighbours at x ± 1 and z ± 1 are still inside the grid.
constexpr int kBoardX = 210, kBoardY = 40, kBoardZ = 210;

// Whole records that CheckAll compares with rows 0 and 2 of LevelTableEC0 as plain text, so a
// change to a single character is reported.
const char* const kTellingRow0 =
    "000,005,004,000,002,001,001,002,000,000,570,000,300,a000,500,000,002,001,000,000,000,001,120,020,120,000,000,000,"
    "068,070,070,070,a356,020,100,011,110,000,000,000,001,100,010,100,000,180,000,078,070,070,070,a356,520,100,011,070,"
    "000,999,000,000,000,000,000,000,000,000,070,000,000,000,a000,000,000,000,000,000,";
const char* const kTellingRow2 =
    "000,005,004,000,002,001,001,002,000,000,580,005,300,b000,500,000,002,001,000,000,000,008,100,015,100,005,000,000,"
    "035,050,050,050,b793,012,100,015,091,000,000,000,008,110,010,110,005,180,000,078,050,050,050,b793,012,100,015,110,"
    "180,999,000,000,000,000,000,000,000,000,070,000,000,000,b000,000,000,000,000,000,";
const char* const kShape0 = ".............-.............-.....####....-.............-............./z";

// Exactly three ASCII digits, with no sign or blank, so a field that passes lies between 0 and 999
// when Num reads it.
bool ThreeDigits(const std::string& f) {
    return f.size() == 3 && std::all_of(f.begin(), f.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The length is tested first, so f[0] exists and substr(1) is exactly the three characters that
// ThreeDigits expects.
bool PathRef(const std::string& f) { return f.size() == 4 && f[0] >= 'a' && f[0] <= 'c' && ThreeDigits(f.substr(1)); }

// Uses the level reader's own conversion, so a field is judged by the value the reader would get
// from it.
int Num(const std::string& f) { return LevelReader::Str2Int(f); }

std::string Str(float v) {
    std::ostringstream o;
    o.precision(3);
    o << std::fixed << v;
    return o.str();
}

// A path field's position within a record: header field 13, and field 13 of every
// group and of the terminator.
bool IsPathField(std::size_t i) { return i == 13 || (i >= kHeader && (i - kHeader) % kGroupFields == 13); }

// Both ends belong to the range.
struct Range {
    int lo, hi;
};

// Adds a problem and lets the caller go on, so one pass lists every bad field of a record. It
// expects digits, which CheckRecordFields has made sure of by the time it calls here.
void InRange(const std::string& f, Range r, const std::string& what, const std::string& prefix,
             std::vector<std::string>& problems) {
    int v = Num(f);
    if (v < r.lo || v > r.hi)
        problems.push_back(prefix + what + " " + f + " outside " + std::to_string(r.lo) + "-" + std::to_string(r.hi));
}

}  // namespace

// Each entry holds the expected row count and a histogram of groups per record: {2, 21} means 21
// records with two groups. The histogram adds up to the row count, as in 21 + 77 + 42 = 140 for
// LevelTableEC0. The four tables make 140 + 120 + 200 + 203 = 663 records, the number CheckAll
// tests before it compares its header tallies. The rows are pointed to, not copied.
std::vector<TableInfo> BuiltInTables() {
    return {
        {"LevelTableEC0", &LevelTableEC0::TabDef, 140, {{2, 21}, {3, 77}, {4, 42}}},
        {"LevelTableER0", &LevelTableER0::TabDef, 120, {{2, 15}, {3, 79}, {4, 26}}},
        {"LevelTableHC0", &LevelTableHC0::TabDef, 200, {{2, 1}, {4, 65}, {5, 66}, {6, 68}}},
        {"LevelTableHR0", &LevelTableHR0::TabDef, 203, {{4, 66}, {5, 73}, {6, 64}}},
    };
}

const std::vector<std::string>& BuiltInShapes() { return ShapeAllTable::TabDef; }

// ---- paths ----

PathLibrary PathLibrary::Load(const std::string& folder) {
    namespace fs = std::filesystem;
    PathLibrary lib;
    // Passing an error code keeps these filesystem calls from throwing. A set folder that is
    // missing is skipped without a problem; levels that need its paths are reported later by
    // CheckMotion.
    std::error_code ec;
    for (int set = 0; set <= 2; ++set) {
        fs::path dir = fs::path(folder) / ("Path_" + std::to_string(set));
        if (!fs::is_directory(dir, ec)) continue;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path& p = it->path();
            if (p.extension() != ".path") continue;
            std::string stem = p.stem().string();
            // A stem that does not start with "Path", or has nothing after it, gives an empty
            // string here and fails the length test below.
            std::string digits = stem.size() > 4 && stem.compare(0, 4, "Path") == 0 ? stem.substr(4) : "";
            // Six digits at most keep std::stoi within the range of an int, and the digits-only
            // test keeps it from throwing.
            if (digits.size() < 3 || digits.size() > 6 ||
                !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                lib.problems.push_back(p.string() + ": not named Path<nnn>.path");
                continue;
            }
            engine::PathPoints pts;
            // The key is the set and the number without leading zeros, so Path007.path in Path_1
            // is stored under {1, 7}. A file that cannot be loaded is left out of the map, and the
            // loader is handed the problem list for its reasons.
            if (engine::LoadPathFile(p.string(), pts, lib.problems)) lib.paths[{set, std::stoi(digits)}] = std::move(pts);
        }
    }
    return lib;
}

// The result points into the library, so it must not outlive it. A null result means that the set
// has no path of that number.
const engine::PathPoints* PathLibrary::Find(int set, int number) const {
    auto it = paths.find({set, number});
    return it == paths.end() ? nullptr : &it->second;
}

// ---- record fields ----

void CheckRecordFields(const std::string& record, const std::string& prefix, std::vector<std::string>& problems) {
    const auto f = LevelReader::Split(record, ',');
    const std::size_t n = f.size();
    // The smallest record has one group: 19 + 2 × 19 + 1 = 58 fields. Testing that first matters
    // because n is unsigned and the subtraction after it would wrap round for a short record. The
    // last field must be empty, which means the record ends in a comma.
    if (n < static_cast<std::size_t>(kHeader + 2 * kGroupFields + 1) || (n - kHeader - kGroupFields - 1) % kGroupFields != 0 ||
        !f.back().empty()) {
        problems.push_back(prefix + "has " + std::to_string(n) + " fields, not 19 + 19 per group + 19 + 1");
        return;
    }
    const std::size_t groups = (n - kHeader - kGroupFields - 1) / kGroupFields;
    bool layoutOk = true;
    // The bound i + 1 < n leaves out the empty last field. All malformed fields are reported
    // before the function gives up.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        bool ok = IsPathField(i) ? PathRef(f[i]) : ThreeDigits(f[i]);
        if (!ok) {
            problems.push_back(prefix + "field " + std::to_string(i) + " '" + f[i] + "' is not " +
                               (IsPathField(i) ? "a letter a-c and three digits" : "three digits"));
            layoutOk = false;
        }
    }
    // Everything below takes the layout for granted: it indexes f[13][0], cuts path fields with
    // substr(1) and converts fields to numbers.
    if (!layoutOk) return;

    // Header: the fields the game reads, within their ranges; the others as the tables carry them.
    static const std::vector<std::pair<int, std::string>> fixed = {
        {0, "000"}, {1, "005"}, {2, "004"}, {3, "000"}, {5, "001"}, {6, "001"}, {7, "002"}, {8, "000"},
        {9, "000"}, {15, "000"}, {16, "002"}, {17, "001"}, {18, "000"}};
    for (const auto& [i, v] : fixed)
        if (f[static_cast<std::size_t>(i)] != v)
            problems.push_back(prefix + "header field " + std::to_string(i) + " is " + f[static_cast<std::size_t>(i)] +
                               ", not " + v);
    if (f[4] != "001" && f[4] != "002") problems.push_back(prefix + "header field 4 is " + f[4] + ", not 001 or 002");
    InRange(f[10], {400, 670}, "world offset X", prefix, problems);
    InRange(f[11], {0, 20}, "world offset Y", prefix, problems);
    InRange(f[12], {280, 560}, "world offset Z", prefix, problems);
    static const std::set<std::string> speeds = {"500", "300", "465", "480", "520", "560", "580"};
    if (!speeds.count(f[14])) problems.push_back(prefix + "header field 14 is " + f[14]);
    // The header's path letter sets the rule for the whole record: every group's path and the
    // terminator must carry the same letter.
    const char letter = f[13][0];
    const std::string h13 = f[13].substr(1);
    // The header normally carries its letter with 000; c020 and a010 are the two other values
    // accepted.
    if (!(h13 == "000" || (f[13] == "c020") || (f[13] == "a010")))
        problems.push_back(prefix + "header field 13 is " + f[13]);

    for (std::size_t g = 0; g < groups; ++g) {
        const std::size_t p = kHeader + g * kGroupFields;
        const std::string gp = prefix + "group " + std::to_string(g) + ": ";
        auto at = [&](int k) -> const std::string& { return f[p + static_cast<std::size_t>(k)]; };
        if (at(0) != "000") problems.push_back(gp + "control field " + at(0) + ", not 000");
        // Accepts whole hundreds, 000 included: 300 passes and 350 is reported.
        if (Num(at(1)) % 100 != 0) problems.push_back(gp + "field 1 is " + at(1));
        int shape = Num(at(2));
        if (shape < 1 || shape > 51 || shape == 20) problems.push_back(gp + "shape " + at(2) + " (1-51, never 20)");
        InRange(at(3), {55, 186}, "grid X", gp, problems);
        InRange(at(4), {0, 35}, "grid Y", gp, problems);
        InRange(at(5), {49, 242}, "grid Z", gp, problems);
        InRange(at(9), {1, 78}, "colour", gp, problems);
        for (int k : {10, 11, 12}) InRange(at(k), {1, 180}, "path scale", gp, problems);
        if (at(13)[0] != letter)
            problems.push_back(gp + "path " + at(13) + " is not in the level's set '" + std::string(1, letter) + "'");
        InRange(at(13).substr(1), {1, 900}, "path number", gp, problems);
        InRange(at(14), {0, 582}, "speed", gp, problems);
        InRange(at(15), {30, 210}, "path anchor X", gp, problems);
        InRange(at(16), {0, 38}, "path anchor Y", gp, problems);
        InRange(at(17), {38, 200}, "path anchor Z", gp, problems);
        InRange(at(18), {0, 500}, "path turn", gp, problems);
        for (int k : {6, 7, 8}) InRange(at(k), {0, 450}, "turn", gp, problems);
    }
    // The terminator is joined back into text and compared in one piece, so a difference in any of
    // its 19 fields shows up in a single message. Its first field is 999 where a group has 000,
    // and its path field is the level's letter with 000.
    std::string term;
    for (std::size_t i = kHeader + groups * kGroupFields; i + 1 < n; ++i) term += f[i] + ",";
    const std::string want = std::string("999,000,000,000,000,000,000,000,000,070,000,000,000,") + letter +
                             "000,000,000,000,000,000,";
    if (term != want) problems.push_back(prefix + "terminator '" + term + "', not '" + want + "'");
}

// ---- groups as the game reads them ----

std::vector<GroupInfo> ReadGroups(const std::string& record, const std::string& prefix,
                                  std::vector<std::string>& problems) {
    std::vector<GroupInfo> out;
    LevelReader reader;
    reader.GetShapeBuffers(0, 0);
    const auto fields = LevelReader::Split(record, ',');
    // A record that is too short is turned away before the header and group fields are read from
    // it. The caller then gets an empty list as well as the problem.
    if (static_cast<int>(fields.size()) < LevelReader::kMinRecordFields) {
        problems.push_back(prefix + "too short to build");
        return out;
    }
    reader.ClearSegmentInfo();
    reader.ReadLevelHeader(fields);
    const float wx = static_cast<float>(reader.WorldOffsetX), wy = static_cast<float>(reader.WorldOffsetY),
                wz = static_cast<float>(reader.WorldOffsetZ);
    // The reader calls this for a group record with its slot, and Seg(slot, ...) gives that
    // group's fields. The lambda appends to out in the order of the calls.
    auto walk = reader.ReadGroupRecords(fields, [&](int slot) {
        GroupInfo g;
        g.slot = slot;
        g.shape = reader.Seg(slot, 2);
        const std::string gp = prefix + "group " + std::to_string(slot) + ": ";
        // The message is shared by all readers, so it is emptied here; whatever it holds after
        // CopyLevelBuffer0 then belongs to this shape.
        PlayScriptState::ErrorMessage.clear();
        // The group is still added, without cells, so the number of groups stays right for the
        // histogram. The shape is not copied, and the rest of the group's values keep their
        // defaults.
        if (g.shape < 1 || g.shape > 51 || g.shape == 20) {
            problems.push_back(gp + "uses shape " + std::to_string(g.shape));
            out.push_back(g);
            return;
        }
        // Must run before Loc and the SC_MAXX, SC_MAXY and SC_MAXZ values are read below, since
        // they describe the shape that was copied last.
        g.tiles = reader.CopyLevelBuffer0(0, slot, reader.Seg(slot, 1), g.shape);
        if (!PlayScriptState::ErrorMessage.empty()) {
            std::string m = PlayScriptState::ErrorMessage;
            std::replace(m.begin(), m.end(), '\n', ' ');
            problems.push_back(gp + "shape reader says:" + m);
        }
        const int ox = reader.Seg(slot, LevelReader::SC_SPosX), oy = reader.Seg(slot, LevelReader::SC_SPosY),
                  oz = reader.Seg(slot, LevelReader::SC_SPosZ);
        const glm::quat turn = engine::EulerDeg(static_cast<float>(reader.Seg(slot, LevelReader::SC_SRotX)),
                                                static_cast<float>(reader.Seg(slot, LevelReader::SC_SRotY)),
                                                static_cast<float>(reader.Seg(slot, LevelReader::SC_SRotZ)));
        const int W = reader.Seg(slot, LevelReader::SC_MAXX), R = reader.Seg(slot, LevelReader::SC_MAXZ);
        const int L = reader.Seg(slot, LevelReader::SC_MAXY);
        // Centres the shape's footprint in the reader's buffer. The division is between integers,
        // so an odd remainder is dropped.
        const int offX = (LevelReader::DefMaxX + 1 - W) / 2, offZ = (LevelReader::DefMaxZ + 1 - R) / 2;
        g.boxMin = {offX + ox, oy, offZ + oz};
        g.boxMax = {offX + R - 1 + ox, oy + std::max(L, 1) - 1, offZ + W - 1 + oz};
        int serial = 0;
        bool posyReported = false, edgeReported = false;
        // The board's visiting order: z, then y, then x fastest.
        for (int z = 0; z < LevelReader::DefMaxZ; ++z)
            for (int y = 0; y < LevelReader::DefMaxY; ++y)
                for (int x = 0; x < LevelReader::DefMaxX; ++x) {
                    if (reader.Loc(x, y, z) != LevelReader::kTileCell) continue;
                    const glm::ivec3 c{x + ox, y + oy, z + oz};
                    g.cells.push_back(c);
                    // The layer count does not include an open top layer (see CheckShapes), so the
                    // box is raised to take in every tile found. The bot's occupancy box is sized
                    // from it.
                    g.boxMax.y = std::max(g.boxMax.y, c.y);
                    // The position relative to the group's root, which lies at the middle of the
                    // buffer in x and z and at its bottom layer in y.
                    const glm::vec3 local{static_cast<float>(x) - LevelReader::DefMaxX * 0.5f, static_cast<float>(y),
                                          static_cast<float>(z) - LevelReader::DefMaxZ * 0.5f};
                    // The radius reaches from the root to the farthest tile centre plus half a
                    // tile's diagonal. Turning a group about its root does not change it, so
                    // CheckMotion can compare distances between roots without following any
                    // rotation.
                    g.radius = std::max(g.radius, glm::length(local) + kTileHalfDiagonal);
                    // Height of the tile after the group's starting turn, measured from the root.
                    // Only the first tile that is too low is reported for a group, by its place in
                    // the building order.
                    const float height = (turn * local).y;
                    if (height <= -0.4f && !posyReported) {
                        problems.push_back(gp + "PosY <0: tile " + std::to_string(serial) + " starts at height " + Str(height));
                        posyReported = true;
                    }
                    if (c.x < 1 || c.x > kBoardX - 2 || c.z < 1 || c.z > kBoardZ - 2 || c.y < 0 || c.y >= kBoardY) {
                        if (!edgeReported)
                            problems.push_back(gp + "cell " + std::to_string(c.x) + "," + std::to_string(c.y) + "," +
                                               std::to_string(c.z) + " is outside the grid or on its edge");
                        edgeReported = true;
                    }
                    // Counts every tile, including those outside the grid, so the number in the
                    // message above is the tile's place in the visiting order.
                    ++serial;
                }
        // Compares two separate counts: the number the reader returned and the tile cells really
        // found in its buffer.
        if (static_cast<int>(g.cells.size()) != g.tiles)
            problems.push_back(gp + "shape counts " + std::to_string(g.tiles) + " tiles but " +
                               std::to_string(g.cells.size()) + " are built");
        if (static_cast<int>(g.cells.size()) > LevelReader::kGroupTilesMax)
            problems.push_back(gp + "shape " + std::to_string(g.shape) + " has " + std::to_string(g.cells.size()) +
                               " tiles, more than the " + std::to_string(LevelReader::kGroupTilesMax) +
                               " a group holds: the board would leave the rest out");
        g.pathSet = reader.Seg(slot, LevelReader::SC_SpathHead);
        g.pathNumber = reader.Seg(slot, LevelReader::SC_Spath);
        g.speed = LevelReader::PathSpeed(reader.Seg(slot, LevelReader::SC_Sspeed));
        for (int k = 0; k < 3; ++k) g.scale[k] = reader.Seg(slot, LevelReader::SC_SScaX + k);
        g.turn = reader.Seg(slot, LevelReader::SC_SprotY);
        const float hx = LevelReader::DefMaxX * 0.5f, hz = LevelReader::DefMaxZ * 0.5f;
        // Half the buffer size comes off twice, once for the group's anchor and once for the world
        // offset, and 500 is the zero of the world offset. With an anchor X of 100 and a world
        // offset X of 570, x becomes 100 + 70 - DefMaxX. The height is a plain sum.
        g.anchor = {(static_cast<float>(reader.Seg(slot, LevelReader::SC_SpposX)) - hx) + (wx - 500.0f - hx),
                    static_cast<float>(reader.Seg(slot, LevelReader::SC_SpposY)) + wy,
                    (static_cast<float>(reader.Seg(slot, LevelReader::SC_SpposZ)) - hz) + (wz - 500.0f - hz)};
        out.push_back(std::move(g));
    });
    // Leaves no message behind in the shared state for whoever reads it next.
    PlayScriptState::ErrorMessage.clear();
    if (walk.slots != walk.built) problems.push_back(prefix + "has group records that are skipped");
    // Every tile has a serial, and the saved game keeps one character per serial in a string
    // of fixed length: a level over it cannot be built whole nor saved (docs/board.md).
    std::size_t levelTiles = 0;
    for (const GroupInfo& g : out) levelTiles += g.cells.size();
    if (levelTiles > static_cast<std::size_t>(MakeCubeState::kTileSerials))
        problems.push_back(prefix + "has " + std::to_string(levelTiles) + " tiles, more than the " +
                           std::to_string(MakeCubeState::kTileSerials) +
                           " tile serials a level and its saved game hold: the board would leave " +
                           std::to_string(levelTiles - static_cast<std::size_t>(MakeCubeState::kTileSerials)) +
                           " of them out");
    // The game refuses a record whose groups share a cell, in these words.
    reader.LevelBuffersTemps = record;
    if (const LevelReader::Layout layout = reader.ReadLayout(0); layout.shared)
        problems.push_back(prefix + LevelReader::SharedCellMessage(layout));
    // Stricter than the shared-cell test above: two boxes may overlap although no tile of one lies
    // on a tile of the other.
    for (std::size_t i = 0; i < out.size(); ++i)
        for (std::size_t j = i + 1; j < out.size(); ++j) {
            const auto &a = out[i], &b = out[j];
            // Both corners belong to the box, so on one axis a box ending at 5 and another
            // starting at 6 are apart, while one starting at 5 overlaps. One axis with a gap is
            // enough.
            bool apart = glm::any(glm::lessThan(a.boxMax, b.boxMin)) || glm::any(glm::lessThan(b.boxMax, a.boxMin));
            if (!apart)
                problems.push_back(prefix + "grid boxes of groups " + std::to_string(a.slot) + " and " +
                                   std::to_string(b.slot) + " overlap");
        }
    return out;
}

// ---- motion ----

namespace {

// A group's path as placed in a World. The World owns the path, so a Carrier must not be used
// after that World is gone.
struct Carrier {
    engine::BezierPath* path = nullptr;
    float length = 0.0f;
};

// Positions of a group root at evenly spaced distances round its whole loop (one point for
// a group that does not move).
std::vector<glm::vec3> LoopPoints(const Carrier& c, float speed, float spacing) {
    std::vector<glm::vec3> pts;
    if (speed == 0.0f || c.length <= 0.0f) {
        pts.push_back(c.path->PointAtDistance(0.0f));
        return pts;
    }
    // One point per spacing, rounded up, but at least 8 and at most 4000. With a spacing of 1, a
    // loop of length 250.5 gets 251 points and one of length 3 still gets 8.
    int n = std::clamp(static_cast<int>(std::ceil(c.length / spacing)), 8, 4000);
    // The point at the full length is left out, because on a closed loop it is the starting point
    // again.
    for (int i = 0; i < n; ++i) pts.push_back(c.path->PointAtDistance(c.length * static_cast<float>(i) / static_cast<float>(n)));
    return pts;
}

// Two such groups run the same curve at the same speed, so their distance apart stays as it was at
// the start. The anchors are not compared, since they only shift one curve against the other.
bool Lockstep(const GroupInfo& a, const GroupInfo& b) {
    return a.pathSet == b.pathSet && a.pathNumber == b.pathNumber && a.speed == b.speed && a.turn == b.turn &&
           std::equal(a.scale, a.scale + 3, b.scale);
}

}  // namespace

// Puts a path into the world the way the record describes it: at the group's anchor, turned about
// y and scaled. NotifyChanged comes last, when points and transform are all in place. The returned
// path belongs to the world.
engine::BezierPath* PlacePath(engine::World& w, const GroupInfo& g, const engine::PathPoints& points) {
    char num[16];
    std::snprintf(num, sizeof num, "Path%03d", g.pathNumber);
    engine::GameObject* o = w.Create(num);
    auto* bp = o->AddComponent<engine::BezierPath>();
    bp->SetPoints(points);
    o->setPosition(g.anchor);
    o->setLocalEuler({0.0f, static_cast<float>(g.turn), 0.0f});
    // Scale fields are in tenths: 070 gives a factor of 7.
    o->localScale =
        glm::vec3(static_cast<float>(g.scale[0]), static_cast<float>(g.scale[1]), static_cast<float>(g.scale[2])) * 0.1f;
    bp->NotifyChanged();
    return bp;
}

// Works in two passes. The first moves all groups together through time and looks for groups that
// meet or leave the camera's reach. The second ignores time and compares whole loops, because a
// stopped group may stand anywhere on its own loop. Both passes treat a group as a sphere of its
// radius round its root.
void CheckMotion(const std::vector<GroupInfo>& groups, const PathLibrary& paths, float sampleStep,
                 const std::string& prefix, std::vector<std::string>& problems, std::vector<std::string>& notes) {
    engine::World w;
    std::vector<Carrier> carriers(groups.size());
    // Groups without a usable path are all reported before the function gives up.
    bool complete = true;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const auto& g = groups[i];
        const std::string gp = prefix + "group " + std::to_string(g.slot) + ": ";
        char num[16];
        std::snprintf(num, sizeof num, "%03d", g.pathNumber);
        const std::string name = "Paths/Path_" + std::to_string(g.pathSet) + "/Path" + num;
        const engine::PathPoints* pts = g.pathNumber >= 1 ? paths.Find(g.pathSet, g.pathNumber) : nullptr;
        if (g.pathNumber < 1) {
            problems.push_back(gp + "has no path (a still group rides a path at speed 0)");
            complete = false;
            continue;
        }
        if (!pts) {
            problems.push_back(gp + "names " + name + ", which does not exist");
            complete = false;
            continue;
        }
        // An open path is accepted for a group at speed 0, which stays at the path's start.
        if (g.speed != 0.0f && !pts->closed) problems.push_back(gp + "moves on " + name + ", which is not a closed loop");
        engine::BezierPath* bp = PlacePath(w, g, *pts);
        // The length is taken after PlacePath has set the scale, because lap times and sample
        // spacing are worked out from it.
        carriers[i] = {bp, bp->Length()};
    }
    // A group without a path has left a null pointer in carriers, which the loops below would
    // follow. An empty list has no middle to divide by.
    if (!complete || groups.empty()) return;

    // A whole loop of the slowest group, sampled so that no group moves more than a step.
    float duration = 0.0f, fastest = 0.0f;
    // Finds the longest lap time and the highest speed. Groups at speed 0 are left out, which also
    // avoids dividing by zero.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        float v = std::fabs(groups[i].speed);
        if (v > 0.0f) {
            duration = std::max(duration, carriers[i].length / v);
            fastest = std::max(fastest, v);
        }
    }
    // The fastest group moves exactly sampleStep between two samples and the others move less.
    // With a step of 0.5 and a top speed of 10, dt is 0.05 s, and a longest lap of 120 s takes
    // 2401 samples. If nothing moves, the duration is 0 and a single sample is taken. The cap of
    // 200000 bounds the running time.
    const float dt = fastest > 0.0f ? sampleStep / fastest : 1.0f;
    const int samples = std::min(200000, static_cast<int>(std::ceil(duration / dt)) + 1);
    glm::vec3 middle(0.0f);
    for (const auto& g : groups) middle += g.anchor;
    middle /= static_cast<float>(groups.size());

    std::vector<glm::vec3> at(groups.size());
    // A flat table with one entry per pair, at i * size + j with i < j. It holds each pair to one
    // message, and the second pass uses it to skip pairs already known to meet.
    std::vector<bool> pairReported(groups.size() * groups.size(), false);
    std::vector<bool> reachReported(groups.size(), false);
    for (int s = 0; s < samples; ++s) {
        const float t = static_cast<float>(s) * dt;
        // All positions are worked out before any are compared, so each pair is judged at the same
        // moment.
        for (std::size_t i = 0; i < groups.size(); ++i) at[i] = carriers[i].path->PointAtDistance(groups[i].speed * t);
        for (std::size_t i = 0; i < groups.size(); ++i) {
            const glm::vec3 p = at[i];
            // Distance on the ground from the average of all anchors; height is tested on its own.
            const float across = std::hypot(p.x - middle.x, p.z - middle.z);
            if (!reachReported[i] && (across > kReach || p.y < kLowest || p.y > kHighest)) {
                problems.push_back(prefix + "group " + std::to_string(groups[i].slot) + " is out of the camera's reach at " +
                                   Str(t) + " s (" + Str(across) + " from the middle, height " + Str(p.y) + ")");
                reachReported[i] = true;
            }
            for (std::size_t j = i + 1; j < groups.size(); ++j) {
                const float need = groups[i].radius + groups[j].radius;
                // Spheres that just touch already count as meeting.
                if (!pairReported[i * groups.size() + j] && glm::distance(p, at[j]) <= need) {
                    problems.push_back(prefix + "groups " + std::to_string(groups[i].slot) + " and " +
                                       std::to_string(groups[j].slot) + " meet at " + Str(t) + " s");
                    pairReported[i * groups.size() + j] = true;
                }
            }
        }
    }

    // Any group can be stopped anywhere (a tap stops it; Tab restarts all from where they
    // stand), so every group must keep clear of every other group's whole loop.
    constexpr float kSpacing = 1.0f;
    std::vector<std::vector<glm::vec3>> loops;
    for (std::size_t i = 0; i < groups.size(); ++i) loops.push_back(LoopPoints(carriers[i], groups[i].speed, kSpacing));
    for (std::size_t i = 0; i < groups.size(); ++i)
        for (std::size_t j = i + 1; j < groups.size(); ++j) {
            if (pairReported[i * groups.size() + j]) continue;
            // The loops are known at points about one spacing apart, so the closest spot of each
            // may lie half a spacing from a sample. The two halves make up the extra kSpacing.
            const float need = groups[i].radius + groups[j].radius + kSpacing;
            // Gives the average of the points and the distance to the farthest one, a sphere that
            // holds the whole loop.
            auto bound = [](const std::vector<glm::vec3>& pts) {
                glm::vec3 c(0.0f);
                for (const auto& p : pts) c += p;
                c /= static_cast<float>(pts.size());
                float r = 0.0f;
                for (const auto& p : pts) r = std::max(r, glm::distance(p, c));
                return std::make_pair(c, r);
            };
            auto [ci, ri] = bound(loops[i]);
            auto [cj, rj] = bound(loops[j]);
            // No two points of the loops can be closer than the gap between their spheres, so
            // distant pairs skip the costly comparison. With centres 100 apart and radii 30 and 20
            // the gap is 50, and a need of 40 is met at once.
            if (glm::distance(ci, cj) - ri - rj > need) continue;
            float best = 1e30f;
            // Compares every point with every other by squared distance, so the root is taken
            // once, for the best pair.
            for (const auto& p : loops[i])
                for (const auto& q : loops[j]) best = std::min(best, glm::distance2(p, q));
            if (std::sqrt(best) > need) continue;
            const std::string what = "groups " + std::to_string(groups[i].slot) + " and " + std::to_string(groups[j].slot) +
                                     " can meet when one of them is stopped (closest " + Str(std::sqrt(best)) + ", need " +
                                     Str(need) + ")";
            // Groups in lockstep come close only if one is stopped, so this is a note. At speed 0
            // they stand that close all the time, which stays a problem.
            if (Lockstep(groups[i], groups[j]) && groups[i].speed != 0.0f)
                notes.push_back(prefix + what + "; they run in lockstep while both move");
            else
                problems.push_back(prefix + what);
        }
}

// ---- the built-in clearing bot ----

namespace {

// One tile in the bot's game. A removed tile stays in the list with alive set to false, so indices
// to the others remain valid.
struct Tile {
    int x, y, z, type;
    bool alive = true;
};

// The board's deal (one deck per group).
std::vector<int> Deal(int amount, engine::Random& rnd) {
    // All 34 codes differ and lie below 64, so type & 63 in ClearWithRules gives each face its own
    // counter.
    static const int kCodes[34] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 17, 18, 19, 20, 21, 22, 23, 24,
                                   25, 33, 34, 35, 36, 37, 38, 39, 40, 41, 49, 50, 51, 52, 53, 54, 55};
    std::vector<int> work(kCodes, kCodes + 34);
    for (int i = 0; i < 300; ++i) std::swap(work[static_cast<std::size_t>(rnd.Range(0, 34))], work[static_cast<std::size_t>(rnd.Range(0, 34))]);
    std::vector<int> deck;
    // Deals each face as two pairs, stopping between them if the deck is full, so an even amount
    // holds every face an even number of times. For 46 tiles, eleven faces come four times and the
    // twelfth twice. Beyond 136 tiles, the next pass starts again with the first face.
    for (int pass = 0; pass < 30 && static_cast<int>(deck.size()) < amount; ++pass)
        for (int k = 0; k < 34 && static_cast<int>(deck.size()) < amount; ++k) {
            deck.push_back(work[static_cast<std::size_t>(k)]);
            deck.push_back(work[static_cast<std::size_t>(k)]);
            if (static_cast<int>(deck.size()) >= amount) break;
            deck.push_back(work[static_cast<std::size_t>(k)]);
            deck.push_back(work[static_cast<std::size_t>(k)]);
        }
    // Cuts the extra tile when the amount is odd: for 5, the loop has dealt 6.
    deck.resize(static_cast<std::size_t>(amount));
    // An empty deck has no index to draw, so the shuffle is skipped. Swapping moves faces about
    // without changing how often each occurs.
    if (amount > 0)
        for (int i = 0; i < 500; ++i)
            std::swap(deck[static_cast<std::size_t>(rnd.Range(0, amount))], deck[static_cast<std::size_t>(rnd.Range(0, amount))]);
    return deck;
}

}  // namespace

// Clears the groups one after another by the pairing rules alone, without the board. A single
// generator seeded once serves all groups, so the same record and seed give the same run, and the
// deal of a later group depends on the draws made before it.
ClearResult ClearWithRules(const std::string& record, std::uint32_t seed) {
    ClearResult res;
    // CheckAll has already collected these problems from its own call of ReadGroups, so they are
    // dropped here.
    std::vector<std::string> ignored;
    auto groups = ReadGroups(record, "", ignored);
    engine::Random rnd(seed);
    for (const auto& g : groups) {
        if (g.cells.empty()) continue;
        // A small occupancy box round the group, one cell wider on every side.
        const glm::ivec3 lo = g.boxMin - glm::ivec3(1), dim = g.boxMax - g.boxMin + glm::ivec3(3);
        // The extra ring lets neighbours be looked up without special cases at the rim. If
        // boxMin.x is 4 and boxMax.x is 16, lo.x is 3 and dim.x is 15, which covers 3 to 17.
        std::vector<char> occupied(static_cast<std::size_t>(dim.x) * dim.y * dim.z, 0);
        // Maps a grid cell to its place in the box, or to -1 outside it. The helpers below treat
        // an outside cell as empty when reading and ignore it when writing.
        auto index = [&](int x, int y, int z) -> long {
            x -= lo.x, y -= lo.y, z -= lo.z;
            if (x < 0 || y < 0 || z < 0 || x >= dim.x || y >= dim.y || z >= dim.z) return -1;
            return (static_cast<long>(x) * dim.y + y) * dim.z + z;
        };
        auto has = [&](int x, int y, int z) {
            long i = index(x, y, z);
            return i >= 0 && occupied[static_cast<std::size_t>(i)] != 0;
        };
        auto set = [&](const Tile& t, char v) {
            long i = index(t.x, t.y, t.z);
            if (i >= 0) occupied[static_cast<std::size_t>(i)] = v;
        };
        std::vector<Tile> tiles;
        auto deck = Deal(static_cast<int>(g.cells.size()), rnd);
        for (std::size_t k = 0; k < g.cells.size(); ++k) tiles.push_back({g.cells[k].x, g.cells[k].y, g.cells[k].z, deck[k]});
        for (const auto& t : tiles) set(t, 1);
        std::size_t left = tiles.size();
        // Deals since the last pair was removed; it goes back to 0 with every pair.
        int dealsInARow = 0;
        std::vector<std::size_t> freeTiles;
        std::vector<int> perType(64, 0);
        while (left > 0) {
            freeTiles.clear();
            std::fill(perType.begin(), perType.end(), 0);
            for (std::size_t k = 0; k < tiles.size(); ++k) {
                const Tile& t = tiles[k];
                if (!t.alive) continue;
                // A tile is held when both of its neighbours along z, or both along x, are still
                // there. One open side on each axis makes it free. Tiles above or below it play no
                // part.
                bool heldZ = has(t.x, t.y, t.z - 1) && has(t.x, t.y, t.z + 1);
                bool heldX = has(t.x - 1, t.y, t.z) && has(t.x + 1, t.y, t.z);
                if (!heldZ && !heldX) {
                    freeTiles.push_back(k);
                    perType[static_cast<std::size_t>(t.type & 63)]++;
                }
            }
            // The first free tile, in build order, that has a free partner, and that partner.
            std::size_t a = tiles.size(), b = tiles.size();
            // The scan first settles on a tile whose face is free at least twice, then takes the
            // next free tile of the same face. That partner must come later in the list, because
            // an earlier tile of that face would have been chosen first.
            for (std::size_t k : freeTiles) {
                if (a == tiles.size()) {
                    if (perType[static_cast<std::size_t>(tiles[k].type & 63)] >= 2) a = k;
                } else if (tiles[k].type == tiles[a].type) {
                    b = k;
                    break;
                }
            }
            if (b == tiles.size()) {
                // A single tile can have no partner, so an odd group ends here. Otherwise up to
                // 200 deals in a row are tried before the group counts as stuck.
                if (left == 1 || ++dealsInARow > 200) {
                    res.why = "group " + std::to_string(g.slot) + " stuck with " + std::to_string(left) + " tiles";
                    return res;
                }
                // Deal the remaining faces anew, as the board does when no pair is free.
                std::vector<std::size_t> alive;
                for (std::size_t k = 0; k < tiles.size(); ++k)
                    if (tiles[k].alive) alive.push_back(k);
                const int n = static_cast<int>(alive.size());
                // Only the faces of the remaining tiles change places. The shape stays as it is,
                // and each face keeps its number of copies, so an even count stays even.
                for (int i = 0; i < 300; ++i)
                    std::swap(tiles[alive[static_cast<std::size_t>(rnd.Range(0, n))]].type,
                              tiles[alive[static_cast<std::size_t>(rnd.Range(0, n))]].type);
                ++res.redeals;
                // No tile was removed, so the free tiles are looked for again with the new faces.
                continue;
            }
            dealsInARow = 0;
            for (std::size_t k : {a, b}) {
                tiles[k].alive = false;
                set(tiles[k], 0);
            }
            // Cannot wrap below zero, because two different living tiles were found before this
            // point.
            left -= 2;
        }
    }
    res.cleared = true;
    return res;
}

// ---- everything ----

namespace {

void CheckShapes(Summary& sum) {
    const auto& shapes = BuiltInShapes();
    // The code below reads rows up to index 51, so a table of another size ends the check here.
    if (shapes.size() != 52) {
        sum.problems.push_back("ShapeAllTable has " + std::to_string(shapes.size()) + " rows, not 52");
        return;
    }
    if (shapes[0] != kShape0) sum.problems.push_back("shape 0 is not the four-tile row");
    LevelReader reader;
    reader.GetShapeBuffers(0, 0);
    std::vector<int> counts(52, 0);
    for (int s = 1; s < 52; ++s) {
        const std::string sp = "shape " + std::to_string(s) + ": ";
        PlayScriptState::ErrorMessage.clear();
        // Every shape is copied into slot 0, so its size must be read before the next shape
        // replaces it.
        counts[static_cast<std::size_t>(s)] = reader.CopyLevelBuffer0(0, 0, 0, s);
        if (!PlayScriptState::ErrorMessage.empty()) sum.problems.push_back(sp + "the reader reports a problem");
        int W = reader.Seg(0, LevelReader::SC_MAXX), L = reader.Seg(0, LevelReader::SC_MAXY),
            R = reader.Seg(0, LevelReader::SC_MAXZ);
        // A row ending in "-z" has a last layer that SC_MAXY does not count, so one is added to
        // the layers below. Shape 27 is the one expected to end this way.
        const bool openTop = shapes[static_cast<std::size_t>(s)].size() >= 2 &&
                             shapes[static_cast<std::size_t>(s)].compare(shapes[static_cast<std::size_t>(s)].size() - 2, 2, "-z") == 0;
        const int layers = L + (openTop ? 1 : 0);
        if (W != 13 || (R != 13) || layers < 3 || layers > 9)
            sum.problems.push_back(sp + std::to_string(W) + " columns, " + std::to_string(R) + " rows, " +
                                   std::to_string(layers) + " layers");
        if (openTop != (s == 27)) sum.problems.push_back(sp + (openTop ? "ends in -z" : "does not end in -z"));
        // Tiles leave in pairs, so an odd shape could not be cleared.
        if (counts[static_cast<std::size_t>(s)] % 2) sum.problems.push_back(sp + "odd tile count");
    }
    PlayScriptState::ErrorMessage.clear();
    // A second loop, because shapes 33 and 18 must have been counted before the others can be
    // compared with them. They are the smallest and the largest shape, and all the others must lie
    // strictly between.
    for (int s = 1; s < 52; ++s) {
        int c = counts[static_cast<std::size_t>(s)];
        if (s != 33 && s != 18 && !(c > counts[33] && c < counts[18]))
            sum.problems.push_back("shape " + std::to_string(s) + ": " + std::to_string(c) +
                                   " tiles, not between shape 33 and shape 18");
    }
    if (counts[33] != 46 || counts[18] != 168)
        sum.problems.push_back("shapes 33 and 18 have " + std::to_string(counts[33]) + " and " + std::to_string(counts[18]) +
                               " tiles, not 46 and 168");
}

}  // namespace

// Runs every check on every row and returns all findings with the statistics. The tests for fixed
// facts about the built-in tables depend on checkTableShapes, so other tables can be checked with
// that switched off.
Summary CheckAll(const std::vector<TableInfo>& tables, const PathLibrary& paths, const Options& opt) {
    Summary sum;
    for (const auto& p : paths.problems) sum.problems.push_back("path file " + p);
    if (opt.checkTableShapes) CheckShapes(sum);
    std::set<std::pair<int, int>> used;
    int header4 = 0, header14 = 0, records = 0;
    for (const auto& t : tables) {
        auto& pt = sum.tables[t.name];
        const auto& rows = *t.rows;
        if (opt.checkTableShapes && static_cast<int>(rows.size()) != t.expectedRows)
            sum.problems.push_back(t.name + " has " + std::to_string(rows.size()) + " rows, not " +
                                   std::to_string(t.expectedRows));
        std::map<int, int> histogram;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const std::string prefix = t.name + " row " + std::to_string(r) + ": ";
            const std::string& rec = rows[r];
            // The number of problems before the field check. If it has grown afterwards, the
            // record is skipped: it counts in records and perhaps in the header tallies, but not
            // in the table's statistics or its histogram.
            std::size_t before = sum.problems.size();
            CheckRecordFields(rec, prefix, sum.problems);
            auto f = LevelReader::Split(rec, ',');
            // This runs even for a record that failed the field check, so the length has to be
            // tested before fields 4 and 14 are read.
            if (f.size() > 14) {
                header4 += f[4] == "001";
                header14 += f[14] == "500";
            }
            ++records;
            if (sum.problems.size() != before) continue;  // the layout is wrong: nothing more can be read
            auto groups = ReadGroups(rec, prefix, sum.problems);
            histogram[static_cast<int>(groups.size())]++;
            CheckMotion(groups, paths, opt.sampleStep, prefix, sum.problems, sum.notes);
            int tiles = 0, moving = 0;
            for (const auto& g : groups) {
                tiles += g.tiles;
                moving += g.speed != 0.0f;
                used.insert({g.pathSet, g.pathNumber});
            }
            LevelRef ref{t.name, static_cast<int>(r), &rec};
            // The seed depends on the row and not on earlier runs, so a level can be repeated
            // alone: row 5 uses opt.seed + 5.
            const std::uint32_t seed = opt.seed + static_cast<std::uint32_t>(r);
            // A bot given in the options takes the place of the built-in rules. Both fill the same
            // ClearResult, so the totals below do not depend on the choice.
            ClearResult cr = opt.bot ? opt.bot(ref, seed) : ClearWithRules(rec, seed);
            if (!cr.cleared) sum.problems.push_back(prefix + "the bot could not clear it: " + cr.why);
            pt.records++;
            pt.rows.push_back({tiles, static_cast<int>(groups.size()), moving});
            pt.tiles += tiles;
            pt.groups += static_cast<int>(groups.size());
            pt.moving += moving;
            pt.redeals += cr.redeals;
            pt.reshuffles += cr.reshuffles;
            // The first record sets the minimum; comparing with the starting value could otherwise
            // keep a number that no level has.
            pt.minTiles = pt.records == 1 ? tiles : std::min(pt.minTiles, tiles);
            pt.maxTiles = std::max(pt.maxTiles, tiles);
            sum.redeals += cr.redeals;
            sum.reshuffles += cr.reshuffles;
            sum.maxRedeals = std::max(sum.maxRedeals, cr.redeals);
        }
        // The two maps must match entirely, so a group count that occurs in one and not in the
        // other is a problem too.
        if (opt.checkTableShapes && histogram != t.groupsHistogram) {
            std::string h;
            for (const auto& [g, c] : histogram) h += " " + std::to_string(g) + ":" + std::to_string(c);
            sum.problems.push_back(t.name + " groups per record:" + h);
        }
        if (opt.checkTableShapes && t.name == "LevelTableEC0" && rows.size() > 2) {
            if (rows[0] != kTellingRow0) sum.problems.push_back("LevelTableEC0 row 0 is not the first telling row");
            if (rows[2] != kTellingRow2) sum.problems.push_back("LevelTableEC0 row 2 is not the second telling row");
        }
        if (opt.checkTableShapes && t.name == "LevelTableHR0" && rows.size() == 203)
            for (std::size_t r = 200; r < 203; ++r)
                if (rows[r] != rows[199]) sum.problems.push_back("LevelTableHR0 row " + std::to_string(r) + " differs from row 199");
    }
    // The expected tallies of 22 and 648 hold for the four built-in tables together, so they are
    // compared only when the record count is theirs.
    if (opt.checkTableShapes && records == 663) {
        if (header4 != 22) sum.problems.push_back("header field 4 is 001 in " + std::to_string(header4) + " records, not 22");
        if (header14 != 648) sum.problems.push_back("header field 14 is 500 in " + std::to_string(header14) + " records, not 648");
    }
    // Each pair of set and number counts once, however many groups or tables use it.
    sum.pathsUsed = static_cast<int>(used.size());
    return sum;
}

}  // namespace content
