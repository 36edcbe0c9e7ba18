// A saved game: how a level in progress is kept in one of the five slots of the settings
// store, read back, emptied, and when a stored slot counts as a game at all.
//
// The board writes a slot on exit and on every pause, the play screen loads one before it
// sends "StartContinue", the finish and the exit handling empty one, and the saved-games
// list checks every slot when it scans. All of them go through this file, so the keys,
// their order and the checks exist once. The keys themselves are spelled in SavedKeys.h.
#pragma once

#include "engine/Services.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class SettingsStore;
}

namespace savedgame {

// The requests the exit and pause paths pass between the play screen and the board.
constexpr int kExitRequest = 100;  // MakeCube.RunStatus: save or empty the slot, then load "Menu"
constexpr int kPlaying = 0;        // PlayScript.GameOverType while the level runs;
constexpr int kEndNoticed = 1;     // any other value means the level has ended
constexpr int kFinalShown = 2;

// Path keys the play screen reads back; later groups start their path from 0.
constexpr int kRestoredPaths = 10;

struct SavedGame {
    engine::DateTime when;
    int lastLevel = 0;
    float lastTime = 0.0f;
    int selRandom = 0, selDiff = 0, selLevel = 0;
    int hintCount = 0, reshuffleCount = 0;
    std::string tiles;         // the tile string, one character per serial
    std::vector<float> paths;  // distance of each group slot along its path
};

// Writing, reading and emptying. Write stores "RecordLastCheck", every key of the slot in
// its fixed order and one path key per entry of paths, in one transaction. Read gives back
// what is stored (missing keys as 0 or ""), with paths read for the first `paths` groups.
// Clear writes the empty marker (year 0) and leaves the slot's other keys as they are.
void Write(engine::SettingsStore& store, int slot, const SavedGame& game);
void WritePaths(engine::SettingsStore& store, int slot, const std::vector<float>& paths);
SavedGame Read(engine::SettingsStore& store, int slot, int paths = kRestoredPaths);
void Clear(engine::SettingsStore& store, int slot);

// What the play screen takes from a slot before it sends "StartContinue": the allowances,
// the tile string (when it fits the board's array) and the path distances of groups 0-9 go
// into the cross-scene state, lastTime gets the time played (0 when not a positive number).
// False, with nothing changed, when no game was ever saved or slot is not one of the five.
bool LoadForContinue(engine::SettingsStore& store, int slot, float& lastTime);
void LoadPaths(engine::SettingsStore& store, int slot);

// Checking a stored slot. A slot holds a game when its date is one a clock gives (year 0
// is the empty marker and is no damage), its level, difficulty and random flag name a level
// of the tables, its allowances are not negative, and its tile string has exactly 1570
// characters, keeps at least one tile and pairs every face within each group. groups gives
// the tile count of each group of a level in serial order; it is asked only once every
// stored number is in range, so no out-of-range level ever reaches the level reader.
using LevelGroups = std::function<std::vector<int>(int diff, int random, int level)>;
bool Empty(const SavedGame& game);
std::string Damage(const SavedGame& game, const LevelGroups& groups);  // "" when sound

// The slot a new game is saved into, chosen at save time from the store as it is then (the
// caller holds the save's transaction): preferred, the menu's choice, while it is still free;
// otherwise the slot the menu's scan would choose now, the last of the newest-first order,
// which is a free slot when there is one and else the oldest game. A slot is free when it is
// empty or damaged. A finish since the scan, or another copy of the game saving into the
// same folder, changes which slots are free.
int SlotForNewGame(engine::SettingsStore& store, int preferred, const LevelGroups& groups);

// The type codes a deal gives (1-9, 17-25, 33-41, 49-55): any other tile character reads
// as no tile.
bool IsFaceCode(int code);

}  // namespace savedgame
