/*
 * Moves a camera rig toward a target, turns it, and then sets how far behind its pivot the camera
 * sits. FreeLookCam's update first runs the following it inherits, then adds the turn rates to two
 * angles and eases the rig and pivot toward them. ProtectCameraFromWallClip casts back from the
 * turned pivot in its late update and writes the camera's local position. The two meet in
 * closestDistance1: the floor limit on the tilt uses it as the camera's distance, and the wall
 * check uses it as the least distance.
 */
#include "play/CameraRig.h"

#include "engine/Render.h"
#include "engine/World.h"
#include "state/BoardMessages.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Searches below each child in turn, so a camera on the root itself does not count by being there.
engine::GameObject* FirstCameraBelow(engine::GameObject* root) {
    for (engine::GameObject* c : root->children())
        if (auto* cam = c->GetComponentInChildren<engine::Camera>()) return cam->gameObject();
    return nullptr;
}

}  // namespace

// ---- TargetFollower ----

void TargetFollower::Start() {
    if (m_AutoTargetPlayer) FindAndTargetPlayer();
    if (!Target() && !targetPath.empty()) SetTarget(world().Find(targetPath));
}

void TargetFollower::SetTarget(engine::GameObject* newTransform) { m_Target = newTransform; }

// Resolves the reference afresh at each call and treats an object awaiting destruction as gone, so
// the next follow step can look for a new target.
engine::GameObject* TargetFollower::Target() const {
    engine::GameObject* t = world().Get(m_Target);
    return t && !t->destroyPending() ? t : nullptr;
}

void TargetFollower::FindAndTargetPlayer() {
    engine::GameObject* player = nullptr;
    world().ForEach([&](engine::GameObject* o) {
        // The walk cannot be stopped from here, so the !player test is what keeps the first active
        // match.
        if (!player && o->tag == "Player" && o->activeInHierarchy()) player = o;
    });
    // With no match the old target stays set.
    if (player) SetTarget(player);
}

void TargetFollower::FollowStep(float deltaTime) {
    // An inactive target is replaced only in automatic mode; the path lookup below runs only when
    // there is no target at all. Both may fail, so FollowTarget must cope with a null target.
    if (m_AutoTargetPlayer && (!Target() || !Target()->activeInHierarchy())) FindAndTargetPlayer();
    if (!Target() && !targetPath.empty()) SetTarget(world().Find(targetPath));
    FollowTarget(deltaTime);
}

void TargetFollower::Update() {
    if (m_UpdateType != FixedStepUpdate) return;
    // Time short of a full step carries over: a 0.05 s frame runs two steps of 0.02 s and leaves
    // 0.01 s for the next.
    fixedTime_ += world().time.deltaTime;
    // A long frame catches up a few steps at most rather than stall the next ones.
    int steps = 0;
    while (fixedTime_ >= kFixedStep && steps < 8) {
        FollowStep(kFixedStep);
        fixedTime_ -= kFixedStep;
        ++steps;
    }
    // After eight steps (0.16 s) the remaining time is dropped, so a backlog cannot build up.
    if (steps == 8) fixedTime_ = 0.0f;
}

void TargetFollower::LateUpdate() {
    if (m_UpdateType == LateFrameUpdate) FollowStep(world().time.deltaTime);
}

void TargetFollower::ManualStep(float deltaTime) {
    if (m_UpdateType == ManualUpdate) FollowStep(deltaTime);
}

// ---- PivotRig ----

void PivotRig::Awake() {
    engine::GameObject* cam = FirstCameraBelow(gameObject());
    m_Cam = cam;
    m_Pivot = cam ? cam->parent() : nullptr;
}

// ---- FreeLookCam ----

void FreeLookCam::Awake() {
    // Must come first: it finds m_Pivot, which is read below.
    PivotRig::Awake();
    // The board asks for a turn when the pair it hints at cannot be seen from here.
    OnMessage(boardmsg::TurnBy, [this](const engine::MessageArg& a) {
        m_LookAngle += static_cast<float>(engine::ArgInt(a));
        // Calm motion: a turn asked for by the game is a cut, not a swing.
        if (world().comfort.reducedMotion) cutNext_ = true;
    });
    if (const engine::GameObject* pivot = world().Get(m_Pivot)) {
        // Only y and z are used later; the tilt about x comes from m_TiltAngle.
        m_PivotEulers = engine::ToEulerDeg(pivot->rotation());
        m_PivotTargetRot = pivot->localRotation;
    }
    m_TransformTargetRot = gameObject()->localRotation;
}

void FreeLookCam::Update() {
    // Following comes before turning, so in fixed-step mode FloorTilt sees the rig's height after
    // this frame's move.
    PivotRig::Update();
    HandleRotationMovement();
}

void FreeLookCam::FollowTarget(float deltaTime) {
    engine::GameObject* target = Target();
    if (!target) return;
    // Calm motion: the rig stands on its target at once (a cut to the new group) instead of
    // gliding there.
    float t = world().comfort.reducedMotion ? 1.0f : std::clamp(deltaTime * m_MoveSpeed, 0.0f, 1.0f);
    engine::GameObject* rig = gameObject();
    rig->setPosition(glm::mix(rig->position(), target->position(), t));
}

float FreeLookCam::FloorTilt() const {
    float lowest = -m_TiltMin;
    if (!std::isfinite(m_FloorHeight)) return lowest;
    // The camera stands the zoom distance from the pivot: at a tilt t its height is the
    // pivot's plus distance × sin t.
    const float dist = std::max(ProtectCameraFromWallClipState::closestDistance1, 0.5f);
    // The sine of the tilt at which the camera is level with the floor plus its clearance. With
    // the pivot at height 0, floor 2, clearance 0.5 and distance 10 it is 0.25, a tilt of about
    // 14.5 degrees.
    const float rise = (m_FloorHeight + m_FloorClearance - gameObject()->position().y) / dist;
    // Outside -1..1 asin has no answer: the floor is either out of reach even from straight above,
    // or too far down to matter.
    if (rise >= 1.0f) return m_TiltMax;
    if (rise <= -1.0f) return lowest;
    return std::max(lowest, glm::degrees(std::asin(rise)));
}

void FreeLookCam::HandleRotationMovement() {
    engine::World& w = world();
    if (w.time.timeScale < std::numeric_limits<float>::denorm_min()) return;
    float x = RotXVal, y = RotYVal;

    // No frame time enters here: the rate is added once per call, so whoever writes RotXVal must
    // allow for frame length.
    m_LookAngle += x * m_TurnSpeed;
    m_TransformTargetRot = glm::angleAxis(glm::radians(m_LookAngle), glm::vec3(0.0f, 1.0f, 0.0f));

    if (m_VerticalAutoReturn) {
        // The tilt follows y directly, so letting go (y = 0) aims it back at level.
        m_TiltAngle = y > 0.0f ? glm::mix(0.0f, -m_TiltMin, std::min(y, 1.0f))
                               : glm::mix(0.0f, m_TiltMax, std::min(-y, 1.0f));
    } else {
        m_TiltAngle -= y * m_TurnSpeed;
        // FloorTilt can exceed m_TiltMax (a rise of 0.99 gives about 82 degrees against 75), and
        // std::clamp needs its lower bound no greater than its upper, hence the min.
        m_TiltAngle = std::clamp(m_TiltAngle, std::min(FloorTilt(), m_TiltMax), m_TiltMax);
    }
    m_PivotTargetRot = engine::EulerDeg(m_TiltAngle, m_PivotEulers.y, m_PivotEulers.z);

    engine::GameObject* rig = gameObject();
    engine::GameObject* pivot = w.Get(m_Pivot);
    if (m_TurnSmoothing > 0.0f && !cutNext_) {
        // The smoothing was tuned as the share of the way covered in a 60th of a second;
        // compounded over the frame time, it settles alike at any frame rate and a long
        // frame lands on the target, never past it.
        float t = play::SmoothingFraction(m_TurnSmoothing / 60.0f, w.time.deltaTime);
        if (pivot) pivot->localRotation = glm::normalize(glm::slerp(pivot->localRotation, m_PivotTargetRot, t));
        // Slerp takes the shorter way round, so a target more than half a turn ahead is reached
        // from the other side.
        rig->localRotation = glm::normalize(glm::slerp(rig->localRotation, m_TransformTargetRot, t));
    } else {
        if (pivot) pivot->localRotation = m_PivotTargetRot;
        rig->localRotation = m_TransformTargetRot;
        cutNext_ = false;
    }
}

// ---- ProtectCameraFromWallClip ----

void ProtectCameraFromWallClip::FindCamera() {
    engine::GameObject* cam = FirstCameraBelow(gameObject());
    m_Cam = cam;
    m_Pivot = cam ? cam->parent() : nullptr;
}

void ProtectCameraFromWallClip::Start() {
    FindCamera();
    const engine::GameObject* cam = world().Get(m_Cam);
    if (!cam) return;
    // The placed distance is read once and is then the resting distance and the length the casts
    // are based on.
    m_OriginalDist = glm::length(cam->localPosition);
    m_CurrentDist = m_OriginalDist;
}

bool ProtectCameraFromWallClip::IsObstacle(const engine::BoxCollider* c) const {
    // The engine has no rigid bodies: a body counts as tagged when its object or one
    // above it carries the tag.
    for (const engine::GameObject* o = c->gameObject(); o; o = o->parent())
        if (o->tag == dontClipTag) return false;
    return true;
}

void ProtectCameraFromWallClip::LateUpdate() {
    engine::World& w = world();
    engine::GameObject* camObject = w.Get(m_Cam);
    const engine::GameObject* pivot = w.Get(m_Pivot);
    if (!camObject || !pivot) return;
    float target = m_OriginalDist;

    glm::vec3 forward = pivot->forward();
    // Starts one radius in front of the pivot, so the sphere's back just touches the pivot before
    // it is cast toward the camera.
    m_Ray.origin = pivot->position() + forward * sphereCastRadius;
    m_Ray.direction = -forward;

    bool startBlocked = false;
    for (engine::BoxCollider* c : engine::Physics::OverlapSphere(w, m_Ray.origin, sphereCastRadius))
        if (IsObstacle(c)) {
            startBlocked = true;
            break;
        }
    if (startBlocked) {
        // With an obstacle already around the start, a thin ray from one radius further forward
        // replaces the sphere.
        m_Ray.origin += forward * sphereCastRadius;
        m_Hits = engine::Physics::RaycastAll(w, m_Ray, m_OriginalDist - sphereCastRadius);
    } else {
        m_Hits = engine::Physics::SphereCastAll(w, m_Ray, sphereCastRadius, m_OriginalDist + sphereCastRadius);
    }

    std::sort(m_Hits.begin(), m_Hits.end(), RayHitComparer());
    float nearest = std::numeric_limits<float>::infinity();
    bool hitSomething = false;
    for (const engine::RaycastHit& h : m_Hits) {
        // Hits come nearest first, so the first real obstacle sets the target and farther ones
        // fail the distance test.
        if (h.distance < nearest && h.collider && IsObstacle(h.collider)) {
            nearest = h.distance;
            // The camera's side of the pivot is negative z, so a hit at local z -6 gives a
            // distance of 6.
            target = -pivot->InverseTransformPoint(h.point).z;
            hitSomething = true;
        }
    }
    protecting_ = hitSomething;

    // Moving in uses the short time and moving back out the long one.
    float smooth = m_CurrentDist > target ? clipMoveTime : returnTime;
    m_CurrentDist = play::SmoothDamp(m_CurrentDist, target, m_MoveVelocity, smooth, w.time.deltaTime);
    // The lower limit is tested first and so wins: placed at 20 with closestDistance1 at 30, the
    // camera stands at 30.
    if (m_CurrentDist < closestDistance1) m_CurrentDist = closestDistance1;
    else if (m_CurrentDist > m_OriginalDist) m_CurrentDist = m_OriginalDist;
    glm::vec2 shift(0.0f);
    if (auto* cam = camObject->GetComponent<engine::Camera>(); cam && !cam->orthographic) {
        const float ty = std::tan(glm::radians(cam->fieldOfView) * 0.5f);
        const float aspect = w.screenSize.y > 0 ? static_cast<float>(w.screenSize.x) / static_cast<float>(w.screenSize.y) : 1.0f;
        // Half the view's size at the pivot's depth, times the wanted place, negated because the
        // picture moves against the camera. With a 90 degree field, aspect 2, distance 10 and x =
        // 0.5, the camera shifts by -10, half of the half-width 20.
        shift = -screenCentre * m_CurrentDist * glm::vec2(ty * aspect, ty);
    }
    camObject->localPosition = glm::vec3(shift, -m_CurrentDist);
}

namespace play {

float SmoothingFraction(float perSixtieth, float deltaTime) {
    if (!(deltaTime > 0.0f)) return 0.0f;
    // What is left of the way after a 60th is raised to the number of 60ths: a share of 0.1 over
    // 1/30 s covers 1 - 0.9 × 0.9 = 0.19.
    const float keep = 1.0f - std::clamp(perSixtieth, 0.0f, 1.0f);
    return 1.0f - std::pow(keep, 60.0f * deltaTime);
}

float PerSixtieth(float factor, float deltaTime) {
    if (!(deltaTime > 0.0f)) return 1.0f;
    // A factor of 0.9 over 1/30 s becomes 0.81; a frame without time gives 1, which changes
    // nothing.
    return std::pow(factor, 60.0f * deltaTime);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x) without calling it: smoothTime 0.4 and a 0.02 s frame give x = 0.1 and
    // a decay of about 0.905.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        // Left as it was, the speed would carry the next call past the target.
        velocity = 0.0f;
    }
    return out;
}

}  // namespace play
