// The validator's checks on small hand-made records: each fault it exists to catch, once.
#include "content/check/ContentCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// One group's stored numbers, as Record writes them into a row. The defaults pass the field check
// and describe a group at speed 0, so a test sets only the fields its fault needs. X and Z are
// stored with 50 added, for the offsets and the anchor alike: 40 means -10 and 100 means 50.
struct G {
    int shape = 8;
    int x = 100, y = 10, z = 100;  // stored grid offsets
    int rotX = 0, rotY = 0;
    int scale = 50;
    // The letter picks the path set and the digits the number, so a101 is the entry {0, 101} that
    // Library puts in.
    std::string path = "a101";
    int speed = 0;
    int ax = 130, ay = 10, az = 120;  // stored path anchor
    int turn = 0;
};

// Pads to the three digits that a record field must have: 8 becomes "008" and 60 becomes "060". A
// longer number is not cut, and a minus sign would count as a digit, so values must stay within 0
// to 999.
std::string F(int v) {
    std::string s = std::to_string(v);
    return std::string(s.size() < 3 ? 3 - s.size() : 0, '0') + s;
}

// Builds a record from rows of 19 fields: a header, one row per group and a closing row that
// starts with 999. In each row 13 numbers come first, then a path field, then 5 numbers, and every
// field ends in a comma, the last one too. The letter goes into the header and the closing row
// only; a group's letter comes from its own path, which lets a test make the two disagree.
std::string Record(const std::vector<G>& groups, char letter = 'a') {
    std::string s = "000,005,004,000,002,001,001,002,000,000,500,005,500," + std::string(1, letter) + "000,500,000,002,001,000,";
    for (const auto& g : groups) {
        for (int v : {0, 0, g.shape, g.x, g.y, g.z, g.rotX, g.rotY, 0, 40, g.scale, g.scale, g.scale}) s += F(v) + ",";
        s += g.path + ",";
        for (int v : {g.speed, g.ax, g.ay, g.az, g.turn}) s += F(v) + ",";
    }
    return s + "999,000,000,000,000,000,000,000,000,070,000,000,000," + std::string(1, letter) + "000,000,000,000,000,000,";
}

// A level circle of radius 2 and a still berth through the origin, in set 0.
content::PathLibrary Library() {
    content::PathLibrary lib;
    engine::PathPoints circle;
    // A quarter circle drawn as one cubic curve needs handles about 0.5523 of the radius long,
    // here 1.1046 for radius 2. The handles are given as points, not as offsets from their anchor.
    const float k = 0.5523f * 2.0f;
    circle.closed = true;
    circle.anchors = {{{2, 0, 0}, glm::vec3(2, 0, -k), glm::vec3(2, 0, k)},
                      {{0, 0, 2}, glm::vec3(k, 0, 2), glm::vec3(-k, 0, 2)},
                      {{-2, 0, 0}, glm::vec3(-2, 0, k), glm::vec3(-2, 0, -k)},
                      {{0, 0, -2}, glm::vec3(-k, 0, -2), glm::vec3(k, 0, -2)}};
    lib.paths[{0, 101}] = circle;
    engine::PathPoints open;
    open.anchors = {{{0, 0, 0}, {}, {}}, {{1, 0, 0}, {}, {}}};
    lib.paths[{0, 5}] = open;
    return lib;
}

// Plain, case-sensitive substring search; an empty list mentions nothing.
bool Mentions(const std::vector<std::string>& lines, const std::string& what) {
    for (const auto& l : lines)
        if (l.find(what) != std::string::npos) return true;
    return false;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

TEST(RecordFields, AWellFormedRecordHasNoProblem) {
    std::vector<std::string> problems;
    // The two groups are identical and would share the same cells, but this check reads only the
    // fields, so it has nothing to report.
    content::CheckRecordFields(Record({G{}, G{}}), "", problems);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST(RecordFields, EachLayoutFaultIsNamed) {
    const std::string good = Record({G{}, G{}});
    struct Case {
        const char* name;
        std::string record;
        const char* expect;
    };
    G twenty;
    twenty.shape = 20;
    G otherSet;
    otherSet.path = "b101";
    G fast;
    fast.speed = 583;
    // Each case spoils one thing in a record that otherwise passes, and expect is a piece of the
    // message it must bring. Dropping the last four characters takes away a whole "000," field, so
    // the trailing comma is still there but the row is one field short.
    std::vector<Case> cases = {
        {"no trailing comma", good.substr(0, good.size() - 1), "fields"},
        {"a group record cut short", good.substr(0, good.size() - 4), "fields"},
        {"a two-digit field", "00" + good.substr(3), "three digits"},
        {"a path field without its letter", [&] {
             std::string r = good;
             // The replacement keeps the field four characters long, so only the missing letter is
             // wrong.
             r.replace(r.find("a101"), 4, "0101");
             return r;
         }(), "letter"},
        {"shape 20", Record({twenty, G{}}), "shape 020"},
        {"a path of another set", Record({G{}, otherSet}), "not in the level's set"},
        {"a speed beyond the tables", Record({G{}, fast}), "speed"},
        {"a terminator of another set", [&] {
             std::string r = good;
             // The header holds an a000 as well, so the search runs from the end to hit the
             // closing row.
             r.replace(r.rfind("a000"), 4, "b000");
             return r;
         }(), "terminator"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> problems;
        content::CheckRecordFields(c.record, "", problems);
        EXPECT_TRUE(Mentions(problems, c.expect)) << c.name << ":\n" << Joined(problems);
    }
}

TEST(ReadGroups, BuildFaultsAreFound) {
    G a, b;
    b.x = 105;  // grid boxes five cells apart along X: they overlap
    G edge;
    edge.x = 40;  // offset -10: the shape's first rows land at X below 1
    G tilted;
    tilted.shape = 1;
    tilted.rotX = 60;  // tipped up steeply, one end of the fish dips below the floor
    struct Case {
        const char* name;
        std::vector<G> groups;
        const char* expect;
    };
    // The first two cases use the same pair of groups, because one clash must bring two separate
    // messages: one for the boxes and one for the tiles.
    std::vector<Case> cases = {
        {"overlapping boxes", {a, b}, "overlap"},
        {"tiles in the same cells", {a, b}, "Overlay"},
        {"a cell off the grid", {edge}, "outside the grid"},
        {"a tile under the floor", {tilted}, "PosY <0"},
        {"more tiles than the level's serials", [] {
             // Ten of the largest shape (168 tiles) side by side: 1680 tiles.
             std::vector<G> big;
             // Two rows of five, 24 cells apart: X runs from 60 to 156 and Z is 60 or 84. The
             // count is 10 * 168 = 1680, which is 110 over 1570.
             for (int k = 0; k < 10; ++k) {
                 G g;
                 g.shape = 18;
                 g.x = 60 + 24 * (k % 5);
                 g.z = 60 + 24 * (k / 5);
                 big.push_back(g);
             }
             return big;
         }(), "has 1680 tiles, more than the 1570 tile serials a level and its saved game hold: the board would "
              "leave 110 of them out"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> problems;
        content::ReadGroups(Record(c.groups), "", problems);
        // Only the expected line is looked for, so a case may bring other complaints too.
        EXPECT_TRUE(Mentions(problems, c.expect)) << c.name << ":\n" << Joined(problems);
    }
}

TEST(ReadGroups, ReadsTheGroupAsTheBoardPlacesIt) {
    G g;
    g.shape = 1;
    g.x = 120, g.y = 20, g.z = 120;
    g.ax = 100, g.ay = 11, g.az = 110;
    std::vector<std::string> problems;
    auto groups = content::ReadGroups(Record({g}), "", problems);
    // An ASSERT, since the checks below index groups[0] and must not run on an empty list.
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
    EXPECT_EQ(groups[0].tiles, 62);
    EXPECT_EQ(groups[0].cells.size(), 62u);
    EXPECT_EQ(groups[0].cells[0], glm::ivec3(81, 22, 74));  // the first tile of the first level
    // World offsets (500, 5, 500) and anchor (100, 11, 110): (50 - 11) - 11, 11 + 5, (60 - 8) - 8.
    EXPECT_EQ(groups[0].anchor, glm::vec3(28, 16, 44));
    EXPECT_GT(groups[0].radius, 7.0f);
}

// Motion: two groups on the circle (scale 50 makes it radius 10).
std::vector<std::string> Motion(const std::vector<G>& gs, std::vector<std::string>* notes = nullptr) {
    std::vector<std::string> problems, n;
    auto groups = content::ReadGroups(Record(gs), "", problems);
    // Drops what ReadGroups reported, so that the result holds motion problems alone and a fixture
    // need not be free of build faults.
    problems.clear();
    content::CheckMotion(groups, Library(), 0.5f, "", problems, notes ? *notes : n);
    return problems;
}

TEST(Motion, FarApartGroupsPass) {
    G a, b;
    a.speed = 20;
    b.speed = 520;
    b.x = 130;
    // The anchors differ only in Z, 170 against 120, which leaves 30 units between the two loops.
    b.az = 170;  // 50 apart, loops of radius 10
    EXPECT_TRUE(Motion({a, b}).empty()) << Joined(Motion({a, b}));
}

TEST(Motion, MotionFaultsAreFound) {
    G mover, still;
    mover.speed = 20;
    still.x = 130;
    still.ax = 140;  // ten units along X: on the mover's loop
    G near = still;
    // Six units from still, which stands at 140.
    near.ax = 134;
    G away = still;
    away.ax = 210;
    away.path = "a101";
    G far;
    far.x = 130;
    far.ax = 210, far.az = 200;
    // The two anchors are 180 apart in X and 162 in Z, about 242 in all. Wherever the level's
    // middle lies, one of them is at least 121 from it, well past kReach.
    G far2 = far;
    far2.ax = 30, far2.az = 38;
    far2.x = 160;
    G lost = still;
    // Library holds only numbers 101 and 5 of set 0, so this one cannot be found.
    lost.path = "a202";
    G open = mover;
    open.path = "a005";
    open.x = 130;
    open.az = 200;
    G none = still;
    // Number 000 stands for no path, which is reported differently from a path that is missing.
    none.path = "a000";
    struct Case {
        const char* name;
        std::vector<G> groups;
        const char* expect;
    };
    std::vector<Case> cases = {
        {"a mover runs into a still group", {mover, still}, "meet"},
        {"two still groups too close", {still, [&] { G s = near; s.x = 160; return s; }()}, "meet"},
        {"groups out of the camera's reach", {far, far2}, "reach"},
        {"a path that does not exist", {lost}, "does not exist"},
        {"a mover on an open path", {open}, "not a closed loop"},
        {"a group with no path", {none}, "no path"},
    };
    for (const auto& c : cases) {
        auto problems = Motion(c.groups);
        EXPECT_TRUE(Mentions(problems, c.expect)) << c.name << ":\n" << Joined(problems);
    }
}

TEST(Motion, AStoppedGroupInTheWayIsFoundAndLockstepIsOnlyNoted) {
    // Same loop, same speed, 14 apart: they keep their distance while both move, but a group
    // stopped on its loop stands in the other's way.
    G a, b;
    a.speed = b.speed = 20;
    b.x = 130;
    b.ax = 144;
    std::vector<std::string> notes;
    EXPECT_TRUE(Motion({a, b}, &notes).empty());
    EXPECT_TRUE(Mentions(notes, "lockstep"));
    b.speed = 25;  // no longer in step: they meet, or one stands in the other's way
    // Motion does not empty the caller's list, so the lockstep note from the first call would
    // spoil the last check.
    notes.clear();
    EXPECT_FALSE(Motion({a, b}, &notes).empty());
    EXPECT_TRUE(notes.empty());
}

TEST(Bot, ClearsALevelAndRepeatsWithItsSeed) {
    G a, b;
    a.shape = 18;  // the largest shape
    b.shape = 2;
    b.x = 130;
    const std::string rec = Record({a, b});
    auto first = content::ClearWithRules(rec, 7);
    auto again = content::ClearWithRules(rec, 7);
    EXPECT_TRUE(first.cleared) << first.why;
    EXPECT_EQ(first.redeals, again.redeals);
}

TEST(PathLibrary, ReadsGoodFilesAndReportsBadOnes) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "mahjong-content-test-paths";
    // The folder name is fixed, so files left by a run that broke off must go first.
    fs::remove_all(dir);
    fs::create_directories(dir / "Path_1");
    // The unnamed stream closes at the end of the statement, so the file is fully written before
    // Load reads it.
    std::ofstream(dir / "Path_1" / "Path042.path") << "mahjong-drift path 1\nclosed yes\nanchor 0 0 0\nanchor 1 0 0\nanchor 0 0 1\n";
    std::ofstream(dir / "Path_1" / "Path043.path") << "mahjong-drift path 1\nanchor 0 0 zero\n";
    auto lib = content::PathLibrary::Load(dir.string());
    // EXPECT rather than ASSERT, so that a failure still reaches the clean-up at the end.
    EXPECT_NE(lib.Find(1, 42), nullptr);
    EXPECT_EQ(lib.Find(1, 43), nullptr);
    EXPECT_TRUE(Mentions(lib.problems, "Path043"));
    fs::remove_all(dir);
}

}  // namespace
