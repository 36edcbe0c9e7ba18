// Moving the focus between shape groups, the hint over one free pair, and the reshuffle
// request that deals the group in focus anew.
#include "board/MakeCube.h"

#include "engine/World.h"
#include "state/BoardMessages.h"
#include "state/Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

std::string N(int v) { return std::to_string(v); }

std::string VecText(const glm::vec3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return buf;
}

}  // namespace

void MakeCube::ChangeShapeProc() {
    FollowerProc();
    CardSeledAmount = ChangeCubeMaterial(TouchLocShape, SelStyle);
    if (TouchLocShapeo >= 0) ChangeCubeMaterial(TouchLocShapeo, -1);
    GetUsedingObject(TouchLocShape);
    MaskCanbeSelectTime = 0.1f;
}

int MakeCube::GetShapeExist() {
    auto children = [this](int i) {
        const engine::GameObject* root = ValidGroupSlot(i) ? GroupRoot(i) : nullptr;
        return root ? root->childCount()
                   : 0;
    };
    if (children(TouchLocShape) > 0) return TouchLocShape;
    for (int i = 0; i < MjMastObjAmount; ++i) {
        const int n = children(i);
        world().log.Write("GetShapeExist " + N(i) + " " + N(MjMastObjAmount) + "  " + N(n));
        if (n > 0) return i;
    }
    return 0;
}

int MakeCube::NextGroupWithTiles() const {
    if (CardStyleMax <= 0) return -1;
    const int groups = std::min(CardStyleMax, static_cast<int>(kGroupSlots));
    int s = std::max(TouchLocShape, 0) + 1;
    if (s >= groups) s = 0;
    for (int i = s; i < 2 * groups; ++i)
        if (EveryCardAmount[static_cast<std::size_t>(i % groups)] != 0) return i % groups;
    return -1;
}

void MakeCube::HandOnFocus() {
    const int next = NextGroupWithTiles();
    if (next < 0 || next == TouchLocShape) {
        MaskCanbeSelectTime = 0.01f;
        return;
    }
    world().log.Write("HandOn " + N(TouchLocShape) + " " + N(next));
    TouchLocShapeo = TouchLocShape;
    TouchLocShape = next;
    CheckSpeedProc(TouchLocShape, TouchLocShapeo);
    ChangeShapeProc();  // faces, tile count and list of the new group; its pairs counted soon
    if (ShowHintTime > 0.1f) ShowHintTime = 0.1f;
    DestroyHintMarkers();
    Events().FocusChanged(TouchLocShape);
}

void MakeCube::DestroyHintMarkers() {
    for (engine::ObjectRef* held : {&childCubeHint0, &childCubeHint1}) {
        if (engine::GameObject* m = world().Get(*held)) world().Destroy(m);
        *held = {};
    }
}

void MakeCube::FollowHintMarkers() {
    // A group set drifting (Tab) carries its tiles away; a marker left where the tile was
    // would point at water.
    for (auto [held, serial] : {std::pair{childCubeHint0, HintSerial0}, std::pair{childCubeHint1, HintSerial1}}) {
        engine::GameObject* marker = world().Get(held);
        engine::GameObject* tile = marker ? TileObject(serial) : nullptr;
        if (!tile) continue;
        if (const engine::GameObject* root = tile->parent()) marker->setRotation(root->rotation());
        marker->setPosition(tile->position());
    }
}

void MakeCube::FindShape(int rei) {
    engine::World& w = world();
    w.log.Write("FindShape  " + N(TouchLocShape) + " " + N(TouchLocShapeo) + " " + N(rei));
    if (BusyTime > 0.0f) return;

    int a;
    if (rei < 0) {
        const int next = NextGroupWithTiles();
        a = next < 0 ? TouchLocShape : next;
        if (a == TouchLocShape) return;
    } else {
        // Only the slots of groups that were built can take the focus.
        if (rei >= CardStyleMax || rei >= kGroupSlots) return;
        if (rei == TouchLocShape && SeledRunCount != 0) return;
        if (EveryCardAmount[static_cast<std::size_t>(rei)] == 0) return;
        a = rei;
    }

    TouchLocShapeo = TouchLocShape;
    TouchLocShape = a;
    w.log.Write("SetNextaaaa " + N(TouchLocShape) + " " + N(TouchLocShapeo));
    CheckSpeedProc(a, TouchLocShapeo);
    if (a != TouchLocShapeo) ChangeShapeProc();

    Events().FocusChanged(TouchLocShape);
    HideMaskCube0(0);
    HideMaskCube1(0);
    board_.Deselect();
    if (ShowHintTime > 0.1f) ShowHintTime = 0.1f;
    DestroyHintMarkers();
    if (SeledRunCount == 0) SeledRunCount = 1;
    SetAllSpeedToStop(rei == -2 ? -1 : 0);
    w.log.Write("SetNextaaaarei " + N(TouchLocShape) + " " + N(rei));
    Events().SoundWanted(sound::Change);
}

void MakeCube::SetHint(int) {
    engine::World& w = world();
    w.log.Write("SetHint " + N(TouchLocShape) + " " + N(SeledRunCount));
    // Until the pairs of a newly focused (or newly dealt) group are counted, the reported
    // pair is the old group's: refused, and free.
    if (BusyTime > 0.0f || MaskCanbeSelectTime > 0.0f || RepTime > 0.0f || enPairHitX1 < 0 || ShowHintTime > 0.0f)
        return;
    // The reported pair is from the last count; a tile taken since then is no hint.
    engine::GameObject* partner = TileObject(enPairSel1);
    engine::GameObject* firstTile = TileObject(enPairSel2);
    if (!partner || !firstTile || GridIdx(enPairHitX1, enPairHitY1, enPairHitZ1) != enPairSel1 ||
        GridIdx(enPairHitX2, enPairHitY2, enPairHitZ2) != enPairSel2)
        return;
    w.log.Write("SetHint " + N(TouchLocShape));

    if (SeledRunCount < 1) {
        TouchLocShape = GetShapeExist();
        TouchLocShapeo = -1;
        FindShape(TouchLocShape);
    }
    w.log.Write("SetHint " + N(TouchLocShape));

    // Of the free pairs, one the player can see; when none shows from here, the camera
    // turns to the nearest side from which one does.
    float turn = 0.0f;
    if (engine::GameObject* rig = w.Get(MainCameraObject); PickSeenPair(partner, firstTile, turn) && turn != 0.0f && rig)
        w.SendMessage(rig, boardmsg::TurnBy, static_cast<int>(std::lround(turn)));
    HintSerial0 = TileIdOf(partner);
    HintSerial1 = TileIdOf(firstTile);

    engine::GameObject* root = ValidGroupSlot(TouchLocShape) ? GroupRoot(TouchLocShape) : nullptr;
    auto place = [&](engine::ObjectRef& held, engine::GameObject* over) {
        if (engine::GameObject* old = w.Get(held)) w.Destroy(old);
        const glm::vec3 q = over->position();
        engine::GameObject* marker = w.Instantiate("MjCube/MjCubeBox__mask", q, engine::EulerDeg(270.0f, 0.0f, 0.0f));
        if (!marker) marker = w.Create("MjCubeBox__mask");
        if (root) marker->setRotation(root->rotation());
        marker->setPosition(q);
        held = marker;
    };
    w.log.Write("SetHint " + VecText(partner->position()));
    place(childCubeHint0, partner);
    place(childCubeHint1, firstTile);

    HideMaskCube0(0);
    HideMaskCube1(0);
    board_.Deselect();
    ShowHintTime = 10.5f;
    BusyTime = 0.15f;
    Events().SoundWanted(sound::Hint);
    // The allowance comes back from the store: count down without signed overflow.
    PlayScriptState::HintCount = static_cast<int>(static_cast<unsigned>(PlayScriptState::HintCount) - 1u);
}

void MakeCube::SetReshuffle(int) {
    if (BusyTime > 0.0f) return;
    RepTime = 0.5f;
    world().log.Write("SetReshuffle");
    BusyTime = 1.2f;
    HideMaskCube0(0);
    HideMaskCube1(0);
    board_.Deselect();
    // The hint ends with its markers: left running, its timer would refuse every hint for
    // up to ten seconds with nothing on screen.
    DestroyHintMarkers();
    ShowHintTime = -1.0f;
}
