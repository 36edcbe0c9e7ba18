#include "engine/Input.h"

#include <algorithm>

namespace engine {

bool IsKeyName(const std::string& name) {
    if (name.size() == 1) {
        const char c = name[0];
        return c > ' ' && c < 0x7f && !(c >= 'a' && c <= 'z');  // letters come as capitals
    }
    if (name.size() <= 3 && name[0] == 'F' && name[1] >= '1' && name[1] <= '9') {
        const int n = name.size() == 2 ? name[1] - '0' : name[2] >= '0' && name[2] <= '9' ? (name[1] - '0') * 10 + name[2] - '0' : 0;
        return n >= 1 && n <= 24;
    }
    static const char* const kNamed[] = {"Escape", "Return", "Tab",    "Space",    "Backspace", "Delete", "Insert", "Home",
                                         "End",    "PageUp", "PageDown", "Up",     "Down",      "Left",   "Right"};
    for (const char* k : kNamed)
        if (name == k) return true;
    return false;
}

float Input::GetAxis(const std::string& name) const {
    if (name == "Mouse X") return (mouse_.x - lastMouse_.x) * 0.1f;
    if (name == "Mouse Y") return (mouse_.y - lastMouse_.y) * 0.1f;
    if (name == "Mouse ScrollWheel") return wheel_ * 0.1f;
    return 0.0f;
}

void Input::SetButton(int b, bool pressed) {
    if (b < 0 || b >= 3) return;
    if (pressed && !rawHeld_[b]) rawPressed_[b] = true;
    if (!pressed && rawHeld_[b]) rawReleased_[b] = true;
    rawHeld_[b] = pressed;
}

void Input::SetTouches(std::vector<Touch> t) {
    auto primary = std::find_if(t.begin(), t.end(), [this](const Touch& x) { return x.fingerId == rawFinger_; });
    if (rawFinger_ >= 0 && primary == t.end()) {
        rawFinger_ = -1;
        rawFingerReleased_ = true;
    }
    // Only a finger on an empty screen: the second finger of a pinch is no press.
    if (rawFinger_ < 0 && rawTouches_.empty() && !t.empty()) {
        rawFinger_ = t.front().fingerId;
        rawFingerPressed_ = true;
        primary = t.begin();
    }
    // The pointer follows the primary finger (else the first one down), so the movement
    // axes and the buttons work on a touch screen.
    if (rawFinger_ >= 0) rawMouse_ = primary->position;
    else if (!t.empty()) rawMouse_ = t.front().position;
    rawTouches_ = std::move(t);
}

void Input::SetKey(const std::string& key, bool pressed) {
    if (pressed) {
        if (!rawKeys_.count(key)) rawKeysPressed_.insert(key);
        rawKeys_.insert(key);
    } else {
        if (rawKeys_.count(key)) rawKeysReleased_.insert(key);
        rawKeys_.erase(key);
    }
}

namespace {

// This frame's edges from the state now and the edges seen since the last frame: a press
// and a release that both came in between give both edges, never none.
void Latch(bool rawHeld, bool& rawPressed, bool& rawReleased, bool& held, bool& down, bool& up) {
    down = !held && (rawHeld || rawPressed);
    up = (!rawHeld && held) || (rawReleased && (held || down));
    held = rawHeld;
    rawPressed = rawReleased = false;
}

}  // namespace

void Input::AddText(const std::string& text) {
    constexpr std::size_t kMaxTyped = 256;  // a paste of a whole document is not a code
    rawTyped_ += text.substr(0, kMaxTyped - std::min(kMaxTyped, rawTyped_.size()));
}

void Input::BeginFrame() {
    typed_.swap(rawTyped_);
    rawTyped_.clear();
    for (int b = 0; b < 3; ++b) Latch(rawHeld_[b], rawPressed_[b], rawReleased_[b], held_[b], down_[b], up_[b]);
    lastMouse_ = firstFrame_ ? rawMouse_ : mouse_;
    mouse_ = rawMouse_;
    firstFrame_ = false;
    wheel_ = rawWheel_;
    rawWheel_ = 0.0f;
    touches_ = rawTouches_;
    bool fingerDown = false, fingerUp = false;
    Latch(rawFinger_ >= 0, rawFingerPressed_, rawFingerReleased_, fingerHeld_, fingerDown, fingerUp);
    pointerDown_ = down_[0] || fingerDown;
    pointerUp_ = up_[0] || fingerUp;
    pointerHeld_ = held_[0] || fingerHeld_;
    keysDown_.clear();
    keysUp_.clear();
    consumedAny_ = false;
    for (auto& k : rawKeys_)
        if (!keysHeld_.count(k)) keysDown_.insert(k);
    for (auto& k : rawKeysPressed_)
        if (!keysHeld_.count(k)) keysDown_.insert(k);
    for (auto& k : keysHeld_)
        if (!rawKeys_.count(k)) keysUp_.insert(k);
    for (auto& k : rawKeysReleased_)
        if (keysDown_.count(k) || keysHeld_.count(k)) keysUp_.insert(k);
    keysHeld_ = rawKeys_;
    rawKeysPressed_.clear();
    rawKeysReleased_.clear();
}

}  // namespace engine
