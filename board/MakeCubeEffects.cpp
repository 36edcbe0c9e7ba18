// What a taken pair and a tap on a held tile look like: taken tiles shrink for half a
// second under a new name and go, a shockwave plays where each stood, and a held tile
// shakes along the axis that holds it.
#include "board/MakeCube.h"

#include "engine/Render.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kRemoveTime = 0.5f;
constexpr float kSwingTime = 0.03f;
constexpr float kShakeOffset = 0.02f;
constexpr int kSwings = 4;

}  // namespace

// ---- removal queue ----

void MakeCube::StartupRemovedCube(int rei) {
    engine::GameObject* tile = TileObject(rei);
    if (!tile) return;
    engine::World& w = world();
    // Renamed at once, also when it goes this frame: until the end of the frame it is still
    // a child of its group, and no tile walker may count it.
    tile->name = "Deaded" + std::to_string(rei);
    int slot = -1;
    for (int i = 0; i < kRemovalSlotsUsed; ++i)
        if (childPreRemovedCubeIdx[static_cast<std::size_t>(i)] < 0) {
            slot = i;
            break;
        }
    if (slot < 0) {
        w.Destroy(tile);
        childCubeObjects[static_cast<std::size_t>(rei)] = {};
        return;
    }
    childPreRemovedCubeIdx[static_cast<std::size_t>(slot)] = rei;
    childPreRemovedCubeTime[static_cast<std::size_t>(slot)] = kRemoveTime;
    w.log.Write("Deaded " + std::to_string(rei) + " " + std::to_string(slot));
}

void MakeCube::PreRemovedCubeProc(float dtime) {
    if (childPreRemovedCubeIdx.size() < static_cast<std::size_t>(kRemovalSlotsUsed)) return;
    for (int i = 0; i < kRemovalSlotsUsed; ++i) {
        const std::size_t s = static_cast<std::size_t>(i);
        const int serial = childPreRemovedCubeIdx[s];
        if (serial < 0 || childPreRemovedCubeTime[s] <= 0.0f) continue;
        childPreRemovedCubeTime[s] -= dtime;
        engine::GameObject* tile = TileObject(serial);
        if (tile) {
            glm::vec3 scale = tile->localScale - glm::vec3(kRemoveShrink);
            if (scale.x <= 0.0f) scale = glm::vec3(0.0f);
            tile->localScale = scale;
        }
        if (childPreRemovedCubeTime[s] <= 0.0f) {
            if (tile) world().Destroy(tile);
            if (serial < DefChildCubeObjectsObjMax) childCubeObjects[static_cast<std::size_t>(serial)] = {};
            childPreRemovedCubeIdx[s] = -1;
        }
    }
}

// ---- shakes ----

void MakeCube::CreateShakeCube(int idx, int arr) {
    engine::GameObject* tile = TileObject(idx);
    if (!tile) return;
    if (world().comfort.reducedMotion) {
        ShowHeldOutline(tile);
        return;
    }
    for (int i = 0; i < kShakeSlots; ++i)
        if (ShakeCubeExist[static_cast<std::size_t>(i)] && ShakeCubeIdx[static_cast<std::size_t>(i)] == idx) return;
    for (int i = 0; i < kShakeSlots; ++i) {
        const std::size_t s = static_cast<std::size_t>(i);
        if (ShakeCubeExist[s]) continue;
        ShakeCubeIdx[s] = idx;
        ShakeCubeOrgPos[s] = tile->position();
        ShakeCubeOrgLocal[s] = tile->localPosition;
        ShakeCubeStep[s] = 0;
        ShakeCubeCount[s] = 0;
        ShakeCubeOneTime[s] = 0.0f;
        ShakeCubeExist[s] = true;
        // Far enough to be seen at any zoom, and across the view: an axis that points at the
        // camera would swing the tile toward the player, which no one sees.
        const float swing = std::max(kShakeOffset, ShakeAmplitude(tile));
        glm::vec3 axis = arr == -2 ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
        if (engine::Camera* cam = engine::Camera::main(world())) {
            glm::vec3 across = cam->gameObject()->right();
            across.y = 0.0f;
            if (std::fabs(glm::dot(axis, cam->gameObject()->forward())) > 0.7f && glm::length(across) > 1e-3f)
                axis = glm::normalize(across);
        }
        ShakeCubeShiftPos[s] = axis * swing;
        return;
    }
}

void MakeCube::ShowHeldOutline(engine::GameObject* tile) {
    engine::World& w = world();
    if (engine::GameObject* old = w.Get(HeldOutline)) w.Destroy(old);
    engine::GameObject* marker = w.Instantiate("MjCube/MjCubeBox__held", tile->position());
    if (!marker) marker = w.Create("MjCubeBox__held");
    if (const engine::GameObject* root = tile->parent()) marker->setRotation(root->rotation());
    marker->setPosition(tile->position());
    HeldOutline = marker;
    HeldOutlineTime = kHeldOutlineTime;
}

void MakeCube::CheckShakeCube(float dtime) {
    if (HeldOutlineTime > 0.0f) {
        HeldOutlineTime -= dtime;
        if (HeldOutlineTime <= 0.0f)
            if (engine::GameObject* m = world().Get(HeldOutline)) world().Destroy(m);
    }
    const float maxMove = 100.0f * dtime;
    for (int i = 0; i < kShakeSlots; ++i) {
        const std::size_t s = static_cast<std::size_t>(i);
        if (!ShakeCubeExist[s]) continue;
        engine::GameObject* tile = TileObject(ShakeCubeIdx[s]);
        if (!tile) {
            // Taken while it shook: nothing left to move.
            ShakeCubeExist[s] = false;
            continue;
        }
        // The swing is measured from where the tile sits in its group now, so a group that
        // starts moving again carries a shaking tile along.
        if (tile->parent()) ShakeCubeOrgPos[s] = tile->parent()->TransformPoint(ShakeCubeOrgLocal[s]);
        if (ShakeCubeStep[s] == 1) ShakeCubePos[s] = ShakeCubeOrgPos[s] + ShakeCubeShiftPos[s];
        if (ShakeCubeStep[s] == 2) ShakeCubePos[s] = ShakeCubeOrgPos[s] - 2.0f * ShakeCubeShiftPos[s];
        if (ShakeCubeStep[s] == 0) {
            ShakeCubePos[s] = ShakeCubeOrgPos[s] + ShakeCubeShiftPos[s];
            ShakeCubeStep[s] = 1;
            ShakeCubeOneTime[s] = kSwingTime;
            continue;
        }
        tile->setPosition(engine::MoveTowards(tile->position(), ShakeCubePos[s], maxMove));
        ShakeCubeOneTime[s] -= dtime;
        if (ShakeCubeOneTime[s] >= 0.0f) continue;
        if (ShakeCubeStep[s] == 1) {
            ShakeCubePos[s] = ShakeCubeOrgPos[s] - 2.0f * ShakeCubeShiftPos[s];
            ShakeCubeStep[s] = 2;
            ShakeCubeOneTime[s] = kSwingTime;
        } else if (++ShakeCubeCount[s] < kSwings) {
            ShakeCubeStep[s] = 0;
        } else {
            tile->localPosition = ShakeCubeOrgLocal[s];
            ShakeCubeExist[s] = false;
        }
    }
}

// ---- shockwaves ----

namespace {

// The shockwave ends by itself; the board holds the last two only so that the next pair
// can replace them, and a hold on one that has ended finds nothing.
void ReplaceEffect(engine::World& w, engine::ObjectRef& slot, const glm::vec3& pos) {
    if (engine::GameObject* old = w.Get(slot)) w.Destroy(old);
    slot = w.Instantiate("MyParticles/MyShockwave", pos);
}

}  // namespace

void MakeCube::CreateExp0(const glm::vec3& pos) { ReplaceEffect(world(), SeledExp0, pos); }

void MakeCube::CreateExp1(const glm::vec3& pos) { ReplaceEffect(world(), SeledExp1, pos); }
