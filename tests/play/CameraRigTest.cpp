// The camera rig: distance to the pivot against the zoom and obstacles, turning, following.
#include "play/CameraRig.h"
#include "state/CrossScene.h"
#include "state/BoardMessages.h"

#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// Builds a rig, pivot and camera in a small world, steps it at 60 frames a second and reads back
// the camera's depth, the rig's rotation and its position. The tests steer the components through
// static cross-scene values such as the closest distance and the turn rates, so the fixture resets
// those before each test and a test sets them before it steps. The clip component decides the
// distance to the pivot; the look component, added only on request, turns the rig and makes it
// follow a target. The last test calls the damping function directly, without a world.
constexpr float kDt = 1.0f / 60.0f;

struct Rig {
    engine::World& w;
    engine::GameObject* rig;
    engine::GameObject* pivot;
    engine::GameObject* cam;
    ProtectCameraFromWallClip* clip = nullptr;
    FreeLookCam* look = nullptr;

    Rig(engine::World& world, float placed, bool withLook = false) : w(world) {
        rig = w.Create("FreeLookCameraRig");
        pivot = w.Create("Pivot", rig);
        cam = w.Create("MainCamera", pivot);
        cam->AddComponent<engine::Camera>();
        // The camera looks at the pivot from negative z, which is why Distance() negates the local
        // z.
        cam->localPosition = {0, 0, -placed};
        if (withLook) look = rig->AddComponent<FreeLookCam>();
        clip = rig->AddComponent<ProtectCameraFromWallClip>();
    }
    float Distance() const { return -cam->localPosition.z; }
    void Step(float seconds) {
        // The half rounds to the nearest frame: 0.05 s is 3 frames, where plain truncation could
        // lose one to float error.
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) w.Step(kDt);
    }
    // A slab across the way back from the pivot, its near face at the given depth.
    engine::GameObject* Obstacle(float depth, const std::string& tag = "") {
        engine::GameObject* o = w.Create("Wall");
        o->tag = tag;
        // The slab is 0.5 thick and centred on its object, so half of that is added: for depth 12
        // the centre is at -12.25 and the near face at -12.
        o->localPosition = {0, 0, -depth - 0.25f};
        o->AddComponent<engine::BoxCollider>()->size = {6, 6, 0.5f};
        return o;
    }
};

}  // namespace

class CameraRig : public ::testing::Test {
protected:
    void SetUp() override { ResetCrossSceneState(); }
    engine::World w;
};

// Each expected distance is max(zoom, min(placed, obstacle)), leaving out a Player-tagged
// obstacle: placed 30, zoom 10, obstacle 5 gives 10. The protecting flag tells whether an obstacle
// is in the way, even where the zoom decides the distance.
TEST_F(CameraRig, SteadyDistance) {
    struct Case {
        const char* what;
        float placed, zoom;
        std::optional<float> obstacle;
        const char* tag;
        float expected;
        bool protecting;
    } cases[] = {
        {"zoom beyond the placed distance wins", 5, 22, std::nullopt, "", 22, false},
        {"even with an obstacle in between", 5, 22, 3.0f, "", 22, true},
        {"free way: the placed distance", 30, 2, std::nullopt, "", 30, false},
        {"an obstacle pulls the camera in", 30, 2, 12.0f, "", 12, true},
        {"never nearer than the zoom", 30, 10, 5.0f, "", 10, true},
        {"tagged bodies are no obstacle", 30, 2, 12.0f, "Player", 30, false},
    };
    for (const Case& c : cases) {
        // A world for each row, so that no obstacle from an earlier row stays in the way.
        engine::World world;
        ProtectCameraFromWallClipState::closestDistance1 = c.zoom;
        Rig r(world, c.placed);
        if (c.obstacle) r.Obstacle(*c.obstacle, c.tag);
        r.Step(2.0f);
        EXPECT_NEAR(r.Distance(), c.expected, 0.02f) << c.what;
        EXPECT_EQ(r.clip->protecting(), c.protecting) << c.what;
    }
}

TEST_F(CameraRig, PullsInFastAndReturnsSlowly) {
    ProtectCameraFromWallClipState::closestDistance1 = 2;
    Rig r(w, 30);
    r.Step(0.1f);
    ASSERT_NEAR(r.Distance(), 30.0f, 1e-4f);

    engine::GameObject* wall = r.Obstacle(12);
    r.Step(0.05f);
    // The way in from 30 to 12 is 18 long, so the half-way mark in this test is 21.
    EXPECT_LT(r.Distance(), 30.0f - 0.5f * 18.0f);  // more than half way in after 0.05 s
    r.Step(0.15f);
    EXPECT_NEAR(r.Distance(), 12.0f, 0.1f);

    w.Destroy(wall);
    r.Step(0.1f);
    EXPECT_LT(r.Distance(), 12.0f + 0.5f * 18.0f);  // slower on the way out
    r.Step(0.3f);
    EXPECT_GT(r.Distance(), 12.0f + 0.5f * 18.0f);  // more than half way back after 0.4 s
    r.Step(1.6f);
    EXPECT_NEAR(r.Distance(), 30.0f, 0.05f);
}

TEST_F(CameraRig, ZoomBelowTheCameraStopsTheObstacle) {
    // The probe starts inside an obstacle at the pivot: the camera still keeps the zoom.
    ProtectCameraFromWallClipState::closestDistance1 = 4;
    Rig r(w, 30);
    engine::GameObject* box = w.Create("Box");
    box->AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
    r.Step(1.0f);
    EXPECT_NEAR(r.Distance(), 4.0f, 0.02f);
    EXPECT_TRUE(r.clip->protecting());
}

TEST_F(CameraRig, TurnsByTheRateAndHoldsAtZero) {
    Rig r(w, 5, true);
    // Without smoothing the rig takes the look angle at once, so both can be checked against the
    // same 15 degrees: 10 frames at 1.5 degrees each.
    r.look->m_TurnSmoothing = 0;
    FreeLookCamState::RotXVal = 1;
    r.Step(10 * kDt);
    EXPECT_NEAR(r.look->m_LookAngle, 15.0f, 1e-3f);
    EXPECT_NEAR(engine::ToEulerDeg(r.rig->localRotation).y, 15.0f, 1e-2f);

    FreeLookCamState::RotXVal = 0;
    r.Step(0.5f);
    EXPECT_NEAR(engine::ToEulerDeg(r.rig->localRotation).y, 15.0f, 1e-2f);

    // The tilt accumulates against the vertical rate and stops at its bounds.
    FreeLookCamState::RotYVal = -10;
    r.Step(1.0f);
    EXPECT_FLOAT_EQ(r.look->m_TiltAngle, 75.0f);
    FreeLookCamState::RotYVal = 10;
    r.Step(1.0f);
    EXPECT_FLOAT_EQ(r.look->m_TiltAngle, -45.0f);
}

TEST_F(CameraRig, SmoothedTurnSettlesOnTheTarget) {
    Rig r(w, 5, true);
    r.look->m_TurnSmoothing = 12;
    FreeLookCamState::RotXVal = 1;
    // 20 frames at 1.5 degrees put the target at 30 degrees.
    r.Step(20 * kDt);
    float moving = engine::ToEulerDeg(r.rig->localRotation).y;
    EXPECT_GT(moving, 0.0f);
    EXPECT_LT(moving, 30.0f);  // behind its target while turning
    FreeLookCamState::RotXVal = 0;
    r.Step(2.0f);
    glm::quat settled = r.rig->localRotation;
    EXPECT_NEAR(engine::ToEulerDeg(settled).y, 30.0f, 0.05f);
    r.Step(1.0f);
    // The dot product of two unit quaternions is 1 when they are the same rotation, so this shows
    // that the rig has come to rest.
    EXPECT_NEAR(glm::dot(settled, r.rig->localRotation), 1.0f, 1e-6f);
}

TEST_F(CameraRig, FollowsTheTargetFoundByPath) {
    Rig r(w, 5, true);
    // With the tag search off, only the path can supply the target.
    r.look->m_AutoTargetPlayer = false;
    r.look->targetPath = "MastTargetObj";
    r.Step(0.2f);  // no target yet: nothing moves
    EXPECT_EQ(r.rig->position(), glm::vec3(0.0f));

    // The target appears after the rig has already run, so the path has to be looked up again
    // later and not just once at the start.
    w.Create("MastTargetObj")->localPosition = {10, 0, 0};
    r.Step(1.0f);
    // One step of 0.02 s moves 2 % of the way: about 1 − 0.98^50 after a second.
    EXPECT_NEAR(r.rig->position().x, 10.0f * (1.0f - std::pow(0.98f, 50.0f)), 0.3f);
    r.Step(10.0f);
    EXPECT_NEAR(r.rig->position().x, 10.0f, 0.01f);
}

TEST_F(CameraRig, FindsThePlayerByTag) {
    engine::GameObject* player = w.Create("Hero");
    player->tag = "Player";
    player->localPosition = {0, 0, 4};
    Rig r(w, 5, true);
    r.Step(30.0f);
    EXPECT_NEAR(r.rig->position().z, 4.0f, 0.01f);
}

TEST(CameraSmoothDamp, ApproachesWithoutOvershoot) {
    float v = 0, x = 10;
    for (int i = 0; i < 600; ++i) {
        // The velocity v is passed by reference and carries over from call to call; 600 calls make
        // 10 s against a smoothing time of 0.4 s.
        x = play::SmoothDamp(x, 0, v, 0.4f, kDt);
        ASSERT_GE(x, 0.0f);
    }
    EXPECT_NEAR(x, 0.0f, 1e-4f);
    EXPECT_EQ(play::SmoothDamp(5, 0, v, 0.4f, 0.0f), 5.0f);  // a still frame moves nothing
}

// Calm motion: a turn the game asks for lands at once, and the rig stands on its target at
// once, with no glide; the player's own turns keep their smoothing.
TEST_F(CameraRig, UnderCalmMotionTheGamesTurnsAndFollowsAreCuts) {
    w.comfort.reducedMotion = true;
    Rig r(w, 5, true);
    r.look->m_TurnSmoothing = 12;
    r.look->m_AutoTargetPlayer = false;
    r.look->targetPath = "MastTargetObj";
    r.Step(kDt);
    w.SendMessage(r.rig, boardmsg::TurnBy, 90);
    r.Step(kDt);
    EXPECT_NEAR(engine::ToEulerDeg(r.rig->localRotation).y, 90.0f, 0.01f);

    w.Create("MastTargetObj")->localPosition = {10, 0, 0};
    r.Step(0.1f);
    EXPECT_NEAR(r.rig->position().x, 10.0f, 1e-4f);

    FreeLookCamState::RotXVal = 1;
    r.Step(20 * kDt);
    FreeLookCamState::RotXVal = 0;
    const float moving = engine::ToEulerDeg(r.rig->localRotation).y;
    EXPECT_GT(moving, 90.0f);
    EXPECT_LT(moving, 120.0f);  // still behind the player's turn
}
