// The play HUD: finding and insetting its elements, the labels, the hint button, the
// button handlers and the sounds.
#include "play/PlayScript.h"

#include "play/UiPlace.h"
#include "state/Comfort.h"
#include "state/BoardMessages.h"
#include "state/DealCode.h"
#include "state/SavedKeys.h"
#include "state/SettingsPage.h"
#include "state/StoreNotice.h"

#include "engine/UiKit.h"
#include "engine/World.h"

#include <cstdint>
#include <string>

namespace {
// Ends in a slash so that an element's name can be appended directly. The names must match the
// objects that BuildHud creates; most look-ups below are stored and tested for null before use.
const std::string kCanvas = "UiPanel/MenuPanel/Canvas/";
}  // namespace

void PlayScript::InitMenuPanel() {
    engine::World& w = world();
    // The elements and their handlers are the HUD table's (play/HudTable.h), and their inset
    // on very wide phones the HUD layout's (HudLayout), laid again whenever the screen turns:
    // here are only the ones the play screen writes to.

    ObjHintButton = play::FindComponent<engine::Button>(w, kCanvas + "ButtonHint");
    ObjNextShapeButton = play::FindComponent<engine::Button>(w, kCanvas + "ButtonNextShape");
    ObjTextMessage = play::FindComponent<engine::Text>(w, kCanvas + "TextMessage");
    ObjTextHint = play::FindComponent<engine::Text>(w, kCanvas + "ButtonHint/Text");
    ObjTextReshuffle = play::FindComponent<engine::Text>(w, kCanvas + "ButtonReshuffle/Text");
    ObjTextLevel = play::FindComponent<engine::Text>(w, kCanvas + "TextLevel");
    ObjTextTiles = play::FindComponent<engine::Text>(w, kCanvas + "TextTiles");
    ObjTextTime = play::FindComponent<engine::Text>(w, kCanvas + "TextTime");
    ObjTextBest = play::FindComponent<engine::Text>(w, kCanvas + "TextBest");
    ObjUndoButton = play::FindComponent<engine::Button>(w, kCanvas + "ButtonUndo");
    ObjRedoButton = play::FindComponent<engine::Button>(w, kCanvas + "ButtonRedo");
    NoteObject = w.Find(kCanvas + "NoteCard");

    if (ObjTextHint) ObjTextHint->text = "a";
    if (ObjTextReshuffle) ObjTextReshuffle->text = "a";
    for (engine::Text* t : {ObjTextMessage, ObjTextLevel, ObjTextTiles, ObjTextTime, ObjTextBest})
        if (t) t->text.clear();

    PanelLimitPos = {0.0f, 999999.0f, 0.0f};
    if (engine::GameObject* limit = w.Find(kCanvas + "PanelLimit")) {
        glm::vec2 p = play::UiScreenPosition(limit);
        PanelLimitPos = {p.x, p.y, 0.0f};
    }
}

void PlayScript::ShowUI_OneTime() {
    if (ObjTextLevel) {
        std::string number = std::to_string(static_cast<std::int64_t>(SelLevel) + 1);
        // TRANSLATORS: the level shown in play; "R" marks a random level, %d is its number.
        const char* label = SelDiff == 0 ? (SelRandom != 0 ? Tr("R Easy: %d") : Tr("Easy: %d"))
                          : SelDiff == 1 ? (SelRandom != 0 ? Tr("R Hard: %d") : Tr("Hard: %d"))
                                         : (SelRandom != 0 ? "R : %d" : ": %d");
        ObjTextLevel->text = catalogue::Fill(label, number);
    }
    // No best yet reads as a dash, not as a blank that looks like a missing value.
    if (ObjTextBest) ObjTextBest->text = RecordTime >= 5.0f ? RecordTimeFormatted : "\u2014";
}

void PlayScript::ShowUI() {
    // While play is held the clock keeps the value it had (its start moves on meanwhile).
    if (GameOverType == 0 && !(StartRunFlag && PlayHeld())) {
        float elapsed = world().time.time - StartRunTime;
        // After 6000 s the clock stops rather than grow without bound.
        if (elapsed < 6000.0f) CurrentRunTime = elapsed + RecordLastTime;
    }
    FinalTimeFormatted = FormatTime(CurrentRunTime);
    if (ObjTextTime) ObjTextTime->text = FinalTimeFormatted;
    if (ObjTextTiles)
        ObjTextTiles->text = std::to_string(MakeCubeState::CardAmount) + "(" + std::to_string(EnPairCount) + ")";
    // A save that did not land is said until one does.
    if (MakeCubeState::SaveFault != ShownSaveFault) {
        ShownSaveFault = MakeCubeState::SaveFault;
        const std::string said = ShownSaveFault != 0 ? notice::SaveFailedText(ShownSaveFault) : "";
        if (auto* t = play::FindComponent<engine::Text>(world(), kCanvas + "SaveNotice/Text")) t->text = said;
        play::SetPanelShown(world().Find(kCanvas + "SaveNotice"), !said.empty());
        if (!said.empty()) world().log.Write("play notice: " + said);
    }
}

void PlayScript::SetHintButtonValue() {
    // HintCounto holds the value last shown, so the button and its text are touched just when the
    // count changes.
    if (HintCount == HintCounto) return;
    HintCounto = HintCount;
    SetHintButtonStatus(HintCount != 0);
    if (ObjTextHint) ObjTextHint->text = std::to_string(HintCount);
}

void PlayScript::SetHintButtonStatus(bool flag) {
    if (!ObjHintButton) return;
    ObjHintButton->interactable = flag;
    // A disabled button is still made active, so with no hints left it stays in view.
    ObjHintButton->gameObject()->SetActive(true);
}

void PlayScript::SetNextShapeButtonStatus(bool flag) {
    if (ObjNextShapeButton && !flag) ObjNextShapeButton->interactable = false;
}

// Returns a pointer to member rather than a clip, so the mapping needs no instance; ClipFor
// applies it to this object. None, kCount and unlisted values end in nullptr.
PlayScript::ClipSlot PlayScript::ClipField(int id) {
    // No default: a new sound id that has no field here is a compiler warning.
    switch (static_cast<sound::Id>(id)) {
        case sound::Paired: return &PlayScript::AudioPaired;
        case sound::Dick: return &PlayScript::AudioDick;
        case sound::Reshuffle: return &PlayScript::AudioReshuffle;
        case sound::Completed: return &PlayScript::AudioCompleted;
        case sound::GameOver: return &PlayScript::AudioGameOver;
        case sound::Good: return &PlayScript::AudioGood;
        case sound::Fail: return &PlayScript::AudioFail;
        case sound::Start: return &PlayScript::AudioStart;
        case sound::Hint: return &PlayScript::AudioHint;
        case sound::NoPair: return &PlayScript::AudioNoPair;
        case sound::Change: return &PlayScript::AudioChange;
        case sound::FinalOne: return &PlayScript::AudioFinalOne;
        case sound::None:
        case sound::kCount: break;
    }
    return nullptr;
}

engine::AudioClip* PlayScript::ClipFor(int id) const {
    const ClipSlot field = ClipField(id);
    return field ? this->*field : nullptr;
}

void PlayScript::CheckPlaySound() {
    // With the sound off the request stays pending: it plays once the sound is back on.
    if (!MenuScriptState::SelSound) return;
    const int id = PlayAudioIndex;
    const sound::Sound* request = sound::Playable(id);
    if (engine::AudioClip* clip = request ? ClipFor(id) : nullptr) {
        if (auto* source = gameObject()->GetComponent<engine::AudioSource>()) source->PlayOneShot(clip, request->volume);
    }
    // Cleared even when the clip or the AudioSource is missing, so a request that cannot play is
    // not tried again at each call. There is one slot: a newer request replaces a pending one.
    PlayAudioIndex = 0;
}

void PlayScript::OnButtonAgain() {
    // Set before the busy test, so even a refused click restarts the press lock that Checkray
    // counts down. That lock does not run down while KeyBusyTime is above zero, because Checkray
    // returns first.
    CheckRayTime = 0.25f;
    if (KeyBusyTime > 0.0f) return;
    SelMenuFunction = MenuPlayAgain;
    KeyBusyTime = 0.75f;
}

void PlayScript::OnButtonNextLevel() {
    CheckRayTime = 0.25f;
    // NextOpenLevel is negative for random play, after the last level and for a level not yet
    // unlocked, so the click is then ignored.
    if (KeyBusyTime > 0.0f || NextOpenLevel() < 0) return;
    SelMenuFunction = MenuNextLevel;
    KeyBusyTime = 0.75f;
}

void PlayScript::OnButtonExit() {
    // Tests neither StartRunFlag nor GameOverType, because the final dialog's Menu button calls
    // this too.
    if (KeyBusyTime > 0.0f) return;
    SelMenuFunction = MenuExit;
    KeyBusyTime = 1.75f;
}

void PlayScript::OnButtonNextShape() {
    if (!StartRunFlag || GameOverType > 0 || KeyBusyTime > 0.0f) return;
    CheckRayTime = 0.25f;
    KeyBusyTime = 0.35f;
    if (BoardControl* b = BoardLink()) b->FocusGroup(-1);
}

void PlayScript::OnButtonSelShape(int rei) {
    if (!StartRunFlag || GameOverType > 0 || KeyBusyTime > 0.0f) return;
    // Only slots of built groups are offered; the board indexes its group tables with it.
    if (rei < 0 || rei >= MakeCubeState::CardStyleMax) return;
    CheckRayTime = 0.25f;
    if (BoardControl* b = BoardLink()) b->FocusGroup(rei);
}

void PlayScript::OnButtonHint() {
    if (!StartRunFlag || GameOverType > 0 || MakeCubeState::CardSeledAmount == 0 || HintCount == 0) return;
    CheckRayTime = 0.25f;
    if (KeyBusyTime > 0.0f) return;
    KeyBusyTime = 0.35f;
    if (BoardControl* b = BoardLink()) b->ShowHint();
}

void PlayScript::OnButtonReshuffle() {
    if (!StartRunFlag || GameOverType > 0 || MakeCubeState::CardSeledAmount == 0) return;
    CheckRayTime = 0.25f;
    if (KeyBusyTime > 0.0f) return;
    SelMenuFunction = MenuReshuffle;
    KeyBusyTime = 1.75f;
}

void PlayScript::OnButtonUndo() {
    if (!StartRunFlag || GameOverType > 0 || GamePaused || AdvertShown) return;
    CheckRayTime = 0.25f;
    if (KeyBusyTime > 0.0f) return;
    KeyBusyTime = 0.35f;
    if (BoardControl* b = BoardLink()) b->Undo();
}

void PlayScript::OnButtonRedo() {
    if (!StartRunFlag || GameOverType > 0 || GamePaused || AdvertShown) return;
    CheckRayTime = 0.25f;
    if (KeyBusyTime > 0.0f) return;
    KeyBusyTime = 0.35f;
    if (BoardControl* b = BoardLink()) b->Redo();
}

void PlayScript::RefreshUndoButtons() {
    const bool playing = StartRunFlag && GameOverType <= 0;
    if (ObjUndoButton) ObjUndoButton->interactable = playing && MakeCubeState::UndoCount > 0;
    if (ObjRedoButton) ObjRedoButton->interactable = playing && MakeCubeState::RedoCount > 0;
}

void PlayScript::ShowNote(const std::string& text) {
    engine::GameObject* note = world().Get(NoteObject);
    if (!note) return;
    if (auto* t = play::FindComponent<engine::Text>(world(), kCanvas + "NoteCard/Text")) t->text = text;
    note->SetActive(true);
    NoteTime = kNoteSeconds;
}

void PlayScript::CheckNotes(float dtime) {
    if (NoteTime > 0.0f && !PlayHeld()) {
        NoteTime -= dtime;
        if (engine::GameObject* note = world().Get(NoteObject); NoteTime <= 0.0f && note) note->SetActive(false);
    }
    // A demo is nobody's first time, and it writes nothing.
    if (!StartRunFlag || GameOverType > 0 || MenuScriptState::DemoRun || NoteTime > 0.0f) return;
    engine::SettingsStore& store = world().settings();
    if (!NotesRead) {
        UndoNoteShown = store.GetInt(keys::UndoTipShown()) == 1;
        HintNoteShown = store.GetInt(keys::HintTipShown()) == 1;
        NotesRead = true;
    }
    if (MakeCubeState::UndoCount > 0 && !UndoNoteShown) {
        UndoNoteShown = true;
        store.SetInt(keys::UndoTipShown(), 1);
        ShowNote(Tr("Took the wrong pair? Undo puts it back (Ctrl+Z), Redo takes it again (Ctrl+Y)"));
    } else if (HintCount == 0 && !HintNoteShown) {
        HintNoteShown = true;
        store.SetInt(keys::HintTipShown(), 1);
        ShowNote(Tr("No hints left in this level. A level gives 5 hints (levels 1-10), 2 (11-50), then 1; "
                    "a random level 1"));
    }
}

void PlayScript::OnButtonPause() {
    if (!StartRunFlag || GameOverType > 0 || GamePaused || AdvertShown || KeyBusyTime > 0.0f) return;
    CheckRayTime = 0.25f;
    KeyBusyTime = 0.3f;
    SetGamePaused(true);
}

void PlayScript::OnButtonResume() {
    if (!GamePaused || KeyBusyTime > 0.0f) return;
    CheckRayTime = 0.25f;
    KeyBusyTime = 0.3f;
    SetGamePaused(false);
}

void PlayScript::OnButtonSettings() {
    if (!GamePaused || KeyBusyTime > 0.0f || !SettingsPage) return;
    KeyBusyTime = 0.3f;
    SettingsPage->Open();
}

void PlayScript::SetGamePaused(bool paused) {
    GamePaused = paused;
    if (!paused && SettingsPage) SettingsPage->Close();
    // The settings page, reached from the pause panel, may have changed the looks or the
    // motion: play goes on with them.
    if (!paused) comfort::Load(world());
    if (engine::GameObject* pause = world().Get(PauseDialogObject)) pause->SetActive(paused);
    if (auto* t = play::FindComponent<engine::Text>(world(), "UiPanel/PausePanel/Canvas/TextTime"))
        t->text = FinalTimeFormatted;
    if (auto* t = play::FindComponent<engine::Text>(world(), "UiPanel/PausePanel/Canvas/DealCode")) t->text = DealLabel();
    // The board covers the faces (a pause is no time to study them) and holds its timers.
    if (BoardControl* b = BoardLink()) b->SetPaused(paused);
    DropPress();
}

std::string PlayScript::DealLabel() const {
    if (MakeCubeState::DealSeed < 0 || SelRandom == 0) return "";
    const std::string code = EncodeDeal({SelDiff, SelLevel, MakeCubeState::DealSeed});
    return code.empty() ? "" : TrFill("Deal %s", code);
}
