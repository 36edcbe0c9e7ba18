// Shape groups: the outer root that travels, the inner root that holds the tiles and
// turns the shape, and the group's path with its follower.
#include "board/MakeCube.h"

#include "board/PathFollower.h"
#include "engine/BezierPath.h"
#include "engine/World.h"

namespace {
void Report(const std::string& text) { PlayScriptState::ErrorMessage += text; }
}  // namespace

// Numbers below 1000 are padded to three digits: set 2, number 7 gives "Paths/Path_2/Path007",
// while 1234 keeps its four. A negative number is left unpadded, so no zeros land in front of its
// sign.
std::string MakeCube::PathResourceName(int set, int number) {
    std::string digits = std::to_string(number);
    if (number >= 0 && digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return "Paths/Path_" + std::to_string(set) + "/Path" + digits;
}

glm::vec3 MakeCube::PathAnchor(int rei) const {
    // Stored numbers can be anything: do the sums in float, never in int.
    auto f = [](int v) { return static_cast<float>(v); };
    // Half the grid comes off twice, once for the group's own place and once for the world offset:
    // with WorldOffsetX at 500, x ends up as SC_SpposX minus DefMaxX.
    const float halfX = static_cast<float>(DefMaxX) * 0.5f, halfZ = static_cast<float>(DefMaxZ) * 0.5f;
    return {(f(Seg(rei, SC_SpposX)) - halfX) + (f(WorldOffsetX) - 500.0f - halfX),
            MasterStepY * f(Seg(rei, SC_SpposY)) + MasterStepY * f(WorldOffsetY),
            MasterStepZ * (f(Seg(rei, SC_SpposZ)) - halfZ) + MasterStepZ * (f(WorldOffsetZ) - 500.0f - halfZ)};
}

// Null when the slot is out of range, the table is not yet that long, or the held object is gone,
// so callers have to test the result.
engine::GameObject* MakeCube::GroupRoot(int slot) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= MjMastObj.size()) return nullptr;
    return world().Get(MjMastObj[static_cast<std::size_t>(slot)]);
}

engine::GameObject* MakeCube::GroupOuter(int slot) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= PjMastObj.size()) return nullptr;
    return world().Get(PjMastObj[static_cast<std::size_t>(slot)]);
}

void MakeCube::CreateMjMastObj(int rei) {
    if (!ValidGroupSlot(rei)) {
        Report("\nGroup slot out of range " + std::to_string(rei));
        return;
    }
    // The tables must have their full size before the slot is written below.
    AllocateBoard();
    engine::World& w = world();
    const std::size_t slot = static_cast<std::size_t>(rei);
    const glm::vec3 anchor = PathAnchor(rei);

    engine::GameObject* outer = w.Instantiate("Playing/PjMastObj", anchor);
    if (!outer) outer = w.Create("PjMastObj");
    outer->name = "PMjMast:" + std::to_string(rei);
    if (engine::GameObject* all = world().Get(MastObjects)) outer->SetParent(all, true);
    // The inner root has to be the outer's first child; a fresh one is made when the outer has
    // none.
    engine::GameObject* inner = outer->GetChild(0);
    if (!inner) inner = w.Create("MjMastObj", outer);
    PjMastObj[slot] = outer;
    MjMastObj[slot] = inner;
    // The follower puts the root on its path in its own first frame; until then the tiles
    // are laid out around the origin.
    outer->setPosition({0, 0, 0});
    auto* follower = outer->AddComponent<PathFollower>();
    PathScripts[slot] = follower;

    const int number = Seg(rei, SC_Spath);
    if (number >= 1) {
        const std::string name = PathResourceName(Seg(rei, SC_SpathHead), number);
        engine::GameObject* path = w.resources.HasPrefab(name) ? w.Instantiate(name) : nullptr;
        // Writing 0 back makes later reads of SC_Spath see a group without a path.
        if (!path) {
            // No such path: the group stands still and keeps the inner root's own turn.
            SetSeg(rei, SC_Spath, 0);
            return;
        }
        follower->followedPath = path->GetComponentInChildren<engine::BezierPath>();
        path->setPosition(anchor);
        // Only the y angle comes from the stored data; the path keeps its own x and z.
        glm::vec3 turn = path->localEuler();
        turn.y = static_cast<float>(Seg(rei, SC_SprotY));
        path->setLocalEuler(turn);
        if (engine::GameObject* paths = world().Get(PathObjects)) path->SetParent(paths, true);
        // Scales are stored in tenths: 10 means full size, 25 means 2.5 times.
        path->localScale = glm::vec3(static_cast<float>(Seg(rei, SC_SScaX)), static_cast<float>(Seg(rei, SC_SScaY)),
                                     static_cast<float>(Seg(rei, SC_SScaZ))) *
                           0.1f;
        const float speed = PathSpeed(Seg(rei, SC_Sspeed));
        follower->speed = speed;
        PathSpeedOrg[slot] = speed;
        // The last two digits of the path number choose the mode: 90 to 99 and 190 to 199 use the
        // fixed rotation, 89 and 100 do not.
        if (number % 100 >= 90) {
            follower->FixedRotateFlag = true;
            follower->FixedRotate = {0.0f, static_cast<float>(Seg(rei, SC_SRotY)), 0.0f};
        } else {
            follower->FixedRotateFlag = false;
        }
        // A group built again starts at the distance recorded for its slot, or at 0 when the table
        // has no such entry.
        follower->StartPoint = slot < PathDistanceTravelled.size() ? PathDistanceTravelled[slot] : 0.0f;
    }
    // Reached with a path found or with a number below 1, but not when a named path is missing.
    inner->localRotation = engine::EulerDeg(static_cast<float>(Seg(rei, SC_SRotX)), static_cast<float>(Seg(rei, SC_SRotY)),
                                            static_cast<float>(Seg(rei, SC_SRotZ)));
}

void MakeCube::SetMjMastObjRotate(int) {}
