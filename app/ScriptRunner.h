// Scripted runs: a text file of commands that drive the game the way a player would
// (pointer, keys, waits) and look at what happened (state, expect, screenshot, stats).
//
// The whole file is parsed before anything runs, so a bad line stops the run before the
// game has touched the store. Commands that take time (wait, click, drag, solve, …) are
// carried out over several frames: the main loop calls Tick before every frame.
#pragma once

#include "engine/World.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace app {

struct ScriptLine {
    int number = 0;
    std::string command;
    std::vector<std::string> args;
};

// Exit statuses of a scripted run.
constexpr int kScriptOk = 0;
constexpr int kScriptBadLine = 2;
constexpr int kScriptExpectFailed = 3;

class ScriptRunner {
public:
    // Parses the file; false with "file:line: reason" in error.
    bool Load(const std::string& file, std::string& error);
    bool LoadText(const std::string& name, const std::string& text, std::string& error);

    // Runs commands until one needs frames to pass. Returns false when the script has
    // ended (finished, quit, or failed — see status()).
    bool Tick(engine::World& w);
    bool finished() const { return done_; }
    // True when some line of the script runs this command.
    bool Uses(const std::string& command) const;
    int status() const { return status_; }
    const std::string& message() const { return message_; }
    bool quitRequested() const { return quit_; }

    // Commands that take frames are coroutines: a step function called once per frame
    // until it returns true. Extra commands (tap-tile, solve) register here.
    using Step = std::function<bool(engine::World&)>;
    // Builds the step for a line; false with a reason for a bad argument at run time.
    using CommandFactory = std::function<bool(engine::World&, const ScriptLine&, Step&, std::string&)>;
    static void RegisterCommand(const std::string& name, int minArgs, int maxArgs, CommandFactory f);
    // A step that gives up calls this before returning true: the run then fails at its line.
    static void ReportError(const std::string& why);

    // Resident memory in KiB, for stats (supplied by the executable).
    std::function<long()> residentKiB;

private:
    bool Start(engine::World& w, const ScriptLine& l);
    void Fail(int status, const ScriptLine& l, const std::string& why);

    std::string file_;
    std::vector<ScriptLine> lines_;
    size_t next_ = 0;
    Step active_;
    bool done_ = false, quit_ = false;
    int status_ = kScriptOk;
    std::string message_;
};

// Registers the commands that need the game (tap-tile, solve); call before Load.
void RegisterScriptCommands();

// Pointer helpers shared by the built-in and the extra commands.
namespace script {
// A tap at a screen point (pixels, origin bottom left): pressed for 0.1 s, as a finger
// rests, then released; the play screen ignores a release quicker than that.
ScriptRunner::Step Tap(glm::vec2 p);
// The screen centre of a UI object, or false when it is not a visible UI object.
bool UICentre(engine::World& w, const std::string& path, glm::vec2& centre);
}  // namespace script

}  // namespace app
