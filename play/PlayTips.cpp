// The tips panel of the first games and the tile-style panel (one slot per shape group).
#include "play/PlayScript.h"

#include "play/UiPlace.h"
#include "state/Catalogue.h"
#include "state/SavedKeys.h"

#include "engine/UiKit.h"
#include "engine/World.h"

#include <algorithm>

namespace {

// Runs two HUD panels for PlayScript: the tips card and the strip of shape slots. The tips card is
// shown or removed at the start, then counted down until time or play ends it, and that end is
// stored in the settings. The strip is driven by CardStyleStatus, which the BoardEvents handlers
// set and CheckFishStyle consumes: a new level binds the slots and fills them, while a pair or a
// focus change only refills them. Binding has to come first, because filling uses the object
// references and component pointers it stores.
const std::string kCanvas = "UiPanel/MenuPanel/Canvas/";
const std::string kStylesPanel = kCanvas + "FishStyles";
const std::string kIconRoot = "PlayUi/Styles/";
// Upper bound for the slot loops; it must stay within the ten entries of the FishStyle arrays.
constexpr int kSlots = 7;
const glm::vec4 kTextGrey{0.9f, 0.9f, 0.9f, 1.0f};
const glm::vec4 kTextCurrent{1.0f, 1.0f, 0.0f, 1.0f};

std::string IconName(int number) { return (number < 10 ? "mjaq_0" : "mjaq_") + std::to_string(number); }

// Ids 1 to 51 map to their own icon, and 52 to 55 wrap round to the first four: 53 gives 53 - 51 =
// 2, so "mjaq_02". Id 0 shares icon 1, which makes it usable as the fallback entry.
std::array<std::string, 56> MakeIconTable() {
    std::array<std::string, 56> t;
    t[0] = IconName(1);
    for (int id = 1; id <= 51; ++id) t[static_cast<size_t>(id)] = IconName(id);
    for (int id = 52; id <= 55; ++id) t[static_cast<size_t>(id)] = IconName(id - 51);
    return t;
}

// Accepts null. Alive is tested before the object is read, and an object already waiting to be
// destroyed is not destroyed again.
void Remove(engine::World& w, engine::GameObject* o) {
    if (o && w.Alive(o) && !o->destroyPending()) w.Destroy(o);
}

}  // namespace

const std::array<std::string, 56> PlayScript::FishStyleDefbuf = MakeIconTable();

void PlayScript::InitTipsShow() {
    TipsShowCount = world().settings().GetInt(keys::TipsShowCount());
    // A demo shows the game, not its lessons; the player's first game still has them.
    if (TipsShowCount == keys::kTipsDismissed || MenuScriptState::DemoRun) {
        // Returns without storing anything, so a demo does not use up the player's tips.
        InitTipsPanel(-1);
        return;
    }
    InitTipsPanel(0);
    TipsShowTime = 25.0f;
    CheckTipsShowFlag = true;
}

// A negative value removes the panel and clears the reference; any other value shows it. The scene
// may have no such panel, and TipsPanel is then empty.
void PlayScript::InitTipsPanel(int rei) {
    engine::World& w = world();
    engine::GameObject* panel = w.Find(kCanvas + "TipsPanel");
    if (rei < 0) {
        Remove(w, panel);
        TipsPanel = {};
        return;
    }
    TipsPanel = panel;
    if (!panel) return;
    play::SetPanelShown(panel, true);
}

void PlayScript::CheckTipsShow(float dtime) {
    if (!CheckTipsShowFlag || TipsShowCount == keys::kTipsDismissed) return;
    // The tips' time counts while the board can be seen: from the build on, never under an
    // advert or a pause.
    if (RunStep >= 2010 && !PlayHeld()) TipsShowTime -= dtime;
    // The tips end at whichever comes first: the 25 seconds run out, or the pair count reaches 2.
    if (TipsShowTime > 0.0f && MakeCubeState::SeledPairCount < 2) return;
    CheckTipsShowFlag = false;
    TipsShowCount = keys::kTipsDismissed;
    // Stored so that InitTipsShow removes the panel at the next start instead of showing it.
    world().settings().SetInt(keys::TipsShowCount(), keys::kTipsDismissed);
    Remove(world(), world().Get(TipsPanel));
    TipsPanel = {};
}

void PlayScript::InitMenuFishStylePanel0() {
    play::SetPanelShown(world().Find(kStylesPanel), false);
}

void PlayScript::CheckFishStyle() {
    if (CardStyleStatus == 1) {
        // Status 3 means nothing is pending. Setting it here also keeps the second test from
        // filling the slots twice in one call.
        CardStyleStatus = 3;
        InitMenuFishStylePanel();
        SetGuiFishStyleVal();
    }
    if (CardStyleStatus == 2) {
        CardStyleStatus = 3;
        SetGuiFishStyleVal();
    }
}

void PlayScript::InitMenuFishStylePanel() {
    engine::World& w = world();
    engine::GameObject* panel = w.Find(kStylesPanel);
    // Clamped so that a level with more shapes than slots cannot run past the strip, nor a
    // negative count reach the loops.
    int n = std::clamp(MakeCubeState::CardStyleMax, 0, kSlots);
    for (int i = 0; i < n; ++i) {
        auto k = static_cast<size_t>(i);
        engine::GameObject* slot = w.Find(kStylesPanel + "/FishStyle" + std::to_string(i));
        FishStyleObj[k] = slot;
        FishStyleImg[k] = slot ? slot->GetComponent<engine::Image>() : nullptr;
        // Cleared before the slot is checked, so nothing from an earlier level stays bound when a
        // slot or one of its children is missing.
        FishTickObj[k] = {};
        FishStyleText[k] = nullptr;
        if (!slot) continue;
        slot->SetActive(true);
        if (FishStyleImg[k]) FishStyleImg[k]->picture = w.resources.GetPicture(kIconRoot + FishStyleDefbuf[0]);
        for (engine::GameObject* child : slot->children()) {
            if (child->name == "TickImage" && FishTickObj[k].empty()) {
                FishTickObj[k] = child;
                child->SetActive(false);
            } else if (child->name == "Text" && !FishStyleText[k]) {
                FishStyleText[k] = child->GetComponent<engine::Text>();
                if (FishStyleText[k]) {
                    FishStyleText[k]->text.clear();
                    FishStyleText[k]->color = kTextGrey;
                }
            }
        }
        // Reached only after a slot was found, so with no shapes the strip keeps the hidden state
        // it was given before.
        play::SetPanelShown(panel, true);
    }
    // Slots past the level's shapes are switched off: with 5 shapes, FishStyle5 and FishStyle6.
    for (int i = std::max(n, 0); i < kSlots; ++i)
        if (engine::GameObject* slot = w.Find(kStylesPanel + "/FishStyle" + std::to_string(i))) slot->SetActive(false);
}

void PlayScript::SetGuiFishStyleVal() {
    engine::World& w = world();
    int n = std::clamp(MakeCubeState::CardStyleMax, 0, kSlots);
    for (int i = 0; i < n; ++i) {
        auto k = static_cast<size_t>(i);
        int id = MakeCubeState::EveryCardStyleId[k];
        // A shape id outside the icon table shows the first icon.
        const std::string& icon = FishStyleDefbuf[id >= 0 && id < static_cast<int>(FishStyleDefbuf.size())
                                                      ? static_cast<size_t>(id)
                                                      : 0];
        if (FishStyleImg[k]) FishStyleImg[k]->picture = w.resources.GetPicture(kIconRoot + icon);
        int left = MakeCubeState::EveryCardAmount[k];
        if (FishStyleText[k]) {
            FishStyleText[k]->text = std::to_string(left);
            FishStyleText[k]->color = i == MakeCubeState::TouchLocShape ? kTextCurrent : kTextGrey;
        }
        // The tick marks a shape with no tiles left.
        if (engine::GameObject* tick = w.Get(FishTickObj[k])) tick->SetActive(left == 0);
        // A screen reader names the slot by its shape and its tiles, not by the count alone.
        if (engine::GameObject* slot = w.Get(FishStyleObj[k]))
            if (auto* b = slot->GetComponent<engine::Button>()) {
                // Slots count from 0 but are spoken from 1, and the tile count is filled in as a
                // second step: slot 2 with 6 tiles, out of focus, reads "Shape 3: 6 tiles left" in
                // English.
                const std::string shape = i == MakeCubeState::TouchLocShape ? TrFill("Shape %d, in focus: %s tiles left", i + 1)
                                                                            : TrFill("Shape %d: %s tiles left", i + 1);
                b->spokenName = catalogue::Fill(shape, std::to_string(left));
            }
    }
}
