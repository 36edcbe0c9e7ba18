// The board's objects of the game scene: "Scripts" carrying the board, the parents of the
// groups and of the paths, and the camera's target marker. The camera rig
// "Cameras/FreeLookCameraRig" and the play screen come from their own builders.
#pragma once

#include "engine/World.h"

class MakeCube;

// Creates "Scripts" (with MakeCube), "MastObjects", "PathObjects" and "MastTargetObj";
// returns the board.
MakeCube* BuildBoardSceneObjects(engine::World& w);
