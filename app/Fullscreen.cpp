/*
 * Reads the toggle keys from a frame's input and moves the fullscreen choice and the window's
 * rectangle in and out of the settings store. The rectangle is kept as four separate integers, so
 * what comes back is checked as a whole before the caller gets it.
 */
#include "app/Fullscreen.h"

#include "state/SavedKeys.h"

#include "engine/KeyFocus.h"

namespace app {

bool FullscreenToggleAsked(const engine::Input& in) {
    if (in.GetKeyDown("F11")) return true;
    return engine::AltHeld(in) && (in.GetKeyDown("Return") || in.GetKeyDown("Keypad Enter"));
}

bool StoredFullscreen(engine::SettingsStore& s) { return s.GetInt(keys::Fullscreen()) == 1; }

void StoreFullscreen(engine::SettingsStore& s, bool on) { s.SetInt(keys::Fullscreen(), on ? 1 : 0); }

namespace {
constexpr int kMinSide = 16, kMaxSide = 8192, kFarthest = 100000;
}  // namespace

bool StoredWindow(engine::SettingsStore& s, WindowPlace& out) {
    WindowPlace p{s.GetInt(keys::WindowX()), s.GetInt(keys::WindowY()), s.GetInt(keys::WindowWidth()),
                  s.GetInt(keys::WindowHeight())};
    auto side = [](int v) { return v >= kMinSide && v <= kMaxSide; };
    auto near = [](int v) { return v >= -kFarthest && v <= kFarthest; };
    if (!side(p.width) || !side(p.height) || !near(p.x) || !near(p.y)) return false;
    // Written after the four checks have passed, so a refused rectangle, such as one with width 0,
    // leaves the caller's values as they were.
    out = p;
    return true;
}

void StoreWindow(engine::SettingsStore& s, const WindowPlace& p) {
    engine::SettingsStore::Batch batch(s);
    s.SetInt(keys::WindowX(), p.x);
    s.SetInt(keys::WindowY(), p.y);
    s.SetInt(keys::WindowWidth(), p.width);
    s.SetInt(keys::WindowHeight(), p.height);
}

}  // namespace app
