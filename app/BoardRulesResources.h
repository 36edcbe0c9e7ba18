// Resources and scene objects the play rules name: the selection and hint markers, the
// shockwave of a taken tile, the radar's group marker, and the radar's camera and list.
//
// Markers carry no collider, so a tap through a marker reaches the tile under it. Pictures
// under the asset folder ("Markers/select", "Markers/hint", "Effects/ring",
// "Effects/sparkle") are used when they are there; without them the markers are plain
// translucent boxes and the shockwave a flat ring. Set w.resources.assetRoot first.
#pragma once

#include "engine/Component.h"
#include "engine/World.h"

// Registers "MjCube/MjCubeBox__hint", "MjCube/MjCubeBox__mask", "MyParticles/MyShockwave"
// and "Playing/RaderCell".
void RegisterBoardRulesResources(engine::World& w);

// Creates "RadarObjects" with "RadarObjects/RadarCamera" (a small top-down camera in the
// top-right corner, drawn over the main view) and "RadarObjects/RadarList" (parent of the
// group markers). The radar lives far below the play area so that neither view sees the
// other's objects.
void BuildBoardRulesSceneObjects(engine::World& w);

// The shockwave's driver: an expanding, fading ring with a burst of sparks, which destroys
// its own object when it has played.
class ShockwaveEffect : public engine::Component {
public:
    float duration = 0.6f;
    float age = 0.0f;
    void Update() override;
};
