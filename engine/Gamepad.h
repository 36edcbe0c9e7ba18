// A game controller as the keys it stands for. Each platform reports its controllers'
// buttons and axes in the standard layout (SDL's game controller, the browser's "standard"
// Gamepad mapping); this turns them into the key names every screen already reads, so a
// screen that walks with keys walks with a controller and has no controller code of its own.
// The right stick and the triggers come out as camera axes instead (see engine/Input.h).
//
// No controller is the normal case: with none plugged in, Step does nothing.
#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

enum class PadButton { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DPadUp, DPadDown, DPadLeft, DPadRight };
inline constexpr int kPadButtons = 12;
// Sticks run from -1 to 1 with y up (pushed away from the player is +1); triggers 0 to 1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
inline constexpr int kPadAxes = 6;

// The names scripts and docs use ("A", "LeftShoulder", "DPadUp" …); false for another name.
bool PadButtonNamed(const std::string& name, PadButton& out);
const char* PadButtonName(PadButton b);
// The keys a button stands for, in press order ("Left Shift" then "Tab" for LeftShoulder);
// empty for a button with no key.
const std::vector<const char*>& PadButtonKeys(PadButton b);

class GamepadKeys {
public:
    // What Step hands on: a key held or let go by the controller, a repeat of a held
    // direction key, and this frame's camera axes.
    struct Sink {
        std::function<void(const std::string&, bool)> hold;
        std::function<void(const std::string&)> repeat;
        // A new press of a key already held: a second button standing for it went down.
        std::function<void(const std::string&)> press;
    };

    // Controllers by the platform's id; several plugged in act as one.
    void SetButton(int pad, PadButton b, bool pressed);
    void SetAxis(int pad, PadAxis a, float value);
    void Remove(int pad);
    // Lets go of everything (the application went away; the platform stops reporting).
    void Clear();
    // True once a controller has reported a button or an axis, until it is removed.
    bool connected() const { return !pads_.empty(); }
    // Nothing plugged in and nothing held: Step would do nothing.
    bool idle() const { return pads_.empty() && held_.empty(); }

    // Once a frame with the real frame time: keys held and let go through the sink,
    // directions repeated as a held arrow key repeats.
    void Step(float dt, const Sink& sink);
    // This frame's turn of the camera in the units of the "Mouse X" / "Mouse Y" axes
    // (already scaled by the frame time) and its zoom in wheel steps.
    glm::vec2 orbit() const { return orbit_; }
    float zoomSteps() const { return zoom_; }

    // Tuning, in seconds and stick travel.
    static constexpr float kRepeatDelay = 0.4f, kRepeatEvery = 0.1f;
    static constexpr float kStickPress = 0.5f, kStickRelease = 0.3f;  // the left stick as arrows
    // A held arrow gives way to another only once the stick leans that way by this factor
    // more (about 10 degrees past the diagonal), so a stick near a diagonal does not flicker.
    static constexpr float kStickSwitch = 1.4f;
    static constexpr float kLookDeadZone = 0.2f, kTriggerDeadZone = 0.15f;

private:
    struct Pad {
        bool buttons[kPadButtons]{};
        bool pressedSince[kPadButtons]{};  // went down since the last Step, even if up again
        float axes[kPadAxes]{};
    };
    std::map<int, Pad> pads_;
    std::map<std::string, float> held_;  // the keys the controller holds, and for how long
    int stickDir_ = -1;                  // the left stick's arrow: 0 up, 1 down, 2 left, 3 right
    bool was_[kPadButtons]{};            // the buttons down at the last Step
    bool rightOverLeft_ = false;         // both shoulders held: the right one went down last
    glm::vec2 orbit_{0.0f};
    float zoom_ = 0.0f;
};

}  // namespace engine
