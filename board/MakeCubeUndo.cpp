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


void MakeCube::RememberTakenPair(int group, int serialA, glm::ivec3 cellA, int serialB, glm::ivec3 cellB, int type) {
    if (undoPairs_.size() >= static_cast<std::size_t>(kTileSerials / 2)) undoPairs_.erase(undoPairs_.begin());
    undoPairs_.push_back({group, type, {serialA, serialB}, {cellA, cellB}});
    // A pair of the player's own choosing takes the board elsewhere: what was undone is gone.
    if (!redoing_) redoPairs_.clear();
    PublishUndoCounts();
}

void MakeCube::ForgetTakenPairsOf(int group) {
    for (std::vector<TakenPair>* list : {&undoPairs_, &redoPairs_})
        list->erase(std::remove_if(list->begin(), list->end(), [group](const TakenPair& p) { return p.group == group; }),
                    list->end());
    PublishUndoCounts();
}

// A pair is neither put back nor taken again while the board is busy or the level is ending.
bool MakeCube::TakeBackAllowed() const {
    return BusyTime <= 0.0f && CardAmount > 0 && FinalDelayTime < 0.0f && !FinalFlag;
}

bool MakeCube::CanUndo() const { return !undoPairs_.empty() && TakeBackAllowed(); }

bool MakeCube::CanRedo() const { return !redoPairs_.empty() && TakeBackAllowed(); }

void MakeCube::PublishUndoCounts() {
    // A busy moment does not grey the buttons (they would flicker after every pair); a
    // cleared level has nothing left to take back.
    const bool over = CardAmount <= 0 || FinalFlag || FinalDelayTime >= 0.0f;
    UndoCount = over ? 0 : static_cast<int>(undoPairs_.size());
    RedoCount = over ? 0 : static_cast<int>(redoPairs_.size());
}

bool MakeCube::RestoreTile(int group, int serial, glm::ivec3 cell, int type) {
    if (!ValidGroupSlot(group) || serial < 0 || serial >= DefChildCubeObjectsObjMax || !InBoard(cell.x, cell.y, cell.z))
        return false;
    engine::GameObject* root = GroupRoot(group);
    if (!root || GridIdx(cell.x, cell.y, cell.z) >= 0) return false;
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
    const TakenPair pair = undoPairs_.back();
    undoPairs_.pop_back();
    int restored = 0;
    for (int i = 0; i < 2; ++i) restored += RestoreTile(pair.group, pair.serial[i], pair.cell[i], pair.type) ? 1 : 0;
    world().log.Write("Undo " + std::to_string(pair.serial[0]) + " " + std::to_string(pair.serial[1]));
    if (restored == 2) redoPairs_.push_back(pair);
    PublishUndoCounts();
    if (restored == 0) return;

    CardAmount += restored;
    EveryCardAmount[static_cast<std::size_t>(pair.group)] += restored;
    SeledCount = 0;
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
    PlayScriptState::CardStyleStatus = 2;
    PlayScriptState::PlayAudioIndex = sound::Change;
}

void MakeCube::Redo(int) {
    if (!CanRedo()) return;
    const TakenPair pair = redoPairs_.back();
    redoPairs_.pop_back();
    std::string names[2];
    for (int i = 0; i < 2; ++i) {
        const glm::ivec3 c = pair.cell[i];
        engine::GameObject* tile = TileObject(pair.serial[i]);
        if (!tile || GridIdx(c.x, c.y, c.z) != pair.serial[i] || GridType(c.x, c.y, c.z) != pair.type) {
            PublishUndoCounts();
            return;
        }
        names[i] = tile->name;
    }
    world().log.Write("Redo " + std::to_string(pair.serial[0]) + " " + std::to_string(pair.serial[1]));

    if (pair.group != TouchLocShape) {
        TouchLocShapeo = TouchLocShape;
        TouchLocShape = pair.group;
        CheckSpeedProc(TouchLocShape, TouchLocShapeo);
        ChangeShapeProc();
    }
    SeledCount = 0;
    HideMaskCube0(0);
    HideMaskCube1(0);
    DestroyHintMarkers();
    ShowHintTime = -1.0f;
    redoing_ = true;
    SeledObject(names[0]);
    SeledObject(names[1]);
    redoing_ = false;
    PublishUndoCounts();
}
