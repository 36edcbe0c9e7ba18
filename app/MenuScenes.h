// The scenes around the game: start-up, the menu and the level select. Their content is
// the menus' (menu/MenuSceneContent.h); the start-up scene adds the component that runs
// the whole session.
#pragma once

namespace engine {
class World;
}

// The first scene the program opens.
constexpr const char* kStartupScene = "Startup";
constexpr const char* kMenuScene = "Menu";
constexpr const char* kLevelScene = "Level";

// The root "StartScript" with its advert listeners, then the launch screen.
void BuildStartupScene(engine::World& w);

// Registers the menus' resources and the three scenes above with the world.
void RegisterMenuScenes(engine::World& w);
