// The render scale a slow device draws the scene at, chosen from frame times.
#include "engine/Render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

// A device whose frame costs a fixed part plus its pixels (about the square of the scale),
// held to 60 frames a second at best.
struct Device {
    float fixedMs, pixelsMs;  // the pixels' share at full scale
    float Frame(float scale) const { return std::max(kPaced, fixedMs + pixelsMs * scale * scale); }
};

// Runs windows of frames on a device, each frame at the scale the last one chose; the lowest
// scale seen.
float RunOn(RenderScale& s, int windows, const Device& d) {
    float lowest = s.scale();
    for (int i = 0; i < windows * RenderScale::kWindow; ++i) lowest = std::min(lowest, s.Frame(d.Frame(s.scale())));
    return lowest;
}

TEST(RenderScale, ASlowDeviceSettlesWhereItsFramesFitAndNoLower) {
    struct Case {
        const char* what;
        Device device;
        float settles;  // the scale most of a long run is drawn at
    } cases[] = {
        {"fast enough", {4.0f, 10.0f}, 1.0f},
        {"a little slow: not worth scaling the picture up", {4.0f, 16.0f}, 1.0f},
        {"slow in its pixels", {4.0f, 20.0f}, 0.8f},
        {"half the frame rate in its pixels", {4.0f, 30.0f}, RenderScale::kFloor},
        {"far too slow: the floor", {10.0f, 90.0f}, RenderScale::kFloor},
    };
    for (const Case& c : cases) {
        RenderScale s;
        RunOn(s, 10, c.device);
        EXPECT_NEAR(s.scale(), c.settles, RenderScale::kStep + 1e-4f) << c.what << ": there, or trying a step up";
        // Later tries to step up come back at once and wait longer each time: most of the
        // frames stay at the scale that fits.
        int at = 0, frames = 200 * RenderScale::kWindow;
        float lowest = s.scale();
        for (int i = 0; i < frames; ++i) {
            float scale = s.Frame(c.device.Frame(s.scale()));
            lowest = std::min(lowest, scale);
            at += std::abs(scale - c.settles) < 1e-4f;
        }
        EXPECT_GT(at, frames * 9 / 10) << c.what;
        EXPECT_GE(lowest, c.settles - RenderScale::kStep - 1e-4f) << c.what << " never more than a step below";
        EXPECT_GE(lowest, RenderScale::kFloor - 1e-4f) << c.what;
    }
}

TEST(RenderScale, FewerPixelsThatBuyNothingAreTakenBack) {
    // The frame is bound by what does not shrink with the scale (triangles, the UI, a busy
    // machine): one step down is tried, gives nothing, and the picture goes back to sharp.
    RenderScale s;
    const Device bound{22.0f, 2.0f};
    float lowest = RunOn(s, 6, bound);
    EXPECT_LT(lowest, 1.0f) << "a step down was tried";
    EXPECT_FLOAT_EQ(s.scale(), 1.0f);
    EXPECT_FLOAT_EQ(RunOn(s, RenderScale::kLongestWait - 8, bound), 1.0f) << "and not tried again for a long while";
}

TEST(RenderScale, AScaledPictureDearerThanFullScaleGoesBackToIt) {
    // A scaled picture pays for its scaling up (on a software rasteriser a full-screen pass
    // as dear as the backdrop). In a level's opening shot, close to the tiles, fewer pixels
    // pay; once the camera has drawn back they do not, and full scale is cheaper again.
    struct Scaled {
        Device device;
        float upscaleMs;
        float Frame(float scale) const { return device.Frame(scale) + (scale < 1.0f ? upscaleMs : 0.0f); }
    };
    const Scaled opening{{8.0f, 20.0f}, 3.0f}, after{{15.0f, 2.5f}, 3.0f};
    RenderScale s;
    float lowest = 1.0f;
    for (int i = 0; i < 12 * RenderScale::kWindow; ++i) lowest = std::min(lowest, s.Frame(opening.Frame(s.scale())));
    EXPECT_LT(lowest, 0.75f) << "the opening shot stepped down";
    int full = 0, frames = 150 * RenderScale::kWindow;
    for (int i = 0; i < frames; ++i) full += s.Frame(after.Frame(s.scale())) >= 1.0f;
    EXPECT_GT(full, frames * 95 / 100) << "back at full scale soon after, and it stays";
    EXPECT_FLOAT_EQ(s.scale(), 1.0f);
}

TEST(RenderScale, APassingHeavyWindowDoesNotStepDown) {
    // A level's opening shot close to the tiles, or a burst of load elsewhere: half a second
    // over budget, then back within it; and a frame only a little over budget, however long.
    RenderScale s;
    Windows(s, 1, 40.0f);
    EXPECT_FLOAT_EQ(Windows(s, 4, kPaced), 1.0f);
    EXPECT_FLOAT_EQ(Windows(s, 20, RenderScale::kOverMs + 1.0f), 1.0f);
    // Windows over in a row are a slow device: a step by what the overrun asks.
    Windows(s, RenderScale::kLeaveFullWindows - 1, 33.4f);
    EXPECT_FLOAT_EQ(s.scale(), 1.0f);
    Windows(s, 1, 33.4f);
    EXPECT_NEAR(s.scale(), 0.7f, 1e-4f);
}

}  // namespace
