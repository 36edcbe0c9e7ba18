// Input of the play screen: taps on tiles, drags that turn the camera, pinch, wheel and
// keys that zoom it, and a few keyboard commands.
//
// The lock-out timers are decreased at the call that tests them, so the repeated GUI
// passes of one frame each count; they also keep those passes from handling the same
// press or release twice.
#include "play/PlayScript.h"

#include "play/CameraFraming.h"
#include "play/CameraRig.h"
#include "state/BoardMessages.h"
#include "state/SavedGame.h"
#include "state/SettingsPage.h"
#include "state/TileNames.h"

#include "engine/KeyFocus.h"
#include "engine/Physics.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>

namespace {
float& Zoom() { return ProtectCameraFromWallClipState::closestDistance1; }
}  // namespace

float PlayScript::ZoomNearest(bool pinch) const {
    if (Framer && Framer->framedDistance > 0.0f) return Framer->zoomNear;
    return pinch ? ZoomInLimit : 8.0f;
}

float PlayScript::ZoomFarthest(bool pinch) const {
    if (Framer && Framer->framedDistance > 0.0f) return Framer->zoomFar;
    return pinch ? ZoomOutLimit : 200.0f;
}

void PlayScript::CheckKeyboard() {
    if (KeyBusyTime > 0.0f) return;
    const engine::Input& in = world().input;
    // The desktop names each Ctrl, Shift and Alt key; the browser names one of each.
    const bool ctrl = in.GetKey("Left Ctrl") || in.GetKey("Right Ctrl") || in.GetKey("Control");
    const bool shift = engine::ShiftHeld(in);
    const bool alt = engine::AltHeld(in);
    if (in.GetKeyDown("PageUp")) {
        SmoothZoomTime = 0.25f;
        SmoothZoomIdx = 2;
        if (Framer) Framer->StopZoom();
    }
    if (in.GetKeyDown("PageDown")) {
        SmoothZoomTime = 0.25f;
        SmoothZoomIdx = 1;
        if (Framer) Framer->StopZoom();
    }
    // The arrows are the tile cursor's: the turn sensitivity moved to Ctrl with them, and
    // Shift with them turns the camera, a step a press. The GUI pass runs more than once a
    // frame; these keys act in the first.
    const auto frame = static_cast<long long>(world().time.frameCount);
    const bool firstPass = frame != CursorKeyFrame;
    CursorKeyFrame = frame;
    for (engine::Way way : {engine::Way::Up, engine::Way::Down, engine::Way::Left, engine::Way::Right}) {
        if (!firstPass || !in.GetKeyDown(engine::WayKey(way))) continue;
        if (ctrl) {
            if (way == engine::Way::Up && MouseMoveScale <= 2.0f) MouseMoveScale += 0.1f;
            if (way == engine::Way::Down && MouseMoveScale > 0.1f) MouseMoveScale -= 0.1f;
        } else if (shift) {
            TurnCameraByKey(way);
        } else {
            Cursor.Move(world(), _camPlayer, way);
        }
    }
    if (firstPass && !alt && (in.GetKeyDown("Return") || in.GetKeyDown("Keypad Enter") || in.GetKeyDown("Space"))) {
        if (!Cursor.shown()) Cursor.Move(world(), _camPlayer, engine::Way::Up);  // the first press shows it
        else Cursor.Tap(world());
    }
    if (in.GetKeyDown("Home")) {
        MouseMoveScale = 1.0f;
        // Home also brings the group in focus back into view, as a double tap on the water does.
        if (Framer) Framer->Reframe();
    }
    if (in.GetKeyDown("Q"))
        if (BoardControl* b = BoardLink()) b->PreviewThemes(20);
    if (in.GetKeyDown("W"))
        if (BoardControl* b = BoardLink()) b->PreviewThemes(15);
    if (in.GetKeyDown("E"))
        if (BoardControl* b = BoardLink()) b->PreviewThemes(10);
    // The hint and reshuffle buttons' keys, for a player without a pointer.
    if (in.GetKeyDown("H")) OnButtonHint();
    if (in.GetKeyDown("R")) OnButtonReshuffle();
    if (in.GetKeyDown("Tab")) {
        KeyBusyTime = 0.3f;
        // Shift+Tab goes back round the groups that have tiles, Tab on to the next.
        const int previous = shift ? PreviousGroupWithTiles() : -1;
        if (BoardControl* b = BoardLink(); b && previous >= 0) b->FocusGroup(previous);
        else if (b && !shift) b->FocusGroup(-2);
    }
    if (ctrl && (in.GetKeyDown("Y") || (shift && in.GetKeyDown("Z")))) OnButtonRedo();
    else if (in.GetKeyDown("Backspace") || (ctrl && in.GetKeyDown("Z"))) OnButtonUndo();
}

int PlayScript::PreviousGroupWithTiles() const {
    const int n = std::clamp(MakeCubeState::CardStyleMax, 0, MakeCubeState::kGroupSlots);
    const int from = MakeCubeState::TouchLocShape;
    for (int k = 1; k < n; ++k) {
        const int g = ((from - k) % n + n) % n;
        if (MakeCubeState::EveryCardAmount[static_cast<std::size_t>(g)] > 0) return g;
    }
    return -1;
}

void PlayScript::TurnCameraByKey(engine::Way way) {
    auto* rig = world().FindComponent<FreeLookCam>();
    if (!rig) return;
    constexpr float kTurnStep = 20.0f, kTiltStep = 10.0f;
    if (way == engine::Way::Left) rig->m_LookAngle += kTurnStep;
    if (way == engine::Way::Right) rig->m_LookAngle -= kTurnStep;
    if (way == engine::Way::Up || way == engine::Way::Down)
        rig->m_TiltAngle = std::clamp(rig->m_TiltAngle + (way == engine::Way::Up ? kTiltStep : -kTiltStep),
                                      std::min(rig->FloorTilt(), rig->m_TiltMax), rig->m_TiltMax);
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
            if (!MoveingFlag && !world().PointerPressOnUI() && !CheckRayed()) WaterTap();
            CheckRayTime = 0.15f;
            MoveEnableVal = 0.1f;
        }
        MouseDownFlag = false;
        MoveingFlag = false;
        MoveTime = 0.0f;
    }
    // A press that lands on a HUD control (or an advert) is the control's: it never becomes
    // a tile tap or a turn of the camera, even when its release comes after the press lock.
    if (in.PointerDown() && world().PointerPressOnUI()) {
        MouseDownFlag = false;
        MoveingFlag = false;
        ReleasePending = false;
    } else if (in.PointerDown()) {
        // The shape stands still from the press, not from the release: a tap aimed at a
        // drifting tile lands on that tile, not on the neighbour that drifted under it.
        if (PressOnTile())
            if (BoardControl* b = BoardLink()) b->HoldShape();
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

void PlayScript::CheckPauseKeys() {
    const engine::Input& in = world().input;
    // On the final dialog Escape is its Menu button (a back key leaves the finished level).
    if (GameOverType == savedgame::kFinalShown) {
        if (in.GetKeyDown("Escape")) OnButtonExit();
        return;
    }
    // Over the pause panel, the settings page takes Escape for itself: back to the panel.
    if (SettingsPage && SettingsPage->IsOpen()) {
        if (in.GetKeyDown("Escape") && KeyBusyTime <= 0.0f) {
            KeyBusyTime = 0.3f;
            SettingsPage->Close();
        }
        return;
    }
    if (!in.GetKeyDown("P") && !in.GetKeyDown("Escape")) return;
    // The lock-out set by either handler keeps the second GUI pass of the frame from
    // toggling back.
    if (GamePaused) OnButtonResume();
    else OnButtonPause();
}

void PlayScript::DropPress() {
    MouseDownFlag = false;
    MoveingFlag = false;
    ReleasePending = false;
    ScrZoom = false;
    FreeLookCamState::RotXVal = 0.0f;
    FreeLookCamState::RotYVal = 0.0f;
}

bool PlayScript::PressOnTile() {
    if (!_camPlayer) return false;
    engine::World& w = world();
    const glm::vec2 p = w.input.mousePosition();
    if (p.y > PanelLimitPos.y && p.x > PanelLimitPos.x) return false;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(w, _camPlayer->ScreenPointToRay(p), hit, _fDistance) || !hit.object) return false;
    BoardControl* b = BoardLink();
    return b && b->TileIdOf(hit.object) >= 0;
}

bool PlayScript::CheckRayed() {
    if (!_camPlayer) return false;
    engine::World& w = world();
    glm::vec2 p = w.input.mousePosition();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(w, _camPlayer->ScreenPointToRay(p), hit, _fDistance) || !hit.object) return false;
    // The top-right HUD corner belongs to its buttons, whatever lies behind it.
    if (p.y > PanelLimitPos.y && p.x > PanelLimitPos.x) return false;
    // The board names the tile it hit by id; anything else the ray met is no tap.
    if (BoardControl* b = BoardLink())
        if (const int tile = b->TileIdOf(hit.object); tile >= 0) b->TapTile(tile);
    // A second tap on the shape close by: where its faces are too small to read, the camera
    // comes in to a reading size on that spot.
    const float now = w.time.time;
    if (now - TileTapTime <= kWaterDoubleTap && glm::distance(p, TileTapPos) <= kWaterDoubleTapPixels) {
        TileTapTime = -100.0f;
        if (Framer) Framer->ZoomToRead(hit.object, p);
        return true;
    }
    TileTapTime = now;
    TileTapPos = p;
    return true;
}

void PlayScript::WaterTap() {
    engine::World& w = world();
    const glm::vec2 p = w.input.mousePosition();
    // A tap on the HUD is the HUD's, not the water's.
    if (w.UIBlocks(p) || (p.y > PanelLimitPos.y && p.x > PanelLimitPos.x)) return;
    const float now = w.time.time;
    if (now - WaterTapTime <= kWaterDoubleTap && glm::distance(p, WaterTapPos) <= kWaterDoubleTapPixels) {
        WaterTapTime = -100.0f;
        if (Framer) Framer->Reframe();
        return;
    }
    WaterTapTime = now;
    WaterTapPos = p;
}

void PlayScript::CheckMouse() {
    const engine::Input& in = world().input;
    if (CheckTouchTime >= 0.0f) {
        CheckTouchTime -= world().time.deltaTime;
        return;
    }
    float wheel = in.GetAxis("Mouse ScrollWheel");
    // A notch of the wheel (0.1 of the axis) starts a short smooth zoom. Less than a notch in
    // a frame is a controller's trigger (already scaled by the frame time) or a fine wheel:
    // it zooms at once by its share of a notch's zoom, so a trigger half down zooms half as
    // fast as one fully down.
    constexpr float kNotch = 0.1f, kNotchSixtieths = 9.0f;  // a notch: 0.15 s of the smooth zoom
    if (std::fabs(wheel) < kNotch - 1e-4f && wheel != 0.0f) {
        PadZoomSixtieths = kNotchSixtieths * wheel / kNotch;
    } else if (wheel > 0.0f) {
        SmoothZoomTime = 0.15f;
        SmoothZoomIdx = 2;
    } else if (wheel < 0.0f) {
        SmoothZoomTime = 0.15f;
        SmoothZoomIdx = 1;
    }
    if (wheel != 0.0f && Framer) Framer->StopZoom();
    // Only a pointer held down now drags: a release the press handling never saw (it came
    // under a button's lock-out) must not leave a hovering mouse turning the camera.
    if (!MouseDownFlag || !in.PointerHeld() || world().PointerPressOnUI() || MoveTime < 0.1f) {
        // With no drag under way a controller's right stick turns the camera, the way a
        // drag of the same size would (zero without one).
        FreeLookCamState::RotXVal = in.GetAxis("Orbit X") * 0.95f * MouseMoveScale;
        FreeLookCamState::RotYVal = in.GetAxis("Orbit Y") * 0.95f * MouseMoveScale;
        LastTurnMoveTime = world().time.time;
        return;
    }
    // A reading that fails its test keeps the last rate, so a drag turns smoothly between
    // readings; but a pointer held still for kStillStopsTurn seconds stops the turn, as a
    // finger resting on the glass would. Jumps of 7.5 or more are ignored.
    if (world().time.time - LastTurnMoveTime >= kStillStopsTurn) {
        FreeLookCamState::RotXVal = 0.0f;
        FreeLookCamState::RotYVal = 0.0f;
    }
    float mx = in.GetAxis("Mouse X");
    float nx = std::fabs(mx) * MouseMoveRate;
    if (MoveEnableVal < nx && nx < 7.5f) {
        FreeLookCamState::RotXVal = mx * 0.95f * MouseMoveScale;
        MoveEnableVal = 0.01f;
        MoveingFlag = true;
        LastTurnMoveTime = world().time.time;
    }
    float my = in.GetAxis("Mouse Y");
    float ny = std::fabs(my) * MouseMoveRate;
    if (MoveEnableVal < ny && ny < 7.5f) {
        FreeLookCamState::RotYVal = my * 0.95f * MouseMoveScale;
        MoveEnableVal = 0.01f;
        MoveingFlag = true;
        LastTurnMoveTime = world().time.time;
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
    if (diff > 0.0f && z > ZoomNearest(true)) z *= 0.97f;
    else if (diff < 0.0f && z < ZoomFarthest(true)) z *= 1.03f;
    Zoom() = z;
    if (Framer) Framer->StopZoom();
    ScrTouchDistanceo = d;
}

void PlayScript::UpdateSmoothZoom(float dtime) {
    if (PadZoomSixtieths != 0.0f) {
        float& z = Zoom();
        const float n = std::fabs(PadZoomSixtieths);
        if (PadZoomSixtieths > 0.0f) {
            const float nearest = ZoomNearest(false);
            if (z > nearest) z = std::max(z * std::pow(0.992f, n), std::min(z, nearest * 0.992f));
        } else {
            const float farthest = ZoomFarthest(false);
            if (z < farthest) z = std::min(z * std::pow(1.008f, n), std::max(z, farthest * 1.008f));
        }
        PadZoomSixtieths = 0.0f;
    }
    if (SmoothZoomTime <= 0.0f) return;
    // The factor was tuned per 60th of a second; it is compounded over the part of this
    // frame that the request still covers, so a notch or the opening shot zooms as far at
    // 20 frames a second as at 144.
    const float covered = std::min(dtime, SmoothZoomTime);
    SmoothZoomTime -= dtime;
    float& z = Zoom();
    const float nearest = ZoomNearest(false), farthest = ZoomFarthest(false);
    if (SmoothZoomIdx == 1) {
        if (z < farthest) z = std::min(z * play::PerSixtieth(1.008f, covered), std::max(z, farthest * 1.008f));
    } else if (SmoothZoomIdx == 2) {
        if (z > nearest) z = std::max(z * play::PerSixtieth(0.992f, covered), std::min(z, nearest * 0.992f));
    }
}
