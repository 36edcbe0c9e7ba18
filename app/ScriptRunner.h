// Scripted runs: a text file of commands that drive the game the way a player would
// (pointer, keys, waits) and look at what happened (state, expect, screenshot, stats).
//
// The whole file is read and every argument checked before anything runs, so a bad line
// stops the run before the game has touched the store. Commands that take time (wait,
// click, drag, solve, …) are carried out over several frames: the main loop calls Tick
// before every frame. The commands themselves are one table (ScriptCommands.h).
#pragma once

#include "engine/InputFiles.h"
#include "engine/World.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct ScriptCommand;

// One command line as read: its row of the command table, the words after the command,
// and the number each numeric word stands for (0 for the others).
struct ScriptLine {
    int number = 0;
    const ScriptCommand* command = nullptr;
    std::vector<std::string> args;
    std::vector<double> values;
    const char* name() const;
};

// Exit statuses of a scripted run.
constexpr int kScriptOk = 0;
constexpr int kScriptBadLine = 2;
// The one stored setting `set` reaches besides the cross-scene values: the interface size.
constexpr const char* kUiScaleName = "UiScale";
constexpr int kScriptExpectFailed = 3;
constexpr int kScriptGaveUp = 4;  // solve made no progress

// A script file larger than this is refused rather than read.
constexpr std::size_t kMaxScriptBytes = 4u << 20;

// Reads a script text into its command lines, checking every argument; false with
// "NAME:LINE: reason". Needs no world: the fuzzers and the tests call it alone.
bool ParseScript(const std::string& name, std::string_view text, std::vector<ScriptLine>& lines, std::string& error);
// Reads a script file: a regular file of at most kMaxScriptBytes; false with the reason.
bool ReadScriptFile(const std::string& file, std::string& text, std::string& error);
// The bytes of s as they can be shown in a message (engine/InputFiles.h).
using engine::Printable;

class ScriptRunner {
public:
    // Reads and checks the file; false with "file:line: reason" in error.
    bool Load(const std::string& file, std::string& error);
    bool LoadText(const std::string& name, std::string_view text, std::string& error);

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
    // until it returns true.
    using Step = std::function<bool(engine::World&)>;
    // A step that gives up calls this before returning true: the run then fails at its
    // line with kScriptGaveUp.
    static void ReportError(const std::string& why);

    // Resident memory in KiB, for stats (supplied by the executable).
    std::function<long()> residentKiB;

private:
    void Fail(int status, const ScriptLine& l, const std::string& why);

    std::string file_;
    std::vector<ScriptLine> lines_;
    size_t next_ = 0;
    Step active_;
    bool done_ = false, quit_ = false;
    int status_ = kScriptOk;
    std::string message_;
};

// What a command's runner works with: the world and the line, and what it hands back —
// a step when the command takes frames, a failure, or the end of the run.
struct ScriptRun {
    engine::World& world;
    const ScriptLine& line;
    const std::function<long()>& residentKiB;
    ScriptRunner::Step step;
    int status = kScriptOk;
    std::string why;
    bool quit = false;

    const std::string& arg(std::size_t i) const { return line.args[i]; }
    float num(std::size_t i) const { return static_cast<float>(line.values[i]); }
    void Fail(int s, std::string reason) {
        status = s;
        why = std::move(reason);
    }
};

// Pointer helpers shared by the commands.
namespace script {
// A tap at a screen point (pixels, origin bottom left): pressed for 0.1 s, as a finger
// rests, then released; the play screen ignores a release quicker than that.
ScriptRunner::Step Tap(glm::vec2 p);
// The screen centre of a UI object, or false when it is not a visible UI object.
bool UICentre(engine::World& w, const std::string& path, glm::vec2& centre);
// A key without its "Shift+", "Ctrl+" and "Alt+" in front ("Shift+Tab" → "Tab").
std::string KeyWithoutModifiers(const std::string& key);
}  // namespace script

}  // namespace app
