#include "platform/Events.h"

#include <algorithm>
#include <cctype>

namespace platform {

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

void EventPump::SetSizes(glm::ivec2 window, glm::ivec2 drawable) {
    window_ = glm::max(window, glm::ivec2(1));
    drawable_ = glm::max(drawable, glm::ivec2(1));
}

glm::vec2 EventPump::ToPixels(int x, int y) const {
    glm::vec2 s = glm::vec2(drawable_) / glm::vec2(window_);
    return {static_cast<float>(x) * s.x, static_cast<float>(drawable_.y) - 1.0f - static_cast<float>(y) * s.y};
}

void EventPump::SetReason(engine::World& w, unsigned reason, bool on) {
    unsigned before = pauseReasons_;
    pauseReasons_ = on ? (pauseReasons_ | reason) : (pauseReasons_ & ~reason);
    if (before == 0 && pauseReasons_ != 0) {
        ReleaseAll(w);
        w.Pause(true);
    } else if (before != 0 && pauseReasons_ == 0) {
        w.Pause(false);
    }
}

void EventPump::ReleaseAll(engine::World& w) {
    // Whatever was held when the window went away would otherwise stay held.
    for (int b = 0; b < 3; ++b)
        if (buttons_[b]) {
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

void EventPump::PublishTouches(engine::World& w) {
    std::vector<engine::Touch> t;
    t.reserve(fingers_.size());
    for (auto& f : fingers_) t.push_back({f.small, f.position});
    w.input.SetTouches(std::move(t));
}

void EventPump::Handle(engine::World& w, const SDL_Event& e) {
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
            if (!closed_) {
                if (pauseReasons_ == 0) w.Pause(true);
                pauseReasons_ |= Background;
                closed_ = true;
            }
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: {
                    SDL_Event q{};
                    q.type = SDL_QUIT;
                    Handle(w, q);
                    break;
                }
                case SDL_WINDOWEVENT_MINIMIZED: SetReason(w, Minimised, true); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN: SetReason(w, Minimised, false); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: SetReason(w, Unfocused, true); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: SetReason(w, Unfocused, false); break;
                default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: SetReason(w, Background, true); break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: SetReason(w, Background, false); break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            w.input.SetPointer(ToPixels(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            int b = button(e.button.button);
            if (b < 0) break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            w.input.SetPointer(ToPixels(e.button.x, e.button.y));
            buttons_[b] = down;
            w.input.SetButton(b, down);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            float y = e.wheel.preciseY;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            w.input.AddWheel(y);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            std::string name = KeyName(e.key.keysym);
            if (name.empty()) break;
            bool down = e.type == SDL_KEYDOWN;
            if (down) keys_.insert(name);
            else keys_.erase(name);
            w.input.SetKey(name, down);
            // Ctrl+V pastes into whatever entry field the game shows.
            if (down && name == "V" && (e.key.keysym.mod & KMOD_CTRL)) {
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
            float nx = std::clamp(e.tfinger.x, 0.0f, 1.0f), ny = std::clamp(e.tfinger.y, 0.0f, 1.0f);
            glm::vec2 pos(nx * static_cast<float>(drawable_.x), (1.0f - ny) * static_cast<float>(drawable_.y));
            auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == e.tfinger.fingerId; });
            if (e.type == SDL_FINGERUP) {
                if (it != fingers_.end()) fingers_.erase(it);
            } else if (it != fingers_.end()) {
                it->position = pos;
            } else if (e.type == SDL_FINGERDOWN && fingers_.size() < 10) {
                int small = 0;
                while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.small == small; })) ++small;
                fingers_.push_back({e.tfinger.fingerId, small, pos});
            }
            PublishTouches(w);
            break;
        }
        default: break;
    }
}

}  // namespace platform
