// The main menu: arrival, settings, pages, Escape and the game-mode buttons.
#include "TestWorld.h"

#include "menu/MenuScript.h"
#include "state/SavedKeys.h"
#include "state/Themes.h"

#include <gmock/gmock.h>

#include <set>

using engine::GameObject;

namespace {
// The objects the menu finds by path, laid out like a real menu: the four theme buttons
// side by side, the frame somewhere else to begin with.
MenuScript* BuildMenuTree(engine::World& w) {
    // The names and nesting must match the paths the menu looks up, odd spellings included. No
    // frame is run here: the caller steps the world once for the arrival, and settings stored
    // before that step are the ones the menu reads.
    GameObject* group = w.Create("MenuGroup");
    auto* menu = group->AddComponent<MenuScript>();
    GameObject* canvas = w.Create("Canvas", group);
    canvas->AddComponent<engine::Canvas>();
    engine::MakeUI(w, canvas, "title", {0.5f, 1}, {0, -80}, {400, 120})->AddComponent<engine::Image>();
    GameObject* main = engine::MakeUI(w, canvas, "MainPanel", {0.5f, 0.5f}, {0, 0}, {1280, 720});
    engine::MakeUI(w, main, "HelpImage", {0.5f, 0.5f}, {0, 0}, {1280, 720})->AddComponent<engine::Image>();
    GameObject* style = engine::MakeUI(w, main, "StylePanel", {0.5f, 0}, {0, 120}, {560, 110});
    const char* names[] = {"PbStyleMahjong", "PbStyleFruit", "PbStyleStm", "PbStyleAquarium"};
    // The buttons sit at x = -195, -65, 65 and 195, in the order of the theme numbers 0 to 3. They
    // are 118 wide and 130 apart, so no two centres can be taken for each other.
    for (int i = 0; i < 4; ++i) engine::MakeUI(w, style, names[i], {0.5f, 0.5f}, {-195.0f + 130 * i, 0}, {118, 70});
    // The frame has a different anchor from the buttons. Copying a button's offset would not put
    // it on the button, so the tests compare screen centres.
    engine::MakeUI(w, style, "SelStyleFrame", {0, 0}, {10, 10}, {130, 82});
    GameObject* fun = engine::MakeUI(w, main, "FunPanel", {1, 1}, {-80, -40}, {150, 64});
    // The On and Off buttons share one place, and the menu is expected to show just one of them.
    engine::MakeUI(w, fun, "PbSounfOn", {0.5f, 0.5f}, {0, 0}, {150, 64});
    engine::MakeUI(w, fun, "PbSounfOff", {0.5f, 0.5f}, {0, 0}, {150, 64});
    GameObject* freeTiles = engine::MakeUI(w, main, "FreeTilesPanel", {1, 1}, {-80, -120}, {150, 64});
    engine::MakeUI(w, freeTiles, "PbFreeTilesOn", {0.5f, 0.5f}, {0, 0}, {150, 64});
    engine::MakeUI(w, freeTiles, "PbFreeTilesOff", {0.5f, 0.5f}, {0, 0}, {150, 64});
    GameObject* sub = engine::MakeUI(w, canvas, "SubPanel", {0.5f, 0.5f}, {0, 0}, {1280, 720});
    engine::MakeUI(w, sub, "PbLoad", {0.5f, 0.5f}, {0, -200}, {300, 70});
    engine::MakeUI(w, sub, "PbBack", {0, 1}, {24, -24}, {110, 64});
    GameObject* progress = engine::MakeUI(w, sub, "ProgressPanel", {0.5f, 0.5f}, {0, 0}, {680, 660});
    GameObject* panel = engine::MakeUI(w, progress, "Panel", {0.5f, 0.5f}, {0, 0}, {680, 660});
    engine::MakeUI(w, panel, "PbOrgLoc", {0.5f, 1}, {0, -76}, {600, 100}, {0.5f, 1});
    return menu;
}

// Takes the world as an argument for tests that build their own. The screen rectangle makes
// objects with different anchors comparable.
glm::vec2 CentreOf(engine::World& w, const std::string& path) {
    engine::Rect r = w.Find(path)->GetComponent<engine::UIRect>()->ScreenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
}

const std::string kStyle = "MenuGroup/Canvas/MainPanel/StylePanel/";
const std::string kFun = "MenuGroup/Canvas/MainPanel/FunPanel/";
}  // namespace

// The menu isn't built by the fixture itself. A test can first change the store, the shared static
// state or the input and then call Arrive, whose single frame runs the menu's start.
class MenuTest : public TestWorld {
protected:
    // The screens hand over to these scenes: here they only count their loads.
    MenuTest() { CountLoadsOf({"Menu", "Level", "MainGame_UnderSea"}); }
    void BuildMenu() { menu = BuildMenuTree(w); }

    // Builds the menu and runs its arrival.
    void Arrive() {
        BuildMenu();
        Frames(1);
    }

    // Lets the button lock-out run out.
    void Settle() { Run(1.3f); }

    // Waits on both sides of the press: before it so that an earlier lock-out can't swallow it,
    // and after it so that the lock-out it starts is over when the test presses a button on the
    // new page.
    void ToSub() {
        Settle();
        menu->OnButtonToSub();
        Settle();
    }

    // Only sets the state of the key. The menu notices it in the next frame, so a release needs a
    // frame of its own before another press counts as new.
    void HoldEscape(bool down) { w.input.SetKey("Escape", down); }

    MenuScript* menu = nullptr;
};

TEST_F(MenuTest, FreshStoreArrivesOnMainPageWithDefaults) {
    StartScriptState::Langauge = "English";
    // Leftovers of an earlier game. The arrival must reset them to level 0 and no slot, -1, or the
    // next game could start from old choices.
    MenuScriptState::SelLevel = 7;
    MenuScriptState::SelProgress = 2;
    Arrive();

    EXPECT_EQ(menu->MainPage, MenuScript::PAGE_MAIN);
    EXPECT_EQ(MenuScriptState::SelStyle, 0);
    EXPECT_TRUE(MenuScriptState::SelSound);
    EXPECT_EQ(menu->Langauge, "English");
    glm::vec2 frame = Centre(w.Find("MenuGroup/Canvas/MainPanel/StylePanel/SelStyleFrame"));
    glm::vec2 mahjong = Centre(w.Find("MenuGroup/Canvas/MainPanel/StylePanel/PbStyleMahjong"));
    EXPECT_NEAR(frame.x, mahjong.x, 0.01f);
    EXPECT_NEAR(frame.y, mahjong.y, 0.01f);
    EXPECT_TRUE(Shown("MenuGroup/Canvas/MainPanel/FunPanel/PbSounfOn"));
    EXPECT_FALSE(Shown("MenuGroup/Canvas/MainPanel/FunPanel/PbSounfOff"));
    EXPECT_FALSE(Shown("MenuGroup/Canvas/MainPanel/HelpImage"));
    EXPECT_TRUE(Shown("MenuGroup/Canvas/MainPanel"));
    EXPECT_FALSE(Shown("MenuGroup/Canvas/SubPanel"));
    EXPECT_FALSE(w.Find("MenuGroup/Canvas/SubPanel/PbLoad")->activeSelf());
    EXPECT_EQ(menu->RecordLastCheck, 0);
    EXPECT_TRUE(w.log.Contains("Menu Start 0"));
    EXPECT_TRUE(w.log.Contains("SelSound true"));
    EXPECT_EQ(MenuScriptState::SelLevel, 0);
    EXPECT_EQ(MenuScriptState::SelProgress, -1);
    // With no saves all five slots have equal, zero times and keep their slot order, so the last
    // one, 4, takes the next save.
    EXPECT_EQ(MenuScriptState::MinProgressIdx, 4);
    EXPECT_TRUE(StartScriptState::BannerViewReloadFlag);
    EXPECT_TRUE(StartScriptState::InterstitialReloadFlag);
    EXPECT_FALSE(w.input.multiTouchEnabled);
    EXPECT_TRUE(store->values().empty()) << "arrival writes nothing";
}

TEST(MenuSettingsTest, StoredSettingsAreReadWithTheirClamps) {
    struct Case { int style, sound; int wantStyle; bool wantSound; const char* frameOn; };
    // The sound is stored inverted: 1 means off, and every other value tried here, 0, 2 and -1,
    // means on. A theme below 0 or from themes::kCount up is shown as theme 0.
    const Case cases[] = {
        {2, 1, 2, false, "PbStyleStm"},     {3, 0, 3, true, "PbStyleAquarium"}, {1, 2, 1, true, "PbStyleFruit"},
        {themes::kCount, -1, 0, true, "PbStyleMahjong"}, {-1, 1, 0, false, "PbStyleMahjong"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored style " << c.style << ", sound " << c.sound);
        // The choices are static and outlive a world, so a new world alone would still see those
        // of the case before.
        ResetCrossSceneState();
        engine::World w;
        Quiet(w);
        // The settings go in before the step below, because the menu reads them when it arrives.
        w.settings().SetInt(keys::SelStyle(), c.style);
        w.settings().SetInt(keys::SelSound(), c.sound);
        BuildMenuTree(w);
        w.Step(0.05f);
        EXPECT_EQ(MenuScriptState::SelStyle, c.wantStyle);
        EXPECT_EQ(MenuScriptState::SelSound, c.wantSound);
        glm::vec2 frame = CentreOf(w, kStyle + "SelStyleFrame"), button = CentreOf(w, kStyle + c.frameOn);
        EXPECT_NEAR(glm::distance(frame, button), 0.0f, 0.01f);
        EXPECT_EQ(w.Find(kFun + "PbSounfOn")->activeSelf(), c.wantSound);
        EXPECT_EQ(w.Find(kFun + "PbSounfOff")->activeSelf(), !c.wantSound);
        EXPECT_EQ(w.settings().GetInt(keys::SelStyle()), c.style) << "a bad stored value stays until changed";
    }
}

TEST_F(MenuTest, ASettingIsStoredTheMomentItChangesAndSurvivesAQuitFromTheMenu) {
    Arrive();
    Settle();
    menu->OnButtonStyle(2);
    EXPECT_EQ(store->GetInt(keys::SelStyle()), 2);
    EXPECT_EQ(store->GetInt(keys::SelSound()), 0) << "sound still on";
    Settle();
    // 0 turns the sound off, yet the store then holds 1, because the key records that the sound is
    // off. A store without the key thus means sound on.
    menu->OnButtonSound(0);
    EXPECT_EQ(MenuScriptState::SelStyle, 2);
    EXPECT_FALSE(MenuScriptState::SelSound);
    EXPECT_TRUE(Shown(kFun + "PbSounfOff"));
    EXPECT_EQ(store->GetInt(keys::SelSound()), 1);
    // Quit with Escape from the main page: both changes are kept for the next run.
    HoldEscape(true);
    // The quit comes in the first frame after the sound button, so a button's lock-out doesn't
    // hold back Escape.
    Frames(1);
    EXPECT_TRUE(w.quitRequested);
    EXPECT_EQ(store->GetInt(keys::SelStyle()), 2);
    EXPECT_EQ(store->GetInt(keys::SelSound()), 1);
}

// "Show free tiles" starts on, says which way it is, and is stored the moment it changes.
TEST_F(MenuTest, ShowFreeTilesSwitchesAndIsStored) {
    const std::string panel = "MenuGroup/Canvas/MainPanel/FreeTilesPanel/";
    Arrive();
    Settle();
    EXPECT_TRUE(Shown(panel + "PbFreeTilesOn"));
    EXPECT_FALSE(Shown(panel + "PbFreeTilesOff"));
    menu->OnButtonFreeTiles(false);
    // The key holds the opposite of the switch: 1 when free tiles are not shown. A missing key
    // reads as 0, which gives the default of on.
    EXPECT_EQ(store->GetInt(keys::FreeTilesPlain()), 1);
    EXPECT_TRUE(Shown(panel + "PbFreeTilesOff"));
    EXPECT_FALSE(Shown(panel + "PbFreeTilesOn"));
    Settle();
    menu->OnButtonFreeTiles(true);
    EXPECT_EQ(store->GetInt(keys::FreeTilesPlain()), 0);
    EXPECT_TRUE(Shown(panel + "PbFreeTilesOn"));
}

TEST_F(MenuTest, AChangedSettingIsStoredWhenAModeStarts) {
    // Each mode gets its own world and fresh static state, since starting a mode requests a scene
    // change and locks the buttons.
    for (int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        engine::World local;
        Quiet(local);
        ResetCrossSceneState();
        local.RegisterScene("Level", [](engine::World&) {});
        local.RegisterScene("MainGame_UnderSea", [](engine::World&) {});
        MenuScript* m = BuildMenuTree(local);
        local.Step(0.05f);
        // Pressed one step after the arrival without waiting, and still expected to be taken.
        m->OnButtonStyle(3);
        // 30 steps of 0.05 make 1.5 seconds, longer than the lock-out after a button.
        for (int i = 0; i < 30; ++i) local.Step(0.05f);
        m->OnButtonToSub();
        for (int i = 0; i < 30; ++i) local.Step(0.05f);
        EXPECT_EQ(local.settings().GetInt(keys::SelStyle()), 3) << "stored at the change";
        m->OnButtonPlay(mode);
        EXPECT_EQ(local.settings().GetInt(keys::SelStyle()), 3);
        EXPECT_EQ(local.settings().GetInt(keys::SelSound()), 0);
    }
}

TEST_F(MenuTest, AModeWithoutAChangeStoresNothing) {
    Arrive();
    ToSub();
    menu->OnButtonPlay(0);
    // Asks whether the key exists at all. GetInt would give 0 for a missing key as well as for a
    // stored default and could not tell them apart.
    EXPECT_FALSE(Stored(keys::SelStyle()));
    EXPECT_FALSE(Stored(keys::SelSound()));
}

TEST_F(MenuTest, HelpClosesOnATapAndThenIgnoresInputForHalfASecond) {
    Arrive();
    Settle();
    menu->OnButtonHelp();
    EXPECT_EQ(menu->MainPage, MenuScript::PAGE_HELP);
    EXPECT_TRUE(Shown("MenuGroup/Canvas/MainPanel/HelpImage"));

    // The button is down for just one frame, and that frame has to close the help.
    w.input.SetButton(0, true);
    Frames(1);
    w.input.SetButton(0, false);
    EXPECT_EQ(menu->MainPage, MenuScript::PAGE_MAIN);
    EXPECT_FALSE(Shown("MenuGroup/Canvas/MainPanel/HelpImage"));
    // Still the full half second, so the frame that closes the help sets the time without counting
    // any of it down.
    EXPECT_FLOAT_EQ(menu->CheckRayTime, 0.5f);

    // Escape pressed right after: not polled until the half second is over, and a press
    // made during the lock-out is not taken later; a fresh press then quits.
    HoldEscape(true);
    // Escape stays down for 0.6 seconds, past the end of the half second. The key is then still
    // down but was not newly pressed, so nothing may happen.
    Run(0.6f);
    EXPECT_FALSE(w.quitRequested);
    HoldEscape(false);
    // This frame lets the menu see the key up. Without it the next press would look like the old
    // one still being held.
    Frames(1);
    HoldEscape(true);
    Frames(1);
    EXPECT_TRUE(w.quitRequested);
}

// A controller's B backs out of pages; pressed once more on the main page it ends nothing
// (players press it repeatedly to back out). The keyboard's Escape still quits there.
TEST_F(MenuTest, AControllersBOnTheMainPageDoesNotQuit) {
    Arrive();
    Settle();
    menu->OnButtonHelp();
    Run(0.6f);
    for (int i = 0; i < 3; ++i) {
        w.input.SetPadButton(0, engine::PadButton::B, true);
        Frames(1);
        w.input.SetPadButton(0, engine::PadButton::B, false);
        // The wait outlasts the half second of ignored input after the help closes. The second and
        // third B are therefore really looked at on the main page, and not merely skipped.
        Run(0.6f);
    }
    EXPECT_EQ(menu->MainPage, MenuScript::PAGE_MAIN) << "the first B closed the help";
    EXPECT_FALSE(w.quitRequested);
    HoldEscape(true);
    Frames(1);
    EXPECT_TRUE(w.quitRequested);
}

TEST_F(MenuTest, EscapeOnHelpClosesIt) {
    Arrive();
    Settle();
    menu->OnButtonHelp();
    HoldEscape(true);
    Frames(1);
    EXPECT_EQ(menu->MainPage, MenuScript::PAGE_MAIN);
    EXPECT_FALSE(Shown("MenuGroup/Canvas/MainPanel/HelpImage"));
    // The same press must not close the help and then quit from the main page.
    EXPECT_FALSE(w.quitRequested);
}

// The saved-games panel hides the page's buttons beneath it and gives them back as they were.
TEST_F(MenuTest, TheSavedGamesPanelHidesThePageBeneathIt) {
    const std::string sub = "MenuGroup/Canvas/SubPanel/";
    Arrive();
    ToSub();
    // With no saves the continue button is already hidden here. It is remembered because leaving
    // the panel must bring back the earlier state and not simply show every button.
    const bool loadShown = Shown(sub + "PbLoad");
    ASSERT_TRUE(Shown(sub + "PbBack"));
    menu->OnButtonLoad();
    EXPECT_FALSE(Shown(sub + "PbBack"));
    EXPECT_FALSE(Shown(sub + "PbLoad"));
    EXPECT_TRUE(Shown(sub + "ProgressPanel"));
    HoldEscape(true);
    Frames(1);
    HoldEscape(false);
    EXPECT_TRUE(Shown(sub + "PbBack"));
    EXPECT_EQ(Shown(sub + "PbLoad"), loadShown);
}

// One press steps back one page, however long the key is held: the saved-games list, the
// mode page, the main page; only a fresh press on the main page quits.
TEST_F(MenuTest, EachEscapePressStepsBackOnePage) {
    Arrive();
    ToSub();
    menu->OnButtonLoad();
    EXPECT_EQ(menu->MainPage, MenuScript::PAGE_PROGRESS);
    EXPECT_TRUE(Shown("MenuGroup/Canvas/SubPanel/ProgressPanel"));

    // Holds the key over many frames to show that only the first one counts, then releases it for
    // a frame so that the next call is a new press.
    auto pressAndHold = [&] {
        HoldEscape(true);
        Run(0.5f);
        HoldEscape(false);
        Frames(1);
    };
    pressAndHold();
    EXPECT_EQ(menu->MainPage, MenuScript::PAGE_SUB);
    EXPECT_FALSE(Shown("MenuGroup/Canvas/SubPanel/ProgressPanel"));
    EXPECT_TRUE(Shown("MenuGroup/Canvas/SubPanel"));
    pressAndHold();
    EXPECT_EQ(menu->MainPage, MenuScript::PAGE_MAIN);
    EXPECT_TRUE(Shown("MenuGroup/Canvas/MainPanel"));
    EXPECT_FALSE(Shown("MenuGroup/Canvas/SubPanel"));
    EXPECT_FALSE(w.quitRequested);
    pressAndHold();
    EXPECT_TRUE(w.quitRequested);
}

// The level select hands over while Escape is still down: the menu that arrives under the
// held key stays.
TEST_F(MenuTest, EscapeHeldFromTheSceneBeforeDoesNotQuit) {
    HoldEscape(true);
    // Escape goes down and is seen for a frame before the menu exists. The arrival then finds a
    // held key and not a new press.
    Frames(1);
    Arrive();
    Run(0.5f);
    EXPECT_EQ(menu->MainPage, MenuScript::PAGE_MAIN);
    EXPECT_FALSE(w.quitRequested);
    HoldEscape(false);
    Frames(1);
    HoldEscape(true);
    Frames(1);
    EXPECT_TRUE(w.quitRequested);
}

TEST_F(MenuTest, ModeButtonsSetTheChoiceAndTheNextScene) {
    struct Case { int rei; int diff, random; const char* scene; bool interstitial; };
    // Modes 0 and 1 go to the level select with the random flag off, while 2 and 3 go straight
    // into a game with it on. Odd modes set diff to 1. Only the direct starts ask for the
    // interstitial.
    const Case cases[] = {
        {0, 0, 0, "Level", false},
        {1, 1, 0, "Level", false},
        {2, 0, 1, "MainGame_UnderSea", true},
        {3, 1, 1, "MainGame_UnderSea", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rei);
        engine::World local;
        Quiet(local);
        ResetCrossSceneState();
        MenuScript* m = BuildMenuTree(local);
        local.Step(0.05f);
        for (int i = 0; i < 30; ++i) local.Step(0.05f);
        m->OnButtonToSub();
        for (int i = 0; i < 30; ++i) local.Step(0.05f);
        // Values that differ from the expected ones, so the checks below fail if the button leaves
        // any of them untouched.
        MenuScriptState::SelLevelPage = 4;
        MenuScriptState::SelContinue = true;
        StartScriptState::InterstitialShowFlag = false;
        m->OnButtonPlay(c.rei);
        EXPECT_EQ(MenuScriptState::SelDiff, c.diff);
        EXPECT_EQ(MenuScriptState::SelRandom, c.random);
        EXPECT_EQ(MenuScriptState::SelProgress, -1);
        EXPECT_FALSE(MenuScriptState::SelContinue);
        EXPECT_EQ(local.pendingScene(), c.scene);
        EXPECT_EQ(StartScriptState::InterstitialShowFlag, c.interstitial);
        // The page matters only for modes that open the level select, so nothing is required of it
        // for the random ones.
        if (c.random == 0) {
            EXPECT_EQ(MenuScriptState::SelLevelPage, 0);
        }
        // The lock-out after a mode button is 1.2 seconds, which is why Settle waits 1.3.
        EXPECT_FLOAT_EQ(m->KeyBusyTime, 1.2f);
    }
}

TEST_F(MenuTest, RandomLevelsComeFromTheWholePoolOfTheDifficulty) {
    Arrive();
    for (int diff : {0, 1}) {
        int pool = diff == 0 ? 260 : 400;
        std::set<int> seen;
        for (int i = 0; i < 4000; ++i) {
            MenuScriptState::SelDiff = diff;
            // Each GotoPlay starts a lock-out that would make the next call do nothing. Clearing
            // it by hand allows thousands of draws without running any frames.
            menu->KeyBusyTime = 0;
            menu->GotoPlay();
            seen.insert(MenuScriptState::SelLevel);
        }
        EXPECT_GE(*seen.begin(), 0);
        EXPECT_LT(*seen.rbegin(), pool);
        // 4000 draws from 400 levels give about 10 per level. Missing all of the top five has a
        // chance of about e^-50, so this doesn't fail by bad luck.
        EXPECT_GE(*seen.rbegin(), pool - 5) << "the random-only levels are drawn too";
        // The bounds are 234 of 260 and 360 of 400 levels. A draw that is even over the pool
        // leaves out hardly any, while one that favours a part of it would fall short.
        EXPECT_GT(static_cast<int>(seen.size()), pool * 9 / 10);
    }
}

TEST_F(MenuTest, ADoublePressStartsOneSceneChange) {
    Arrive();
    ToSub();
    menu->OnButtonPlay(2);
    int first = MenuScriptState::SelLevel;
    // Cleared after the first press, so that a second start would be seen by the flag being set
    // again.
    StartScriptState::InterstitialShowFlag = false;
    menu->OnButtonPlay(3);
    // Called directly as well, because it must refuse during the lock-out by itself and not rely
    // on the button's check.
    menu->GotoPlay();
    EXPECT_EQ(MenuScriptState::SelLevel, first);
    EXPECT_EQ(MenuScriptState::SelDiff, 0);
    EXPECT_FALSE(StartScriptState::InterstitialShowFlag);
    Frames(1);
    // The frame carries out the pending change, and the counter shows that it happened just once.
    EXPECT_EQ(loads["MainGame_UnderSea"], 1);
}

TEST_F(MenuTest, ButtonsAnswerOnlyOnTheirPageAndOutsideTheLockOut) {
    Arrive();
    Settle();
    menu->OnButtonPlay(0);  // main page: not a sub-page button
    menu->OnButtonLoad();
    menu->OnButtonReturn();
    EXPECT_EQ(menu->MainPage, MenuScript::PAGE_MAIN);
    EXPECT_EQ(w.pendingScene(), "");

    menu->OnButtonToSub();
    menu->OnButtonStyle(1);  // locked out, and no longer the main page either
    EXPECT_EQ(MenuScriptState::SelStyle, 0);
    Settle();
    menu->OnButtonPlay(7);   // no such mode: nothing, not even a lock-out
    // The remaining time may end a little below zero once it has run out, so this tests for no
    // lock-out and not for exactly 0.
    EXPECT_LE(menu->KeyBusyTime, 0.0f);
    // Works without a wait, which again shows that the unknown mode started no lock-out.
    menu->OnButtonBack();
    EXPECT_EQ(menu->MainPage, MenuScript::PAGE_MAIN);
    EXPECT_FALSE(Shown("MenuGroup/Canvas/SubPanel"));
}

// In a browser page there is no application to end: Escape on the main page leaves the menu
// as it is, and the other pages still step back.
TEST_F(MenuTest, WhereTheAppCannotQuitEscapeOnTheMainPageDoesNothing) {
    w.appCanQuit = false;
    Arrive();
    ToSub();
    // The first press leaves the mode page for the main page. The second, after a release, is the
    // one that would quit if the application could.
    HoldEscape(true);
    Frames(1);
    HoldEscape(false);
    Frames(1);
    EXPECT_EQ(menu->MainPage, MenuScript::PAGE_MAIN);
    HoldEscape(true);
    Frames(1);
    EXPECT_FALSE(w.quitRequested);
    EXPECT_EQ(menu->MainPage, MenuScript::PAGE_MAIN);
    EXPECT_TRUE(Shown("MenuGroup/Canvas/MainPanel"));
    EXPECT_TRUE(loads.empty());
}

TEST_F(MenuTest, LeftAloneThirtySecondsTheMenuStartsADemoAndAnyInputPutsItOff) {
    Arrive();
    Run(29.0f);
    EXPECT_EQ(loads["MainGame_UnderSea"], 0);
    // A key press starts the half minute again.
    w.input.SetKey("Space", true);
    Frames(1);
    w.input.SetKey("Space", false);
    // 58 seconds have now passed since the arrival and still no demo. The key press after the
    // first 29 must have restarted the count.
    Run(29.0f);
    EXPECT_EQ(loads["MainGame_UnderSea"], 0);
    EXPECT_FALSE(MenuScriptState::DemoRun);
    // Takes the time since the key press to 30.5 seconds, just past the limit, so the demo starts
    // in this stretch.
    Run(1.5f);
    EXPECT_EQ(loads["MainGame_UnderSea"], 1);
    EXPECT_TRUE(MenuScriptState::DemoRun);
    EXPECT_EQ(MenuScriptState::SelRandom, 1);
    EXPECT_EQ(MenuScriptState::SelProgress, -1);
    EXPECT_FALSE(MenuScriptState::SelContinue);
    // The demo's difficulty is not laid down here, so the limit for the level follows whichever
    // was chosen.
    const int pool = MenuScriptState::SelDiff == 0 ? 260 : 400;
    EXPECT_LT(MenuScriptState::SelLevel, pool);
    // No advert is asked for a demo, and no setting is written for it.
    EXPECT_FALSE(StartScriptState::InterstitialShowFlag);
    // This holds for a missing key as well as for a stored 0.
    EXPECT_EQ(store->GetInt(keys::SelStyle()), 0);
}
