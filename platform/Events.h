// SDL events into the engine's input and application notifications.
//
// Pointer positions are drawable pixels with the origin at the bottom left. Touches become
// engine::Touch (finger ids are small numbers, lowest free first) and never mouse clicks:
// mouse events SDL makes up from touches are dropped. The pointer position follows the first
// finger so that the movement axes work on touch screens, but no button goes down.
// Minimising, losing focus or going to the background pauses the application once; coming
// back resumes it; closing pauses it (if it was not already) and ends the pump.
#pragma once

#include "engine/World.h"

#include <SDL.h>

#include <glm/glm.hpp>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace platform {

// The engine's name of a key ("Escape", "Tab", "PageUp", "Q", "Space", "Return" …); "" for none.
std::string KeyName(const SDL_Keysym& key);

class EventPump {
public:
    // Window size in window units and drawable size in pixels (they differ on hi-DPI screens).
    void SetSizes(glm::ivec2 window, glm::ivec2 drawable);
    void Handle(engine::World& w, const SDL_Event& e);
    bool closed() const { return closed_; }
    bool paused() const { return pauseReasons_ != 0; }

private:
    enum Reason : unsigned { Minimised = 1, Unfocused = 2, Background = 4 };
    void SetReason(engine::World& w, unsigned reason, bool on);
    void ReleaseAll(engine::World& w);
    glm::vec2 ToPixels(int x, int y) const;
    void PublishTouches(engine::World& w);

    glm::ivec2 window_{1, 1}, drawable_{1, 1};
    unsigned pauseReasons_ = 0;
    bool closed_ = false;
    bool buttons_[3]{};
    std::set<std::string> keys_;
    struct Finger {
        SDL_FingerID id;
        int small;
        glm::vec2 position;
    };
    std::vector<Finger> fingers_;
};

}  // namespace platform
