// Start-up of the board and the "Start0" entry of a new game.
#include "board/MakeCube.h"

#include "engine/World.h"
#include "state/BoardMessages.h"
#include "state/DealCode.h"
#include "state/SavedGame.h"

#include <algorithm>

void MakeCube::Awake() {
    OnMessage(boardmsg::Start0, [this](const engine::MessageArg& a) { Start0(engine::ArgInt(a)); });
    OnMessage(boardmsg::SetChangeSprite, [this](const engine::MessageArg& a) { SetChangeSprite(engine::ArgInt(a)); });
    OnMessage(boardmsg::SetPause, [this](const engine::MessageArg& a) { SetPause(engine::ArgInt(a)); });
    RegisterPlayMessages();
}

void MakeCube::AllocateBoard() {
    if (allocated_) return;
    allocated_ = true;
    childCubeObjects.assign(DefChildCubeObjectsObjMax, {});
    childPreRemovedCubeIdx.assign(kRemovedSlots, -1);
    childPreRemovedCubeTime.assign(kRemovedSlots, 0.0f);
    PjMastObj.assign(kMastSlots, {});
    MjMastObj.assign(kMastSlots, {});
    PathScripts.assign(kPathSlots, nullptr);
    PathSpeedOrg.assign(kPathSlots, 0.0f);
    TabDefBuf.assign(kDeckMax, 0);
    ObjMaterialSpace.assign(kSpaceSlots, nullptr);
}

void MakeCube::FindSceneObjects() {
    engine::World& w = world();
    MainCameraObject = w.Find("Cameras/FreeLookCameraRig");
    MastTargetObj = w.Find("MastTargetObj");
    MastObjects = w.Find("MastObjects");
    PathObjects = w.Find("PathObjects");
}

void MakeCube::Start() {
    AllocateBoard();
    FindSceneObjects();
    std::fill(PathDistanceTravelled.begin(), PathDistanceTravelled.begin() + 10, 0.0f);

    ProgressCheckFlag = false;
    InitRemovedCube();
    RunStatus = 0;
    exitRequested_ = false;
    SaveFault = 0;
    FinalDelayTime = -1.0f;
    FinalFlag = false;
    board_.Deselect();
    SeledRunCount = -1;
    SeledPairCount = 0;
}

// A paused board keeps every timer where it is (hint, re-deal, count, preview, final delay);
// the exit request still goes through, so the pause panel's Menu saves as Exit does.
void MakeCube::Update() {
    FrameStep(GamePaused ? 0.0f : world().time.deltaTime);
    LogBuildProblems();
}

void MakeCube::SetPause(int on) {
    const bool paused = on != 0;
    if (paused == GamePaused) return;
    GamePaused = paused;
    // The faces come off while the game is paused, so a pause cannot be used to study the
    // board; the hint markers go with them and come back with the hint's time untouched.
    ChangeCubeMaterial(TouchLocShape, paused ? -1 : SelStyle);
    for (engine::ObjectRef held : {childCubeHint0, childCubeHint1})
        if (engine::GameObject* marker = world().Get(held)) marker->SetActive(!paused);
}

void MakeCube::LateUpdate() { FollowHintMarkers(); }

void MakeCube::InitRemovedCube() {
    for (int i = 0; i < 10; ++i) childPreRemovedCubeIdx[static_cast<std::size_t>(i)] = -1;
}

engine::Random& MakeCube::DealRandom() { return ownDeal_ ? dealRandom_ : world().random; }

void MakeCube::Start0(int rel) {
    BuildLevel(rel, false);
    RunStep = 1000;
}

void MakeCube::BuildLevel(int rel, bool restoring) {
    // The play screen sends its start message once the scene has settled; a sender that is
    // quicker than the first frame still finds the board ready.
    AllocateBoard();
    if (!world().Alive(MastObjects)) FindSceneObjects();
    FinalFlag = false;
    SelDiff = MenuScriptState::SelDiff;
    SelStyle = MenuScriptState::SelStyle;
    SelRandom = MenuScriptState::SelRandom;
    // A new game deals its faces into a clean tile string; a restore reads the saved one,
    // with characters no deal produces turned into "no tile".
    if (restoring) SanitizeTileString();
    else RemarkCubeExistVal.fill('0');
    InitCubeValue();  // and nothing to undo
    PublishUndoCounts();
    // A random level's faces come from its deal seed: the one a deal code asked for, else a
    // new one, which the pause panel and the final dialog show as a code. A continued game
    // keeps the faces it saved and has no code.
    ownDeal_ = !restoring && SelRandom == 1;
    DealSeed = -1;
    if (ownDeal_) {
        DealSeed = MenuScriptState::SelDealSeed >= 0 ? MenuScriptState::SelDealSeed : world().random.Range(0, kDealSeeds);
        dealRandom_.Seed(DealGeneratorSeed(SelDiff, rel, DealSeed));
    }
    MenuScriptState::SelDealSeed = -1;
    CreateSpaceMaterial();
    TakeFaceView();
    CardAmount = 0;
    TouchLocShapeo = -1;
    TouchLocShape = GetLevelBufferInfo(rel, restoring);
    CreateMaskCube();
    InitRader();
    Events().LevelBuilt();
}

// ---- the play screen's calls ----

BoardEvents& MakeCube::Nobody() {
    static BoardEvents none;
    return none;
}

void MakeCube::Listen(BoardEvents* listener) {
    events_ = listener;
    board_.SetEvents(listener);
}

int MakeCube::TileIdOf(const engine::GameObject* hit) const {
    if (!hit) return -1;
    const auto it = tileIds_.find(hit->id());
    if (it == tileIds_.end()) return -1;
    // A tile being taken keeps its object a moment; it is no tile of the board any more.
    const int tile = it->second;
    return TileObject(tile) == hit && !hit->destroyPending() && board_.Alive(tile) ? tile : -1;
}

const engine::GameObject* MakeCube::TileObjectOf(int tile) const {
    return board_.Alive(tile) ? TileObject(tile) : nullptr;
}

void MakeCube::HoldShape() { CheckSpeedProc(TouchLocShape, TouchLocShape); }

// Taken up by the next frame step, as a tap is: the pair taken in this frame is saved too.
void MakeCube::RequestExit() {
    exitRequested_ = true;
    RunStatus = savedgame::kExitRequest;
}
