#include "app/FrameLoop.h"

#include <algorithm>
#include <chrono>

namespace app {

bool FramePacer::Due(double now) {
    if (!started_ || now >= next_ + kInterval) {
        // The first tick, or one after a stall: the schedule starts again here.
        started_ = true;
        next_ = now + kInterval;
        return true;
    }
    if (now + kEarly < next_) return false;
    next_ += kInterval;
    return true;
}

double FramePacer::Wait(double now) {
    if (!started_) {
        started_ = true;
        next_ = now;
    }
    next_ += kInterval;
    if (next_ > now) return next_ - now;
    next_ = now;
    return 0.0;
}

FrameLoop::FrameLoop(engine::World& w, ScriptRunner* runner, Config c) : w_(w), runner_(runner), c_(c) {}

bool FrameLoop::Script() {
    if (!runner_) return true;
    if (!runner_->finished()) runner_->Tick(w_);
    if (!runner_->finished()) return true;
    if (runner_->status() != kScriptOk) {
        status_ = runner_->status();
        message_ = runner_->message();
        return false;
    }
    // A finished script ends a headless run; in a window the player carries on unless it quit.
    return !(c_.headless || runner_->quitRequested());
}

void FrameLoop::Step(double now) {
    float dt = c_.fixedDt;
    if (!c_.headless) {
        // The launch runs into the second frame: the first one's presentation and the start-up
        // work deferred past it (the sound device) are the player's wait too.
        const bool launching = c_.launchedAt >= 0.0 && stepped_ < 2;
        const double most = launching ? kFirstFrameMost : 0.1;
        if (stepped_ > 0) dt = static_cast<float>(std::clamp(now - last_, 0.0, most));
        else if (launching) dt = static_cast<float>(std::clamp(now - c_.launchedAt, static_cast<double>(c_.fixedDt), most));
        last_ = now;
    }
    if (stepped_ < 2) ++stepped_;
    using clock = std::chrono::steady_clock;
    // The scene this frame draws: a scene loaded during the step takes over at its end,
    // after the old scene's frame.
    drawnScene_ = w_.sceneName();
    auto t0 = clock::now();
    w_.Step(dt);
    w_.RecordFrameTime(std::chrono::duration<float, std::milli>(clock::now() - t0).count());
}

void FrameLoop::Shown(long long msSinceLaunch) { LogFirst(drawnScene_, msSinceLaunch); }

void FrameLoop::ShownHanded(long long msSinceLaunch) {
    if (handedScene_.empty()) return;  // the last frame was not shown (a scene took over)
    LogFirst(handedScene_, msSinceLaunch);
    handedScene_.clear();
}

void FrameLoop::LogFirst(const std::string& scene, long long msSinceLaunch) {
    if (!c_.shown || scene == shownScene_) return;
    // How long a player waits for each scene: the first frames of the launch screen and of
    // the menu are what a start-up must keep short.
    shownScene_ = scene;
    w_.log.Write("scene " + shownScene_ + ": first frame " + std::to_string(msSinceLaunch) + " ms after launch");
}

}  // namespace app
