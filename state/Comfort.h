// The settings page's looks and motion, read from the store into the world's comfort
// (engine::Comfort) for the screens to read: when a scene is built, and again whenever the
// page has written one of them.
#pragma once

#include "engine/Services.h"

namespace engine {
class World;
}

namespace comfort {

// Reads `IndexMarks`, `HighContrast` and `ReducedMotion` into w.comfort. A `ReducedMotion`
// other than 0 and 1 follows w.comfort.systemAsksCalm.
void Load(engine::World& w);
// The same rule on given values, for the page that shows what a choice will do.
engine::Comfort Resolve(int indexMarks, int highContrast, int reducedMotion, bool systemAsksCalm);

}  // namespace comfort
