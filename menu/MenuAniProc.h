// The menu's decorative arrangement of mahjong tiles. A layout text places tiles in a small
// grid of columns, rows and layers; the arrangement is built around a target point and the
// object carrying this component (the menu camera) sways around that point for as long as
// the scene is shown.
//
// Layout text, read one character at a time (at most 1000): '#' a tile, '@' a tile drawn
// half a step to the left, '-' end of row, '+' end of layer, 'z' end of layout, anything
// else an empty cell. Only layers closed by '+' before 'z' are built.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

class MenuAniProc : public engine::Component {
public:
    static constexpr int kGridX = 30, kGridY = 30, kGridZ = 10;
    static constexpr int kMaxTiles = 500;
    static constexpr int kMaxLayoutChars = 1000;

    // target: the point the arrangement is built around; layouts: the layout records.
    explicit MenuAniProc(engine::GameObject* target = nullptr, std::vector<std::string> layouts = {});

    engine::ObjectRef target;
    glm::vec3 TarPos{0.0f};
    std::vector<int> childCubeObjLoc;                 // [column, row, layer]: tile character or 0
    std::vector<engine::ObjectRef> childCubeObj;      // tiles in creation order
    int DefMaxX = 0, DefMaxY = 0, DefMaxZ = 0, CardDefAmount = 0;
    float MasterStepX = 0.27f, MasterStepY = 0.37f, MasterStepZ = 0.2f;
    float CamRotRTime = 0.0f, CamRotLTime = 0.0f;
    glm::quat quatAng{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<std::string> LayoutRecords;
    int tilesCreated = 0;

    static const std::array<const char*, 34> TabDefName;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Parse layout record rel, create its tiles, or both.
    void CopyLevelBuffer(int rel);
    void CreateCube(int val);
    void CreateLevel(int val);
    // Offsets of a tile from the target along x, y and z.
    float CaleLocPointX(int rex, int rez, int check) const;
    float CaleLocPointY(int rey) const;
    float CaleLocPointZ(int rez) const;

    // The grid cell [column, row, layer], 0 outside the grid.
    int Cell(int x, int y, int z) const;

private:
    static bool InGrid(int x, int y, int z) { return x >= 0 && x < kGridX && y >= 0 && y < kGridY && z >= 0 && z < kGridZ; }
    static std::size_t Index(int x, int y, int z) {
        return (static_cast<std::size_t>(x) * kGridY + static_cast<std::size_t>(y)) * kGridZ + static_cast<std::size_t>(z);
    }
};

// The layout records the menu is built from; record 1 is the one shown.
const std::vector<std::string>& MenuTileLayouts();
