// Sampling, queries, end modes, placement and change notification of the Bézier path.
#include "engine/BezierPath.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::BezierPath;
using engine::PathEndMode;

namespace {

// Tests BezierPath as a component on a world object: anchors go in through SetAnchors or
// SetPoints, and positions, rotations and closest distances come out by distance along the curve.
// Most expected values come from simple geometry, such as circles and straight lines. Later tests
// move the carrier object, feed in degenerate paths, and check that subscribers and the lifetime
// token follow changes and destruction.
constexpr float kPi = 3.14159265358979f;

// The points start on +X and turn towards +Z. The last one stops a step short of the first, so the
// closed flag has to supply the final span; repeating the first point would add a zero-length one.
std::vector<glm::vec3> CircleAnchors(float r, int n, float y = 0.0f) {
    std::vector<glm::vec3> out;
    for (int i = 0; i < n; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        out.push_back({r * std::cos(a), y, r * std::sin(a)});
    }
    return out;
}

// The members depend on their order: the world has to exist before the carrier, and the carrier
// before the path. Both pointers refer to things the world manages and are not deleted here.
struct PathFixture : ::testing::Test {
    engine::World w;
    engine::GameObject* carrier = w.Create("Path");
    BezierPath* path = carrier->AddComponent<BezierPath>();
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST_F(PathFixture, VerticesAreEvenlySpacedOnCurvedOpenAndClosedPaths) {
    struct Case { std::vector<glm::vec3> anchors; bool closed; };
    const Case cases[] = {
        {CircleAnchors(2.0f, 8, 0.3f), true},
        {{{0, 0, 0}, {3, 1, 4}, {-2, 0, 7}, {5, -1, 9}}, false},  // an S with unequal spans
    };
    for (const auto& c : cases) {
        path->SetAnchors(c.anchors, c.closed);
        const auto& v = path->LocalVertices();
        ASSERT_GT(v.size(), 50u);
        // The first gap is the yardstick: it may differ from the requested spacing by a tenth, but
        // the other gaps must match it within one percent.
        float first = glm::length(v[1] - v[0]);
        EXPECT_NEAR(first, path->vertexSpacing(), 0.1f * path->vertexSpacing());
        for (std::size_t i = 1; i < v.size(); ++i)
            EXPECT_NEAR(glm::length(v[i] - v[i - 1]), first, 0.01f * first) << "vertex " << i;
        // A closed path repeats its first vertex exactly at the end, and an open one does not.
        EXPECT_EQ(v.front() == v.back(), c.closed);
    }
}

TEST_F(PathFixture, AutomaticControlsThroughCircleAnchorsGiveACircle) {
    path->SetAnchors(CircleAnchors(3.0f, 8), true);
    // The circumference is about 18.85, so one percent allows about 0.19. A quarter of the length
    // reaches the third of eight anchors, at 90 degrees, which is (0, 0, 3).
    EXPECT_NEAR(path->Length(), 2.0f * kPi * 3.0f, 0.01f * 2.0f * kPi * 3.0f);
    for (const auto& p : path->LocalVertices()) EXPECT_NEAR(glm::length(p), 3.0f, 0.03f);
    // Every anchor lies on the curve at its share of the length.
    ExpectNear(path->PointAtDistance(path->Length() / 4.0f), {0, 0, 3}, 0.05f);
}

TEST_F(PathFixture, EndModesMapDistancesOnAStraightPath) {
    path->SetAnchors({{0, 0, 0}, {10, 0, 0}}, false);
    ASSERT_NEAR(path->Length(), 10.0f, 1e-3f);
    struct Case { PathEndMode mode; float d; float x; };
    // Loop adds or removes whole lengths: -22.5 + 30 = 7.5. Reverse runs there and back with a
    // period of 20: 12.5 gives 20 - 12.5 = 7.5, and 22.5 gives 2.5. Stop clamps to the ends. The
    // two non-finite inputs give the start.
    const Case cases[] = {
        {PathEndMode::Loop, 2.5f, 2.5f},     {PathEndMode::Loop, 12.5f, 2.5f},
        {PathEndMode::Loop, -2.5f, 7.5f},    {PathEndMode::Loop, -22.5f, 7.5f},
        {PathEndMode::Reverse, 12.5f, 7.5f}, {PathEndMode::Reverse, -2.5f, 2.5f},
        {PathEndMode::Reverse, 22.5f, 2.5f}, {PathEndMode::Stop, 12.5f, 10.0f},
        {PathEndMode::Stop, -2.5f, 0.0f},    {PathEndMode::Stop, NAN, 0.0f},
        {PathEndMode::Loop, INFINITY, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " d " << c.d);
        ExpectNear(path->PointAtDistance(c.d, c.mode), {c.x, 0, 0}, 2e-3f);
    }
    // The follower's default is the first value.
    EXPECT_EQ(static_cast<int>(PathEndMode::Loop), 0);
}

TEST_F(PathFixture, NegativeDistancesWrapAroundALoop) {
    path->SetAnchors(CircleAnchors(2.0f, 6, 1.0f), true);
    const float len = path->Length();
    for (float d : {0.3f, 1.7f, 5.0f, 11.0f}) {
        ExpectNear(path->PointAtDistance(-d), path->PointAtDistance(len - std::fmod(d, len)), 1e-3f);
        ExpectNear(path->PointAtDistance(d + 3.0f * len), path->PointAtDistance(d), 1e-3f);
    }
    // Distance 0 is the first anchor and the seam is continuous.
    ExpectNear(path->PointAtDistance(0.0f), {2, 1, 0}, 1e-4f);
    // The step across the seam is 0.001 long, so the tolerance must be larger than that.
    ExpectNear(path->PointAtDistance(len - 1e-3f), path->PointAtDistance(0.0f), 5e-3f);
}

TEST_F(PathFixture, RotationFacesAlongThePathWithUpKept) {
    // Straight along +X: forward is +X, up stays up.
    path->SetAnchors({{0, 0, 0}, {10, 0, 0}}, false);
    glm::quat q = path->RotationAtDistance(4.0f);
    ExpectNear(q * glm::vec3(0, 0, 1), {1, 0, 0}, 1e-4f);
    ExpectNear(q * glm::vec3(0, 1, 0), {0, 1, 0}, 1e-4f);

    // Round a flat loop: forward follows the travel direction, up never tilts, the seam matches.
    path->SetAnchors(CircleAnchors(3.0f, 8), true);
    const float len = path->Length();
    // 37 steps share no factor with the 8 anchors, so after the start the samples fall between
    // anchors, where the curve is interpolated.
    for (float d = 0.0f; d < len; d += len / 37.0f) {
        glm::quat r = path->RotationAtDistance(d);
        // The travel direction is measured from two points on either side of d, independently of
        // the rotation code. At d = 0 the first of them wraps round to the end of the loop.
        glm::vec3 travel = glm::normalize(path->PointAtDistance(d + 0.01f) - path->PointAtDistance(d - 0.01f));
        ExpectNear(r * glm::vec3(0, 0, 1), travel, 0.01f);
        ExpectNear(r * glm::vec3(0, 1, 0), {0, 1, 0}, 1e-3f);
    }
    glm::quat a = path->RotationAtDistance(0.0f), b = path->RotationAtDistance(len - 1e-3f);
    // A quaternion and its negative are the same rotation, hence the absolute value. 0.9999 allows
    // a turn of about 1.6 degrees.
    EXPECT_GT(std::fabs(glm::dot(a, b)), 0.9999f);
}

TEST_F(PathFixture, ClimbingLoopPitchesButNeverBanks) {
    std::vector<glm::vec3> anchors = CircleAnchors(2.0f, 8);
    // With an even number of anchors the heights also alternate across the seam, from +0.6 at the
    // last to -0.6 at the first.
    for (std::size_t i = 0; i < anchors.size(); ++i) anchors[i].y = (i % 2 ? 0.6f : -0.6f);
    path->SetAnchors(anchors, true);
    const float len = path->Length();
    glm::vec3 prevUp = path->RotationAtDistance(0.0f) * glm::vec3(0, 1, 0);
    // The loop runs one step past the length so that the up vector is also compared across the
    // seam.
    for (float d = 0.05f; d <= len + 0.05f; d += 0.05f) {
        glm::quat q = path->RotationAtDistance(d);
        glm::vec3 up = q * glm::vec3(0, 1, 0);
        // A level right-hand axis means no roll, however steep the climb. The next two checks keep
        // the tilt below 60 degrees and the change per step below about 8.
        EXPECT_NEAR((q * glm::vec3(1, 0, 0)).y, 0.0f, 1e-3f) << "banks at d " << d;
        EXPECT_GT(up.y, 0.5f) << "d " << d;
        EXPECT_GT(glm::dot(up, prevUp), 0.99f) << "up jumps at d " << d;
        prevUp = up;
    }
}

TEST_F(PathFixture, VerticalStretchKeepsAContinuousFrame) {
    // The first stretch climbs along the up axis, where up alone cannot fix the sideways
    // direction. The frame has to carry over from step to step, turning by less than about 11.5
    // degrees each time.
    path->SetAnchors({{0, 0, 0}, {0, 10, 0}, {0, 10, 5}}, false);
    glm::quat prev = path->RotationAtDistance(0.0f);
    for (float d = 0.05f; d <= path->Length(); d += 0.05f) {
        glm::quat q = path->RotationAtDistance(d);
        ASSERT_FALSE(std::isnan(q.w)) << "d " << d;
        EXPECT_GT(glm::dot(q * glm::vec3(0, 1, 0), prev * glm::vec3(0, 1, 0)), 0.98f) << "up jumps at d " << d;
        ExpectNear(q * glm::vec3(0, 0, 1), path->DirectionAtDistance(d), 1e-4f);
        prev = q;
    }
}

TEST_F(PathFixture, ClosestDistanceFindsThePointOnThePath) {
    path->SetAnchors(CircleAnchors(3.0f, 8, 0.5f), true);
    const float len = path->Length();
    for (float d : {0.0f, 0.4f, 3.3f, 9.0f, len - 0.2f}) {
        glm::vec3 p = path->PointAtDistance(d);
        glm::vec3 outward = glm::normalize(glm::vec3(p.x, 0, p.z));
        // The query point is pushed straight out from the circle, at right angles to the path, so
        // the nearest point is still the one at d.
        EXPECT_NEAR(path->ClosestDistance(p + 0.3f * outward), d, 0.02f) << "d " << d;
    }
    // Just before the seam of a loop is near the end, never a jump to the middle.
    glm::vec3 nearSeam = path->PointAtDistance(len - 0.05f);
    EXPECT_NEAR(path->ClosestDistance(nearSeam), len - 0.05f, 0.02f);
}

TEST_F(PathFixture, CarrierTransformPlacesTurnsAndScalesThePath) {
    path->SetAnchors(CircleAnchors(2.0f, 8), true);
    const float localLen = path->Length();
    const glm::vec3 localAt1 = path->PointAtDistance(1.0f);
    const glm::vec3 localDir = path->RotationAtDistance(1.0f) * glm::vec3(0, 0, 1);

    // The local values above were taken while the carrier had no transform. Scale 7 stretches
    // distances as well, so local distance 1 is now found at 7, and ClosestDistance answers in the
    // same world units.
    carrier->setPosition({98, 11, -156});
    carrier->localRotation = engine::EulerDeg(0, 90, 0);
    carrier->localScale = glm::vec3(7.0f);

    EXPECT_NEAR(path->Length(), 7.0f * localLen, 1e-3f * localLen * 7.0f);
    ExpectNear(path->PointAtDistance(7.0f), carrier->TransformPoint(localAt1), 1e-3f);
    ExpectNear(path->RotationAtDistance(7.0f) * glm::vec3(0, 0, 1), engine::EulerDeg(0, 90, 0) * localDir, 1e-3f);
    EXPECT_NEAR(path->ClosestDistance(carrier->TransformPoint(localAt1)), 7.0f, 0.01f);

    // A parent's transform counts as well, and moving it moves the answers at once.
    engine::GameObject* parent = w.Create("PathObjects");
    carrier->SetParent(parent, true);
    // Only the parent moves and nothing notifies the path, so its answers must come from the
    // current transforms. The first anchor goes from height 11 to 16.
    parent->setPosition({0, 5, 0});
    ExpectNear(path->PointAtDistance(7.0f), carrier->TransformPoint(localAt1), 1e-3f);
    EXPECT_NEAR(path->PointAtDistance(0.0f).y, 11.0f + 5.0f, 1e-3f);  // first anchor at y 0
}

TEST_F(PathFixture, NonUniformScaleMeasuresWorldLength) {
    path->SetAnchors({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, false);
    const float plain = path->Length();
    // For two straight legs of length 1 the stretch would give 3 + 1 = 4 against 2, a factor of 2,
    // which lies between the two bounds.
    carrier->localScale = {3, 1, 1};
    // The stretched path is longer, but less than three times: only part of it runs along x.
    EXPECT_GT(path->Length(), 1.5f * plain);
    EXPECT_LT(path->Length(), 3.0f * plain);
    ExpectNear(path->PointAtDistance(path->Length(), PathEndMode::Stop), {3, 0, 1}, 1e-3f);
}

TEST_F(PathFixture, ExplicitControlsShapeTheSegment) {
    engine::PathPoints pts;
    // Each anchor lists its position, the control before it and the control after it. Controls are
    // points in the same space as the anchors, not offsets: the second one arrives in the segment
    // unchanged as (4, 4, 0).
    pts.anchors = {{{0, 0, 0}, std::nullopt, glm::vec3(0, 4, 0)}, {{4, 0, 0}, glm::vec3(4, 4, 0), std::nullopt}};
    path->SetPoints(pts);
    auto seg = path->Segment(0);
    ExpectNear(seg[1], {0, 4, 0}, 0);
    ExpectNear(seg[2], {4, 4, 0}, 0);
    // The midpoint of this symmetric arch is at t = 0.5: height 3/4 of the control height.
    ExpectNear(path->PointAtDistance(path->Length() / 2.0f), {2, 3, 0}, 0.01f);
    // Two anchors on an open path make one segment, number 0. Any other number tried here gives
    // four zero points.
    EXPECT_EQ(path->Segment(1), (std::array<glm::vec3, 4>{}));
    EXPECT_EQ(path->Segment(-1), (std::array<glm::vec3, 4>{}));
}

TEST_F(PathFixture, DegeneratePathsAnswerWithoutNaN) {
    // The offset shows that the fallback answers are placed by the carrier too: no anchors give
    // its position, and one anchor at (1, 0, 0) gives (2, 2, 3). Three equal anchors behave like
    // one.
    carrier->setPosition({1, 2, 3});
    struct Case { std::vector<glm::vec3> anchors; bool closed; glm::vec3 expected; };
    const Case cases[] = {
        {{}, false, {1, 2, 3}},
        {{{1, 0, 0}}, true, {2, 2, 3}},
        {{{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}, true, {2, 2, 3}},
    };
    for (const auto& c : cases) {
        path->SetAnchors(c.anchors, c.closed);
        EXPECT_EQ(path->Length(), 0.0f);
        ExpectNear(path->PointAtDistance(5.0f), c.expected, 1e-5f);
        EXPECT_EQ(path->ClosestDistance({9, 9, 9}), 0.0f);
        glm::quat q = path->RotationAtDistance(-3.0f);
        EXPECT_FALSE(std::isnan(q.w) || std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z));
    }
}

TEST_F(PathFixture, SubscribersHearChangesUntilTheyLeave) {
    int a = 0, b = 0;
    int idA = path->Subscribe([&] { ++a; });
    // Declared before the call and captured by reference, because the callback needs its own id
    // and Subscribe returns that only after the callback has been made.
    int idB = -1;
    idB = path->Subscribe([&] {
        ++b;
        path->Unsubscribe(idB);  // leaving from inside the callback is allowed
    });
    path->SetAnchors({{0, 0, 0}, {5, 0, 0}}, false);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_NEAR(path->Length(), 5.0f, 1e-3f);  // the cache follows the new points

    path->Unsubscribe(idA);
    path->Unsubscribe(12345);  // unknown ids are ignored
    // Both subscribers are gone by now, so this notification must leave the counters at 1.
    path->NotifyChanged();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_NE(idA, idB);
}

TEST(BezierPathLifetime, TokenExpiresWithThePath) {
    engine::World w;
    engine::GameObject* o = w.Create("Path");
    // Held weakly so that the test does not keep the token alive itself. It must expire with the
    // path, which lets a holder find out that the path is gone without touching it.
    std::weak_ptr<const void> token = o->AddComponent<BezierPath>()->LifetimeToken();
    EXPECT_FALSE(token.expired());
    w.DestroyImmediate(o);
    EXPECT_TRUE(token.expired());
}
