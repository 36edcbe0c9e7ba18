// A headless world for the start-up, advert and scene tests: memory store, quiet log, and
// helpers that run frames and click UI objects the way a player does.
#pragma once

#include "engine/UI.h"
#include "engine/World.h"
#include "state/CrossScene.h"

#include <gtest/gtest.h>

#include <string>

class AppTestWorld : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCrossSceneState();
        w.log.Capture(true);
        w.log.SetSink([](const std::string&) {});
    }
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) w.Step(dt);
    }
    void Run(float seconds, float dt = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) w.Step(dt);
    }
    bool Shown(const std::string& path) {
        engine::GameObject* o = w.Find(path);
        return o && o->activeInHierarchy();
    }
    // Press and release the pointer on the centre of a UI object, a frame each.
    void Click(const std::string& path) {
        engine::GameObject* o = w.Find(path);
        ASSERT_NE(o, nullptr) << path;
        engine::Rect r = o->GetComponent<engine::UIRect>()->ScreenRect();
        w.input.SetPointer({r.x + r.w / 2, r.y + r.h / 2});
        w.input.SetButton(0, true);
        w.Step(0.05f);
        w.input.SetButton(0, false);
        w.Step(0.05f);
    }

    engine::World w;
};
