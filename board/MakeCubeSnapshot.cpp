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
#include "state/StoreNotice.h"

#include <algorithm>

void MakeCube::RegisterPlayMessages() {
    OnMessage(boardmsg::SeledObject, [this](const engine::MessageArg& a) { SeledObject(engine::ArgString(a)); });
    OnMessage(boardmsg::FindShape, [this](const engine::MessageArg& a) { FindShape(engine::ArgInt(a)); });
    OnMessage(boardmsg::SetHint, [this](const engine::MessageArg& a) { SetHint(engine::ArgInt(a)); });
    OnMessage(boardmsg::SetReshuffle, [this](const engine::MessageArg& a) { SetReshuffle(engine::ArgInt(a)); });
    OnMessage(boardmsg::StartContinue, [this](const engine::MessageArg& a) { StartContinue(engine::ArgInt(a)); });
    OnMessage(boardmsg::Undo, [this](const engine::MessageArg& a) { Undo(engine::ArgInt(a)); });
    OnMessage(boardmsg::Redo, [this](const engine::MessageArg& a) { Redo(engine::ArgInt(a)); });
    OnMessage(boardmsg::HoldShape, [this](const engine::MessageArg&) { HoldShape(); });
}

// ---- exit, pause, quit ----

void MakeCube::WriteProgressStart() {
    if (PlayScriptState::GameOverType != savedgame::kPlaying) {
        ClearProgress();
        MenuScriptState::SelContinue = false;
    } else if (CardAmount > 0 && SeledPairCount > 0) {
        BackupCubeExist(MenuScriptState::SelLevel);
        if (!WriteProgress()) {
            if (!ExitSaveFailed) {
                // The player is told on screen and stays with the game, which is all still
                // here: the next exit or pause tries again.
                ExitSaveFailed = true;
                return;
            }
            MenuScriptState::Notice = notice::NotSaved;
            world().log.Write("left the game unsaved after a second failed save");
        }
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

int MakeCube::SnapshotSlot(engine::SettingsStore& store) {
    const int sel = MenuScriptState::SelProgress;
    if (sel >= 0 && sel < keys::kSlots) return sel;
    // The menu chose when it was shown; since then a finish may have emptied a slot, or
    // another copy of the game may have taken this one.
    return savedgame::SlotForNewGame(store, MenuScriptState::MinProgressIdx, LevelReader::GroupTileCounts);
}

bool MakeCube::WriteProgress() {
    engine::World& w = world();
    engine::SettingsStore& store = w.settings();
    savedgame::SavedGame game;
    game.lastLevel = MenuScriptState::SelLevel;
    game.lastTime = PlayScriptState::CurrentRunTime;
    game.selRandom = SelRandom;
    game.selDiff = MenuScriptState::SelDiff;
    game.selLevel = MenuScriptState::SelLevel;
    game.hintCount = PlayScriptState::HintCount;
    game.reshuffleCount = PlayScriptState::ReshuffleCount;
    game.tiles.assign(RemarkCubeExistVal.begin(), RemarkCubeExistVal.end());
    game.paths = PathDistances();
    using Fault = engine::SettingsStore::WriteFault;
    // A lock or a full disk may pass in a moment: one more try before the player is told.
    constexpr int kAttempts = 2;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        store.ClearWriteFault();
        int s = 0;
        {
            // The slot is chosen inside the save's own transaction, which holds the file's
            // write lock: another copy of the game cannot take it between choice and save.
            engine::SettingsStore::Batch batch(store);
            s = SnapshotSlot(store);
            // One reading of the clock: a save that straddles midnight keeps one date and time.
            game.when = w.clock().Now();
            savedgame::Write(store, s, game);
        }
        if (store.writeFault() == Fault::None) {
            // From now on this game is the one in slot s, new or continued, so its finish
            // empties the slot it wrote and a later save of it goes back there.
            MenuScriptState::SelProgress = s;
            SaveFault = 0;
            ExitSaveFailed = false;
            w.log.Write("WriteProgressA = ");
            return true;
        }
        w.log.Write("saving the game into slot " + std::to_string(s) + " failed (try " + std::to_string(attempt) +
                    " of " + std::to_string(kAttempts) + ")");
    }
    SaveFault = static_cast<int>(store.writeFault());
    return false;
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
