// The scenes around the game: start-up, the menu and the level select, with the resources
// they create by path (the saved-game row template, the decorative tile boxes).
//
// Layouts are drawn on canvases that keep a 720-unit short side, so the same scene reads
// well on 16:9 screens, tall phones and wide tablets. Pictures from the art ("Menu/title_en",
// "Menu/help_zh", ...) are used when they exist; otherwise drawn panels and labels stand in.
#pragma once

namespace engine {
class World;
}

// The first scene the program opens.
constexpr const char* kStartupScene = "Startup";
constexpr const char* kMenuScene = "Menu";
constexpr const char* kLevelScene = "Level";

// Prefabs "Menu/Progress/PbProgressObject" and "MjBox/Mjbox_*" (call once per world).
void RegisterMenuResources(engine::World& w);

// Scene builders.
void BuildStartupScene(engine::World& w);
void BuildMenuScene(engine::World& w);
// What the start-up scene shows (backdrop, camera, title) without its start-up component: a
// main that is still fetching the menu's pictures shows it in the menu's place meanwhile.
void BuildLaunchScreen(engine::World& w);
void BuildLevelScene(engine::World& w);

// Registers the resources and the three scenes above with the world.
void RegisterMenuScenes(engine::World& w);
