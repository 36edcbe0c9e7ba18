// Browser input into the engine's input: a thin feeder, apart from the browser's own event
// types so it is tested natively. It converts the browser's units and names (DOM key names
// to the engine's, CSS pixel positions to drawable pixels from the bottom left, wheel deltas
// to wheel steps, the "standard" Gamepad layout to the engine's) and hands them on;
// engine::Input keeps what is held, the fingers' small ids, the release on pause and the
// controller's keys. The page's lifecycle (hidden, pagehide, freeze) is each a reason to be
// away (World::SetAway).
#pragma once

#include "engine/World.h"

#include <glm/glm.hpp>

#include <string>

namespace platform::web {

// The engine's name of a DOM KeyboardEvent.key ("Escape", "Tab", "PageUp", "Q", "Space",
// "Return", "Up" …); "" for none.
std::string DomKeyName(const std::string& key);
// True for keys whose browser meaning (focus moves, page scrolls, history back) must not
// happen over the game.
bool KeyOwnedByGame(const std::string& engineName);
// Wheel steps (positive away from the player, as desktop wheels count) for a DOM wheel
// delta in the given deltaMode (0 pixels, 1 lines, 2 pages).
float WheelSteps(double deltaY, int deltaMode);

class WebInput {
public:
    // The canvas's CSS size and its drawable size in pixels.
    void SetSizes(glm::vec2 css, glm::ivec2 drawable);
    glm::vec2 ToPixels(glm::vec2 css) const;

    void Button(engine::World& w, int button, bool down, glm::vec2 css);
    void Move(engine::World& w, glm::vec2 css);
    void Key(engine::World& w, const std::string& engineName, bool down);
    // A finger by the browser's identifier; down false when it lifts or is cancelled.
    void Finger(engine::World& w, long id, bool down, glm::vec2 css);
    // One controller of navigator.getGamepads() in the "standard" layout, read this frame:
    // its buttons' pressed flags and values (17 or fewer) and its axes (4 or fewer, y down as
    // the browser gives them). A controller in another layout is left alone: its buttons
    // could mean anything.
    void Pad(engine::World& w, int index, const bool* pressed, const float* values, int buttons, const float* axes,
             int axisCount);
    void PadGone(engine::World& w, int index);

    // Page lifecycle reasons; the game pauses when the first comes and resumes when none is left.
    enum Reason : unsigned { Hidden = 1, PageHidden = 2, Frozen = 4 };
    void SetReason(engine::World& w, unsigned reason, bool on);
    bool paused() const { return paused_; }

private:
    glm::vec2 css_{1.0f};
    glm::ivec2 drawable_{1};
    bool paused_ = false;
};

}  // namespace platform::web
