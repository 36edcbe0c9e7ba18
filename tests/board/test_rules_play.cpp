// Whole levels played the way a player plays them: look at the grid, tap free pairs, tap
// another group when the focused one is empty, wait when the board deals anew.
#include "BoardFixture.h"

namespace {

class Play : public RulesBoard {
protected:
    // Plays until the level is cleared or pairs have been taken; false if it got stuck.
    bool PlayOn(int pairs = 1 << 30) {
        int taken = 0;
        for (int guard = 0; guard < 2000 && taken < pairs && MakeCube::CardAmount > 0; ++guard) {
            Settle();
            if (board->FindFreePair(a_, b_)) {
                Tap(a_);
                Tap(b_);
                ++taken;
                continue;
            }
            if (MakeCube::EveryCardAmount[static_cast<std::size_t>(MakeCube::TouchLocShape)] == 0) {
                const int next = board->NextGroupWithTiles();
                if (next < 0) return false;
                Tap(TilesOf(next).front());  // a tap on another group moves the focus
                continue;
            }
            Run(1.2f);  // the board deals the stuck group anew by itself
        }
        return taken >= pairs || MakeCube::CardAmount == 0;
    }
    int a_ = -1, b_ = -1;
};

TEST_F(Play, EasyRowZeroIsClearedByTapsAlone) {
    StartEasy();
    ASSERT_TRUE(PlayOn());
    EXPECT_EQ(MakeCube::CardAmount, 0);
    EXPECT_EQ(MakeCube::SeledPairCount, 62);
    EXPECT_FALSE(MakeCube::FinalFlag);
    Run(0.55f);
    EXPECT_TRUE(MakeCube::FinalFlag);
    for (int s = 0; s < 124; ++s) EXPECT_EQ(Tile(s), nullptr) << s;
    for (int g = 0; g < 2; ++g) EXPECT_EQ(board->GroupRoot(g)->childCount(), 0);
    EXPECT_EQ(PlayScriptState::ErrorMessage, "");
}

TEST_F(Play, ASavedGameIsContinuedAndFinished) {
    w.RegisterScene("Menu", [](engine::World&) {});
    StartEasy();
    ASSERT_TRUE(PlayOn(40));
    const int left = MakeCube::CardAmount;
    ASSERT_EQ(left, 44);
    Settle();
    MenuScriptState::MinProgressIdx = 1;
    board->RequestExit();
    w.Step(kDt);
    ASSERT_EQ(w.sceneName(), "Menu");

    Continue(1);
    EXPECT_EQ(MakeCube::CardAmount, left);
    ASSERT_TRUE(PlayOn());
    Run(0.55f);
    EXPECT_TRUE(MakeCube::FinalFlag);
    EXPECT_EQ(MakeCube::SeledPairCount, left / 2);
}

}  // namespace
