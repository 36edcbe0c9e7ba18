// SDL events into the engine's input and application notifications: a thin feeder. It
// converts SDL's units and names (window units to drawable pixels from the bottom left, key
// symbols to the engine's key names, game controller buttons and axes to the standard
// layout) and hands them to engine::Input, which keeps what is held, the fingers' small ids,
// the release on pause and the controller's keys. Mouse events SDL makes up from touches are
// dropped, so a finger is never a click. Minimising, losing focus or going to the background
// is a reason to be away (World::SetAway); closing is one too, and ends the pump.
// Controllers come and go at any time; none is the normal case.
#pragma once

#include "engine/World.h"

#include <SDL.h>

#include <glm/glm.hpp>

#include <map>
#include <string>

namespace platform {

// The engine's name of a key ("Escape", "Tab", "PageUp", "Q", "Space", "Return" …); "" for none.
std::string KeyName(const SDL_Keysym& key);

class EventPump {
public:
    ~EventPump() { CloseControllers(); }
    // Window size in window units and drawable size in pixels (they differ on hi-DPI screens).
    void SetSizes(glm::ivec2 window, glm::ivec2 drawable);
    void Handle(engine::World& w, const SDL_Event& e);
    bool closed() const { return closed_; }
    // Lets go of the controllers opened (before SDL's controller subsystem is shut).
    void CloseControllers();

private:
    enum Reason : unsigned { Minimised = 1, Unfocused = 2, Background = 4, Closed = 8 };
    glm::vec2 ToPixels(int x, int y) const;

    glm::ivec2 window_{1, 1}, drawable_{1, 1};
    bool closed_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
};

}  // namespace platform
