// Playing without a pointer: a keyboard focus that the arrow keys and Tab walk over what
// the screen shows, and a ring drawn round whatever has it.
//
// The direction step and the reading order are plain functions of screen positions, so the
// menus' focus and the play screen's tile cursor choose alike and are tested alone.
//
// KeyFocus walks the UI: the shown, pressable buttons of the top layer (everything drawn
// above the topmost full-screen layer that takes taps, such as a dialog's backdrop; with
// none, every canvas that lets itself be walked). Arrows move to the nearest control that
// way, Tab and Shift+Tab go round in reading order, Return or Space presses. The first key
// only shows the ring where the focus is; a pointer press hides it again. When its control
// goes (a page or a dialog replaced it), the focus goes to the new layer's first control,
// or back to the one it had before that layer came. Each place the ring goes, the words on
// the control are said through the world's announcer. Keys it acts on are taken from the
// frame's input, so nothing behind a dialog sees them too.
#pragma once

#include "engine/Object.h"
#include "engine/UI.h"

#include <glm/glm.hpp>

#include <span>
#include <string>
#include <vector>

namespace engine {

class Input;
class World;

enum class Way { Up, Down, Left, Right };

// The arrow key of a way ("Up", "Down", "Left", "Right"), and the way of an arrow key name;
// false when the name is no arrow.
const char* WayKey(Way way);
bool WayOfKey(const std::string& key, Way& way);

// The point nearest points[from] in that way as seen on screen (pixels, y up): among the
// points within about 63° of the way, the one with the least distance along it plus twice
// the distance across; with none in that cone, the nearest in the half of the screen that
// way. -1 when nothing lies that way (or from is no index). Ties go to the lower index.
int NearestToward(std::span<const glm::vec2> points, int from, Way way);
// The indices of the boxes in reading order: rows from the top, left to right in a row
// (boxes whose centres lie within half the lower one's height share a row).
std::vector<int> ReadingOrder(std::span<const Rect> boxes);

// A ring drawn over everything this frame, in screen pixels: a bright band of width round
// the box with a dark edge on both sides, so it shows on light and dark alike.
struct Ring {
    Rect box;
    float radius = 0.0f;
    float width = 3.0f;
};

// Shift or Alt held, by the names either platform gives it.
bool ShiftHeld(const Input& in);
bool AltHeld(const Input& in);

class KeyFocus {
public:
    // The controls the keys walk now, in reading order.
    std::vector<Button*> Walkable(const World& w) const;
    // Reads the frame's keys and pointer (the World calls it after reading input).
    void Frame(World& w);
    // The control with the focus while the ring shows, else nullptr.
    Button* Focused(const World& w) const;
    // The ring round the focused control, when it shows.
    bool RingFor(const World& w, Ring& out) const;

private:
    ObjectRef focused_;
    ObjectRef before_;  // the control that had the focus before the current layer
    bool shown_ = false;
    static constexpr float kLookEvery = 0.1f;  // real seconds between looks while no key comes
    float sinceLook_ = 0.0f;
};

}  // namespace engine
