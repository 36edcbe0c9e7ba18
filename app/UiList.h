// What a screen shows, measured: every shown UI element with its box on screen, whether a
// finger can press it and how tall its letters are drawn. The script command `ui`, the
// browser's test hooks and the sizing tests all read this one list, so a figure in a test
// is the figure a player's screen has.
#pragma once

#include "engine/World.h"

#include <string>
#include <vector>

namespace app {

struct UiBox {
    std::string path;      // the object's path from its scene root
    float x, y, w, h;      // screen pixels, origin top left
    bool pressable;        // a button that does something when tapped
    float textPx;          // drawn height of the text's em box; negative for no text
    std::string name;      // a pressable control's name for a screen reader; empty otherwise
    engine::ObjectRef object;  // the element itself (paths need not be unique)
};

// A control's name for a screen reader: its spoken name when the scene gave one, else the
// words drawn on it and inside it (shown texts only, in tree order, joined by spaces).
std::string SpokenName(const engine::GameObject* control);

// Every UI element drawn now (shown, on a canvas, with a visible picture or colour, a text
// or a working button), in the order the tree is walked.
std::vector<UiBox> ShownUi(engine::World& w);

// The controls a screen reader is offered: the pressable ones with a name that a finger can
// press where they are drawn (nothing that takes taps lies over their middle: a page over
// the menu, a dialog's backdrop), in the same order.
std::vector<UiBox> ControlsToName(engine::World& w);

// The list as a JSON array, every length divided by unitPixels (1 for screen pixels, the
// device-pixel ratio for CSS pixels).
std::string UiJson(const std::vector<UiBox>& boxes, float unitPixels);
// Appends s to out as a JSON string, quoted and escaped.
void AppendJsonString(std::string& out, const std::string& s);

}  // namespace app
