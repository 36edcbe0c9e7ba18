// The level-select scene's component: twenty levels of the chosen difficulty per page, each
// cell with its number, best time and clear count, locked until the level before it has
// been finished. A tap on an open cell or the random button starts a level in the game
// scene; the arrows page; home and Escape go back to the menu. The deal-code button starts
// a random deal by its code (state/DealCode.h), typed or pasted into an entry of its own.
//
// It only reads the records the play screen writes, and stores the level last started and
// the page it was started from. Its button lock-out runs down twice per frame.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Button;
class World;
class GameObject;
class Text;
}  // namespace engine

class LevelScript : public engine::Component {
public:
    static constexpr int kCellTable = 30;
    static constexpr int kRecordEntries = 501;

    int DefMaxXY = 20;        // cells per page
    int SelDiff = 0;
    int DefMaxLevel = 0;      // fixed levels of the difficulty
    int SelLevelPageMax = 0;
    int SelLevelPage = 0;
    int SelLevel = 0;
    int RunMaxLevel = 0;      // highest open level index
    int SelLevelOld = 0;      // the highlighted "current" level
    float KeyBusyTime = 0.0f;
    float StepCount = 0.0f;
    float RateWH = 0.0f;

    std::array<engine::ObjectRef, kCellTable> ChildCellObjects{};
    std::array<engine::ObjectRef, kCellTable> ChildLockObjects{};
    std::array<engine::Button*, kCellTable> ChildCellButtons{};
    std::array<engine::Text*, kCellTable> ChildCellNameStr{};
    std::array<engine::Text*, kCellTable> ChildCellValueStr{};

    static int RunStep;
    static std::vector<float> RecordTime;  // best time per level index, 0 when none
    static std::vector<int> RecordCount;   // clears per level index, at most 999

    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnDestroy() override;

    // Buttons; each does nothing while KeyBusyTime > 0.
    void OnButtonItem(int rei);
    void OnButtonLeft();
    void OnButtonRight();
    void OnButtonHome();
    void OnButtonRandom();
    // Deal codes: the deal button opens an entry for a code (the browser's own dialog where
    // there is one); a good code starts that random deal, whatever the difficulty shown.
    void OnButtonDeal();
    void OnButtonDealPlay();
    void OnButtonDealCancel();
    // Starts the deal of text, or returns why it cannot (shown under the entry).
    std::string StartDeal(const std::string& text);
    // What both the level select and an address's deal use: sets the choice of a random
    // game of that deal and loads the game scene; else returns why not.
    static std::string LaunchDeal(engine::World& w, const std::string& text);
    bool DealEntryOpen = false;
    std::string DealText;
    static constexpr std::size_t kDealTextMax = 16;

    // Stored position: the level last started and its page, per difficulty.
    void WriteCurrentLevel(int red, int rel);
    int ReadCurrentLevel(int red);

    void ReadRecord();
    void InitMenuObject();
    void SetItemNameVal();

    // The record text of a best time and clear count ("02:05(3)"; empty below 2 s).
    static std::string RecordText(float seconds, int count);

private:
    void StartLevel();
    void ShowDealEntry(bool shown, const std::string& problem);
    void TypeDeal();
    unsigned long long dealTypedFrame_ = ~0ull;
};
