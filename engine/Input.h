// Input state for one frame. Backends (the SDL window, the script runner) feed the raw state;
// the World turns it into "down this frame" / "up this frame" edges; the game only reads it.
#pragma once

#include <glm/glm.hpp>

#include <set>
#include <string>
#include <vector>

namespace engine {

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};  // pixels, origin bottom left
};

// True for a name a backend reports for a key: a capital letter, a digit or another
// printable character, F1 to F24, or a named key (Escape, Return, Tab, Space, Backspace,
// Delete, Insert, Home, End, PageUp, PageDown, Up, Down, Left, Right). A script may press
// only these: any other name would be held down and never read.
bool IsKeyName(const std::string& name);

class Input {
public:
    // Read side, used by the game.
    bool GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && down_[b]; }
    bool GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && up_[b]; }
    bool GetMouseButton(int b) const { return b >= 0 && b < 3 && held_[b]; }
    glm::vec2 mousePosition() const { return mouse_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    Touch GetTouch(int i) const { return (i >= 0 && i < touchCount()) ? touches_[i] : Touch{}; }
    bool GetKeyDown(const std::string& key) const { return keysDown_.count(key) > 0; }
    bool GetKey(const std::string& key) const { return keysHeld_.count(key) > 0; }
    bool GetKeyUp(const std::string& key) const { return keysUp_.count(key) > 0; }
    bool AnyKeyDown() const { return !keysDown_.empty() || consumedAny_; }
    // Takes a key press out of this frame for the readers after: the UI's keyboard focus
    // takes the arrows, Tab and Return it acts on. AnyKeyDown still tells of it.
    void ConsumeKeyDown(const std::string& key) {
        if (keysDown_.erase(key)) consumedAny_ = true;
    }
    // The primary pointer as the play rules mean it: the left mouse button, or on a touch
    // screen the finger that landed on an empty screen (touches never become mouse clicks,
    // so a finger is never counted twice). Edges latch like the buttons': a tap quicker
    // than a frame still gives one frame with both.
    bool PointerDown() const { return pointerDown_; }
    bool PointerUp() const { return pointerUp_; }
    bool PointerHeld() const { return pointerHeld_; }
    // "Mouse X", "Mouse Y" (pointer movement since last frame, pixels scaled by 0.1 like a
    // desktop engine's default sensitivity) and "Mouse ScrollWheel" (wheel steps × 0.1).
    float GetAxis(const std::string& name) const;
    bool multiTouchEnabled = true;
    // The text typed or pasted since the last frame (UTF-8), for an entry field.
    const std::string& typed() const { return typed_; }

    // Feed side, used by backends between frames.
    void SetPointer(glm::vec2 pixels) { rawMouse_ = pixels; }
    // A press and a release that both land between two frames still give one frame with
    // both edges (a quick click from a touchpad or a test tool), never nothing.
    void SetButton(int b, bool pressed);
    void AddWheel(float steps) { rawWheel_ += steps; }
    void SetKey(const std::string& key, bool pressed);
    // Text the player typed or pasted; at most a line's worth is kept a frame.
    void AddText(const std::string& text);
    // The fingers down now; the pointer follows the primary one.
    void SetTouches(std::vector<Touch> t);

    // Called by the World at the start of each frame.
    void BeginFrame();

private:
    bool down_[3]{}, up_[3]{}, held_[3]{};
    bool rawHeld_[3]{};
    bool rawPressed_[3]{}, rawReleased_[3]{};  // edges seen since the last frame
    glm::vec2 mouse_{0.0f}, rawMouse_{0.0f}, lastMouse_{0.0f};
    bool firstFrame_ = true;
    float wheel_ = 0.0f, rawWheel_ = 0.0f;
    std::vector<Touch> touches_, rawTouches_;
    int rawFinger_ = -1;  // the primary finger's id while it is down
    bool rawFingerPressed_ = false, rawFingerReleased_ = false, fingerHeld_ = false;
    bool pointerDown_ = false, pointerUp_ = false, pointerHeld_ = false;
    std::set<std::string> keysHeld_, keysDown_, keysUp_, rawKeys_;
    bool consumedAny_ = false;
    std::set<std::string> rawKeysPressed_, rawKeysReleased_;
    std::string typed_, rawTyped_;
};

}  // namespace engine
