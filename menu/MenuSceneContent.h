// The menus' part of the scenes around the game: the launch screen, the menu and the level
// select, with the resources they create by path (the saved-game row template, the
// decorative tile boxes).
//
// Layouts are drawn on canvases that keep a 720-unit short side, so the same scene reads
// well on 16:9 screens, tall phones and wide tablets. Every word is text from the catalogue;
// only the game's painted name ("Menu/title_en", …) and small pictures (the help's, the
// lock) come from the art, and drawn stand-ins take their place when the art has none.
#pragma once

namespace engine {
class World;
}

namespace menu {

// Prefabs "Menu/Progress/PbProgressObject" and "MjBox/Mjbox_*" (call once per world).
void RegisterMenuResources(engine::World& w);

// Scene content. The launch screen is what the start-up scene shows: the menu's water and
// title in the menu's place, without its controls.
void BuildLaunchScreen(engine::World& w);
void BuildMenuScene(engine::World& w);
void BuildLevelScene(engine::World& w);

}  // namespace menu
