// The board's answer to a tap: a focus change, a shake of a held tile, the first tile of a
// pair, or the taking of a pair; and the marker over the first selected tile.
#include "board/MakeCube.h"

#include "engine/World.h"
#include "state/Sounds.h"

int MakeCube::TappedTile(const std::string& str) const {
    // The name comes from whatever a script names: markers ("MJMask0"), objects being
    // taken ("Deaded…") and anything else must fall out here, before the board changes.
    if (str.rfind(kTilePrefix, 0) != 0) return -1;
    TileNameFields f;
    if (!ParseTileName(str, f)) return -1;
    if (!ValidGroupSlot(f.slot) || f.serial < 0 || f.serial >= DefChildCubeObjectsObjMax) return -1;
    if (!InBoard(f.x, f.y, f.z) || GridIdx(f.x, f.y, f.z) != f.serial) return -1;
    const engine::GameObject* tile = TileObject(f.serial);
    if (!tile || tile->name != str) return -1;
    return TileIdOf(tile);
}

void MakeCube::SeledObject(const std::string& str) {
    const int tile = TappedTile(str);
    if (tile >= 0) TapTile(tile);
}

// What the model decided, shown in the world: a focus change, a shake of a held tile, the
// marker over the first tile of a pair, or the taking of a pair.
void MakeCube::TapTile(int tile) {
    const engine::GameObject* obj = TileIdOf(TileObject(tile)) == tile ? TileObject(tile) : nullptr;
    if (!obj) return;
    const glm::vec3 p = obj->position();
    if (BusyTime > 0.0f) return;

    TouchLocShapeo = TouchLocShape;
    TouchLocShape = board_.GroupOf(tile);
    SeledRunCount += 1;
    CheckSpeedProc(TouchLocShape, TouchLocShapeo);

    const Board::TapResult r = board_.Tap(tile, redoing_);
    switch (r.kind) {
    case Board::TapKind::Ignored:
        break;
    case Board::TapKind::FocusMoved:
        ChangeShapeProc();
        HideMaskCube0(0);
        HideMaskCube1(0);
        if (ShowHintTime > 0.1f) ShowHintTime = 0.1f;
        Events().FocusChanged(TouchLocShape);
        Events().SoundWanted(sound::Change);
        return;
    case Board::TapKind::Held:
        CreateShakeCube(tile, r.held);
        MarkHolders(board_.CellOf(tile).x, board_.CellOf(tile).y, board_.CellOf(tile).z, r.held);
        return;
    case Board::TapKind::Selected:
        SeledPos0 = p;
        ShowMaskCube0(p);
        HideMaskCube1(0);
        break;
    case Board::TapKind::PairTaken:
        break;
    }
    // The hint stays until one of its pair is tapped (or it runs out).
    if (ShowHintTime > 0.3f && (tile == HintSerial0 || tile == HintSerial1)) ShowHintTime = 0.3f;
    if (r.kind != Board::TapKind::PairTaken) return;

    // The pair is off the grid; its tiles shrink away.
    SeledPairCount += 1;
    CreateExp0(SeledPos0);
    CreateExp1(p);
    CardAmount -= 2;
    CardSeledAmount -= 2;
    EveryCardAmount[static_cast<std::size_t>(TouchLocShape)] -= 2;
    if (CardSeledAmount == 0 && CardAmount >= 1) SetAllSpeedToStop(0);
    PublishUndoCounts();
    StartupRemovedCube(r.first);
    StartupRemovedCube(tile);

    if (CardSeledAmount == 0) PlayScriptState::EnPairCount = 0;
    HideMaskCube0(0);
    HideMaskCube1(0);
    if (CardAmount != 0 && CardSeledAmount == 0) {
        HandOnFocus();
    } else if (CardAmount != 0) {
        MaskCanbeSelectTime = 0.01f;
    } else {
        PlayScriptState::EnPairCount = 0;
        BusyTime = 2.0f;
        FinalDelayTime = 0.5f;
    }
}

// ---- selection markers ----

void MakeCube::ShowMaskCube0(const glm::vec3& pos) {
    engine::GameObject* mask = world().Get(childCubeMask0);
    if (!mask) return;
    if (const engine::GameObject* root = ValidGroupSlot(TouchLocShape) ? GroupRoot(TouchLocShape) : nullptr)
        mask->setRotation(root->rotation());
    mask->setPosition(pos);
    mask->SetActive(true);
}

void MakeCube::HideMaskCube0(int) {
    if (engine::GameObject* mask = world().Get(childCubeMask0)) mask->SetActive(false);
}

void MakeCube::HideMaskCube1(int) {
    if (engine::GameObject* mask = world().Get(childCubeMask1)) mask->SetActive(false);
}

engine::GameObject* MakeCube::TileObject(int serial) const {
    if (serial < 0 || serial >= DefChildCubeObjectsObjMax || childCubeObjects.empty()) return nullptr;
    return world().Get(childCubeObjects[static_cast<std::size_t>(serial)]);
}

