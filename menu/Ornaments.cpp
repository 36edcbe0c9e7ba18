/*
 * Per-frame movers whose steps scale with the frame's time, so their speed does not depend on the
 * frame rate.
 */
#include "menu/Ornaments.h"

#include "engine/World.h"

void FreeMoveScript::Update() {
    engine::GameObject* o = gameObject();
    float dt = world().time.deltaTime;
    if (MoveTime >= 0) {
        MoveTime -= dt;
        return;
    }
    o->setPosition(engine::MoveTowards(o->position(), NewPosition, 1.5f * dt));
}

void SelfRotate::Update() {
    // Reduced motion holds the object at its current angle.
    if (world().comfort.reducedMotion) return;
    engine::GameObject* o = gameObject();
    o->RotateAround(o->position(), -o->forward(), 10.0f * world().time.deltaTime);
}
