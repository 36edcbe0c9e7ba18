// The clearing bot on the game's own board: each level is built by the real MakeCube in a
// headless world and cleared by taps alone, the way a patient player clears it.
//
// The bot looks at the board only through what a player can see or do: it takes the free
// pair the board reports for the group in focus, moves the focus on ("FindShape" -1) when that
// group is empty, asks for a reshuffle when no pair is free and the board has given up dealing
// anew, and waits while the board ignores taps. The board's own deals anew are counted from
// its diagnostic log ("MaskCanbeSelect????" is written once for every series of deals, the
// automatic ones and the ones a reshuffle asks for).
#pragma once

#include "content/check/ContentCheck.h"

#include <cstdint>
#include <string>

namespace content {

// The player's choice that makes the board build a table row: difficulty, random play and
// level index as "Start0" takes them. Rows that play cannot reach (LevelTableHR0 200-202,
// copies of row 199) map to the last reachable row; the bot then checks that the board read
// the very record it was asked to clear.
struct LevelChoice {
    bool known = false;
    int diff = 0, random = 0, level = 0;
};
LevelChoice ChoiceFor(const std::string& table, int row);

struct BoardBotOptions {
    const PathLibrary* paths = nullptr;  // registered as the game's path resources
    float dt = 1.0f / 30.0f;             // the fixed frame time
    int maxReshuffles = 60;              // per level; beyond this the level counts as stuck
};

// Builds the level on the board and clears it; the world's random generator gets the seed.
ClearResult ClearOnBoard(const LevelRef& level, std::uint32_t seed, const BoardBotOptions& opt);

// The same as a ClearBot for Options::bot.
ClearBot BoardBot(BoardBotOptions opt);

}  // namespace content
