// The named messages between the board and the play screen, each spelled once, with who
// sends it and what its argument is.
//
// The play screen never calls the board: it sends these to the board object and reads the
// answers from the cross-scene state. Both sides sit above state/, so the names live here;
// a misspelt constant fails to compile where a misspelt text would be dropped at run time.
// A script's `send` takes any name as written, and the content bot and the tests send them
// too.
#pragma once

namespace boardmsg {

// The scene object that carries the board (app/BoardScene.cpp creates it).
inline constexpr const char* kBoardObject = "Scripts";

// A new game of level arg: the play controller's start sequence (play/PlayController.cpp).
inline constexpr const char* Start0 = "Start0";
// A saved game of level arg, rebuilt from the tile string the play controller has just
// loaded (play/PlayController.cpp).
inline constexpr const char* StartContinue = "StartContinue";
// A tap; arg is the name of the object the camera ray hit (play/PlayInput.cpp).
inline constexpr const char* SeledObject = "SeledObject";
// Focus on group slot arg, or on the next group with tiles when arg is negative: the
// next-shape button (-1) and the shape slots (play/PlayHud.cpp), Tab (-2, play/PlayInput.cpp).
inline constexpr const char* FindShape = "FindShape";
// A finger went down on a tile: the group in focus stops drifting and turning at once, so
// the tap that follows lands where it was aimed (play/PlayInput.cpp; arg unused).
inline constexpr const char* HoldShape = "HoldShape";
// Show a free pair: the hint button (play/PlayHud.cpp).
inline constexpr const char* SetHint = "SetHint";
// Deal the group in focus anew: the reshuffle button, carried out by the play controller's
// deferred request (play/PlayController.cpp).
inline constexpr const char* SetReshuffle = "SetReshuffle";
// Cycle the tile themes every arg tenths of a second: keys Q, W and E (play/PlayInput.cpp).
inline constexpr const char* SetChangeSprite = "SetChangeSprite";
// Put back the last pair taken: the undo button, Backspace and Ctrl+Z, all through
// OnButtonUndo (play/PlayHud.cpp).
inline constexpr const char* Undo = "Undo";
// Take again the last pair put back: the redo button, Ctrl+Y and Shift+Ctrl+Z, all through
// OnButtonRedo (play/PlayHud.cpp).
inline constexpr const char* Redo = "Redo";
// Arg 1 pauses the board (faces covered, timers held), 0 plays on: the pause and resume
// buttons, P and Escape, all through SetGamePaused (play/PlayHud.cpp).
inline constexpr const char* SetPause = "SetPause";

// The one the board sends, to the camera rig's object: turn the view by arg degrees about
// the vertical, so that the pair a hint shows comes into sight (board/MakeCubeHint.cpp;
// received in play/CameraRig.cpp).
inline constexpr const char* TurnBy = "TurnBy";

}  // namespace boardmsg
