/*
 * Runs the level selection page and the entry card for deal codes. Start reads the records from
 * the settings store, binds the cell widgets and sets RunStep, after which Update carries the page
 * through its steps: fill the cells, settle, idle, leave. Button handlers change the page, the
 * selection or RunStep, and KeyBusyTime makes most of them ignore presses for a moment. While the
 * card is open, OnGUI hands the keys to TypeDeal instead of leaving on Escape. A chosen level or
 * deal reaches the game scene through the statics of MenuScriptState, written before the
 * end-of-frame scene load.
 */
#include "menu/LevelScript.h"

#include "engine/UI.h"
#include "engine/UiKit.h"
#include "engine/World.h"
#include "menu/MenuUi.h"
#include "state/CrossScene.h"
#include "state/DealCode.h"
#include "state/SavedKeys.h"

#include <algorithm>
#include <cmath>

// Values Update acts on: 0 moves to 1, 1000 fills the cells, 1001 waits for StepCount, 9900 asks
// for the menu scene. 1, 1002 and 9999 match no case, so the page rests there.
int LevelScript::RunStep = 0;
std::vector<float> LevelScript::RecordTime;
std::vector<int> LevelScript::RecordCount;

namespace {
const glm::vec4 kCurrentColor{0.588f, 0.01f, 0.01f, 0.643f};
const glm::vec4 kNameColor{0.76f, 1.0f, 0.97f, 1.0f};
constexpr int kMaxShownCount = 999;
// Beyond this a stored time is nonsense anyway; it keeps the minutes in range.
constexpr double kLongestShownTime = 1e9;
}  // namespace

// The order matters: ReadRecord needs DefMaxLevel and sets the RunMaxLevel that ReadCurrentLevel
// tests, and ReadCurrentLevel also loads SelLevelPage, which is range-checked right after it.
void LevelScript::Start() {
    engine::World& w = world();
    RecordTime.assign(kRecordEntries, 0.0f);
    RecordCount.assign(kRecordEntries, 0);
    w.input.multiTouchEnabled = false;
    RateWH = w.screenSize.y > 0 ? static_cast<float>(w.screenSize.x) / static_cast<float>(w.screenSize.y) : 0.0f;

    SelDiff = MenuScriptState::SelDiff;
    const auto& levels = MenuScriptState::DefMaxLevel;
    int entry = SelDiff >= 0 && SelDiff < static_cast<int>(levels.size()) ? SelDiff : 0;
    // The record tables hold kRecordEntries levels; no difficulty has more.
    DefMaxLevel = std::clamp(levels[entry], 0, kRecordEntries);
    // Rounds up so a partly filled last page counts: with 20 cells a page, 41 levels give (41 +
    // 19) / 20 = 3. At least one page exists even with no levels.
    SelLevelPageMax = std::max(1, (DefMaxLevel + DefMaxXY - 1) / DefMaxXY);

    StartScriptState::BannerViewReloadFlag = true;
    StepCount = 0.1f;
    ReadRecord();
    InitMenuObject();
    SelLevelOld = ReadCurrentLevel(SelDiff);
    // Only pages in range are ever stored; anything else in the store opens the first page.
    if (SelLevelPage < 0 || SelLevelPage >= SelLevelPageMax) SelLevelPage = 0;
    RunStep = 1000;
}

void LevelScript::ReadRecord() {
    engine::SettingsStore& s = world().settings();
    RunMaxLevel = s.GetInt(keys::RunMaxLevel(SelDiff));
    for (int n = 0; n < DefMaxLevel && n < kRecordEntries; ++n) {
        float t = s.GetFloat(keys::RecordTime(0, SelDiff, n));
        // NaN, infinite and negative times become 0, which RecordText shows as blank.
        RecordTime[n] = (std::isfinite(t) && t > 0.0f) ? t : 0.0f;
        int c = s.GetInt(keys::RecordCount(0, SelDiff, n));
        RecordCount[n] = c >= 1000 ? kMaxShownCount : c;
    }
    // The floor of 0 keeps the first level open, since a cell is locked only when its index
    // exceeds RunMaxLevel.
    if (RunMaxLevel < 0) RunMaxLevel = 0;
}

void LevelScript::InitMenuObject() {
    engine::World& w = world();
    menu::SetShown(w.Find(SelDiff == 0 ? "UiPanel/Canvas/ImageLevelB" : "UiPanel/Canvas/ImageLevelA"), false);
    // SetItemNameVal uses the same bound, so it visits only cells bound here.
    int cells = std::min(DefMaxXY, kCellTable);
    for (int i = 0; i < cells; ++i) {
        std::string p = "UiPanel/Canvas/LvCell" + std::to_string(i);
        ChildCellObjects[i] = w.Find(p);
        ChildLockObjects[i] = w.Find(p + "/LockImage");
        ChildCellButtons[i] = menu::ButtonOf(w.Find(p + "/Button"));
        ChildCellNameStr[i] = menu::TextOf(w.Find(p + "/StrName"));
        ChildCellValueStr[i] = menu::TextOf(w.Find(p + "/StrVal"));
        if (ChildCellNameStr[i]) ChildCellNameStr[i]->text.clear();
        if (ChildCellValueStr[i]) ChildCellValueStr[i]->text.clear();
    }
    if (int inset = engine::WideScreenInset(RateWH, w.screenSize.x))
        menu::ShiftRightPixels(w.Find("UiPanel/Canvas/PbHome"), static_cast<float>(inset));
}

// Besides returning the level to highlight, this overwrites SelLevelPage with the stored page,
// unchecked. Until a level past the first is open, the stored level is ignored and 0 returned.
int LevelScript::ReadCurrentLevel(int red) {
    engine::SettingsStore& s = world().settings();
    SelLevelPage = s.GetInt(keys::SelLevelPage(red));
    if (RunMaxLevel < 1) return 0;
    return s.GetInt(keys::CurrentLevel(red));
}

void LevelScript::WriteCurrentLevel(int red, int rel) {
    engine::SettingsStore& s = world().settings();
    engine::SettingsStore::Batch batch(s);
    s.SetInt(keys::CurrentLevel(red), rel);
    s.SetInt(keys::SelLevelPage(red), SelLevelPage);
}

std::string LevelScript::RecordText(float seconds, int count) {
    // Written as a negated comparison so that NaN also gives an empty text. Shorter times count as
    // no record; 125.7 seconds splits into 2 minutes and 5 seconds.
    if (!(seconds >= 2.0f)) return {};
    double t = std::min<double>(seconds, kLongestShownTime);
    int minutes = static_cast<int>(t / 60.0);
    int secs = static_cast<int>(std::fmod(t, 60.0));
    return menu::PadNumber(minutes, 2) + ":" + menu::PadNumber(secs, 2) + "(" + std::to_string(count) + ")";
}

void LevelScript::SetItemNameVal() {
    int cells = std::min(DefMaxXY, kCellTable);
    for (int i = 0; i < cells; ++i) {
        // Zero-based level index across pages: with 20 cells a page, cell 3 of page 2 is level 43
        // and is captioned 44.
        int n = menu::WrapAdd(i, menu::WrapMul(SelLevelPage, DefMaxXY));
        if (auto* t = ChildCellNameStr[i]) {
            t->text = std::to_string(menu::WrapAdd(n, 1));
            t->color = n == SelLevelOld ? kCurrentColor : kNameColor;
        }
        bool locked = n > RunMaxLevel;
        menu::SetShown(world().Get(ChildLockObjects[i]), locked);
        if (auto* b = ChildCellButtons[i]) b->interactable = !locked;
        bool known = n >= 0 && n < static_cast<int>(RecordTime.size()) && n < static_cast<int>(RecordCount.size());
        if (auto* t = ChildCellValueStr[i]) t->text = known ? RecordText(RecordTime[n], RecordCount[n]) : "";
    }
}

void LevelScript::Update() {
    float dt = world().time.deltaTime;
    // Together with the tick at the end of Update, a lock-out of 3.2 lasts about 1.6 seconds.
    if (KeyBusyTime > 0) KeyBusyTime -= dt;
    if (StepCount >= 0) StepCount -= dt;
    switch (RunStep) {
    case 0:
        RunStep = 1;
        break;
    case 1000:
        SetItemNameVal();
        StepCount = 0.1f;
        RunStep = 1001;
        break;
    case 1001:
        if (StepCount <= 0) {
            StepCount = -1.0f;
            RunStep = 1002;
        }
        break;
    case 9900:
        // Leaves the step before asking, so the scene is requested once.
        RunStep = 9999;
        world().LoadScene("Menu");
        break;
    default:
        break;
    }
    // A second tick: the lock-out runs out at twice the clock's pace.
    if (KeyBusyTime >= 0) KeyBusyTime -= dt;
}

// The page going with its entry open (a scene change) leaves no field behind it.
void LevelScript::OnDestroy() {
    if (DealEntryOpen) world().input.textEntryOpen = false;
}

void LevelScript::OnGUI() {
    if (DealEntryOpen) {
        TypeDeal();
        return;
    }
    // The frame's keys were the card's (its Escape cancelled it in an earlier pass): the
    // same press must not also leave the page.
    if (world().time.frameCount == dealTypedFrame_) return;
    if (world().input.GetKeyDown("Escape")) RunStep = 9900;
}

void LevelScript::TypeDeal() {
    const engine::Input& in = world().input;
    // The GUI pass runs more than once a frame: the frame's text is taken once.
    if (world().time.frameCount == dealTypedFrame_) return;
    // Marked before any key is handled, because Escape or Return may close the card and OnGUI
    // compares this frame number in the later passes.
    dealTypedFrame_ = world().time.frameCount;
    if (in.GetKeyDown("Escape")) {
        OnButtonDealCancel();
        return;
    }
    if (in.GetKeyDown("Return")) {
        OnButtonDealPlay();
        return;
    }
    bool changed = false;
    if (in.GetKeyDown("Backspace") && !DealText.empty()) {
        DealText.pop_back();
        changed = true;
    }
    for (char c : in.typed()) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x21 || u > 0x7e || DealText.size() >= kDealTextMax) continue;  // a code is plain letters
        // Letters are stored in upper case, so typing 4f7k-2q shows 4F7K-2Q.
        DealText += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        changed = true;
    }
    // An edit also clears the problem text of the last refused code.
    if (changed) ShowDealEntry(true, "");
}

// Keeps DealEntryOpen, the input's textEntryOpen and the card's visibility in step; also called on
// an open card just to refresh its texts.
void LevelScript::ShowDealEntry(bool shown, const std::string& problem) {
    engine::World& w = world();
    DealEntryOpen = shown;
    w.input.textEntryOpen = shown;
    menu::SetShown(w.Find("UiPanel/DealCanvas"), shown);
    if (auto* t = menu::TextOf(w.Find("UiPanel/DealCanvas/Card/Field/Text")))
        t->text = DealText.empty() ? std::string(Tr("type or paste a code")) : DealText;
    if (auto* t = menu::TextOf(w.Find("UiPanel/DealCanvas/Card/Problem"))) t->text = problem;
}

void LevelScript::OnButtonDeal() {
    if (KeyBusyTime > 0 || DealEntryOpen) return;
    KeyBusyTime = 0.3f;
    engine::World& w = world();
    DealText.clear();
    if (w.askText) {
        std::string answer;
        // Cancelling the platform's dialog leaves the page as it was, apart from the emptied
        // DealText and the short lock-out.
        if (!w.askText(Tr("Deal code (for example 4F7K-2Q):"), answer)) return;
        DealText = answer.substr(0, kDealTextMax);
        // The whole answer is decoded, while DealText keeps only what the field can hold. A
        // refused answer opens the card with the reason, ready for correction.
        const std::string why = StartDeal(answer);
        if (!why.empty()) ShowDealEntry(true, why);
        return;
    }
    ShowDealEntry(true, "");
}

void LevelScript::OnButtonDealPlay() {
    if (!DealEntryOpen) return;
    const std::string why = StartDeal(DealText);
    if (!why.empty()) ShowDealEntry(true, why);
}

void LevelScript::OnButtonDealCancel() {
    if (!DealEntryOpen) return;
    ShowDealEntry(false, "");
    KeyBusyTime = 0.3f;
}

// Returns an empty string on success, otherwise the translated reason. Both checks come before the
// first write, so a refused code leaves the current selection untouched.
std::string LevelScript::LaunchDeal(engine::World& w, const std::string& text) {
    Deal d;
    std::string why;
    if (!DecodeDeal(text, d, why)) return Tr("That is not a deal code: check the letters");
    const auto& pools = MenuScriptState::DefMaxLevel;
    // A deal's level runs over two difficulties' tables joined, diff and diff + 2: sizes 100 and
    // 50 would accept 0 to 149. The indices are not checked here, so DecodeDeal must yield a diff
    // that fits.
    const int pool = pools[static_cast<std::size_t>(d.diff)] + pools[static_cast<std::size_t>(d.diff + 2)];
    if (d.level >= pool) return Tr("That code names no level of this game");
    w.log.Write("deal " + EncodeDeal(d));
    MenuScriptState::SelDiff = d.diff;
    MenuScriptState::SelRandom = 1;
    MenuScriptState::SelLevel = d.level;
    MenuScriptState::SelDealSeed = d.seed;
    MenuScriptState::SelProgress = -1;
    MenuScriptState::SelContinue = false;
    w.LoadScene("MainGame_UnderSea");
    return "";
}

std::string LevelScript::StartDeal(const std::string& text) {
    std::string why = LaunchDeal(world(), text);
    if (!why.empty()) return why;
    // Only the flags are cleared; the card itself stays visible until the scene changes.
    DealEntryOpen = false;
    world().input.textEntryOpen = false;
    KeyBusyTime = 3.2f;
    RunStep = 9999;
    return "";
}

void LevelScript::OnButtonItem(int rei) {
    if (KeyBusyTime > 0) return;
    // Set before the checks, so a refused press also holds the buttons for a while.
    KeyBusyTime = 3.2f;
    SelLevel = menu::WrapAdd(rei, menu::WrapMul(SelLevelPage, DefMaxXY));
    if (SelLevel >= DefMaxLevel || SelLevel < 0) {
        world().log.Write("sel Out Range!");
        return;
    }
    if (SelLevel > RunMaxLevel) {
        world().log.Write("sel locked!");
        return;
    }
    StartScriptState::InterstitialShowFlag = true;
    StartLevel();
}

void LevelScript::OnButtonRandom() {
    if (KeyBusyTime > 0) return;
    KeyBusyTime = 1.2f;
    // Draws from all the difficulty's levels, not just those up to RunMaxLevel.
    SelLevel = DefMaxLevel > 0 ? world().random.Range(0, DefMaxLevel) : 0;
    StartLevel();
}

void LevelScript::StartLevel() {
    MenuScriptState::SelLevel = SelLevel;
    // Stores the level and the page together, so the next visit highlights this level and opens on
    // its page.
    WriteCurrentLevel(SelDiff, SelLevel);
    world().LoadScene("MainGame_UnderSea");
}

void LevelScript::OnButtonLeft() {
    if (KeyBusyTime > 0) return;
    KeyBusyTime = 0.2f;
    // Wraps at the ends: with 3 pages, left from page 0 goes to 2, and OnButtonRight goes from 2
    // to 0. Paging updates only the static copy; the store gets the page when a level starts.
    SelLevelPage = SelLevelPage <= 0 ? SelLevelPageMax - 1 : SelLevelPage - 1;
    MenuScriptState::SelLevelPage = SelLevelPage;
    RunStep = 1000;
}

void LevelScript::OnButtonRight() {
    if (KeyBusyTime > 0) return;
    KeyBusyTime = 0.2f;
    SelLevelPage = SelLevelPage + 1 < SelLevelPageMax ? SelLevelPage + 1 : 0;
    MenuScriptState::SelLevelPage = SelLevelPage;
    RunStep = 1000;
}

void LevelScript::OnButtonHome() {
    if (KeyBusyTime > 0) return;
    KeyBusyTime = 1.5f;
    // Update makes the actual scene request, the same route Escape takes in OnGUI.
    RunStep = 9900;
}
