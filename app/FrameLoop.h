// The body of a frame as every main runs it: the script's commands, the step with its frame
// time, the pacing to at most 60 frames a second, and the log line of each scene's first
// frame. The desktop loop and the browser's animation-frame callback both call it, so a
// script plays the same way in a window, headless and in a page.
#pragma once

#include "app/ScriptRunner.h"
#include "engine/World.h"

#include <functional>
#include <string>

namespace app {

// Frames at most 60 a second whatever drives them: the play rules count some motions per
// frame, as the game was tuned at 60. The schedule advances a 60th at a time, so a display
// at 120 or 144 Hz steps on every second or so tick and the average never passes 60; a
// frame that ran late starts the count again rather than hurrying the next ones.
class FramePacer {
public:
    static constexpr double kInterval = 1.0 / 60.0;
    // A tick this early still takes its frame: display ticks jitter around the 60th.
    static constexpr double kEarly = 0.002;

    // A display tick at now (seconds): true when it should step a frame.
    bool Due(double now);
    // A loop that sleeps: the seconds to wait before the next frame, after one at now.
    double Wait(double now);

private:
    bool started_ = false;
    double next_ = 0.0;
};

class FrameLoop {
public:
    struct Config {
        bool headless = false;
        float fixedDt = 1.0f / 60.0f;  // the frame time of headless runs
        bool shown = false;            // something draws the frames (for the first-frame lines)
        // When the program started, on the clock Step is given; negative when unknown. The
        // launch is the first frame's time: the launch screen's 0.75 s then runs from the
        // moment the player started the game, not from the first frame a second later on a
        // slow device.
        double launchedAt = -1.0;
    };
    // The first frame's time at most: a launch that took longer still hands over at once,
    // and no rule sees a longer frame than the count it starts.
    static constexpr double kFirstFrameMost = 1.0;
    // runner may be null (no script).
    FrameLoop(engine::World& w, ScriptRunner* runner, Config c);

    // The script's commands for the coming frame. False when the run should end: exitStatus()
    // tells with what (the script's failure, or 0), message() why.
    bool Script();
    // One frame at now (seconds of real time): real frame time in a window or page (at most a
    // tenth of a second, so a stall does not jump the game; the first frame's is the time
    // since launch), the fixed step headless.
    void Step(double now);
    // After Step: a scene loaded during it took over at its end. The frame just drawn is the
    // old scene's, the same as the one on screen: a window or page need not show it, and
    // can step the new scene at once rather than a frame later.
    bool SceneTookOver() const { return stepped_ > 0 && drawnScene_ != w_.sceneName(); }
    // After the frame is on screen, msSinceLaunch after the program started: one line for the
    // first frame of each scene ("scene Menu: first frame 812 ms after launch").
    void Shown(long long msSinceLaunch);
    // For a display that shows a frame only during the next step (its swap left to the start
    // of the next frame's draw): the frame just stepped was handed to it, and, after the
    // step that showed it, that frame is on screen.
    void Handed() { handedScene_ = drawnScene_; }
    // The frame just stepped is its scene's first to be shown: the moment a player waits for.
    bool FirstOfScene() const { return c_.shown && drawnScene_ != shownScene_; }
    void ShownHanded(long long msSinceLaunch);

    int exitStatus() const { return status_; }
    const std::string& message() const { return message_; }

private:
    engine::World& w_;
    ScriptRunner* runner_;
    Config c_;
    int stepped_ = 0;  // frames stepped, counted to 2
    double last_ = 0.0;
    void LogFirst(const std::string& scene, long long msSinceLaunch);

    std::string drawnScene_, shownScene_, handedScene_;
    int status_ = 0;
    std::string message_;
};

}  // namespace app
