// What the keyboard's tile cursor needs of the board, in one place: the tiles of the group
// in focus as the player sees them now, each with its face and whether it may be taken.
//
// The board answers (MakeCube implements it); the play screen asks, and taps a tile the
// way a finger does: the group is held still, then the tile's id goes to
// BoardControl::TapTile (state/BoardEvents.h).
#pragma once

#include "engine/Object.h"

#include <vector>

struct FocusTile {
    int serial = -1;
    int face = 0;       // the face's type code now (a re-deal changes it)
    int held = 0;       // 0 free, -1 held along X, -2 held along Z (the free-tile rule's answer)
    engine::ObjectRef object;
};

class FocusTileSource {
public:
    virtual ~FocusTileSource() = default;
    // The live tiles of the group in focus, in the board's own order.
    virtual std::vector<FocusTile> FocusTiles() const = 0;
    // Whether the camera sees some of the tile now, clear of the HUD (a few rays: asked of
    // the tiles a key is about to choose, not of a whole group).
    virtual bool InSight(int serial) const = 0;
};
