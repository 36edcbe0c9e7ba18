// The play controller: start sequence, allowances, continued games, the end of a level,
// deferred requests, play again and exit.
#include "PlayFixture.h"
#include "state/StoreNotice.h"

#include "play/CameraRig.h"
#include "state/SavedGame.h"
#include "state/SavedKeys.h"

#include <cmath>

using namespace playtest;

namespace {
// Reads the camera distance from shared state instead of from the rig; a larger value is farther
// out. The start values, 22 on a wide screen and 24 on a narrow one, are there after the first
// frame.
float Zoom() { return ProtectCameraFromWallClipState::closestDistance1; }
}  // namespace

class PlayController : public PlayFixture {};

// Follows one start sequence on the world's own clock. Each waiting loop has a time cap, so an
// event that never comes fails the check after the loop instead of hanging the test.
TEST_F(PlayController, StartSequenceTiming) {
    Build();
    AddTile("MJ:0:1:5:10:2:7");
    Frames(1);
    EXPECT_EQ(Zoom(), 22.0f);
    EXPECT_EQ(w->Find("Cameras/FreeLookCameraRig/Pivot/MainCamera")->GetComponent<engine::Camera>()->fieldOfView,
              24.0f);
    EXPECT_TRUE(StartScriptState::BannerViewCloseFlag);

    // The start message goes out about 0.3 s in, with the start sound.
    while (board()->Count("Start0") == 0 && w->time.time < 1.0f) Frames(1);
    const auto* start = board()->Last("Start0");
    ASSERT_NE(start, nullptr);
    // The tolerance of 0.05 s is three frames at 60 a second, and the other moments below are held
    // to the same.
    EXPECT_NEAR(start->time, 0.3f, 0.05f);
    EXPECT_EQ(engine::ArgInt(start->arg), 0);
    EXPECT_EQ(PlayScriptState::PlayAudioIndex, sound::Start);  // sound is off: pending

    // Then the camera turns and backs away for one second; a tap does nothing yet.
    Seconds(0.5f);
    EXPECT_NEAR(FreeLookCamState::RotXVal, 1.0f, 1e-5f);
    Tap(Centre());
    // The tile lies under the screen centre, so the pick ray would hit it; a count of zero means
    // the tap was held back, not that it missed. The same tap counts once when repeated at the
    // end.
    EXPECT_EQ(board()->Count("SeledObject"), 0);
    while (w->time.time < 1.6f) Frames(1);
    // The distance grows by a factor of 1.008 a frame for 60 frames: 22 x 1.613 is about 35.5. One
    // more frame would add about 0.28, so the tolerance forgives one frame either way but not two.
    EXPECT_NEAR(Zoom(), 22.0f * std::pow(1.008f, 60.0f), 0.3f);

    // The turn stops at about 2.3 s and input goes live 0.3 s later.
    while (FreeLookCamState::RotXVal != 0.0f && w->time.time < 3.0f) Frames(1);
    EXPECT_NEAR(w->time.time, 2.33f, 0.05f);
    EXPECT_FALSE(ps()->StartRunFlag);
    while (!ps()->StartRunFlag && w->time.time < 3.5f) Frames(1);
    EXPECT_NEAR(w->time.time, 2.63f, 0.05f);
    EXPECT_EQ(PlayScriptState::GameOverType, 0);
    Seconds(0.1f);  // the last lock-out of the input pass
    Tap(Centre());
    EXPECT_EQ(board()->Count("SeledObject"), 1);
}

// Calm motion: no swing and no backing away. The view cuts at once to where the opening shot
// ends (half a turn round, framed), and play starts sooner, since nothing is left to watch.
TEST_F(PlayController, CalmMotionCutsTheOpeningShot) {
    // Reduced motion has to be set between Build and the first frame: Build makes a new world,
    // which would drop an earlier setting, and the opening shot is chosen once frames run.
    Build();
    w->comfort.reducedMotion = true;
    AddTile("MJ:0:1:5:10:2:7");
    engine::GameObject* rig = w->Find("Cameras/FreeLookCameraRig");
    ASSERT_NE(rig, nullptr);
    // The turn is measured on the rig itself, frame by frame, so a swing would show even if the
    // requested turn speed stayed at zero.
    float turned = 0.0f, lastYaw = engine::ToEulerDeg(rig->rotation()).y;
    int turningFrames = 0;
    while (!ps()->StartRunFlag && w->time.time < 3.0f) {
        Frames(1);
        EXPECT_EQ(FreeLookCamState::RotXVal, 0.0f);
        const float yaw = engine::ToEulerDeg(rig->rotation()).y;
        float step = std::fabs(yaw - lastYaw);
        // Yaw wraps at a full circle: going from 350 to 10 degrees gives a difference of 340,
        // which folds to the 20 really turned.
        if (step > 180.0f) step = 360.0f - step;
        if (step > 1e-3f) ++turningFrames;
        turned += step;
        lastYaw = yaw;
    }
    EXPECT_TRUE(ps()->StartRunFlag);
    // The full sequence goes live at about 2.63 s, so this bound fails if the shot is merely
    // hidden and still waited for.
    EXPECT_LT(w->time.time, 1.2f);
    EXPECT_NEAR(turned, PlayScript::kOpeningTurn, 0.5f);
    // The total alone would also pass for a smooth half turn; one single turning frame is what
    // makes it a cut.
    EXPECT_EQ(turningFrames, 1);
}

// Every per-frame step was tuned at 60 frames a second; at 20 or 144 the opening shot must
// end as far out and as far round, a wheel notch and a Page key must zoom as much, and a
// smoothed turn must settle as fast.
TEST_F(PlayController, StepsBehaveAlikeAtEveryFrameRate) {
    // Notch and page hold the distance after divided by the distance before, so they do not depend
    // on where the camera stood. Settling is in degrees still to go.
    struct Result {
        float startZoom = 0, startTurn = 0, notch = 0, page = 0, settling = 0;
    };
    // Plays the whole sequence in a new world at one frame length. It steps the world directly,
    // because the fixture's Frames, Seconds and RunUntilLive are all fixed at 1/60 s.
    auto run = [&](float dt) {
        Result r;
        Build();
        AddTile("MJ:0:1:5:10:2:7");
        auto steps = [&](float seconds) {
            // Rounds to the nearest whole frame: a quarter second is 5 frames at 20 a second, 15
            // at 60 and 36 at 144.
            for (int i = 0; i < static_cast<int>(seconds / dt + 0.5f); ++i) w->Step(dt);
        };
        for (int i = 0; i < 2000 && !(ps()->StartRunFlag && ps()->BusyTime <= 0.0f); ++i) w->Step(dt);
        EXPECT_TRUE(ps()->StartRunFlag) << dt;
        auto* look = w->Find("Cameras/FreeLookCameraRig")->GetComponent<FreeLookCam>();
        r.startZoom = Zoom();
        r.startTurn = look->m_LookAngle;

        float before = Zoom();
        w->input.AddWheel(-1);
        steps(0.5f);
        r.notch = Zoom() / before;
        before = Zoom();
        // The key is down for exactly one frame, which lasts 50 ms at 20 frames a second and about
        // 7 ms at 144. Equal results therefore require a zoom that depends on the press and not on
        // how long it is held.
        w->input.SetKey("PageUp", true);
        w->Step(dt);
        w->input.SetKey("PageUp", false);
        steps(0.5f);
        r.page = Zoom() / before;

        // A quarter turn asked for at once, and how much of it the rig has still to go a
        // quarter of a second later (a whole number of frames at each rate).
        engine::GameObject* rig = w->Find("Cameras/FreeLookCameraRig");
        const float from = engine::ToEulerDeg(rig->localRotation).y;
        // This moves only the angle the rig is heading for; its rotation follows over the next
        // frames, and that lag is what is measured.
        look->m_LookAngle += 90.0f;
        steps(0.25f);
        // The remainder undoes a wrap of the yaw: from 350 to 60 degrees the difference is -290,
        // which becomes 70, leaving 20 of the 90 still to go.
        r.settling = 90.0f - std::remainder(engine::ToEulerDeg(rig->localRotation).y - from, 360.0f);
        return r;
    };
    const Result at60 = run(1.0f / 60.0f);
    // The run at 60 is checked against absolute values first, since the other rates are compared
    // only with it and would agree with a wrong baseline too.
    EXPECT_NEAR(at60.startZoom, 22.0f * std::pow(1.008f, 60.0f), 0.3f);
    EXPECT_NEAR(at60.notch, std::pow(1.008f, 9.0f), 0.01f);
    for (float dt : {1.0f / 20.0f, 1.0f / 144.0f}) {
        const Result r = run(dt);
        EXPECT_NEAR(r.startZoom / at60.startZoom, 1.0f, 0.01f) << "dt " << dt;
        // The turn lasts about two seconds, so a single frame of 1/20 s is already about 2.5
        // percent of it; the 1 percent used for the other values would fail on one frame of
        // rounding.
        EXPECT_NEAR(r.startTurn / at60.startTurn, 1.0f, 0.04f) << "dt " << dt;
        EXPECT_NEAR(r.notch / at60.notch, 1.0f, 0.01f) << "dt " << dt;
        EXPECT_NEAR(r.page / at60.page, 1.0f, 0.01f) << "dt " << dt;
        EXPECT_NEAR(r.settling / at60.settling, 1.0f, 0.01f) << "dt " << dt;
    }
}

TEST_F(PlayController, NarrowScreenStartsFartherOut) {
    // This is a 4:3 screen, against the fixture's default of 16:9.
    Build({1024, 768});
    Frames(1);
    EXPECT_EQ(Zoom(), 24.0f);
}

TEST_F(PlayController, AllowancesByLevel) {
    // The levels stand on both sides of each step, 9 and 10, then 49 and 50. The two random rows
    // give the same allowances at levels 0 and 120, so there the level must not matter.
    struct Case {
        int level, random, hints, reshuffles;
    } cases[] = {{9, 0, 5, 3}, {10, 0, 2, 2}, {49, 0, 2, 2}, {50, 0, 1, 1}, {0, 1, 1, 3}, {120, 1, 1, 3}};
    for (const Case& c : cases) {
        // SetUp resets the shared state only once per test, so a loop over cases must do it itself
        // or one case would leak into the next. The menu's choices come after the reset and before
        // Build.
        ResetCrossSceneState();
        MenuScriptState::SelLevel = c.level;
        MenuScriptState::SelRandom = c.random;
        Build();
        Frames(1);
        EXPECT_EQ(PlayScriptState::HintCount, c.hints) << c.level << " random " << c.random;
        EXPECT_EQ(PlayScriptState::ReshuffleCount, c.reshuffles) << c.level << " random " << c.random;
    }
}

TEST_F(PlayController, ContinuedGameKeepsItsTime) {
    MenuScriptState::SelContinue = true;
    MenuScriptState::SelProgress = 2;
    MenuScriptState::SelLevel = 12;
    Build();
    // Saved values can be written only after Build, which replaces the settings store, and must be
    // there before the first frame reads them. The check value in this test is 90 plus the slot,
    // so 92 goes with slot 2.
    settings->SetInt(keys::RecordLastCheck(), 92);
    settings->SetFloat(keys::RecordLastTime(2), 40.0f);
    settings->SetInt(keys::RecordHintCount(2), 4);
    settings->SetInt(keys::RecordReshuffleCount(2), 1);
    settings->SetString(keys::RecordProgressVal(2), "G055");
    settings->SetFloat(keys::RecordMastPath(2, 7), 3.5f);
    // A filler that is not in the saved string shows how far the copy reaches: four characters are
    // replaced and the fifth must still be the filler, with no terminator written over it.
    MakeCubeState::RemarkCubeExistVal.fill('x');

    Frames(1);
    EXPECT_FALSE(MenuScriptState::SelContinue);
    EXPECT_EQ(PlayScriptState::HintCount, 4);
    EXPECT_EQ(PlayScriptState::ReshuffleCount, 1);
    EXPECT_EQ(std::string(MakeCubeState::RemarkCubeExistVal.data(), 5), "G055x");
    EXPECT_EQ(MakeCubeState::PathDistanceTravelled[7], 3.5f);
    EXPECT_EQ(Ui("TextTime")->GetComponent<engine::Text>()->text, "00:40");

    RunUntilLive();
    EXPECT_EQ(board()->Count("StartContinue"), 1);
    EXPECT_EQ(board()->Count("Start0"), 0);
    EXPECT_EQ(engine::ArgInt(board()->Last("StartContinue")->arg), 12);
    // Still 40 seconds after a start sequence of more than two: the clock does not run until play
    // does.
    EXPECT_EQ(Ui("TextTime")->GetComponent<engine::Text>()->text, "00:40");

    float played = w->time.time;
    Seconds(5.0f);
    MakeCubeState::FinalFlag = true;
    played = w->time.time - played + 0.1f;  // the clock started 0.1 s before input went live
    Seconds(1.0f);
    EXPECT_EQ(PlayScriptState::GameOverType, 2);
    // The clock stops at the finish, so the second spent waiting for the dialog is not counted: 40
    // + 5.1 gives 45.1, shown as 00:45.
    EXPECT_NEAR(PlayScriptState::CurrentRunTime, 40.0f + played, 0.05f);
    EXPECT_NEAR(settings->GetFloat(keys::RecordTime(0, 0, 12)), 40.0f + played, 0.05f);
    EXPECT_EQ(w->Find("UiPanel/FinalPanel/Canvas/TextFinal")->GetComponent<engine::Text>()->text, "00:45");
}

TEST_F(PlayController, AContinueTheReaderRefusesGoesBackToTheMenuAndWritesNothing) {
    // Slots run from 0 to 4, so -1 and 5 lie just outside on either side. The first case has a
    // valid slot, and even a saved time in it, but a check value of 0.
    struct Case {
        const char* what;
        int lastCheck, slot;
    } cases[] = {{"never saved", 0, 1}, {"no such slot", 91, -1}, {"slot past the five", 95, 5}};
    for (const Case& c : cases) {
        ResetCrossSceneState();
        MenuScriptState::SelContinue = true;
        MenuScriptState::SelProgress = c.slot;
        Build();
        int menuLoads = 0;
        // The fixture registers only the game scene, so the test supplies a menu scene that
        // creates nothing and counts its loads.
        w->RegisterScene("Menu", [&](engine::World&) { ++menuLoads; });
        settings->SetInt(keys::RecordLastCheck(), c.lastCheck);
        settings->SetFloat(keys::RecordLastTime(1), 40.0f);
        // Taken after the test's own writes, so a key added by the refused continue would raise
        // the number.
        const auto before = settings->values().size();
        Frames(1);
        // The scene is left in the frame the read fails, long before a start message is due.
        EXPECT_EQ(menuLoads, 1) << c.what;
        // With the game scene gone, ps() and board() must not be called here: both use the result
        // of Find without checking it.
        EXPECT_EQ(w->Find("Scripts"), nullptr) << c.what;
        EXPECT_EQ(MenuScriptState::Notice, notice::ContinueFailed) << c.what;
        EXPECT_EQ(MenuScriptState::SelProgress, -1) << c.what;
        EXPECT_FALSE(MenuScriptState::SelContinue) << c.what;
        EXPECT_EQ(settings->values().size(), before) << c.what;
    }
}

TEST_F(PlayController, OverlongSavedTilesAreIgnored) {
    MenuScriptState::SelContinue = true;
    MenuScriptState::SelProgress = 0;
    Build();
    settings->SetInt(keys::RecordLastCheck(), 90);
    // One character more than the 1570 positions that end at the last index checked below. The
    // string's '5' differs from the '0' filler, so even a partial copy would show at the start.
    settings->SetString(keys::RecordProgressVal(0), std::string(1571, '5'));
    MakeCubeState::RemarkCubeExistVal.fill('0');
    Frames(1);
    EXPECT_EQ(MakeCubeState::RemarkCubeExistVal[0], '0');
    EXPECT_EQ(MakeCubeState::RemarkCubeExistVal[1569], '0');
}

TEST_F(PlayController, EndOfLevelRunsBeforeAPendingRequest) {
    Build();
    RunUntilLive();
    MakeCubeState::CardSeledAmount = 2;
    ps()->OnButtonReshuffle();
    // The button only records its request; the board hears of it in a later frame. That leaves
    // both the request and the final flag waiting when the next frame starts.
    ASSERT_EQ(ps()->SelMenuFunction, 5);
    MakeCubeState::FinalFlag = true;

    Frames(1);
    // The end takes the first frame and the request the second. The reshuffle is delayed, not
    // dropped.
    EXPECT_EQ(PlayScriptState::GameOverType, 1);
    EXPECT_EQ(board()->Count("SetReshuffle"), 0);
    Frames(1);
    EXPECT_EQ(board()->Count("SetReshuffle"), 1);
    EXPECT_TRUE(StartScriptState::BannerViewReloadFlag);
    // The controls are already off in state 1, while the dialog stays hidden until state 2, about
    // half a second later.
    EXPECT_FALSE(Ui("ButtonHint")->GetComponent<engine::Button>()->interactable);
    EXPECT_FALSE(Ui("ButtonNextShape")->GetComponent<engine::Button>()->interactable);
    EXPECT_FALSE(w->Find("UiPanel/FinalPanel")->activeSelf());

    Seconds(0.55f);
    EXPECT_EQ(PlayScriptState::GameOverType, 2);
    EXPECT_TRUE(w->Find("UiPanel/FinalPanel")->activeSelf());
    EXPECT_EQ(PlayScriptState::PlayAudioIndex, sound::Completed);
    // Two bubble bursts hang in front of the camera.
    engine::GameObject* cam = w->Find("Cameras/FreeLookCameraRig/Pivot/MainCamera");
    ASSERT_NE(w->Get(ps()->SeledExpFinal0), nullptr);
    ASSERT_NE(w->Get(ps()->SeledExpFinal1), nullptr);
    EXPECT_EQ(w->Get(ps()->SeledExpFinal0)->parent(), cam);
    // The positions are local to the camera, so the bursts keep their place in the view: six units
    // to either side, eight down and thirty ahead.
    EXPECT_EQ(w->Get(ps()->SeledExpFinal0)->localPosition, glm::vec3(-6, -8, 30));
    EXPECT_EQ(w->Get(ps()->SeledExpFinal1)->localPosition, glm::vec3(6, -8, 30));
}

TEST_F(PlayController, NoEndDuringTheStartSequence) {
    Build();
    MakeCubeState::FinalFlag = true;
    // Two seconds end inside the start sequence, which goes live at about 2.63 s. The flag stays
    // raised meanwhile and must be acted on once play is live.
    Seconds(2.0f);
    EXPECT_EQ(PlayScriptState::GameOverType, 0);
    RunUntilLive();
    Frames(1);
    EXPECT_EQ(PlayScriptState::GameOverType, 1);
}

TEST_F(PlayController, PlayAgainStartsTheSameLevelAsANewGame) {
    MenuScriptState::SelLevel = 7;
    MenuScriptState::SelDiff = 1;
    MenuScriptState::SelRandom = 1;
    MenuScriptState::SelContinue = true;
    MenuScriptState::SelProgress = 3;
    Build();
    settings->SetInt(keys::RecordLastCheck(), 93);
    RunUntilLive();
    EXPECT_EQ(board()->Count("StartContinue"), 1);
    MakeCubeState::FinalFlag = true;
    Seconds(1.0f);
    ASSERT_EQ(PlayScriptState::GameOverType, 2);

    MenuScriptState::SelLevel = 99;  // whatever the menu holds, the level played is replayed
    // The release frame takes the request up and the scene reloads at its end.
    Click("UiPanel/FinalPanel/Canvas/ButtonAgain");
    MakeCubeState::FinalFlag = false;
    ASSERT_EQ(w->sceneName(), "MainGame_UnderSea");
    EXPECT_EQ(MenuScriptState::SelLevel, 7);
    Seconds(0.5f);
    // The reload made a new recorder with an empty list, so these counts cover the second run only
    // and the earlier StartContinue is not among them.
    EXPECT_EQ(board()->Count("Start0"), 1);
    EXPECT_EQ(board()->Count("StartContinue"), 0);
    EXPECT_EQ(engine::ArgInt(board()->Last("Start0")->arg), 7);
    EXPECT_EQ(MenuScriptState::SelDiff, 1);
    EXPECT_EQ(MenuScriptState::SelRandom, 1);
    EXPECT_EQ(PlayScriptState::GameOverType, 0);
}

TEST_F(PlayController, TwoExitPressesActOnce) {
    Build();
    // A tile this large lies behind the whole screen, corners included, so a press that leaked
    // through the button would be recorded as a tap.
    AddTile("MJ:0:0:1:0:0:0", {500, 500, 500});
    RunUntilLive();
    Click(kCanvas + "ButtonExit");
    Frames(1);
    EXPECT_EQ(MakeCubeState::RunStatus, 100);
    MakeCubeState::RunStatus = 0;  // the board takes the request
    Seconds(0.5f);
    Click(kCanvas + "ButtonExit");
    Seconds(0.5f);
    // The test has lowered the status by hand, so a second request would put it back to 100.
    EXPECT_EQ(MakeCubeState::RunStatus, 0);
    // The press in the corner never reached the board as a tap.
    EXPECT_EQ(board()->Count("SeledObject"), 0);
}

TEST_F(PlayController, ExitFromTheFinalDialogGoesThroughTheBoard) {
    // Its Menu button, and Escape (a phone's back key, the browser's Escape) as that button.
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Escape" : "Menu");
        ResetCrossSceneState();
        Build();
        RunUntilLive();
        MakeCubeState::FinalFlag = true;
        Seconds(1.0f);
        if (byKey) Key("Escape");
        else Click("UiPanel/FinalPanel/Canvas/ButtonMenu");
        Frames(1);
        EXPECT_EQ(MakeCubeState::RunStatus, 100);
        // Escape pauses during play, so here it must be taken by the dialog and not open the pause
        // panel too.
        EXPECT_FALSE(ps()->GamePaused);
    }
}

// The dialog's backdrop owns the screen: a press on a HUD control beneath it neither acts
// nor holds up the dialog's own buttons.
TEST_F(PlayController, TheHudUnderTheFinalDialogTakesNoPress) {
    Build();
    RunUntilLive();
    MakeCubeState::FinalFlag = true;
    Seconds(1.0f);
    ASSERT_EQ(PlayScriptState::GameOverType, 2);
    for (const char* hud :
         {"ButtonExit", "ButtonPause", "ButtonHint", "ButtonUndo", "ButtonNextShape", "FishStyles/FishStyle0"}) {
        SCOPED_TRACE(hud);
        // The list already holds the start message, so each press is compared with the length just
        // before it. The extra frame after the click gives a deferred request time to appear.
        std::size_t sent = board()->msgs.size();
        Click(kCanvas + hud);
        Frames(1);
        EXPECT_EQ(MakeCubeState::RunStatus, 0);
        EXPECT_EQ(board()->msgs.size(), sent);
        EXPECT_FALSE(ps()->GamePaused);
    }
    // Play again reloads the scene at the end of its release frame.
    Click("UiPanel/FinalPanel/Canvas/ButtonAgain");
    MakeCubeState::FinalFlag = false;
    Seconds(0.5f);
    EXPECT_EQ(board()->Count("Start0"), 1);
    EXPECT_EQ(PlayScriptState::GameOverType, 0);
}

TEST_F(PlayController, TheFinalDialogOffersTheNextLevelAndTellsANewBest) {
    // Times are in seconds. A best of 100 reads 01:40 and is beaten by about 6; a best of 5.5 is
    // not beaten by about 7. A first finish has nothing to beat, so it is not announced as a new
    // best.
    struct Case {
        const char* what;
        int random, diff, level;
        float storedBest, playSeconds;
        bool next, newBest;
        const char* previous;
    } cases[] = {
        {"first finish of a fixed level", 0, 0, 3, 0.0f, 6.0f, true, false, ""},
        {"beats the best", 0, 0, 3, 100.0f, 6.0f, true, true, "Previous best 01:40"},
        {"slower than the best", 0, 1, 3, 5.5f, 7.0f, true, false, ""},
        {"a random level has no next", 1, 0, 3, 0.0f, 6.0f, false, false, ""},
        {"the last easy level", 0, 0, 139, 0.0f, 6.0f, false, false, ""},
        {"too quick to count opens nothing", 0, 0, 3, 0.0f, 1.0f, false, false, ""},
    };
    for (const Case& c : cases) {
        ResetCrossSceneState();
        MenuScriptState::SelRandom = c.random;
        MenuScriptState::SelDiff = c.diff;
        MenuScriptState::SelLevel = c.level;
        Build();
        // A case without a best leaves the key out altogether, instead of storing a zero.
        if (c.storedBest > 0.0f) settings->SetFloat(keys::RecordTime(c.random, c.diff, c.level), c.storedBest);
        RunUntilLive();
        Seconds(c.playSeconds);
        MakeCubeState::FinalFlag = true;
        Seconds(1.0f);
        ASSERT_EQ(PlayScriptState::GameOverType, 2) << c.what;
        EXPECT_EQ(w->Find("UiPanel/FinalPanel/Canvas/ButtonNext")->activeInHierarchy(), c.next) << c.what;
        engine::GameObject* best = w->Find("UiPanel/FinalPanel/Canvas/NewBest");
        EXPECT_EQ(best->activeInHierarchy(), c.newBest) << c.what;
        if (c.newBest) {
            EXPECT_EQ(best->GetChild(1)->GetComponent<engine::Text>()->text, c.previous) << c.what;
        }
        // Every button shown lies on the card.
        const engine::Rect card = w->Find("UiPanel/FinalPanel/Canvas/Card")->GetComponent<engine::UIRect>()->ScreenRect();
        for (const char* b : {"ButtonNext", "ButtonAgain", "ButtonMenu"}) {
            engine::GameObject* o = w->Find(std::string("UiPanel/FinalPanel/Canvas/") + b);
            // A hidden button is skipped, so the check covers just the layout this case shows,
            // with or without Next.
            if (!o->activeInHierarchy()) continue;
            const engine::Rect r = o->GetComponent<engine::UIRect>()->ScreenRect();
            EXPECT_TRUE(r.x >= card.x && r.x + r.w <= card.x + card.w) << c.what << " " << b;
        }
        MakeCubeState::FinalFlag = false;
    }
}

TEST_F(PlayController, NextLevelStartsTheFollowingLevelAsANewGame) {
    MenuScriptState::SelLevel = 4;
    MenuScriptState::SelContinue = true;
    MenuScriptState::SelProgress = 2;
    Build();
    settings->SetInt(keys::RecordLastCheck(), 93);
    RunUntilLive();
    // Long enough to count: a finish under five seconds opens no next level, and the button would
    // not be there to click.
    Seconds(6.0f);
    MakeCubeState::FinalFlag = true;
    Seconds(1.0f);
    // Finishing level 4 opens level 5. This is checked before the click, so a failure here is not
    // mistaken for a fault of the button.
    ASSERT_EQ(settings->GetInt(keys::RunMaxLevel(0)), 5);
    Click("UiPanel/FinalPanel/Canvas/ButtonNext");
    MakeCubeState::FinalFlag = false;
    EXPECT_EQ(MenuScriptState::SelLevel, 5);
    EXPECT_EQ(MenuScriptState::SelProgress, -1);
    EXPECT_FALSE(MenuScriptState::SelContinue);
    Seconds(0.5f);
    ASSERT_NE(board()->Last("Start0"), nullptr);
    EXPECT_EQ(engine::ArgInt(board()->Last("Start0")->arg), 5);
    EXPECT_EQ(board()->Count("StartContinue"), 0);
}

// The last pair gone, as the board leaves it in the 0.5 s before it raises its final flag.
void ClearBoard() {
    // FinalFlag is left down, so the exit has to recognise the finish from the counts alone.
    MakeCubeState::CardAmount = 0;
    MakeCubeState::SeledPairCount = 12;
}

TEST_F(PlayController, ExitBetweenTheLastPairAndTheFinalFlagIsAFinish) {
    struct Case { const char* what; int slot; };
    for (const Case c : {Case{"new game never saved", -1}, Case{"continued or saved game", 2}}) {
        SCOPED_TRACE(c.what);
        ResetCrossSceneState();
        MenuScriptState::SelLevel = 4;
        MenuScriptState::SelProgress = c.slot;
        Build();
        // Every slot is marked as used, so the check below can tell the one that was emptied,
        // whose year becomes 0, from those that must keep 2025.
        for (int n = 0; n < 5; ++n) settings->SetInt(keys::RecordDateYY(n), 2025);
        settings->SetInt(keys::RunMaxLevel(0), 3);
        RunUntilLive();
        Seconds(5.0f);
        ClearBoard();
        Click(kCanvas + "ButtonExit");
        Frames(1);
        EXPECT_EQ(MakeCubeState::RunStatus, savedgame::kExitRequest);
        EXPECT_NE(PlayScriptState::GameOverType, savedgame::kPlaying) << "the board's exit then empties, not saves";
        // The highest level open goes from 3 straight to 5, the level after the one finished, not
        // up by one.
        EXPECT_EQ(settings->GetInt(keys::RunMaxLevel(0)), 5);
        EXPECT_EQ(settings->GetInt(keys::RecordCount(0, 0, 4)), 1);
        EXPECT_EQ(settings->GetInt(keys::RecordAllCount()), 1);
        EXPECT_GE(settings->GetFloat(keys::RecordTime(0, 0, 4)), 5.0f);
        // With slot -1 the condition holds for no n, so a game that was never saved must leave all
        // five slots as they were.
        for (int n = 0; n < 5; ++n) EXPECT_EQ(settings->GetInt(keys::RecordDateYY(n)), n == c.slot ? 0 : 2025) << n;
        // The flag that comes after changes nothing: the finish is counted once.
        MakeCubeState::FinalFlag = true;
        Seconds(1.0f);
        EXPECT_EQ(settings->GetInt(keys::RecordAllCount()), 1);
    }
}

TEST_F(PlayController, AnExitWithTilesLeftIsNoFinish) {
    Build();
    RunUntilLive();
    // As long as in the finish test above, so a missing record comes from the two tiles left and
    // not from too short a game.
    Seconds(5.0f);
    MakeCubeState::CardAmount = 2;
    MakeCubeState::SeledPairCount = 1;
    Click(kCanvas + "ButtonExit");
    Frames(1);
    EXPECT_EQ(PlayScriptState::GameOverType, savedgame::kPlaying);
    EXPECT_EQ(settings->GetInt(keys::RecordAllCount()), 0);
}

TEST_F(PlayController, AFinishEmptiesTheSlotOfThisGameBeforeAnyButton) {
    // Continued from slot 3, or new and saved into slot 3 by a pause: the board's snapshot
    // writer makes slot 3 this game's slot either way.
    for (bool continued : {true, false}) {
        SCOPED_TRACE(continued ? "continued" : "new, saved on a pause");
        ResetCrossSceneState();
        MenuScriptState::SelContinue = continued;
        MenuScriptState::SelProgress = continued ? 3 : -1;
        Build();
        settings->SetInt(keys::RecordLastCheck(), 93);
        settings->SetInt(keys::RecordDateYY(3), 2025);
        RunUntilLive();
        if (!continued) MenuScriptState::SelProgress = 3;
        Seconds(1.0f);
        MakeCubeState::FinalFlag = true;
        Seconds(1.0f);
        ASSERT_EQ(PlayScriptState::GameOverType, savedgame::kFinalShown);
        // No button has been pressed yet: the slot is emptied by the finish itself, so leaving the
        // dialog in any other way cannot bring the finished game back.
        EXPECT_EQ(settings->GetInt(keys::RecordDateYY(3)), 0);
        EXPECT_FALSE(MenuScriptState::SelContinue);
        EXPECT_EQ(settings->GetInt(keys::RecordAllCount()), 0) << "under 5 s: no record, still emptied";
    }
}
