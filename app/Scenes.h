// The scene definitions: every resource and every scene of the game is registered here,
// in one place, from the builders that each screen provides.
#pragma once

#include "engine/World.h"

#include <string>

namespace app {

// Registers resources (prefabs, materials, pictures, clips, paths) and every scene.
void RegisterGame(engine::World& w);
// The scene the application opens first.
std::string FirstScene();

}  // namespace app
