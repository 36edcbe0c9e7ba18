// Browser input into the engine's input, apart from the browser's own event types so the
// rules are tested natively: DOM key names to the engine's, fingers to engine touches with
// small ids, CSS pixel positions to drawable pixels with the origin at the bottom left,
// wheel deltas to wheel steps, and the page's lifecycle (hidden, pagehide, freeze) to one
// application pause.
#pragma once

#include "engine/World.h"

#include <glm/glm.hpp>

#include <set>
#include <string>
#include <vector>

namespace platform::web {

// The engine's name of a DOM KeyboardEvent.key ("Escape", "Tab", "PageUp", "Q", "Space",
// "Return", "Up" …); "" for none.
std::string DomKeyName(const std::string& key);
// True for keys whose browser meaning (focus moves, page scrolls, history back) must not
// happen over the game.
bool KeyOwnedByGame(const std::string& engineName);
// Wheel steps (positive away from the player, as desktop wheels count) for a DOM wheel
// delta in the given deltaMode (0 pixels, 1 lines, 2 pages).
float WheelSteps(double deltaY, int deltaMode);

class WebInput {
public:
    // The canvas's CSS size and its drawable size in pixels.
    void SetSizes(glm::vec2 css, glm::ivec2 drawable);
    glm::vec2 ToPixels(glm::vec2 css) const;

    void Button(engine::World& w, int button, bool down, glm::vec2 css);
    void Move(engine::World& w, glm::vec2 css);
    void Key(engine::World& w, const std::string& engineName, bool down);
    // A finger by the browser's identifier; down false when it lifts or is cancelled.
    void Finger(engine::World& w, long id, bool down, glm::vec2 css);
    // The fingers of one browser event are published together, after the last is fed.
    void PublishTouches(engine::World& w);

    // Page lifecycle reasons; the game pauses when the first comes and resumes when none is left.
    enum Reason : unsigned { Hidden = 1, PageHidden = 2, Frozen = 4 };
    void SetReason(engine::World& w, unsigned reason, bool on);
    bool paused() const { return reasons_ != 0; }
    // Lets go of every held button, key and finger (the page went away under them).
    void ReleaseAll(engine::World& w);

private:
    glm::vec2 css_{1.0f};
    glm::ivec2 drawable_{1};
    unsigned reasons_ = 0;
    bool buttons_[3]{};
    std::set<std::string> keys_;
    struct Tracked {
        long id;
        int small;
        glm::vec2 position;
    };
    std::vector<Tracked> fingers_;
};

}  // namespace platform::web
