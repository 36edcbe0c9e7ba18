// What the player is told about the settings store: how it opened at start, a saved game
// that could not be read or kept, and why a save did not land. One short line each, in the
// player's language; the menu shows the first kind, the play screen the last.
#pragma once

namespace notice {

// MenuScriptState::Notice (one arrival at the menu) and StartScriptState::StoreNotice (the
// whole run) hold one of these.
enum Code : int {
    None = 0,
    MemoryOnly = 1,      // nothing could be read or written: the run keeps nothing
    ReadOnly = 2,        // the saved games were read, but nothing new is kept
    SetAside = 3,        // the file was damaged; a fresh one holds what still read
    ContinueFailed = 4,  // the saved game chosen could not be read; nothing was written
    NotSaved = 5,        // the player left a game whose save kept failing
};

// The menu's line for a code; "" for None or an unknown code.
const char* MenuText(int code);

// The play screen's line for a failed save; fault is engine::SettingsStore::WriteFault.
const char* SaveFailedText(int fault);

}  // namespace notice
