// The render scale a slow device draws the scene at, chosen from frame times.
#include "engine/Render.h"

#include <gtest/gtest.h>

namespace {

using engine::RenderScale;

constexpr float kPaced = 16.7f;  // a frame that kept to 60 a second, pacing included

// Feeds whole windows of frames of one length; the scale after the last.
float Windows(RenderScale& s, int windows, float ms) {
    float scale = s.scale();
    for (int i = 0; i < windows * RenderScale::kWindow; ++i) scale = s.Frame(ms);
    return scale;
}

TEST(RenderScale, FramesWithinBudgetAndLoneSpikesKeepFullScale) {
    RenderScale s;
    EXPECT_FLOAT_EQ(Windows(s, 20, kPaced), 1.0f);
    // A scene change's long frame or two in every window: the median is what counts.
    for (int i = 0; i < 10 * RenderScale::kWindow; ++i) s.Frame(i % RenderScale::kWindow < 3 ? 200.0f : kPaced);
    EXPECT_FLOAT_EQ(s.scale(), 1.0f);
}

TEST(RenderScale, SlowFramesStepDownByTheOverrunAndStopAtTheFloor) {
    struct Case {
        float ms;
        float after;  // the scale after one window
    } cases[] = {
        {19.0f, 0.9f},   // just over: one step
        {33.4f, 0.7f},   // half the frame rate: about half the pixels
        {100.0f, RenderScale::kFloor},
    };
    for (const Case& c : cases) {
        RenderScale s;
        EXPECT_NEAR(Windows(s, 1, c.ms), c.after, 1e-4f) << c.ms;
        EXPECT_NEAR(Windows(s, 10, c.ms), RenderScale::kFloor, 1e-4f) << c.ms << " never below the floor";
    }
}

TEST(RenderScale, StepsBackUpAfterASpellWithinBudgetAndWaitsLongerWhenThatWasTooMuch) {
    RenderScale s;
    Windows(s, 1, 19.0f);
    ASSERT_NEAR(s.scale(), 0.9f, 1e-4f);
    EXPECT_NEAR(Windows(s, RenderScale::kFirstWait - 1, kPaced), 0.9f, 1e-4f) << "not before the wait is over";
    EXPECT_NEAR(Windows(s, 1, kPaced), 1.0f, 1e-4f);
    // Full scale is too slow again: down, and the next try waits twice as long.
    EXPECT_NEAR(Windows(s, 1, 19.0f), 0.9f, 1e-4f);
    EXPECT_NEAR(Windows(s, 2 * RenderScale::kFirstWait - 1, kPaced), 0.9f, 1e-4f);
    EXPECT_NEAR(Windows(s, 1, kPaced), 1.0f, 1e-4f);
}

}  // namespace
