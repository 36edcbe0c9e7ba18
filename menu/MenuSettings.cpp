// The menu's stored settings (tile theme, sound, free tiles shown) and the controls that
// show them.
#include "menu/MenuScript.h"

#include "engine/UI.h"
#include "engine/World.h"
#include "menu/MenuUi.h"
#include "state/SavedKeys.h"
#include "state/Themes.h"


// Sound and free tiles are stored as "off" flags: 1 means off, and any other number, 0 included,
// reads as on. WriteSetting applies the same inversion, so the two must change together.
void MenuScript::ReadSetting() {
    engine::SettingsStore& s = world().settings();
    SelStyle = themes::Clamp(s.GetInt(keys::SelStyle()));
    SelSound = s.GetInt(keys::SelSound()) != 1;
    FreeTilesShown = s.GetInt(keys::FreeTilesPlain()) != 1;
}

// Called as soon as a setting changes, not only when the menu hands over to another scene:
// a player who changes the theme and then quits from the menu keeps the change.
void MenuScript::WriteSetting() {
    // Only a button handler raises the flag, so scene changes from an untouched menu write
    // nothing. It is not lowered here: after one change, later calls store all three values again.
    if (!ChangeSettingFlag) return;
    engine::SettingsStore& s = world().settings();
    // Lives until the function returns, so it spans the three writes below.
    engine::SettingsStore::Batch batch(s);
    s.SetInt(keys::SelSound(), SelSound ? 0 : 1);
    s.SetInt(keys::SelStyle(), SelStyle);
    s.SetInt(keys::FreeTilesPlain(), FreeTilesShown ? 0 : 1);
}

void MenuScript::SetFreeTilesStatus() {
    SetShown(PbObjFreeTilesOn, FreeTilesShown);
    SetShown(PbObjFreeTilesOff, !FreeTilesShown);
}

// One frame marks the chosen theme by moving onto its button. The code is clamped again because
// OnButtonStyle stores its argument unchecked and the value indexes PbObjStyle.
void MenuScript::SetStyleStatus() {
    menu::MoveOnto(world().Get(SelObjStyleFrame), world().Get(PbObjStyle[static_cast<std::size_t>(themes::Clamp(SelStyle))]));
}

void MenuScript::SetSoundStatus() {
    SetShown(PbObjSoundOn, SelSound);
    SetShown(PbObjSoundOff, !SelSound);
    world().log.Write(std::string("SelSound ") + (SelSound ? "true" : "false"));
}

// Start calls this after ReadSetting, because the status calls below show the values just read,
// and before it hides PbObjMenuContinue, which is looked up here.
void MenuScript::InitMenuObject() {
    engine::World& w = world();
    const std::string style = "MenuGroup/Canvas/MainPanel/StylePanel/";
    const std::string fun = "MenuGroup/Canvas/MainPanel/FunPanel/";
    MainMenuObject = w.Find("MenuGroup/Canvas/MainPanel");
    SubMenuObject = w.Find("MenuGroup/Canvas/SubPanel");
    PbObjMenuContinue = w.Find("MenuGroup/Canvas/SubPanel/PbLoad");
    HelpDialogObject = w.Find("MenuGroup/Canvas/MainPanel/HelpImage");
    for (int code = 0; code < themes::kCount; ++code)
        PbObjStyle[static_cast<std::size_t>(code)] = w.Find(style + themes::Get(code).button);
    SelObjStyleFrame = w.Find(style + "SelStyleFrame");
    PbObjSoundOn = w.Find(fun + "PbSounfOn");
    PbObjSoundOff = w.Find(fun + "PbSounfOff");
    PbObjFreeTilesOn = w.Find("MenuGroup/Canvas/MainPanel/FreeTilesPanel/PbFreeTilesOn");
    PbObjFreeTilesOff = w.Find("MenuGroup/Canvas/MainPanel/FreeTilesPanel/PbFreeTilesOff");
    ProgressDialogObject = w.Find("MenuGroup/Canvas/SubPanel/ProgressPanel");

    // The panels end up matching PAGE_MAIN, the page Start sets.
    SetShown(HelpDialogObject, false);
    SetStyleStatus();
    SetSoundStatus();
    SetFreeTilesStatus();
    SetShown(ProgressDialogObject, false);
    SetShown(MainMenuObject, true);
    SetShown(SubMenuObject, false);
}
