// The saved game: written on exit and on every pause, emptied when a level saved in it has
// ended, and rebuilt by "StartContinue"; the slot format is state/SavedGame.h's. The tile
// string is rebuilt from the grid by replaying the build's walk of the level record, so
// character n lands on serial n.
#include "board/MakeCube.h"

#include "board/PathFollower.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "state/BoardMessages.h"
#include "state/SavedGame.h"
#include "state/SavedKeys.h"

#include <algorithm>

void MakeCube::RegisterPlayMessages() {
    OnMessage(boardmsg::SeledObject, [this](const engine::MessageArg& a) { SeledObject(engine::ArgString(a)); });
    OnMessage(boardmsg::FindShape, [this](const engine::MessageArg& a) { FindShape(engine::ArgInt(a)); });
    OnMessage(boardmsg::SetHint, [this](const engine::MessageArg& a) { SetHint(engine::ArgInt(a)); });
    OnMessage(boardmsg::SetReshuffle, [this](const engine::MessageArg& a) { SetReshuffle(engine::ArgInt(a)); });
    OnMessage(boardmsg::StartContinue, [this](const engine::MessageArg& a) { StartContinue(engine::ArgInt(a)); });
    OnMessage(boardmsg::Undo, [this](const engine::MessageArg& a) { Undo(engine::ArgInt(a)); });
    OnMessage(boardmsg::HoldShape, [this](const engine::MessageArg&) { CheckSpeedProc(TouchLocShape, TouchLocShape); });
}

// ---- exit, pause, quit ----

void MakeCube::WriteProgressStart() {
    if (PlayScriptState::GameOverType != savedgame::kPlaying) {
        ClearProgress();
        MenuScriptState::SelContinue = false;
    } else if (CardAmount > 0 && SeledPairCount > 0) {
        BackupCubeExist(MenuScriptState::SelLevel);
        WriteProgress();
    }
    world().LoadScene("Menu");
}

void MakeCube::PauseProgress() {
    world().log.Write("OnApplicationPause");
    if (PlayScriptState::GameOverType != savedgame::kPlaying) {
        ClearProgress();
        MenuScriptState::SelContinue = false;
    } else if (CardAmount > 0 && SeledRunCount > 0) {
        BackupCubeExist(MenuScriptState::SelLevel);
        WriteProgress();
    }
}

void MakeCube::OnApplicationPause(bool) { PauseProgress(); }

void MakeCube::OnApplicationQuit() { world().log.Write("OnApplicationQuit"); }

// ---- the tile string ----

void MakeCube::RemarkCubeExistInit() { RemarkCubeExistVal.fill(kNoTileChar); }

void MakeCube::RemarkCubeExist(int idx, int rev) {
    if (idx < 0 || idx >= kTileSerials) return;
    RemarkCubeExistVal[static_cast<std::size_t>(idx)] = TileChar(rev);
}

void MakeCube::SanitizeTileString() {
    for (char& c : RemarkCubeExistVal)
        if (c != kNoTileChar && FaceIndex(CharType(c)) < 0) c = kNoTileChar;
}

void MakeCube::BackupCubeExistOne(int rei) {
    for (const GroupCell& c : GroupCells(rei, childCubeObjCount, false)) {
        RemarkCubeExist(childCubeObjCount, GridIdx(c.X, c.Y, c.Z) < 0 ? -1 : GridType(c.X, c.Y, c.Z));
        ++childCubeObjCount;
    }
}

void MakeCube::BackupCubeExist(int rel) {
    if (rel == -1) return;
    AllocateBoard();
    RemarkCubeExistInit();
    ClearSegmentInfo();
    const auto fields = Split(LevelBuffersTemps, ',');
    childCubeObjCount = 0;
    if (static_cast<int>(fields.size()) < kMinRecordFields) return;
    ReadGroupRecords(fields, [&](int i) {
        CopyLevelBuffer0(rel, i, Seg(i, 1), Seg(i, 2));
        BackupCubeExistOne(i);
    });
}

// ---- writing and clearing a slot ----

int MakeCube::SnapshotSlot() {
    const int sel = MenuScriptState::SelProgress;
    if (sel >= 0 && sel < keys::kSlots) return sel;
    const int min = MenuScriptState::MinProgressIdx;
    return min >= 0 && min < keys::kSlots ? min : keys::kSlots - 1;
}

void MakeCube::WriteProgress() {
    engine::World& w = world();
    const int s = SnapshotSlot();
    savedgame::SavedGame game;
    // One reading of the clock: a save that straddles midnight keeps one date and time.
    game.when = w.clock().Now();
    game.lastLevel = MenuScriptState::SelLevel;
    game.lastTime = PlayScriptState::CurrentRunTime;
    game.selRandom = SelRandom;
    game.selDiff = MenuScriptState::SelDiff;
    game.selLevel = MenuScriptState::SelLevel;
    game.hintCount = PlayScriptState::HintCount;
    game.reshuffleCount = PlayScriptState::ReshuffleCount;
    game.tiles.assign(RemarkCubeExistVal.begin(), RemarkCubeExistVal.end());
    game.paths = PathDistances();
    savedgame::Write(w.settings(), s, game);
    // From now on this game is the one in slot s, new or continued, so its finish empties
    // the slot it wrote and a later save of it goes back there.
    MenuScriptState::SelProgress = s;
    w.log.Write("WriteProgressA = ");
}

std::vector<float> MakeCube::PathDistances() const {
    std::vector<float> out;
    const int groups = std::min(MjMastObjAmount, static_cast<int>(PathScripts.size()));
    for (int i = 0; i < groups; ++i) {
        const PathFollower* f = PathScripts[static_cast<std::size_t>(i)];
        out.push_back(f ? f->distanceTravelled : 0.0f);
    }
    return out;
}

void MakeCube::WriteProgressPath(int rea) { savedgame::WritePaths(world().settings(), rea, PathDistances()); }

void MakeCube::ClearProgress() {
    const int sel = MenuScriptState::SelProgress;
    if (sel < 0 || sel >= keys::kSlots) return;
    savedgame::Clear(world().settings(), sel);
    world().log.Write("c2 ..");
}

// ---- continuing a saved game ----

void MakeCube::StartContinue(int rel) {
    engine::World& w = world();
    w.log.Write("StartContinue...");
    BuildLevel(rel, true);
    AllSpeedStopFlag = true;
    SetAllSpeedToStop(0);
    RunStep = 1000;
}
