// The sounds the board and the play screen ask for, in one table: each request id with its
// clip path and the volume it plays at.
//
// A request is an id (0 none): the board asks by BoardEvents::SoundWanted for Change, Hint
// and FinalOne, the play screen keeps it in PlayScriptState::PlayAudioIndex, as it does
// the play controller's Start and Completed, and plays it and clears it. The board cannot see the play screen, so the ids live here, below
// both; the play screen's scene content loads every clip of the table.
#pragma once

#include <array>

namespace sound {

enum Id : int {
    None = 0,
    Paired,
    Dick,
    Reshuffle,
    Completed,
    GameOver,
    Good,
    Fail,
    Start,
    Hint,
    NoPair,  // loaded, but a request for it is cleared without a sound
    Change,
    FinalOne,
    kCount
};

struct Sound {
    const char* path;  // clip path under the asset root; nullptr for None
    float volume;      // 0: never played
};

// By id; row 0 is None.
inline constexpr std::array<Sound, kCount> kTable = {{
    {nullptr, 0.0f},
    {"Sounds/Paired", 0.1f},
    {"Sounds/Dick", 1.0f},
    {"Sounds/Reshuffle", 0.6f},
    {"Sounds/Completed", 0.7f},
    {"Sounds/GameOver", 1.0f},
    {"Sounds/Good", 1.0f},
    {"Sounds/Fail", 1.0f},
    {"Sounds/Start", 0.7f},
    {"Sounds/Hint", 0.6f},
    {"Sounds/NoPair", 0.0f},
    {"Sounds/Change", 0.7f},
    {"Sounds/FinalOne", 0.6f},
}};

// The row of a request that makes a sound, or nullptr (none, silent, or not an id at all:
// the request is a stored value any writer can set).
inline const Sound* Playable(int id) {
    if (id <= None || id >= kCount) return nullptr;
    const Sound& s = kTable[static_cast<std::size_t>(id)];
    return s.volume > 0.0f ? &s : nullptr;
}

inline const char* Path(Id id) { return kTable[static_cast<std::size_t>(id)].path; }

}  // namespace sound
