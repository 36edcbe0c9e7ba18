// A headless world with a memory store, scenes that only record that they were loaded,
// and helpers to drive frames and read UI rectangles.
#pragma once

#include "engine/UI.h"
#include "engine/World.h"
#include "state/CrossScene.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

// Keeps a world's diagnostic log out of the test output.
inline void Quiet(engine::World& w) { w.log.SetSink([](const std::string&) {}); }

class MenuTestWorld : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCrossSceneState();
        auto s = std::make_unique<engine::MemorySettings>();
        store = s.get();
        w.SetSettings(std::move(s));
        w.log.Capture(true);
        w.log.SetSink([](const std::string&) {});
        for (const char* scene : {"Menu", "Level", "MainGame_UnderSea"})
            w.RegisterScene(scene, [this, scene](engine::World&) { ++loads[scene]; });
    }

    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) w.Step(dt);
    }
    // Frames until `seconds` have passed.
    void Run(float seconds, float dt = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) w.Step(dt);
    }
    bool Shown(const std::string& path) {
        engine::GameObject* o = w.Find(path);
        return o && o->activeInHierarchy();
    }
    static glm::vec2 Centre(const engine::GameObject* o) {
        engine::Rect r = o->GetComponent<engine::UIRect>()->ScreenRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    bool Stored(const std::string& key) const { return store->values().count(key) > 0; }

    engine::World w;
    engine::MemorySettings* store = nullptr;
    std::map<std::string, int> loads;
};
