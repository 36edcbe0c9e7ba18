/*
 * Switches four sky and fog fields of the SceneLook on the same object between the values found at
 * Start and a plain set.
 */
#include "play/ComfortBackdrop.h"

#include "engine/World.h"

void ComfortBackdrop::Start() {
    if (auto* look = gameObject()->GetComponent<engine::SceneLook>()) {
        authored_.skyTop = look->skyTop;
        authored_.skyBottom = look->skyBottom;
        authored_.fogColor = look->fogColor;
        authored_.fogDensity = look->fogDensity;
    }
    Update();
}

void ComfortBackdrop::Update() {
    auto* look = gameObject()->GetComponent<engine::SceneLook>();
    const bool strong = world().comfort.highContrast;
    // Writes only on a change; applied_ begins false, so Start's call alters nothing unless high
    // contrast is already on.
    if (!look || strong == applied_) return;
    applied_ = strong;
    look->skyTop = strong ? kPlain : authored_.skyTop;
    look->skyBottom = strong ? kPlain : authored_.skyBottom;
    look->fogColor = strong ? glm::vec3(kPlain) : authored_.fogColor;
    look->fogDensity = strong ? 0.0f : authored_.fogDensity;
}
