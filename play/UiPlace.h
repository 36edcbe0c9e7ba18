// Placing canvas objects in screen pixels.
//
// The play screen thinks of a canvas object's position as its pivot point in screen pixels
// (origin bottom left). Objects laid out with a UIRect keep their offsets in reference
// pixels, so moving one by screen pixels divides by the canvas scale; an object without a
// UIRect is moved by its world position.
#pragma once

#include "engine/Object.h"
#include "engine/UI.h"
#include "engine/World.h"

#include <glm/glm.hpp>

#include <string>

namespace play {

// The scale of the nearest canvas on or above o (1 when there is none).
float CanvasScaleOf(const engine::GameObject* o);

// Pivot point of o in screen pixels.
glm::vec2 UiScreenPosition(const engine::GameObject* o);
// Moves o by a screen-pixel delta; a null object is ignored.
void MoveUiBy(engine::GameObject* o, glm::vec2 pixels);
// Puts o's pivot at a screen point.
void SetUiScreenPosition(engine::GameObject* o, glm::vec2 pixels);
// Sets the size of o's rectangle in screen pixels.
void SetUiScreenSize(engine::GameObject* o, glm::vec2 pixels);

// Shows or hides a panel both ways a renderer may look at it: the scale and the shown flag.
void SetPanelShown(engine::GameObject* o, bool shown);

// A component of the object at path, or nullptr.
template <class T>
T* FindComponent(engine::World& w, const std::string& path) {
    engine::GameObject* o = w.Find(path);
    return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace play
