// Moves its object along a Bézier path: a shape group's outer root travels this way.
//
// The board sets the fields after adding the component; the follower starts at StartPoint
// in its first frame and then advances by speed × scaled frame time. Speed 0 keeps placing
// the object at the same point, so a stopped group stands exactly still. Without a path the
// follower does nothing at all.
#pragma once

#include "engine/BezierPath.h"
#include "engine/Component.h"

#include <glm/glm.hpp>

#include <memory>

class PathFollower : public engine::Component {
public:
    engine::BezierPath* followedPath = nullptr;
    engine::PathEndMode endOfPathInstruction = engine::PathEndMode::Loop;
    float speed = 5;
    bool FixedRotateFlag = false;   // keep the object's own rotation instead of the path's
    glm::vec3 FixedRotate{0};       // heading recorded by the build; the follower never reads it
    float distanceTravelled = 0;
    float StartPoint = 0;

    // Engine hooks.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Called by the path when it changes: continue from the point nearest to where we are.
    void OnPathChanged();

private:
    void Subscribe();
    void Unsubscribe();

    engine::BezierPath* subscribedPath_ = nullptr;
    std::weak_ptr<const void> pathToken_;
    int subscription_ = 0;
};
