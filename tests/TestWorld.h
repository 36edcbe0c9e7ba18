// The one headless world the tests drive: a fresh cross-scene state, a memory store, a log
// captured and kept out of the test output, and the moves a player and a clock make —
// frames, seconds, a click on a UI object — with what a test reads back (shown, centres,
// stored keys, scene loads).
//
// Screens step at the fixture's frame time (0.05 s unless a fixture says otherwise, as the
// board's 60th of a second does); every helper also takes its own.
#pragma once

#include "engine/Settings.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "state/CrossScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

// Keeps a world's diagnostic log out of the test output.
inline void Quiet(engine::World& w) { w.log.SetSink([](const std::string&) {}); }

class TestWorld : public ::testing::Test {
protected:
    explicit TestWorld(float frameTime = 0.05f) : dt(frameTime) {
        ResetCrossSceneState();
        auto s = std::make_unique<engine::MemorySettings>();
        store = s.get();
        w.SetSettings(std::move(s));
        w.log.Capture(true);
        Quiet(w);
    }

    void Frames(int n) { Frames(n, dt); }
    void Frames(int n, float step) {
        for (int i = 0; i < n; ++i) w.Step(step);
    }
    // Frames until `seconds` have passed (a last short stretch takes a whole frame), counted
    // as a whole number of frames rather than by adding up frame times, which drifts.
    void Run(float seconds) { Run(seconds, dt); }
    void Run(float seconds, float step) {
        const int n = std::max(0, static_cast<int>(std::ceil((seconds - 1e-4f) / step)));
        for (int i = 0; i < n; ++i) w.Step(step);
    }

    bool Shown(const std::string& path) {
        engine::GameObject* o = w.Find(path);
        return o && o->activeInHierarchy();
    }
    static glm::vec2 Centre(const engine::GameObject* o) {
        engine::Rect r = o->GetComponent<engine::UIRect>()->ScreenRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    // Press and release the pointer on the centre of a UI object, a frame each.
    void Click(const std::string& path) {
        engine::GameObject* o = w.Find(path);
        ASSERT_NE(o, nullptr) << path;
        w.input.SetPointer(Centre(o));
        w.input.SetButton(0, true);
        w.Step(dt);
        w.input.SetButton(0, false);
        w.Step(dt);
    }

    bool Stored(const std::string& key) const { return store->values().count(key) > 0; }
    // These scenes only count their loads (in `loads`), for screens that hand over to them.
    void CountLoadsOf(std::initializer_list<const char*> scenes) {
        for (const char* scene : scenes)
            w.RegisterScene(scene, [this, scene](engine::World&) { ++loads[scene]; });
    }

    float dt;
    engine::World w;
    engine::MemorySettings* store = nullptr;
    std::map<std::string, int> loads;
};
