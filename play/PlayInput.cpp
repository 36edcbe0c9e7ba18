// Input of the play screen: taps on tiles, drags that turn the camera, pinch, wheel and
// keys that zoom it, and a few keyboard commands.
//
// The lock-out timers are decreased at the call that tests them, so the repeated GUI
// passes of one frame each count; they also keep those passes from handling the same
// press or release twice.
#include "play/PlayScript.h"
#include "state/BoardMessages.h"

#include "engine/Physics.h"
#include "engine/World.h"

#include <cmath>

namespace {
float& Zoom() { return ProtectCameraFromWallClipState::closestDistance1; }
}  // namespace

void PlayScript::CheckKeyboard() {
    if (KeyBusyTime > 0.0f) return;
    const engine::Input& in = world().input;
    if (in.GetKeyDown("PageUp")) {
        SmoothZoomTime = 0.25f;
        SmoothZoomIdx = 2;
    }
    if (in.GetKeyDown("PageDown")) {
        SmoothZoomTime = 0.25f;
        SmoothZoomIdx = 1;
    }
    if (in.GetKeyDown("Up") && MouseMoveScale <= 2.0f) MouseMoveScale += 0.1f;
    if (in.GetKeyDown("Down") && MouseMoveScale > 0.1f) MouseMoveScale -= 0.1f;
    if (in.GetKeyDown("Home")) MouseMoveScale = 1.0f;
    if (in.GetKeyDown("Q")) SendToBoard(boardmsg::SetChangeSprite, 20);
    if (in.GetKeyDown("W")) SendToBoard(boardmsg::SetChangeSprite, 15);
    if (in.GetKeyDown("E")) SendToBoard(boardmsg::SetChangeSprite, 10);
    if (in.GetKeyDown("Tab")) {
        KeyBusyTime = 0.3f;
        SendToBoard(boardmsg::FindShape, -2);
    }
    const bool ctrl = in.GetKey("Left Ctrl") || in.GetKey("Right Ctrl");
    if (in.GetKeyDown("Backspace") || (ctrl && in.GetKeyDown("Z"))) OnButtonUndo();
}

void PlayScript::Checkray() {
    if (!StartRunFlag || KeyBusyTime > 0.0f) return;
    const engine::Input& in = world().input;
    // A tap quicker than the press lock (a touchpad's tap, a quick finger) lifts while the
    // lock runs. Dropped, it would be lost and the pointer would count as held, so the next
    // hover would turn the camera; kept, it is taken when the lock runs out.
    if (CheckRayTime >= 0.0f) {
        CheckRayTime -= world().time.deltaTime;
        if (in.PointerUp() && MouseDownFlag) ReleasePending = true;
        return;
    }
    if (in.touchCount() == 2) return;  // a pinch is not a tap

    if (in.PointerUp() || ReleasePending) {
        ReleasePending = false;
        if (MouseDownFlag) {
            if (!MoveingFlag) CheckRayed();
            CheckRayTime = 0.15f;
            MoveEnableVal = 0.1f;
        }
        MouseDownFlag = false;
        MoveingFlag = false;
        MoveTime = 0.0f;
    }
    if (in.PointerDown()) {
        MoveTime = 0.0f;
        MouseDownFlag = true;
        CheckRayTime = 0.05f;
        CheckTouchTime = 0.25f;
        MoveEnableVal = 0.05f;
        MoveingFlag = false;
        // Down and up in one frame: the release comes after the press.
        ReleasePending = in.PointerUp();
    }
}

bool PlayScript::CheckRayed() {
    if (!_camPlayer) return false;
    engine::World& w = world();
    glm::vec2 p = w.input.mousePosition();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(w, _camPlayer->ScreenPointToRay(p), hit, _fDistance) || !hit.object) return false;
    // The top-right HUD corner belongs to its buttons, whatever lies behind it.
    if (p.y > PanelLimitPos.y && p.x > PanelLimitPos.x) return false;
    SendToBoard(boardmsg::SeledObject, hit.object->name);
    return true;
}

void PlayScript::CheckMouse() {
    const engine::Input& in = world().input;
    if (CheckTouchTime >= 0.0f) {
        CheckTouchTime -= world().time.deltaTime;
        return;
    }
    float wheel = in.GetAxis("Mouse ScrollWheel");
    if (wheel > 0.0f) {
        SmoothZoomTime = 0.15f;
        SmoothZoomIdx = 2;
    } else if (wheel < 0.0f) {
        SmoothZoomTime = 0.15f;
        SmoothZoomIdx = 1;
    }
    if (!MouseDownFlag || MoveTime < 0.1f) {
        FreeLookCamState::RotXVal = 0.0f;
        FreeLookCamState::RotYVal = 0.0f;
        return;
    }
    // A reading that fails its test keeps the last rate: holding still after a drag
    // keeps the camera turning until the finger lifts. Jumps of 7.5 or more are ignored.
    float mx = in.GetAxis("Mouse X");
    float nx = std::fabs(mx) * MouseMoveRate;
    if (MoveEnableVal < nx && nx < 7.5f) {
        FreeLookCamState::RotXVal = mx * 0.95f * MouseMoveScale;
        MoveEnableVal = 0.01f;
        MoveingFlag = true;
    }
    float my = in.GetAxis("Mouse Y");
    float ny = std::fabs(my) * MouseMoveRate;
    if (MoveEnableVal < ny && ny < 7.5f) {
        FreeLookCamState::RotYVal = my * 0.95f * MouseMoveScale;
        MoveEnableVal = 0.01f;
        MoveingFlag = true;
    }
}

void PlayScript::CheckTouch() {
    float dt = world().time.deltaTime;
    if (CheckTouchTime >= 0.0f) CheckTouchTime -= dt;
    if (CheckTouchTime1 >= 0.0f) {
        CheckTouchTime1 -= dt;
        return;
    }
    const engine::Input& in = world().input;
    int n = in.touchCount();
    if (n == 1) {
        ScrZoom = false;
        return;
    }
    if (n != 2) {
        ScrZoom = false;
        return;
    }
    float d = glm::distance(in.GetTouch(0).position, in.GetTouch(1).position);
    if (!ScrZoom) {
        // The first two-finger reading only sets the reference.
        ScrTouchDistanceo = d;
        ScrZoom = true;
        return;
    }
    float diff = d - ScrTouchDistanceo;
    if (std::fabs(diff) <= 1.85f) return;
    float z = Zoom();
    if (diff > 0.0f && z > ZoomInLimit) z *= 0.97f;
    else if (diff < 0.0f && z < ZoomOutLimit) z *= 1.03f;
    Zoom() = z;
    ScrTouchDistanceo = d;
}

void PlayScript::UpdateSmoothZoom(float dtime) {
    if (SmoothZoomTime <= 0.0f) return;
    SmoothZoomTime -= dtime;
    // The factor applies once per frame whatever the frame time: the zoom speed was tuned per frame.
    float& z = Zoom();
    if (SmoothZoomIdx == 1) {
        if (z < 200.0f) z *= 1.008f;
    } else if (SmoothZoomIdx == 2) {
        if (z > 8.0f) z *= 0.992f;
    }
}
