// The play controller: start-up of the scene, the step machine of a level, the play
// clock, the saved-game reader and the final dialog.
#include "play/PlayScript.h"

#include "play/UiPlace.h"
#include "state/SavedKeys.h"

#include "engine/Ads.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>

namespace {

// A countdown timer runs while it is at or above 0; below 0 it is idle.
void CountDown(float& t, float dt) {
    if (t >= 0.0f) t -= dt;
}

const char* const kBoardPath = "Scripts";
const char* const kGameScene = "MainGame_UnderSea";
const char* const kFinalPanel = "UiPanel/FinalPanel";
const char* const kFinalText = "UiPanel/FinalPanel/Canvas/TextFinal";
const char* const kCameraPath = "Cameras/FreeLookCameraRig/Pivot/MainCamera";
const char* const kFinalEffect = "MyParticles/MyFinalBubleEffect";
const char* const kPausePanel = "UiPanel/PausePanel";

// An interstitial shows full screen on the advert canvas while its view is up; the game
// below it is not seen and must not run on.
bool FullScreenAdvertShown(engine::World& w) {
    engine::ads::MobileAds* sdk = engine::ads::MobileAds::Find(w);
    if (!sdk || !sdk->canvas()) return false;
    for (engine::GameObject* ad : sdk->canvas()->children())
        if (ad->name == "Interstitial")
            if (engine::GameObject* view = ad->Find("View"); view && view->activeInHierarchy()) return true;
    return false;
}

}  // namespace

void PlayScript::Start() {
    engine::World& w = world();
    w.input.multiTouchEnabled = true;
    CubeManager = w.Find(kBoardPath);

    float width = static_cast<float>(std::max(1, w.screenSize.x));
    float height = static_cast<float>(std::max(1, w.screenSize.y));
    RateWH = width / height;
    MouseMoveRate = 720.0f / width;
    Langauge = StartScriptState::Langauge;

    engine::Camera* mainCamera = engine::Camera::main(w);
    if (!_camPlayer) _camPlayer = mainCamera;
    if (mainCamera) mainCamera->fieldOfView = 24.0f;
    if (!gameObject()->GetComponent<engine::AudioSource>()) gameObject()->AddComponent<engine::AudioSource>();

    InitFinalDialog();
    PauseDialogObject = w.Find(kPausePanel);
    if (PauseDialogObject) PauseDialogObject->SetActive(false);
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

void PlayScript::Update() {
    float dt = world().time.deltaTime;
    AdvertShown = FullScreenAdvertShown(world());
    CheckPlaySound();
    UpdateSmoothZoom(dt);
    CheckTipsShow(dt);

    // The end is noticed first; a pending button request waits for the next frame.
    if (GameOverType == 0 && StartRunFlag && MakeCubeState::FinalFlag) {
        GameOverType = 1;
        RunStep = 10000;
        return;
    }

    CountDown(KeyBusyTime, dt);
    CountDown(BusyTime, dt);
    if (world().input.PointerHeld()) MoveTime += dt;

    switch (SelMenuFunction) {
    case 5:
        SelMenuFunction = 0;
        if (ReshuffleCount != 0) SendToBoard("SetReshuffle", 0);
        break;
    case 10:
        SelMenuFunction = 0;
        KeyBusyTime = 0.5f;
        MenuScriptState::SelLevel = SelLevel;
        world().LoadScene(kGameScene);
        break;
    case 90:
        KeyBusyTime = 1.5f;
        MakeCubeState::RunStatus = 100;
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

void PlayScript::RunStepMachine() {
    switch (RunStep) {
    case 1000:
        if (StepCount <= 0.0f) RunStep1000();
        break;
    case 1001:
        if (StepCount <= 0.0f) {
            PlayAudioIndex = AudioIdStart;
            SendToBoard("Start0", SelLevel);
            GameOverType = 0;
            RunStep = 2010;
        }
        break;
    case 1002:
        if (StepCount <= 0.0f) {
            SendToBoard("StartContinue", SelLevel);
            GameOverType = 0;
            RunStep = 2010;
        }
        break;
    case 2010:
        // The opening shot: the camera swings round the shapes and backs away.
        FreeLookCamState::RotXVal = 1.0f;
        SmoothZoomTime = 1.0f;
        SmoothZoomIdx = 1;
        RunStep = 2011;
        StepCount = 2.0f;
        break;
    case 2011:
        if (ProtectCameraFromWallClipState::closestDistance1 > 84.0f || StepCount <= 0.0f) {
            FreeLookCamState::RotXVal = 0.0f;
            RunStep = 2012;
            StepCount = 0.3f;
        }
        break;
    case 2012:
        if (StepCount <= 0.0f) {
            FreeLookCamState::RotXVal = 0.0f;
            BusyTime = 0.1f;
            CheckTouchTime1 = -1.0f;
            StartRunFlag = true;
            RunStep = 2013;
            StepCount = -1.0f;
        }
        break;
    case 10000:
        GameOverType = 1;
        StartScriptState::BannerViewReloadFlag = true;
        WriteRecord(SelDiff, SelLevel, CurrentRunTime);
        SetHintButtonStatus(false);
        SetNextShapeButtonStatus(false);
        RunStep = 10001;
        StepCount = 0.5f;
        break;
    case 10001:
        if (StepCount <= 0.0f) {
            GameOverType = 2;
            ShowFinalDialog();
            CreateExpFinal();
            PlayAudioIndex = AudioIdCompleted;
            RunStep = 10002;
            StepCount = -1.0f;
        }
        break;
    default:  // 2013 playing, 10002 the final dialog waits for a button
        break;
    }
}

void PlayScript::RunStep1000() {
    int next = 1001;
    if (MenuScriptState::SelContinue) {
        next = 1002;
        if (!ReadProgress()) {
            MenuScriptState::SelContinue = false;
            SetAllowances();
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
    CheckFishStyle();
    ShowUI();
    SetHintButtonValue();
}

void PlayScript::OnApplicationPause(bool paused) { AppPaused = paused; }

bool PlayScript::ReadProgress() {
    engine::SettingsStore& s = world().settings();
    if (s.GetInt(keys::RecordLastCheck()) < keys::kLastCheckBase) return false;
    int slot = MenuScriptState::SelProgress;
    // Only the five slots exist; any other number has no saved game behind it.
    if (slot < 0 || slot >= keys::kSlots) return false;

    float last = s.GetFloat(keys::RecordLastTime(slot));
    RecordLastTime = (std::isfinite(last) && last > 0.0f) ? last : 0.0f;
    HintCount = s.GetInt(keys::RecordHintCount(slot));
    ReshuffleCount = s.GetInt(keys::RecordReshuffleCount(slot));

    std::string tiles = s.GetString(keys::RecordProgressVal(slot));
    if (tiles.size() <= MakeCubeState::RemarkCubeExistVal.size())
        std::copy(tiles.begin(), tiles.end(), MakeCubeState::RemarkCubeExistVal.begin());

    ReadProgressPath(slot);
    return true;
}

void PlayScript::ReadProgressPath(int slot) {
    engine::SettingsStore& s = world().settings();
    for (int i = 0; i < 10; ++i)
        MakeCubeState::PathDistanceTravelled[static_cast<size_t>(i)] = s.GetFloat(keys::RecordMastPath(slot, i));
}

void PlayScript::InitFinalDialog() {
    engine::World& w = world();
    FinalDialogObject = w.Find(kFinalPanel);
    ObjTextFinal = play::FindComponent<engine::Text>(w, kFinalText);
    if (ObjTextFinal) ObjTextFinal->text.clear();
    if (FinalDialogObject) FinalDialogObject->SetActive(false);
}

void PlayScript::ShowFinalDialog() {
    if (FinalDialogObject) FinalDialogObject->SetActive(true);
    if (ObjTextFinal) ObjTextFinal->text = FinalTimeFormatted;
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

void PlayScript::SendToBoard(const std::string& name, const engine::MessageArg& arg) {
    engine::World& w = world();
    if (!CubeManager || !w.Alive(CubeManager)) CubeManager = w.Find(kBoardPath);
    if (CubeManager) w.SendMessage(CubeManager, name, arg);
}
