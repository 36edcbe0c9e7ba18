// Input: taps against drags, the press lock, two fingers, pinch, wheel, keys and the HUD
// corner.
#include "PlayFixture.h"

#include <cmath>
#include <vector>

using namespace playtest;

namespace {
float& Zoom() { return ProtectCameraFromWallClipState::closestDistance1; }
}  // namespace

class PlayInput : public PlayFixture {
protected:
    void Live() {
        Build();
        AddTile("MJ:0:3:5:10:2:7");
        RunUntilLive();
    }
    void MoveBy(glm::vec2 d) {
        PointerAt(w->input.mousePosition() + d);
        w->Step(kDt);
    }
};

TEST_F(PlayInput, TapSendsTheTileName) {
    Live();
    Tap(Centre());
    ASSERT_EQ(board()->Count("SeledObject"), 1);
    EXPECT_EQ(engine::ArgString(board()->Last("SeledObject")->arg), "MJ:0:3:5:10:2:7");
    EXPECT_FALSE(ps()->MouseDownFlag);
}

// The board holds the shape still from the press of a tap on a tile, before its release;
// a press on the water asks nothing.
TEST_F(PlayInput, APressOnATileHoldsTheShapeBeforeTheRelease) {
    Live();
    Press(Centre());
    EXPECT_EQ(board()->Count("HoldShape"), 1);
    EXPECT_EQ(board()->Count("SeledObject"), 0);
    Release();
    Build();
    RunUntilLive();
    Press(Centre());
    EXPECT_EQ(board()->Count("HoldShape"), 0);
}

TEST_F(PlayInput, TapOnNothingSendsNothing) {
    Build();
    RunUntilLive();
    Tap(Centre());
    EXPECT_EQ(board()->Count("SeledObject"), 0);
}

// A drag turns the camera; a pointer that rests for a tenth of a second stops the turn (a
// finger held on the glass holds the view); lifting it stops it too.
TEST_F(PlayInput, DragTurnsAndStopsWhenHeldStillOrLifted) {
    Live();
    Press(Centre());
    Frames(8);  // past the 0.1 s before a drag can start
    for (int i = 0; i < 3; ++i) MoveBy({20, 0});
    // "Mouse X" is 2.0 per frame: normalised 0.75, a turn rate of 1.9.
    EXPECT_NEAR(FreeLookCamState::RotXVal, 1.9f, 1e-4f);
    EXPECT_TRUE(ps()->MoveingFlag);
    Frames(3);  // a pause between readings keeps the turn smooth
    EXPECT_NEAR(FreeLookCamState::RotXVal, 1.9f, 1e-4f);
    Frames(4);  // held still past a tenth of a second
    EXPECT_EQ(FreeLookCamState::RotXVal, 0.0f);
    EXPECT_TRUE(ps()->MouseDownFlag);
    MoveBy({20, 0});
    EXPECT_NEAR(FreeLookCamState::RotXVal, 1.9f, 1e-4f);
    MoveBy({0, -10});
    EXPECT_NEAR(FreeLookCamState::RotYVal, -0.95f, 1e-4f);
    MoveBy({3000, 0});  // a jump is ignored
    EXPECT_NEAR(FreeLookCamState::RotXVal, 1.9f, 1e-4f);
    Release();
    EXPECT_EQ(FreeLookCamState::RotXVal, 0.0f);
    EXPECT_EQ(FreeLookCamState::RotYVal, 0.0f);
    EXPECT_EQ(board()->Count("SeledObject"), 0);
    EXPECT_FLOAT_EQ(ps()->MoveEnableVal, 0.1f);
}

// A tap that lifts inside the 0.05 s press lock (a touchpad tap, a quick finger) is taken
// when the lock runs out; dropped, the pointer would stay "held" and the next hover would
// turn the camera. The finger of a touch screen taps as the mouse does.
TEST_F(PlayInput, QuickTapsAreTakenWhenThePressLockRunsOut) {
    const struct {
        const char* name;
        bool finger;
        int framesHeld;  // 0: down and up between the same two frames
    } cases[] = {
        {"mouse, within a frame", false, 0}, {"mouse, one frame", false, 1}, {"mouse, two frames", false, 2},
        {"finger, within a frame", true, 0}, {"finger, one frame", true, 1},  {"finger, held", true, 6},
    };
    for (const auto& c : cases) {
        ResetCrossSceneState();
        Live();
        PointerAt(Centre());
        auto down = [&](bool on) {
            if (c.finger) w->input.SetTouches(on ? std::vector<engine::Touch>{{0, Centre()}} : std::vector<engine::Touch>{});
            else w->input.SetButton(0, on);
        };
        down(true);
        for (int i = 0; i < c.framesHeld; ++i) w->Step(kDt);
        down(false);
        Frames(10);
        EXPECT_EQ(board()->Count("SeledObject"), 1) << c.name;
        EXPECT_FALSE(ps()->MouseDownFlag) << c.name;
        EXPECT_EQ(FreeLookCamState::RotXVal, 0.0f) << c.name;
    }
}

TEST_F(PlayInput, TwoFingersBlockPressAndRelease) {
    Live();
    w->input.SetTouches({{0, Centre()}, {1, Centre() + glm::vec2(200, 0)}});
    Tap(Centre());
    EXPECT_FALSE(ps()->MouseDownFlag);
    EXPECT_EQ(board()->Count("SeledObject"), 0);
}

TEST_F(PlayInput, TapInTheHudCornerSelectsNothing) {
    Build();
    AddTile("MJ:0:0:1:0:0:0", {500, 500, 500});  // behind every point of the screen
    RunUntilLive();
    glm::vec2 limit(ps()->PanelLimitPos);
    ASSERT_LT(limit.y, 1080.0f);
    Tap(limit + glm::vec2(5, 5));  // inside the corner, clear of the exit button
    EXPECT_EQ(board()->Count("SeledObject"), 0);
    Tap(limit + glm::vec2(-100, 20));  // left of the corner and of the pause control beside it
    EXPECT_EQ(board()->Count("SeledObject"), 1);
    Tap(limit + glm::vec2(20, -20));
    EXPECT_EQ(board()->Count("SeledObject"), 2);
}

TEST_F(PlayInput, PinchStepsAndStops) {
    struct Case {
        float start;
        std::vector<float> distances;
        std::vector<float> zooms;  // after each reading
    } cases[] = {
        // Opening: a step needs a zoom above 15 before it.
        {15.5f, {100, 110, 120, 130}, {15.5f, 15.035f, 14.58395f, 14.58395f}},
        // Closing: a step needs a zoom below 120 before it.
        {119.0f, {200, 190, 180}, {119.0f, 122.57f, 122.57f}},
        // Changes of 1.85 px or less neither step nor move the reference.
        {20.0f, {100, 101.5f, 103}, {20.0f, 20.0f, 19.4f}},
    };
    for (const Case& c : cases) {
        ResetCrossSceneState();
        Live();
        Zoom() = c.start;
        for (size_t i = 0; i < c.distances.size(); ++i) {
            glm::vec2 mid = Centre();
            w->input.SetTouches({{0, mid}, {1, mid + glm::vec2(c.distances[i], 0)}});
            Frames(1);
            EXPECT_NEAR(Zoom(), c.zooms[i], 1e-3f) << "start " << c.start << " reading " << i;
        }
        w->input.SetTouches({});
        Frames(1);
        EXPECT_FALSE(ps()->ScrZoom);
    }
}

TEST_F(PlayInput, WheelAndPageKeysStopAtTheirBounds) {
    struct Case {
        const char* key;  // nullptr: the wheel
        float wheel, start, low, high;
    } cases[] = {
        {"PageUp", 0, 8.5f, 8.0f * 0.992f, 8.0f},
        {"PageDown", 0, 199.0f, 200.0f, 201.6f},
        {nullptr, 1, 8.5f, 8.0f * 0.992f, 8.0f},
        {nullptr, -1, 199.0f, 200.0f, 201.6f},
    };
    for (const Case& c : cases) {
        ResetCrossSceneState();
        Live();
        float before = c.start;
        for (int round = 0; round < 3; ++round) {
            Zoom() = before;
            if (c.key) {
                Key(c.key);
            } else {
                w->input.AddWheel(c.wheel);
                Frames(1);
            }
            Seconds(0.5f);
            before = Zoom();
        }
        EXPECT_GE(Zoom(), c.low) << (c.key ? c.key : "wheel") << " " << c.wheel;
        EXPECT_LE(Zoom(), c.high) << (c.key ? c.key : "wheel") << " " << c.wheel;
    }
}

// A trigger zooms as fast as it is pressed: fully down as ten wheel notches a second, half
// down (past its dead zone of 0.15) by its share of that.
TEST_F(PlayInput, ATriggerZoomsAsFastAsItIsPressed) {
    struct Case {
        engine::PadAxis trigger;
        float value, notchesPerSecond;  // negative: zooming out
    } cases[] = {
        {engine::PadAxis::RightTrigger, 1.0f, 10.0f},
        {engine::PadAxis::RightTrigger, 0.575f, 5.0f},
        {engine::PadAxis::LeftTrigger, 0.575f, -5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ResetCrossSceneState();
        Live();
        Zoom() = 100.0f;
        w->input.SetPadAxis(0, c.trigger, c.value);
        Seconds(0.5f);
        w->input.SetPadAxis(0, c.trigger, 0.0f);
        Frames(1);
        // A notch is 0.15 s of the smooth zoom's 0.992 (or 1.008 out) a 60th of a second.
        const float notches = std::fabs(c.notchesPerSecond) * 0.5f;
        const float want = 100.0f * std::pow(c.notchesPerSecond > 0 ? 0.992f : 1.008f, 9.0f * notches);
        EXPECT_NEAR(Zoom(), want, want * 0.03f);
    }
}

TEST_F(PlayInput, KeysSendTheirMessages) {
    Live();
    Key("Q");
    Key("W");
    Key("E");
    std::vector<int> sprites;
    for (auto& m : board()->msgs)
        if (m.name == "SetChangeSprite") sprites.push_back(engine::ArgInt(m.arg));
    // Each key acts in every GUI pass of its frame (two here).
    EXPECT_EQ(sprites, (std::vector<int>{20, 20, 15, 15, 10, 10}));

    Key("Tab");
    Key("Tab");  // within the 0.3 s lock
    EXPECT_EQ(board()->Count("FindShape"), 1);
    EXPECT_EQ(engine::ArgInt(board()->Last("FindShape")->arg), -2);
    Seconds(0.4f);

    // Shift+Tab goes back round the groups that still have tiles: from slot 0, over the
    // empty slot 2, to slot 1.
    MakeCubeState::CardStyleMax = 3;
    MakeCubeState::EveryCardAmount[0] = 4;
    MakeCubeState::EveryCardAmount[1] = 6;
    MakeCubeState::EveryCardAmount[2] = 0;
    MakeCubeState::TouchLocShape = 0;
    w->input.SetKey("Left Shift", true);
    Key("Tab");
    w->input.SetKey("Left Shift", false);
    EXPECT_EQ(board()->Count("FindShape"), 2);
    EXPECT_EQ(engine::ArgInt(board()->Last("FindShape")->arg), 1);
    Seconds(0.4f);

    // The turn sensitivity is Ctrl with Up and Down (the arrows alone walk the tile cursor).
    Key("Up");
    EXPECT_EQ(ps()->MouseMoveScale, 1.0f);
    w->input.SetKey("Left Ctrl", true);
    Key("Up");
    w->input.SetKey("Left Ctrl", false);
    EXPECT_NEAR(ps()->MouseMoveScale, 1.1f, 1e-5f);
    Key("Home");
    EXPECT_EQ(ps()->MouseMoveScale, 1.0f);
}

// A press that lands on a HUD control belongs to it, enabled or not: held past the press
// lock (still, or moved a little) and released, it neither taps the tile behind it nor
// turns the camera.
TEST_F(PlayInput, APressOnAControlNeverReachesTheBoard) {
    const struct {
        const char* control;
        bool disabled, moves;
    } cases[] = {
        {"FishStyles/FishStyle0", false, false}, {"FishStyles/FishStyle1", false, true},
        {"ButtonHint", false, true},  {"ButtonHint", true, false}, {"ButtonHint", true, true},
        {"ButtonReshuffle", false, true}, {"ButtonNextShape", false, true}, {"ButtonExit", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.control << (c.disabled ? " disabled" : "") << (c.moves ? " moved" : ""));
        ResetCrossSceneState();
        Build();
        AddTile("MJ:0:0:1:0:0:0", {500, 500, 500});  // behind every point of the screen
        RunUntilLive();
        MakeCubeState::CardStyleMax = 2;  // two shape slots
        MakeCubeState::EveryCardAmount[0] = MakeCubeState::EveryCardAmount[1] = 8;
        PlayScriptState::CardStyleStatus = 1;
        if (c.disabled) PlayScriptState::HintCount = 0;
        Frames(1);
        ASSERT_EQ(Ui(c.control)->GetComponent<engine::Button>()->interactable, !c.disabled);
        engine::Rect r = Ui(c.control)->GetComponent<engine::UIRect>()->ScreenRect();
        Press({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
        Frames(20);  // past the press lock and the time a drag needs
        for (int i = 0; i < 5; ++i) {
            if (c.moves) MoveBy({4, 3});
            else Frames(1);
            EXPECT_EQ(FreeLookCamState::RotXVal, 0.0f);
            EXPECT_EQ(FreeLookCamState::RotYVal, 0.0f);
        }
        Release();
        Frames(30);
        EXPECT_EQ(board()->Count("SeledObject"), 0);
        EXPECT_FALSE(ps()->MouseDownFlag);
    }
}

// Only a held pointer turns the camera: a mouse hovering after a button click, or after a
// release that came while a key's lock-out kept the press handling away, turns nothing.
TEST_F(PlayInput, HoverNeverTurnsTheCamera) {
    const struct {
        const char* name;
        const char* control;  // clicked as a player clicks; nullptr: a press on the board
    } cases[] = {
        {"after Next shape", "ButtonNextShape"},
        {"after Hint", "ButtonHint"},
        {"after Reshuffle", "ButtonReshuffle"},
        {"after a release under Tab's lock-out", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetCrossSceneState();
        Live();
        MakeCubeState::CardSeledAmount = 10;  // the hint and reshuffle buttons act
        if (c.control) {
            engine::Rect r = Ui(c.control)->GetComponent<engine::UIRect>()->ScreenRect();
            Press({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
            Frames(8);
            Release();
        } else {
            Press(Centre());
            Frames(8);
            Key("Tab");
            Release();
        }
        PointerAt(Centre());
        Frames(1);
        for (int i = 0; i < 40; ++i) {
            MoveBy({8, 5});
            ASSERT_EQ(FreeLookCamState::RotXVal, 0.0f) << "frame " << i;
            ASSERT_EQ(FreeLookCamState::RotYVal, 0.0f) << "frame " << i;
        }
    }
}

// A controller's right stick turns the camera with no press, as a drag of the same size
// does, in step with the frame time; letting it go stops the turn.
TEST_F(PlayInput, AControllersRightStickTurnsTheCameraWithNoPress) {
    Live();
    w->input.SetPadAxis(0, engine::PadAxis::RightX, 1.0f);
    Frames(1);
    // A full push is 1.5 of "Mouse X" a 60th of a second.
    EXPECT_NEAR(FreeLookCamState::RotXVal, 1.5f * 0.95f * kDt * 60.0f, 1e-4f);
    EXPECT_EQ(FreeLookCamState::RotYVal, 0.0f);
    w->input.SetPadAxis(0, engine::PadAxis::RightX, 0.0f);
    w->input.SetPadAxis(0, engine::PadAxis::RightY, -1.0f);
    Frames(1);
    EXPECT_EQ(FreeLookCamState::RotXVal, 0.0f);
    EXPECT_NEAR(FreeLookCamState::RotYVal, -1.5f * 0.95f * kDt * 60.0f, 1e-4f);
    EXPECT_EQ(board()->Count("SeledObject"), 0);
    w->input.SetPadAxis(0, engine::PadAxis::RightX, 0.1f);  // inside the dead zone
    w->input.SetPadAxis(0, engine::PadAxis::RightY, 0.0f);
    Frames(1);
    EXPECT_EQ(FreeLookCamState::RotXVal, 0.0f);
    EXPECT_EQ(FreeLookCamState::RotYVal, 0.0f);
}
