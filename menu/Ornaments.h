// Two small movers for the menu's ornaments.
#pragma once

#include "engine/Component.h"

#include <glm/glm.hpp>

// Slides its object in a straight line to NewPosition at 1.5 units a second, after waiting
// MoveTime seconds (the first frame always waits), and stays there.
class FreeMoveScript : public engine::Component {
public:
    explicit FreeMoveScript(glm::vec3 newPosition = glm::vec3(0.0f)) : NewPosition(newPosition) {}
    glm::vec3 NewPosition;
    float MoveTime = 0.0f;
    void Update() override;
};

// Spins its object about its own backward axis at 10 degrees a second.
class SelfRotate : public engine::Component {
public:
    void Update() override;
};
