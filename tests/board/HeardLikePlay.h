#pragma once

#include "state/BoardEvents.h"
#include "state/CrossScene.h"

// Hears the board as the play screen does, into the play screen's own values: the sound
// wanted and the group panel's refresh.
struct HeardLikePlay : BoardEvents {
    void LevelBuilt() override { PlayScriptState::CardStyleStatus = 1; }
    void PairTaken(int, int) override { PlayScriptState::CardStyleStatus = 2; ++pairs; }
    void SoundWanted(int id) override { PlayScriptState::PlayAudioIndex = id; }
    void FocusChanged(int) override { PlayScriptState::CardStyleStatus = 2; }
    void Finished() override { ++finished; }
    int pairs = 0, finished = 0;
};
