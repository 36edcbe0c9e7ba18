/*
 * Turns SDL events into calls on the engine's world: pointer, wheel, key, text, finger and pad
 * input goes to w.input, while window and application changes set or lift away reasons. Handle
 * takes one event at a time and uses the small translators above it for names, coordinates,
 * buttons and axes. SetSizes has to follow the window, since mouse and finger positions are scaled
 * by the sizes it stored. Opened controllers stay in controllers_ until they are unplugged or
 * CloseControllers runs.
 */
#include "platform/Events.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace platform {

// The layout's name for the key comes first, and the physical key's name stands in when there is
// none. The result is empty when SDL knows neither, and Handle then drops the event.
std::string KeyName(const SDL_Keysym& key) {
    const char* n = SDL_GetKeyName(key.sym);
    std::string name = n ? n : "";
    if (name.empty()) {
        const char* s = SDL_GetScancodeName(key.scancode);
        name = s ? s : "";
    }
    // Letters by their capital, whatever the layout reports.
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])))
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

// At least 1 each way, because ToPixels divides by the window size.
void EventPump::SetSizes(glm::ivec2 window, glm::ivec2 drawable) {
    window_ = glm::max(window, glm::ivec2(1));
    drawable_ = glm::max(drawable, glm::ivec2(1));
}

// Scales window units to drawable pixels and flips y so that it grows upwards. With an 800x600
// window and a 1600x1200 drawable, (100, 50) becomes (200, 1200 - 1 - 100) = (200, 1099).
glm::vec2 EventPump::ToPixels(int x, int y) const {
    glm::vec2 s = glm::vec2(drawable_) / glm::vec2(window_);
    return {static_cast<float>(x) * s.x, static_cast<float>(drawable_.y) - 1.0f - static_cast<float>(y) * s.y};
}

// The map owns its handles, so it is emptied once they are closed and none can be closed twice.
void EventPump::CloseControllers() {
    for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
    controllers_.clear();
}

namespace {

// On false, out is left unset, so callers must test the result before reading it.
bool PadButtonOf(std::uint8_t b, engine::PadButton& out) {
    using engine::PadButton;
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: out = PadButton::A; return true;
        case SDL_CONTROLLER_BUTTON_B: out = PadButton::B; return true;
        case SDL_CONTROLLER_BUTTON_X: out = PadButton::X; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = PadButton::Y; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = PadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = PadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::DPadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::DPadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::DPadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::DPadRight; return true;
        default: return false;
    }
}

// SDL's axes run to ±32767 with y down; the engine's sticks have y up.
bool PadAxisOf(std::uint8_t a, std::int16_t raw, engine::PadAxis& out, float& value) {
    using engine::PadAxis;
    // The raw value can reach -32768, which would divide to slightly below -1; the clamp keeps the
    // range symmetric, also after y is negated.
    const float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX: out = PadAxis::LeftX; value = v; return true;
        case SDL_CONTROLLER_AXIS_LEFTY: out = PadAxis::LeftY; value = -v; return true;
        case SDL_CONTROLLER_AXIS_RIGHTX: out = PadAxis::RightX; value = v; return true;
        case SDL_CONTROLLER_AXIS_RIGHTY: out = PadAxis::RightY; value = -v; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = PadAxis::LeftTrigger; value = v; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = PadAxis::RightTrigger; value = v; return true;
        default: return false;
    }
}

}  // namespace

void EventPump::Handle(engine::World& w, const SDL_Event& e) {
    // Maps SDL's buttons to the engine's numbers, 0 left, 1 right, 2 middle; -1 marks a button
    // that is ignored.
    auto button = [](std::uint8_t b) {
        switch (b) {
            case SDL_BUTTON_LEFT: return 0;
            case SDL_BUTTON_RIGHT: return 1;
            case SDL_BUTTON_MIDDLE: return 2;
            default: return -1;
        }
    };
    switch (e.type) {
        case SDL_QUIT:
            // Closing the last window can bring both a close event and a quit. The latch reports
            // Closed once, and no case here lifts it.
            if (!closed_) {
                w.SetAway(Closed, true);
                closed_ = true;
            }
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: {
                    // Closing the window takes the same path as a quit, through the same latch.
                    SDL_Event q{};
                    q.type = SDL_QUIT;
                    Handle(w, q);
                    break;
                }
                case SDL_WINDOWEVENT_MINIMIZED: w.SetAway(Minimised, true); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN: w.SetAway(Minimised, false); break;
                // Focus and minimising are separate reasons, so regaining focus does not lift
                // Minimised.
                case SDL_WINDOWEVENT_FOCUS_LOST: w.SetAway(Unfocused, true); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: w.SetAway(Unfocused, false); break;
                default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: w.SetAway(Background, true); break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: w.SetAway(Background, false); break;
        case SDL_MOUSEMOTION:
            // SDL also imitates a mouse for touches. The finger cases below already deliver those,
            // so the copies are dropped here and in the button and wheel cases.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            w.input.MovePointer(ToPixels(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            int b = button(e.button.button);
            if (b < 0) break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // The position goes first, so that the press or release happens where the event says
            // and not at the last motion.
            w.input.SetPointer(ToPixels(e.button.x, e.button.y));
            w.input.SetButton(b, down);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            float y = e.wheel.preciseY;
            // With "natural" scrolling SDL reports the wheel reversed; negating restores the usual
            // sign.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            w.input.AddWheel(y);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            std::string name = KeyName(e.key.keysym);
            if (name.empty()) break;
            bool down = e.type == SDL_KEYDOWN;
            // Auto-repeat goes to RepeatKey and never to SetKey, which keeps a held key distinct
            // from a fresh press.
            if (down && e.key.repeat) {
                w.input.RepeatKey(name);
                break;
            }
            w.input.SetKey(name, down);
            // Ctrl+V pastes into whatever entry field the game shows.
            if (down && name == "V" && (e.key.keysym.mod & KMOD_CTRL)) {
                // SDL hands over a copy of the clipboard that the caller must release with
                // SDL_free.
                if (char* clip = SDL_GetClipboardText()) {
                    w.input.AddText(clip);
                    SDL_free(clip);
                }
            }
            break;
        }
        case SDL_TEXTINPUT: w.input.AddText(e.text.text); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window with y down. On a 1080x1920 drawable,
            // (0.5, 0.25) becomes (540, 1440).
            float nx = std::clamp(e.tfinger.x, 0.0f, 1.0f), ny = std::clamp(e.tfinger.y, 0.0f, 1.0f);
            glm::vec2 pos(nx * static_cast<float>(drawable_.x), (1.0f - ny) * static_cast<float>(drawable_.y));
            const auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERMOTION) w.input.MoveFinger(id, pos);
            else w.input.SetFinger(id, e.type == SDL_FINGERDOWN, pos);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, while the removal, button and axis events carry the
            // instance id. The map is therefore keyed by the id asked from the opened joystick.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                // Opening a controller again returns the same handle with one more reference. The
                // close gives back only that extra one, so c is still valid for the name below.
                if (controllers_.count(id)) SDL_GameControllerClose(c);  // SDL told us twice
                else controllers_[id] = c;
                const char* name = SDL_GameControllerName(c);
                w.log.Write(std::string("controller: ") + (name ? name : "unnamed") + " plugged in");
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            // Done before the lookup, so the input forgets the pad even when no handle is held for
            // it.
            w.input.RemovePad(e.cdevice.which);
            auto it = controllers_.find(e.cdevice.which);
            if (it == controllers_.end()) break;
            SDL_GameControllerClose(it->second);
            controllers_.erase(it);
            w.log.Write("controller: unplugged");
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            engine::PadButton b;
            if (PadButtonOf(e.cbutton.button, b)) w.input.SetPadButton(e.cbutton.which, b, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            engine::PadAxis a;
            float v = 0.0f;
            if (PadAxisOf(e.caxis.axis, e.caxis.value, a, v)) w.input.SetPadAxis(e.caxis.which, a, v);
            break;
        }
        default: break;
    }
}

}  // namespace platform
