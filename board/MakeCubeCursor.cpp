// The board's answer to the keyboard's tile cursor (state/FocusTiles.h).
#include "board/MakeCube.h"

#include "engine/Render.h"
#include "engine/World.h"

std::vector<FocusTile> MakeCube::FocusTiles() const {
    std::vector<FocusTile> out;
    for (const int serial : board_.FocusTiles()) {
        engine::GameObject* tile = board_.Alive(serial) ? TileObject(serial) : nullptr;
        // A tile being taken is off the board and shrinks away: it is no longer there to point at.
        if (!tile || tile->destroyPending()) continue;
        out.push_back({serial, board_.TypeOf(serial), board_.Held(serial), tile});
    }
    return out;
}

bool MakeCube::InSight(int serial) const {
    engine::GameObject* tile = TileObject(serial);
    return tile && TileSeen(tile, engine::Camera::main(world()), nullptr, nullptr, nullptr);
}
