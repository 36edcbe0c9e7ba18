/*
 * Turns a layout text into a cluster of randomly faced tiles around a point and swings its own
 * object about that point. Awake fixes the centre, TarPos, which the building in Start and every
 * later rotation use, so it has to run first. Start parses one record into a character grid with
 * its bounds and tile count, then walks that grid to create the tiles. After that Update only
 * moves the object; two timers take turns, each starting the other when it runs out.
 */
#include "menu/MenuAniProc.h"

#include "engine/World.h"

#include <algorithm>

// Each name is appended to "MjBox/" to find a prefab, and the prefab registration cuts off the
// first six characters to get the face, so a new entry must keep the "Mjbox_" prefix.
const std::array<const char*, 34> MenuAniProc::TabDefName = {
    "Mjbox_w1", "Mjbox_w2", "Mjbox_w3", "Mjbox_w4", "Mjbox_w5", "Mjbox_w6", "Mjbox_w7", "Mjbox_w8", "Mjbox_w9",
    "Mjbox_c1", "Mjbox_c2", "Mjbox_c3", "Mjbox_c4", "Mjbox_c5", "Mjbox_c6", "Mjbox_c7", "Mjbox_c8", "Mjbox_c9",
    "Mjbox_t1", "Mjbox_t2", "Mjbox_t3", "Mjbox_t4", "Mjbox_t5", "Mjbox_t6", "Mjbox_t7", "Mjbox_t8", "Mjbox_t9",
    "Mjbox_ee", "Mjbox_ss", "Mjbox_ww", "Mjbox_nn", "Mjbox_cc", "Mjbox_ff", "Mjbox_bb"};

namespace {
const glm::vec3 kWorldForward{0.0f, 0.0f, 1.0f};
constexpr float kSwaySeconds = 10.0f;
constexpr float kSwayDegreesPerSecond = 7.0f;
}  // namespace

// An empty list falls back to the built-in records. The grid gets 30 * 30 * 10 = 9000 cells here
// and is never resized, which Index relies on.
MenuAniProc::MenuAniProc(engine::GameObject* target_, std::vector<std::string> layouts)
    : target(target_), LayoutRecords(layouts.empty() ? MenuTileLayouts() : std::move(layouts)) {
    childCubeObjLoc.assign(static_cast<std::size_t>(kGridX) * kGridY * kGridZ, 0);
    childCubeObj.assign(kMaxTiles, {});
}

void MenuAniProc::Awake() {
    engine::GameObject* self = gameObject();
    const engine::GameObject* around = world().Get(target);
    if (!around) {
        // Without a target the centre is put where it would lie relative to the camera, so the
        // orbit has the same radius, about 4.95; the object itself is neither moved nor turned.
        TarPos = self->position() + glm::vec3(0.0f, 3.5f, 3.5f);
        return;
    }
    glm::vec3 t = around->position();
    self->setPosition(t + glm::vec3(0.0f, -3.5f, -3.5f));
    self->LookAt(t);
    TarPos = t;
}

void MenuAniProc::Start() {
    CreateLevel(1);
    // Turning 45 degrees back first sets one end of the swing: 10 s at 7 degrees per second adds
    // 70, so the view runs between -45 and about +25 degrees.
    gameObject()->RotateAround(TarPos, -kWorldForward, 45.0f);
    CamRotRTime = kSwaySeconds;
}

void MenuAniProc::Update() {
    // Leaving before the timers run down means the sway resumes from the same point once the
    // setting is off.
    if (world().comfort.reducedMotion) return;  // calm motion: the camera holds its first view
    float dt = world().time.deltaTime;
    engine::GameObject* self = gameObject();
    if (CamRotRTime > 0) {
        CamRotRTime -= dt;
        // The block below sees this timer in the same frame, so the two turns cancel out at this
        // end of the swing.
        if (CamRotRTime <= 0) CamRotLTime = kSwaySeconds;
        self->RotateAround(TarPos, kWorldForward, kSwayDegreesPerSecond * dt);
    }
    if (CamRotLTime > 0) {
        CamRotLTime -= dt;
        if (CamRotLTime <= 0) CamRotRTime = kSwaySeconds;
        self->RotateAround(TarPos, kWorldForward, -kSwayDegreesPerSecond * dt);
    }
}

int MenuAniProc::Cell(int x, int y, int z) const { return InGrid(x, y, z) ? childCubeObjLoc[Index(x, y, z)] : 0; }

// Columns and rows count from 1, layers from 0. For "##-##+z" the result is DefMaxX 3, DefMaxY 3,
// DefMaxZ 1 and CardDefAmount 4; the X and Y bounds are one past the last index. An index outside
// the records is read as an empty text and gives no layers.
void MenuAniProc::CopyLevelBuffer(int rel) {
    std::fill(childCubeObjLoc.begin(), childCubeObjLoc.end(), 0);
    static const std::string kNone;
    const std::string& text = rel >= 0 && rel < static_cast<int>(LayoutRecords.size()) ? LayoutRecords[rel] : kNone;
    int c = 1, r = 1, l = 0, tiles = 0, rowLength = 0, layerHeight = 0;
    bool ended = false;
    std::size_t limit = std::min<std::size_t>(text.size(), kMaxLayoutChars);
    for (std::size_t i = 0; i < limit && !ended; ++i) {
        char ch = text[i];
        switch (ch) {
        case '#':
        case '@':
            // Cells outside the grid, and tiles past the table, are dropped.
            if (InGrid(c, r, l) && tiles < kMaxTiles) {
                childCubeObjLoc[Index(c, r, l)] = static_cast<unsigned char>(ch);
                ++tiles;
            }
            ++c;
            break;
        case '-':
            // The row closed last sets the width for the whole layout; CreateCube does not visit
            // columns beyond it in other rows.
            rowLength = c - 1;
            c = 1;
            ++r;
            break;
        case '+':
            ++l;
            c = 1;
            layerHeight = r;
            r = 1;
            break;
        case 'z':
            DefMaxZ = l;
            ended = true;
            break;
        default:
            ++c;
            break;
        }
    }
    // Without a 'z' inside the character limit no layer counts as finished, and CreateCube then
    // builds nothing.
    if (!ended) DefMaxZ = 0;
    DefMaxX = rowLength + 1;
    DefMaxY = layerHeight + 1;
    CardDefAmount = tiles;
}

float MenuAniProc::CaleLocPointX(int rex, int /*rez*/, int check) const {
    // The half step keeps columns centred for either parity: DefMaxX 3 puts its two columns at
    // -0.135 and +0.135, DefMaxX 4 puts its three at -0.27, 0 and +0.27.
    float h = (DefMaxX % 2 != 0) ? 0.5f : 1.0f;
    float v = MasterStepX * (h + static_cast<float>(rex - DefMaxX / 2 - 1));
    if (check != 0) v -= MasterStepX * 0.5f;
    return v;
}

float MenuAniProc::CaleLocPointY(int rey) const {
    return MasterStepY * (static_cast<float>((rey - 1) - DefMaxY / 2) + 0.7f);
}

// Higher layers get a smaller z, towards the side where Awake puts the camera: layer 0 is at 0.2,
// layer 2 at -0.2.
float MenuAniProc::CaleLocPointZ(int rez) const { return MasterStepZ * static_cast<float>(1 - rez); }

void MenuAniProc::CreateCube(int /*val*/) {
    tilesCreated = 0;
    if (DefMaxZ <= 0) return;
    engine::World& w = world();
    int created = 0;
    bool reported = false;
    int maxZ = std::min(DefMaxZ, kGridZ), maxX = std::min(DefMaxX, kGridX);
    for (int z = 0; z < maxZ; ++z)
        for (int y = 1; y < DefMaxY; ++y)
            for (int x = 1; x < maxX; ++x) {
                if (created >= CardDefAmount || created >= kMaxTiles) return;
                // Text rows run downwards while y grows upwards, so y = 1 reads the last row.
                int cell = Cell(x, DefMaxY - y, z);
                if (cell != '#' && cell != '@') continue;
                glm::vec3 offset(CaleLocPointX(x, z, cell == '@' ? 1 : 0), CaleLocPointY(y), CaleLocPointZ(z));
                const char* name = TabDefName[static_cast<std::size_t>(w.random.Range(0, static_cast<int>(TabDefName.size())))];
                engine::GameObject* tile = w.Instantiate(std::string("MjBox/") + name, TarPos + offset, quatAng);
                if (!tile && !reported) {
                    w.log.Write(std::string("missing prefab MjBox/") + name);
                    reported = true;
                }
                // A failed tile still takes its slot and is counted, so tilesCreated is the number
                // of cells handled.
                childCubeObj[static_cast<std::size_t>(created)] = tile;
                tilesCreated = ++created;
            }
}

void MenuAniProc::CreateLevel(int val) {
    CopyLevelBuffer(val);
    CreateCube(val);
}
