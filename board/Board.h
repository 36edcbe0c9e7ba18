// The board's rules as a plain model: the grid, its tiles and groups, the free rule, a tap,
// the pairs, the hint's choice, the re-deal, undo and redo, and the saved form.
//
// No engine in it: the board component (MakeCube) places the tile objects in the world,
// turns a ray hit into a tile id and calls this; what happened comes back as a TapResult
// and as typed events (state/BoardEvents.h). A tile id is its serial in the level's build
// order, 0-1569; a group is a group slot, 0-39. Everything is judged on the grid: a cell
// outside it is an empty cell of no group.
#pragma once

#include "state/BoardEvents.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct BoardCell {
    int x = 0, y = 0, z = 0;
    bool operator==(const BoardCell&) const = default;
};

class Board {
public:
    static constexpr int kSizeX = 210, kSizeY = 40, kSizeZ = 210;  // cells along X, Y (up), Z
    static constexpr int kTiles = 1570;                             // tile ids of a level
    static constexpr int kGroups = 40;                              // group slots
    static constexpr int kGroupTiles = 300;                         // tiles a group lists

    Board();
    ~Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;
    // Where the events go (nullptr: nowhere).
    void SetEvents(BoardEvents* events) { events_ = events; }

    // ---- grid and tiles ----
    static bool InBoard(BoardCell c);
    // Empties the grid: no tiles, no focus, no selection, nothing to undo.
    void Clear();
    // Puts tile on cell c of group with face type (0: a cell with no face dealt). False, with
    // nothing changed, for an id, group or cell out of range, a cell already held or an id
    // already on the board.
    bool Place(int tile, int group, int type, BoardCell c);
    // Takes tile off the grid without a pair (a build that drops it); false when not on it.
    bool Remove(int tile);
    void SetType(int tile, int type);
    int TileAt(BoardCell c) const;   // -1 none
    int TypeAt(BoardCell c) const;   // 0 none
    int GroupAt(BoardCell c) const;  // -1 none
    bool Alive(int tile) const;
    int TypeOf(int tile) const;   // 0 when not on the board
    int GroupOf(int tile) const;  // -1 when not on the board
    BoardCell CellOf(int tile) const;
    int TilesLeft() const { return left_; }
    int TilesLeft(int group) const;

    // ---- free rule ----
    // A tile is held when tiles of its own group sit on both its sides along Z, or else on
    // both its sides along X: kHeldAlongZ / kHeldAlongX, else kFree. Faceless cells and
    // other groups' tiles hold nothing.
    static constexpr int kFree = 0, kHeldAlongX = -1, kHeldAlongZ = -2;
    int HeldAt(BoardCell c) const;  // for a tile of the group at c (any cell may be asked)
    int Held(int tile) const;       // kFree for a tile not on the board
    bool IsFree(int tile) const { return Alive(tile) && Held(tile) == kFree; }

    // ---- group in focus ----
    // Focus on group (-1 none), its tiles listed in order (the order the world shows them;
    // ids not on the board or of another group are left out, at most kGroupTiles). The
    // selection ends; a change of group raises FocusChanged.
    void SetFocus(int group, const std::vector<int>& order);
    int Focus() const { return focus_; }
    const std::vector<int>& FocusTiles() const { return focusList_; }  // taken tiles stay listed

    // ---- pairs of the group in focus ----
    struct Pair {
        int first = -1, partner = -1;  // tile ids
    };
    // Free tiles with a free partner of the same face, halved: the pairs on offer. first
    // receives the first such tile in list order and its first partner.
    int CountPairs(Pair* first = nullptr) const;
    bool FindFreePair(Pair& out) const;
    // The hint: the first pair in list order (as CountPairs reports) whose two tiles
    // visible accepts; false when no free pair shows.
    bool ChooseHint(const std::function<bool(int tile)>& visible, Pair& out) const;

    // ---- a tap ----
    enum class TapKind {
        Ignored,     // no live tile, or the first tile again
        FocusMoved,  // a tile of another group: the caller moves the focus there (SetFocus)
        Held,        // a held tile: held tells along which axis
        Selected,    // the first tile of a pair (also after a tile of another face)
        PairTaken,   // the second tile: both are off the grid
    };
    struct TapResult {
        TapKind kind = TapKind::Ignored;
        int tile = -1;
        int held = kFree;     // Held: kHeldAlongX or kHeldAlongZ
        int first = -1;       // PairTaken: the tile taken with tile
        bool groupCleared = false;  // PairTaken: the group in focus has no tiles left
        bool levelCleared = false;  // PairTaken: the level has none
    };
    // redo: the pair being taken is a redo, so what redo holds stays.
    TapResult Tap(int tile, bool redo = false);
    int Selected() const { return selected_; }  // the first tile of a pair; -1 none
    void Deselect() { selected_ = -1; }

    // ---- re-deal ----
    // The faces of the tiles left in the group in focus change places: 300 swaps of two
    // places pick(n) gives (each 0..n-1). The group's taken pairs are forgotten.
    void Redeal(const std::function<int(int n)>& pick);

    // ---- undo and redo ----
    struct TakenPair {
        int group = 0, type = 0;
        int tile[2] = {-1, -1};
        BoardCell cell[2];
    };
    std::size_t UndoDepth() const { return undo_.size(); }
    std::size_t RedoDepth() const { return redo_.size(); }
    // Puts the last pair taken back on its cells (out: the pair, restored: how many of its
    // tiles came back, 0-2); false when nothing to undo. The pair waits for redo only when
    // both came back.
    bool Undo(TakenPair& out, int& restored);
    // The pair redo takes again, off the redo list; the caller taps its two tiles with redo
    // set. False when nothing to redo or its tiles are not as they were put back.
    bool TakeRedo(TakenPair& out);
    void ForgetPairsOf(int group);

    // ---- saved form ----
    // The tile string: one character a tile id, 0 to count-1, the face's character
    // (state/TileNames.h) or the no-tile character for an id not on the board.
    std::string Snapshot(int count) const;

private:
    struct Tile {
        int group = -1, type = 0;
        BoardCell cell;
        bool alive = false;
    };
    struct Grid;  // the cells, lazily backed
    std::unique_ptr<Grid> grid_;
    std::vector<Tile> tiles_;
    std::vector<int> groupLeft_;
    int left_ = 0;
    int focus_ = -1;
    std::vector<int> focusList_;
    int selected_ = -1;
    std::vector<TakenPair> undo_, redo_;
    BoardEvents* events_ = nullptr;
    const Tile* TileOf(int tile) const;
    void Take(int tile);
};
