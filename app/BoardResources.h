// Resources of the board: the tile body, the group root and every tile material.
//
// Materials take their picture from the asset folder by the same path (a PNG under
// assetRoot); where the art is missing a face gets a generated placeholder picture and a
// plain colour gets its colour without a picture, so the board always has something to
// show. Set w.resources.assetRoot before calling.
#pragma once

#include "engine/World.h"

// Registers "MjCube/MjCubeBox__space", "Playing/PjMastObj", the face materials of the four
// themes, the edge "CellMaterials/Genel/mjpng_xx" and the plain colours
// "CellMaterials/Genel/mp_mat_0" … "mp_mat_78".
void RegisterBoardResources(engine::World& w);

// The tile body's own scale: a removed tile shrinks by 4.503 a frame from this.
constexpr float kTileBodyScale = 60.0f;
