// Input state for one frame, kept once for every platform. Backends (the SDL window, the
// browser page, the script runner) only translate their events into the feed side below:
// which button, key, finger or controller button is down. What is held, the small ids of
// fingers, the primary pointer, the edges of one frame, key repeat, letting go of all of it
// when the application goes away, and a controller as the keys it stands for all live
// here; the game only reads. platform/README.md lists what a new platform feeds.
#pragma once

#include "engine/Gamepad.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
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
    // A press of the key this frame that came from the keyboard itself, not from a
    // controller's button standing for it (B is Escape, but a B pressed to back out is no
    // request to end the game).
    bool GetKeyDownOnKeyboard(const std::string& key) const { return keyboardDown_.count(key) > 0; }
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
    // desktop engine's default sensitivity) and "Mouse ScrollWheel" (wheel steps × 0.1; a
    // controller's triggers add to it). "Orbit X", "Orbit Y": a controller's right stick,
    // the camera turn it asks for this frame in the units of "Mouse X" (right and up
    // positive), already scaled by the frame time.
    float GetAxis(const std::string& name) const;
    bool multiTouchEnabled = true;
    // The text typed or pasted since the last frame (UTF-8), for an entry field.
    const std::string& typed() const { return typed_; }
    // An entry field is open and takes the typed text: Space is then a letter, not a press
    // of the focused control (the platforms send Space's " " as text whether or not a field
    // is open). The screen that opens a field sets it and clears it when the field goes.
    bool textEntryOpen = false;

    // Feed side, used by backends between frames. Positions are drawable pixels with the
    // origin at the bottom left; a feeder only converts its own units to these.
    // Where a button was pressed or released.
    void SetPointer(glm::vec2 pixels) { rawMouse_ = pixels; }
    // A mouse moving with no button change; while a finger is down the pointer follows the
    // finger and a mouse moving then is a stray.
    void MovePointer(glm::vec2 pixels);
    // A press and a release that both land between two frames still give one frame with
    // both edges (a quick click from a touchpad or a test tool), never nothing. Reporting
    // the state it already has is no edge.
    void SetButton(int b, bool pressed);
    void AddWheel(float steps) { rawWheel_ += steps; }
    void SetKey(const std::string& key, bool pressed);
    // The platform's own repeat of a key held down: a new down edge for the arrows (they
    // walk a cursor or a list), nothing for other keys, whose repeat would skip past what
    // the player aimed at.
    void RepeatKey(const std::string& key);
    // Text the player typed or pasted; at most a line's worth is kept a frame.
    void AddText(const std::string& text);
    // One finger by the platform's own id (any number, reused or not): down with its
    // position, or lifted (or cancelled). Fingers get small ids, the lowest free first, at
    // most ten at once; the pointer follows the primary one.
    void SetFinger(std::int64_t platformId, bool down, glm::vec2 pixels);
    // A finger moving; one never seen down (it landed before the window had focus) is no press.
    void MoveFinger(std::int64_t platformId, glm::vec2 pixels);
    // All the fingers down now at once, already with small ids (scripts).
    void SetTouches(std::vector<Touch> t);
    // A game controller by the platform's id: buttons and axes as GamepadKeys takes them.
    // Removing it lets go of what it held.
    void SetPadButton(int pad, PadButton b, bool pressed) { pad_.SetButton(pad, b, pressed); }
    void SetPadAxis(int pad, PadAxis a, float value) { pad_.SetAxis(pad, a, value); }
    void RemovePad(int pad) { pad_.Remove(pad); }
    bool padConnected() const { return pad_.connected(); }
    // Lets go of every held button, key, finger and controller button at once.
    void ReleaseAll();
    // The application out of sight, for reasons the platform numbers as bits of its own
    // (minimised, unfocused, hidden, frozen …). The first reason lets go of everything held
    // and gives Paused, the last one gone gives Resumed; World::SetAway delivers them.
    enum class AwayChange { None, Paused, Resumed };
    AwayChange SetAway(unsigned reason, bool on);
    bool away() const { return awayReasons_ != 0; }

    // Called by the World at the start of each frame, with the real frame time.
    void BeginFrame(float dt = 0.0f);

private:
    bool down_[3]{}, up_[3]{}, held_[3]{};
    bool rawHeld_[3]{};
    bool rawPressed_[3]{}, rawReleased_[3]{};  // edges seen since the last frame
    glm::vec2 mouse_{0.0f}, rawMouse_{0.0f}, lastMouse_{0.0f};
    bool firstFrame_ = true;
    float wheel_ = 0.0f, rawWheel_ = 0.0f;
    std::vector<Touch> touches_, rawTouches_;
    struct Finger {
        std::int64_t platformId;
        int small;
        glm::vec2 position;
    };
    std::vector<Finger> fingers_;  // fed by SetFinger
    int rawFinger_ = -1;  // the primary finger's id while it is down
    bool rawFingerPressed_ = false, rawFingerReleased_ = false, fingerHeld_ = false;
    bool pointerDown_ = false, pointerUp_ = false, pointerHeld_ = false;
    // Who holds a key now: the keyboard, the controller, or both.
    enum Holder : unsigned { Keyboard = 1, Pad = 2 };
    void HoldKey(const std::string& key, unsigned holder, bool pressed);
    std::map<std::string, unsigned> rawKeys_;
    std::set<std::string> keysHeld_, keysDown_, keysUp_;
    std::set<std::string> rawKeysPressed_, rawKeysReleased_, rawKeysRepeated_;
    std::set<std::string> rawKeyboardPressed_, keyboardDown_;
    bool consumedAny_ = false;
    std::string typed_, rawTyped_;
    GamepadKeys pad_;
    glm::vec2 orbit_{0.0f};
    unsigned awayReasons_ = 0;
};

}  // namespace engine
