// The level select: locks, highlight, records, paging, starting levels and its lock-out.
#include "TestWorld.h"

#include "menu/LevelScript.h"
#include "state/DealCode.h"
#include "state/SavedKeys.h"

#include <cmath>
#include <limits>

using engine::GameObject;

// Fixture for the level select. Saved values and the cross-scene state have to be in place before
// the scene is built and stepped, because the script reads them as it starts. Tests then call the
// button handlers directly and look at the labels, the store and the scene waiting to load.
class LevelTest : public TestWorld {
protected:
    // The screens hand over to these scenes: here they only count their loads.
    LevelTest() { CountLoadsOf({"Menu", "Level", "MainGame_UnderSea"}); }
    void Build() {
        GameObject* ui = w.Create("UiPanel");
        // The script is added before its canvas and cells exist; it finds them by name when the
        // first frame runs, so these names and their nesting must match what it looks up.
        level = ui->AddComponent<LevelScript>();
        GameObject* canvas = w.Create("Canvas", ui);
        canvas->AddComponent<engine::Canvas>();
        engine::MakeUI(w, canvas, "ImageLevelA", {0.5f, 1}, {0, -20}, {360, 76});
        engine::MakeUI(w, canvas, "ImageLevelB", {0.5f, 1}, {0, -20}, {360, 76});
        engine::MakeUI(w, canvas, "PbHome", {0, 1}, {20, -26}, {110, 64}, {0, 1});
        for (int i = 0; i < 20; ++i) {
            GameObject* cell = engine::MakeUI(w, canvas, "LvCell" + std::to_string(i), {0.5f, 0.5f}, {0, 0}, {118, 104});
            engine::MakeUI(w, cell, "LockImage", {0.5f, 0.5f}, {0, 0}, {118, 104});
            engine::MakeUI(w, cell, "Button", {0.5f, 0.5f}, {0, 0}, {118, 104})->AddComponent<engine::Button>();
            // The "?" stands until the script writes the label, so a cell it never filled cannot
            // pass for one with an empty record.
            engine::MakeUI(w, cell, "StrName", {0.5f, 0.5f}, {0, 10}, {110, 50})->AddComponent<engine::Text>()->text = "?";
            engine::MakeUI(w, cell, "StrVal", {0.5f, 0.5f}, {0, -30}, {110, 24})->AddComponent<engine::Text>()->text = "?";
        }
    }
    // Builds the scene for a difficulty and lets it draw its first page.
    void Arrive(int diff = 0) {
        MenuScriptState::SelDiff = diff;
        Build();
        Frames(2);
    }
    std::string Name(int cell) { return level->ChildCellNameStr[cell]->text; }
    std::string Record(int cell) { return level->ChildCellValueStr[cell]->text; }
    bool Locked(int cell) {
        bool lock = w.Get(level->ChildLockObjects[cell])->activeSelf();
        // A cell shows its lock in two places, the overlay and the button, and each query also
        // checks that they agree.
        EXPECT_EQ(lock, !level->ChildCellButtons[cell]->interactable) << "cell " << cell;
        return lock;
    }
    // The highlighted name is told from the others by its low red component.
    bool Highlighted(int cell) { return level->ChildCellNameStr[cell]->color.r < 0.6f; }
    // Long enough for the input lock-out to end; even the 3.2 of a locked cell is gone after about
    // 1.6 s.
    void Settle() { Run(2.0f); }

    LevelScript* level = nullptr;
};

TEST_F(LevelTest, AnEmptyStoreOpensOnlyTheFirstLevel) {
    Arrive();
    EXPECT_EQ(level->SelLevelPage, 0);
    // Easy has 140 levels at 20 to a page, so 7 pages, numbered 0 to 6.
    EXPECT_EQ(level->SelLevelPageMax, 7);
    EXPECT_EQ(Name(0), "1");
    EXPECT_EQ(Name(19), "20");
    EXPECT_TRUE(Highlighted(0));
    EXPECT_FALSE(Locked(0));
    for (int i = 1; i < 20; ++i) {
        EXPECT_FALSE(Highlighted(i)) << i;
        EXPECT_TRUE(Locked(i)) << i;
    }
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Record(i), "") << i;
    EXPECT_TRUE(StartScriptState::BannerViewReloadFlag);
    EXPECT_TRUE(w.Find("UiPanel/Canvas/ImageLevelA")->activeSelf());
    EXPECT_FALSE(w.Find("UiPanel/Canvas/ImageLevelB")->activeSelf());
}

TEST_F(LevelTest, ProgressOpensLevelsAndTheCurrentOneIsHighlighted) {
    store->SetInt(keys::RunMaxLevel(0), 5);
    store->SetInt(keys::CurrentLevel(0), 3);
    Arrive();
    // The mark is the highest open level counted from zero: 5 opens cells 0 to 5, which are six
    // levels.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Locked(i), i > 5) << i;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Highlighted(i), i == 3) << i;
}

TEST_F(LevelTest, WithoutProgressTheHighlightStaysOnTheFirstLevel) {
    store->SetInt(keys::RunMaxLevel(0), 0);
    // The current level is stored but the progress mark is 0, and the mark decides: the stored 3
    // is ignored.
    store->SetInt(keys::CurrentLevel(0), 3);
    Arrive();
    EXPECT_TRUE(Highlighted(0));
    EXPECT_FALSE(Highlighted(3));
}

TEST_F(LevelTest, HardUsesItsOwnKeysAndTitle) {
    store->SetInt(keys::RunMaxLevel(1), -4);
    // Easy's high mark is there to be ignored; if Hard read it, cell 1 would be open.
    store->SetInt(keys::RunMaxLevel(0), 50);
    Arrive(1);
    EXPECT_EQ(level->RunMaxLevel, 0) << "a negative mark reads as 0";
    EXPECT_TRUE(Locked(1));
    EXPECT_EQ(level->SelLevelPageMax, 10);
    EXPECT_FALSE(w.Find("UiPanel/Canvas/ImageLevelA")->activeSelf());
    EXPECT_TRUE(w.Find("UiPanel/Canvas/ImageLevelB")->activeSelf());
}

TEST_F(LevelTest, PagingWrapsAroundAtBothEnds) {
    for (int diff : {0, 1}) {
        SCOPED_TRACE(diff);
        // Each difficulty gets a world of its own, and the difficulty is set after the reset so
        // the reset cannot undo it. No cells are built here, so paging also has to work without
        // them.
        engine::World local;
        Quiet(local);
        ResetCrossSceneState();
        MenuScriptState::SelDiff = diff;
        GameObject* ui = local.Create("UiPanel");
        LevelScript* ls = ui->AddComponent<LevelScript>();
        local.Step(0.05f);
        int last = diff == 0 ? 6 : 9;
        ls->OnButtonLeft();
        EXPECT_EQ(ls->SelLevelPage, last);
        EXPECT_EQ(MenuScriptState::SelLevelPage, last);
        EXPECT_EQ(LevelScript::RunStep, 1000);
        // These 0.2 s let the page change finish, so that the next press is taken.
        for (int i = 0; i < 4; ++i) local.Step(0.05f);
        ls->OnButtonRight();
        EXPECT_EQ(ls->SelLevelPage, 0);
        for (int i = 0; i < 4; ++i) local.Step(0.05f);
        ls->OnButtonRight();
        EXPECT_EQ(ls->SelLevelPage, 1);
        EXPECT_EQ(local.settings().GetInt(keys::SelLevelPage(diff)), 0) << "paging stores nothing";
    }
}

TEST_F(LevelTest, APageShowsItsLevelsAfterPaging) {
    // Levels count from zero in the store and from one on screen, so 139 opens the level shown as
    // 140.
    store->SetInt(keys::RunMaxLevel(0), 139);
    Arrive();
    level->OnButtonLeft();
    Frames(1);
    // Page 6 starts at 6 * 20 = 120, shown as 121.
    EXPECT_EQ(Name(0), "121");
    EXPECT_EQ(Name(19), "140");
    EXPECT_FALSE(Locked(19));
}

TEST(LevelRecordText, BestTimesShowFromTwoSeconds) {
    struct Case { float t; int count; const char* text; };
    // Seconds are cut, not rounded: 125.7 gives 2 * 60 + 5, and 3599.99 stays at 59:59. Minutes
    // have no upper field limit, so 6000 reads 100:00. NaN gives no text, and 1e30 is held to
    // 1,000,000,000 s, which is 16666666 * 60 + 40.
    const Case cases[] = {
        {0.0f, 0, ""},
        {1.9f, 4, ""},
        {2.0f, 4, "00:02(4)"},
        {125.7f, 3, "02:05(3)"},
        {3599.99f, 999, "59:59(999)"},
        {6000.0f, 1, "100:00(1)"},
        {std::numeric_limits<float>::quiet_NaN(), 1, ""},
        {1e30f, 1, "16666666:40(1)"},
    };
    for (const Case& c : cases) EXPECT_EQ(LevelScript::RecordText(c.t, c.count), c.text) << c.t;
}

TEST_F(LevelTest, RecordsAreReadWithTheirClamps) {
    store->SetInt(keys::RunMaxLevel(0), 3);
    // Four edges in a row: just under the two-second floor, exactly on it, a count above 999, and
    // a negative time.
    store->SetFloat(keys::RecordTime(0, 0, 0), 1.9f);
    store->SetInt(keys::RecordCount(0, 0, 0), 2);
    store->SetFloat(keys::RecordTime(0, 0, 1), 2.0f);
    store->SetInt(keys::RecordCount(0, 0, 1), 5);
    store->SetFloat(keys::RecordTime(0, 0, 2), 61.5f);
    store->SetInt(keys::RecordCount(0, 0, 2), 1000);
    store->SetFloat(keys::RecordTime(0, 0, 3), -8.0f);
    store->SetFloat(keys::RecordTime(1, 0, 4), 30.0f);  // a random-level record: not this screen's
    Arrive();
    EXPECT_EQ(Record(0), "");
    EXPECT_EQ(Record(1), "00:02(5)");
    EXPECT_EQ(Record(2), "01:01(999)");
    EXPECT_EQ(Record(3), "");
    EXPECT_EQ(Record(4), "");
}

TEST_F(LevelTest, AnOpenCellStartsItsLevelWithAnInterstitial) {
    store->SetInt(keys::RunMaxLevel(0), 30);
    Arrive();
    level->OnButtonRight();
    Settle();
    ASSERT_TRUE(level->ChildCellButtons[4]->interactable);
    level->OnButtonItem(4);
    // Page 1, cell 4 is level 1 * 20 + 4 = 24, within the open 30.
    EXPECT_EQ(MenuScriptState::SelLevel, 24);
    EXPECT_EQ(store->GetInt(keys::CurrentLevel(0)), 24);
    // Starting a level is what stores the page; paging alone had left it unstored.
    EXPECT_EQ(store->GetInt(keys::SelLevelPage(0)), 1);
    EXPECT_TRUE(StartScriptState::InterstitialShowFlag);
    EXPECT_EQ(w.pendingScene(), "MainGame_UnderSea");
}

TEST_F(LevelTest, LockedAndMissingLevelsOnlyLog) {
    // With 130 levels, page 6 starts at 120 and only its first ten cells have a level.
    MenuScriptState::DefMaxLevel[0] = 130;  // a last page with cells past the end
    Arrive();
    level->OnButtonItem(1);
    EXPECT_TRUE(w.log.Contains("sel locked!"));
    EXPECT_FLOAT_EQ(level->KeyBusyTime, 3.2f);
    // The lock is lifted far past the end so that the next press is refused for its range and not
    // for being locked. ReadRecord is needed because the script keeps the mark it read earlier.
    store->SetInt(keys::RunMaxLevel(0), 500);
    level->ReadRecord();
    level->SelLevelPage = 6;
    // Clearing the lock-out by hand keeps the press from being swallowed before it reaches the
    // check under test.
    level->KeyBusyTime = 0;
    // 6 * 20 + 12 = 132, past the 130 levels.
    level->OnButtonItem(12);
    EXPECT_TRUE(w.log.Contains("sel Out Range!"));
    level->KeyBusyTime = 0;
    // 6 * 20 - 200 = -80, so a negative level must be refused too.
    level->OnButtonItem(-200);
    EXPECT_EQ(w.pendingScene(), "");
    EXPECT_FALSE(StartScriptState::InterstitialShowFlag);
    EXPECT_EQ(MenuScriptState::SelLevel, 0);
}

TEST_F(LevelTest, TheRandomButtonMayStartALockedLevelAndStoresThePageOnScreen) {
    Arrive();
    level->OnButtonLeft();
    Settle();
    bool lockedOne = false;
    // Only level 0 is open, so nearly every draw is a locked one; fifty tries leave no real room
    // for chance. No frame runs in the loop, so the requested scene does not load and the button
    // can be pressed again.
    for (int i = 0; i < 50 && !lockedOne; ++i) {
        level->KeyBusyTime = 0;
        level->OnButtonRandom();
        ASSERT_GE(level->SelLevel, 0);
        ASSERT_LT(level->SelLevel, 140);
        lockedOne = level->SelLevel > level->RunMaxLevel;
    }
    EXPECT_TRUE(lockedOne);
    EXPECT_EQ(MenuScriptState::SelLevel, level->SelLevel);
    EXPECT_EQ(store->GetInt(keys::CurrentLevel(0)), level->SelLevel);
    // The stored page is the 6 on screen, whichever level was drawn, and unlike a cell this button
    // asks for no interstitial.
    EXPECT_EQ(store->GetInt(keys::SelLevelPage(0)), 6);
    EXPECT_FALSE(StartScriptState::InterstitialShowFlag);
    EXPECT_EQ(w.pendingScene(), "MainGame_UnderSea");
}

TEST_F(LevelTest, TheStoredPageIsTheOneALevelWasStartedFrom) {
    store->SetInt(keys::RunMaxLevel(0), 100);
    store->SetInt(keys::SelLevelPage(0), 3);
    Arrive();
    EXPECT_EQ(level->SelLevelPage, 3);
    // Page 3 starts at 3 * 20 = 60, shown as 61.
    EXPECT_EQ(Name(0), "61");
    // Paging to page 5 and going home keeps page 3 for the next visit.
    level->OnButtonRight();
    Settle();
    level->OnButtonRight();
    Settle();
    EXPECT_EQ(level->SelLevelPage, 5);
    level->OnButtonHome();
    Frames(1);
    EXPECT_EQ(loads["Menu"], 1);
    EXPECT_EQ(store->GetInt(keys::SelLevelPage(0)), 3);
}

TEST_F(LevelTest, AStoredPageOutOfRangeOpensTheFirstPage) {
    // One past the last page, one before the first, and the largest int, which would overflow if
    // multiplied by the page size before the check.
    for (int page : {7, -1, 2147483647}) {
        SCOPED_TRACE(page);
        engine::World local;
        Quiet(local);
        local.settings().SetInt(keys::SelLevelPage(0), page);
        ResetCrossSceneState();
        LevelScript* ls = local.Create("UiPanel")->AddComponent<LevelScript>();
        local.Step(0.05f);
        EXPECT_EQ(ls->SelLevelPage, 0);
    }
}

TEST_F(LevelTest, EscapeOrHomeGoesBackToTheMenu) {
    Arrive();
    w.input.SetKey("Escape", true);
    Frames(1);
    w.input.SetKey("Escape", false);
    // The key takes two frames: the GUI pass only sets the step, and the next frame acts on it and
    // loads the menu.
    EXPECT_EQ(LevelScript::RunStep, 9900) << "set in the GUI pass, whatever the lock-out";
    Frames(1);
    EXPECT_EQ(LevelScript::RunStep, 9999);
    EXPECT_EQ(loads["Menu"], 1);
}

TEST_F(LevelTest, TheLockOutRunsOutAtTwiceTheClock) {
    store->SetInt(keys::RunMaxLevel(0), 10);
    Arrive();
    level->OnButtonItem(15);  // locked: only the lock-out
    // The lock-out of 3.2 drops by 2 a second: after 1.5 s there is 0.2 left, and the further 0.15
    // s takes it past zero at 1.6 s.
    Run(1.5f);
    level->OnButtonItem(0);
    EXPECT_EQ(w.pendingScene(), "") << "3.2 s of lock-out still running after 1.5 s";
    Run(0.15f);
    level->OnButtonItem(0);
    EXPECT_EQ(w.pendingScene(), "MainGame_UnderSea") << "and over by about 1.6 s";
}

TEST_F(LevelTest, VeryWideScreensMoveTheHomeButtonRight) {
    w.screenSize = {2436, 1125};
    Arrive();
    EXPECT_NEAR(level->RateWH, 2.165f, 0.001f);
    auto* home = w.Find("UiPanel/Canvas/PbHome")->GetComponent<engine::UIRect>();
    // The canvas scales by height over 720, so the button's own 20 units are 20 * 1.5625 = 31.25
    // pixels; what remains is the shift the script added.
    EXPECT_NEAR(home->ScreenRect().x - 20.0f * 1125.0f / 720.0f, 87.0f, 0.01f);
}

TEST_F(LevelTest, ADealCodeStartsItsRandomDealWhateverTheDifficultyShown) {
    Arrive(0);
    // A deal is the difficulty, the level and the seed, in that order. Hard is encoded while Easy
    // is on screen, so the code has to win over the screen.
    const std::string code = EncodeDeal({1, 333, 4567});
    struct Case {
        // The refused codes come first, since a scene once requested would stay pending and spoil
        // their checks.
        std::string typed;
        bool starts;
    } cases[] = {{"zzzz-zz", false}, {code.substr(0, 5), false}, {EncodeDeal({0, 300, 1}), false},  // no such Easy level
                 {code, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // LaunchDeal returns an empty string on success and a message when it refuses.
        EXPECT_EQ(level->LaunchDeal(w, c.typed).empty(), c.starts);
        EXPECT_EQ(w.pendingScene(), c.starts ? "MainGame_UnderSea" : "");
    }
    EXPECT_EQ(MenuScriptState::SelDiff, 1);
    EXPECT_EQ(MenuScriptState::SelRandom, 1);
    // Level 333 lies beyond the 200 cells of Hard's ten pages, so a deal is not held to the levels
    // this screen can show.
    EXPECT_EQ(MenuScriptState::SelLevel, 333);
    EXPECT_EQ(MenuScriptState::SelDealSeed, 4567);
    EXPECT_EQ(MenuScriptState::SelProgress, -1);
    // Nothing of the level select's own position is stored for a deal.
    EXPECT_EQ(store->GetInt(keys::CurrentLevel(1)), 0);
}
