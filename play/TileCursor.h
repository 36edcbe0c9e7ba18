// Keyboard play: a cursor over the tiles of the group in focus.
//
// The arrow keys move it to the nearest tile that way as the player sees it (held tiles
// too, so the shape can be learnt; tiles hidden behind others are skipped), Return or Space
// taps the tile under it as a finger would, and each move says the tile through the
// world's announcer ("Bamboo 3, free"). It shows from the first key and hides at a press of
// the pointer; a ring round the tile's box on screen follows the camera and the drift.
//
// The board is reached through one interface (state/FocusTiles.h) and one tap, both here.
#pragma once

#include "engine/KeyFocus.h"
#include "engine/Object.h"
#include "state/FocusTiles.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace play {

// The face as the player hears it, in the player's language: "Bamboo 3", "West wind" in
// the Mahjong theme, "Cherry ×2" in a picture theme. Empty for a code no face has.
std::string FaceName(int theme, int faceCode);
// What the cursor says of a tile: "Bamboo 3, free", "West wind, held on both sides".
std::string TileSentence(int theme, int faceCode, int held);

class TileCursor {
public:
    // The cursor steps one tile that way (placed first, when it is not shown yet).
    void Move(engine::World& w, engine::Camera* cam, engine::Way way);
    // Taps the tile under the cursor; false when there is none.
    bool Tap(engine::World& w);
    // Once a frame: hides at a pointer press, finds a new tile when its own went or the
    // focus moved, and puts its ring on the tile. Not shown while show is false.
    void Frame(engine::World& w, engine::Camera* cam, bool show);

    bool shown() const { return shown_; }
    int serial() const { return shown_ ? serial_ : -1; }
    // The live tiles of the group in focus and their centres on screen, in sight or not:
    // what an arrow chooses among (it stands only on one the camera sees).
    struct Spot {
        FocusTile tile;
        glm::vec2 at;
    };
    std::vector<Spot> Spots(engine::World& w, engine::Camera* cam) const;

    // The board's answers, when the scene has a board.
    static const FocusTileSource* Source(engine::World& w);

private:
    // Places the cursor on the seen tile nearest a point of the screen, and says it if asked.
    bool PlaceNear(engine::World& w, engine::Camera* cam, glm::vec2 near, bool say);
    void StandOn(const Spot& s);
    // The tile under the cursor while it is still there to take, else nullptr.
    engine::GameObject* Standing(engine::World& w) const;
    void Say(engine::World& w, const FocusTile& t) const;

    bool shown_ = false;
    int serial_ = -1;
    engine::ObjectRef tile_;
    int group_ = -1;
    glm::vec2 lastAt_{-1.0f};  // where the cursor's tile was last drawn
    long long lastRingFrame_ = -1;
    double nextLookTime_ = 0.0;            // real seconds: the next look while the camera swings
    static constexpr double kLookEvery = 1.0 / 6;
};

}  // namespace play
