// The path follower: start point, speed and direction, fixed heading, path changes, and
// being torn down in either order with its path.
#include "board/PathFollower.h"

#include "engine/BezierPath.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::BezierPath;

namespace {

constexpr float kDt = 0.1f;

struct FollowerFixture : ::testing::Test {
    engine::World w;
    engine::GameObject* pathObj = w.Create("Path356");
    BezierPath* path = pathObj->AddComponent<BezierPath>();
    engine::GameObject* root = w.Create("PMjMast:0");
    PathFollower* follower = root->AddComponent<PathFollower>();

    FollowerFixture() {
        // A flat oval placed and scaled the way a level places its paths.
        path->SetAnchors({{2, 0, 0}, {0, 0, 1.2f}, {-2, 0, 0}, {0, 0, -1.2f}}, true);
        pathObj->setPosition({98, 11, -156});
        pathObj->localScale = glm::vec3(7.0f);
        follower->followedPath = path;
    }
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST_F(FollowerFixture, StartsAtStartPointAndMovesBySpeedTimesScaledFrameTime) {
    follower->StartPoint = 30.0f;
    follower->speed = 2.0f;
    w.time.timeScale = 0.5f;
    w.Step(kDt);
    EXPECT_FLOAT_EQ(follower->distanceTravelled, 30.0f + 2.0f * kDt * 0.5f);
    ExpectNear(root->position(), path->PointAtDistance(30.1f), 1e-4f);
    glm::quat expected = path->RotationAtDistance(30.1f);
    EXPECT_GT(std::fabs(glm::dot(root->rotation(), expected)), 0.99999f);
}

TEST_F(FollowerFixture, SpeedZeroStandsExactlyStill) {
    follower->StartPoint = 12.5f;
    follower->speed = 0.0f;
    w.Step(kDt);
    const glm::vec3 p = root->position();
    const glm::quat q = root->rotation();
    for (int i = 0; i < 20; ++i) w.Step(kDt);
    EXPECT_EQ(follower->distanceTravelled, 12.5f);
    EXPECT_EQ(root->position(), p);
    EXPECT_EQ(root->rotation(), q);
}

TEST_F(FollowerFixture, NegativeSpeedRunsBackwardsAroundTheLoop) {
    follower->speed = -2.0f;
    for (int i = 0; i < 5; ++i) w.Step(kDt);
    EXPECT_NEAR(follower->distanceTravelled, -1.0f, 1e-5f);
    ExpectNear(root->position(), path->PointAtDistance(path->Length() - 1.0f), 1e-3f);
    // Each frame lands behind the last one on the path.
    float before = path->ClosestDistance(root->position());
    w.Step(kDt);
    EXPECT_NEAR(path->ClosestDistance(root->position()), before - 0.2f, 0.01f);
}

TEST_F(FollowerFixture, FixedHeadingKeepsTheObjectsRotation) {
    follower->FixedRotateFlag = true;
    follower->FixedRotate = {0, 45, 0};
    const glm::quat own = root->rotation();
    for (int i = 0; i < 10; ++i) w.Step(kDt);
    EXPECT_EQ(root->rotation(), own);
    ExpectNear(root->position(), path->PointAtDistance(follower->distanceTravelled), 1e-4f);

    // Free heading again: the object turns with the path.
    follower->FixedRotateFlag = false;
    w.Step(kDt);
    EXPECT_GT(std::fabs(glm::dot(root->rotation(), path->RotationAtDistance(follower->distanceTravelled))), 0.99999f);
}

TEST_F(FollowerFixture, PathChangeSnapsToTheClosestDistance) {
    follower->speed = 0.0f;
    w.Step(kDt);
    // Widen the oval: the group keeps its place and continues from the nearest point.
    root->setPosition({98 + 7 * 2.5f, 11, -156});
    path->SetAnchors({{2.5f, 0, 0}, {0, 0, 1.5f}, {-2.5f, 0, 0}, {0, 0, -1.5f}}, true);
    EXPECT_NEAR(follower->distanceTravelled, 0.0f, 0.05f);
    root->setPosition(path->PointAtDistance(20.0f) + glm::vec3(0, 3, 0));
    path->NotifyChanged();
    EXPECT_NEAR(follower->distanceTravelled, 20.0f, 0.05f);
}

TEST(PathFollower, WithoutAPathDoesNothing) {
    engine::World w;
    engine::GameObject* root = w.Create("PMjMast:0");
    auto* f = root->AddComponent<PathFollower>();
    EXPECT_EQ(f->speed, 5.0f);
    EXPECT_EQ(f->endOfPathInstruction, engine::PathEndMode::Loop);
    f->StartPoint = 7.0f;
    root->setPosition({1, 2, 3});
    for (int i = 0; i < 3; ++i) w.Step(kDt);
    f->OnPathChanged();
    EXPECT_EQ(f->distanceTravelled, 0.0f);
    EXPECT_EQ(root->position(), glm::vec3(1, 2, 3));
}

TEST_F(FollowerFixture, TeardownInEitherOrderIsSafe) {
    w.Step(kDt);
    // Follower first: the path no longer calls it.
    w.Destroy(root);
    w.Step(kDt);
    path->NotifyChanged();

    // Path first: the follower stops and forgets it without touching the freed path.
    engine::GameObject* root2 = w.Create("PMjMast:1");
    auto* f2 = root2->AddComponent<PathFollower>();
    f2->followedPath = path;
    w.Step(kDt);
    w.Destroy(pathObj);
    w.Step(kDt);  // the path is still there during the frame it is destroyed in
    const glm::vec3 p = root2->position();
    w.Step(kDt);
    EXPECT_EQ(root2->position(), p);
    w.Destroy(root2);
    w.Step(kDt);
}

// Calm motion holds the group at its start point; its speed stays what the rules gave it,
// so a saved game and the rules see the same group either way, and it moves on when the
// setting goes off.
TEST_F(FollowerFixture, CalmMotionHoldsTheGroupWhereItStartsAndKeepsItsSpeed) {
    w.comfort.reducedMotion = true;
    follower->StartPoint = 12.5f;
    follower->speed = 2.0f;
    for (int i = 0; i < 10; ++i) w.Step(kDt);
    EXPECT_EQ(follower->distanceTravelled, 12.5f);
    EXPECT_EQ(follower->speed, 2.0f);
    ExpectNear(root->position(), path->PointAtDistance(12.5f), 1e-4f);
    w.comfort.reducedMotion = false;
    w.Step(kDt);
    EXPECT_FLOAT_EQ(follower->distanceTravelled, 12.5f + 2.0f * kDt);
}
