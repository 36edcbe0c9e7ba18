// The table of script commands: for each, its name, the kinds of its arguments (which the
// reader checks before the run starts), an optional check of arguments that depend on
// each other, and the runner that carries it out. A new command is one row here.
#pragma once

#include "app/ScriptRunner.h"

#include <string>
#include <vector>

namespace app {

// What an argument must be. Numeric kinds carry their bounds in the reader.
enum class ScriptArg {
    Seconds,     // a duration, 0 to kMaxScriptSeconds
    Frames,      // a whole number of frames, 0 to kMaxScriptFrames
    Pixel,       // a screen coordinate, ±kMaxScriptPixels
    Distance,    // a length on screen, 0 to kMaxScriptPixels
    WheelSteps,  // ±kMaxWheelSteps
    Serial,      // a tile serial, 0 to 1569
    Pairs,       // a number of pairs, 0 to 785
    Word,        // any word: a path, a message name, a file
    KeyName,     // a key as the backends name it (engine::IsKeyName)
    PadButton,   // a controller button (engine::PadButtonNamed): A, B, X, Y, Back, Start, …
    PadSide,     // left or right: which stick or trigger
    Travel,      // how far a stick or trigger is pushed, -1 to 1
    ValueName,   // something expect can read ("scene", a cross-scene value, int:KEY, text:PATH, …)
    Comparison,  // ==, !=, <, <=, >, >=
    SettableName,  // a cross-scene value that set can write (its value is checked beside it)
    SceneName,   // a scene of the game
    MessageArg,  // a message argument: an int when it is written as one, else a word
};

constexpr double kMaxScriptSeconds = 3600;
constexpr double kMaxScriptFrames = 1000000;
constexpr double kMaxScriptPixels = 65536;
constexpr double kMaxWheelSteps = 1000;

struct ScriptCommand {
    const char* name;
    std::vector<ScriptArg> args;
    int optional = 0;  // how many of the last arguments may be left out
    // Arguments that are checked together; false with the reason.
    bool (*check)(const ScriptLine&, std::string& why) = nullptr;
    void (*run)(ScriptRun&) = nullptr;
};

const std::vector<ScriptCommand>& ScriptCommands();
const ScriptCommand* FindScriptCommand(const std::string& name);

// The runners that play the board (ScriptSolver.cpp).
void RunTapTile(ScriptRun& r);
void RunSolve(ScriptRun& r);
void RunSolveKeys(ScriptRun& r);

}  // namespace app
