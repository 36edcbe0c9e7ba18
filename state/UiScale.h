// The size of the interface the player chose: every caption and button drawn at 100, 125 or
// 150 per cent, stored under `UiScale` and applied through World::uiScale, which the UI kit's
// ThumbFit reads on every canvas.
#pragma once

namespace engine {
class World;
}

namespace uiscale {

// 100, 125 or 150: any other stored value reads as 100.
int Percent(int stored);
// Reads the stored choice into the world (at start-up, and by a screen that changed it).
void Load(engine::World& w);
// Stores a choice (cleaned as Percent does) and applies it at once.
void Choose(engine::World& w, int percent);

}  // namespace uiscale
