// The play screen's part of the game scene "MainGame_UnderSea": its resources and its
// objects (HUD, final dialog, camera rig, light, under-sea backdrop and PlayScript).
//
// The scene definition calls both beside the board's own: RegisterPlayResources once for
// the world, BuildPlaySceneObjects every time the scene is built. The rig follows the
// board's "MastTargetObj".
#pragma once

namespace engine {
class World;
}

void RegisterPlayResources(engine::World& w);
void BuildPlaySceneObjects(engine::World& w);
