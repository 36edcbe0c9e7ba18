// The board's answer to a tap: a focus change, a shake of a held tile, the first tile of a
// pair, or the taking of a pair; and the marker over the first selected tile.
#include "board/MakeCube.h"

#include "engine/World.h"
#include "state/Sounds.h"

engine::GameObject* MakeCube::TappedTile(const std::string& str, TileNameFields& out) const {
    // The name comes from whatever the pointer hit: markers ("MJMask0"), objects being
    // taken ("Deaded…") and anything else must fall out here, before the board changes.
    if (str.rfind(kTilePrefix, 0) != 0) return nullptr;
    if (!ParseTileName(str, out)) return nullptr;
    if (!ValidGroupSlot(out.slot) || out.serial < 0 || out.serial >= DefChildCubeObjectsObjMax) return nullptr;
    if (!InBoard(out.x, out.y, out.z) || GridIdx(out.x, out.y, out.z) != out.serial) return nullptr;
    if (childCubeObjects.empty()) return nullptr;
    engine::GameObject* tile = childCubeObjects[static_cast<std::size_t>(out.serial)];
    if (!tile || tile->name != str || tile->destroyPending()) return nullptr;
    return tile;
}

void MakeCube::SeledObject(const std::string& str) {
    TileNameFields tapped;
    engine::GameObject* obj = TappedTile(str, tapped);
    if (!obj) return;
    const glm::vec3 p = obj->position();
    if (BusyTime > 0.0f) return;

    TouchLocShapeo = TouchLocShape;
    GetTouchedIndexXY(str, true);
    SeledRunCount += 1;
    CheckSpeedProc(TouchLocShape, TouchLocShapeo);

    if (TouchLocShape != TouchLocShapeo && TouchLocShape >= 0) {
        ChangeShapeProc();
        SeledCount = 0;
        HideMaskCube0(0);
        HideMaskCube1(0);
        if (ShowHintTime > 0.1f) ShowHintTime = 0.1f;
        PlayScriptState::CardStyleStatus = 2;
        PlayScriptState::PlayAudioIndex = sound::Change;
        return;
    }

    const int held = CheckOneCanbeSelect(TouchLocXR, TouchLocYR, TouchLocZR);
    if (held < 0) {
        CreateShakeCube(GridIdx(TouchLocXR, TouchLocYR, TouchLocZR), held);
        MarkHolders(TouchLocXR, TouchLocYR, TouchLocZR, held);
        return;
    }
    // The hint stays until one of its pair is tapped (or it runs out).
    if (ShowHintTime > 0.3f && (tapped.serial == HintSerial0 || tapped.serial == HintSerial1)) ShowHintTime = 0.3f;

    auto selectFirst = [&] {
        TouchLocX0 = TouchLocXR;
        TouchLocY0 = TouchLocYR;
        TouchLocZ0 = TouchLocZR;
        SeledName0 = str;
        SeledPos0 = p;
        SeledCount = 1;
        ShowMaskCube0(p);
        HideMaskCube1(0);
    };
    if (SeledCount == 0) {
        selectFirst();
        return;
    }
    if (SeledCount != 1) return;
    if (str == SeledName0) return;

    TouchLocX1 = TouchLocXR;
    TouchLocY1 = TouchLocYR;
    TouchLocZ1 = TouchLocZR;
    const int first = GridIdx(TouchLocX0, TouchLocY0, TouchLocZ0);
    // A first tile that is no longer on the board cannot be half of a pair.
    if (first < 0 || GridType(TouchLocX0, TouchLocY0, TouchLocZ0) != GridType(TouchLocX1, TouchLocY1, TouchLocZ1)) {
        selectFirst();
        return;
    }

    // Taking the pair.
    SeledPairCount += 1;
    CreateExp0(SeledPos0);
    CreateExp1(p);
    SeledPos1 = p;
    SeledName1 = str;
    SeledCount = 2;

    CardAmount -= 2;
    CardSeledAmount -= 2;
    EveryCardAmount[static_cast<std::size_t>(TouchLocShape)] -= 2;
    PlayScriptState::CardStyleStatus = 2;
    if (CardSeledAmount == 0 && CardAmount >= 1) {
        SetAllSpeedToStop(0);
        PlayScriptState::PlayAudioIndex = sound::FinalOne;
    }

    const int second = GridIdx(TouchLocX1, TouchLocY1, TouchLocZ1);
    RememberTakenPair(TouchLocShape, first, {TouchLocX0, TouchLocY0, TouchLocZ0}, second,
                      {TouchLocX1, TouchLocY1, TouchLocZ1}, GridType(TouchLocX1, TouchLocY1, TouchLocZ1));
    StartupRemovedCube(first);
    StartupRemovedCube(second);
    for (const auto& c : {glm::ivec3(TouchLocX0, TouchLocY0, TouchLocZ0), glm::ivec3(TouchLocX1, TouchLocY1, TouchLocZ1)}) {
        const std::size_t k = CellIndex(c.x, c.y, c.z);
        childCubeObjIdx[k] = -1;
        childCubeObjType[k] = -1;
    }

    if (CardSeledAmount == 0) PlayScriptState::EnPairCount = 0;
    HideMaskCube0(0);
    HideMaskCube1(0);
    SeledCount = 0;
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
    if (!childCubeMask0) return;
    if (ValidGroupSlot(TouchLocShape) && MjMastObj[static_cast<std::size_t>(TouchLocShape)])
        childCubeMask0->setRotation(MjMastObj[static_cast<std::size_t>(TouchLocShape)]->rotation());
    childCubeMask0->setPosition(pos);
    childCubeMask0->SetActive(true);
}

void MakeCube::HideMaskCube0(int) {
    if (childCubeMask0) childCubeMask0->SetActive(false);
}

void MakeCube::HideMaskCube1(int) {
    if (childCubeMask1) childCubeMask1->SetActive(false);
}

engine::GameObject* MakeCube::TileObject(int serial) const {
    if (serial < 0 || serial >= DefChildCubeObjectsObjMax || childCubeObjects.empty()) return nullptr;
    return childCubeObjects[static_cast<std::size_t>(serial)];
}

int MakeCube::SelectedSerial() const { return SeledCount == 1 ? GridIdx(TouchLocX0, TouchLocY0, TouchLocZ0) : -1; }
