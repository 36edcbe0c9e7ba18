// The menu scene's component: the main panel (title, help, tile theme, sound), the sub panel
// (four game modes and continue) and the saved-games list over it.
//
// It reads the two stored settings on every arrival and writes them only when one was
// changed and the menu hands over to another scene. The player's choice goes into the
// cross-scene state it inherits; advert requests go to the start-up component's flags.
// Code by concern: MenuScript.cpp (pages, buttons, scene changes), MenuSettings.cpp
// (settings and their controls), MenuProgress.cpp (the saved-games list).
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "state/CrossScene.h"
#include "state/Themes.h"

#include <array>
#include <vector>
#include <string>

namespace engine {
class GameObject;
}
namespace settingspage {
class Page;
}

class MenuScript : public engine::Component, public MenuScriptState {
public:
    // Pages (MainPage).
    static constexpr int PAGE_MAIN = 0;
    static constexpr int PAGE_SUB = 10;
    static constexpr int PAGE_PROGRESS = 20;
    static constexpr int PAGE_HELP = 30;
    static constexpr int PAGE_SETTINGS = 40;  // main panel with the settings page over it
    static constexpr int PbProgressMax = 5;

    int MainPage = PAGE_MAIN;
    float KeyBusyTime = 0.0f;   // button lock-out
    float CheckRayTime = 0.0f;  // lock-out of the Escape and tap polling
    bool ChangeSettingFlag = false;
    int RecordLastCheck = 0;    // saved games found on arrival
    std::string Langauge;

    engine::ObjectRef MainMenuObject;
    engine::ObjectRef SubMenuObject;
    engine::ObjectRef PbObjMenuContinue;
    engine::ObjectRef HelpDialogObject;
    std::array<engine::ObjectRef, themes::kCount> PbObjStyle;  // a theme's button, by its code
    engine::ObjectRef SelObjStyleFrame;
    engine::ObjectRef PbObjSoundOn;
    engine::ObjectRef PbObjSoundOff;
    engine::ObjectRef PbObjFreeTilesOn;
    engine::ObjectRef PbObjFreeTilesOff;
    bool FreeTilesShown = true;  // "Show free tiles", kept in the store only
    engine::ObjectRef ProgressDialogObject;

    // The saved-games list, one entry per row of the sorted list.
    std::array<int, PbProgressMax> ProgressIdx{};
    std::array<int, PbProgressMax> ProgressDateYY{}, ProgressDateMM{}, ProgressDateDD{};
    std::array<int, PbProgressMax> ProgressTimeHH{}, ProgressTimeMM{}, ProgressTimeSS{};
    std::array<int, PbProgressMax> ProgressRegSelDiff{}, ProgressRegSelRandom{}, ProgressRegSelLevel{};
    std::array<std::string, PbProgressMax> ProgressStr0, ProgressStr1;
    std::array<engine::ObjectRef, PbProgressMax> PbProgressObject{};

    void Start() override;
    void Update() override;

    // Buttons; each does nothing while KeyBusyTime > 0 or on another page.
    void OnButtonToSub();
    void OnButtonHelp();
    // Closes the help picture (a tap anywhere, Escape, or Return on its catcher).
    void CloseHelp();
    void OnButtonStyle(int rei);
    void OnButtonSound(int rei);
    // Moves to the next language the game speaks, keeps the choice and builds the menu anew in it.
    void OnButtonLanguage();
    void OnButtonFreeTiles(bool shown);
    // The settings page over the main panel; when it closes the main panel shows its choices again.
    void OnButtonSettings();
    void OnSettingsClosed();
    settingspage::Page* SettingsPage = nullptr;  // set by the scene
    // Shows or hides the saved-games panel, and the page's buttons the other way.
    void ShowProgressDialog(bool shown);
    std::vector<engine::ObjectRef> HiddenUnderProgress;
    void OnButtonPlay(int rei);
    void OnButtonLoad();
    void OnButtonReturn();
    // The sub panel's on-screen back control: what Escape does there, for players without a back key.
    void OnButtonBack();
    // Developer control: empties every saved-game slot (seen on the next arrival).
    void OnButtonTest();
    // The demo: the game plays a random level by itself (the demo button, or the menu left
    // alone for kIdleForDemo seconds); any input there brings the menu back.
    void OnButtonDemo();
    void StartDemo();
    static constexpr float kIdleForDemo = 30.0f;
    float IdleTime = 0.0f;

    // Scene changes.
    void GotoLevel();
    void GotoPlay();
    void GotoContinue(int ret);
    void ShowNotice();  // the store's line for the player, or none

    // Settings and the controls that show them.
    void ReadSetting();
    void WriteSetting();
    void SetStyleStatus();
    void SetSoundStatus();
    void SetFreeTilesStatus();
    void InitMenuObject();

    // The saved-games list.
    int CheckProgressStatus();
    void InitProgressMenuObject();
    bool CheckDataMore(int rea1, int rea2) const;
    void TaskProgressOnClick(const engine::GameObject* selected);
    void InitTestProgressStatus();

    // Per-frame Escape and tap polling.
    void Checkray();

private:
    // Shows or hides a held object, if it is still there.
    void SetShown(engine::ObjectRef o, bool shown) const;
    void SwapRows(int a, int b);
    void ShowMainPage();
};
