/*
 * Converts browser input values and passes them to the world's input, holding little itself: the
 * two canvas sizes and a copy of the paused state. SetSizes has to run before positions mean
 * anything, because the mouse and finger paths both go through ToPixels, which scales by those
 * sizes. Keys arrive already renamed by DomKeyName.
 */
#include "platform/web/WebInput.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <utility>

namespace platform::web {

std::string DomKeyName(const std::string& key) {
    if (key.empty() || key == "Unidentified" || key == "Dead") return "";
    if (key.size() == 1) {
        // Unsigned because isalpha and toupper are undefined for negative values. Letters are
        // folded to upper case, so "q" and "Q" name one key whether or not Shift is held.
        unsigned char c = static_cast<unsigned char>(key[0]);
        if (c == ' ') return "Space";
        if (std::isalpha(c)) return std::string(1, static_cast<char>(std::toupper(c)));
        return key;
    }
    static const std::pair<const char*, const char*> names[] = {
        {"Enter", "Return"},  {"ArrowUp", "Up"},  {"ArrowDown", "Down"}, {"ArrowLeft", "Left"},
        {"ArrowRight", "Right"}, {"Esc", "Escape"}, {"Del", "Delete"}, {"Spacebar", "Space"}};
    for (auto& [dom, engine] : names)
        if (key == dom) return engine;
    return key;  // Escape, Tab, PageUp, PageDown, Home, End, Backspace, Delete, F1 … match already
}

// Compares engine names, so DomKeyName has to run first: "ArrowUp" gives false, "Up" true.
bool KeyOwnedByGame(const std::string& n) {
    return n == "Tab" || n == "Space" || n == "Up" || n == "Down" || n == "Left" || n == "Right" || n == "PageUp" ||
           n == "PageDown" || n == "Home" || n == "End" || n == "Backspace" || n == "Escape" || n == "Return";
}

float WheelSteps(double deltaY, int deltaMode) {
    // A desktop wheel notch scrolls about 100 pixels or 3 lines; DOM deltas grow toward the player.
    double steps = deltaMode == 0 ? deltaY / 100.0 : deltaMode == 1 ? deltaY / 3.0 : deltaY;
    // The sign flips to the engine's direction and one event is capped at 10 steps: 250 pixels
    // give -2.5, 5000 give -10.
    return static_cast<float>(-std::clamp(steps, -10.0, 10.0));
}

void WebInput::SetSizes(glm::vec2 css, glm::ivec2 drawable) {
    // Both sizes are kept at 1 or more, so a collapsed canvas cannot make ToPixels divide by zero.
    css_ = glm::max(css, glm::vec2(1.0f));
    drawable_ = glm::max(drawable, glm::ivec2(1));
}

// Points off the canvas are pulled to its edge, then scaled and flipped. On a 400x300 canvas with
// 800x600 pixels, (100, 50) scales to (200, 100) and comes out as (200, 500).
glm::vec2 WebInput::ToPixels(glm::vec2 css) const {
    glm::vec2 s = glm::vec2(drawable_) / css_;
    glm::vec2 p = glm::clamp(css, glm::vec2(0.0f), css_) * s;
    return {p.x, static_cast<float>(drawable_.y) - p.y};
}

void WebInput::Button(engine::World& w, int button, bool down, glm::vec2 css) {
    if (button < 0 || button > 2) return;
    // The pointer moves first, so the press or release counts at its own position.
    w.input.SetPointer(ToPixels(css));
    w.input.SetButton(button, down);
}

void WebInput::Move(engine::World& w, glm::vec2 css) { w.input.MovePointer(ToPixels(css)); }

void WebInput::Key(engine::World& w, const std::string& name, bool down) {
    if (name.empty()) return;
    w.input.SetKey(name, down);
}

void WebInput::Finger(engine::World& w, long id, bool down, glm::vec2 css) {
    w.input.SetFinger(static_cast<std::int64_t>(id), down, ToPixels(css));
}

void WebInput::Pad(engine::World& w, int index, const bool* pressed, const float* values, int buttons, const float* axes,
                   int axisCount) {
    using engine::PadAxis;
    using engine::PadButton;
    // The standard layout's button numbers.
    static const std::pair<int, PadButton> kButtons[] = {
        {0, PadButton::A},          {1, PadButton::B},           {2, PadButton::X},          {3, PadButton::Y},
        {4, PadButton::LeftShoulder}, {5, PadButton::RightShoulder}, {8, PadButton::Back},     {9, PadButton::Start},
        {12, PadButton::DPadUp},    {13, PadButton::DPadDown},   {14, PadButton::DPadLeft},  {15, PadButton::DPadRight}};
    // Each listed button is written on every call, and one the controller lacks reads as released;
    // the count is tested before the array is read. Numbers 6 and 7 are left out of the table
    // because they go on as the trigger axes below.
    for (auto [i, b] : kButtons) w.input.SetPadButton(index, b, i < buttons && pressed[i]);
    w.input.SetPadAxis(index, PadAxis::LeftTrigger, buttons > 6 ? values[6] : 0.0f);
    w.input.SetPadAxis(index, PadAxis::RightTrigger, buttons > 7 ? values[7] : 0.0f);
    const PadAxis kAxes[] = {PadAxis::LeftX, PadAxis::LeftY, PadAxis::RightX, PadAxis::RightY};
    for (int i = 0; i < 4; ++i) {
        const float v = i < axisCount ? axes[i] : 0.0f;
        // Odd axes are the vertical ones: the browser counts down as positive, so they are negated
        // and a stick pushed up gives a positive value.
        w.input.SetPadAxis(index, kAxes[i], i % 2 ? -v : v);
    }
}

void WebInput::PadGone(engine::World& w, int index) { w.input.RemovePad(index); }

void WebInput::SetReason(engine::World& w, unsigned reason, bool on) {
    switch (w.SetAway(reason, on)) {
        case engine::Input::AwayChange::Paused: w.log.Write("page: out of sight; the game pauses"); break;
        case engine::Input::AwayChange::Resumed: w.log.Write("page: back in sight; the game resumes"); break;
        case engine::Input::AwayChange::None: break;
    }
    // Read back rather than taken from on, since clearing one reason may leave another: a page
    // shown again but still frozen stays paused.
    paused_ = w.input.away();
}

}  // namespace platform::web
