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

// The game scene and its builder: a main that fetches the level art after the menu has
// started holds this scene back until the files are there.
inline constexpr const char* kGameScene = "MainGame_UnderSea";
void BuildGameScene(engine::World& w);

}  // namespace app
