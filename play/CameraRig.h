// The game camera rig: rig object → pivot → camera.
//
// The rig object follows a target and turns about the vertical axis, the pivot below it
// tilts, and the camera below the pivot sits a distance behind it. Nothing here reads
// input: the play screen writes the turn rates (FreeLookCam::RotXVal, RotYVal) and the zoom
// distance (ProtectCameraFromWallClip::closestDistance1), and the rig applies them every
// frame.
//
// FreeLookCam is built on two generic layers: TargetFollower (follows an object) and
// PivotRig (knows its camera and the camera's pivot).
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Physics.h"
#include "state/CrossScene.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <limits>
#include <string>
#include <vector>

// Follows a target object in one of three update modes.
class TargetFollower : public engine::Component {
public:
    enum UpdateType { FixedStepUpdate = 0, LateFrameUpdate = 1, ManualUpdate = 2 };

    // Start finds the target; FollowTarget is one follow step; SetTarget changes it.
    void Start() override;
    virtual void FollowTarget(float deltaTime) = 0;
    virtual void SetTarget(engine::GameObject* newTransform);
    engine::GameObject* Target() const;

    // The engine has no fixed physics step: fixed-mode following runs in steps of
    // kFixedStep seconds, caught up in the frame update.
    void Update() override;
    void LateUpdate() override;
    // For the manual mode: one step of the caller's choosing.
    void ManualStep(float deltaTime);

    static constexpr float kFixedStep = 0.02f;

    engine::ObjectRef m_Target;  // the target may be destroyed while the rig follows it
    bool m_AutoTargetPlayer = true;
    int m_UpdateType = FixedStepUpdate;
    // The engine has no rigid bodies; kept for the rig's data and always empty.
    engine::Component* targetRigidbody = nullptr;
    // The scene's way to name the target ("MastTargetObj"): looked up while it is missing,
    // so the rig does not care which object the scene builds first.
    std::string targetPath;

private:
    void FollowStep(float deltaTime);
    void FindAndTargetPlayer();
    float fixedTime_ = 0.0f;
};

// A follower that knows its camera and the camera's parent, the pivot.
class PivotRig : public TargetFollower {
public:
    // Creation hook: finds the camera among the descendants.
    void Awake() override;

    engine::ObjectRef m_Cam;
    engine::ObjectRef m_Pivot;
    glm::vec3 m_LastTargetPosition{0.0f};
};

// The free-look rig: follows the target and turns by the play screen's turn rates.
class FreeLookCam : public PivotRig, public FreeLookCamState {
public:
    void Awake() override;
    void Update() override;
    void FollowTarget(float deltaTime) override;
    void HandleRotationMovement();
    // The lowest tilt that keeps the camera above the floor height, in degrees.
    float FloorTilt() const;

    float m_MoveSpeed = 1.0f;
    float m_TurnSpeed = 1.5f;
    float m_TurnSmoothing = 0.1f;
    float m_TiltMax = 75.0f;
    float m_TiltMin = 45.0f;
    // The engine has no cursor control; the flag is kept and has no effect.
    bool m_LockCursor = false;
    bool m_VerticalAutoReturn = false;
    float m_LookAngle = 0.0f;
    float m_TiltAngle = 0.0f;
    glm::vec3 m_PivotEulers{0.0f};
    // World height of the lowest tile of the group in focus (set by the framing): the tilt
    // never takes the camera below it, where the faces are seen from underneath and in
    // shadow. Minus infinity: no floor.
    float m_FloorHeight = -std::numeric_limits<float>::infinity();
    float m_FloorClearance = 0.5f;
    glm::quat m_PivotTargetRot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat m_TransformTargetRot{1.0f, 0.0f, 0.0f, 0.0f};

private:
    bool cutNext_ = false;  // the next turn lands at once (calm motion's turns)
};

// Keeps the camera's distance from the pivot: pulled in by obstacles between them, never
// nearer than the zoom distance closestDistance1 and never farther than placed, except
// that a zoom distance beyond the placed distance always wins.
class ProtectCameraFromWallClip : public engine::Component, public ProtectCameraFromWallClipState {
public:
    void Start() override;
    void LateUpdate() override;
    // An obstacle limited the distance in the last update.
    bool protecting() const { return protecting_; }

    float clipMoveTime = 0.05f;
    float returnTime = 0.4f;
    float sphereCastRadius = 0.1f;
    float closestDistance = 0.5f;
    std::string dontClipTag = "Player";
    // Where on the screen the pivot is drawn (normalised device coordinates): the camera
    // stands off to the side by as much, at any distance, so that the board can be framed in
    // the part of the screen the HUD leaves free. Turning still turns about the pivot.
    glm::vec2 screenCentre{0.0f};

    engine::ObjectRef m_Cam;
    engine::ObjectRef m_Pivot;
    float m_OriginalDist = 0.0f;
    float m_CurrentDist = 0.0f;
    float m_MoveVelocity = 0.0f;
    engine::Ray m_Ray;
    std::vector<engine::RaycastHit> m_Hits;

private:
    class RayHitComparer {
    public:
        bool operator()(const engine::RaycastHit& a, const engine::RaycastHit& b) const {
            return a.distance < b.distance;
        }
    };
    bool IsObstacle(const engine::BoxCollider* c) const;
    void FindCamera();
    bool protecting_ = false;
};

namespace play {
// Per-frame steps tuned at 60 frames a second, made to behave alike at any frame rate: the
// share of the way a smoothing covers in deltaTime when it covers perSixtieth of it in a
// 60th of a second, and a factor applied once per 60th compounded over deltaTime.
float SmoothingFraction(float perSixtieth, float deltaTime);
float PerSixtieth(float factor, float deltaTime);
// Critically damped approach of current to target (velocity is the caller's state).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
}  // namespace play
