// The board's frame step: everything the board advances once per frame, in a fixed order.
// The counts and re-deals hang off countdown timers, so every change on the board is
// followed by a count a moment later and the HUD's pair count follows the board.
#include "board/MakeCube.h"

#include "engine/World.h"
#include "state/SavedGame.h"

namespace {
constexpr int kRedealTries = 20;
}  // namespace

void MakeCube::FrameStep(float dt) {
    // Removals and shakes come first, then the radar and the theme preview.
    PreRemovedCubeProc(dt);
    CheckShakeCube(dt);
    ShowFreeTiles(dt);
    UpdateRader(dt);
    UpdateChangeSprite(dt);
    RefreshFaceLook();
    OrientFaces(TouchLocShape, false);  // a group turning on its path keeps its pictures upright
    if (SeledRunCount == 0) FollowerProc();

    if (exitRequested_) {
        exitRequested_ = false;
        RunStatus = 0;
        WriteProgressStart();
    }
    if (FinalDelayTime > 0.0f) {
        FinalDelayTime -= dt;
        if (FinalDelayTime <= 0.0f) FinalFlag = true;
    }
    if (ShowHintTime > 0.0f) {
        ShowHintTime -= dt;
        if (ShowHintTime < 0.0f) DestroyHintMarkers();
    }
    if (BusyTime >= 0.0f) BusyTime -= dt;
    PublishUndoCounts();

    if (RepTime > 0.0f) {
        RepTime -= dt;
        if (RepTime <= 0.0f) {
            int count = 0;
            for (int i = 0; i < kRedealTries; ++i) {
                RandomStartup();
                count = CheckAllEnPair();
                if (count >= 1) break;
            }
            world().log.Write("MaskCanbeSelect????" + std::to_string(count));
            PlayScriptState::EnPairCount = count;
        }
    }
    if (MaskCanbeSelectTime > 0.0f) {
        MaskCanbeSelectTime -= dt;
        if (MaskCanbeSelectTime <= 0.0f) {
            const int count = CheckAllEnPair();
            if (count == 0) {
                if (ShowHintTime > 0.1f) ShowHintTime = 0.1f;
                RepTime = 1.0f;
                BusyTime = 1.5f;
            } else {
                PlayScriptState::EnPairCount = count;
                BusyTime = 0.2f;
            }
        }
    }

    if (RunStep == 1000) {
        RunStep = 1001;
        TouchLocShape = GetShapeExist();
        SeledRunCount = 0;
        if (MjMastObjAmount < TouchLocShape + 1) {
            PlayScriptState::ErrorMessage += "\n Shape not fount";
            return;
        }
        ChangeShapeProc();
        FollowerProc();
        TouchLocShapeo = TouchLocShape;
        if (CheckAllEnPair() == 0) RepTime = 0.1f;
    }
}

bool MakeCube::IsBusy() const {
    return BusyTime > 0.0f || RepTime > 0.0f || MaskCanbeSelectTime > 0.0f || RunStep == 1000;
}
