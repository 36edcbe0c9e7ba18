/*
 * Detects the key presses that ask for a mode switch and keeps the choice as an integer setting.
 */
#include "app/Fullscreen.h"

#include "state/SavedKeys.h"

namespace app {

bool FullscreenToggleAsked(const engine::Input& in) {
    if (in.GetKeyDown("F11")) return true;
    const bool alt = in.GetKey("Left Alt") || in.GetKey("Right Alt");
    // Alt may be held for long, but Enter counts only in the frame it goes down, so one press
    // toggles once.
    return alt && (in.GetKeyDown("Return") || in.GetKeyDown("Keypad Enter"));
}

bool StoredFullscreen(engine::SettingsStore& s) { return s.GetInt(keys::Fullscreen()) == 1; }

void StoreFullscreen(engine::SettingsStore& s, bool on) { s.SetInt(keys::Fullscreen(), on ? 1 : 0); }

}  // namespace app
