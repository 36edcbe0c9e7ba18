#include "board/PathFollower.h"

#include "engine/Object.h"
#include "engine/World.h"

void PathFollower::Start() {
    if (!followedPath) return;
    Subscribe();
    distanceTravelled = StartPoint;
}

void PathFollower::Update() {
    if (!followedPath) return;
    // The build may hand over another path after the start; follow its notifications instead.
    if (followedPath != subscribedPath_) Subscribe();
    if (pathToken_.expired()) return;  // the path went away before us: nothing to follow
    engine::GameObject* self = gameObject();
    // Calm motion: the group stands where it starts. Its speed stays as the rules set it, so
    // a saved game and the moves of the level are the same either way.
    if (!world().comfort.reducedMotion) distanceTravelled += speed * world().time.deltaTime;
    self->setPosition(followedPath->PointAtDistance(distanceTravelled, endOfPathInstruction));
    if (!FixedRotateFlag) self->setRotation(followedPath->RotationAtDistance(distanceTravelled, endOfPathInstruction));
}

void PathFollower::OnDestroy() { Unsubscribe(); }

void PathFollower::OnPathChanged() {
    if (!followedPath || pathToken_.expired()) return;
    distanceTravelled = followedPath->ClosestDistance(gameObject()->position());
}

void PathFollower::Subscribe() {
    Unsubscribe();
    subscribedPath_ = followedPath;
    pathToken_ = followedPath->LifetimeToken();
    subscription_ = followedPath->Subscribe([this] { OnPathChanged(); });
}

void PathFollower::Unsubscribe() {
    // The path may have been destroyed first (a scene teardown frees objects in any order).
    if (subscribedPath_ && !pathToken_.expired()) subscribedPath_->Unsubscribe(subscription_);
    subscribedPath_ = nullptr;
    pathToken_.reset();
    subscription_ = 0;
}
