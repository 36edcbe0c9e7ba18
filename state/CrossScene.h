// The values the screens hand to each other: they exist once for the whole run, start at
// fixed values and keep whatever was last written across scene changes.
//
// Each group belongs to one component (MenuScript, MakeCube, PlayScript, StartScript and the
// camera rig). The components live in higher layers and inherit these statics, so the board
// can read the menu's choice without depending on the menu.
#pragma once

#include <array>
#include <string>
#include <vector>

// The player's selection.
struct MenuScriptState {
    static int SelLevel;            // level index, from 0
    static int SelDiff;             // 0 Easy, 1 Hard
    static int SelRandom;           // 0 fixed level, 1 random level
    static bool SelContinue;        // start from the saved game of slot SelProgress
    static int SelProgress;         // saved-game slot being played; -1 for a new game
    static int MinProgressIdx;      // slot a new game's snapshot goes to
    static int SelStyle;            // tile theme 0-3
    static bool SelSound;           // sound on
    static int SelLevelPage;        // level-select page
    static std::array<int, 4> DefMaxLevel;  // fixed Easy, fixed Hard, random-only Easy, random-only Hard
    static int SelThemes;           // which themed game scene the loader opens
};

// The board's counters and exchange areas.
struct MakeCubeState {
    static constexpr int kTileSerials = 1570;
    static constexpr int kGroupSlots = 40;
    static std::array<char, kTileSerials> RemarkCubeExistVal;  // the tile string
    static std::array<float, 20> PathDistanceTravelled;        // start distance of each group on its path
    static int TouchLocShape;                                  // slot of the group in focus
    static int TouchLocShapeo;                                 // slot of the group that had focus before
    static int CardAmount;                                     // tiles left in the level
    static int CardSeledAmount;                                // tiles left in the group in focus
    static std::array<int, kGroupSlots> EveryCardAmount;       // tiles left per group slot
    static std::array<int, kGroupSlots> EveryCardAmountOrg;    // tile cells per group slot at the build
    static std::array<int, kGroupSlots> EveryCardStyleId;      // shape number per group slot
    static int CardStyleMax;                                   // number of groups built
    static bool FinalFlag;                                     // the level has been cleared
    static int SeledPairCount;                                 // pairs taken since the board started
    static int RunStatus;                                      // 100 asks the board to run its exit handling
};

// The play screen's counters and requests.
struct PlayScriptState {
    static int PlayAudioIndex;   // pending sound request, 0 none
    static int GameOverType;     // 0 playing, 1 end noticed, 2 final dialog shown
    static float CurrentRunTime; // seconds played, time saved before a continue included
    static int EnPairCount;      // pairs that can be taken now in the group in focus
    static int HintCount;        // hints left
    static int ReshuffleCount;   // reshuffle allowance
    static int CardStyleStatus;  // refresh request for the tile-style panel
    static std::string ErrorMessage;  // collected level-build problems (never displayed)
};

// Start-up and adverts.
struct StartScriptState {
    static std::string Langauge;  // "Chinese" for either Chinese script
    static bool InterstitialShowFlag;
    static bool InterstitialReloadFlag;
    static bool BannerViewReloadFlag;
    static bool BannerViewCloseFlag;
    // Advert unit and test-device identifiers: configuration, read at start-up.
    static std::string AD_BANNER_ID;
    static std::string AD_INTER_ID;
    static std::string TEST_ID;
};

// A caption in the player's language: Chinese when the start-up settled on it, else English.
// Scenes call it while they are built, after the start-up component has set the language.
inline const char* Say(const char* en, const char* zh) { return StartScriptState::Langauge == "Chinese" ? zh : en; }

// The camera rig.
struct FreeLookCamState {
    static float RotXVal;  // horizontal turn rate
    static float RotYVal;  // vertical turn rate
};
struct ProtectCameraFromWallClipState {
    static float closestDistance1;  // zoom distance: the camera's least distance from its pivot
};

// Puts every value back to its start value (tests; the program itself never does).
void ResetCrossSceneState();

// Reflection over the values by qualified name ("MakeCube.CardAmount"), for scripts.
namespace crossscene {
enum class Kind { Int, Float, Bool, String, IntArray, FloatArray, CharArray };
struct Entry {
    const char* name;
    Kind kind;
    void* ptr;
    int length;  // arrays
};
const std::vector<Entry>& Entries();
const Entry* FindEntry(const std::string& qualifiedName);
// JSON text of one value (arrays as arrays, the tile string as a string).
std::string ToJson(const Entry& e);
// The whole state as one JSON object, with "scene" first.
std::string StateJson(const std::string& sceneName);
// Sets a scalar from text; false with a reason when the name or value is bad.
bool SetFromText(const std::string& qualifiedName, const std::string& value, std::string& error);
// The value as text for comparisons ("124", "0.5", "true", a string, arrays as JSON).
std::string ToText(const Entry& e);
}  // namespace crossscene
