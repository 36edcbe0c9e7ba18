/*
 * Stores the interface scale and applies it to the world, both by way of Percent.
 */
#include "state/UiScale.h"

#include "state/SavedKeys.h"

#include "engine/World.h"

namespace uiscale {

int Percent(int stored) { return stored == 125 || stored == 150 ? stored : 100; }

void Load(engine::World& w) { w.uiScale = static_cast<float>(Percent(w.settings().GetInt(keys::UiScale()))) / 100.0f; }

void Choose(engine::World& w, int percent) {
    // Cleaned before it is stored: 130 is written as 100.
    percent = Percent(percent);
    w.settings().SetInt(keys::UiScale(), percent);
    w.uiScale = static_cast<float>(percent) / 100.0f;
}

}  // namespace uiscale
