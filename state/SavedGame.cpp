/*
 * Moves a level in progress between the settings store, a SavedGame value and the cross-scene
 * statics, and decides which stored slots still count as games. Saving goes from a SavedGame to
 * the slot's keys, while continuing bypasses that struct and copies the keys straight into
 * PlayScriptState and MakeCubeState. The checks work on a SavedGame that has been read back, and
 * choosing a slot for a new game reads and checks every slot in turn. The level limits come from
 * MenuScriptState::DefMaxLevel, so that table must be filled before a slot is checked.
 */
#include "state/SavedGame.h"

#include "engine/Settings.h"
#include "state/CrossScene.h"
#include "state/SavedKeys.h"
#include "state/TileNames.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <map>
#include <tuple>

namespace savedgame {

namespace {

std::string N(long long v) { return std::to_string(v); }

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Needs a month from 1 to 12, because month - 1 indexes the table; DateDamage checks the month
// first for that reason. February 1900 gives 28 days and February 2000 gives 29.
int DaysIn(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && LeapYear(year) ? 29 : days[month - 1];
}

// Four-digit years are what any clock a device can be set to gives; beyond that the
// number was not written by a clock.
constexpr int kLastYear = 9999;

std::string DateDamage(const engine::DateTime& d) {
    if (d.year < 1 || d.year > kLastYear) return "year " + N(d.year);
    if (d.month < 1 || d.month > 12) return "month " + N(d.month);
    if (d.day < 1 || d.day > DaysIn(d.year, d.month)) return "day " + N(d.day);
    if (d.hour < 0 || d.hour > 23) return "hour " + N(d.hour);
    if (d.minute < 0 || d.minute > 59) return "minute " + N(d.minute);
    if (d.second < 0 || d.second > 60) return "second " + N(d.second);  // 60: a leap second
    return "";
}

// A random game draws on the fixed levels plus the random-only ones, so Easy random is max[0] +
// max[2] and Hard random is max[1] + max[3]. Both arguments must already be known to be 0 or 1,
// since diff is used as an index.
int LevelsOf(int diff, int random) {
    const auto& max = MenuScriptState::DefMaxLevel;
    const auto d = static_cast<std::size_t>(diff);
    return random == 0 ? max[d] : max[d] + max[d + 2];
}

}  // namespace

void Write(engine::SettingsStore& st, int s, const SavedGame& g) {
    // One transaction: a slot holds the whole new snapshot or the whole old one.
    engine::SettingsStore::Batch batch(st);
    // Any value from kLastCheckBase up tells LoadForContinue that some game has been saved; the
    // slot number is added on top.
    st.SetInt(keys::RecordLastCheck(), keys::kLastCheckBase + s);
    st.SetInt(keys::RecordDateYY(s), g.when.year);
    st.SetInt(keys::RecordDateMM(s), g.when.month);
    st.SetInt(keys::RecordDateDD(s), g.when.day);
    st.SetInt(keys::RecordTimeHH(s), g.when.hour);
    st.SetInt(keys::RecordTimeMM(s), g.when.minute);
    st.SetInt(keys::RecordTimeSS(s), g.when.second);
    st.SetInt(keys::RecordLastLevel(s), g.lastLevel);
    st.SetFloat(keys::RecordLastTime(s), g.lastTime);
    st.SetInt(keys::RecordSelRandom(s), g.selRandom);
    st.SetInt(keys::RecordSelDiff(s), g.selDiff);
    st.SetInt(keys::RecordSelLevel(s), g.selLevel);
    st.SetInt(keys::RecordHintCount(s), g.hintCount);
    st.SetInt(keys::RecordReshuffleCount(s), g.reshuffleCount);
    st.SetString(keys::RecordProgressVal(s), g.tiles);
    WritePaths(st, s, g.paths);
}

// Only the entries present are written, so path keys beyond paths.size() keep what an earlier save
// put there.
void WritePaths(engine::SettingsStore& st, int s, const std::vector<float>& paths) {
    engine::SettingsStore::Batch batch(st);
    for (std::size_t i = 0; i < paths.size(); ++i) st.SetFloat(keys::RecordMastPath(s, static_cast<int>(i)), paths[i]);
}

SavedGame Read(engine::SettingsStore& st, int s, int paths) {
    SavedGame g;
    g.when = {st.GetInt(keys::RecordDateYY(s)), st.GetInt(keys::RecordDateMM(s)), st.GetInt(keys::RecordDateDD(s)),
              st.GetInt(keys::RecordTimeHH(s)), st.GetInt(keys::RecordTimeMM(s)), st.GetInt(keys::RecordTimeSS(s))};
    g.lastLevel = st.GetInt(keys::RecordLastLevel(s));
    g.lastTime = st.GetFloat(keys::RecordLastTime(s));
    g.selRandom = st.GetInt(keys::RecordSelRandom(s));
    g.selDiff = st.GetInt(keys::RecordSelDiff(s));
    g.selLevel = st.GetInt(keys::RecordSelLevel(s));
    g.hintCount = st.GetInt(keys::RecordHintCount(s));
    g.reshuffleCount = st.GetInt(keys::RecordReshuffleCount(s));
    g.tiles = st.GetString(keys::RecordProgressVal(s));
    for (int i = 0; i < paths; ++i) g.paths.push_back(st.GetFloat(keys::RecordMastPath(s, i)));
    return g;
}

void Clear(engine::SettingsStore& st, int s) { st.SetInt(keys::RecordDateYY(s), 0); }

// Neither the date nor Damage is consulted here, so a caller that needs a sound game has to check
// the slot beforehand.
bool LoadForContinue(engine::SettingsStore& st, int slot, float& lastTime) {
    if (st.GetInt(keys::RecordLastCheck()) < keys::kLastCheckBase) return false;
    // Only the five slots exist; any other number has no saved game behind it.
    if (slot < 0 || slot >= keys::kSlots) return false;

    const float last = st.GetFloat(keys::RecordLastTime(slot));
    // NaN, infinity and negative times all become 0, which keeps a bad stored number out of the
    // running clock.
    lastTime = std::isfinite(last) && last > 0.0f ? last : 0.0f;
    PlayScriptState::HintCount = st.GetInt(keys::RecordHintCount(slot));
    PlayScriptState::ReshuffleCount = st.GetInt(keys::RecordReshuffleCount(slot));

    const std::string tiles = st.GetString(keys::RecordProgressVal(slot));
    auto& board = MakeCubeState::RemarkCubeExistVal;
    // A string longer than the array is skipped whole, leaving the board's tiles as they were; a
    // shorter one replaces only the front.
    if (tiles.size() <= board.size()) std::copy(tiles.begin(), tiles.end(), board.begin());

    LoadPaths(st, slot);
    return true;
}

void LoadPaths(engine::SettingsStore& st, int slot) {
    // Fills entries 0 to 9 of the 20 in the array and leaves the rest untouched.
    for (int i = 0; i < kRestoredPaths; ++i)
        MakeCubeState::PathDistanceTravelled[static_cast<std::size_t>(i)] = st.GetFloat(keys::RecordMastPath(slot, i));
}

bool Empty(const SavedGame& g) { return g.when.year == 0; }

// Returns the first problem found, and the order matters: difficulty and random flag are checked
// before LevelsOf indexes with them, and the level before groups is called with it. An empty
// groups function yields no sizes, so a game that passes the earlier checks is then reported as
// "no tile left".
std::string Damage(const SavedGame& g, const LevelGroups& groups) {
    if (std::string why = DateDamage(g.when); !why.empty()) return why;
    if (g.selDiff != 0 && g.selDiff != 1) return "difficulty " + N(g.selDiff);
    if (g.selRandom != 0 && g.selRandom != 1) return "random flag " + N(g.selRandom);
    if (g.selLevel < 0 || g.selLevel >= LevelsOf(g.selDiff, g.selRandom)) return "level " + N(g.selLevel);
    if (g.hintCount < 0) return "hints " + N(g.hintCount);
    if (g.reshuffleCount < 0) return "reshuffles " + N(g.reshuffleCount);
    if (g.tiles.size() != static_cast<std::size_t>(MakeCubeState::kTileSerials))
        return "tile string of " + N(static_cast<long long>(g.tiles.size())) + " characters";

    // Pairs leave a group two of a face at a time and a deal pairs every face, so an odd
    // count is a string no game wrote; the level could never be cleared from it.
    const std::vector<int> sizes = groups ? groups(g.selDiff, g.selRandom, g.selLevel) : std::vector<int>{};
    // Runs on across groups rather than restarting: with sizes 4 and 6, group 0 covers serials 0-3
    // and group 1 covers 4-9.
    std::size_t serial = 0;
    int left = 0;

    for (std::size_t grp = 0; grp < sizes.size(); ++grp) {
        // Counted afresh for each group, so one tile of a face in group 0 and one in group 1 are
        // two odd counts, not a pair.
        std::map<int, int> count;
        for (int k = 0; k < sizes[grp] && serial < g.tiles.size(); ++k, ++serial) {
            const int code = TileNames::CharType(g.tiles[serial]);
            if (IsFaceCode(code)) ++count[code];
        }
        for (const auto& [code, n] : count) {
            if (n % 2 != 0)
                return "group " + N(static_cast<long long>(grp)) + " has an odd count of face " + N(code) + " (" + N(n) + ")";
            left += n;
        }
    }
    if (left == 0) return "no tile left";
    return "";
}

// Paths are not read because Damage never looks at them.
int SlotForNewGame(engine::SettingsStore& st, int preferred, const LevelGroups& groups) {
    std::array<engine::DateTime, keys::kSlots> when{};
    std::array<bool, keys::kSlots> free{};
    for (int n = 0; n < keys::kSlots; ++n) {
        const SavedGame g = Read(st, n, 0);
        const auto k = static_cast<std::size_t>(n);
        when[k] = g.when;
        free[k] = Empty(g) || !Damage(g, groups).empty();
        if (free[k]) when[k].year = 0;  // as the scan lists it: an empty row
    }
    // The range test comes first because preferred is used as an index; a value such as -1 falls
    // through to the ordering below.
    if (preferred >= 0 && preferred < keys::kSlots && free[static_cast<std::size_t>(preferred)]) return preferred;
    std::array<int, keys::kSlots> order{};
    for (int n = 0; n < keys::kSlots; ++n) order[static_cast<std::size_t>(n)] = n;
    // Compares by year first, then down to the second. The tuple holds references into when, which
    // must stay unchanged during the sort.
    auto stamp = [&](int n) {
        const engine::DateTime& d = when[static_cast<std::size_t>(n)];
        return std::tie(d.year, d.month, d.day, d.hour, d.minute, d.second);
    };
    // Stable, as the list's bubble sort: equal times keep their slot order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return stamp(a) > stamp(b); });
    // Newest first puts year 0 at the end: years 2024, 0 and 2023 in slots 0 to 2 sort as 0, 2, 1,
    // so slot 1 is taken over the older game.
    return order.back();
}

// Codes in the gaps, such as 10 or 42, are not faces, so Damage leaves them out of both the pair
// counts and the tiles left.
bool IsFaceCode(int code) {
    return (code >= 1 && code <= 9) || (code >= 17 && code <= 25) || (code >= 33 && code <= 41) ||
           (code >= 49 && code <= 55);
}

}  // namespace savedgame
