// Tile faces: the deal of each group, the themes, the plain colours of groups out of
// focus, the re-deal of the focused group and the timed theme preview.
#include "board/MakeCube.h"

#include "board/FaceLook.h"
#include "state/Themes.h"

#include "engine/Render.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// Appends rather than assigns, so a report made earlier in the same build survives. The text
// brings its own leading newline to stay on a separate line.
void Report(const std::string& text) { PlayScriptState::ErrorMessage += text; }
}  // namespace

// The codes a tile can carry, 16 * s plus a rank from 1. A code's position here is its face index,
// and the four material tables below are read by that same index, so all five must keep their
// order together: code 33 sits at index 18, which is mjpng_t1, frpng_20, plmat_22 or aqpng_20. The
// closing 0 lies outside the kFaces range that is searched and dealt.
const std::array<int, MakeCube::kFaces + 1> MakeCube::TabDefInit = {
    1,  2,  3,  4,  5,  6,  7,  8,  9,            // s = 0
    17, 18, 19, 20, 21, 22, 23, 24, 25,           // s = 1
    33, 34, 35, 36, 37, 38, 39, 40, 41,           // s = 2
    49, 50, 51, 52, 53, 54, 55,                   // s = 3
    0};

static_assert(MakeCube::kFaces == themes::kFaces, "a theme has a picture for every face");

// Turns a grid code into an index for the material tables. The search stops before the closing 0,
// so an empty cell (0) and a taken one (-1) both give -1.
int MakeCube::FaceIndex(int code) {
    for (int i = 0; i < kFaces; ++i)
        if (TabDefInit[static_cast<std::size_t>(i)] == code) return i;
    return -1;
}

std::string MakeCube::FaceMaterialPath(int theme, int faceIndex) { return themes::FacePath(theme, faceIndex); }

// ---- dealing ----

void MakeCube::SetLevel0(int amount) {
    AllocateBoard();
    if (amount > kDeckMax) {
        Report("\nDeal over 500 " + std::to_string(amount));
        amount = kDeckMax;
    }
    if (amount < 0) amount = 0;
    engine::Random& rnd = DealRandom();

    std::array<int, kFaces> codes{};
    std::copy_n(TabDefInit.begin(), kFaces, codes.begin());
    for (int k = 0; k < 300; ++k) {
        int a = rnd.Range(0, kFaces), b = rnd.Range(0, kFaces);
        std::swap(codes[static_cast<std::size_t>(a)], codes[static_cast<std::size_t>(b)]);
    }

    // Four of each face in the shuffled order; the last face dealt may get only two.
    int n = 0;
    auto put2 = [&](int code) {
        for (int j = 0; j < 2; ++j, ++n)
            if (n < kDeckMax) TabDefBuf[static_cast<std::size_t>(n)] = code;
    };
    for (int pass = 0; pass < 30 && n < amount; ++pass)
        for (int k = 0; k < kFaces && n < amount; ++k) {
            put2(codes[static_cast<std::size_t>(k)]);
            if (n >= amount) break;
            put2(codes[static_cast<std::size_t>(k)]);
        }

    for (int k = 0; k < 500; ++k) {
        int a = rnd.Range(0, amount), b = rnd.Range(0, amount);
        std::swap(TabDefBuf[static_cast<std::size_t>(a)], TabDefBuf[static_cast<std::size_t>(b)]);
    }
    TabDefBufDealt = amount;
}

// ---- showing a group ----

void MakeCube::CreateSpaceMaterial() {
    AllocateBoard();
    engine::Resources& res = world().resources;
    ObjMaterialEdge = res.GetMaterial("CellMaterials/Genel/mjpng_xx");
    for (int i = 0; i < TextureColorMax; ++i)
        ObjMaterialSpace[static_cast<std::size_t>(i)] = res.GetMaterial("CellMaterials/Genel/mp_mat_" + std::to_string(i));
}

// A colour out of range, or one whose material did not load, is shown as colour 0. The result can
// still be null when the table is empty or entry 0 is.
engine::Material* MakeCube::SpaceMaterial(int colour) const {
    if (colour >= 0 && static_cast<std::size_t>(colour) < ObjMaterialSpace.size() &&
        ObjMaterialSpace[static_cast<std::size_t>(colour)])
        return ObjMaterialSpace[static_cast<std::size_t>(colour)];
    return ObjMaterialSpace.empty() ? nullptr : ObjMaterialSpace[0];
}

int MakeCube::ChangeCubeMaterial(int rei, int type) {
    engine::GameObject* root = ValidGroupSlot(rei) ? GroupRoot(rei) : nullptr;
    if (!root) return 0;

    engine::Material* plain = SpaceMaterial(MastMatIdx[static_cast<std::size_t>(rei)]);
    std::array<engine::Material*, kFaces> faces{};
    engine::Material* edge = ObjMaterialEdge;
    if (type >= 0) {
        engine::Resources& res = world().resources;
        const engine::Comfort& look = world().comfort;
        for (int i = 0; i < kFaces; ++i)
            faces[static_cast<std::size_t>(i)] =
                facelook::Face(res, FaceMaterialPath(type, i), type, i, look.indexMarks, look.highContrast);
        if (look.highContrast)
            if (engine::Material* strong = facelook::Edge(res, true)) edge = strong;
        FaceLookShown = FaceLookCode();
    }

    int visited = 0, face = 0;
    for (engine::GameObject* tile : root->children()) {
        if (!IsTileName(tile->name)) continue;
        ++visited;
        auto* mr = tile->GetComponent<engine::MeshRenderer>();
        if (type < 0) {
            if (mr) {
                mr->SetMaterial(0, plain);
                mr->SetMaterial(1, plain);
            }
            continue;
        }
        const int idx = FaceIndex(board_.TypeOf(TileIdOf(tile)));
        if (idx >= 0) face = idx;  // not a face: keep the one shown before
        if (mr) {
            mr->SetMaterial(1, faces[static_cast<std::size_t>(face)]);
            mr->SetMaterial(0, edge);
        }
    }
    if (type >= 0) OrientFaces(rei, true);
    return visited;
}

int MakeCube::FaceLookCode() const {
    const engine::Comfort& look = world().comfort;
    return (look.indexMarks ? 1 : 0) | (look.highContrast ? 2 : 0);
}

void MakeCube::RefreshFaceLook() {
    // The settings page may change the look in the middle of a level (from the pause panel).
    if (FaceLookShown < 0 || FaceLookShown == FaceLookCode() || !ValidGroupSlot(TouchLocShape)) return;
    ChangeCubeMaterial(TouchLocShape, SelStyle);
}

// ---- upright pictures ----

std::array<int, 6> MakeCube::FaceTurns(const glm::quat& tileRotation, const glm::vec3& view) {
    const glm::vec3 worldUp(0.0f, 1.0f, 0.0f);
    std::array<int, 6> turns{};
    const auto& faces = engine::RoundedBoxFaces();
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const glm::vec3 normal = tileRotation * faces[f].normal;
        // A side reads with its top up; a face lying flat (within 45° of it) is read from
        // the camera's side, so its top points the way the camera looks.
        const glm::vec3 want = std::abs(normal.y) < 0.70710678f ? worldUp : view;
        // Each quarter turn counter-clockwise about the outward normal.
        glm::vec3 up = tileRotation * faces[f].up;
        // Below the dot product of any two unit vectors, so the first step is accepted and sets
        // the mark for the others.
        float best = -2.0f;
        for (int k = 0; k < 4; ++k) {
            const float d = glm::dot(up, want);
            // The margin lets the smaller turn win a tie. Without it, rounding noise could flip
            // the choice between calls and change the turn code for nothing.
            if (d > best + 1e-4f) {
                best = d;
                turns[f] = k;
            }
            up = glm::cross(normal, up);
        }
    }
    return turns;
}

void MakeCube::TakeFaceView() {
    FaceTurnCode.fill(-1);
    // The opening shot swings the camera half a circle round the shapes: play starts with
    // the camera looking back along the rig's forward.
    const engine::GameObject* rig = world().Get(MainCameraObject);
    glm::vec3 f = rig ? -rig->forward() : glm::vec3(0.0f, 0.0f, -1.0f);
    f.y = 0.0f;
    FaceView = glm::length(f) > 1e-3f ? glm::normalize(f) : glm::vec3(0.0f, 0.0f, -1.0f);
}

void MakeCube::OrientFaces(int rei, bool force) {
    engine::GameObject* root = ValidGroupSlot(rei) ? GroupRoot(rei) : nullptr;
    if (!root) return;
    // The tiles of a group share one turn: the first one tells it.
    engine::GameObject* first = nullptr;
    for (engine::GameObject* tile : root->children())
        if (IsTileName(tile->name)) {
            first = tile;
            break;
        }
    if (!first) return;
    const std::array<int, 6> turns = FaceTurns(first->rotation(), FaceView);
    int code = 0;
    for (std::size_t f = 0; f < turns.size(); ++f) code |= turns[f] << (2 * f);
    int& known = FaceTurnCode[static_cast<std::size_t>(rei)];
    if (!force && known == code) return;
    known = code;

    engine::Resources& res = world().resources;
    auto turned = [&](engine::Mesh* current) -> engine::Mesh* {
        if (!current || current->name.empty()) return current;
        std::string base = current->name;
        if (const auto cut = base.find("/turn"); cut != std::string::npos) base.resize(cut);
        engine::Mesh* upright = res.GetMesh(base);
        if (!upright || code == 0) return upright ? upright : current;
        const std::string name = base + "/turn" + std::to_string(code);
        if (engine::Mesh* m = res.GetMesh(name)) return m;
        engine::Mesh* m = res.AddMesh(name, engine::TurnFacePictures(*upright, turns));
        // The simpler copies turn with it: "/far", then "/far/coarse" for the bevel's own copy.
        std::string copyName = name;
        engine::Mesh* turnedCopy = m;
        for (const engine::Mesh* from = upright; from->lod; from = from->lod) {
            copyName += from == upright ? "/far" : "/coarse";
            turnedCopy->lod = res.AddMesh(copyName, engine::TurnFacePictures(*from->lod, turns));
            turnedCopy->lodBelowPixels = from->lodBelowPixels;
            turnedCopy = turnedCopy->lod;
        }
        return m;
    };
    engine::Mesh* from = nullptr;
    engine::Mesh* to = nullptr;
    for (engine::GameObject* tile : root->children()) {
        if (!IsTileName(tile->name)) continue;
        auto* mr = tile->GetComponent<engine::MeshRenderer>();
        if (!mr) continue;
        if (mr->mesh != from) {
            from = mr->mesh;
            to = turned(from);
        }
        mr->mesh = to;
    }
}

// ---- re-deal of the group in focus ----

void MakeCube::RandomStartup() {
    engine::Random& rnd = DealRandom();
    board_.Redeal([&rnd](int n) { return rnd.Range(0, n); });
    PublishUndoCounts();
    ChangeCubeMaterial(TouchLocShape, SelStyle);
}

// ---- theme preview ----

void MakeCube::SetChangeSprite(int rei) {
    ChangeSpriteIdx = 1;
    ChangeSpriteDefTime = ChangeSpriteTime = static_cast<float>(rei) * 0.1f;
}

void MakeCube::UpdateChangeSprite(float dtime) {
    if (ChangeSpriteIdx <= 0) return;
    ChangeSpriteTime -= dtime;
    if (ChangeSpriteTime > 0.0f) return;
    ChangeSpriteTime = ChangeSpriteDefTime;
    // Every theme in turn from the chosen one, and back to it: counting modulo three never
    // showed Aquarium and left an Aquarium player on Mahjong faces. A stored theme outside
    // the table shows Mahjong, so the round starts from there.
    ChangeCubeMaterial(TouchLocShape, themes::PreviewTheme(SelStyle, ChangeSpriteIdx));
    ChangeSpriteIdx = ChangeSpriteIdx + 1 > kThemes ? -1 : ChangeSpriteIdx + 1;
}
