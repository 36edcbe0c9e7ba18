// Undo and redo: the pairs taken in this level, put back last first, and taken again.
//
// A taken pair is remembered by its two serials, cells and face; putting it back makes the
// two tile objects again where the build made them (a removal still shrinking is cut
// short), fills the cells, gives the counters back and moves the focus to that group. A
// re-deal or reshuffle changes the faces of every tile left in its group, so the pairs of
// that group taken before it no longer fit the faces around them: they are forgotten.
// Redo takes the last pair put back the way a tap would, which is sure to find both tiles
// free: nothing else changed on the board since they came back. Nothing here is saved: a
// continued game starts with nothing to undo.
#include "board/MakeCube.h"

#include "engine/Render.h"
#include "engine/World.h"
#include "state/Sounds.h"

#include <algorithm>


// A pair is neither put back nor taken again while the board is busy or the level is ending.
bool MakeCube::TakeBackAllowed() const {
    return BusyTime <= 0.0f && CardAmount > 0 && FinalDelayTime < 0.0f && !FinalFlag;
}

bool MakeCube::CanUndo() const { return board_.UndoDepth() > 0 && TakeBackAllowed(); }

bool MakeCube::CanRedo() const { return board_.RedoDepth() > 0 && TakeBackAllowed(); }

void MakeCube::PublishUndoCounts() {
    // A busy moment does not grey the buttons (they would flicker after every pair); a
    // cleared level has nothing left to take back.
    const bool over = CardAmount <= 0 || FinalFlag || FinalDelayTime >= 0.0f;
    UndoCount = over ? 0 : static_cast<int>(board_.UndoDepth());
    RedoCount = over ? 0 : static_cast<int>(board_.RedoDepth());
}

// The model has put the tile back on its cell; its object comes back where the build made it.
bool MakeCube::RestoreTile(int group, int serial, glm::ivec3 cell, int type) {
    if (!ValidGroupSlot(group) || serial < 0 || serial >= DefChildCubeObjectsObjMax || !InBoard(cell.x, cell.y, cell.z))
        return false;
    engine::GameObject* root = GroupRoot(group);
    if (!root || GridIdx(cell.x, cell.y, cell.z) != serial) return false;
    engine::World& w = world();

    // A tile taken a moment ago may still be shrinking under its "Deaded" name.
    for (int i = 0; i < kRemovalSlotsUsed && i < static_cast<int>(childPreRemovedCubeIdx.size()); ++i) {
        if (childPreRemovedCubeIdx[static_cast<std::size_t>(i)] != serial) continue;
        childPreRemovedCubeIdx[static_cast<std::size_t>(i)] = -1;
        if (engine::GameObject* dying = TileObject(serial)) w.Destroy(dying);
    }

    // Back on the cell the build gave it: its place in the group's own cells.
    const GroupCell c{cell.x - Seg(group, SC_SPosX), cell.y - Seg(group, SC_SPosY), cell.z - Seg(group, SC_SPosZ),
                      cell.x, cell.y, cell.z};
    PlaceTile(group, serial, type, c);
    return true;
}

void MakeCube::Undo(int) {
    if (!CanUndo()) return;
    Board::TakenPair pair;
    int back = 0;
    if (!board_.Undo(pair, back)) return;
    int restored = 0;
    for (int i = 0; i < 2; ++i) {
        const BoardCell c = pair.cell[i];
        restored += RestoreTile(pair.group, pair.tile[i], {c.x, c.y, c.z}, pair.type) ? 1 : 0;
    }
    world().log.Write("Undo " + std::to_string(pair.tile[0]) + " " + std::to_string(pair.tile[1]));
    PublishUndoCounts();
    if (restored == 0) return;

    CardAmount += restored;
    EveryCardAmount[static_cast<std::size_t>(pair.group)] += restored;
    HideMaskCube0(0);
    HideMaskCube1(0);
    DestroyHintMarkers();
    ShowHintTime = -1.0f;
    RepTime = -1.0f;

    if (pair.group != TouchLocShape) {
        TouchLocShapeo = TouchLocShape;
        TouchLocShape = pair.group;
        CheckSpeedProc(TouchLocShape, TouchLocShapeo);
        ChangeShapeProc();  // faces, the focus list, the tile count of the group, a recount
    } else {
        CardSeledAmount = ChangeCubeMaterial(TouchLocShape, SelStyle);
        GetUsedingObject(TouchLocShape);
        MaskCanbeSelectTime = 0.01f;
    }
    Events().FocusChanged(TouchLocShape);
    Events().SoundWanted(sound::Change);
}

void MakeCube::Redo(int) {
    if (!CanRedo()) return;
    Board::TakenPair pair;
    if (!board_.TakeRedo(pair)) {
        PublishUndoCounts();
        return;
    }
    for (int tile : pair.tile)
        if (!TileObject(tile)) {
            PublishUndoCounts();
            return;
        }
    world().log.Write("Redo " + std::to_string(pair.tile[0]) + " " + std::to_string(pair.tile[1]));

    if (pair.group != TouchLocShape) {
        TouchLocShapeo = TouchLocShape;
        TouchLocShape = pair.group;
        CheckSpeedProc(TouchLocShape, TouchLocShapeo);
        ChangeShapeProc();
    }
    board_.Deselect();
    HideMaskCube0(0);
    HideMaskCube1(0);
    DestroyHintMarkers();
    ShowHintTime = -1.0f;
    redoing_ = true;
    TapTile(pair.tile[0]);
    TapTile(pair.tile[1]);
    redoing_ = false;
    PublishUndoCounts();
}
