/*
 * Turns input that arrives at any moment between frames into one steady picture per frame. The
 * feeding methods change raw state: fingers are gathered into a touch list, and keys from keyboard
 * and controller meet in HoldKey. BeginFrame then copies that state to the members the game reads,
 * works out the edges against what was held last frame, and clears the raw edges. Events fed after
 * BeginFrame therefore show up in the next frame.
 */
#include "engine/Input.h"

#include <algorithm>

namespace engine {

bool IsKeyName(const std::string& name) {
    if (name.size() == 1) {
        const char c = name[0];
        return c > ' ' && c < 0x7f && !(c >= 'a' && c <= 'z');  // letters come as capitals
    }
    if (name.size() <= 3 && name[0] == 'F' && name[1] >= '1' && name[1] <= '9') {
        // "F12" gives 1 * 10 + 2 = 12; "F25" is out of range and "F1x" becomes 0, so both are
        // refused. A lone "F" was already accepted above as a letter.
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
    if (name == "Orbit X") return orbit_.x;
    if (name == "Orbit Y") return orbit_.y;
    return 0.0f;
}

void Input::MovePointer(glm::vec2 pixels) {
    if (fingers_.empty() && rawTouches_.empty()) rawMouse_ = pixels;
}

void Input::SetButton(int b, bool pressed) {
    if (b < 0 || b >= 3) return;
    // Edges are noted against the old rawHeld_, so it is updated last. A quick click leaves both
    // flags set although rawHeld_ ends up false.
    if (pressed && !rawHeld_[b]) rawPressed_[b] = true;
    if (!pressed && rawHeld_[b]) rawReleased_[b] = true;
    rawHeld_[b] = pressed;
}

void Input::SetTouches(std::vector<Touch> t) {
    auto primary = std::find_if(t.begin(), t.end(), [this](const Touch& x) { return x.fingerId == rawFinger_; });
    // When the primary finger lifts while others stay, none of them takes its role: rawFinger_
    // stays -1 until a finger lands with the previous touch list empty.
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
    // Stored last, since the test above needs the previous list and primary points into t.
    rawTouches_ = std::move(t);
}

void Input::SetFinger(std::int64_t platformId, bool down, glm::vec2 pixels) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.platformId == platformId; });
    if (!down) {
        if (it == fingers_.end()) return;
        fingers_.erase(it);
    } else if (it != fingers_.end()) {
        it->position = pixels;
    } else {
        if (fingers_.size() >= 10) return;  // a palm on the glass is not ten more presses
        int small = 0;
        while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.small == small; })) ++small;
        fingers_.push_back({platformId, small, pixels});
    }
    std::vector<Touch> t;
    t.reserve(fingers_.size());
    for (const auto& f : fingers_) t.push_back({f.small, f.position});
    SetTouches(std::move(t));
}

void Input::MoveFinger(std::int64_t platformId, glm::vec2 pixels) {
    if (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.platformId == platformId; }))
        SetFinger(platformId, true, pixels);
}

void Input::HoldKey(const std::string& key, unsigned holder, bool pressed) {
    auto it = rawKeys_.find(key);
    const unsigned before = it == rawKeys_.end() ? 0u : it->second;
    // One bit per holder: Return held by both is 3, and when the keyboard lets go 3 & ~1 leaves 2,
    // so the key stays down with no release edge. An entry that reaches 0 is erased, so being in
    // rawKeys_ at all means held.
    const unsigned after = pressed ? (before | holder) : (before & ~holder);
    if (before == 0 && after != 0) rawKeysPressed_.insert(key);
    if (pressed && holder == Keyboard && !(before & Keyboard)) rawKeyboardPressed_.insert(key);
    if (before != 0 && after == 0) rawKeysReleased_.insert(key);
    if (after) rawKeys_[key] = after;
    else if (it != rawKeys_.end()) rawKeys_.erase(it);
}

void Input::SetKey(const std::string& key, bool pressed) { HoldKey(key, Keyboard, pressed); }

void Input::RepeatKey(const std::string& key) {
    if ((key == "Up" || key == "Down" || key == "Left" || key == "Right") && rawKeys_.count(key)) rawKeysRepeated_.insert(key);
}

void Input::ReleaseAll() {
    // Goes through the usual setters so that the next BeginFrame reports the releases.
    for (int b = 0; b < 3; ++b) SetButton(b, false);
    while (!rawKeys_.empty()) {
        const std::string k = rawKeys_.begin()->first;
        HoldKey(k, Keyboard | Pad, false);
    }
    rawKeysRepeated_.clear();
    pad_.Clear();
    fingers_.clear();
    if (!rawTouches_.empty()) SetTouches({});
}

Input::AwayChange Input::SetAway(unsigned reason, bool on) {
    const unsigned before = awayReasons_;
    awayReasons_ = on ? (awayReasons_ | reason) : (awayReasons_ & ~reason);
    // With reasons 1 and 2: 0 to 1 gives Paused, 1 to 3 and 3 to 2 give None, 2 to 0 gives
    // Resumed.
    if (before == 0 && awayReasons_ != 0) {
        // Whatever was held when the application went away would otherwise stay held.
        ReleaseAll();
        return AwayChange::Paused;
    }
    if (before != 0 && awayReasons_ == 0) return AwayChange::Resumed;
    return AwayChange::None;
}

namespace {

// This frame's edges from the state now and the edges seen since the last frame: a press
// and a release that both came in between give both edges, never none.
void Latch(bool rawHeld, bool& rawPressed, bool& rawReleased, bool& held, bool& down, bool& up) {
    // For a click within one frame held and rawHeld are false and both raw edges true, so down is
    // true and, through it, up as well. held changes last because both edges need its old value.
    down = !held && (rawHeld || rawPressed);
    up = (!rawHeld && held) || (rawReleased && (held || down));
    held = rawHeld;
    rawPressed = rawReleased = false;
}

}  // namespace

void Input::AddText(const std::string& text) {
    constexpr std::size_t kMaxTyped = 256;  // a paste of a whole document is not a code
    // The inner min keeps the subtraction from wrapping below zero: with 250 bytes waiting 6 more
    // fit, with 256 none.
    rawTyped_ += text.substr(0, kMaxTyped - std::min(kMaxTyped, rawTyped_.size()));
}

void Input::BeginFrame(float dt) {
    // The controller goes first so that its keys, repeats and wheel steps are latched in this same
    // frame.
    if (!pad_.idle()) {
        pad_.Step(dt, {[this](const std::string& k, bool on) { HoldKey(k, Pad, on); },
                       [this](const std::string& k) { RepeatKey(k); },
                       [this](const std::string& k) {
                           // Unlike RepeatKey, this takes a repeat for any key that is held, not
                           // just the arrows.
                           if (rawKeys_.count(k)) rawKeysRepeated_.insert(k);
                       }});
        orbit_ = pad_.orbit();
        rawWheel_ += pad_.zoomSteps();
    } else {
        orbit_ = glm::vec2(0.0f);
    }
    typed_.swap(rawTyped_);
    rawTyped_.clear();
    for (int b = 0; b < 3; ++b) Latch(rawHeld_[b], rawPressed_[b], rawReleased_[b], held_[b], down_[b], up_[b]);
    // On the first frame both positions are equal, so the axes read 0 rather than a jump from the
    // origin.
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
    for (auto& [k, holders] : rawKeys_)
        if (!keysHeld_.count(k)) keysDown_.insert(k);
    for (auto& k : rawKeysPressed_)
        if (!keysHeld_.count(k)) keysDown_.insert(k);
    // A repeat is a new press of a key still held (let go since, it was no repeat).
    for (auto& k : rawKeysRepeated_)
        if (keysHeld_.count(k) && rawKeys_.count(k)) keysDown_.insert(k);
    for (auto& k : keysHeld_)
        if (!rawKeys_.count(k)) keysUp_.insert(k);
    for (auto& k : rawKeysReleased_)
        if (keysDown_.count(k) || keysHeld_.count(k)) keysUp_.insert(k);
    // Most frames hold what the last one held: no new set then.
    if (!std::equal(keysHeld_.begin(), keysHeld_.end(), rawKeys_.begin(), rawKeys_.end(),
                    [](const std::string& a, const auto& b) { return a == b.first; })) {
        // Replaced only now, since the loops above compare with last frame's keys.
        keysHeld_.clear();
        for (auto& [k, holders] : rawKeys_) keysHeld_.insert(k);
    }
    // A keyboard press counts only if the key also has a down edge this frame; pressing one the
    // controller already held gives none by itself.
    keyboardDown_.clear();
    for (auto& k : rawKeyboardPressed_)
        if (keysDown_.count(k)) keyboardDown_.insert(k);
    rawKeyboardPressed_.clear();
    rawKeysPressed_.clear();
    rawKeysReleased_.clear();
    rawKeysRepeated_.clear();
}

}  // namespace engine
