// The content validator: reads every level record and shape the way the game does and
// proves each level buildable, playable and safe to watch.
//
// A level passes when its record has the exact field layout of the built-in tables, its
// groups build without a single diagnostic (no overlapping tiles or grid boxes, no cell at
// the edge of the board grid, nothing below the floor, no odd or oversized shape), every
// path it names exists, its groups never meet while they travel (a whole loop is sampled,
// and a group that may be stopped anywhere must keep clear of every other group's loop), the
// camera can reach every group, and the clearing bot empties it.
//
// Nothing here throws: problems are collected as text, one line each, with the table and
// row they belong to.
#pragma once

#include "engine/BezierPath.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class World;
}

namespace content {

// One table as the game holds it, with the shape of its rows as the game expects them.
struct TableInfo {
    std::string name;                  // "LevelTableEC0"
    const std::vector<std::string>* rows = nullptr;
    int expectedRows = 0;
    std::map<int, int> groupsHistogram;  // groups per record -> number of records
};

// The four level tables and the shape table compiled into the game.
std::vector<TableInfo> BuiltInTables();
const std::vector<std::string>& BuiltInShapes();

// The path resources, by (set, number), read from a folder of Path_<set>/Path<nnn>.path files.
struct PathLibrary {
    std::map<std::pair<int, int>, engine::PathPoints> paths;
    std::vector<std::string> problems;  // files that did not read
    static PathLibrary Load(const std::string& folder);
    const engine::PathPoints* Find(int set, int number) const;
};

// What the clearing bot reports for one level.
struct ClearResult {
    bool cleared = false;
    int redeals = 0;     // automatic deals anew when no pair was free
    int reshuffles = 0;  // reshuffles the bot asked for itself
    std::string why;     // when not cleared
};

// The bot that plays a built level to its end. The built-in one plays the board's rules on
// the shapes directly (deal, take a free pair, deal anew when none is free); the one in
// content/boardbot clears each level on the game's own board by taps.
struct LevelRef {
    std::string table;
    int row = 0;
    const std::string* record = nullptr;
};
using ClearBot = std::function<ClearResult(const LevelRef&, std::uint32_t seed)>;

struct Options {
    std::string pathFolder;         // assets/paths
    std::uint32_t seed = 20240611;  // the bot's fixed seed
    bool checkTableShapes = true;   // row counts, group histograms, telling rows
    ClearBot bot;                   // empty: the built-in bot; called with seed + row
    float sampleStep = 0.5f;        // largest travel between two motion samples, world units
};

struct Summary {
    struct PerTable {
        int records = 0, tiles = 0, groups = 0, moving = 0, redeals = 0, reshuffles = 0;
        int minTiles = 0, maxTiles = 0;
        struct Row {
            int tiles = 0, groups = 0, moving = 0;
        };
        std::vector<Row> rows;  // in table order, for the difficulty curve
    };
    std::map<std::string, PerTable> tables;
    std::vector<std::string> problems;
    std::vector<std::string> notes;  // facts worth knowing that are not faults
    int redeals = 0, reshuffles = 0, maxRedeals = 0;
    int pathsUsed = 0;
};

// Checks every table. The shapes are those of the table the records are read against.
Summary CheckAll(const std::vector<TableInfo>& tables, const PathLibrary& paths, const Options& opt);

// Building blocks, each usable on its own (the tests use them on small fixtures).
// Field layout and header contents of one record; problems get the prefix.
void CheckRecordFields(const std::string& record, const std::string& prefix, std::vector<std::string>& problems);

// One group as the validator sees it after reading the record and its shape.
struct GroupInfo {
    int slot = 0;
    int shape = 0;
    int tiles = 0;
    float radius = 0.0f;          // bounding sphere about the group root
    int pathSet = 0, pathNumber = 0;
    float speed = 0.0f;
    int scale[3] = {0, 0, 0};
    int turn = 0;
    glm::vec3 anchor{0.0f};
    std::vector<glm::ivec3> cells;  // board cells of the tiles
    glm::ivec3 boxMin{0}, boxMax{0};  // the group's grid box, inclusive
};

// Reads the record's groups and their shapes with the game's reader; builds the
// group list and reports every build diagnostic.
std::vector<GroupInfo> ReadGroups(const std::string& record, const std::string& prefix,
                                  std::vector<std::string>& problems);

// A carrier for group g's path in world w, placed as the board places the group's path
// (anchor, turn about Y, scale in tenths); the follower's root is at PointAtDistance(d).
engine::BezierPath* PlacePath(engine::World& w, const GroupInfo& g, const engine::PathPoints& points);

// The motion check of one level; lockstep pairs that can meet only when one is stopped go to notes.
void CheckMotion(const std::vector<GroupInfo>& groups, const PathLibrary& paths, float sampleStep,
                 const std::string& prefix, std::vector<std::string>& problems, std::vector<std::string>& notes);

// The built-in bot on one level's groups.
ClearResult ClearWithRules(const std::string& record, std::uint32_t seed);

// How far from the level's middle, and between which heights, a group stays reachable.
constexpr float kReach = 80.0f;
constexpr float kLowest = 1.0f;
constexpr float kHighest = 60.0f;
// Half the diagonal of a tile, added to the farthest tile centre for a group's sphere.
constexpr float kTileHalfDiagonal = 0.87f;

}  // namespace content
