// The board's frame step: the first step after a build, the count after every change, the
// re-deal of a stuck group and the end of the level.
#include "BoardFixture.h"

#include <algorithm>

namespace {

// A count of pairs can't be negative, so EnPairCount still holding this value means that no count
// has run since the test wrote it.
constexpr int kSentinel = -5;

// Gives every tile of the group its own code: no two tiles match, whatever the deal.
void NoTwoAlike(MakeCube& b, const std::vector<int>& tiles) {
    // For a full group of 62 tiles the codes run from 100 to 161.
    int code = 100;
    for (int s : tiles) b.rules().SetType(s, code++);
}

int Lines(const engine::World& w, const std::string& prefix) {
    // rfind with start position 0 can match only at the beginning of a line, so this counts lines
    // that start with the prefix, whatever follows it.
    return static_cast<int>(std::count_if(w.log.lines().begin(), w.log.lines().end(),
                                          [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

TEST_F(RulesBoard, FirstFrameStepFocusesAndCountsATenthOfASecondLater) {
    MenuScriptState::SelDiff = 0;
    w.SendMessage("Scripts", "Start0", 0);
    // Set after the build and before the first step, so that a count made too early, within that
    // step, would overwrite it.
    PlayScriptState::EnPairCount = kSentinel;
    w.Step(kDt);
    EXPECT_EQ(board->RunStep, 1001);
    EXPECT_EQ(MakeCube::TouchLocShape, 0);
    EXPECT_EQ(MakeCube::TouchLocShapeo, 0);
    EXPECT_EQ(board->SeledRunCount, 0);
    EXPECT_EQ(MakeCube::CardSeledAmount, 62);
    EXPECT_EQ(board->FocusCount(), 62);
    EXPECT_EQ(PlayScriptState::EnPairCount, kSentinel);
    // 0.09 s falls short of the 0.1 s delay; the 0.02 s step below brings it to 0.11 s, just past
    // it.
    w.Step(0.09f);
    EXPECT_EQ(PlayScriptState::EnPairCount, kSentinel);
    w.Step(0.02f);
    EXPECT_GE(PlayScriptState::EnPairCount, 1);
    EXPECT_FLOAT_EQ(board->BusyTime, 0.2f);
}

TEST_F(RulesBoard, AGroupWithNoFreePairAtTheFirstStepIsDealtAnewATenthLater) {
    MenuScriptState::SelDiff = 0;
    w.SendMessage("Scripts", "Start0", 0);
    // The faces must change before the first step, because that step already looks for a free pair
    // and sets RepTime when it finds none.
    NoTwoAlike(*board, TilesOf(0));
    w.Step(kDt);
    EXPECT_FLOAT_EQ(board->RepTime, 0.1f);
    w.Step(0.09f);
    EXPECT_EQ(Lines(w, "MaskCanbeSelect????"), 0);
    w.Step(0.02f);
    EXPECT_EQ(Lines(w, "MaskCanbeSelect????"), 1);
    EXPECT_TRUE(w.log.Contains("MaskCanbeSelect????0"));  // twenty deals of unmatched codes
    // A re-deal only moves the group's present codes among its tiles, so codes that all differ
    // leave no pair however often it is tried.
    EXPECT_EQ(PlayScriptState::EnPairCount, 0);
}

TEST_F(RulesBoard, ATakeIsCountedAHundredthOfASecondLater) {
    StartEasy();
    Settle();
    ASSERT_TRUE(TakeFreePair());
    PlayScriptState::EnPairCount = kSentinel;
    // Half of the 0.01 s delay; the next step makes it 0.011 s.
    w.Step(0.005f);
    EXPECT_EQ(PlayScriptState::EnPairCount, kSentinel);
    w.Step(0.006f);
    EXPECT_NE(PlayScriptState::EnPairCount, kSentinel);
}

TEST_F(RulesBoard, AStuckGroupIsDealtAnewASecondLaterAndTapsWaitForOneAndAHalf) {
    StartEasy();
    Settle();
    int a = -1, b = -1;
    ASSERT_TRUE(board->FindFreePair(a, b));
    // The pair a and b keeps its matching faces so that it can still be taken; the 60 tiles left
    // then have no match among them, which makes the group stuck.
    std::vector<int> others;
    for (int s : TilesOf(0))
        if (s != a && s != b) others.push_back(s);
    NoTwoAlike(*board, others);
    // Long enough that the 0.1 expected below can only come from the hint being cut short.
    board->ShowHintTime = 4.0f;
    Tap(a);
    Tap(b);
    w.Step(0.02f);  // the count: nothing free matches
    EXPECT_FLOAT_EQ(board->RepTime, 1.0f);
    EXPECT_FLOAT_EQ(board->BusyTime, 1.5f);
    EXPECT_FLOAT_EQ(board->ShowHintTime, 0.1f);
    const int free = FindTile(0, 0);
    // Stops just before RepTime's 1 s is up; the next 0.1 s crosses it.
    Run(0.95f, 0.05f);
    EXPECT_EQ(Lines(w, "MaskCanbeSelect????"), 0);
    Run(0.1f, 0.05f);
    EXPECT_EQ(Lines(w, "MaskCanbeSelect????"), 1);
    Run(0.3f, 0.05f);  // 1.4 s after the count
    Tap(free);
    EXPECT_EQ(board->SelectedCount(), 0);
    // Carries the time past the 1.5 s of BusyTime, so the same tap that was ignored above now
    // selects.
    Run(0.25f, 0.05f);
    Tap(free);
    EXPECT_EQ(board->SelectedCount(), 1);
}

TEST_F(RulesBoard, TheLastPairRaisesTheFinalFlagHalfASecondLaterWithoutACount) {
    StartEasy();
    Settle();
    // Only the counter is lowered: 122 tiles stay on the grid after the take, and the end of the
    // level follows from CardAmount going from 2 to 0.
    MakeCube::CardAmount = 2;  // as if this were the level's last pair
    ASSERT_TRUE(TakeFreePair());
    EXPECT_EQ(MakeCube::CardAmount, 0);
    EXPECT_FLOAT_EQ(board->BusyTime, 2.0f);
    EXPECT_FLOAT_EQ(board->FinalDelayTime, 0.5f);
    EXPECT_EQ(PlayScriptState::EnPairCount, 0);
    Run(0.45f, 0.05f);
    EXPECT_FALSE(MakeCube::FinalFlag);
    Run(0.1f, 0.05f);
    EXPECT_TRUE(MakeCube::FinalFlag);
    // 1.85 s since the take, still inside the 2 s of BusyTime; the next 0.2 s ends it.
    Run(1.3f, 0.05f);
    EXPECT_TRUE(board->IsBusy());
    Run(0.2f, 0.05f);
    EXPECT_FALSE(board->IsBusy());
    EXPECT_EQ(Lines(w, "MaskCanbeSelect????"), 0);
    EXPECT_LE(board->MaskCanbeSelectTime, 0.0f);
    EXPECT_LE(board->RepTime, 0.0f);
}

TEST_F(RulesBoard, AFocusBeyondTheBuiltGroupsIsReported) {
    w.SendMessage("Scripts", "Start0", 9999);  // no such row: no groups at all
    w.Step(kDt);
    EXPECT_NE(PlayScriptState::ErrorMessage.find("\n Shape not fount"), std::string::npos);
    EXPECT_EQ(board->FocusCount(), 0);
    // With no tiles in focus, no count is left pending.
    EXPECT_LE(board->MaskCanbeSelectTime, 0.0f);
    Run(0.5f);  // nothing else happens
    EXPECT_EQ(board->RunStep, 1001);
}

}  // namespace
