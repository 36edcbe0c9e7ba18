// The free part of the screen and the distance that frames points in it.
#include "play/CameraFraming.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FreeRect, LargestClearRectangleForTheShape) {
    const glm::vec2 screen(1000, 600);
    const struct {
        const char* what;
        std::vector<engine::Rect> blocked;
        float shape;
        engine::Rect want;
    } cases[] = {
        {"nothing in the way: the screen", {}, 1.0f, {0, 0, 1000, 600}},
        {"a top bar and a bottom bar", {{0, 550, 1000, 50}, {0, 0, 1000, 60}}, 1.5f, {0, 60, 1000, 490}},
        {"a strip down the left", {{0, 0, 100, 600}}, 1.0f, {100, 0, 900, 600}},
        // A wide picture takes the wide band under a card rather than the tall side gap.
        {"a card across the top middle", {{200, 400, 600, 200}}, 3.0f, {0, 0, 1000, 400}},
        // A tall picture takes the tall room beside a box in the lower middle.
        {"a box low and left of the middle", {{200, 0, 400, 300}}, 0.4f, {600, 0, 400, 600}},
    };
    for (const auto& c : cases) {
        const engine::Rect r = play::LargestClearRect(screen, c.blocked, c.shape);
        EXPECT_FLOAT_EQ(r.x, c.want.x) << c.what;
        EXPECT_FLOAT_EQ(r.y, c.want.y) << c.what;
        EXPECT_FLOAT_EQ(r.w, c.want.w) << c.what;
        EXPECT_FLOAT_EQ(r.h, c.want.h) << c.what;
    }
}

// Points framed from the distance found are drawn inside the rectangle, touching it.
TEST(FreeRect, FitDistanceDrawsThePointsInsideTheRectangle) {
    play::FramingView view;
    view.screen = {1280, 720};
    view.fovY = 24.0f;
    const std::vector<glm::vec3> points = {{-3, -1, -2}, {4, 2, 1}, {0, 3, 3}, {-2, -2, 2}};
    for (const engine::Rect into : {engine::Rect{0, 0, 1280, 720}, engine::Rect{300, 100, 600, 400},
                                    engine::Rect{700, 50, 500, 300}}) {
        const float d = play::FitDistance(points, view, into);
        const glm::vec2 c = play::RectCentreNdc(into, view.screen);
        const float ty = std::tan(glm::radians(view.fovY) * 0.5f), tx = ty * 1280.0f / 720.0f;
        // The camera stands d behind the pivot, shifted so that the pivot is drawn at c.
        const glm::vec3 eye(-c.x * d * tx, -c.y * d * ty, -d);
        float widest = 0.0f;
        for (const glm::vec3& p : points) {
            const glm::vec3 rel = p - eye;
            const glm::vec2 px((rel.x / (rel.z * tx) + 1.0f) * 640.0f, (rel.y / (rel.z * ty) + 1.0f) * 360.0f);
            EXPECT_GE(px.x, into.x - 0.5f);
            EXPECT_LE(px.x, into.x + into.w + 0.5f);
            EXPECT_GE(px.y, into.y - 0.5f);
            EXPECT_LE(px.y, into.y + into.h + 0.5f);
            widest = std::max({widest, std::abs(px.x - (into.x + into.w * 0.5f)) / (into.w * 0.5f),
                               std::abs(px.y - (into.y + into.h * 0.5f)) / (into.h * 0.5f)});
        }
        EXPECT_NEAR(widest, play::kFitShare, 0.01f) << "the nearest such distance, less the margin";
    }
}

}  // namespace
