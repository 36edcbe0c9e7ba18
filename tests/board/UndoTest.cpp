// Undo and redo: pairs come back last first, exactly where and as they were, and redo takes
// them again; a new pair or a re-deal is a wall.
#include "BoardFixture.h"

namespace {

class Undo : public RulesBoard {
protected:
    Undo() {
        StartEasy();
        Settle();
    }
    // The tile string the grid shows now: what a snapshot would store.
    std::string TilesNow() const {
        std::string t(MakeCube::kTileSerials, '0');
        for (int s = 0; s < MakeCube::kTileSerials; ++s)
            if (Tile(s) && MakeCube::IsTileName(Name(s)) && Type(s) > 0) t[static_cast<std::size_t>(s)] = static_cast<char>(48 + Type(s));
        return t;
    }
    void SendUndo() { w.SendMessage("Scripts", "Undo", 0); }
    void SendRedo() { w.SendMessage("Scripts", "Redo", 0); }
};

TEST_F(Undo, PairsComeBackLastFirstToTheExactTileString) {
    const std::string start = TilesNow();
    const int cards = MakeCube::CardAmount, pairs = PlayScriptState::EnPairCount;
    std::vector<std::string> after;  // the tile string after each take
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(TakeFreePair());
        Settle();
        after.push_back(TilesNow());
    }
    EXPECT_EQ(MakeCube::CardAmount, cards - 6);
    ASSERT_EQ(board->UndoDepth(), 3u);

    for (int i = 2; i >= 0; --i) {
        EXPECT_EQ(TilesNow(), after[static_cast<std::size_t>(i)]) << "before undo " << i;
        SendUndo();
        Settle();
    }
    EXPECT_EQ(TilesNow(), start);
    EXPECT_EQ(MakeCube::CardAmount, cards);
    EXPECT_EQ(MakeCube::CardSeledAmount, MakeCube::EveryCardAmount[static_cast<std::size_t>(MakeCube::TouchLocShape)]);
    EXPECT_EQ(PlayScriptState::EnPairCount, pairs);
    EXPECT_EQ(board->UndoDepth(), 0u);

    // With nothing left to undo the request changes nothing.
    SendUndo();
    Settle();
    EXPECT_EQ(TilesNow(), start);
    EXPECT_EQ(MakeCube::CardAmount, cards);
}

TEST_F(Undo, ATileStillShrinkingComesBackWhole) {
    int a = -1, b = -1;
    ASSERT_TRUE(board->FindFreePair(a, b));
    const glm::vec3 placeA = Tile(a)->localPosition, scale = Tile(a)->localScale;
    Tap(a);
    Tap(b);
    SendUndo();  // within the same frame as the take: both tiles are still shrinking
    Run(1.0f);
    ASSERT_NE(Tile(a), nullptr);
    ASSERT_NE(Tile(b), nullptr);
    EXPECT_TRUE(MakeCube::IsTileName(Name(a)));
    EXPECT_EQ(Tile(a)->localPosition, placeA);
    EXPECT_EQ(Tile(a)->localScale, scale);
    EXPECT_EQ(Rule(a), 0) << "the restored tile is on the grid again";
}

TEST_F(Undo, TheGroupOfTheUndonePairTakesTheFocus) {
    ASSERT_GE(MakeCube::CardStyleMax, 2);
    const int first = MakeCube::TouchLocShape;
    ASSERT_TRUE(TakeFreePair());
    Settle();
    const int other = first == 0 ? 1 : 0;
    w.SendMessage("Scripts", "FindShape", other);
    Settle();
    ASSERT_EQ(MakeCube::TouchLocShape, other);
    const int left = MakeCube::EveryCardAmount[static_cast<std::size_t>(first)];
    SendUndo();
    Settle();
    EXPECT_EQ(MakeCube::TouchLocShape, first);
    EXPECT_EQ(MakeCube::EveryCardAmount[static_cast<std::size_t>(first)], left + 2);
    EXPECT_EQ(MakeCube::CardSeledAmount, left + 2);
}

TEST_F(Undo, RedoTakesTheUndonePairsAgainToTheExactTileString) {
    std::vector<std::string> after;  // the tile string after each take
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(TakeFreePair());
        Settle();
        after.push_back(TilesNow());
    }
    const int cards = MakeCube::CardAmount;
    for (int i = 0; i < 3; ++i) {
        SendUndo();
        Settle();
    }
    EXPECT_EQ(MakeCube::UndoCount, 0);
    EXPECT_EQ(MakeCube::RedoCount, 3);
    for (int i = 0; i < 3; ++i) {
        SendRedo();
        Settle();
        EXPECT_EQ(TilesNow(), after[static_cast<std::size_t>(i)]) << "after redo " << i;
        EXPECT_EQ(MakeCube::UndoCount, i + 1);
        EXPECT_EQ(MakeCube::RedoCount, 2 - i);
    }
    EXPECT_EQ(MakeCube::CardAmount, cards);
    EXPECT_EQ(MakeCube::CardSeledAmount, MakeCube::EveryCardAmount[static_cast<std::size_t>(MakeCube::TouchLocShape)]);
    // With nothing left to redo the request changes nothing.
    SendRedo();
    Settle();
    EXPECT_EQ(TilesNow(), after.back());
}

TEST_F(Undo, ANewPairForgetsWhatRedoCouldTake) {
    ASSERT_TRUE(TakeFreePair());
    Settle();
    ASSERT_TRUE(TakeFreePair());
    Settle();
    SendUndo();
    Settle();
    ASSERT_EQ(MakeCube::RedoCount, 1);
    ASSERT_TRUE(TakeFreePair());
    Settle();
    EXPECT_EQ(MakeCube::RedoCount, 0);
    EXPECT_EQ(MakeCube::UndoCount, 2);
    const std::string now = TilesNow();
    SendRedo();
    Settle();
    EXPECT_EQ(TilesNow(), now);
}

TEST_F(Undo, AReshuffleForgetsThePairsTakenBeforeIt) {
    ASSERT_TRUE(TakeFreePair());
    Settle();
    const int cards = MakeCube::CardAmount;
    w.SendMessage("Scripts", "SetReshuffle", 0);
    Run(1.0f);
    Settle();
    EXPECT_EQ(board->UndoDepth(), 0u);
    EXPECT_EQ(MakeCube::UndoCount, 0);
    SendUndo();
    Settle();
    EXPECT_EQ(MakeCube::CardAmount, cards);

    // Pairs taken after the re-deal can be undone again.
    ASSERT_TRUE(TakeFreePair());
    Settle();
    SendUndo();
    Settle();
    EXPECT_EQ(MakeCube::CardAmount, cards);
}

TEST_F(Undo, NothingComesBackOnceTheLevelIsCleared) {
    for (int guard = 0; MakeCube::CardAmount > 0 && guard < 1000; ++guard) {
        if (!TakeFreePair()) {
            // No free pair in focus: move on or let the board re-deal.
            w.SendMessage("Scripts", "FindShape", -1);
            Run(2.0f);
        }
        Settle();
    }
    SendUndo();
    Run(0.1f);
    EXPECT_EQ(MakeCube::CardAmount, 0);
    EXPECT_EQ(MakeCube::UndoCount, 0);
    EXPECT_EQ(MakeCube::RedoCount, 0);
    Run(1.0f);
    EXPECT_TRUE(MakeCube::FinalFlag);
}

}  // namespace
