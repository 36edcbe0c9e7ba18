// The focus tile list: the tiles of the group in focus, listed once when it gets focus.
#include "board/MakeCube.h"

#include "engine/World.h"

void MakeCube::GetUsedingObject(int rep) {
    AllocateBoard();
    std::vector<int> order;
    const engine::GameObject* root = ValidGroupSlot(rep) ? GroupRoot(rep) : nullptr;
    int over = 0;
    if (root)
        for (const engine::GameObject* child : root->children()) {
            // Tiles being taken are off the board and drop out here.
            const int tile = TileIdOf(child);
            if (tile < 0) continue;
            if (static_cast<int>(order.size()) >= kGroupTilesMax) {
                ++over;
                continue;
            }
            order.push_back(tile);
        }
    if (over) PlayScriptState::ErrorMessage += "\nFocus list over 300 " + std::to_string(rep) + " " + std::to_string(over);
    board_.SetFocus(root ? rep : -1, order);
}
