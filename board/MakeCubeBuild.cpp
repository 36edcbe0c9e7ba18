// The board grid, the level build and the tile objects.
#include "board/MakeCube.h"

#include "engine/Render.h"
#include "engine/FloatText.h"
#include "engine/World.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace {

void Report(const std::string& text) { PlayScriptState::ErrorMessage += text; }

std::string FloatText(float v) { return engine::FormatFloat(v); }

const char* const kTilePrefab = "MjCube/MjCubeBox__space";

}  // namespace

// ---- grid ----

bool MakeCube::InBoard(int x, int y, int z) {
    return x >= 0 && x < DefMaxAX && y >= 0 && y < DefMaxAY && z >= 0 && z < DefMaxAZ;
}

std::size_t MakeCube::CellIndex(int x, int y, int z) {
    return (static_cast<std::size_t>(x) * DefMaxAY + static_cast<std::size_t>(y)) * DefMaxAZ + static_cast<std::size_t>(z);
}

void MakeCube::InitCubeValue() {
    AllocateBoard();
    board_.Clear();
    tileIds_.clear();
}

// ---- level build ----

int MakeCube::GetLevelBufferInfo(int rel, bool ReloadType) {
    AllocateBoard();
    if (rel == -1) {
        LoadLevelData();
        LoadShapeData();
        LevelBuffersTemps = FileLevelTabDef;
    } else {
        GetLevelBuffers(SelDiff, rel);
        GetShapeBuffers(SelDiff, rel);
    }
    return BuildSelectedLevel(rel, ReloadType);
}

int MakeCube::BuildSelectedLevel(int rel, bool ReloadType) {
    AllocateBoard();
    // What came before this level is logged now, so its words are not taken for this one's.
    LogBuildProblems();
    ClearSegmentInfo();
    // Slots the new level does not use must not keep the counts of an earlier level:
    // focus requests and the tile-style panel pick groups by them.
    EveryCardAmount.fill(0);
    EveryCardAmountOrg.fill(0);
    EveryCardStyleId.fill(0);
    childCubeObjCount = 0;

    auto fields = Split(LevelBuffersTemps, ',');
    int focus = 0;
    RecordWalk walk;
    if (static_cast<int>(fields.size()) >= kMinRecordFields) {
        // Groups that share a cell leave the lower tile unplayable (the level could never
        // be cleared) and out of the grid the saved tile string is rebuilt from: such a
        // record builds the empty level, with the validator's words.
        const Layout layout = ReadLayout(rel);
        if (layout.shared) {
            Report("\n" + SharedCellMessage(layout));
        } else {
            ClearSegmentInfo();
            focus = ReadLevelHeader(fields);
            walk = ReadGroupRecords(fields, [&](int i) { BuildGroup(rel, i, ReloadType); });
        }
    }
    MjMastObjAmount = walk.slots;
    CardStyleMax = walk.built;
    world().log.Write("SegmentInfo  " + std::to_string(MjMastObjAmount));
    LogBuildProblems();
    return focus;
}

void MakeCube::LogBuildProblems() {
    // The readers only append to the problem text; anything else means it was cleared for a
    // new level, and all of it is new.
    const std::string& text = PlayScriptState::ErrorMessage;
    if (text == loggedProblems_) return;
    if (text.compare(0, loggedProblems_.size(), loggedProblems_) != 0) loggedProblems_.clear();
    if (text.empty()) return;
    std::size_t at = loggedProblems_.size();
    while (at < text.size()) {
        std::size_t end = text.find('\n', at + 1);
        if (end == std::string::npos) end = text.size();
        std::size_t from = text[at] == '\n' ? at + 1 : at;
        if (end > from) world().log.Write("Level build problem: " + text.substr(from, end - from));
        at = end;
    }
    loggedProblems_ = text;
}

void MakeCube::BuildGroup(int rel, int i, bool ReloadType) {
    CopyLevelBuffer0(rel, i, Seg(i, 1), Seg(i, 2));
    // Deal exactly as many faces as the group gets tile cells, so its faces pair up even
    // when some cells of the shape had to be left out.
    const auto cells = GroupCells(i, childCubeObjCount, true);
    SetLevel0(static_cast<int>(cells.size()));
    CreateMjMastObj(i);
    int n = CreateTiles(i, ReloadType, cells);
    ChangeCubeMaterial(i, -1);
    EveryCardAmount[static_cast<std::size_t>(i)] = n;
    EveryCardStyleId[static_cast<std::size_t>(i)] = Seg(i, 2);
    CardAmount += n;
}

bool MakeCube::ValidGroupSlot(int rei) { return rei >= 0 && rei < kGroupSlots; }

int MakeCube::PreCreateCube(int rei, bool ReLoadType) {
    if (!ValidGroupSlot(rei)) {
        Report("\nGroup slot out of range " + std::to_string(rei));
        return 0;
    }
    return CreateTiles(rei, ReLoadType, GroupCells(rei, childCubeObjCount, true));
}

engine::GameObject* MakeCube::PlaceTile(int rei, int serial, int type, const GroupCell& c) {
    engine::World& w = world();
    const glm::quat turn = engine::EulerDeg(270.0f, 0.0f, 0.0f);
    engine::GameObject* tile = w.Instantiate(kTilePrefab, {0, 0, 0}, turn);
    if (!tile) tile = w.Create(kTilePrefab);
    childCubeObjects[static_cast<std::size_t>(serial)] = tile;
    tile->name = TileName(rei, serial, type, c.X, c.Y, c.Z);
    if (auto* mr = tile->GetComponent<engine::MeshRenderer>()) mr->SetMaterial(0, ObjMaterialEdge);
    if (engine::GameObject* root = GroupRoot(rei)) tile->SetParent(root, false);
    tile->localPosition = {CaleLocPointX(c.x, c.z, 0), CaleLocPointY(c.y), CaleLocPointZ(c.z)};
    tile->localRotation = turn;

    tileIds_[tile->id()] = serial;
    board_.Place(serial, rei, type, {c.X, c.Y, c.Z});  // undo has put it back already
    return tile;
}

int MakeCube::CreateTiles(int rei, bool ReLoadType, const std::vector<GroupCell>& groupCells) {
    AllocateBoard();
    const std::size_t slot = static_cast<std::size_t>(rei);
    EveryCardAmountOrg[slot] = 0;
    int d = 0, created = 0, cells = 0;

    for (const GroupCell& c : groupCells) {
        const std::size_t serial = static_cast<std::size_t>(childCubeObjCount);

        int type = 0;
        if (ReLoadType) {
            char ch = RemarkCubeExistVal[serial];
            if (ch == kNoTileChar) {
                // Taken before the game was saved: the serial is used up, the cell stays empty.
                ++childCubeObjCount;
                ++cells;
                continue;
            }
            type = CharType(ch);
        } else {
            type = d < TabDefBufDealt ? TabDefBuf[static_cast<std::size_t>(d)] : 0;
            ++d;
            RemarkCubeExistVal[serial] = TileChar(type);
        }

        engine::GameObject* tile = PlaceTile(rei, childCubeObjCount, type, c);

        const float height = tile->position().y;
        if (height <= -0.4f)
            Report("\nPosY <0 " + std::to_string(rei) + " " + std::to_string(childCubeObjCount) + " " +
                   FloatText(height));
        ++childCubeObjCount;
        ++created;
        ++cells;
    }
    EveryCardAmountOrg[slot] = cells;
    return created;
}

// ---- local positions ----

float MakeCube::CaleLocPointX(int rex, int, int) const {
    return static_cast<float>(rex) - static_cast<float>(DefMaxX) * 0.5f + 0.0f;
}

float MakeCube::CaleLocPointY(int rey) const { return MasterStepY * static_cast<float>(rey); }

float MakeCube::CaleLocPointZ(int rez) const {
    return MasterStepZ * (static_cast<float>(rez) - static_cast<float>(DefMaxZ) * 0.5f + 0.0f);
}
