// Parts of a build that belong to the play rules: the selection markers and the radar.
// Every build makes them afresh; what an earlier build of this board made goes first.
#include "board/MakeCube.h"

#include "engine/Render.h"
#include "engine/World.h"

// Builds the marker objects and keeps references to them in the board's fields, falling back to a
// bare named object when instantiation yields nothing. The selection markers start inactive, and
// ShowMaskCube0 later places, turns and activates the first. Radar markers are left for
// UpdateRader to move, scale and tint.
void MakeCube::CreateMaskCube() {
    engine::World& w = world();
    const glm::vec3 park{-static_cast<float>(DefMaxX) * 0.5f, 0.0f, MasterStepZ * (-static_cast<float>(DefMaxZ) * 0.5f)};
    auto make = [&](engine::ObjectRef& held, const char* name, const glm::quat& turn) {
        if (engine::GameObject* old = w.Get(held)) w.Destroy(old);
        engine::GameObject* marker = w.Instantiate("MjCube/MjCubeBox__hint", park, turn);
        if (!marker) marker = w.Create(name);
        marker->name = name;
        marker->SetActive(false);
        held = marker;
    };
    make(childCubeMask0, "MJMask0", engine::EulerDeg(270.0f, 0.0f, 0.0f));
    make(childCubeMask1, "MJMask1", glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void MakeCube::InitRader() {
    engine::World& w = world();
    engine::GameObject* cam = w.Find("RadarObjects/RadarCamera");
    RadarCamera = cam ? cam->GetComponent<engine::Camera>() : nullptr;
    RadarMastObject = w.Find("RadarObjects/RadarList");
    // Clears every slot, not just those this level fills, since an earlier build may have had more
    // groups.
    for (engine::ObjectRef& held : RadarObject) {
        if (engine::GameObject* marker = w.Get(held)) w.Destroy(marker);
        held = {};
    }
    const int groups = CardStyleMax < kGroupSlots ? CardStyleMax : kGroupSlots;
    for (int i = 0; i < groups; ++i) {
        engine::GameObject* marker = w.Instantiate("Playing/RaderCell", {0.0f, 0.0f, 5.0f});
        if (!marker) marker = w.Create("RaderCell");
        marker->name = "Radar" + std::to_string(i);
        if (engine::GameObject* list = w.Get(RadarMastObject)) marker->SetParent(list, true);
        // Set again as a local position, because the one given at creation came before the marker
        // had its parent.
        marker->localPosition = {0.0f, 0.0f, 5.0f};
        // Slot i must belong to group i: UpdateRader uses one index for marker, tile count and
        // group.
        RadarObject[static_cast<std::size_t>(i)] = marker;
    }
}
