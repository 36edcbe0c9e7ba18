// The board's rules on their own, through Board's public calls: no engine, no world.
#include "board/Board.h"
#include "state/Sounds.h"
#include "state/TileNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Heard : BoardEvents {
    void PairTaken(int group, int left) override { said.push_back("pair " + std::to_string(group) + " " + std::to_string(left)); }
    void SoundWanted(int id) override { said.push_back("sound " + std::to_string(id)); }
    void FocusChanged(int group) override { said.push_back("focus " + std::to_string(group)); }
    void Finished() override { said.push_back("finished"); }
    std::vector<std::string> said;
};

// Group 0: a row of three along X at z 10 (tiles 0 1 2, faces 5 7 5, the middle one held),
// and tile 3 (face 7) alone; group 1: tiles 10 and 11 (face 9) apart.
class Model : public ::testing::Test {
protected:
    Model() {
        b.SetEvents(&heard);
        b.Place(0, 0, 5, {10, 2, 10});
        b.Place(1, 0, 7, {11, 2, 10});
        b.Place(2, 0, 5, {12, 2, 10});
        b.Place(3, 0, 7, {20, 2, 10});
        b.Place(10, 1, 9, {40, 2, 40});
        b.Place(11, 1, 9, {44, 2, 40});
        b.SetFocus(0, {0, 1, 2, 3});
        heard.said.clear();
    }
    Heard heard;
    Board b;
};

TEST_F(Model, PlacingRefusesWhatDoesNotFit) {
    struct Case { const char* what; int tile, group; BoardCell c; };
    const Case cases[] = {
        {"a cell already held", 20, 0, {10, 2, 10}},
        {"an id already on the board", 0, 0, {50, 2, 50}},
        {"an id past the last", Board::kTiles, 0, {50, 2, 50}},
        {"a group past the last", 20, Board::kGroups, {50, 2, 50}},
        {"a cell outside the grid", 20, 0, {Board::kSizeX, 2, 50}},
        {"a negative cell", 20, 0, {-1, 2, 50}},
    };
    for (const auto& c : cases) EXPECT_FALSE(b.Place(c.tile, c.group, 5, c.c)) << c.what;
    EXPECT_EQ(b.TilesLeft(), 6);
    EXPECT_EQ(b.TileAt({Board::kSizeX + 5, 99, -3}), -1);  // outside reads as empty
}

TEST_F(Model, FreeRuleHoldsAlongXOrZByTheGroupsOwnTiles) {
    EXPECT_EQ(b.Held(1), Board::kHeldAlongX);
    EXPECT_EQ(b.Held(0), Board::kFree);
    b.Place(20, 0, 5, {11, 2, 9});
    b.Place(21, 0, 5, {11, 2, 11});
    EXPECT_EQ(b.Held(1), Board::kHeldAlongZ);
    b.Remove(21);
    b.Place(21, 1, 5, {11, 2, 11});  // another group's tile holds nothing
    EXPECT_EQ(b.Held(1), Board::kHeldAlongX);
    b.SetType(0, 0);  // a faceless cell holds nothing either
    EXPECT_EQ(b.Held(1), Board::kFree);
}

TEST_F(Model, TapsSelectShakeMoveTheFocusAndTakePairs) {
    using K = Board::TapKind;
    struct Step { int tile; K kind; int held; int selectedAfter; };
    const Step steps[] = {
        {1, K::Held, Board::kHeldAlongX, -1},
        {0, K::Selected, Board::kFree, 0},
        {0, K::Ignored, Board::kFree, 0},    // the first tile again
        {3, K::Selected, Board::kFree, 3},   // another face starts anew
        {1, K::Held, Board::kHeldAlongX, 3}, // a shake keeps the selection
        {99, K::Ignored, Board::kFree, 3},   // no such tile
        {10, K::FocusMoved, Board::kFree, 3},
        {0, K::Selected, Board::kFree, 0},
        {2, K::PairTaken, Board::kFree, -1},
    };
    for (const auto& s : steps) {
        const Board::TapResult r = b.Tap(s.tile);
        EXPECT_EQ(r.kind, s.kind) << s.tile;
        EXPECT_EQ(r.held, s.held) << s.tile;
        EXPECT_EQ(b.Selected(), s.selectedAfter) << s.tile;
    }
    EXPECT_FALSE(b.Alive(0));
    EXPECT_FALSE(b.Alive(2));
    EXPECT_EQ(b.TileAt({10, 2, 10}), -1);
    EXPECT_EQ(b.TilesLeft(0), 2);
    EXPECT_EQ(b.TilesLeft(), 4);
    EXPECT_EQ(b.Held(1), Board::kFree);  // its sides are open now
    EXPECT_EQ(heard.said, std::vector<std::string>{"pair 0 4"});
}

TEST_F(Model, ClearingAGroupAndTheLevelAreHeard) {
    b.Tap(1);
    b.Tap(0);
    b.Tap(2);  // 0 and 2: 1 is free now
    const Board::TapResult first = b.Tap(1);
    ASSERT_EQ(first.kind, Board::TapKind::Selected);
    const Board::TapResult last = b.Tap(3);
    ASSERT_EQ(last.kind, Board::TapKind::PairTaken);
    EXPECT_TRUE(last.groupCleared);
    EXPECT_FALSE(last.levelCleared);
    b.SetFocus(1, {10, 11});
    b.Tap(10);
    const Board::TapResult end = b.Tap(11);
    EXPECT_TRUE(end.levelCleared);
    const std::vector<std::string> expected = {"pair 0 4", "pair 0 2", "sound " + std::to_string(sound::FinalOne),
                                               "focus 1", "pair 1 0", "finished"};
    EXPECT_EQ(heard.said, expected);
}

TEST_F(Model, PairsAndTheHintSeeOnlyFreeTilesAndWhatIsVisible) {
    Board::Pair p;
    EXPECT_EQ(b.CountPairs(&p), 1);  // 0 and 2; 1 is held, so 3 has no partner
    EXPECT_EQ(p.first, 0);
    EXPECT_EQ(p.partner, 2);
    EXPECT_TRUE(b.ChooseHint([](int) { return true; }, p));
    EXPECT_EQ(p.first, 0);
    std::vector<int> asked;
    EXPECT_FALSE(b.ChooseHint([&](int t) { asked.push_back(t); return t != 2; }, p));
    EXPECT_EQ(p.first, -1);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), 3), 0);  // no partner: never looked at
    // A second pair, visible: the hint takes it rather than the hidden first one.
    b.Place(4, 0, 7, {30, 2, 10});
    b.SetFocus(0, {0, 1, 2, 3, 4});
    EXPECT_EQ(b.CountPairs(), 2);
    ASSERT_TRUE(b.ChooseHint([](int t) { return t != 2; }, p));
    EXPECT_EQ(p.first, 3);
    EXPECT_EQ(p.partner, 4);
}

TEST_F(Model, UndoPutsBackAndRedoTakesAgain) {
    b.Tap(0);
    b.Tap(2);
    Board::TakenPair pair;
    int restored = 0;
    ASSERT_TRUE(b.Undo(pair, restored));
    EXPECT_EQ(restored, 2);
    EXPECT_EQ(b.TileAt({12, 2, 10}), 2);
    EXPECT_EQ(b.TypeOf(0), 5);
    EXPECT_EQ(b.TilesLeft(), 6);
    EXPECT_EQ(b.RedoDepth(), 1u);
    ASSERT_TRUE(b.TakeRedo(pair));
    b.Tap(pair.tile[0], true);
    EXPECT_EQ(b.Tap(pair.tile[1], true).kind, Board::TapKind::PairTaken);
    EXPECT_EQ(b.UndoDepth(), 1u);
    // A pair of the player's own after an undo forgets what redo held.
    b.Undo(pair, restored);
    b.Tap(0);
    b.Tap(2);
    EXPECT_EQ(b.RedoDepth(), 0u);
    // A pair whose cell was filled since comes back in part and waits for no redo.
    b.Place(30, 0, 5, {12, 2, 10});
    ASSERT_TRUE(b.Undo(pair, restored));
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(b.TileAt({12, 2, 10}), 30);
    EXPECT_EQ(b.RedoDepth(), 0u);
    EXPECT_FALSE(b.Undo(pair, restored));  // nothing left to undo
}

TEST_F(Model, ARedealShufflesTheFacesLeftAndForgetsTheGroupsPairs) {
    b.Tap(0);
    b.Tap(2);
    std::vector<int> before;
    for (int t : {1, 3}) before.push_back(b.TypeOf(t));
    int k = 0;
    b.Redeal([&k](int n) { return n > 0 ? (k++ % 2) % n : 0; });  // swaps 1 and 3 each time
    std::vector<int> after;
    for (int t : {1, 3}) after.push_back(b.TypeOf(t));
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    EXPECT_EQ(b.UndoDepth(), 0u);
    EXPECT_FALSE(b.Alive(0));  // no face comes back onto a taken tile
}

TEST_F(Model, TheSavedFormHasACharacterPerTileId) {
    b.Tap(0);
    b.Tap(2);
    const std::string s = b.Snapshot(5);
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0], TileNames::kNoTileChar);
    EXPECT_EQ(s[1], TileNames::TileChar(7));
    EXPECT_EQ(s[2], TileNames::kNoTileChar);
    EXPECT_EQ(s[4], TileNames::kNoTileChar);  // never placed
    EXPECT_EQ(b.Snapshot(Board::kTiles + 9).size(), static_cast<std::size_t>(Board::kTiles));
    b.Clear();
    EXPECT_EQ(b.TilesLeft(), 0);
    EXPECT_EQ(b.TileAt({11, 2, 10}), -1);
    EXPECT_EQ(b.UndoDepth(), 0u);
}

}  // namespace
