// Picking: ray casts against box colliders and rays through the screen.
#include "engine/Physics.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::BoxCollider;
using engine::Camera;
using engine::GameObject;
using engine::Ray;
using engine::RaycastHit;
using engine::World;
namespace Physics = engine::Physics;

// Builds small worlds of box colliders and compares casts and camera rays with numbers worked out
// by hand. One fixture holds two overlapping boxes on the z axis, the other a camera at z -10
// behind a 1280 by 720 screen. Googletest makes a new fixture object for each test, so a test may
// hide a box or turn the camera without touching the next. The camera tests go from pixel to ray
// and back, and one passes its ray on to the physics cast.
constexpr float kEps = 1e-4f;

// Makes an unparented object, so pos is also its world position. The box is centred there and size
// is its full edge length: the default 2 reaches 1 unit to each side.
BoxCollider* Box(World& w, const char* name, glm::vec3 pos, glm::vec3 size = glm::vec3(2.0f)) {
    GameObject* o = w.Create(name);
    o->localPosition = pos;
    auto* b = o->AddComponent<BoxCollider>();
    b->size = size;
    return b;
}

// Two boxes overlapping along the ray: Near spans z 3..5, Far spans z 4..6.
class Overlapping : public ::testing::Test {
protected:
    // Must stay declared before the boxes: members are initialised in declaration order, and both
    // box initialisers use w.
    World w;
    BoxCollider* nearBox = Box(w, "Near", {0, 0, 4});
    BoxCollider* farBox = Box(w, "Far", {0, 0, 5});
    Ray forward{{0, 0, 0}, {0, 0, 1}};
};

TEST_F(Overlapping, NearestHitAllHitsAndMisses) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(w, forward, hit));
    EXPECT_EQ(hit.object->name, "Near");
    EXPECT_NEAR(hit.distance, 3.0f, kEps);
    EXPECT_NEAR(hit.point.z, 3.0f, kEps);

    // Results come nearest first. Far's front face at z 4 lies inside Near, which must not hide
    // it.
    auto all = Physics::RaycastAll(w, forward);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].object->name, "Near");
    EXPECT_EQ(all[1].object->name, "Far");
    EXPECT_NEAR(all[1].distance, 4.0f, kEps);

    EXPECT_FALSE(Physics::Raycast(w, forward, hit, 2.5f));                // too short
    EXPECT_FALSE(Physics::Raycast(w, {{0, 0, 0}, {1, 0, 0}}, hit));       // beside them
    // z 10 is past both boxes, the last of which ends at 6, so a hit here would mean a negative
    // distance.
    EXPECT_FALSE(Physics::Raycast(w, {{0, 0, 10}, {0, 0, 1}}, hit));      // behind the origin
    EXPECT_FALSE(Physics::Raycast(w, {{0, 1.01f, 0}, {0, 0, 1}}, hit));   // just over the top
    // 4.5 is inside both boxes, so they tie at distance 0 and the name is left unchecked.
    ASSERT_TRUE(Physics::Raycast(w, {{0, 0, 4.5f}, {0, 0, 1}}, hit));     // starting inside
    EXPECT_NEAR(hit.distance, 0.0f, kEps);
}

TEST_F(Overlapping, HiddenObjectsAndDisabledCollidersDoNotTakePart) {
    RaycastHit hit;
    // The two ways out of a cast are tried in turn: an inactive object first, then a disabled
    // collider on an object that is still active.
    nearBox->gameObject()->SetActive(false);
    ASSERT_TRUE(Physics::Raycast(w, forward, hit));
    EXPECT_EQ(hit.object->name, "Far");
    farBox->enabled = false;
    EXPECT_FALSE(Physics::Raycast(w, forward, hit));
}

TEST_F(Overlapping, SphereCastAndOverlapReachWhatTheRayMisses) {
    RaycastHit hit;
    // The boxes end at x 1, so this ray passes 0.3 beside them: a plain ray misses, a radius of
    // 0.5 reaches.
    Ray beside{{1.3f, 0, 0}, {0, 0, 1}};
    EXPECT_FALSE(Physics::Raycast(w, beside, hit));
    ASSERT_TRUE(Physics::SphereCast(w, beside, 0.5f, hit));
    EXPECT_EQ(hit.object->name, "Near");

    // The sphere reaches z 3.1, past Near's face at 3 but short of Far's at 4. Moved back to 2.0
    // it ends at 2.5 and touches neither.
    auto touching = Physics::OverlapSphere(w, {0, 0, 2.6f}, 0.5f);
    ASSERT_EQ(touching.size(), 1u);
    EXPECT_EQ(touching[0], nearBox);
    EXPECT_EQ(Physics::OverlapSphere(w, {0, 0, 2.0f}, 0.5f).size(), 0u);
}

TEST_F(Overlapping, SphereCastAllGivesEveryBoxItTouchesWhereItTouches) {
    Ray beside{{1.3f, 0, 0}, {0, 0, 1}};
    auto hits = Physics::SphereCastAll(w, beside, 0.5f);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, nearBox);
    // The face at z 3 less the radius 0.5, as for a box grown by the radius on each side.
    EXPECT_NEAR(hits[0].distance, 2.5f, kEps);
    // The point on the box nearest the sphere's centre, not the centre itself.
    EXPECT_NEAR(glm::length(hits[0].point - glm::vec3(1, 0, 3)), 0.0f, kEps);
    EXPECT_EQ(hits[1].collider, farBox);
    EXPECT_NEAR(glm::length(hits[1].point - glm::vec3(1, 0, 4)), 0.0f, kEps);

    EXPECT_EQ(Physics::SphereCastAll(w, beside, 0.5f, 3.0f).size(), 1u) << "Far starts 3.5 along";
    EXPECT_EQ(Physics::SphereCastAll(w, beside, 0.2f).size(), 0u) << "too thin to reach either";
    nearBox->gameObject()->SetActive(false);
    farBox->enabled = false;
    EXPECT_EQ(Physics::SphereCastAll(w, beside, 0.5f).size(), 0u) << "hidden and disabled boxes take no part";
}

TEST(Raycast, DistancesAreWorldUnitsForScaledAndTurnedBoxes) {
    World w;
    GameObject* group = w.Create("Group");
    group->localScale = glm::vec3(4.0f);
    group->localPosition = {0, 0, 10};
    GameObject* tile = w.Create("Tile", group);
    tile->AddComponent<BoxCollider>();  // unit box, 4 units wide in the world
    RaycastHit hit;
    // The tile spans z 8 to 12 in the world. A distance left in the tile's own units would come
    // out as 2.
    ASSERT_TRUE(Physics::Raycast(w, {{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_NEAR(hit.distance, 8.0f, kEps);

    group->localScale = glm::vec3(1.0f);
    group->localRotation = engine::EulerDeg(0, 45, 0);
    tile->GetComponent<BoxCollider>()->size = glm::vec3(2.0f);
    ASSERT_TRUE(Physics::Raycast(w, {{0, 0, 0}, {0, 0, 1}}, hit));
    // Half the diagonal of a 2 by 2 square is about 1.414, so the edge facing the ray is at about
    // 8.586.
    EXPECT_NEAR(hit.distance, 10.0f - std::sqrt(2.0f), 1e-3f);  // the turned box's edge
}

class ScreenRays : public ::testing::Test {
protected:
    void SetUp() override {
        w.screenSize = {1280, 720};
        GameObject* o = w.Create("MainCamera");
        o->tag = "MainCamera";
        o->localPosition = {0, 0, -10};
        cam = o->AddComponent<Camera>();
        cam->fieldOfView = 60.0f;
    }
    World w;
    // Filled in by SetUp; the world's object holds the component, so nothing here deletes it.
    Camera* cam = nullptr;
};

TEST_F(ScreenRays, CentreLooksAlongTheCameraAndEdgesSpanTheFieldOfView) {
    ASSERT_EQ(Camera::main(w), cam);
    Ray centre = cam->ScreenPointToRay({640, 360});
    EXPECT_NEAR(glm::length(centre.origin - glm::vec3(0, 0, -10)), 0.0f, kEps);
    EXPECT_NEAR(glm::length(centre.direction - glm::vec3(0, 0, 1)), 0.0f, kEps);

    // Top edge: half the vertical field of view up. Right edge: +X is screen right.
    Ray top = cam->ScreenPointToRay({640, 720});
    // Pixel y grows upwards, so 720 is the top edge, and 30 degrees is half of the 60 set in
    // SetUp.
    EXPECT_NEAR(std::atan2(top.direction.y, top.direction.z), glm::radians(30.0f), 1e-4f);
    Ray right = cam->ScreenPointToRay({1280, 360});
    // The width follows from the aspect ratio: 0.577 * 1280 / 720 is about 1.026. Dividing x by z
    // makes the check independent of the direction's length.
    EXPECT_NEAR(right.direction.x / right.direction.z, std::tan(glm::radians(30.0f)) * 1280.0f / 720.0f, 1e-4f);
    EXPECT_NEAR(right.direction.y, 0.0f, kEps);

    // And back: a point on a ray lands on the pixel the ray came from.
    for (glm::vec2 px : {glm::vec2(640, 360), glm::vec2(100, 650), glm::vec2(1200, 20)}) {
        Ray r = cam->ScreenPointToRay(px);
        glm::vec3 s = cam->WorldToScreenPoint(r.origin + r.direction * 7.0f);
        EXPECT_NEAR(s.x, px.x, 1e-2f);
        EXPECT_NEAR(s.y, px.y, 1e-2f);
        // The returned z is depth along the camera's forward axis, not distance along the ray, so
        // 7 units on a slanted ray count for less than 7.
        EXPECT_NEAR(s.z, 7.0f * r.direction.z, 1e-3f);
    }
}

TEST_F(ScreenRays, TurnedCameraPicksWhatIsInFrontOfIt) {
    cam->gameObject()->localPosition = {0, 0, 0};
    cam->gameObject()->localRotation = engine::EulerDeg(0, 90, 0);  // facing +X
    Box(w, "Tile", {6, 0, 0});
    // Guards against a cast that also finds boxes behind its origin.
    Box(w, "Behind", {-6, 0, 0});
    Ray centre = cam->ScreenPointToRay({640, 360});
    EXPECT_NEAR(glm::length(centre.direction - glm::vec3(1, 0, 0)), 0.0f, kEps);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(w, centre, hit));
    EXPECT_EQ(hit.object->name, "Tile");
    // Screen right is the camera's right: world -Z once it faces +X.
    EXPECT_LT(cam->ScreenPointToRay({1000, 360}).direction.z, 0.0f);
}

TEST_F(ScreenRays, ViewportCentreIsTheCameraForward) {
    // The viewport is in fractions of the screen: this right half covers x 640 to 1280, which puts
    // its centre at pixel 960.
    cam->viewport = {0.5f, 0.0f, 0.5f, 1.0f};
    Ray r = cam->ScreenPointToRay({960, 360});
    EXPECT_NEAR(glm::length(r.direction - glm::vec3(0, 0, 1)), 0.0f, kEps);
}

}  // namespace
