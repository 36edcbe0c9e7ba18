// When shape groups stop and move again, the camera target at the centre of the group in
// focus, and the radar that shows every group from above.
#include "board/MakeCube.h"

#include "board/PathFollower.h"
#include "engine/Render.h"
#include "engine/World.h"

#include <algorithm>

// Carries the board's group state over to world objects: path speeds, the camera target, and the
// radar's markers and camera. Taps, undo and redo set TouchLocShape before calling CheckSpeedProc,
// which halts the new focus and may release the old one, while FrameStep runs UpdateRader to
// redraw from the same state. A group counts as untouched while its tile count equals its
// EveryCardAmountOrg entry, so a taken pair keeps CheckSpeedProc from releasing it until Undo
// gives both tiles back.
bool MakeCube::GroupUntouched(int rei) const {
    return ValidGroupSlot(rei) &&
           EveryCardAmount[static_cast<std::size_t>(rei)] == EveryCardAmountOrg[static_cast<std::size_t>(rei)];
}

namespace {

PathFollower* Follower(const std::vector<PathFollower*>& scripts, int rei) {
    return rei >= 0 && static_cast<std::size_t>(rei) < scripts.size() ? scripts[static_cast<std::size_t>(rei)] : nullptr;
}

}  // namespace

// A tap inside the group already in focus passes rei equal to reo: the group stays halted and
// nothing is released.
void MakeCube::CheckSpeedProc(int rei, int reo) {
    if (PathFollower* f = Follower(PathScripts, rei)) f->speed = 0.0f;
    if (rei != reo && reo >= 0 && GroupUntouched(reo))
        if (PathFollower* f = Follower(PathScripts, reo)) f->speed = PathSpeedOrg[static_cast<std::size_t>(reo)];
}

// Flag 1 changes nothing. Flag 0 works only after AllSpeedStopFlag was raised, as StartContinue
// does, and halts groups that have lost tiles; other values restart them all.
void MakeCube::SetAllSpeedToStop(int flag) {
    if (flag == 1) return;
    if (flag == 0 && !AllSpeedStopFlag) return;
    for (int i = 0; i < MjMastObjAmount; ++i) {
        PathFollower* f = Follower(PathScripts, i);
        if (!f) continue;
        const float start = PathSpeedOrg[static_cast<std::size_t>(i)];
        f->speed = (flag != 0 || GroupUntouched(i)) ? start : 0.0f;
    }
    AllSpeedStopFlag = false;
}

// Midpoint between the lowest and highest tile origin in world height: 1 and 4 give 1 + 3 * 0.5 =
// 2.5.
float MakeCube::GetTargetMastCenter(const engine::GameObject* mobj) const {
    float lowest = 9990.0f, highest = -9999.0f;
    if (mobj) {
        // Tiles are direct children: one matrix for the root, then only the height row.
        const glm::mat4 m = mobj->localToWorld();
        for (const engine::GameObject* child : mobj->children()) {
            const glm::vec3& p = child->localPosition;
            const float y = m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1];
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        }
    }
    return lowest + (highest - lowest) * 0.5f;
}

void MakeCube::FollowerProc() {
    engine::GameObject* target = world().Get(MastTargetObj);
    if (!target || !ValidGroupSlot(TouchLocShape)) return;
    const engine::GameObject* root = GroupRoot(TouchLocShape);
    if (!root) return;
    const glm::vec3 p = root->position();
    target->setPosition({p.x, GetTargetMastCenter(root), p.z});
}

void MakeCube::UpdateRader(float) {
    if (!RadarCamera) return;
    const int groups = std::clamp(CardStyleMax, 0, static_cast<int>(kGroupSlots));
    for (int i = 0; i < groups; ++i) {
        engine::GameObject* marker = world().Get(RadarObject[static_cast<std::size_t>(i)]);
        if (!marker) continue;
        // The group in focus stands out on the radar: larger, and light green where the
        // others keep the marker's own orange.
        const bool focus = i == TouchLocShape;
        // An emptied group's marker is scaled away rather than deactivated, so it returns by
        // itself once Undo raises the count.
        if (EveryCardAmount[static_cast<std::size_t>(i)] == 0) marker->localScale = glm::vec3(0.0f);
        else marker->localScale = glm::vec3(focus ? kRadarFocusScale : kRadarScale);
        if (auto* mr = marker->GetComponent<engine::MeshRenderer>())
            mr->tint = focus ? glm::vec4(0.45f, 1.6f, 0.75f, 1.0f) : glm::vec4(1.0f);
        if (const engine::GameObject* outer = GroupOuter(i))
            marker->localPosition = {outer->localPosition.x, 0.0f, outer->localPosition.z};
    }
    const engine::GameObject* rigObject = world().Get(MainCameraObject);
    if (!rigObject) return;
    engine::GameObject* cam = RadarCamera->gameObject();
    const glm::vec3 rig = rigObject->position();
    cam->localPosition = {rig.x, 100.0f, rig.z};
    // Pitched 90 degrees to look down, with the rig's yaw so the radar turns with the player's
    // view.
    cam->localRotation = engine::EulerDeg(90.0f, engine::ToEulerDeg(rigObject->rotation()).y, 0.0f);
}
