// The board's answer to the keyboard's tile cursor (state/FocusTiles.h).
#include "board/MakeCube.h"

#include "engine/Render.h"
#include "engine/World.h"

#include <algorithm>

std::vector<FocusTile> MakeCube::FocusTiles() const {
    std::vector<FocusTile> out;
    const int n = std::clamp(UsedingchildCubeMax, 0, static_cast<int>(UsedingchildCubeIdx.size()));
    for (int i = 0; i < n; ++i) {
        const auto e = static_cast<std::size_t>(i);
        const int x = UsedingchildCubeLocX[e], y = UsedingchildCubeLocY[e], z = UsedingchildCubeLocZ[e];
        const int serial = GridIdx(x, y, z);
        engine::GameObject* tile = serial >= 0 ? TileObject(serial) : nullptr;
        // A tile being taken is renamed and shrinks away: it is no longer there to point at.
        if (!tile || tile->destroyPending() || !IsTileName(tile->name)) continue;
        out.push_back({serial, GridType(x, y, z), CheckOneCanbeSelect(x, y, z), tile});
    }
    return out;
}

bool MakeCube::InSight(int serial) const {
    engine::GameObject* tile = TileObject(serial);
    return tile && TileSeen(tile, engine::Camera::main(world()), nullptr, nullptr, nullptr);
}
