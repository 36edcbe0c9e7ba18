// Free tiles at a glance: in the group in focus a tile that can be taken is drawn at full
// light and a held one darker, so a player sees what to tap before tapping; a tap on a
// held tile shakes it far enough to be seen and briefly marks the tiles that hold it.
#include "board/MakeCube.h"

#include "engine/Render.h"
#include "engine/World.h"
#include "state/SavedKeys.h"

#include <algorithm>
#include <cmath>

namespace {

// Darker and a little cooler: the face stays readable, and the lit tiles stand out.
const glm::vec4 kHeldTint{0.52f, 0.55f, 0.62f, 1.0f};
// The tiles in the way glow warm for a moment.
const glm::vec4 kHolderTint{1.35f, 0.62f, 0.45f, 1.0f};
constexpr float kShakePixels = 7.0f;  // CSS pixels

engine::MeshRenderer* Look(engine::GameObject* tile) {
    return tile ? tile->GetComponent<engine::MeshRenderer>() : nullptr;
}

}  // namespace

void MakeCube::ShowFreeTiles(float dtime) {
    if (FreeTilesLit < 0) FreeTilesLit = world().settings().GetInt(keys::FreeTilesPlain()) == 1 ? 0 : 1;
    for (HolderFlash& f : HolderFlashes) f.left -= dtime;
    HolderFlashes.erase(std::remove_if(HolderFlashes.begin(), HolderFlashes.end(),
                                       [](const HolderFlash& f) { return f.left <= 0.0f; }),
                        HolderFlashes.end());
    // What was tinted last frame starts plain again: the focus may have moved, a tile gone.
    for (int serial : TintedSerials)
        if (engine::MeshRenderer* mr = Look(TileObject(serial))) mr->tint = glm::vec4(1.0f);
    TintedSerials.clear();
    for (int serial : FocusTileIds()) {
        engine::MeshRenderer* mr = board_.Alive(serial) ? Look(TileObject(serial)) : nullptr;
        if (!mr) continue;
        glm::vec4 tint(1.0f);
        if (FreeTilesLit == 1 && board_.Held(serial) != Board::kFree) tint = kHeldTint;
        for (const HolderFlash& f : HolderFlashes)
            if (f.serial == serial) tint = glm::mix(tint, kHolderTint, std::min(1.0f, f.left / (kHolderFlashTime * 0.5f)));
        if (tint == glm::vec4(1.0f)) continue;
        mr->tint = tint;
        TintedSerials.push_back(serial);
    }
}

void MakeCube::MarkHolders(int x, int y, int z, int held) {
    const int dx = held == -1 ? 1 : 0, dz = held == -2 ? 1 : 0;
    const int group = GridMastId(x, y, z);
    for (int side : {-1, 1}) {
        const int hx = x + side * dx, hz = z + side * dz;
        if (GridType(hx, y, hz) <= 0 || GridMastId(hx, y, hz) != group) continue;
        const int serial = GridIdx(hx, y, hz);
        if (serial < 0 || !TileObject(serial)) continue;
        auto it = std::find_if(HolderFlashes.begin(), HolderFlashes.end(), [&](const HolderFlash& f) { return f.serial == serial; });
        if (it != HolderFlashes.end()) it->left = kHolderFlashTime;
        else HolderFlashes.push_back({serial, kHolderFlashTime});
    }
}

float MakeCube::ShakeAmplitude(const engine::GameObject* tile) const {
    engine::World& w = world();
    engine::Camera* cam = engine::Camera::main(w);
    if (!cam || !tile || w.screenSize.y <= 0) return 0.0f;
    const float d = glm::distance(cam->gameObject()->position(), tile->position());
    const float unitsOnScreen = 2.0f * d * std::tan(glm::radians(cam->fieldOfView) * 0.5f);
    const float pixelsPerUnit = static_cast<float>(w.screenSize.y) / std::max(unitsOnScreen, 1e-3f);
    const float dpi = w.dpiScale > 0.1f ? w.dpiScale : 1.0f;
    return kShakePixels * dpi / pixelsPerUnit;
}
