#include "engine/Gamepad.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace engine {

namespace {

struct ButtonRow {
    PadButton button;
    const char* name;
    std::vector<const char*> keys;
};

// What each button stands for (docs/controller.md): X asks for a hint as H does, Back for
// a reshuffle as R does, Y brings the group back into view as Home does.
const std::vector<ButtonRow>& Buttons() {
    static const std::vector<ButtonRow> rows = {
        {PadButton::A, "A", {"Return"}},
        {PadButton::B, "B", {"Escape"}},
        {PadButton::X, "X", {"H"}},
        {PadButton::Y, "Y", {"Home"}},
        {PadButton::Back, "Back", {"R"}},
        {PadButton::Start, "Start", {"P"}},
        {PadButton::LeftShoulder, "LeftShoulder", {"Left Shift", "Tab"}},
        {PadButton::RightShoulder, "RightShoulder", {"Tab"}},
        {PadButton::DPadUp, "DPadUp", {"Up"}},
        {PadButton::DPadDown, "DPadDown", {"Down"}},
        {PadButton::DPadLeft, "DPadLeft", {"Left"}},
        {PadButton::DPadRight, "DPadRight", {"Right"}},
    };
    return rows;
}

const char* const kArrows[] = {"Up", "Down", "Left", "Right"};

bool IsArrow(const std::string& k) {
    return std::any_of(std::begin(kArrows), std::end(kArrows), [&](const char* a) { return k == a; });
}

// Repeats due by t seconds held: the first after the delay, then one every interval.
int RepeatsBy(float t) {
    if (t < GamepadKeys::kRepeatDelay) return 0;
    return 1 + static_cast<int>(std::floor((t - GamepadKeys::kRepeatDelay) / GamepadKeys::kRepeatEvery));
}

// A stick past its dead zone, rescaled so the edge of the zone is 0 and full travel 1, and
// squared so small pushes give fine control.
glm::vec2 Shaped(glm::vec2 v, float deadZone) {
    const float m = glm::length(v);
    if (!(m > deadZone)) return glm::vec2(0.0f);
    const float k = (std::min(m, 1.0f) - deadZone) / (1.0f - deadZone);
    return v / m * k * k;
}

float Trigger(float v) {
    if (!(v > GamepadKeys::kTriggerDeadZone)) return 0.0f;
    return (std::min(v, 1.0f) - GamepadKeys::kTriggerDeadZone) / (1.0f - GamepadKeys::kTriggerDeadZone);
}

// A full push turns the camera as a brisk drag does (the "Mouse X" units of 1.5 a 60th of a
// second), and a full trigger zooms as ten wheel notches a second do.
constexpr float kOrbitPerSixtieth = 1.5f;
constexpr float kZoomStepsPerSecond = 10.0f;

}  // namespace

bool PadButtonNamed(const std::string& name, PadButton& out) {
    for (const auto& r : Buttons())
        if (name == r.name) {
            out = r.button;
            return true;
        }
    return false;
}

const char* PadButtonName(PadButton b) { return Buttons()[static_cast<int>(b)].name; }

const std::vector<const char*>& PadButtonKeys(PadButton b) { return Buttons()[static_cast<int>(b)].keys; }

void GamepadKeys::SetButton(int pad, PadButton b, bool pressed) {
    const int i = static_cast<int>(b);
    if (i < 0 || i >= kPadButtons) return;
    Pad& p = pads_[pad];
    p.buttons[i] = pressed;
    if (pressed) p.pressedSince[i] = true;
}

void GamepadKeys::SetAxis(int pad, PadAxis a, float value) {
    const int i = static_cast<int>(a);
    if (i < 0 || i >= kPadAxes) return;
    pads_[pad].axes[i] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

void GamepadKeys::Remove(int pad) { pads_.erase(pad); }

void GamepadKeys::Clear() {
    for (auto& [id, p] : pads_) p = Pad{};
    held_.clear();
    stickDir_ = -1;
    std::fill(std::begin(was_), std::end(was_), false);
    rightOverLeft_ = false;
}

void GamepadKeys::Step(float dt, const Sink& sink) {
    orbit_ = glm::vec2(0.0f);
    zoom_ = 0.0f;
    if (pads_.empty() && held_.empty()) return;

    // Several controllers act as one: a button held on any, the axis pushed furthest. A
    // button pressed and let go between two steps counts as down for this one.
    bool buttons[kPadButtons]{};
    float axes[kPadAxes]{};
    for (auto& [id, p] : pads_) {
        for (int i = 0; i < kPadButtons; ++i) {
            buttons[i] = buttons[i] || p.buttons[i] || p.pressedSince[i];
            p.pressedSince[i] = false;
        }
        for (int i = 0; i < kPadAxes; ++i)
            if (std::fabs(p.axes[i]) > std::fabs(axes[i])) axes[i] = p.axes[i];
    }
    bool fresh[kPadButtons]{};
    for (int i = 0; i < kPadButtons; ++i) {
        fresh[i] = buttons[i] && !was_[i];
        was_[i] = buttons[i];
    }

    // Both shoulders held, the one pressed last says which way Tab goes.
    const int lb = static_cast<int>(PadButton::LeftShoulder), rb = static_cast<int>(PadButton::RightShoulder);
    if (fresh[rb]) rightOverLeft_ = true;
    if (fresh[lb]) rightOverLeft_ = false;
    std::set<std::string> wanted;
    for (const auto& r : Buttons())
        if (buttons[static_cast<int>(r.button)]) {
            if (r.button == PadButton::LeftShoulder && buttons[rb] && rightOverLeft_) continue;
            for (const char* k : r.keys) wanted.insert(k);
        }

    // The left stick is one arrow at a time, the way it leans most; it lets go a little
    // short of where it took hold, so a stick resting near the edge does not flicker.
    const glm::vec2 stick(axes[static_cast<int>(PadAxis::LeftX)], axes[static_cast<int>(PadAxis::LeftY)]);
    const float along[4] = {stick.y, -stick.y, -stick.x, stick.x};
    int lean = std::fabs(stick.y) >= std::fabs(stick.x) ? (stick.y >= 0 ? 0 : 1) : (stick.x < 0 ? 2 : 3);
    if (along[lean] < kStickPress) lean = -1;
    if (stickDir_ >= 0 &&
        (along[stickDir_] < kStickRelease || (lean >= 0 && along[lean] > along[stickDir_] * kStickSwitch)))
        stickDir_ = -1;
    if (stickDir_ < 0) stickDir_ = lean;
    if (stickDir_ >= 0) wanted.insert(kArrows[stickDir_]);

    for (auto it = held_.begin(); it != held_.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        sink.hold(it->first, false);
        it = held_.erase(it);
    }
    // Every key goes down before the frame is read, so a reader that sees the Tab sees the
    // Shift with it. A button whose key another button already holds (the second shoulder)
    // is still a press of its own.
    for (const auto& r : Buttons())
        for (const char* k : r.keys) {
            if (!wanted.count(k)) continue;
            if (!held_.count(k)) {
                held_[k] = 0.0f;
                sink.hold(k, true);
            } else if (fresh[static_cast<int>(r.button)] && sink.press) {
                sink.press(k);
            }
        }

    const float step = std::max(dt, 0.0f);
    for (auto& [k, t] : held_) {
        const float before = t;
        t += step;
        if (IsArrow(k) && RepeatsBy(t) > RepeatsBy(before)) sink.repeat(k);
    }

    const glm::vec2 look = Shaped({axes[static_cast<int>(PadAxis::RightX)], axes[static_cast<int>(PadAxis::RightY)]}, kLookDeadZone);
    orbit_ = look * kOrbitPerSixtieth * step * 60.0f;
    zoom_ = (Trigger(axes[static_cast<int>(PadAxis::RightTrigger)]) - Trigger(axes[static_cast<int>(PadAxis::LeftTrigger)])) *
            kZoomStepsPerSecond * step;
}

}  // namespace engine
