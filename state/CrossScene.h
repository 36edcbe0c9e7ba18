// The values the screens hand to each other: they exist once for the whole run, start at
// fixed values and keep whatever was last written across scene changes.
//
// Each group belongs to one component (MenuScript, MakeCube, PlayScript, StartScript and the
// camera rig). The components live in higher layers and inherit these statics, so the board
// can read the menu's choice without depending on the menu.
#pragma once

#include "state/Catalogue.h"

#include <array>
#include <string>
#include <vector>

// The player's selection.
struct MenuScriptState {
    static inline int SelLevel;            // level index, from 0
    static inline int SelDiff;             // 0 Easy, 1 Hard
    static inline int SelRandom;           // 0 fixed level, 1 random level
    static inline bool SelContinue;        // start from the saved game of slot SelProgress
    static inline int SelProgress;         // saved-game slot being played; -1 for a new game
    static inline int MinProgressIdx;      // slot a new game's snapshot goes to
    static inline int SelStyle;            // tile theme 0-3
    static inline bool SelSound;           // sound on
    static inline int SelLevelPage;        // level-select page
    static inline std::array<int, 4> DefMaxLevel;  // fixed Easy, fixed Hard, random-only Easy, random-only Hard
    static inline int SelThemes;           // which themed game scene the loader opens
    static inline int SelDealSeed;         // deal asked for by a deal code (state/DealCode.h); -1 none
    static inline bool DemoRun;            // the game scene plays itself: nothing is saved or recorded
    static inline std::string DealAtStart; // a deal code the browser page's address asked for; the menu starts it
    static inline int Notice;              // a line for the next arrival at the menu (notice::Code)
};

// The board's counters and exchange areas.
struct MakeCubeState {
    static constexpr int kTileSerials = 1570;
    static constexpr int kGroupSlots = 40;
    static inline std::array<char, kTileSerials> RemarkCubeExistVal;  // the tile string
    static inline std::array<float, 20> PathDistanceTravelled;        // start distance of each group on its path
    static inline int TouchLocShape;                                  // slot of the group in focus
    static inline int TouchLocShapeo;                                 // slot of the group that had focus before
    static inline int CardAmount;                                     // tiles left in the level
    static inline int CardSeledAmount;                                // tiles left in the group in focus
    static inline std::array<int, kGroupSlots> EveryCardAmount;       // tiles left per group slot
    static inline std::array<int, kGroupSlots> EveryCardAmountOrg;    // tile cells per group slot at the build
    static inline std::array<int, kGroupSlots> EveryCardStyleId;      // shape number per group slot
    static inline int CardStyleMax;                                   // number of groups built
    static inline bool FinalFlag;                                     // the level has been cleared
    static inline int SeledPairCount;                                 // pairs taken since the board started
    static inline int RunStatus;                                      // 100 asks the board to run its exit handling
    static inline int UndoCount;                                      // pairs an undo can put back now
    static inline int RedoCount;                                      // pairs a redo can take again now
    static inline int DealSeed;                                       // seed of the random level's deal; -1 none
    static inline int SaveFault;  // why the last save did not land (SettingsStore::WriteFault), 0 when it did
};

// The play screen's counters and requests.
struct PlayScriptState {
    static inline int PlayAudioIndex;   // pending sound request, 0 none
    static inline int GameOverType;     // 0 playing, 1 end noticed, 2 final dialog shown
    static inline float CurrentRunTime; // seconds played, time saved before a continue included
    static inline int EnPairCount;      // pairs that can be taken now in the group in focus
    static inline int HintCount;        // hints left
    static inline int ReshuffleCount;   // reshuffle allowance
    static inline int CardStyleStatus;  // refresh request for the tile-style panel
    static inline std::string ErrorMessage;  // level-build problems, one per line, appended; logged by the board
};

// Start-up and adverts.
struct StartScriptState {
    static inline std::string Langauge;  // "Chinese" for either Chinese script
    static inline bool InterstitialShowFlag;
    static inline bool InterstitialReloadFlag;
    static inline bool BannerViewReloadFlag;
    static inline bool BannerViewCloseFlag;
    // Advert unit and test-device identifiers: configuration, read at start-up.
    static inline std::string AD_BANNER_ID;
    static inline std::string AD_INTER_ID;
    static inline std::string TEST_ID;
    static inline int StoreNotice;  // how the settings store opened, for the whole run (notice::Code)
};

// The camera rig.
struct FreeLookCamState {
    static inline float RotXVal;  // horizontal turn rate
    static inline float RotYVal;  // vertical turn rate
};
struct ProtectCameraFromWallClipState {
    static inline float closestDistance1;  // zoom distance: the camera's least distance from its pivot
};

// Puts every value back to its start value (tests; the program itself never does).
void ResetCrossSceneState();

// The one table of the values above: each value's owner, name, type and start value. The
// reset, the scripts' state, expect and set all walk it, so a new value is one row there.
namespace crossscene {
enum class Kind { Int, Float, Bool, String, IntArray, FloatArray, CharArray };
struct Entry {
    const char* owner;  // "MakeCube"
    const char* field;  // "CardAmount"
    Kind kind;
    void* ptr;
    int length;  // arrays
    // Start value: a number for scalars and for every element of an array, or one per
    // element (list), or a text; configuration keeps what start-up read (kept).
    double start = 0;
    std::vector<int> list;
    const char* text = "";
    bool kept = false;
    std::string name() const { return std::string(owner) + "." + field; }
};
const std::vector<Entry>& Entries();
const Entry* FindEntry(const std::string& qualifiedName);
// JSON text of one value (arrays as arrays, the tile string as a string).
std::string ToJson(const Entry& e);
// The whole state as one JSON object, with "scene" first.
std::string StateJson(const std::string& sceneName);
// Sets a scalar (or the start of the tile string) from text; false with a reason when the
// name or the value is bad. CheckSetText says the same without writing.
bool SetFromText(const std::string& qualifiedName, const std::string& value, std::string& error);
bool CheckSetText(const std::string& qualifiedName, const std::string& value, std::string& error);
// The value as text for comparisons ("124", "0.5", "true", a string, arrays as JSON).
std::string ToText(const Entry& e);
}  // namespace crossscene
