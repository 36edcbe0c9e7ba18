// The page's side of a screen reader: what the game says (the announcer) goes into the
// page's polite live region, and the pressable controls of the screen now shown are
// mirrored as hidden buttons of the page, named as a player reads them and laid where they
// are drawn, so a screen reader names the menu's buttons and presses them (page.js builds
// both; docs/web.md).
#pragma once

namespace engine {
class World;
}

namespace platform::web {

// Adds the announcer's sink for the live region.
void InstallScreenReader(engine::World& w);
// After each frame: the page's buttons follow the controls shown (looked at a few times a
// second; the page hears only of a change).
void MirrorControls(engine::World& w);

}  // namespace platform::web
