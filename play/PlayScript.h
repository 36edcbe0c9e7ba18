// PlayScript: the controller of the game scene.
//
// It runs the start sequence of a level (new or continued), keeps the play clock, turns
// the player's input into camera commands and named messages for the board object
// "Scripts", keeps the HUD current, plays the sounds that the board and the controller
// request, stores the records at the end of a level and shows the final dialog. It never
// calls the board: everything goes through named messages and the cross-scene values.
//
// One class spread over files by concern: PlayController.cpp (start, step machine, clock,
// saved-game reader, final dialog), PlayInput.cpp, PlayHud.cpp, PlayRecords.cpp,
// PlayTips.cpp (tips and the tile-style panel). The saved-game slot itself is read and
// written by state/SavedGame.
#pragma once

#include "engine/Audio.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/KeyFocus.h"
#include "engine/UI.h"
#include "play/TileCursor.h"
#include "state/CrossScene.h"
#include "state/BoardEvents.h"
#include "state/Sounds.h"

#include <glm/glm.hpp>

#include <array>
#include <string>

namespace settingspage {
class Page;
}

class PlayScript : public engine::Component, public BoardEvents, public PlayScriptState {
public:
    // What the board tells the play screen (BoardEvents): the group panel is refreshed after
    // a build, a pair, a focus move; a sound wanted waits in PlayAudioIndex for the sound.
    void LevelBuilt() override { CardStyleStatus = 1; }
    void PairTaken(int, int) override { CardStyleStatus = 2; }
    void SoundWanted(int id) override { PlayAudioIndex = id; }
    void FocusChanged(int) override { CardStyleStatus = 2; }
    void OnDestroy() override;

    // The opening shot's swing, in degrees: two seconds at 90 a second.
    static constexpr float kOpeningTurn = 180.0f;
    // Deferred button requests (values of SelMenuFunction); MenuExit + 1 marks an exit
    // already handed to the board.
    static constexpr int MenuReshuffle = 5;
    static constexpr int MenuPlayAgain = 10;
    static constexpr int MenuNextLevel = 11;
    static constexpr int MenuExit = 90;

    // Pinch bounds of the zoom distance.
    static constexpr float ZoomInLimit = 15.0f;
    static constexpr float ZoomOutLimit = 120.0f;

    // Engine hooks: Start sets the scene up, Update runs the step machine, OnGUI polls
    // input and refreshes the HUD (it runs several times a frame).
    void Start() override;
    void Update() override;
    void OnGUI() override;
    // The application going to the background (focus lost, a phone's pause) holds the clock
    // and, in a running level, shows the pause panel to come back to.
    void OnApplicationPause(bool paused) override;

    // Saved game and final dialog.
    bool ReadProgress();
    void ReadProgressPath(int slot);
    void InitFinalDialog();
    void ShowFinalDialog();
    void CreateExpFinal();
    // The end of the level: the record, and the slot this game was saved in emptied.
    void RecordFinish();
    // The last pair is gone, whether or not the board has raised its final flag yet.
    bool LevelCleared() const;

    // Input: the four checks of the GUI pass and the per-frame smooth zoom.
    void CheckKeyboard();
    void Checkray();
    bool CheckRayed();
    // A press whose ray meets a tile (and not the HUD's corner).
    bool PressOnTile();
    void CheckMouse();
    void CheckTouch();
    void UpdateSmoothZoom(float dtime);
    // A tap that hit no tile: the second of two quick ones on the water frames the group again.
    void WaterTap();
    // Keyboard play: the tile cursor (arrows, Return or Space), Shift with an arrow turns
    // the camera a step, Shift+Tab goes back to the group before.
    play::TileCursor Cursor;
    void TurnCameraByKey(engine::Way way);
    int PreviousGroupWithTiles() const;
    long long CursorKeyFrame = -1;  // the frame whose cursor keys were taken

    // HUD, button states and sounds.
    void InitMenuPanel();
    void ShowUI_OneTime();
    void ShowUI();
    void SetHintButtonValue();
    void SetHintButtonStatus(bool flag);
    void SetNextShapeButtonStatus(bool flag);
    void CheckPlaySound();

    // Button handlers, bound by the scene.
    void OnButtonAgain();
    void OnButtonNextLevel();
    // The fixed-sequence level after this one, when it exists and is open; else -1.
    int NextOpenLevel() const;
    void OnButtonExit();
    void OnButtonNextShape();
    void OnButtonSelShape(int rei);
    void OnButtonHint();
    void OnButtonReshuffle();
    void OnButtonUndo();
    void OnButtonRedo();
    // Undo and redo are clickable only while the board says there is a pair for them.
    void RefreshUndoButtons();
    // The one-time notes: undo the first time there is a pair to undo, the hint allowance
    // the first time the hints run out; each shown once per player (a stored key).
    void CheckNotes(float dtime);
    void ShowNote(const std::string& text);
    // Debug builds put the level's build problems on the note card as they appear, so
    // broken content is seen at once and not only in the log.
    void ShowBuildProblems();
    std::string shownProblems_;
    // The pause control (and P or Escape in a level): the clock and the input stop, the
    // faces are covered and a panel offers Resume and Menu (which saves as Exit does).
    void OnButtonPause();
    void OnButtonResume();
    // The pause panel's Settings: the one settings page, over the panel (Escape closes it).
    void OnButtonSettings();
    settingspage::Page* SettingsPage = nullptr;  // set by the scene
    void SetGamePaused(bool paused);
    // "Deal 4F7K-2Q" for a random level's deal, empty for any other game.
    std::string DealLabel() const;
    // True while play stands still: paused by the player or the application, or under a
    // full-screen advert. The clock does not run and the board takes no input meanwhile.
    bool PlayHeld() const { return GamePaused || AppPaused || AdvertShown; }

    // What is said for a player who cannot see the board (play/PlayAnnounce.cpp): a pair
    // taken or put back, with the pairs left and those free in the shape in focus, a new
    // shape in focus, a shape dealt anew, and the finish with its time.
    void AnnouncePlay(float dtime);
    // A reshuffle asked for: said once the board has dealt and counted.
    void AnnounceDealt();
    static std::string PairSentence(bool taken, int tilesLeft, int tilesInShape, int freePairs);
    static std::string FocusSentence(int slot, int tilesInShape, int freePairs);
    std::string FinishSentence() const;
    struct PlayNews {
        enum Pair { None, Taken, PutBack } pair = None;
        bool focus = false, dealt = false;
        float time = -1.0f;  // seconds until it is said; negative: nothing to say
    } News;
    int SaidTiles = -1, SaidFocus = -1, SaidFree = -1;
    static constexpr float kNewsDelay = 0.1f;

    // Records: best time, clear counts and the progress through the fixed levels.
    void ReadRecord(int ret, int rel);
    void WriteRecord(int red, int rel, float val);
    // "mm:ss" with whole minutes (100 minutes read "100"), after rounding to milliseconds.
    static std::string FormatTime(float seconds);

    // Tips panel and tile-style panel.
    void InitTipsShow();
    void InitTipsPanel(int rei);
    void CheckTipsShow(float dtime);
    void InitMenuFishStylePanel0();
    void CheckFishStyle();
    void InitMenuFishStylePanel();
    void SetGuiFishStyleVal();

    // --- Controller ---
    int RunStep = 1000;
    float StepCount = 0.015f;
    int SelMenuFunction = 0;
    float KeyBusyTime = 0.5f;
    float BusyTime = 0.5f;
    bool StartRunFlag = false;
    float StartRunTime = 0.0f;
    float RecordLastTime = 0.0f;
    int SelLevel = 0, SelDiff = 0, SelRandom = 0;
    engine::ObjectRef CubeManager;
    float RateWH = 16.0f / 9.0f;
    std::string Langauge;
    engine::ObjectRef FinalDialogObject;
    engine::Text* ObjTextFinal = nullptr;
    std::string FinalTimeFormatted = "00:00";
    engine::ObjectRef SeledExpFinal0;
    engine::ObjectRef SeledExpFinal1;
    engine::ObjectRef PauseDialogObject;  // "UiPanel/PausePanel"
    bool GamePaused = false;
    bool AppPaused = false;
    bool AdvertShown = false;   // a full-screen advert covers the game (read every frame)

    // --- Input ---
    bool MouseDownFlag = false;
    bool MoveingFlag = false;
    // A release that came while the press lock ran, taken when the lock runs out.
    bool ReleasePending = false;
    float MoveTime = 0.0f;
    float MoveEnableVal = 0.75f;
    float MouseMoveRate = 720.0f / 1280.0f;
    float MouseMoveScale = 1.0f;
    float CheckRayTime = 0.0f;
    float CheckTouchTime = 0.0f;
    float CheckTouchTime1 = 3.0f;
    bool ScrZoom = false;
    float ScrTouchDistanceo = 0.0f;
    float SmoothZoomTime = 0.0f;
    int SmoothZoomIdx = 0;
    // A trigger's zoom asked for in this frame's GUI pass (which runs more than once a
    // frame), in 60ths of the smooth zoom, positive in; taken once by the next update.
    float PadZoomSixtieths = 0.0f;
    glm::vec3 PanelLimitPos{0.0f, 999999.0f, 0.0f};
    engine::Camera* _camPlayer = nullptr;
    float _fDistance = 2000.0f;
    // The rig's framing of the group in focus (absent in a scene without it: the zoom then
    // keeps its fixed bounds). A second tap on the water within kWaterDoubleTap seconds and
    // kWaterDoubleTapPixels of the first frames the group again.
    class CameraFramer* Framer = nullptr;
    float StartZoomGoal = 0.0f;
    float WaterTapTime = -100.0f;
    glm::vec2 WaterTapPos{0.0f};
    float TileTapTime = -100.0f;  // the last tap on a tile, for a double tap on the shape
    glm::vec2 TileTapPos{0.0f};
    // When the pointer last moved enough to turn the camera (engine time).
    float LastTurnMoveTime = 0.0f;
    static constexpr float kWaterDoubleTap = 0.45f;
    static constexpr float kWaterDoubleTapPixels = 60.0f;
    static constexpr float kStillStopsTurn = 0.1f;
    // Zoom bounds: the framing's when there is one, else the fixed ones.
    float ZoomNearest(bool pinch) const;
    float ZoomFarthest(bool pinch) const;

    // --- HUD ---
    engine::Button* ObjHintButton = nullptr;
    engine::Button* ObjNextShapeButton = nullptr;
    engine::Text* ObjTextMessage = nullptr;
    int ShownSaveFault = 0;  // the failed save the notice line says, 0 while it is hidden
    engine::Text* ObjTextLevel = nullptr;
    engine::Text* ObjTextTiles = nullptr;
    engine::Text* ObjTextTime = nullptr;
    engine::Text* ObjTextBest = nullptr;
    engine::Text* ObjTextHint = nullptr;
    engine::Text* ObjTextReshuffle = nullptr;
    int HintCounto = -1;
    engine::Button* ObjUndoButton = nullptr;
    engine::Button* ObjRedoButton = nullptr;
    engine::ObjectRef NoteObject;
    float NoteTime = -1.0f;
    static constexpr float kNoteSeconds = 7.0f;
    // Whether each one-time note was ever shown, read from the store once a level: the store
    // answers with a query, and the notes are looked at every frame.
    bool NotesRead = false;
    bool UndoNoteShown = false;
    bool HintNoteShown = false;
    engine::AudioClip* AudioPaired = nullptr;
    engine::AudioClip* AudioDick = nullptr;
    engine::AudioClip* AudioReshuffle = nullptr;
    engine::AudioClip* AudioCompleted = nullptr;
    engine::AudioClip* AudioGameOver = nullptr;
    engine::AudioClip* AudioGood = nullptr;
    engine::AudioClip* AudioFail = nullptr;
    engine::AudioClip* AudioStart = nullptr;
    engine::AudioClip* AudioHint = nullptr;
    engine::AudioClip* AudioNoPair = nullptr;
    engine::AudioClip* AudioChange = nullptr;
    engine::AudioClip* AudioFinalOne = nullptr;
    // The field that holds the clip of a sound id (state/Sounds.h), nullptr for none.
    using ClipSlot = engine::AudioClip* PlayScript::*;
    static ClipSlot ClipField(int id);

    // --- Records ---
    float RecordTime = 0.0f;
    std::string RecordTimeFormatted = "00:00";
    // What the final dialog tells: a finish that beat an earlier best, and that best.
    bool FinalNewBest = false;
    float FinalPreviousBest = 0.0f;

    // --- Tips and tile-style panel ---
    engine::ObjectRef TipsPanel;
    int TipsShowCount = 0;
    float TipsShowTime = 25.0f;
    bool CheckTipsShowFlag = false;
    std::array<engine::ObjectRef, 10> FishStyleObj{};
    std::array<engine::ObjectRef, 10> FishTickObj{};
    std::array<engine::Image*, 10> FishStyleImg{};
    std::array<engine::Text*, 10> FishStyleText{};
    // Icon name under "PlayUi/Styles/" by shape id.
    static const std::array<std::string, 56> FishStyleDefbuf;

private:
    // The board on "Scripts", told to report to this screen when first found; nullptr
    // when there is none (no error).
    BoardControl* BoardLink();
    BoardControl* board_ = nullptr;
    engine::AudioClip* ClipFor(int id) const;
    void RunStepMachine();
    // The opening shot under calm motion: a cut to its last view (kOpeningTurn round).
    void CalmOpening();
    // P and Escape pause and resume; they work while the rest of the input is held.
    void CheckPauseKeys();
    // Forgets the press under way and stops a turn, when input stops in the middle of one.
    void DropPress();
    void RunStep1000();
    void SetAllowances();
};
