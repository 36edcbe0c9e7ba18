// Every key the game keeps in the settings store, in one table, and the composers that
// every reader and writer uses to spell them.
//
// Composed keys join a base name and decimal numbers without leading zeros; "_" only where
// shown. Families never collide: "RecordTime" + r + d + "_" + l has a digit after
// "RecordTime", the saved-game time fields have letters there.
#pragma once

#include <string>
#include <vector>

namespace keys {

enum class Kind { Int, Float, String };

struct KeyInfo {
    const char* pattern;  // base name with its parameters, e.g. "RecordTime<r><d>_<l>"
    Kind kind;
    const char* start;    // value on a fresh installation (the store's missing value)
    const char* meaning;
};

// The declarative table of every stored key.
const std::vector<KeyInfo>& Table();

// Settings and markers.
inline std::string SelStyle() { return "SelStyle"; }
inline std::string SelSound() { return "SelSound"; }
inline std::string TipsShowCount() { return "TipsShowCount"; }
// The language the player chose in the menu (a catalogue code); empty: the system's.
inline std::string LanguageChoice() { return "LanguageChoice"; }
// "Show free tiles": 0 (the start) lights the tiles that can be taken, 1 draws all alike.
inline std::string FreeTilesPlain() { return "FreeTilesPlain"; }
// The settings page's choices for players who need them (see the table for their values).
inline std::string IndexMarks() { return "IndexMarks"; }
inline std::string HighContrast() { return "HighContrast"; }
inline std::string ReducedMotion() { return "ReducedMotion"; }
inline std::string UiScale() { return "UiScale"; }
// The desktop window's choice, toggled by F11 or Alt+Enter.
inline std::string Fullscreen() { return "Fullscreen"; }
// The desktop window's place and size when the game last ended (its windowed ones when it
// ended filling the screen).
inline std::string WindowX() { return "WindowX"; }
inline std::string WindowY() { return "WindowY"; }
inline std::string WindowWidth() { return "WindowWidth"; }
inline std::string WindowHeight() { return "WindowHeight"; }
// One-time notes of the play screen, 1 once shown.
inline std::string UndoTipShown() { return "UndoTipShown"; }
inline std::string HintTipShown() { return "HintTipShown"; }

// Level progress and records. d difficulty, r random flag, l level index.
std::string RunMaxLevel(int d);
std::string RecordTime(int r, int d, int l);
std::string RecordCount(int r, int d, int l);
inline std::string RecordAllCount() { return "RecordAllCount"; }
std::string CurrentLevel(int d);
std::string SelLevelPage(int d);

// Saved games. s slot 0-4, i group slot.
inline std::string RecordLastCheck() { return "RecordLastCheck"; }
std::string RecordDateYY(int s);
std::string RecordDateMM(int s);
std::string RecordDateDD(int s);
std::string RecordTimeHH(int s);
std::string RecordTimeMM(int s);
std::string RecordTimeSS(int s);
std::string RecordLastLevel(int s);
std::string RecordLastTime(int s);
std::string RecordSelRandom(int s);
std::string RecordSelDiff(int s);
std::string RecordSelLevel(int s);
std::string RecordHintCount(int s);
std::string RecordReshuffleCount(int s);
std::string RecordProgressVal(int s);
std::string RecordMastPath(int s, int i);

constexpr int kSlots = 5;
constexpr int kTipsDismissed = 103;
constexpr int kLastCheckBase = 90;

}  // namespace keys
