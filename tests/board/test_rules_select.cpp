// Taps on the board, row by row of the selection table, and what taking a pair changes.
#include "BoardFixture.h"

#include "engine/Render.h"

namespace {

class Selection : public RulesBoard {
protected:
    Selection() {
        StartEasy();
        Settle();
        // Known faces: a, b and c free with a and b alike; h held.
        int x = -1, y = -1;
        EXPECT_TRUE(board->FindFreePair(x, y));
        a = x;
        b = y;
        for (int s : TilesOf(0))
            if (Rule(s) == 0 && Type(s) != Type(a)) {
                c = s;
                break;
            }
        h = FindTile(0, -1) >= 0 ? FindTile(0, -1) : FindTile(0, -2);
        EXPECT_GE(c, 0);
        EXPECT_GE(h, 0);
        PlayScriptState::PlayAudioIndex = 0;
    }
    bool MarkerOn(int serial) const {
        return w.Get(board->childCubeMask0)->activeSelf() && board->SelectedSerial() == serial &&
               glm::all(glm::equal(w.Get(board->childCubeMask0)->position(), Tile(serial)->position()));
    }
    int a = -1, b = -1, c = -1, h = -1;
};

TEST_F(Selection, WhileBusyEveryTapIsIgnored) {
    board->BusyTime = 0.05f;
    const int runs = board->SeledRunCount;
    Tap(a);
    Tap(70);
    EXPECT_EQ(board->SelectedCount(), 0);
    EXPECT_EQ(board->SeledRunCount, runs);
    EXPECT_EQ(MakeCube::TouchLocShape, 0);
    Run(0.1f);
    Tap(a);
    EXPECT_EQ(board->SelectedCount(), 1);
}

TEST_F(Selection, ATileOfAnotherGroupMovesTheFocusAndSelectsNothing) {
    Tap(a);
    board->ShowHintTime = 5.0f;
    Tap(70);
    EXPECT_EQ(MakeCube::TouchLocShape, 1);
    EXPECT_EQ(MakeCube::TouchLocShapeo, 0);
    EXPECT_EQ(board->SelectedCount(), 0);
    EXPECT_FALSE(w.Get(board->childCubeMask0)->activeSelf());
    EXPECT_FALSE(w.Get(board->childCubeMask1)->activeSelf());
    EXPECT_FLOAT_EQ(board->ShowHintTime, 0.1f);
    EXPECT_EQ(PlayScriptState::PlayAudioIndex, 11);
    EXPECT_EQ(PlayScriptState::CardStyleStatus, 2);
    EXPECT_EQ(MakeCube::CardSeledAmount, 62);
    EXPECT_EQ(board->FocusCount(), 62);
    EXPECT_EQ(board->FocusTileIds()[0], 62);
    EXPECT_FLOAT_EQ(board->MaskCanbeSelectTime, 0.1f);
    // Only the group in focus shows faces.
    auto face = [&](int s) { return Tile(s)->GetComponent<engine::MeshRenderer>()->materials[1]->path; };
    EXPECT_EQ(face(70).rfind("CellMaterials/Mahjong/", 0), 0u) << face(70);
    EXPECT_EQ(face(a), "CellMaterials/Genel/mp_mat_68");
}

TEST_F(Selection, AHeldTileShakesAndTheSelectionStays) {
    Tap(a);
    SetType(h, Type(a));  // even with the same face
    Tap(h);
    EXPECT_TRUE(board->ShakeCubeExist[0]);
    EXPECT_EQ(board->ShakeCubeIdx[0], h);
    EXPECT_EQ(board->SelectedCount(), 1);
    EXPECT_TRUE(MarkerOn(a));
    EXPECT_EQ(MakeCube::SeledPairCount, 0);
}

TEST_F(Selection, FirstTileSameTileAnotherFaceAndThePair) {
    // A hint showing a and b stays through a tap on another tile and ends soon after a tap
    // on one of its pair.
    board->ShowHintTime = 5.0f;
    board->HintSerial0 = b;
    board->HintSerial1 = a;
    Tap(c);
    EXPECT_FLOAT_EQ(board->ShowHintTime, 5.0f);
    Tap(a);  // no selection -> one selected
    EXPECT_EQ(board->SelectedCount(), 1);
    EXPECT_TRUE(MarkerOn(a));
    EXPECT_FALSE(w.Get(board->childCubeMask1)->activeSelf());
    EXPECT_FLOAT_EQ(board->ShowHintTime, 0.3f);

    Tap(a);  // the same tile: nothing
    EXPECT_EQ(board->SelectedCount(), 1);
    EXPECT_TRUE(MarkerOn(a));

    Tap(c);  // another face: the marker moves
    EXPECT_EQ(board->SelectedCount(), 1);
    EXPECT_TRUE(MarkerOn(c));
    EXPECT_EQ(MakeCube::SeledPairCount, 0);

    Tap(a);
    const int runs = board->SeledRunCount;
    const auto fa = Cell(a), fb = Cell(b);
    const glm::vec3 pa = Tile(a)->position(), pb = Tile(b)->position();
    Tap(b);  // the same face: the pair is taken
    EXPECT_EQ(board->SeledRunCount, runs + 1);
    EXPECT_EQ(board->SelectedCount(), 0);
    EXPECT_FALSE(w.Get(board->childCubeMask0)->activeSelf());
    EXPECT_EQ(MakeCube::SeledPairCount, 1);
    EXPECT_EQ(MakeCube::CardAmount, 122);
    EXPECT_EQ(MakeCube::CardSeledAmount, 60);
    EXPECT_EQ(MakeCube::EveryCardAmount[0], 60);
    EXPECT_EQ(MakeCube::EveryCardAmount[1], 62);
    EXPECT_EQ(PlayScriptState::CardStyleStatus, 2);
    EXPECT_EQ(PlayScriptState::PlayAudioIndex, 0);  // taking a pair makes no sound request
    for (const auto& f : {fa, fb}) {
        EXPECT_EQ(board->GridIdx(f.x, f.y, f.z), -1);
        EXPECT_EQ(board->GridType(f.x, f.y, f.z), 0);
    }
    EXPECT_EQ(Tile(a)->name, "Deaded" + std::to_string(a));
    EXPECT_EQ(Tile(b)->name, "Deaded" + std::to_string(b));
    EXPECT_FLOAT_EQ(board->MaskCanbeSelectTime, 0.01f);
    ASSERT_NE(w.Get(board->SeledExp0), nullptr);
    ASSERT_NE(w.Get(board->SeledExp1), nullptr);
    EXPECT_EQ(w.Get(board->SeledExp0)->position(), pa);
    EXPECT_EQ(w.Get(board->SeledExp1)->position(), pb);
    ASSERT_EQ(heard.pairs, 1);
    EXPECT_TRUE(w.log.Contains("Deaded " + std::to_string(a) + " 0"));
    EXPECT_TRUE(w.log.Contains("Deaded " + std::to_string(b) + " 1"));
}

TEST_F(Selection, HintFocusAndReshuffleRequestsClearTheSelection) {
    struct Case { const char* message; int arg; };
    for (const auto& c : {Case{"SetHint", 0}, Case{"FindShape", -1}, Case{"SetReshuffle", 0}}) {
        Settle();
        Run(11.0f);  // no hint showing
        if (MakeCube::TouchLocShape != 0) w.SendMessage("Scripts", "FindShape", 0);
        Settle();
        int x = -1, y = -1;
        ASSERT_TRUE(board->FindFreePair(x, y));
        Tap(x);
        ASSERT_EQ(board->SelectedCount(), 1) << c.message;
        w.SendMessage("Scripts", c.message, c.arg);
        EXPECT_EQ(board->SelectedCount(), 0) << c.message;
        EXPECT_FALSE(w.Get(board->childCubeMask0)->activeSelf()) << c.message;
        EXPECT_FALSE(w.Get(board->childCubeMask1)->activeSelf()) << c.message;
    }
}

TEST_F(Selection, ClearingAGroupHandsTheFocusOnAtOnceAndAsksForSound12) {
    OneFace(0);
    for (int i = 0; i < 40 && MakeCube::EveryCardAmount[0] > 0; ++i) {
        Settle();
        PlayScriptState::PlayAudioIndex = 0;
        ASSERT_TRUE(TakeFreePair()) << MakeCube::EveryCardAmount[0];
    }
    EXPECT_EQ(MakeCube::CardAmount, 62);
    EXPECT_EQ(PlayScriptState::PlayAudioIndex, 12);
    EXPECT_EQ(MakeCube::SeledPairCount, 31);
    EXPECT_FALSE(MakeCube::FinalFlag);
    // The next group with tiles has the focus and shows its count: no "62(0)" to wait out.
    EXPECT_EQ(MakeCube::TouchLocShape, 1);
    EXPECT_EQ(MakeCube::TouchLocShapeo, 0);
    EXPECT_EQ(MakeCube::CardSeledAmount, MakeCube::EveryCardAmount[1]);
    // The emptied group is not dealt anew, and the board is not held busy for it.
    EXPECT_LT(board->RepTime, 0.0f);
    EXPECT_LE(board->BusyTime, 0.0f);
    Run(0.2f);
    EXPECT_GT(PlayScriptState::EnPairCount, 0);
    EXPECT_LT(board->RepTime, 0.0f);
    EXPECT_LE(board->BusyTime, 0.2f);
}

}  // namespace
