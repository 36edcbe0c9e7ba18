// The board: builds the level the play screen asks for and keeps it.
//
// One component on the scene object "Scripts". A build reads the level record group by
// group (LevelReader), deals each group's faces, creates the group's roots and path, and
// creates one tile object per tile cell, entered in a dense board grid with its type and
// group. The play rules judge free tiles and pairs on that grid alone. The class is split
// over files by concern (MakeCube.cpp start-up, MakeCubeBuild.cpp tiles and grid,
// MakeCubeGroups.cpp roots and paths, MakeCubeFaces.cpp dealing and themes,
// MakeCubeFocus.cpp the focus tile list, MakeCubeStep.cpp the frame step); each group of
// fields below belongs to one of them. The rules themselves (grid, free rule, taps, pairs,
// undo, the tile string) are the plain model Board (board/Board.h); this component places
// the tiles in the world, maps a ray hit to a tile id and forwards to it. The play screen
// calls it through BoardControl and hears it through BoardEvents (state/BoardEvents.h);
// scripts and tests may still send the named messages of state/BoardMessages.h.
#pragma once

#include "board/Board.h"
#include "data/LevelReader.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "state/BoardEvents.h"
#include "state/CrossScene.h"
#include "state/FocusTiles.h"
#include "state/Themes.h"
#include "state/TileNames.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Camera;
class GameObject;
struct Material;
}  // namespace engine
class PathFollower;

class MakeCube : public engine::Component,
                 public BoardControl,
                 public FocusTileSource,
                 public MakeCubeState,
                 public LevelReader,
                 public TileNames {
public:
    // ---- the play screen's calls (BoardControl) ----
    void Listen(BoardEvents* listener) override;
    int TileIdOf(const engine::GameObject* hit) const override;
    void TapTile(int tile) override;
    void HoldShape() override;
    const std::vector<int>& FocusTileIds() const override { return board_.FocusTiles(); }
    const engine::GameObject* TileObjectOf(int tile) const override;
    int FaceOf(int tile) const override { return board_.TypeOf(tile); }
    bool IsFreeTile(int tile) const override { return board_.IsFree(tile); }
    void StartLevel(int level) override { Start0(level); }
    void ContinueLevel(int level) override { StartContinue(level); }
    void FocusGroup(int slot) override { FindShape(slot); }
    void ShowHint() override { SetHint(0); }
    void Reshuffle() override { SetReshuffle(0); }
    void Undo() override { Undo(0); }
    void Redo() override { Redo(0); }
    void SetPaused(bool paused) override { SetPause(paused ? 1 : 0); }
    void PreviewThemes(int tenths) override { SetChangeSprite(tenths); }
    void RequestExit() override;

    // The rules' model; tests and the bot read it.
    const Board& rules() const { return board_; }
    Board& rules() { return board_; }

    // ---- sizes and steps ----
    static constexpr int DefMaxAX = kBoardX;  // board grid, cells along X, Y (up), Z
    static constexpr int DefMaxAY = kBoardY;
    static constexpr int DefMaxAZ = kBoardZ;
    static constexpr int DefChildCubeObjectsObjMax = kTileSerials;  // 1570 tile serials
    static constexpr int kDeckMax = 500;         // TabDefBuf
    static constexpr int kMastSlots = 50;        // PjMastObj / MjMastObj
    static constexpr int kPathSlots = 40;        // PathScripts / PathSpeedOrg
    static constexpr int kSpaceSlots = 120;      // ObjMaterialSpace
    static constexpr int kRemovedSlots = 22;     // removal queue (slots 0-9 in use)
    static constexpr int TextureColorMax = 79;   // plain colours loaded
    static constexpr int kFaces = 34;
    static constexpr int kThemes = themes::kCount;  // the rows of state/ThemeTable.inc
    static constexpr float MasterStepX = 1.0f;
    float MasterStepY = 1.0f;
    float MasterStepZ = 1.0f;

    // ---- engine hooks (MakeCube.cpp) ----
    void Awake() override;
    void Start() override;
    void Update() override;
    // After every group has moved this frame: the hint markers catch up with their tiles.
    void LateUpdate() override;
    // "SetPause" (int, 1 paused, 0 playing), sent by the play screen's pause control: the
    // group in focus shows its plain colour and the frame step stands still meanwhile.
    void SetPause(int on);
    bool GamePaused = false;

    // ---- start-up and new game (MakeCube.cpp) ----
    // Allocates the grid and the per-tile tables once; safe to call again.
    void AllocateBoard();
    void FindSceneObjects();
    void Start0(int rel);
    // What a new game and a restore share: copy the player's choice, empty the grid, build
    // the level (dealing faces, or reading them from the tile string when restoring), and
    // create the markers and the radar.
    void BuildLevel(int rel, bool restoring);
    void InitRemovedCube();

    engine::ObjectRef MainCameraObject;  // "Cameras/FreeLookCameraRig"
    engine::ObjectRef MastTargetObj;     // the camera's target marker
    engine::ObjectRef MastObjects;       // parent of every group
    engine::ObjectRef PathObjects;       // parent of every path
    int SelDiff = 0;   // copies of the player's choice, taken at the build
    int SelStyle = 0;  // (SelRandom lives in LevelReader: it picks the table)
    int RunStep = 0;   // the frame step's state; 1000 after a build

    // Play state reset at start-up; the play rules own these.
    bool ProgressCheckFlag = false;
    std::vector<int> childPreRemovedCubeIdx;
    std::vector<float> childPreRemovedCubeTime;
    float FinalDelayTime = -1.0f;
    int SeledRunCount = -1;

    // ---- board grid (the model's, read here by cell) ----
    // The readers answer for any cell: outside the grid is an empty cell of no group.
    static bool InBoard(int x, int y, int z);
    static std::size_t CellIndex(int x, int y, int z);
    int GridIdx(int x, int y, int z) const { return board_.TileAt({x, y, z}); }
    int GridType(int x, int y, int z) const { return board_.TypeAt({x, y, z}); }
    int GridMastId(int x, int y, int z) const { return board_.GroupAt({x, y, z}); }
    void InitCubeValue();

    // ---- level build and tiles (MakeCubeBuild.cpp) ----
    int GetLevelBufferInfo(int rel, bool ReloadType);
    // The build proper, from the record in LevelBuffersTemps and the shapes already read.
    int BuildSelectedLevel(int rel, bool ReloadType);
    int PreCreateCube(int rei, bool ReLoadType);
    // Local position of a local cell; rez and check of the first are not used.
    float CaleLocPointX(int rex, int rez, int check) const;
    float CaleLocPointY(int rey) const;
    float CaleLocPointZ(int rez) const;

    // The build and the snapshot replay both walk LevelReader::GroupCells, so a serial
    // always lands on the same cell.
    static bool ValidGroupSlot(int rei);
    // Makes the tile object of serial on its cell (under its group's root) and enters it in
    // the grid: the build and undo both place tiles this way.
    engine::GameObject* PlaceTile(int rei, int serial, int type, const GroupCell& c);

    std::vector<engine::ObjectRef> childCubeObjects;  // by serial (TileObject reads it)
    int childCubeObjCount = 0;                        // next serial
    int MjMastObjAmount = 0;                          // group slots of the level

    // ---- groups and paths (MakeCubeGroups.cpp) ----
    void CreateMjMastObj(int rei);
    void SetMjMastObjRotate(int rei);
    glm::vec3 PathAnchor(int rei) const;
    static std::string PathResourceName(int set, int number);

    std::vector<engine::ObjectRef> PjMastObj;  // outer roots, travel along the path
    std::vector<engine::ObjectRef> MjMastObj;  // inner roots, hold the tiles
    // A group's roots by slot; nullptr for a slot out of range, not built, or gone.
    engine::GameObject* GroupRoot(int slot) const;
    engine::GameObject* GroupOuter(int slot) const;
    std::vector<PathFollower*> PathScripts;
    std::vector<float> PathSpeedOrg;

    // ---- faces and themes (MakeCubeFaces.cpp) ----
    static const std::array<int, kFaces + 1> TabDefInit;  // the 34 type codes, then 0
    static int FaceIndex(int code);  // position in TabDefInit, -1 when not a face
    static std::string FaceMaterialPath(int theme, int faceIndex);  // the theme table's (state/Themes.h)

    void SetLevel0(int amount);
    int ChangeCubeMaterial(int rei, int type);
    void CreateSpaceMaterial();
    // The plain colour of a colour number; numbers with no material show colour 0.
    engine::Material* SpaceMaterial(int colour) const;
    void RandomStartup();
    void SetChangeSprite(int rei);
    void UpdateChangeSprite(float dtime);

    // Face pictures upright. FaceTurns gives the quarter turn of each of a tile's six face
    // pictures (mesh face order) for a tile turned by tileRotation: a side shows its top
    // towards world up, a face lying flat shows its top pointing along view, the way the
    // camera looks when play starts (FaceView, taken at the build). OrientFaces puts a
    // group's tiles on the mesh copy whose pictures stand upright for the group's turn now;
    // it only looks at one tile while that turn has not changed.
    static std::array<int, 6> FaceTurns(const glm::quat& tileRotation, const glm::vec3& view);
    void OrientFaces(int rei, bool force);
    void TakeFaceView();
    glm::vec3 FaceView{0.0f, 0.0f, -1.0f};
    std::array<int, kMastSlots> FaceTurnCode{};

    std::vector<int> TabDefBuf;  // the dealt faces of the group being built
    int TabDefBufDealt = 0;      // entries of TabDefBuf that hold this group's faces
    engine::Material* ObjMaterialEdge = nullptr;
    // The settings page's face look (index marks, high contrast; board/FaceLook.h) the group
    // in focus was last shown in, -1 before any; the frame step shows it anew on a change.
    int FaceLookCode() const;
    void RefreshFaceLook();
    int FaceLookShown = -1;
    std::vector<engine::Material*> ObjMaterialSpace;
    int ChangeSpriteIdx = -1;
    float ChangeSpriteTime = 0.0f;
    float ChangeSpriteDefTime = 3.0f;

    // ---- focus tile list (MakeCubeFocus.cpp) ----
    // Lists the tiles of group rep for the model, in the order its root holds them.
    void GetUsedingObject(int rep);
    // FocusTileIds(): the tile ids of the group in focus (taken ones stay listed until the
    // focus moves).
    int FocusCount() const { return static_cast<int>(board_.FocusTiles().size()); }
    int SelectedCount() const { return board_.Selected() >= 0 ? 1 : 0; }  // 1 while a first tile waits

    // ---- frame step (MakeCubeStep.cpp) ----
    void FrameStep(float dt);

    // ---- selection markers and radar, made at every build (MakeCubePlayHooks.cpp) ----
    void CreateMaskCube();
    void InitRader();

    // ---- play rules (MakeCubeRules.cpp, MakeCubeSelect.cpp, MakeCubeEffects.cpp,
    //      MakeCubeHint.cpp, MakeCubeMotion.cpp, MakeCubeSnapshot.cpp, MakeCubeStep.cpp) ----
    // The rules work on the group in focus only and judge everything on the board grid.
    // A tile name from outside (a tap) is checked against the grid and the tile table before
    // anything changes; a tile object is reached only through TileObject, which finds
    // nothing once the tile is destroyed.
    void RegisterPlayMessages();  // the play rules' messages of state/BoardMessages.h
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Free-tile rule and pair count. CheckOneCanbeSelect: 0 free, -1 held along X, -2 held
    // along Z; cells outside the grid are open. CheckAllEnPair counts the pairs on offer in
    // the group in focus and keeps the first of them for the hint.
    int CheckOneCanbeSelect(int selx, int sely, int selz) const { return board_.HeldAt({selx, sely, selz}); }
    int CheckAllEnPair();
    int enPairHitX1 = -1, enPairHitY1 = -1, enPairHitZ1 = -1, enPairSel1 = 0;  // partner
    int enPairHitX2 = -1, enPairHitY2 = -1, enPairHitZ2 = -1, enPairSel2 = 0;  // first tile

    // Taps and the selection markers. SeledObject is the named message's way in (scripts,
    // tests): the name must be that of a live tile of this board, or nothing happens.
    void SeledObject(const std::string& str);
    int TappedTile(const std::string& str) const;  // the tile id of a tile name; -1 none
    void ShowMaskCube0(const glm::vec3& pos);
    void HideMaskCube0(int rei);
    void HideMaskCube1(int rei);
    engine::ObjectRef childCubeMask0;  // "MJMask0", over the first selected tile
    engine::ObjectRef childCubeMask1;  // "MJMask1", kept hidden
    glm::vec3 SeledPos0{0.0f};         // where the first tile was when it was selected

    // The frame step's timers (seconds; negative is idle).
    float BusyTime = -1.0f;             // taps and requests are ignored while above 0
    float MaskCanbeSelectTime = -1.0f;  // the pairs are counted when it runs out
    float RepTime = -1.0f;              // the focused group is dealt anew when it runs out
    float ShowHintTime = -1.0f;         // the hint markers show while above 0

    // Free tiles at a glance (MakeCubeLook.cpp): the held tiles of the group in focus are
    // drawn darker than the free ones (unless the player chose "Show free tiles" off), and
    // the tiles that hold a tapped one flash for a moment.
    void ShowFreeTiles(float dtime);
    void MarkHolders(int x, int y, int z, int held);
    // How far a shaking tile swings: at least a few CSS pixels on screen at any zoom.
    float ShakeAmplitude(const engine::GameObject* tile) const;
    int FreeTilesLit = -1;  // the stored setting, read once a level (-1 not yet)
    struct HolderFlash {
        int serial;
        float left;
    };
    std::vector<HolderFlash> HolderFlashes;
    std::vector<int> TintedSerials;  // tiles whose tint the look changed
    static constexpr float kHolderFlashTime = 0.6f;

    // Removal queue, shakes and shockwaves.
    void StartupRemovedCube(int rei);
    void PreRemovedCubeProc(float dtime);
    void CreateShakeCube(int idx, int arr);
    void CheckShakeCube(float dtime);
    void CreateExp0(const glm::vec3& pos);
    void CreateExp1(const glm::vec3& pos);
    static constexpr int kRemovalSlotsUsed = 10;
    static constexpr int kShakeSlots = 10;
    // Under calm motion a held tile does not shake: a crossed-through outline shows it.
    void ShowHeldOutline(engine::GameObject* tile);
    engine::ObjectRef HeldOutline;
    float HeldOutlineTime = -1.0f;
    static constexpr float kHeldOutlineTime = 0.9f;
    static constexpr float kRemoveShrink = 4.503f;  // local scale lost per frame, whatever the frame time
    std::array<bool, kShakeSlots> ShakeCubeExist{};
    std::array<int, kShakeSlots> ShakeCubeIdx{};
    std::array<int, kShakeSlots> ShakeCubeStep{};
    std::array<int, kShakeSlots> ShakeCubeCount{};
    std::array<float, kShakeSlots> ShakeCubeOneTime{};
    std::array<glm::vec3, kShakeSlots> ShakeCubeOrgPos{};
    std::array<glm::vec3, kShakeSlots> ShakeCubeShiftPos{};
    std::array<glm::vec3, kShakeSlots> ShakeCubePos{};
    std::array<glm::vec3, kShakeSlots> ShakeCubeOrgLocal{};  // the tile's place in its group, put back exactly
    engine::ObjectRef SeledExp0;  // shockwaves of the last pair; they end by themselves
    engine::ObjectRef SeledExp1;

    // Focus, hint and reshuffle.
    void FindShape(int rei);
    void SetHint(int rei);
    void SetReshuffle(int rei);
    void ChangeShapeProc();
    int GetShapeExist();
    void DestroyHintMarkers();
    // Keeps each hint marker on its tile while the tile's group travels.
    void FollowHintMarkers();
    engine::ObjectRef childCubeHint0;  // over the partner of the reported pair
    engine::ObjectRef childCubeHint1;  // over its first tile
    // The serials the hint shows: only a tap on one of them cuts the hint short.
    int HintSerial0 = -1, HintSerial1 = -1;

    // Moving groups, the camera target and the radar.
    void CheckSpeedProc(int rei, int reo);
    void SetAllSpeedToStop(int flag);
    void FollowerProc();
    float GetTargetMastCenter(const engine::GameObject* mobj) const;
    void UpdateRader(float dtime);
    bool GroupUntouched(int rei) const;
    bool AllSpeedStopFlag = false;
    engine::Camera* RadarCamera = nullptr;
    engine::ObjectRef RadarMastObject;
    std::array<engine::ObjectRef, kGroupSlots> RadarObject{};
    static constexpr float kRadarScale = 8.0f, kRadarFocusScale = 12.0f;  // the markers' size, as made

    // Saved game. The slot written is SelProgress, or for a new game MinProgressIdx while
    // that slot is still free, else the slot the saved-games list would choose now; a slot
    // holds all of one snapshot, never a mix of two. A save that does not land is tried
    // again at once; failing still, the play screen says why (SaveFault) and an exit stays in
    // the game, which is still all here, so a later save can land. A second failed exit
    // leaves without saving and the menu says so.
    void WriteProgressStart();
    void PauseProgress();
    void BackupCubeExist(int rel);
    void BackupCubeExistOne(int rei);
    void RemarkCubeExistInit();
    void RemarkCubeExist(int idx, int rev);
    bool WriteProgress();  // false when the store did not take it
    void WriteProgressPath(int rea);
    bool ExitSaveFailed = false;  // an exit was refused once because the save failed
    std::vector<float> PathDistances() const;  // of every group slot, in slot order
    void ClearProgress();
    void StartContinue(int rel);
    static int SnapshotSlot(engine::SettingsStore& store);
    // A stored tile character that no deal produces reads as '0' (no tile).
    static void SanitizeTileString();

    // Undo and redo (MakeCubeUndo.cpp): "Undo" puts back the last pair taken in this level,
    // then the one before; "Redo" takes the last pair put back again. A new pair forgets what
    // redo could take; a re-deal of a group forgets the pairs taken from it before the
    // re-deal. UndoCount and RedoCount say what each can do now, for the HUD.
    void Undo(int rei);
    void Redo(int rei);
    bool CanUndo() const;
    bool CanRedo() const;
    bool TakeBackAllowed() const;
    std::size_t UndoDepth() const { return board_.UndoDepth(); }
    std::size_t RedoDepth() const { return board_.RedoDepth(); }
    void PublishUndoCounts();

    // When the group in focus has just been cleared and others have tiles, the focus goes
    // on to the next of them at once (MakeCubeHint.cpp): no count of an empty group, no re-deal.
    void HandOnFocus();

    // The faces are dealt from this: a random level's own generator, seeded by its deal
    // code, so that the same code gives the same board everywhere; else the world's.
    engine::Random& DealRandom();

    // What a patient player can read off the board, for the bot that plays through the
    // pointer: a free pair of the focused group (first in list order, judged on the grid as
    // it is now), whether the board ignores taps now or is about to count or re-deal (wait
    // while it is), the live object of a serial, the first selected tile (-1 none), and the
    // next group that still has tiles (-1 none).
    bool FindFreePair(int& serialA, int& serialB) const;
    // The hint's pair: a free pair of the focused group whose both tiles seen accepts.
    bool ChooseHint(const std::function<bool(int tile)>& seen, int& serialA, int& serialB) const;
    // Whether the camera sees a tile: from where it stands (a probe point of the tile on
    // screen, not under the HUD, accepted by tappable when given, and the first thing the ray
    // through it meets; at receives that screen point), or from eye, a viewpoint it is
    // turned to (only what lies in between counts).
    bool TileSeen(const engine::GameObject* tile, const engine::Camera* cam, const glm::vec3* eye,
                  const std::function<bool(glm::vec2)>& tappable, glm::vec2* at) const;
    // A free pair of the focused group whose two tiles the camera sees, from here or from
    // the nearest turn about the vertical (turn, degrees, 0 when from here); false when no
    // free pair shows from any side.
    bool PickSeenPair(engine::GameObject*& a, engine::GameObject*& b, float& turn) const;
    bool IsBusy() const;
    // The keyboard cursor's view of the group in focus (board/MakeCubeCursor.cpp).
    std::vector<FocusTile> FocusTiles() const override;
    bool InSight(int serial) const override;
    engine::GameObject* TileObject(int serial) const;
    int SelectedSerial() const { return board_.Selected(); }
    int NextGroupWithTiles() const;

private:
    Board board_;
    BoardEvents* events_ = nullptr;
    static BoardEvents& Nobody();
    BoardEvents& Events() const { return events_ ? *events_ : Nobody(); }
    std::unordered_map<std::uint64_t, int> tileIds_;  // tile object id -> tile id
    bool exitRequested_ = false;
    bool RestoreTile(int group, int serial, glm::ivec3 cell, int type);
    bool redoing_ = false;  // the pair being taken is a redo: what redo holds stays
    bool ownDeal_ = false;
    engine::Random dealRandom_;
    void BuildGroup(int rel, int i, bool ReloadType);
    // Writes each line of ErrorMessage the log has not had yet: a level-build problem is
    // never only in a text nobody reads.
    void LogBuildProblems();
    std::string loggedProblems_;
    int CreateTiles(int rei, bool ReLoadType, const std::vector<GroupCell>& groupCells);
    bool allocated_ = false;
};
