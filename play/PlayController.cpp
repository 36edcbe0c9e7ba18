// The play controller: start-up of the scene, the step machine of a level, the play
// clock, the saved-game reader and the final dialog.
#include "play/PlayScript.h"

#include "play/CameraFraming.h"
#include "play/UiPlace.h"
#include "state/BoardMessages.h"
#include "state/SavedGame.h"
#include "state/SavedKeys.h"
#include "state/StoreNotice.h"

#include "engine/Ads.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>

namespace {

// A countdown timer runs while it is at or above 0; below 0 it is idle.
void CountDown(float& t, float dt) {
    if (t >= 0.0f) t -= dt;
}

const char* const kGameScene = "MainGame_UnderSea";
const char* const kFinalPanel = "UiPanel/FinalPanel";
const char* const kFinalText = "UiPanel/FinalPanel/Canvas/TextFinal";
const char* const kFinalBest = "UiPanel/FinalPanel/Canvas/NewBest";
const char* const kFinalButtons = "UiPanel/FinalPanel/Canvas/";
const char* const kCameraPath = "Cameras/FreeLookCameraRig/Pivot/MainCamera";
const char* const kFinalEffect = "MyParticles/MyFinalBubleEffect";
const char* const kPausePanel = "UiPanel/PausePanel";

// While an interstitial covers the screen (the stand-in's view, or a network's own) the game
// below it is not seen and must not run on.
bool FullScreenAdvertShown(engine::World& w) {
    engine::ads::MobileAds* sdk = engine::ads::MobileAds::Find(w);
    return sdk && sdk->FullScreenShowing();
}

}  // namespace

void PlayScript::Start() {
    engine::World& w = world();
    w.input.multiTouchEnabled = true;
    CubeManager = {};
    BoardLink();

    float width = static_cast<float>(std::max(1, w.screenSize.x));
    float height = static_cast<float>(std::max(1, w.screenSize.y));
    RateWH = width / height;
    MouseMoveRate = 720.0f / width;
    Langauge = StartScriptState::Langauge;

    if (engine::GameObject* rig = w.Find("Cameras/FreeLookCameraRig")) Framer = rig->GetComponent<CameraFramer>();
    engine::Camera* mainCamera = engine::Camera::main(w);
    if (!_camPlayer) _camPlayer = mainCamera;
    if (mainCamera) mainCamera->fieldOfView = 24.0f;
    if (!gameObject()->GetComponent<engine::AudioSource>()) gameObject()->AddComponent<engine::AudioSource>();

    InitFinalDialog();
    PauseDialogObject = w.Find(kPausePanel);
    if (engine::GameObject* pause = w.Get(PauseDialogObject)) pause->SetActive(false);
    InitMenuPanel();
    InitMenuFishStylePanel0();

    StartScriptState::BannerViewCloseFlag = true;
    SelDiff = MenuScriptState::SelDiff;
    SelLevel = MenuScriptState::SelLevel;
    SelRandom = MenuScriptState::SelRandom;
    ProtectCameraFromWallClipState::closestDistance1 = RateWH < 1.37f ? 24.0f : 22.0f;
    ReadRecord(SelDiff, SelLevel);

    ErrorMessage.clear();
    CheckTipsShowFlag = false;
    CurrentRunTime = 0.0f;
    GameOverType = 0;
    CheckTouchTime1 = 3.0f;
    StepCount = 0.015f;
    RunStep = 1000;
}

void PlayScript::ShowBuildProblems() {
    if (ErrorMessage == shownProblems_) return;
    shownProblems_ = ErrorMessage;
    if (ErrorMessage.empty()) return;
    std::string text = ErrorMessage;
    if (text.front() == '\n') text.erase(0, 1);
    ShowNote("Level build problems:\n" + text);
}

void PlayScript::Update() {
    float dt = world().time.deltaTime;
    AdvertShown = FullScreenAdvertShown(world());
    CheckPlaySound();
    UpdateSmoothZoom(dt);
    CheckTipsShow(dt);
    CheckNotes(dt);
    AnnouncePlay(dt);
    if constexpr (engine::kDebugBuild) ShowBuildProblems();

    // The end is noticed first; a pending button request waits for the next frame.
    if (GameOverType == savedgame::kPlaying && StartRunFlag && MakeCubeState::FinalFlag) {
        GameOverType = savedgame::kEndNoticed;
        RunStep = 10000;
        return;
    }

    CountDown(KeyBusyTime, dt);
    CountDown(BusyTime, dt);
    if (world().input.PointerHeld()) MoveTime += dt;

    switch (SelMenuFunction) {
    case MenuReshuffle:
        SelMenuFunction = 0;
        if (ReshuffleCount != 0)
            if (BoardControl* b = BoardLink()) {
                b->Reshuffle();
                AnnounceDealt();
            }
        break;
    case MenuPlayAgain:
        SelMenuFunction = 0;
        KeyBusyTime = 0.5f;
        MenuScriptState::SelLevel = SelLevel;
        world().LoadScene(kGameScene);
        break;
    case MenuNextLevel: {
        // The next level is a new game of its own: nothing of this one's slot goes with it.
        SelMenuFunction = 0;
        const int next = NextOpenLevel();
        if (next < 0) break;
        KeyBusyTime = 0.5f;
        MenuScriptState::SelLevel = next;
        MenuScriptState::SelContinue = false;
        MenuScriptState::SelProgress = -1;
        world().LoadScene(kGameScene);
        break;
    }
    case MenuExit:
        KeyBusyTime = 1.5f;
        // Leaving between the last pair and the final flag still finishes the level.
        if (GameOverType == savedgame::kPlaying && LevelCleared()) RecordFinish();
        if (BoardControl* b = BoardLink()) b->RequestExit();
        SelMenuFunction += 1;  // once: the board now saves or clears and loads the menu
        break;
    default:
        break;
    }

    CountDown(StepCount, dt);
    RunStepMachine();
    // The clock stands still while play is held: a pause or an advert adds nothing to it.
    // Its start moves with the frames, so it shows the same time when play goes on.
    if (StartRunFlag && GameOverType == 0 && PlayHeld())
        StartRunTime = world().time.time - (CurrentRunTime - RecordLastTime);
}

namespace {
// The opening shot turns 90° a second for its two seconds.
constexpr float kOpeningSwing = 180.0f;
}  // namespace

void PlayScript::RunStepMachine() {
    switch (RunStep) {
    case 1000:
        if (StepCount <= 0.0f) RunStep1000();
        break;
    case 1001:
        if (StepCount <= 0.0f) {
            PlayAudioIndex = sound::Start;
            if (BoardControl* b = BoardLink()) b->StartLevel(SelLevel);
            GameOverType = 0;
            RunStep = 2010;
        }
        break;
    case 1002:
        if (StepCount <= 0.0f) {
            if (BoardControl* b = BoardLink()) b->ContinueLevel(SelLevel);
            GameOverType = 0;
            RunStep = 2010;
        }
        break;
    case 2010:
        if (world().comfort.reducedMotion) {
            CalmOpening();
            break;
        }
        // The opening shot: the camera swings round the shapes and backs away. The turn
        // rate is degrees per frame, tuned at 60 frames a second: scaled by the frame time
        // the swing is as wide at every frame rate.
        FreeLookCamState::RotXVal = 60.0f * world().time.deltaTime;
        SmoothZoomTime = 1.0f;
        SmoothZoomIdx = 1;
        // Backing away for that second ends where the group in focus is framed in the
        // free part of the screen, whatever its size and the screen's shape.
        if (Framer && Framer->Measure(kOpeningSwing)) {
            StartZoomGoal = Framer->framedDistance;
            ProtectCameraFromWallClipState::closestDistance1 = StartZoomGoal / std::pow(1.008f, 60.0f);
        }
        RunStep = 2011;
        StepCount = 2.0f;
        break;
    case 2011:
        FreeLookCamState::RotXVal = 60.0f * world().time.deltaTime;
        // A large group is framed from beyond 84: the swing then keeps its full length.
        if (ProtectCameraFromWallClipState::closestDistance1 > std::max(84.0f, StartZoomGoal * 1.01f) ||
            StepCount <= 0.0f) {
            FreeLookCamState::RotXVal = 0.0f;
            RunStep = 2012;
            StepCount = 0.3f;
            // The shot was aimed as the board was built, before the HUD had its shape
            // slots and while the group drifted: the last stretch eases to where it lies now.
            if (Framer) {
                Framer->GoLive();
                Framer->Reframe();
            }
        }
        break;
    case 2012:
        if (StepCount <= 0.0f) {
            FreeLookCamState::RotXVal = 0.0f;
            BusyTime = 0.1f;
            CheckTouchTime1 = -1.0f;
            StartRunFlag = true;
            if (Framer) Framer->GoLive();
            RunStep = 2013;
            StepCount = -1.0f;
        }
        break;
    case 10000:
        RecordFinish();
        RunStep = 10001;
        StepCount = 0.5f;
        break;
    case 10001:
        if (StepCount <= 0.0f) {
            GameOverType = savedgame::kFinalShown;
            ShowFinalDialog();
            CreateExpFinal();
            PlayAudioIndex = sound::Completed;
            RunStep = 10002;
            StepCount = -1.0f;
        }
        break;
    default:  // 2013 playing, 10002 the final dialog waits for a button
        break;
    }
}

void PlayScript::CalmOpening() {
    // No swing and no backing away: the view cuts to where the opening shot would end, half
    // a turn round and framed, so the faces (turned for that view) read the same.
    FreeLookCamState::RotXVal = 0.0f;
    if (engine::GameObject* rig = world().Find("Cameras/FreeLookCameraRig"))
        world().SendMessage(rig, boardmsg::TurnBy, static_cast<int>(kOpeningTurn));
    if (Framer && Framer->Measure()) {
        StartZoomGoal = Framer->framedDistance;
        ProtectCameraFromWallClipState::closestDistance1 = StartZoomGoal;
    }
    SmoothZoomTime = -1.0f;
    RunStep = 2012;
    StepCount = 0.3f;
}

bool PlayScript::LevelCleared() const {
    return StartRunFlag && MakeCubeState::CardAmount == 0 && MakeCubeState::SeledPairCount > 0;
}

void PlayScript::RecordFinish() {
    GameOverType = savedgame::kEndNoticed;
    StartScriptState::BannerViewReloadFlag = true;
    engine::World& w = world();
    {
        // The record and the emptied slot land together: a finished game is never offered
        // again, whichever button follows, and a finish is never stored by halves.
        engine::SettingsStore::Batch batch(w.settings());
        WriteRecord(SelDiff, SelLevel, CurrentRunTime);
        const int slot = MenuScriptState::SelProgress;
        if (slot >= 0 && slot < keys::kSlots) {
            savedgame::Clear(w.settings(), slot);
            w.log.Write("finished: saved game " + std::to_string(slot) + " emptied");
        }
    }
    MenuScriptState::SelContinue = false;
    SetHintButtonStatus(false);
    SetNextShapeButtonStatus(false);
}

void PlayScript::RunStep1000() {
    int next = 1001;
    if (MenuScriptState::SelContinue) {
        next = 1002;
        if (!ReadProgress()) {
            // Starting anyway would play whatever the board last held, and its exit would
            // write that over the slot: back to the menu, which says so, with nothing built
            // and nothing written.
            MenuScriptState::SelContinue = false;
            MenuScriptState::SelProgress = -1;
            MenuScriptState::Notice = notice::ContinueFailed;
            world().log.Write("the saved game could not be read; back to the menu");
            RunStep = 0;
            world().LoadScene("Menu");
            return;
        }
    } else {
        RecordLastTime = 0.0f;
        SetAllowances();
    }
    StepCount = 0.3f;
    RunStep = next;

    ReadRecord(SelDiff, SelLevel);
    ShowUI_OneTime();
    InitTipsShow();
    MenuScriptState::SelContinue = false;
}

void PlayScript::SetAllowances() {
    HintCount = 5;
    ReshuffleCount = 3;
    if (SelRandom != 0) {
        HintCount = 1;
    } else if (SelLevel >= 50) {
        HintCount = 1;
        ReshuffleCount = 1;
    } else if (SelLevel >= 10) {
        HintCount = 2;
        ReshuffleCount = 2;
    }
}

void PlayScript::OnGUI() {
    if (!StartRunFlag) {
        StartRunTime = world().time.time;
    } else {
        CheckPauseKeys();
        if (PlayHeld()) {
            DropPress();
        } else if (BusyTime <= 0.0f) {
            CheckKeyboard();
            Checkray();
            CheckMouse();
            CheckTouch();
        }
    }
    // The cursor shows only while the level can be played.
    Cursor.Frame(world(), _camPlayer, StartRunFlag && !PlayHeld() && GameOverType == 0);
    CheckFishStyle();
    ShowUI();
    SetHintButtonValue();
    RefreshUndoButtons();
}

void PlayScript::OnApplicationPause(bool paused) {
    AppPaused = paused;
    // A player coming back from another app finds the pause panel, not a game that runs on
    // before they have found their place in it.
    if (paused && StartRunFlag && GameOverType == 0 && !GamePaused && !AdvertShown) SetGamePaused(true);
}

bool PlayScript::ReadProgress() {
    return savedgame::LoadForContinue(world().settings(), MenuScriptState::SelProgress, RecordLastTime);
}

void PlayScript::ReadProgressPath(int slot) { savedgame::LoadPaths(world().settings(), slot); }

void PlayScript::InitFinalDialog() {
    engine::World& w = world();
    FinalDialogObject = w.Find(kFinalPanel);
    ObjTextFinal = play::FindComponent<engine::Text>(w, kFinalText);
    if (ObjTextFinal) ObjTextFinal->text.clear();
    if (engine::GameObject* dialog = world().Get(FinalDialogObject)) dialog->SetActive(false);
}

void PlayScript::ShowFinalDialog() {
    if (engine::GameObject* dialog = world().Get(FinalDialogObject)) dialog->SetActive(true);
    if (ObjTextFinal) ObjTextFinal->text = FinalTimeFormatted;
    engine::World& w = world();
    if (auto* t = play::FindComponent<engine::Text>(w, std::string(kFinalPanel) + "/Canvas/DealCode")) t->text = DealLabel();
    if (engine::GameObject* best = w.Find(kFinalBest)) {
        best->SetActive(FinalNewBest);
        if (auto* t = play::FindComponent<engine::Text>(w, std::string(kFinalBest) + "/Previous"))
            t->text = TrFill("Previous best %s", FormatTime(FinalPreviousBest));
    }
    // Three buttons when the next level is open, else two, centred on the card.
    const bool next = NextOpenLevel() >= 0;
    if (engine::GameObject* b = w.Find(kFinalButtons + std::string("ButtonNext"))) b->SetActive(next);
    const float x[2][3] = {{0, -120, 120}, {-184, 0, 184}};
    const char* names[3] = {"ButtonNext", "ButtonAgain", "ButtonMenu"};
    for (int i = 0; i < 3; ++i)
        if (engine::GameObject* b = w.Find(kFinalButtons + std::string(names[i])))
            if (auto* r = b->GetComponent<engine::UIRect>()) r->offset.x = x[next ? 1 : 0][i];
    if (!MenuScriptState::DemoRun) w.announcer.Say(FinishSentence());
}

void PlayScript::CreateExpFinal() {
    engine::World& w = world();
    engine::GameObject* cam = w.Find(kCameraPath);
    if (!cam) return;
    auto make = [&](glm::vec3 local) -> engine::GameObject* {
        engine::GameObject* fx = w.Instantiate(kFinalEffect);
        if (!fx) return nullptr;
        fx->SetParent(cam, false);
        fx->localPosition = local;
        fx->localRotation = engine::EulerDeg(-90.0f, 0.0f, 0.0f);
        return fx;
    };
    SeledExpFinal0 = make({-6.0f, -8.0f, 30.0f});
    SeledExpFinal1 = make({6.0f, -8.0f, 30.0f});
}

BoardControl* PlayScript::BoardLink() {
    engine::World& w = world();
    engine::GameObject* board = w.Get(CubeManager);
    if (!board) {
        CubeManager = board = w.Find(boardmsg::kBoardObject);
        board_ = nullptr;
    }
    BoardControl* control = board ? board->GetComponent<BoardControl>() : nullptr;
    if (control && control != board_) control->Listen(this);
    board_ = control;
    return control;
}

void PlayScript::OnDestroy() {
    if (world().Get(CubeManager) && board_) board_->Listen(nullptr);
    board_ = nullptr;
}
