// Pages, buttons and scene changes of the menu.
#include "menu/MenuScript.h"

#include "engine/UI.h"
#include "engine/World.h"
#include "menu/LevelScript.h"
#include "menu/MenuUi.h"
#include "state/Catalogue.h"
#include "state/SavedKeys.h"
#include "state/SettingsPage.h"
#include "state/StoreNotice.h"

void MenuScript::SetShown(engine::ObjectRef o, bool shown) const { menu::SetShown(world().Get(o), shown); }

void MenuScript::Start() {
    engine::World& w = world();
    w.input.multiTouchEnabled = false;
    Langauge = StartScriptState::Langauge;
    StartScriptState::BannerViewReloadFlag = true;
    StartScriptState::InterstitialReloadFlag = true;
    ReadSetting();
    MinProgressIdx = 0;
    InitMenuObject();
    RecordLastCheck = CheckProgressStatus();
    if (RecordLastCheck <= 0) SetShown(PbObjMenuContinue, false);
    w.log.Write("Menu Start " + std::to_string(RecordLastCheck));
    InitProgressMenuObject();
    ShowNotice();
    SelLevel = 0;
    SelLevelPage = 0;
    SelProgress = -1;
    ChangeSettingFlag = false;
    MainPage = PAGE_MAIN;
    // A deal the page's address named is played once, on the first arrival.
    if (!DealAtStart.empty()) {
        const std::string code = DealAtStart;
        DealAtStart.clear();
        const std::string why = LevelScript::LaunchDeal(w, code);
        if (!why.empty()) w.log.Write("deal " + code + ": " + why);
        else KeyBusyTime = 1.2f;
    }
}

void MenuScript::ShowNotice() {
    engine::World& w = world();
    // A line for this arrival comes first; otherwise what holds for the whole run.
    const int code = MenuScriptState::Notice != notice::None ? MenuScriptState::Notice : StartScriptState::StoreNotice;
    MenuScriptState::Notice = notice::None;
    const std::string text = notice::MenuText(code);
    engine::GameObject* line = w.Find("MenuGroup/Canvas/MainPanel/Notice");
    if (!line) return;
    if (auto* t = line->GetComponent<engine::Text>()) t->text = text;
    SetShown(line, !text.empty());
    if (!text.empty()) w.log.Write("menu notice: " + text);
}

void MenuScript::Update() {
    float dt = world().time.deltaTime;
    if (CheckRayTime >= 0) CheckRayTime -= dt;
    if (KeyBusyTime >= 0) KeyBusyTime -= dt;
    Checkray();

    const engine::Input& in = world().input;
    const bool touched = in.PointerDown() || in.PointerHeld() || in.touchCount() > 0 || in.AnyKeyDown() ||
                         in.GetAxis("Mouse ScrollWheel") != 0.0f || in.GetAxis("Mouse X") != 0.0f ||
                         in.GetAxis("Mouse Y") != 0.0f;
    IdleTime = touched ? 0.0f : IdleTime + dt;
    if (IdleTime >= kIdleForDemo && world().pendingScene().empty()) StartDemo();
}

void MenuScript::OnButtonDemo() {
    if (KeyBusyTime > 0 || MainPage != PAGE_MAIN) return;
    StartDemo();
}

void MenuScript::StartDemo() {
    if (KeyBusyTime > 0) return;
    KeyBusyTime = 1.2f;
    IdleTime = 0.0f;
    engine::World& w = world();
    // A random level of either difficulty, with no advert and nothing written: the demo
    // leaves the menu's settings where the player left them too.
    SelDiff = w.random.Range(0, 2);
    SelRandom = 1;
    const int n = SelDiff == 0 ? DefMaxLevel[0] + DefMaxLevel[2] : DefMaxLevel[1] + DefMaxLevel[3];
    SelLevel = n > 0 ? w.random.Range(0, n) : 0;
    SelProgress = -1;
    SelContinue = false;
    SelDealSeed = -1;
    DemoRun = true;
    w.log.Write("Menu demo");
    w.LoadScene("MainGame_UnderSea");
}

void MenuScript::Checkray() {
    if (CheckRayTime > 0) return;
    engine::World& w = world();
    // Only a fresh press steps back: a key still held from the page or scene before (the
    // level select hands over while the key is down) must not walk on to quitting.
    if (w.input.GetKeyDown("Escape")) {
        switch (MainPage) {
        case PAGE_SUB:
            ShowMainPage();
            KeyBusyTime = 0.3f;
            break;
        case PAGE_PROGRESS:
            ShowProgressDialog(false);
            MainPage = PAGE_SUB;
            KeyBusyTime = 0.3f;
            break;
        case PAGE_HELP:
            CloseHelp();
            break;
        case PAGE_SETTINGS:
            if (SettingsPage) SettingsPage->Close();
            else OnSettingsClosed();
            break;
        case PAGE_MAIN:
            // A browser page is not an application to end: there Escape leaves the menu be.
            // A controller's B backs out of pages; pressed once too often it lands here and
            // must not end the game unasked: only the keyboard's Escape quits.
            if (!w.appCanQuit || !w.input.GetKeyDownOnKeyboard("Escape")) break;
            // A second press before the application has ended must not notify it again.
            if (!w.quitRequested) {
                w.Quit();
                w.quitRequested = true;
            }
            break;
        default:
            break;
        }
        return;
    }
    if (w.input.PointerDown() && MainPage == PAGE_HELP) CloseHelp();
}

void MenuScript::CloseHelp() {
    if (MainPage != PAGE_HELP) return;
    SetShown(HelpDialogObject, false);
    MainPage = PAGE_MAIN;
    CheckRayTime = 0.5f;
}

void MenuScript::ShowMainPage() {
    MainPage = PAGE_MAIN;
    SetShown(MainMenuObject, true);
    SetShown(SubMenuObject, false);
}

void MenuScript::OnButtonToSub() {
    if (KeyBusyTime > 0 || MainPage != PAGE_MAIN) return;
    SetShown(MainMenuObject, false);
    SetShown(SubMenuObject, true);
    MainPage = PAGE_SUB;
    KeyBusyTime = 0.5f;
}

void MenuScript::OnButtonHelp() {
    if (KeyBusyTime > 0 || MainPage != PAGE_MAIN) return;
    SetShown(HelpDialogObject, true);
    MainPage = PAGE_HELP;
    KeyBusyTime = 1.2f;
}

void MenuScript::OnButtonStyle(int rei) {
    if (KeyBusyTime > 0 || MainPage != PAGE_MAIN) return;
    SelStyle = rei;
    ChangeSettingFlag = true;
    WriteSetting();
    SetStyleStatus();
    KeyBusyTime = 0.3f;
}

void MenuScript::OnButtonSound(int rei) {
    if (KeyBusyTime > 0 || MainPage != PAGE_MAIN) return;
    SelSound = rei != 0;
    ChangeSettingFlag = true;
    WriteSetting();
    SetSoundStatus();
    KeyBusyTime = 0.3f;
}

void MenuScript::OnButtonLanguage() {
    if (KeyBusyTime > 0 || MainPage != PAGE_MAIN) return;
    KeyBusyTime = 0.5f;
    auto all = catalogue::Languages();
    std::size_t at = 0;
    while (at < all.size() && &all[at] != &catalogue::Current()) ++at;
    const catalogue::Language& next = all[(at + 1) % all.size()];
    world().settings().SetString(keys::LanguageChoice(), next.code);
    catalogue::Use(next.code);
    StartScriptState::Langauge = catalogue::SharedName(next.systemName);
    WriteSetting();
    world().LoadScene("Menu");
}

void MenuScript::OnButtonFreeTiles(bool shown) {
    if (KeyBusyTime > 0 || MainPage != PAGE_MAIN) return;
    FreeTilesShown = shown;
    ChangeSettingFlag = true;
    WriteSetting();
    SetFreeTilesStatus();
    KeyBusyTime = 0.3f;
}

void MenuScript::OnButtonSettings() {
    if (KeyBusyTime > 0 || MainPage != PAGE_MAIN || !SettingsPage) return;
    SettingsPage->Open();
    MainPage = PAGE_SETTINGS;
    KeyBusyTime = 0.3f;
}

void MenuScript::OnSettingsClosed() {
    // The page stored its choices itself; the main panel's switches show them again, and the
    // menu's own copy of them must not write the old ones back later.
    FreeTilesShown = world().settings().GetInt(keys::FreeTilesPlain()) != 1;
    SetSoundStatus();
    SetFreeTilesStatus();
    MainPage = PAGE_MAIN;
    KeyBusyTime = 0.3f;
    CheckRayTime = 0.3f;
}

// Splits rei into two bits: the low one is the difficulty, the high one selects random play. For
// example, 2 gives SelDiff 0 and SelRandom 1 and goes to GotoPlay, while 1 gives SelDiff 1 and
// SelRandom 0 and opens the level select.
void MenuScript::OnButtonPlay(int rei) {
    if (KeyBusyTime > 0 || MainPage != PAGE_SUB) return;
    if (rei < 0 || rei > 3) return;
    SelProgress = -1;
    SelDiff = rei & 1;
    SelRandom = rei >> 1;
    if (SelRandom == 0) GotoLevel();
    else GotoPlay();
    // Must follow the scene change: GotoLevel and GotoPlay return early while KeyBusyTime is above
    // zero, so locking first would cancel them. It also lengthens the 0.5 seconds they set.
    KeyBusyTime = 1.2f;
}

// The saved-games panel stands alone on the page: the mode buttons beneath it are hidden
// while it shows (a finger cannot reach them through the shade anyway, and half-seen they
// look pressable), and come back as they were.
void MenuScript::ShowProgressDialog(bool shown) {
    SetShown(ProgressDialogObject, shown);
    const engine::World& w = world();
    engine::GameObject* sub = w.Get(SubMenuObject);
    if (!w.Alive(ProgressDialogObject) || !sub) return;
    if (shown) {
        for (engine::GameObject* c : sub->children())
            if (!(c == ProgressDialogObject) && c->activeSelf()) {
                c->SetActive(false);
                HiddenUnderProgress.push_back(c);
            }
    } else {
        for (engine::ObjectRef held : HiddenUnderProgress)
            if (engine::GameObject* c = w.Get(held)) c->SetActive(true);
        HiddenUnderProgress.clear();
    }
}

void MenuScript::OnButtonLoad() {
    if (KeyBusyTime > 0 || MainPage != PAGE_SUB) return;
    ShowProgressDialog(true);
    MainPage = PAGE_PROGRESS;
    KeyBusyTime = 0.5f;
}

void MenuScript::OnButtonReturn() {
    if (KeyBusyTime > 0 || MainPage != PAGE_PROGRESS) return;
    ShowProgressDialog(false);
    MainPage = PAGE_SUB;
    KeyBusyTime = 0.3f;
}

void MenuScript::OnButtonBack() {
    if (KeyBusyTime > 0 || MainPage != PAGE_SUB) return;
    ShowMainPage();
    KeyBusyTime = 0.3f;
}

void MenuScript::OnButtonTest() { InitTestProgressStatus(); }

void MenuScript::GotoLevel() {
    if (KeyBusyTime > 0) return;
    KeyBusyTime = 0.5f;
    WriteSetting();
    SelLevelPage = 0;
    // Clears a choice that GotoContinue may have left in the shared state.
    SelContinue = false;
    world().LoadScene("Level");
}

void MenuScript::GotoPlay() {
    if (KeyBusyTime > 0) return;
    KeyBusyTime = 0.5f;
    StartScriptState::InterstitialShowFlag = true;
    SelContinue = false;
    // Random play draws from the fixed levels and the random-only ones of the difficulty.
    int n = SelDiff == 0 ? DefMaxLevel[0] + DefMaxLevel[2] : DefMaxLevel[1] + DefMaxLevel[3];
    // With no levels at all the index falls back to 0 instead of drawing from an empty range.
    SelLevel = n > 0 ? world().random.Range(0, n) : 0;
    WriteSetting();
    world().LoadScene("MainGame_UnderSea");
}

// Differs from GotoPlay in setting SelContinue and leaving SelLevel as it stands. The argument is
// ignored.
void MenuScript::GotoContinue(int /*ret*/) {
    if (KeyBusyTime > 0) return;
    KeyBusyTime = 0.5f;
    StartScriptState::InterstitialShowFlag = true;
    SelContinue = true;
    WriteSetting();
    world().LoadScene("MainGame_UnderSea");
}
