/*
 * Keeps two views of the level in step: the grid, which gives a tile id for a cell, and the tile
 * records, which give group, face and cell for an id. Place and Take change both together with the
 * counts of tiles left. SetFocus must list a group before a tap can select in it, and the pair
 * count, the hint and the re-deal work from that same list. A taken pair goes onto the undo list,
 * Undo puts it back through Place and hands it to the redo list, and TakeRedo returns it for two
 * more taps.
 */
#include "board/Board.h"

#include "state/Sounds.h"
#include "state/TileNames.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <new>

// One int a cell, the tile id plus one (0 empty). The run is 7 MB, taken with calloc: the
// system gives it as zero pages, and only the pages a level writes become resident. The
// cells written are kept so that clearing touches just those.
struct Board::Grid {
    static constexpr std::size_t kCells = static_cast<std::size_t>(kSizeX) * kSizeY * kSizeZ;
    int* cells = nullptr;
    std::vector<std::size_t> written;

    Grid() {
        cells = static_cast<int*>(std::calloc(kCells, sizeof(int)));
        if (!cells) throw std::bad_alloc();
    }
    ~Grid() { std::free(cells); }
    // Cells run along Z first, then Y, then X: cell (1, 2, 3) is (1 * 40 + 2) * 210 + 3 = 8823.
    // There is no range check here, so a caller must have passed the cell through InBoard.
    static std::size_t Index(BoardCell c) {
        return (static_cast<std::size_t>(c.x) * kSizeY + static_cast<std::size_t>(c.y)) * kSizeZ +
               static_cast<std::size_t>(c.z);
    }
    int At(BoardCell c) const { return InBoard(c) ? cells[Index(c)] - 1 : -1; }
    // Tile -1 stores 0 and so empties the cell. A cell emptied and filled again is listed in
    // written twice, which only makes Clear zero it twice.
    void Set(BoardCell c, int tile) {
        const std::size_t k = Index(c);
        if (cells[k] == 0) written.push_back(k);
        cells[k] = tile + 1;
    }
    void Clear() {
        for (std::size_t k : written) cells[k] = 0;
        written.clear();
    }
};

Board::Board() : grid_(std::make_unique<Grid>()), tiles_(kTiles), groupLeft_(kGroups, 0) {}
// Defined here because the unique_ptr can only delete Grid where its full type is known.
Board::~Board() = default;

bool Board::InBoard(BoardCell c) {
    return c.x >= 0 && c.x < kSizeX && c.y >= 0 && c.y < kSizeY && c.z >= 0 && c.z < kSizeZ;
}

// The event receiver stays set, and no FocusChanged is raised although the focus ends.
void Board::Clear() {
    grid_->Clear();
    std::fill(tiles_.begin(), tiles_.end(), Tile{});
    std::fill(groupLeft_.begin(), groupLeft_.end(), 0);
    left_ = 0;
    focus_ = -1;
    focusList_.clear();
    selected_ = -1;
    undo_.clear();
    redo_.clear();
}

// The gate for ids from outside: out of range or taken both give nullptr. The pointer stays valid
// across Place and Take, since tiles_ keeps the size the constructor gave it.
const Board::Tile* Board::TileOf(int tile) const {
    if (tile < 0 || tile >= kTiles) return nullptr;
    const Tile& t = tiles_[static_cast<std::size_t>(tile)];
    return t.alive ? &t : nullptr;
}

bool Board::Place(int tile, int group, int type, BoardCell c) {
    if (tile < 0 || tile >= kTiles || group < 0 || group >= kGroups || !InBoard(c)) return false;
    if (TileOf(tile) || grid_->At(c) >= 0) return false;
    tiles_[static_cast<std::size_t>(tile)] = {group, type, c, true};
    grid_->Set(c, tile);
    ++groupLeft_[static_cast<std::size_t>(group)];
    ++left_;
    return true;
}

// The tile must be live, as nothing is checked here. Its record keeps group, face and cell; only
// alive turns false.
void Board::Take(int tile) {
    Tile& t = tiles_[static_cast<std::size_t>(tile)];
    grid_->Set(t.cell, -1);
    t.alive = false;
    --groupLeft_[static_cast<std::size_t>(t.group)];
    --left_;
    if (selected_ == tile) selected_ = -1;
}

bool Board::Remove(int tile) {
    if (!TileOf(tile)) return false;
    Take(tile);
    return true;
}

void Board::SetType(int tile, int type) {
    if (TileOf(tile)) tiles_[static_cast<std::size_t>(tile)].type = type;
}

int Board::TileAt(BoardCell c) const { return grid_->At(c); }
int Board::TypeAt(BoardCell c) const { return TypeOf(grid_->At(c)); }
int Board::GroupAt(BoardCell c) const { return GroupOf(grid_->At(c)); }
bool Board::Alive(int tile) const { return TileOf(tile) != nullptr; }
int Board::TypeOf(int tile) const {
    const Tile* t = TileOf(tile);
    return t ? t->type : 0;
}
int Board::GroupOf(int tile) const {
    const Tile* t = TileOf(tile);
    return t ? t->group : -1;
}
BoardCell Board::CellOf(int tile) const {
    const Tile* t = TileOf(tile);
    return t ? t->cell : BoardCell{-1, -1, -1};
}
int Board::TilesLeft(int group) const {
    return group >= 0 && group < kGroups ? groupLeft_[static_cast<std::size_t>(group)] : 0;
}

// ---- free rule ----

int Board::HeldAt(BoardCell c) const {
    const int g = GroupAt(c);
    auto holds = [&](int dx, int dz) {
        const int t = grid_->At({c.x + dx, c.y, c.z + dz});
        const Tile* n = TileOf(t);
        return n && n->type > 0 && n->group == g;
    };
    if (holds(0, -1) && holds(0, 1)) return kHeldAlongZ;
    if (holds(-1, 0) && holds(1, 0)) return kHeldAlongX;
    return kFree;
}

int Board::Held(int tile) const {
    const Tile* t = TileOf(tile);
    return t ? HeldAt(t->cell) : kFree;
}

// ---- focus ----

void Board::SetFocus(int group, const std::vector<int>& order) {
    const int before = focus_;
    focus_ = group >= 0 && group < kGroups ? group : -1;
    focusList_.clear();
    for (int tile : order) {
        if (static_cast<int>(focusList_.size()) >= kGroupTiles) break;
        if (focus_ >= 0 && GroupOf(tile) == focus_) focusList_.push_back(tile);
    }
    selected_ = -1;
    // Raised last, so a receiver that reads the board back finds the new list and no selection.
    if (focus_ != before && events_) events_->FocusChanged(focus_);
}

// ---- pairs ----

namespace {

// One pass over the focus list: the free live tiles with their faces read once, then the
// partner search over two small arrays instead of the grid. Shared by the count, the free
// pair and the hint, so the bot, the HUD and the hint see the same pairs.
template <class Accept>
int ScanPairs(const std::vector<int>& listed, const std::array<int, Board::kGroupTiles>& type, int n, Board::Pair* first,
              Accept accept) {
    // Counts tiles that have a partner, not pairs, so the caller halves it: free faces 5, 5, 5, 7
    // give 3, and 3 / 2 is one pair.
    int count = 0;
    for (int k = 0; k < n; ++k) {
        const int t = type[static_cast<std::size_t>(k)];
        for (int m = 0; m < n; ++m) {
            if (m == k || type[static_cast<std::size_t>(m)] != t) continue;
            if (!accept(listed[static_cast<std::size_t>(k)], listed[static_cast<std::size_t>(m)])) continue;
            if (count == 0 && first) *first = {listed[static_cast<std::size_t>(k)], listed[static_cast<std::size_t>(m)]};
            ++count;
            break;
        }
    }
    return count;
}

}  // namespace

int Board::CountPairs(Pair* first) const {
    std::vector<int> free;
    // Cannot overflow, because SetFocus stops the list at kGroupTiles.
    std::array<int, kGroupTiles> type{};
    for (int tile : focusList_)
        if (IsFree(tile)) {
            type[free.size()] = TypeOf(tile);
            free.push_back(tile);
        }
    if (first) *first = {};
    return ScanPairs(free, type, static_cast<int>(free.size()), first, [](int, int) { return true; }) / 2;
}

bool Board::FindFreePair(Pair& out) const {
    out = {};
    CountPairs(&out);
    return out.first >= 0;
}

bool Board::ChooseHint(const std::function<bool(int)>& visible, Pair& out) const {
    out = {};
    std::vector<int> free, type;
    for (int tile : focusList_)
        if (IsFree(tile)) {
            free.push_back(tile);
            type.push_back(TypeOf(tile));
        }
    // Asked once a tile, and only of tiles that have a partner: a look can cost rays.
    std::vector<signed char> seen(free.size(), -1);
    auto sees = [&](std::size_t i) {
        if (seen[i] < 0) seen[i] = visible(free[i]) ? 1 : 0;
        return seen[i] == 1;
    };
    for (std::size_t k = 0; k < free.size(); ++k)
        for (std::size_t m = 0; m < free.size(); ++m) {
            if (m == k || type[m] != type[k]) continue;
            // Ends the search for this k only; the next tile in the list is tried.
            if (!sees(k)) break;
            if (sees(m)) {
                out = {free[k], free[m]};
                return true;
            }
        }
    return false;
}

// ---- a tap ----

Board::TapResult Board::Tap(int tile, bool redo) {
    TapResult r;
    const Tile* t = TileOf(tile);
    if (!t) return r;
    r.tile = tile;
    if (t->group != focus_) {
        r.kind = TapKind::FocusMoved;
        return r;
    }
    // A tap on a held tile returns before the selection is touched, so a first tile already chosen
    // stays chosen.
    r.held = HeldAt(t->cell);
    if (r.held != kFree) {
        r.kind = TapKind::Held;
        return r;
    }
    if (selected_ == tile) return r;
    const Tile* first = TileOf(selected_);
    // A first tile that has gone, or another face, starts the pair anew.
    if (!first || first->type != t->type) {
        selected_ = tile;
        r.kind = TapKind::Selected;
        return r;
    }

    r.kind = TapKind::PairTaken;
    r.first = selected_;
    const int group = t->group;
    // Copied before the tiles are taken, so Undo has the face and both cells to give to Place.
    TakenPair pair{group, t->type, {selected_, tile}, {first->cell, t->cell}};
    // At 785 pairs, half of the 1570 ids, the oldest is dropped to make room.
    if (undo_.size() >= static_cast<std::size_t>(kTiles / 2)) undo_.erase(undo_.begin());
    undo_.push_back(pair);
    // A pair of the player's own choosing takes the board elsewhere: what was undone is gone.
    if (!redo) redo_.clear();
    Take(selected_);
    Take(tile);
    selected_ = -1;
    r.groupCleared = TilesLeft(group) == 0;
    r.levelCleared = left_ == 0;
    if (events_) {
        events_->PairTaken(group, left_);
        // A cleared level also means a cleared group, so Finished is tested first and replaces the
        // group's sound.
        if (r.levelCleared) events_->Finished();
        else if (r.groupCleared) events_->SoundWanted(sound::FinalOne);
    }
    return r;
}

// ---- re-deal ----

void Board::Redeal(const std::function<int(int)>& pick) {
    ForgetPairsOf(focus_);
    std::vector<int> live;
    std::vector<int> faces;
    for (int tile : focusList_)
        if (Alive(tile)) {
            live.push_back(tile);
            faces.push_back(TypeOf(tile));
        }
    const int n = static_cast<int>(faces.size());
    for (int k = 0; k < 300; ++k) {
        const int a = pick(n), b = pick(n);
        // Swapping keeps the same set of faces, so a face with four tiles left still has four.
        // Held tiles take part too, and a equal to b changes nothing.
        if (n > 0) std::swap(faces[static_cast<std::size_t>(a)], faces[static_cast<std::size_t>(b)]);
    }
    for (std::size_t i = 0; i < live.size(); ++i) SetType(live[i], faces[i]);
    selected_ = -1;
}

// ---- undo and redo ----

void Board::ForgetPairsOf(int group) {
    for (std::vector<TakenPair>* list : {&undo_, &redo_})
        list->erase(std::remove_if(list->begin(), list->end(), [group](const TakenPair& p) { return p.group == group; }),
                    list->end());
}

bool Board::Undo(TakenPair& out, int& restored) {
    restored = 0;
    if (undo_.empty()) return false;
    out = undo_.back();
    undo_.pop_back();
    // Place refuses a cell or an id already in use, so restored may end below 2; such a pair has
    // left the undo list and does not enter redo.
    for (int i = 0; i < 2; ++i) restored += Place(out.tile[i], out.group, out.type, out.cell[i]) ? 1 : 0;
    if (restored == 2) redo_.push_back(out);
    selected_ = -1;
    return true;
}

bool Board::TakeRedo(TakenPair& out) {
    if (redo_.empty()) return false;
    out = redo_.back();
    redo_.pop_back();
    // The pair is already off the list here, so a mismatch uses it up. One changed face is enough,
    // for example after SetType.
    for (int i = 0; i < 2; ++i)
        if (TileAt(out.cell[i]) != out.tile[i] || TypeOf(out.tile[i]) != out.type) return false;
    return true;
}

// ---- saved form ----

std::string Board::Snapshot(int count) const {
    // Keeps the length within 0 to 1570, whatever count is asked for.
    count = std::clamp(count, 0, static_cast<int>(kTiles));
    std::string s(static_cast<std::size_t>(count), TileNames::kNoTileChar);
    for (int i = 0; i < count; ++i)
        if (const Tile* t = TileOf(i)) s[static_cast<std::size_t>(i)] = TileNames::TileChar(t->type);
    return s;
}
