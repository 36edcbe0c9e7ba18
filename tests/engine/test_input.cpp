// Input edges: what the game sees of presses and releases that arrive between frames.
#include "engine/UI.h"
#include "engine/World.h"

#include <gtest/gtest.h>

namespace {

// A press and a release that both land before the next frame (a fast click from a test
// tool or a touchpad tap) still give that frame both edges, and a UI button its click.
TEST(Input, AClickWithinOneFrameGivesBothEdgesAndClicksTheButton) {
    engine::World w;
    auto* canvas = w.Create("Canvas");
    canvas->AddComponent<engine::Canvas>()->referenceHeight = 720;
    auto* b = engine::MakeUI(w, canvas, "B", {0.5f, 0.5f}, {0, 0}, {200, 100})->AddComponent<engine::Button>();
    int clicks = 0;
    b->onClick = [&] { ++clicks; };
    w.input.SetPointer({640, 360});
    w.input.SetButton(0, true);
    w.input.SetButton(0, false);
    w.Step(1.0f / 60);
    EXPECT_TRUE(w.input.GetMouseButtonDown(0));
    EXPECT_TRUE(w.input.GetMouseButtonUp(0));
    EXPECT_FALSE(w.input.GetMouseButton(0));
    EXPECT_EQ(clicks, 1);
    w.Step(1.0f / 60);
    EXPECT_FALSE(w.input.GetMouseButtonDown(0));
    EXPECT_FALSE(w.input.GetMouseButtonUp(0));
    EXPECT_EQ(clicks, 1);
}

TEST(Input, AKeyTappedWithinOneFrameIsDownAndUpOnce) {
    engine::World w;
    w.input.SetKey("Escape", true);
    w.input.SetKey("Escape", false);
    w.Step(1.0f / 60);
    EXPECT_TRUE(w.input.GetKeyDown("Escape"));
    EXPECT_TRUE(w.input.GetKeyUp("Escape"));
    EXPECT_FALSE(w.input.GetKey("Escape"));
    w.Step(1.0f / 60);
    EXPECT_FALSE(w.input.GetKeyDown("Escape"));
}

// Held across frames, a press is one down edge, then held, then one up edge.
TEST(Input, AHeldPressHasOneEdgeAtEachEnd) {
    engine::World w;
    w.input.SetButton(0, true);
    w.Step(1.0f / 60);
    EXPECT_TRUE(w.input.GetMouseButtonDown(0));
    w.Step(1.0f / 60);
    EXPECT_FALSE(w.input.GetMouseButtonDown(0));
    EXPECT_TRUE(w.input.GetMouseButton(0));
    w.input.SetButton(0, false);
    w.Step(1.0f / 60);
    EXPECT_TRUE(w.input.GetMouseButtonUp(0));
    EXPECT_FALSE(w.input.GetMouseButton(0));
}

// On a touch screen the primary pointer is the finger that landed on an empty screen; it is
// never a mouse button, so nothing reads one finger twice.
TEST(Input, TheFirstFingerIsThePrimaryPointerAndNeverAMouseButton) {
    engine::World w;
    auto step = [&](std::vector<engine::Touch> t) {
        w.input.SetTouches(std::move(t));
        w.Step(1.0f / 60);
    };
    step({{0, {10, 10}}});
    EXPECT_TRUE(w.input.PointerDown());
    EXPECT_TRUE(w.input.PointerHeld());
    EXPECT_FALSE(w.input.GetMouseButtonDown(0));
    EXPECT_FALSE(w.input.GetMouseButton(0));
    step({{0, {10, 10}}, {1, {90, 90}}});  // a second finger joins: no new press
    EXPECT_FALSE(w.input.PointerDown());
    EXPECT_TRUE(w.input.PointerHeld());
    step({{1, {90, 90}}});  // the first lifts: that is the release, whoever stays
    EXPECT_TRUE(w.input.PointerUp());
    EXPECT_FALSE(w.input.PointerHeld());
    step({{1, {90, 90}}, {0, {20, 20}}});  // landing beside a finger still down is no press
    EXPECT_FALSE(w.input.PointerDown());
    step({});
    EXPECT_FALSE(w.input.PointerUp());

    // A tap that lands and lifts between two frames.
    w.input.SetTouches({{0, {30, 30}}});
    step({});
    EXPECT_TRUE(w.input.PointerDown());
    EXPECT_TRUE(w.input.PointerUp());
    EXPECT_FALSE(w.input.PointerHeld());
    step({});
    EXPECT_FALSE(w.input.PointerDown());
    EXPECT_FALSE(w.input.PointerUp());
}

}  // namespace
