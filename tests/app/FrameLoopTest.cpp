// The frame body both mains share: pacing to at most 60 frames a second whatever drives
// the frames, the script's end, the frame time, and the first-frame line of each scene.
#include "app/FrameLoop.h"
#include "app/ScriptRunner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Display ticks at hz for one second, each jittered by up to jitter seconds: frames stepped.
int FramesInASecond(double hz, double jitter) {
    app::FramePacer p;
    int frames = 0;
    const int ticks = static_cast<int>(std::lround(hz * 10.0));
    for (int i = 0; i < ticks; ++i) {
        double t = 100.0 + i / hz + ((i * 7919) % 13 - 6) / 6.0 * jitter;
        if (p.Due(t)) ++frames;
    }
    return frames;
}

TEST(FramePacer, StepsAtMostSixtyTimesASecondWhateverTheDisplay) {
    struct Case {
        double hz, jitter;
        int least, most;  // frames stepped over ten seconds
    };
    const Case cases[] = {
        {60.0, 0.0, 600, 600},    {60.0, 0.0015, 598, 600}, {59.94, 0.0, 599, 599},
        {120.0, 0.0, 600, 600},   {120.0, 0.001, 595, 600}, {144.0, 0.0, 570, 600},
        {240.0, 0.0, 600, 600},   {30.0, 0.0, 300, 300},    {75.0, 0.0, 560, 600},
    };
    for (const Case& c : cases) {
        int n = FramesInASecond(c.hz, c.jitter);
        EXPECT_GE(n, c.least) << c.hz << " Hz, jitter " << c.jitter;
        EXPECT_LE(n, c.most) << c.hz << " Hz, jitter " << c.jitter;
    }
}

TEST(FramePacer, AStallStartsTheCountAgainRatherThanHurrying) {
    app::FramePacer p;
    EXPECT_TRUE(p.Due(10.0));
    EXPECT_FALSE(p.Due(10.005));
    EXPECT_TRUE(p.Due(10.5)) << "after a stall";
    EXPECT_FALSE(p.Due(10.51)) << "no burst of catch-up frames";
    EXPECT_TRUE(p.Due(10.5 + 1.0 / 60.0));

    // A sleeping loop waits out the rest of the 60th, and not at all when late.
    app::FramePacer s;
    EXPECT_NEAR(s.Wait(1.0), 1.0 / 60.0, 1e-9);
    EXPECT_NEAR(s.Wait(1.01), 1.0 / 30.0 - 0.01, 1e-9);
    EXPECT_EQ(s.Wait(2.0), 0.0);
    EXPECT_NEAR(s.Wait(2.001), 1.0 / 60.0 - 0.001, 1e-9);
}

class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.log.Capture(true);
        w.log.SetSink([](const std::string&) {});
        w.RegisterScene("A", [](engine::World&) {});
        w.RegisterScene("B", [](engine::World&) {});
        w.LoadSceneNow("A");
    }
    // The log's first-frame lines, in order.
    std::vector<std::string> FirstFrameLines() const {
        std::vector<std::string> firsts;
        for (auto& l : w.log.lines())
            if (l.find("first frame") != std::string::npos) firsts.push_back(l);
        return firsts;
    }
    engine::World w;
};

TEST_F(FrameLoopTest, RealFrameTimeIsCappedAndHeadlessTakesTheFixedStep) {
    app::FrameLoop window(w, nullptr, {false, 1.0f / 60.0f, true});
    window.Step(5.0);
    EXPECT_FLOAT_EQ(w.time.unscaledDeltaTime, 1.0f / 60.0f) << "the first frame has no time before it";
    window.Step(5.02);
    EXPECT_NEAR(w.time.unscaledDeltaTime, 0.02f, 1e-5f);
    window.Step(9.0);
    EXPECT_FLOAT_EQ(w.time.unscaledDeltaTime, 0.1f) << "a stall does not jump the game";

    // The launch is the first frame's time, and runs into the second (the first one's
    // presentation, the sound device), so the launch screen's count runs from the player's
    // start; within reason, and never less than a frame. The third frame is capped again.
    struct Launch {
        double launchedAt, firstAt, secondAt;
        float first, second;
    };
    const Launch launches[] = {
        {2.0, 2.3, 2.32, 0.3f, 0.02f},
        {2.0, 2.001, 2.3, 1.0f / 60.0f, 0.299f},
        {2.0, 7.0, 9.0, 1.0f, 1.0f},
    };
    for (const Launch& l : launches) {
        app::FrameLoop launched(w, nullptr, {false, 1.0f / 60.0f, true, l.launchedAt});
        launched.Step(l.firstAt);
        EXPECT_NEAR(w.time.unscaledDeltaTime, l.first, 1e-5f) << "first frame at " << l.firstAt;
        launched.Step(l.secondAt);
        EXPECT_NEAR(w.time.unscaledDeltaTime, l.second, 1e-5f) << "second frame at " << l.secondAt;
        launched.Step(l.secondAt + 0.5);
        EXPECT_FLOAT_EQ(w.time.unscaledDeltaTime, 0.1f);
    }

    app::FrameLoop headless(w, nullptr, {true, 0.25f, false, 0.0});
    headless.Step(0.0);
    headless.Step(100.0);
    EXPECT_FLOAT_EQ(w.time.unscaledDeltaTime, 0.25f);
    EXPECT_EQ(w.frameTimes().size(), 14u) << "every frame's cost is recorded for stats";
}

TEST_F(FrameLoopTest, EachSceneLogsItsFirstShownFrameOnce) {
    app::FrameLoop loop(w, nullptr, {false, 1.0f / 60.0f, true});
    loop.Step(0.0);
    loop.Shown(812);
    loop.Step(0.1);
    loop.Shown(900);
    w.LoadScene("B");
    EXPECT_FALSE(loop.SceneTookOver());
    loop.Step(0.2);  // B takes over at the end of this step: the frame on screen is still A's
    EXPECT_TRUE(loop.SceneTookOver()) << "a window need not show A's last frame";
    loop.Shown(1500);
    loop.Step(0.3);  // B's own first frame
    EXPECT_FALSE(loop.SceneTookOver());
    loop.Shown(1600);
    const std::vector<std::string> firsts = FirstFrameLines();
    ASSERT_EQ(firsts.size(), 2u);
    EXPECT_EQ(firsts[0], "scene A: first frame 812 ms after launch");
    EXPECT_EQ(firsts[1], "scene B: first frame 1600 ms after launch");

    app::FrameLoop unseen(w, nullptr, {true, 1.0f / 60.0f, false});
    unseen.Shown(5);
    EXPECT_EQ(w.log.lines().size(), 2u) << "nothing is shown, so no frame is first";
}

TEST_F(FrameLoopTest, AFrameHandedToTheScreenIsShownByTheNextStep) {
    // A display whose swap is left to the start of the next frame's draw: a frame handed over
    // reaches the screen during the step after it, and is logged then, not when handed.
    app::FrameLoop loop(w, nullptr, {false, 1.0f / 60.0f, true});
    loop.Step(0.0);
    ASSERT_TRUE(loop.FirstOfScene());
    loop.Shown(300);  // a scene's first frame is shown at once
    loop.Step(0.1);
    EXPECT_FALSE(loop.FirstOfScene());
    loop.Handed();
    loop.Step(0.2);
    loop.ShownHanded(500);
    w.LoadScene("B");
    loop.Step(0.3);  // B takes over: A's last frame is not handed
    ASSERT_TRUE(loop.SceneTookOver());
    loop.Step(0.4);
    loop.ShownHanded(600);  // nothing was handed: no line
    ASSERT_TRUE(loop.FirstOfScene());
    loop.Handed();  // as if B's first frame were handed over rather than shown at once
    loop.Step(0.5);
    loop.ShownHanded(700);
    const std::vector<std::string> firsts = FirstFrameLines();
    ASSERT_EQ(firsts.size(), 2u);
    EXPECT_EQ(firsts[0], "scene A: first frame 300 ms after launch");
    EXPECT_EQ(firsts[1], "scene B: first frame 700 ms after launch") << "logged when on screen";
}

TEST_F(FrameLoopTest, AScriptEndsTheRunWithItsStatus) {
    struct Case {
        const char* text;
        bool headless;
        bool goesOn;  // after the script has run out
        int status;
    };
    const Case cases[] = {
        {"frames 1\n", true, false, app::kScriptOk},
        {"frames 1\n", false, true, app::kScriptOk},  // a window plays on after its script
        {"frames 1\nquit\n", false, false, app::kScriptOk},
        {"expect scene == B\n", false, false, app::kScriptExpectFailed},
    };
    for (const Case& c : cases) {
        app::ScriptRunner runner;
        std::string err;
        ASSERT_TRUE(runner.LoadText("t.script", c.text, err)) << err;
        app::FrameLoop loop(w, &runner, {c.headless, 1.0f / 60.0f, false});
        bool goesOn = true;
        for (int i = 0; i < 5 && goesOn; ++i) {
            goesOn = loop.Script();
            if (goesOn) loop.Step(i / 60.0);
        }
        EXPECT_EQ(goesOn, c.goesOn) << c.text;
        EXPECT_EQ(loop.exitStatus(), c.status) << c.text;
        if (c.status != app::kScriptOk) {
            EXPECT_NE(loop.message().find("t.script"), std::string::npos) << loop.message();
        }
    }
}

}  // namespace
