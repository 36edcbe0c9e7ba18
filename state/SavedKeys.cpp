/*
 * Spells the names under which settings, progress and saved games are stored, and describes them
 * in one table. The composers join a base name with decimal numbers and touch no store themselves.
 * The table lists a family once, by its pattern with placeholders such as <d>, so its rows
 * describe keys while the composers yield the real ones. Nothing here ties the two together: a
 * renamed key has to change in its composer and in its row.
 */
#include "state/SavedKeys.h"

namespace keys {

namespace {
// Plain decimal without padding, so 7 gives "7" and not "07". Store merging tells key families
// apart by these digits, and padding would also orphan values stored earlier.
std::string N(int v) { return std::to_string(v); }
}  // namespace

// Built on the first call and kept until the program ends, so references into it stay valid. The
// start values are text for number kinds too, such as "-1" for ReducedMotion.
const std::vector<KeyInfo>& Table() {
    static const std::vector<KeyInfo> table = {
        {"SelStyle", Kind::Int, "0", "tile theme 0-3; any other value reads as 0"},
        {"SelSound", Kind::Int, "0", "0 sound on, 1 sound off; any other value reads as on"},
        {"TipsShowCount", Kind::Int, "0", "103 once the tips were dismissed for good"},
        {"LanguageChoice", Kind::String, "", "catalogue code of the language chosen in the menu (\"de\", \"pt_BR\"); empty or unknown: the system's"},
        {"FreeTilesPlain", Kind::Int, "0", "1: free tiles look like held ones; any other value: free tiles shown"},
        {"IndexMarks", Kind::Int, "0", "1: every face carries a small corner mark naming it; any other value: none"},
        {"HighContrast", Kind::Int, "0", "1: darker tile edges, stronger faces and a plain backdrop; any other value: the usual look"},
        {"ReducedMotion", Kind::Int, "-1", "1: shapes stand still and the camera and shakes are calm; 0: full motion; any other value: as the system asks"},
        {"UiScale", Kind::Int, "100", "size of every caption and button in per cent: 100, 125 or 150; any other value reads as 100"},
        {"Fullscreen", Kind::Int, "0", "1: the desktop game fills the screen; any other value: a window"},
        {"WindowX", Kind::Int, "0", "the desktop window's left edge when the game last ended"},
        {"WindowY", Kind::Int, "0", "its top edge"},
        {"WindowWidth", Kind::Int, "0", "its width; 16 to 8192, else the default window"},
        {"WindowHeight", Kind::Int, "0", "its height; 16 to 8192, else the default window"},
        {"UndoTipShown", Kind::Int, "0", "1 once the play screen's note on undo and redo was shown"},
        {"HintTipShown", Kind::Int, "0", "1 once the note on the hint allowance was shown"},
        {"RunMaxLevel<d>", Kind::Int, "0", "one more than the highest fixed level index of difficulty d finished"},
        {"RecordTime<r><d>_<l>", Kind::Float, "0", "best time in seconds; below 2 means no record"},
        {"RecordCount<r><d>_<l>", Kind::Int, "0", "finishes of 5 s or more, at most 999999"},
        {"RecordAllCount", Kind::Int, "0", "finishes of all levels, at most 999999"},
        {"CurrentLevel<d>", Kind::Int, "0", "level index last started from the level select"},
        {"SelLevelPage<d>", Kind::Int, "0", "level-select page shown when that level was started"},
        {"RecordLastCheck", Kind::Int, "0", "90 + the saved-game slot written last; below 90: never saved"},
        {"RecordDateYY<s>", Kind::Int, "0", "year of the save; 0 empties the slot (a slot is checked whole, see SavedGame.h)"},
        {"RecordDateMM<s>", Kind::Int, "0", "month of the save"},
        {"RecordDateDD<s>", Kind::Int, "0", "day of the save"},
        {"RecordTimeHH<s>", Kind::Int, "0", "hour of the save"},
        {"RecordTimeMM<s>", Kind::Int, "0", "minute of the save"},
        {"RecordTimeSS<s>", Kind::Int, "0", "second of the save"},
        {"RecordLastLevel<s>", Kind::Int, "0", "level index of the saved game"},
        {"RecordLastTime<s>", Kind::Float, "0", "seconds played so far"},
        {"RecordSelRandom<s>", Kind::Int, "0", "random-level flag of the saved game"},
        {"RecordSelDiff<s>", Kind::Int, "0", "difficulty of the saved game"},
        {"RecordSelLevel<s>", Kind::Int, "0", "level index of the saved game"},
        {"RecordHintCount<s>", Kind::Int, "0", "hints left"},
        {"RecordReshuffleCount<s>", Kind::Int, "0", "reshuffle allowance"},
        {"RecordProgressVal<s>", Kind::String, "", "the 1570-character tile string"},
        {"RecordMastPath<s>_<i>", Kind::Float, "0", "distance of group i along its path"},
    };
    return table;
}

// The merge rule "highest wins" finds this family by the literal prefix "RunMaxLevel" followed by
// digits alone, so a new spelling has to be made there as well.
std::string RunMaxLevel(int d) { return "RunMaxLevel" + N(d); }
// RecordTime(0, 2, 15) gives "RecordTime02_15". Nothing separates r from d, so both must stay
// single digits: 1 with 12 and 11 with 2 would otherwise spell the same key.
std::string RecordTime(int r, int d, int l) { return "RecordTime" + N(r) + N(d) + "_" + N(l); }
std::string RecordCount(int r, int d, int l) { return "RecordCount" + N(r) + N(d) + "_" + N(l); }
std::string CurrentLevel(int d) { return "CurrentLevel" + N(d); }
std::string SelLevelPage(int d) { return "SelLevelPage" + N(d); }
// The year doubles as the mark of a used slot: the merge takes a slot as holding a game by this
// value alone. Like the keys below, it ends in the slot number, which the merge replaces as one
// character when it moves a game.
std::string RecordDateYY(int s) { return "RecordDateYY" + N(s); }
std::string RecordDateMM(int s) { return "RecordDateMM" + N(s); }
std::string RecordDateDD(int s) { return "RecordDateDD" + N(s); }
std::string RecordTimeHH(int s) { return "RecordTimeHH" + N(s); }
std::string RecordTimeMM(int s) { return "RecordTimeMM" + N(s); }
std::string RecordTimeSS(int s) { return "RecordTimeSS" + N(s); }
std::string RecordLastLevel(int s) { return "RecordLastLevel" + N(s); }
std::string RecordLastTime(int s) { return "RecordLastTime" + N(s); }
std::string RecordSelRandom(int s) { return "RecordSelRandom" + N(s); }
std::string RecordSelDiff(int s) { return "RecordSelDiff" + N(s); }
std::string RecordSelLevel(int s) { return "RecordSelLevel" + N(s); }
std::string RecordHintCount(int s) { return "RecordHintCount" + N(s); }
std::string RecordReshuffleCount(int s) { return "RecordReshuffleCount" + N(s); }
std::string RecordProgressVal(int s) { return "RecordProgressVal" + N(s); }
// The "_" keeps slot and group apart: slot 1, group 23 gives "RecordMastPath1_23". The merge gets
// the family's prefix by composing group 0 and dropping the last character, so the group number
// must stay at the end.
std::string RecordMastPath(int s, int i) { return "RecordMastPath" + N(s) + "_" + N(i); }

}  // namespace keys
