// The desktop's fullscreen switch: which keys toggle it, and the stored choice; and the
// window's size and place, kept when the game ends and taken again at the next start.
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

// A window's place on the desktop and its size, in the desktop's own units.
struct WindowPlace {
    int x = 0, y = 0, width = 0, height = 0;
};
// The stored window, false when there is none or it is no size a window can have (16 to
// 8192 a side, placed within 100000 of the desktop's origin).
bool StoredWindow(engine::SettingsStore& s, WindowPlace& out);
void StoreWindow(engine::SettingsStore& s, const WindowPlace& p);

}  // namespace app
