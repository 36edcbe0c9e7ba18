// A tile name read back into the touch fields, and the focus tile list: the tiles of the
// group in focus, listed once when it gets focus.
#include "board/MakeCube.h"

#include "engine/World.h"

int MakeCube::GetTouchedIndexXY(const std::string& str, bool flag) {
    if (flag) TouchLocShape = -1;
    TileNameFields f;
    if (!ParseTileName(str, f)) return 0;
    if (flag) {
        TouchLocShape = f.slot;
        TouchLocIdx = f.serial;
        TouchLocVal = f.type;
        TouchLocXR = f.x;
        TouchLocYR = f.y;
        TouchLocZR = f.z;
    }
    return f.serial;
}

void MakeCube::GetUsedingObject(int rep) {
    AllocateBoard();
    UsedingchildCubeMax = 0;
    const engine::GameObject* root = ValidGroupSlot(rep) ? GroupRoot(rep) : nullptr;
    if (!root) return;
    int n = 0, over = 0;
    for (engine::GameObject* child : root->children()) {
        // Tiles being taken are renamed "Deaded…" and drop out here.
        TileNameFields f;
        if (!IsTileName(child->name) || !ParseTileName(child->name, f)) continue;
        if (n >= kGroupTilesMax) {
            ++over;
            continue;
        }
        const std::size_t e = static_cast<std::size_t>(n);
        UsedingchildCubeIdx[e] = GetTouchedIndexXY(child->name, true);
        UsedingchildCubeLocX[e] = TouchLocXR;
        UsedingchildCubeLocY[e] = TouchLocYR;
        UsedingchildCubeLocZ[e] = TouchLocZR;
        ++n;
    }
    if (over) PlayScriptState::ErrorMessage += "\nFocus list over 300 " + std::to_string(rep) + " " + std::to_string(over);
    UsedingchildCubeMax = n;
}
