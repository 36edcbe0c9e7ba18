// The desktop's fullscreen switch: which keys toggle it, and the stored choice.
//
// F11, or Enter while an Alt key is held, toggles between a window and the whole screen; the
// choice is kept in the settings store (keys::Fullscreen) and taken again at the next start.
#pragma once

#include "engine/Input.h"
#include "engine/Settings.h"

namespace app {

// True in the frame in which the keys ask for the other mode.
bool FullscreenToggleAsked(const engine::Input& in);

// The stored choice: on only for the value 1.
bool StoredFullscreen(engine::SettingsStore& s);
void StoreFullscreen(engine::SettingsStore& s, bool on);

}  // namespace app
