/*
 * Translates browser mouse, key, touch and wheel values for the engine's input, and folds page
 * lifecycle flags into one pause. SetSizes has to run before points are converted, since ToPixels
 * scales by the sizes it stored. Held buttons, keys and fingers are remembered here so that
 * ReleaseAll can let go of them when the first pause reason arrives. Finger changes stay in this
 * object until PublishTouches hands over the full list.
 */
#include "platform/web/WebInput.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace platform::web {

std::string DomKeyName(const std::string& key) {
    if (key.empty() || key == "Unidentified" || key == "Dead") return "";
    if (key.size() == 1) {
        // The ctype calls need a non-negative value, and a plain char may be signed.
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

bool KeyOwnedByGame(const std::string& n) {
    return n == "Tab" || n == "Space" || n == "Up" || n == "Down" || n == "Left" || n == "Right" || n == "PageUp" ||
           n == "PageDown" || n == "Home" || n == "End" || n == "Backspace" || n == "Escape" || n == "Return";
}

float WheelSteps(double deltaY, int deltaMode) {
    // A desktop wheel notch scrolls about 100 pixels or 3 lines; DOM deltas grow toward the player.
    double steps = deltaMode == 0 ? deltaY / 100.0 : deltaMode == 1 ? deltaY / 3.0 : deltaY;
    // The clamp holds one event to ten steps and the minus turns the DOM direction round: 250
    // pixels in mode 0 is 2.5 steps, returned as -2.5.
    return static_cast<float>(-std::clamp(steps, -10.0, 10.0));
}

void WebInput::SetSizes(glm::vec2 css, glm::ivec2 drawable) {
    css_ = glm::max(css, glm::vec2(1.0f));
    drawable_ = glm::max(drawable, glm::ivec2(1));
}

glm::vec2 WebInput::ToPixels(glm::vec2 css) const {
    glm::vec2 s = glm::vec2(drawable_) / css_;
    // Points outside the canvas land on its edge. With a 400 by 300 box and an 800 by 600
    // drawable, (100, 50) scales to (200, 100) and is returned as (200, 500).
    glm::vec2 p = glm::clamp(css, glm::vec2(0.0f), css_) * s;
    return {p.x, static_cast<float>(drawable_.y) - p.y};
}

void WebInput::Button(engine::World& w, int button, bool down, glm::vec2 css) {
    if (button < 0 || button > 2) return;
    w.input.SetPointer(ToPixels(css));
    // A repeated state still moves the pointer but sends no second button change.
    if (buttons_[button] == down) return;
    buttons_[button] = down;
    w.input.SetButton(button, down);
}

void WebInput::Move(engine::World& w, glm::vec2 css) {
    // With a finger down the pointer follows the primary finger; a mouse moving then is a stray.
    if (fingers_.empty()) w.input.SetPointer(ToPixels(css));
}

void WebInput::Key(engine::World& w, const std::string& name, bool down) {
    if (name.empty()) return;
    if (down) keys_.insert(name);
    else keys_.erase(name);
    w.input.SetKey(name, down);
}

void WebInput::Finger(engine::World& w, long id, bool down, glm::vec2 css) {
    (void)w;
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Tracked& f) { return f.id == id; });
    if (!down) {
        if (it != fingers_.end()) fingers_.erase(it);
        return;
    }
    glm::vec2 p = ToPixels(css);
    if (it != fingers_.end()) {
        it->position = p;
        return;
    }
    if (fingers_.size() >= 10) return;
    // Finds the lowest number no tracked finger has: with 0 and 2 in use the new one gets 1. The
    // limit of ten above keeps numbers within 0 to 9.
    int small = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Tracked& f) { return f.small == small; })) ++small;
    fingers_.push_back({id, small, p});
}

void WebInput::PublishTouches(engine::World& w) {
    std::vector<engine::Touch> t;
    t.reserve(fingers_.size());
    for (auto& f : fingers_) t.push_back({f.small, f.position});
    w.input.SetTouches(std::move(t));
}

void WebInput::SetReason(engine::World& w, unsigned reason, bool on) {
    unsigned before = reasons_;
    reasons_ = on ? (reasons_ | reason) : (reasons_ & ~reason);
    // Acts only on the step between no reason and some: Hidden then PageHidden goes 0, 1, 3 and
    // pauses once, and clearing Hidden leaves 2, still paused.
    if (before == 0 && reasons_ != 0) {
        ReleaseAll(w);
        w.log.Write("page: out of sight; the game pauses");
        w.Pause(true);
    } else if (before != 0 && reasons_ == 0) {
        w.log.Write("page: back in sight; the game resumes");
        w.Pause(false);
    }
}

void WebInput::ReleaseAll(engine::World& w) {
    for (int b = 0; b < 3; ++b)
        if (buttons_[b]) {
            // Cleared here so that a mouse-up arriving later counts as a repeat.
            buttons_[b] = false;
            w.input.SetButton(b, false);
        }
    for (auto& k : keys_) w.input.SetKey(k, false);
    keys_.clear();
    if (!fingers_.empty()) {
        fingers_.clear();
        PublishTouches(w);
    }
}

}  // namespace platform::web
