// What the board and the play screen say to each other, as calls.
//
// The play screen never sees the board's class: it holds a BoardControl (the board component
// on "Scripts" is one) and calls it. The board answers through the BoardEvents a listener
// gave it; with no listener the events go nowhere. Both sit above state/, so the two
// interfaces live here. Scripts and tests still reach the board by the named messages of
// state/BoardMessages.h, which end in the same calls.
#pragma once

#include <vector>

namespace engine {
class GameObject;
}

// What happened on the board, raised as it happens (never polled).
class BoardEvents {
public:
    virtual ~BoardEvents() = default;
    // A level was built or restored: the group panel is laid out anew.
    virtual void LevelBuilt() {}
    // Two tiles of group were taken; tilesLeft in the whole level after them.
    virtual void PairTaken(int group, int tilesLeft) { (void)group, (void)tilesLeft; }
    // A sound of state/Sounds.h the player should hear now.
    virtual void SoundWanted(int sound) { (void)sound; }
    // The group in focus changed, or the tiles or faces in it did (undo, re-deal): the group
    // panel is refreshed.
    virtual void FocusChanged(int group) { (void)group; }
    // The last pair of the level was taken.
    virtual void Finished() {}
};

// What the play screen asks of the board.
class BoardControl {
public:
    virtual ~BoardControl() = default;
    // Events go to listener from now on (nullptr: nowhere).
    virtual void Listen(BoardEvents* listener) = 0;

    // The tile id of what the camera ray hit: -1 when it is no live tile of this board.
    virtual int TileIdOf(const engine::GameObject* hit) const = 0;
    // A tap on tile id (from TileIdOf); anything else is ignored.
    virtual void TapTile(int tile) = 0;
    // A finger went down on a tile: the group in focus holds still from now.
    virtual void HoldShape() = 0;

    // What a screen may read of the group in focus (a keyboard cursor, a reader): its tile
    // ids in list order, taken ones included; a tile's object (nullptr once gone), its face
    // code (0 none) and whether it can be taken now.
    virtual const std::vector<int>& FocusTileIds() const = 0;
    virtual const engine::GameObject* TileObjectOf(int tile) const = 0;
    virtual int FaceOf(int tile) const = 0;
    virtual bool IsFreeTile(int tile) const = 0;

    // A new game of level, or the saved game of level whose tile string was just loaded.
    virtual void StartLevel(int level) = 0;
    virtual void ContinueLevel(int level) = 0;
    // Focus on group slot, or on the next group with tiles when slot is negative (-2: and
    // let the groups drift on).
    virtual void FocusGroup(int slot) = 0;
    virtual void ShowHint() = 0;
    virtual void Reshuffle() = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual void SetPaused(bool paused) = 0;
    // Cycle the tile themes, one every tenths / 10 seconds.
    virtual void PreviewThemes(int tenths) = 0;
    // Leave the level: save it (or clear its slot when it is over), then load the menu. Done
    // on the board's next frame step.
    virtual void RequestExit() = 0;
};
