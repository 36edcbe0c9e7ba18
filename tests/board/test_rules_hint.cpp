// Focus requests, the hint and the reshuffle request.
#include "BoardFixture.h"

#include <algorithm>

namespace {

// Sends FindShape, SetHint, SetReshuffle and SetPause to the board and checks focus, markers,
// timers and counts. FindShape takes a slot number, -1 for the next group with tiles, or -2 for
// Tab, which also restarts every group's travel. A hint relies on the pair last reported in the
// enPair fields, which is recounted a moment after a change. Tests therefore settle before a
// request that should succeed, and leave that out to catch the board busy or with an outdated
// pair. PlayAudioIndex helps to tell whether a request was accepted.
class Focus : public RulesBoard {
protected:
    // Waits out any lock first, since a busy board ignores the request, and clears the sound so
    // that one seen afterwards belongs to this request.
    void Find(int rei) {
        Settle();
        PlayScriptState::PlayAudioIndex = 0;
        w.SendMessage("Scripts", "FindShape", rei);
    }
    // Faces come from the grid in serial order, so two results can be compared tile by tile.
    std::vector<int> Faces(int group) {
        std::vector<int> t;
        for (int s : TilesOf(group)) t.push_back(Type(s));
        return t;
    }
};

TEST_F(Focus, NextGroupSkipsEmptyGroupsAndWrapsAround) {
    StartEasy(98);
    ASSERT_EQ(MakeCube::CardStyleMax, 4);
    MakeCube::EveryCardAmount[0] = MakeCube::EveryCardAmount[2] = 0;  // tiles left only in 1 and 3
    Find(1);
    ASSERT_EQ(MakeCube::TouchLocShape, 1);
    struct Case { int counts3; int expected; int sound; };
    // From 1 the search passes empty 2 and lands on 3; from 3 it wraps past empty 0 to 1; with 3
    // emptied as well, no other group is left, so focus stays on 1 without a sound.
    for (const auto& c : {Case{1, 3, 11}, Case{1, 1, 11}, Case{0, 1, 0}}) {
        MakeCube::EveryCardAmount[3] = c.counts3 ? MakeCube::EveryCardAmountOrg[3] : 0;
        const int from = MakeCube::TouchLocShape;
        Find(-1);
        EXPECT_EQ(MakeCube::TouchLocShape, c.expected) << "from " << from;
        EXPECT_EQ(PlayScriptState::PlayAudioIndex, c.sound) << "from " << from;
        if (c.expected != from) {
            EXPECT_EQ(MakeCube::TouchLocShapeo, from);
            EXPECT_EQ(MakeCube::CardSeledAmount, MakeCube::EveryCardAmountOrg[c.expected]);
        }
    }
    EXPECT_TRUE(w.log.Contains("FindShape  1 3 -1"));
    EXPECT_TRUE(w.log.Contains("SetNextaaaa 1 3"));
    EXPECT_TRUE(w.log.Contains("SetNextaaaarei 1 -1"));
}

TEST_F(Focus, SlotRequests) {
    StartEasy();
    Settle();
    ASSERT_NE(board->PathScripts[0], nullptr);
    // The group in focus before any tap: accepted, stops it, no focus change.
    Find(0);
    EXPECT_EQ(board->SeledRunCount, 1);
    EXPECT_EQ(PlayScriptState::PlayAudioIndex, 11);
    EXPECT_EQ(board->PathScripts[0]->speed, 0.0f);
    EXPECT_LE(board->MaskCanbeSelectTime, 0.0f);
    // Ignored: the focused slot after a tap, a slot without tiles, a slot never built, busy.
    struct Case { const char* what; int rei; float busy; };
    const Case ignored[] = {{"focused", 0, 0}, {"no tiles", 1, 0}, {"not built", 2, 0}, {"far out", 99999, 0},
                            {"busy", 1, 0.5f}};
    for (const auto& c : ignored) {
        Settle();
        PlayScriptState::PlayAudioIndex = 0;
        // Group 1 gets its tiles back outside its own case, so the busy request is refused for the
        // lock alone.
        MakeCube::EveryCardAmount[1] = std::string(c.what) == "no tiles" ? 0 : 62;
        // Set after Settle, which would run it down. The message is then sent directly, because
        // Find would settle again.
        board->BusyTime = c.busy;
        w.SendMessage("Scripts", "FindShape", c.rei);
        EXPECT_EQ(MakeCube::TouchLocShape, 0) << c.what;
        EXPECT_EQ(PlayScriptState::PlayAudioIndex, 0) << c.what;
    }
    board->BusyTime = -1;
    Find(1);
    EXPECT_EQ(MakeCube::TouchLocShape, 1);
    EXPECT_EQ(PlayScriptState::PlayAudioIndex, 11);
}

TEST_F(Focus, TabMovesOnAndRestartsEveryGroup) {
    StartEasy();
    Settle();
    ASSERT_TRUE(TakeFreePair());  // group 0 is touched: only Tab moves it again
    Find(-2);
    EXPECT_EQ(MakeCube::TouchLocShape, 1);
    for (int g = 0; g < 2; ++g)
        EXPECT_EQ(board->PathScripts[static_cast<std::size_t>(g)]->speed, board->PathSpeedOrg[static_cast<std::size_t>(g)]) << g;
    // Without this, two speeds of zero would pass the comparison above.
    EXPECT_NE(board->PathSpeedOrg[1], 0.0f);
}

// The markers live in the scene tree, where anything may destroy them (a script, the
// scene's teardown); the board must never reach for one that is gone on a later frame.
TEST_F(Focus, AHintMarkerDestroyedElsewhereIsLeftAloneByPauseFollowAndEnd) {
    StartEasy();
    Settle();
    Tap(FindTile(0, 0));
    Settle();
    PlayScriptState::HintCount = 3;
    w.SendMessage("Scripts", "SetHint", 0);
    const engine::ObjectRef kept = board->childCubeHint1;
    ASSERT_NE(w.Get(kept), nullptr);
    w.Destroy(w.Get(board->childCubeHint0));
    Run(0.5f);  // the marker's memory is freed; the board follows the tiles every frame
    EXPECT_EQ(w.Get(board->childCubeHint0), nullptr);
    w.SendMessage("Scripts", "SetPause", 1);
    EXPECT_FALSE(w.Get(kept)->activeSelf());
    w.SendMessage("Scripts", "SetPause", 0);
    EXPECT_TRUE(w.Get(kept)->activeSelf());
    Run(11.0f);  // the hint ends and takes what is left of it
    EXPECT_FALSE(w.Alive(kept));
    PlayScriptState::HintCount = 3;
    Settle();
    w.SendMessage("Scripts", "SetHint", 0);  // the next hint has both markers again
    EXPECT_NE(w.Get(board->childCubeHint0), nullptr);
    EXPECT_NE(w.Get(board->childCubeHint1), nullptr);
}

TEST_F(Focus, AHintMarksTheReportedPairCostsOneAndLocksForAMoment) {
    StartEasy();
    Settle();
    Tap(FindTile(0, 0));
    Settle();
    PlayScriptState::HintCount = 3;
    const int partner = board->enPairSel1, first = board->enPairSel2;
    ASSERT_GE(board->enPairHitX1, 0);
    w.SendMessage("Scripts", "SetHint", 0);
    ASSERT_NE(w.Get(board->childCubeHint0), nullptr);
    ASSERT_NE(w.Get(board->childCubeHint1), nullptr);
    EXPECT_EQ(w.Get(board->childCubeHint0)->position(), Tile(partner)->position());
    EXPECT_EQ(w.Get(board->childCubeHint1)->position(), Tile(first)->position());
    EXPECT_EQ(w.Get(board->childCubeHint0)->name, "MjCubeBox__mask");
    EXPECT_GT(std::abs(glm::dot(w.Get(board->childCubeHint0)->rotation(), board->GroupRoot(0)->rotation())), 0.9999f);
    EXPECT_EQ(PlayScriptState::HintCount, 2);
    EXPECT_EQ(PlayScriptState::PlayAudioIndex, 9);
    EXPECT_EQ(board->SelectedCount(), 0);
    EXPECT_FLOAT_EQ(board->ShowHintTime, 10.5f);
    EXPECT_FLOAT_EQ(board->BusyTime, 0.15f);
    Tap(first);
    EXPECT_EQ(board->SelectedCount(), 0);  // locked
    Run(0.2f);
    engine::GameObject* marker = w.Get(board->childCubeHint0);
    const engine::ObjectRef markerRef = marker;
    w.SendMessage("Scripts", "SetHint", 0);  // a hint is showing: ignored, free
    EXPECT_EQ(PlayScriptState::HintCount, 2);
    EXPECT_EQ(board->childCubeHint0, marker);
    Run(10.4f);
    EXPECT_FALSE(w.Alive(markerRef));
    EXPECT_EQ(w.Get(board->childCubeHint0), nullptr);
    EXPECT_EQ(w.Get(board->childCubeHint1), nullptr);
    EXPECT_TRUE(w.log.Contains("SetHint 0 1"));
}

TEST_F(Focus, AHintBeforeTheFirstTapFixesTheGroup) {
    StartEasy();
    Settle();
    ASSERT_EQ(board->SeledRunCount, 0);
    w.SendMessage("Scripts", "SetHint", 0);
    EXPECT_EQ(board->SeledRunCount, 1);
    EXPECT_EQ(board->PathScripts[0]->speed, 0.0f);
    EXPECT_EQ(MakeCube::TouchLocShapeo, 0);
    EXPECT_EQ(PlayScriptState::PlayAudioIndex, 9);
    EXPECT_NE(w.Get(board->childCubeHint0), nullptr);
}

TEST_F(Focus, AHintWithoutAPairOrOnATakenPairDoesNothing) {
    StartEasy();
    Settle();
    PlayScriptState::HintCount = 3;
    // The reported pair is taken; the count that would replace it has not run yet.
    const int partner = board->enPairSel1, first = board->enPairSel2;
    Tap(first);
    Tap(partner);
    ASSERT_EQ(MakeCube::SeledPairCount, 1);
    w.SendMessage("Scripts", "SetHint", 0);
    EXPECT_EQ(w.Get(board->childCubeHint0), nullptr);
    EXPECT_EQ(PlayScriptState::HintCount, 3);
    Settle();
    board->enPairHitX1 = -1;
    w.SendMessage("Scripts", "SetHint", 0);
    EXPECT_EQ(w.Get(board->childCubeHint0), nullptr);
    EXPECT_EQ(PlayScriptState::HintCount, 3);
}

TEST_F(Focus, AReshuffleLocksForLongerAndDealsAnewHalfASecondLater) {
    StartEasy();
    Settle();
    w.SendMessage("Scripts", "SetHint", 0);
    Settle();
    std::vector<std::string> names;
    for (int s : TilesOf(0)) names.push_back(Name(s));
    const auto before = Faces(0);
    const auto other = Faces(1);
    PlayScriptState::ReshuffleCount = 3;
    w.SendMessage("Scripts", "SetReshuffle", 0);
    EXPECT_TRUE(w.log.Contains("SetReshuffle"));
    EXPECT_FLOAT_EQ(board->BusyTime, 1.2f);
    EXPECT_EQ(w.Get(board->childCubeHint0), nullptr);
    Run(0.45f, 0.05f);
    EXPECT_EQ(Faces(0), before);
    Run(0.1f, 0.05f);
    const auto after = Faces(0);
    EXPECT_NE(after, before);
    auto sorted = [](std::vector<int> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(after), sorted(before));
    EXPECT_EQ(Faces(1), other);
    EXPECT_GE(PlayScriptState::EnPairCount, 1);
    std::vector<std::string> namesAfter;
    for (int s : TilesOf(0)) namesAfter.push_back(Name(s));
    EXPECT_EQ(namesAfter, names);
    EXPECT_EQ(PlayScriptState::ReshuffleCount, 3);
    const int free = FindTile(0, 0);
    Run(0.5f, 0.05f);  // 1.05 s in
    Tap(free);
    EXPECT_EQ(board->SelectedCount(), 0);
    Run(0.2f, 0.05f);
    Tap(free);
    EXPECT_EQ(board->SelectedCount(), 1);
}

// The hint's marks are bright and breathe: their light swings while they show.
TEST_F(Focus, HintMarksAreBrightAndPulse) {
    StartEasy();
    Settle();
    PlayScriptState::HintCount = 3;
    w.SendMessage("Scripts", "SetHint", 0);
    ASSERT_NE(w.Get(board->childCubeHint0), nullptr);
    auto* mr = w.Get(board->childCubeHint0)->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(mr, nullptr);
    EXPECT_GE(mr->materials[0]->color.a, 0.85f);
    float low = 2.0f, high = 0.0f;
    for (int i = 0; i < 60; ++i) {
        w.Step(kDt);
        const float a = mr->materials[0]->color.a * mr->tint.a;
        low = std::min(low, a);
        high = std::max(high, a);
    }
    EXPECT_GE(low, 0.6f);
    EXPECT_GT(high - low, 0.15f);
}

TEST_F(Focus, HintMarkersStayOnTheirTilesWhileTheGroupDrifts) {
    StartEasy();
    Find(-2);  // Tab: every group drifts, the new group in focus too
    Settle();
    ASSERT_NE(board->PathScripts[1]->speed, 0.0f);
    PlayScriptState::HintCount = 3;
    const int partner = board->enPairSel1, first = board->enPairSel2;
    w.SendMessage("Scripts", "SetHint", 0);
    ASSERT_NE(w.Get(board->childCubeHint0), nullptr);
    const glm::vec3 start = Tile(partner)->position();
    Run(1.0f);
    ASSERT_GT(glm::distance(Tile(partner)->position(), start), 0.5f) << "the group travelled";
    EXPECT_LT(glm::distance(w.Get(board->childCubeHint0)->position(), Tile(partner)->position()), 1e-4f);
    EXPECT_LT(glm::distance(w.Get(board->childCubeHint1)->position(), Tile(first)->position()), 1e-4f);
    EXPECT_GT(std::abs(glm::dot(w.Get(board->childCubeHint0)->rotation(), Tile(partner)->parent()->rotation())), 0.9999f);
}

// Within the 0.1 s after a focus change the reported pair is still the old group's: the
// hint is refused and costs nothing; once the new group is counted it marks a pair of it.
TEST_F(Focus, AHintWaitsForTheNewGroupsPairs) {
    StartEasy();
    Settle();
    Tap(FindTile(0, 0));
    Settle();
    PlayScriptState::HintCount = 3;
    w.SendMessage("Scripts", "FindShape", -1);
    ASSERT_EQ(MakeCube::TouchLocShape, 1);
    w.SendMessage("Scripts", "SetHint", 0);
    EXPECT_EQ(w.Get(board->childCubeHint0), nullptr);
    EXPECT_EQ(PlayScriptState::HintCount, 3);
    EXPECT_LE(board->ShowHintTime, 0.0f);
    Settle();
    w.SendMessage("Scripts", "SetHint", 0);
    ASSERT_NE(w.Get(board->childCubeHint0), nullptr);
    EXPECT_EQ(PlayScriptState::HintCount, 2);
    EXPECT_EQ(Cell(board->enPairSel1).slot, 1);
    EXPECT_EQ(Cell(board->enPairSel2).slot, 1);
}

TEST_F(Focus, AReshuffleEndsTheRunningHint) {
    StartEasy();
    Settle();
    PlayScriptState::HintCount = 3;
    w.SendMessage("Scripts", "SetHint", 0);
    ASSERT_NE(w.Get(board->childCubeHint0), nullptr);
    Settle();
    w.SendMessage("Scripts", "SetReshuffle", 0);
    EXPECT_EQ(w.Get(board->childCubeHint0), nullptr);
    Settle();  // the re-deal and its lock-out are over, well inside the old hint's 10.5 s
    w.SendMessage("Scripts", "SetHint", 0);
    EXPECT_NE(w.Get(board->childCubeHint0), nullptr);
    EXPECT_EQ(PlayScriptState::HintCount, 1);
}

// Paused, the group in focus shows its plain colour and the board's timers stand still (the
// hint keeps its markers and its time); the exit request still goes through.
TEST_F(Focus, APauseCoversTheFacesAndHoldsTheBoard) {
    StartEasy();
    Settle();
    PlayScriptState::HintCount = 3;
    w.SendMessage("Scripts", "SetHint", 0);
    ASSERT_NE(w.Get(board->childCubeHint0), nullptr);
    Run(1.0f);
    const float hintLeft = board->ShowHintTime;
    auto facesShown = [&] {
        int shown = 0;
        for (int s : TilesOf(0)) {
            auto* mr = Tile(s)->GetComponent<engine::MeshRenderer>();
            shown += mr && mr->materials[1] && mr->materials[1]->path.rfind("CellMaterials/Genel/", 0) != 0;
        }
        return shown;
    };
    ASSERT_EQ(facesShown(), static_cast<int>(TilesOf(0).size()));

    w.SendMessage("Scripts", "SetPause", 1);
    EXPECT_EQ(facesShown(), 0);
    EXPECT_FALSE(w.Get(board->childCubeHint0)->activeSelf());
    w.SendMessage("Scripts", "SetChangeSprite", 10);  // no preview shows faces meanwhile
    Run(20.0f);
    EXPECT_EQ(facesShown(), 0);
    EXPECT_FLOAT_EQ(board->ShowHintTime, hintLeft);
    ASSERT_NE(w.Get(board->childCubeHint0), nullptr);

    w.SendMessage("Scripts", "SetPause", 0);
    EXPECT_EQ(facesShown(), static_cast<int>(TilesOf(0).size()));
    EXPECT_TRUE(w.Get(board->childCubeHint0)->activeSelf());
    Run(hintLeft + 0.1f);
    EXPECT_EQ(w.Get(board->childCubeHint0), nullptr);

    int menuLoads = 0;
    w.RegisterScene("Menu", [&](engine::World&) { ++menuLoads; });
    w.SendMessage("Scripts", "SetPause", 1);
    board->RequestExit();
    w.Step(kDt);
    EXPECT_EQ(MakeCube::RunStatus, 0);
    EXPECT_EQ(menuLoads, 1);
}

}  // namespace
