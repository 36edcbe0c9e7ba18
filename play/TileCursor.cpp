#include "play/TileCursor.h"

#include "state/BoardEvents.h"
#include "state/BoardMessages.h"
#include "state/Catalogue.h"
#include "state/CrossScene.h"
#include "state/TileNames.h"

#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/World.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace play {

namespace {

// The picture themes' twelve kinds of item, by theme (1 Fruit, 2 Plant, 3 Aquarium): face i
// below 33 shows kind i / 3, i mod 3 + 1 times, and face 33 the twelfth kind once.
const std::array<std::array<const char*, 12>, 3> kItems = {{
    {N_("Apple"), N_("Pear"), N_("Cherry"), N_("Grapes"), N_("Lemon"), N_("Orange slice"), N_("Strawberry"),
     N_("Banana"), N_("Watermelon"), N_("Pineapple"), N_("Carrot"), N_("Corn")},
    {N_("Daisy"), N_("Tulip"), N_("Cactus"), N_("Maple leaf"), N_("Clover"), N_("Mushroom"), N_("Pine"), N_("Leaf"),
     N_("Cherry blossom"), N_("Acorn"), N_("Seedling"), N_("Rose")},
    {N_("Clownfish"), N_("Pufferfish"), N_("Scallop"), N_("Starfish"), N_("Seahorse"), N_("Crab"), N_("Octopus"),
     N_("Jellyfish"), N_("Turtle"), N_("Whale"), N_("Spiral shell"), N_("Anchor")},
}};

const std::array<const char*, 7> kHonours = {N_("East wind"), N_("South wind"), N_("West wind"), N_("North wind"),
                                             N_("Red dragon"), N_("Green dragon"), N_("White dragon")};

// The face index (0-33) of a type code: three suits of nine, 16 codes apart, then the
// seven honours from 49; -1 for a code no face has.
int FaceIndexOf(int code) {
    if (code >= 49 && code <= 55) return 27 + code - 49;
    if (code < 1) return -1;
    const int suit = (code - 1) / 16, rank = (code - 1) % 16;
    if (suit > 2 || rank > 8) return -1;
    return suit * 9 + rank;
}

constexpr float kRingPixels = 4.0f;  // CSS pixels

}  // namespace

std::string FaceName(int theme, int faceCode) {
    const int i = FaceIndexOf(faceCode);
    if (i < 0) return {};
    if (theme >= 1 && theme <= 3) {
        const auto& items = kItems[static_cast<std::size_t>(theme - 1)];
        const int kind = i < 33 ? i / 3 : 11, count = i < 33 ? i % 3 + 1 : 1;
        std::string name = Tr(items[static_cast<std::size_t>(kind)]);
        // The count as the face shows it: one, two or three of the item.
        if (count > 1) name += " \u00d7" + std::to_string(count);
        return name;
    }
    if (i >= 27) return Tr(kHonours[static_cast<std::size_t>(i - 27)]);
    const int rank = i % 9 + 1;
    switch (i / 9) {
        // TRANSLATORS: the mahjong suits as a screen reader says a tile: "Characters 3" is the 3 of characters (萬).
        case 0: return TrFill("Characters %d", rank);
        // TRANSLATORS: the 3 of circles (dots, 筒).
        case 1: return TrFill("Circles %d", rank);
        // TRANSLATORS: the 3 of bamboo (sticks, 條).
        default: return TrFill("Bamboo %d", rank);
    }
}

std::string TileSentence(int theme, int faceCode, int held) {
    const std::string name = FaceName(theme, faceCode);
    // TRANSLATORS: said by a screen reader as the keyboard cursor reaches a tile; %s is the face ("Bamboo 3").
    if (held == 0) return TrFill("%s, free", name);
    // TRANSLATORS: the tile cannot be taken: tiles of its shape lie against both of its sides.
    return TrFill("%s, held on both sides", name);
}

const FocusTileSource* TileCursor::Source(engine::World& w) {
    engine::GameObject* board = w.Find(boardmsg::kBoardObject);
    if (board)
        for (const auto& c : board->components())
            if (auto* source = dynamic_cast<const FocusTileSource*>(c.get())) return source;
    return nullptr;
}

std::vector<TileCursor::Spot> TileCursor::Spots(engine::World& w, engine::Camera* cam) const {
    std::vector<Spot> out;
    const FocusTileSource* source = Source(w);
    if (!source || !cam) return out;
    for (const FocusTile& t : source->FocusTiles()) {
        engine::GameObject* o = w.Get(t.object);
        if (!o) continue;
        auto* box = o->GetComponent<engine::BoxCollider>();
        const glm::vec3 sp = cam->WorldToScreenPoint(o->TransformPoint(box ? box->center : glm::vec3(0.0f)));
        if (sp.z <= 0.0f) continue;
        out.push_back({t, {sp.x, sp.y}});
    }
    return out;
}

void TileCursor::StandOn(const Spot& s) {
    serial_ = s.tile.serial;
    tile_ = s.tile.object;
    lastAt_ = s.at;
}

engine::GameObject* TileCursor::Standing(engine::World& w) const {
    engine::GameObject* o = w.Get(tile_);
    // A tile being taken is renamed and shrinks away: it is no longer there to stand on.
    return o && !o->destroyPending() && TileNames::IsTileName(o->name) ? o : nullptr;
}

bool TileCursor::PlaceNear(engine::World& w, engine::Camera* cam, glm::vec2 near, bool say) {
    std::vector<Spot> spots = Spots(w, cam);
    const FocusTileSource* source = Source(w);
    std::sort(spots.begin(), spots.end(),
              [&](const Spot& a, const Spot& b) { return glm::distance(a.at, near) < glm::distance(b.at, near); });
    // The nearest the camera sees; sight is asked from the nearest on, not of every tile.
    const Spot* best = nullptr;
    for (const Spot& s : spots)
        if (source && source->InSight(s.tile.serial)) {
            best = &s;
            break;
        }
    if (!best) return false;
    shown_ = true;
    group_ = MakeCubeState::TouchLocShape;
    StandOn(*best);
    if (say) Say(w, best->tile);
    return true;
}

void TileCursor::Move(engine::World& w, engine::Camera* cam, engine::Way way) {
    const std::vector<Spot> spots = Spots(w, cam);
    auto at = std::find_if(spots.begin(), spots.end(), [&](const Spot& s) { return s.tile.serial == serial_; });
    if (!shown_ || group_ != MakeCubeState::TouchLocShape || at == spots.end()) {
        // The first key shows the cursor on the tile nearest the middle of the screen.
        PlaceNear(w, cam, glm::vec2(w.screenSize) * 0.5f, true);
        return;
    }
    // The nearest tile that way the camera sees: a tile hidden behind others is passed over.
    const FocusTileSource* source = Source(w);
    std::vector<Spot> left = spots;
    int from = static_cast<int>(at - spots.begin());
    while (source) {
        std::vector<glm::vec2> points;
        for (const Spot& s : left) points.push_back(s.at);
        const int to = engine::NearestToward(points, from, way);
        if (to < 0) return;  // the edge of the shape that way: the cursor stays
        const Spot chosen = left[static_cast<std::size_t>(to)];
        if (source->InSight(chosen.tile.serial)) {
            StandOn(chosen);
            Say(w, chosen.tile);
            return;
        }
        left.erase(left.begin() + to);
        if (to < from) --from;
    }
}

bool TileCursor::Tap(engine::World& w) {
    if (!shown_) return false;
    engine::GameObject* board = w.Find(boardmsg::kBoardObject);
    BoardControl* control = board ? board->GetComponent<BoardControl>() : nullptr;
    if (!control || !Standing(w)) return false;
    // As a finger's press and release: the shape stands still, then the tile is taken up.
    control->HoldShape();
    control->TapTile(serial_);
    return true;
}

void TileCursor::Frame(engine::World& w, engine::Camera* cam, bool show) {
    if (w.input.PointerDown()) shown_ = false;
    if (!shown_ || !show || !cam) return;
    // Only the cursor's own tile is looked at in a frame; the group's tiles are listed (and
    // their sight tested) when a key moves it, or when its tile went.
    const auto frame = static_cast<long long>(w.time.frameCount);
    if (group_ != MakeCubeState::TouchLocShape || !Standing(w)) {
        // While the camera swings to a new group nothing may be in sight yet: look again a
        // few times a second, not every frame.
        if (w.time.realtimeSinceStartup < nextLookTime_) return;
        nextLookTime_ = w.time.realtimeSinceStartup + kLookEvery;
        // The focus moved on: the new group's tile nearest the middle, said. Its tile was
        // taken: the nearest tile left, quietly, so the pair's own words are not talked over.
        const bool moved = group_ != MakeCubeState::TouchLocShape;
        if (!PlaceNear(w, cam, moved ? glm::vec2(w.screenSize) * 0.5f : lastAt_, moved)) return;
    }
    engine::GameObject* o = Standing(w);
    auto* box = o ? o->GetComponent<engine::BoxCollider>() : nullptr;
    if (!box) return;
    // The tile's box as drawn: the bounds of its eight corners on screen.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (int k = 0; k < 8; ++k) {
        const glm::vec3 corner = box->center + 0.5f * box->size * glm::vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
        const glm::vec3 sp = cam->WorldToScreenPoint(o->TransformPoint(corner));
        if (sp.z <= 0.0f) return;
        lo = glm::min(lo, glm::vec2(sp));
        hi = glm::max(hi, glm::vec2(sp));
    }
    lastAt_ = (lo + hi) * 0.5f;
    if (lastRingFrame_ == frame) return;
    lastRingFrame_ = frame;
    const float dpi = std::max(w.dpiScale, 1.0f);
    const glm::vec2 size = hi - lo;
    // A small tile's ring is rounded less, so it still reads as the tile's box (the drawn
    // ring adds its gap to this radius, so its corners are never quite square).
    const float radius = std::min(4.0f * dpi, 0.2f * std::min(size.x, size.y));
    w.rings.push_back({{lo.x, lo.y, size.x, size.y}, radius, kRingPixels * dpi});
}

void TileCursor::Say(engine::World& w, const FocusTile& t) const {
    w.announcer.Say(TileSentence(MenuScriptState::SelStyle, t.face, t.held));
}

}  // namespace play
