// A game controller as the keys it stands for, its sticks' dead zones and repeat, the camera
// axes it gives, and the engine keeping the keyboard's and the controller's holds apart.
#include "engine/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::PadAxis;
using engine::PadButton;

constexpr float kFrame = 1.0f / 60.0f;

TEST(Gamepad, EachButtonIsTheKeysItStandsFor) {
    struct Case {
        PadButton button;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {PadButton::A, {"Return"}},           {PadButton::B, {"Escape"}},        {PadButton::Back, {"R"}},
        {PadButton::Start, {"P"}},            {PadButton::Y, {"Home"}},          {PadButton::RightShoulder, {"Tab"}},
        {PadButton::LeftShoulder, {"Left Shift", "Tab"}}, {PadButton::DPadUp, {"Up"}}, {PadButton::DPadDown, {"Down"}},
        {PadButton::DPadLeft, {"Left"}},      {PadButton::DPadRight, {"Right"}}, {PadButton::X, {"H"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::PadButtonName(c.button));
        engine::World w;
        w.input.SetPadButton(3, c.button, true);
        w.Step(kFrame);
        for (const auto& k : c.keys) EXPECT_TRUE(w.input.GetKeyDown(k)) << k;
        EXPECT_EQ(w.input.AnyKeyDown(), !c.keys.empty());
        w.Step(kFrame);
        for (const auto& k : c.keys) {
            EXPECT_FALSE(w.input.GetKeyDown(k)) << k;
            EXPECT_TRUE(w.input.GetKey(k)) << k;
        }
        w.input.SetPadButton(3, c.button, false);
        w.Step(kFrame);
        for (const auto& k : c.keys) {
            EXPECT_TRUE(w.input.GetKeyUp(k)) << k;
            EXPECT_FALSE(w.input.GetKey(k)) << k;
        }
        // A quick press that lands and lifts between two frames is still one press.
        w.input.SetPadButton(3, c.button, true);
        w.input.SetPadButton(3, c.button, false);
        w.Step(kFrame);
        for (const auto& k : c.keys) EXPECT_TRUE(w.input.GetKeyDown(k)) << k;
        w.Step(kFrame);
        for (const auto& k : c.keys) {
            EXPECT_TRUE(w.input.GetKeyUp(k)) << k;
            EXPECT_FALSE(w.input.GetKey(k)) << k;
        }
    }
}

TEST(Gamepad, NamesReadBackAndOthersAreRefused) {
    for (int i = 0; i < engine::kPadButtons; ++i) {
        PadButton b = PadButton::A;
        ASSERT_TRUE(engine::PadButtonNamed(engine::PadButtonName(static_cast<PadButton>(i)), b));
        EXPECT_EQ(static_cast<int>(b), i);
    }
    PadButton b = PadButton::A;
    EXPECT_FALSE(engine::PadButtonNamed("a", b));
    EXPECT_FALSE(engine::PadButtonNamed("Guide", b));
    EXPECT_FALSE(engine::PadButtonNamed("", b));
}

// A key the keyboard holds stays held when the controller lets go of the same key, and the
// other way round; it goes up once, when the last holder lets go.
TEST(Gamepad, KeyboardAndControllerHoldAKeyApart) {
    engine::World w;
    w.input.SetKey("Return", true);
    w.Step(kFrame);
    w.input.SetPadButton(0, PadButton::A, true);
    w.Step(kFrame);
    EXPECT_FALSE(w.input.GetKeyDown("Return")) << "already held: no second press";
    w.input.SetPadButton(0, PadButton::A, false);
    w.Step(kFrame);
    EXPECT_TRUE(w.input.GetKey("Return"));
    EXPECT_FALSE(w.input.GetKeyUp("Return"));
    w.input.SetKey("Return", false);
    w.Step(kFrame);
    EXPECT_TRUE(w.input.GetKeyUp("Return"));
}

// Counts the down edges of a key over S seconds of frames of dt, the stick held at v.
int PressesOver(float seconds, float dt, glm::vec2 v, const std::string& key) {
    engine::World w;
    w.input.SetPadAxis(0, PadAxis::LeftX, v.x);
    w.input.SetPadAxis(0, PadAxis::LeftY, v.y);
    int presses = 0;
    for (float t = 0; t < seconds - 1e-4f; t += dt) {
        w.Step(dt);
        presses += w.input.GetKeyDown(key) ? 1 : 0;
    }
    return presses;
}

// The left stick is an arrow past its dead zone, the way it leans most, and a held arrow
// repeats after a delay, as many times in a second at 20 frames a second as at 144.
TEST(Gamepad, TheLeftStickWalksAsArrowsWithRepeat) {
    struct Case {
        glm::vec2 stick;
        const char* key;
        int presses;  // in 0.95 s held
    };
    const Case cases[] = {
        {{0.0f, 0.3f}, "Up", 0},    // inside the dead zone
        {{0.0f, 0.9f}, "Up", 7},    // one at once, then at 0.4 s and every 0.1 s after
        {{0.0f, -0.9f}, "Down", 7}, {{-0.9f, 0.2f}, "Left", 7}, {{0.8f, -0.6f}, "Right", 7},
        {{0.8f, -0.6f}, "Down", 0},  // one arrow at a time
    };
    for (const Case& c : cases)
        for (float dt : {1.0f / 20, 1.0f / 60, 1.0f / 144}) {
            SCOPED_TRACE(std::string(c.key) + " at " + std::to_string(1.0f / dt) + " fps, stick " +
                         std::to_string(c.stick.x) + "," + std::to_string(c.stick.y));
            EXPECT_EQ(PressesOver(0.95f, dt, c.stick, c.key), c.presses);
        }
}

TEST(Gamepad, AStickNearTheEdgeOfItsZoneDoesNotFlicker) {
    engine::World w;
    auto lean = [&](float y) {
        w.input.SetPadAxis(0, PadAxis::LeftY, y);
        w.Step(kFrame);
    };
    lean(0.55f);
    EXPECT_TRUE(w.input.GetKeyDown("Up"));
    lean(0.45f);  // under where it took hold, over where it lets go
    lean(0.52f);
    lean(0.4f);
    EXPECT_TRUE(w.input.GetKey("Up"));
    lean(0.2f);
    EXPECT_TRUE(w.input.GetKeyUp("Up"));

    // Wobbling across a diagonal keeps the arrow it took; a clear lean the other way moves it.
    auto push = [&](float x, float y) {
        w.input.SetPadAxis(0, PadAxis::LeftX, x);
        w.input.SetPadAxis(0, PadAxis::LeftY, y);
        w.Step(kFrame);
    };
    push(0.69f, 0.70f);
    EXPECT_TRUE(w.input.GetKeyDown("Up"));
    int switches = 0;  // (Up's own repeats are presses too: count what changes instead)
    for (int i = 0; i < 60; ++i) {
        push(i % 2 ? 0.69f : 0.70f, i % 2 ? 0.70f : 0.69f);
        switches += w.input.GetKeyDown("Right") || w.input.GetKeyUp("Up") ? 1 : 0;
    }
    EXPECT_EQ(switches, 0);
    EXPECT_TRUE(w.input.GetKey("Up"));
    push(0.9f, 0.3f);
    EXPECT_TRUE(w.input.GetKeyDown("Right"));
    EXPECT_FALSE(w.input.GetKey("Up"));
}

// Each shoulder is a press of its own with the other held: the one pressed last says the way.
TEST(Gamepad, EachShoulderIsItsOwnPressWithTheOtherHeld) {
    struct Case {
        PadButton first, second;
        bool shiftAfter;  // Shift held with the second Tab
    };
    const Case cases[] = {
        {PadButton::RightShoulder, PadButton::LeftShoulder, true},
        {PadButton::LeftShoulder, PadButton::RightShoulder, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::PadButtonName(c.first));
        engine::World w;
        w.input.SetPadButton(0, c.first, true);
        w.Step(kFrame);
        EXPECT_TRUE(w.input.GetKeyDown("Tab"));
        w.Step(kFrame);
        w.input.SetPadButton(0, c.second, true);
        w.Step(kFrame);
        EXPECT_TRUE(w.input.GetKeyDown("Tab"));
        EXPECT_EQ(w.input.GetKey("Left Shift"), c.shiftAfter);
    }
}

// Only the arrows repeat from a platform's own key repeat: a repeated Tab or Escape would
// skip past what the player aimed at.
TEST(Gamepad, APlatformsKeyRepeatRepeatsOnlyTheArrows) {
    engine::World w;
    w.input.SetKey("Left", true);
    w.input.SetKey("Tab", true);
    w.Step(kFrame);
    w.Step(kFrame);
    w.input.RepeatKey("Left");
    w.input.RepeatKey("Tab");
    w.input.RepeatKey("Up");  // not held: no press from nothing
    w.Step(kFrame);
    EXPECT_TRUE(w.input.GetKeyDown("Left"));
    EXPECT_FALSE(w.input.GetKeyUp("Left"));
    EXPECT_FALSE(w.input.GetKeyDown("Tab"));
    EXPECT_FALSE(w.input.GetKeyDown("Up"));
    EXPECT_FALSE(w.input.GetKey("Up"));
}

// The right stick turns the camera and the triggers zoom by amounts that add up to the same
// over a second at any frame rate; inside their dead zones nothing moves.
TEST(Gamepad, RightStickAndTriggersGiveCameraAxesScaledByTheFrameTime) {
    struct Case {
        float rx, ry, lt, rt;
        float orbitX, orbitY, wheel;  // summed over a second (wheel in "Mouse ScrollWheel" units)
    };
    const Case cases[] = {
        {1.0f, 0.0f, 0.0f, 0.0f, 90.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f, 0.0f, 0.0f, -90.0f, 0.0f},
        {0.15f, 0.1f, 0.1f, 0.1f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f},
        {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, -1.0f},
    };
    for (const Case& c : cases)
        for (float dt : {1.0f / 20, 1.0f / 60, 1.0f / 144}) {
            SCOPED_TRACE(std::to_string(1.0f / dt) + " fps");
            engine::World w;
            w.input.SetPadAxis(1, PadAxis::RightX, c.rx);
            w.input.SetPadAxis(1, PadAxis::RightY, c.ry);
            w.input.SetPadAxis(1, PadAxis::LeftTrigger, c.lt);
            w.input.SetPadAxis(1, PadAxis::RightTrigger, c.rt);
            float ox = 0, oy = 0, wheel = 0;
            for (float t = 0; t < 1.0f - 1e-4f; t += dt) {
                w.Step(dt);
                ox += w.input.GetAxis("Orbit X");
                oy += w.input.GetAxis("Orbit Y");
                wheel += w.input.GetAxis("Mouse ScrollWheel");
                EXPECT_EQ(w.input.GetAxis("Mouse X"), 0.0f) << "the stick moves no pointer";
            }
            EXPECT_NEAR(ox, c.orbitX, 0.5f);
            EXPECT_NEAR(oy, c.orbitY, 0.5f);
            EXPECT_NEAR(wheel, c.wheel, 0.01f);
        }
}

// A controller unplugged, or the application going away, lets go of what it held; two
// controllers act as one.
TEST(Gamepad, UnpluggingOrGoingAwayLetsGoAndTwoControllersActAsOne) {
    engine::World w;
    w.input.SetPadButton(0, PadButton::A, true);
    w.input.SetPadButton(1, PadButton::A, true);
    w.input.SetPadAxis(1, PadAxis::LeftX, 1.0f);
    w.Step(kFrame);
    EXPECT_TRUE(w.input.GetKey("Return"));
    EXPECT_TRUE(w.input.GetKey("Right"));
    EXPECT_TRUE(w.input.padConnected());
    w.input.RemovePad(1);
    w.Step(kFrame);
    EXPECT_TRUE(w.input.GetKey("Return")) << "still held on the other";
    EXPECT_TRUE(w.input.GetKeyUp("Right"));

    w.SetAway(1, true);
    w.Step(kFrame);
    EXPECT_TRUE(w.input.GetKeyUp("Return"));
    w.SetAway(1, false);
    w.Step(kFrame);
    EXPECT_FALSE(w.input.GetKey("Return")) << "a button held through the pause is pressed anew, not held";
    w.input.RemovePad(0);
    w.Step(kFrame);
    EXPECT_FALSE(w.input.padConnected());
}

}  // namespace
