#include "play/CameraFraming.h"

#include "play/CameraRig.h"
#include "play/HudTable.h"
#include "state/CrossScene.h"
#include "state/TileNames.h"

#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {
const char* const kGroupsPath = "MastObjects";
const char* const kTargetPath = "MastTargetObj";
// The tips of a first game move aside for the board rather than push it away: the card
// finds a place clear of the group, the callouts stand beside what they explain.
const char* const kTipsName = "TipsPanel";
const char* const kCardPath = "UiPanel/MenuPanel/Canvas/TipsPanel/TipCard";
const char* const kNotePath = "UiPanel/MenuPanel/Canvas/NoteCard";
}  // namespace

namespace play {

bool Overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

namespace {

bool DrawsSomething(const engine::GameObject* o) {
    if (auto* b = o->GetComponent<engine::Button>(); b && b->enabled) return true;
    if (auto* img = o->GetComponent<engine::Image>(); img && img->enabled && img->color.a > 0.05f) return true;
    if (auto* t = o->GetComponent<engine::Text>(); t && t->enabled && !t->text.empty() && t->color.a > 0.05f) return true;
    return false;
}

// Hidden either way a panel may be hidden: its flag or its scale.
bool IsShown(const engine::GameObject* o) { return o && o->activeSelf() && o->localScale.x > 0.0f && o->localScale.y > 0.0f; }

}  // namespace

engine::Rect LargestClearRect(glm::vec2 screen, const std::vector<engine::Rect>& blocked, float shape) {
    shape = shape > 0.01f ? shape : 1.0f;
    // The best rectangle has each side on the screen's edge or on a box's edge.
    std::vector<float> xs{0.0f, screen.x}, ys{0.0f, screen.y};
    for (const engine::Rect& b : blocked) {
        xs.push_back(std::clamp(b.x, 0.0f, screen.x));
        xs.push_back(std::clamp(b.x + b.w, 0.0f, screen.x));
        ys.push_back(std::clamp(b.y, 0.0f, screen.y));
        ys.push_back(std::clamp(b.y + b.h, 0.0f, screen.y));
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    engine::Rect best{0, 0, screen.x, screen.y};
    float bestHeight = -1.0f, bestArea = -1.0f;
    for (std::size_t x0 = 0; x0 < xs.size(); ++x0)
        for (std::size_t x1 = x0 + 1; x1 < xs.size(); ++x1)
            for (std::size_t y0 = 0; y0 < ys.size(); ++y0)
                for (std::size_t y1 = y0 + 1; y1 < ys.size(); ++y1) {
                    const engine::Rect r{xs[x0], ys[y0], xs[x1] - xs[x0], ys[y1] - ys[y0]};
                    // The tallest picture of this shape that fits, then the roomiest; a
                    // place off to a side counts for a little less than one in the middle,
                    // where the eye looks first.
                    const glm::vec2 off = (glm::vec2(r.x + r.w * 0.5f, r.y + r.h * 0.5f) / screen) * 2.0f - 1.0f;
                    const float height = std::min(r.h, r.w / shape) * (1.0f - 0.25f * std::min(glm::length(off), 1.0f));
                    const float area = r.w * r.h;
                    if (height < bestHeight - 0.5f || (height < bestHeight + 0.5f && area <= bestArea)) continue;
                    bool clear = true;
                    for (const engine::Rect& b : blocked)
                        if (Overlaps(r, b)) {
                            clear = false;
                            break;
                        }
                    if (!clear) continue;
                    best = r;
                    bestHeight = height;
                    bestArea = area;
                }
    return best;
}

std::vector<engine::Rect> HudBoxes(engine::World& w) {
    std::vector<engine::Rect> boxes;
    const engine::GameObject* canvas = w.Find(kHudCanvas);
    if (!canvas || !canvas->activeInHierarchy()) return boxes;
    // Every row of the HUD table on the canvas itself, not the words and badges inside another
    // element, nor a layer, which holds things rather than is one. The tips' layer moves aside
    // for the board rather than push it away, so it blocks nothing.
    for (const HudElement& e : HudElements()) {
        if (e.kind == HudKind::Layer) continue;
        const std::string path = e.path;
        const auto cut = path.rfind('/');
        if (cut != std::string::npos) {
            if (path.compare(0, cut, kTipsName) == 0) continue;
            const HudElement* layer = FindHudElement(path.substr(0, cut));
            if (!layer || layer->kind != HudKind::Layer || !IsShown(canvas->Find(layer->path))) continue;
        }
        const engine::GameObject* o = canvas->Find(path);
        if (!IsShown(o) || !DrawsSomething(o)) continue;
        auto* r = o->GetComponent<engine::UIRect>();
        if (!r || r->stretch) continue;
        engine::Rect box = r->ScreenRect();
        if (box.w > 0.0f && box.h > 0.0f) boxes.push_back(box);
    }
    return boxes;
}

glm::vec2 RectCentreNdc(const engine::Rect& r, glm::vec2 screen) {
    const glm::vec2 s = glm::max(screen, glm::vec2(1.0f));
    return {(r.x + r.w * 0.5f) / s.x * 2.0f - 1.0f, (r.y + r.h * 0.5f) / s.y * 2.0f - 1.0f};
}

namespace {
struct Axes {
    glm::vec3 right, up, fwd;
    float tx, ty;
};
Axes AxesOf(const FramingView& view) {
    const glm::vec2 s = glm::max(view.screen, glm::vec2(1.0f));
    const float ty = std::tan(glm::radians(view.fovY) * 0.5f);
    return {view.turn * glm::vec3(1, 0, 0), view.turn * glm::vec3(0, 1, 0), view.turn * glm::vec3(0, 0, 1),
            ty * s.x / s.y, ty};
}
}  // namespace

engine::Rect ProjectedBox(const std::vector<glm::vec3>& points, const FramingView& view, float d, glm::vec2 c) {
    const glm::vec2 s = glm::max(view.screen, glm::vec2(1.0f));
    const Axes a = AxesOf(view);
    glm::vec2 lo(std::numeric_limits<float>::infinity()), hi(-lo);
    for (const glm::vec3& p : points) {
        const glm::vec3 rel = p - view.pivot;
        const float x = glm::dot(rel, a.right), y = glm::dot(rel, a.up), z = glm::dot(rel, a.fwd);
        const float depth = std::max(d + z, 1e-3f);
        const glm::vec2 ndc(c.x + (x - c.x * z * a.tx) / (depth * a.tx), c.y + (y - c.y * z * a.ty) / (depth * a.ty));
        const glm::vec2 px = (ndc + 1.0f) * 0.5f * s;
        lo = glm::min(lo, px);
        hi = glm::max(hi, px);
    }
    if (!(lo.x <= hi.x)) return {};
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

float FitDistance(const std::vector<glm::vec3>& points, const FramingView& view, const engine::Rect& into, glm::vec2 c) {
    const glm::vec2 s = glm::max(view.screen, glm::vec2(1.0f));
    const Axes a = AxesOf(view);
    // The rectangle in normalised device coordinates, less a margin about its centre: some
    // air round the group, and room for the rig that trails a drifting group by a moment.
    const glm::vec2 mid = RectCentreNdc(into, s);
    const glm::vec2 half = glm::max(glm::vec2(into.w, into.h) / s, glm::vec2(1e-3f)) * kFitShare;
    const glm::vec2 lo = mid - half, hi = mid + half;
    // Room from the pivot's place to each edge (the pivot drawn outside leaves none).
    const glm::vec2 toHi = glm::max(hi - c, glm::vec2(1e-3f)), toLo = glm::max(c - lo, glm::vec2(1e-3f));
    // With the camera shifted so that the pivot is drawn at c, a point (x, y, z) in the
    // pivot's frame is drawn at c + (x − c·z·t) / ((d + z)·t): it lies inside when d is at
    // least (x − c·z·t) / (room·t) − z towards the edge it leans to, on both axes.
    float d = 0.0f;
    for (const glm::vec3& p : points) {
        const glm::vec3 rel = p - view.pivot;
        const float x = glm::dot(rel, a.right), y = glm::dot(rel, a.up), z = glm::dot(rel, a.fwd);
        const float ax = x - c.x * z * a.tx, ay = y - c.y * z * a.ty;
        const float needX = ax >= 0.0f ? ax / (toHi.x * a.tx) : -ax / (toLo.x * a.tx);
        const float needY = ay >= 0.0f ? ay / (toHi.y * a.ty) : -ay / (toLo.y * a.ty);
        d = std::max({d, needX - z, needY - z, 1.0f - z});
    }
    return d;
}

float FitDistance(const std::vector<glm::vec3>& points, const FramingView& view, const engine::Rect& into) {
    return FitDistance(points, view, into, RectCentreNdc(into, glm::max(view.screen, glm::vec2(1.0f))));
}

}  // namespace play

// ---- CameraFramer ----

namespace {
float& Zoom() { return ProtectCameraFromWallClipState::closestDistance1; }
}  // namespace

FreeLookCam* CameraFramer::Look() const { return gameObject()->GetComponent<FreeLookCam>(); }
ProtectCameraFromWallClip* CameraFramer::Clip() const { return gameObject()->GetComponent<ProtectCameraFromWallClip>(); }
engine::Camera* CameraFramer::Cam() const { return gameObject()->GetComponentInChildren<engine::Camera>(); }

engine::GameObject* CameraFramer::GroupRoot(int slot) const {
    if (slot < 0) return nullptr;
    const engine::GameObject* groups = world().Find(kGroupsPath);
    if (!groups) return nullptr;
    const std::string name = "PMjMast:" + std::to_string(slot);
    for (engine::GameObject* outer : groups->children())
        if (outer->name == name && !outer->destroyPending()) return outer->childCount() > 0 ? outer->GetChild(0) : nullptr;
    return nullptr;
}

bool CameraFramer::GroupPoints(std::vector<glm::vec3>& points, float& lowest, glm::vec3& centre) const {
    points.clear();
    lowest = std::numeric_limits<float>::infinity();
    const engine::GameObject* root = GroupRoot(MakeCubeState::TouchLocShape);
    if (!root) return false;
    glm::vec3 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
    for (const engine::GameObject* tile : root->children()) {
        // Live tiles only: one being taken is renamed and shrinks away.
        if (tile->name.rfind(TileNames::kTilePrefix, 0) != 0 || tile->destroyPending()) continue;
        const auto* box = tile->GetComponent<engine::BoxCollider>();
        const glm::vec3 c = box ? box->center : glm::vec3(0.0f);
        const glm::vec3 h = (box ? box->size : glm::vec3(1.0f)) * 0.5f;
        for (int k = 0; k < 8; ++k) {
            const glm::vec3 corner = tile->TransformPoint(
                c + glm::vec3((k & 1) ? h.x : -h.x, (k & 2) ? h.y : -h.y, (k & 4) ? h.z : -h.z));
            points.push_back(corner);
            lo = glm::min(lo, corner);
            hi = glm::max(hi, corner);
        }
    }
    if (points.empty()) return false;
    lowest = lo.y;
    centre = (lo + hi) * 0.5f;
    return true;
}

bool CameraFramer::Measure(float swing) {
    engine::World& w = world();
    FreeLookCam* look = Look();
    engine::Camera* cam = Cam();
    std::vector<glm::vec3> points;
    float lowest = 0.0f;
    glm::vec3 centre(0.0f);
    if (!look || !cam || !GroupPoints(points, lowest, centre)) return false;

    const glm::vec2 screen(static_cast<float>(std::max(1, w.screenSize.x)), static_cast<float>(std::max(1, w.screenSize.y)));
    const engine::GameObject* target = w.Find(kTargetPath);
    play::FramingView view;
    view.pivot = target ? target->position() : gameObject()->position();
    view.fovY = cam->fieldOfView;
    view.screen = screen;

    // The group's shape on screen decides which free rectangle suits it best: its spread
    // across the view against its height, over a whole turn.
    glm::vec3 lo(std::numeric_limits<float>::infinity()), hi(-lo);
    for (const glm::vec3& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::vec3 span = hi - lo;
    const float across = std::sqrt(span.x * span.x + span.z * span.z);
    float shape = across / std::max(span.y + across * 0.3f, 0.5f);

    // As the player will see it (the turn the camera will have, `swing` degrees on from
    // now), the whole group lies in the free part of the screen: no further away than that
    // room asks. Turned another way by the player a long group may reach past it; a double
    // tap on the water frames it again.
    const glm::quat tilt = engine::EulerDeg(look->m_TiltAngle, look->m_PivotEulers.y, look->m_PivotEulers.z);
    view.turn = glm::angleAxis(glm::radians(look->m_LookAngle + swing), glm::vec3(0, 1, 0)) * tilt;
    float d = 0.0f;
    glm::vec2 c(0.0f);
    auto frameIn = [&](const std::vector<engine::Rect>& blocked) {
        for (int pass = 0; pass < 3; ++pass) {
            // The room that suits the group's shape as drawn; then the pivot moves so that
            // the group's box, not the pivot, sits in the room's middle: a group seen from
            // above is drawn lower than its centre, and would otherwise leave a band unused.
            freeRect = play::LargestClearRect(screen, blocked, shape);
            const glm::vec2 mid = play::RectCentreNdc(freeRect, screen);
            c = mid;
            for (int step = 0; step < 4; ++step) {
                d = play::FitDistance(points, view, freeRect, c);
                shapeBox = play::ProjectedBox(points, view, d, c);
                c = glm::clamp(c + mid - play::RectCentreNdc(shapeBox, screen), glm::vec2(-0.95f), glm::vec2(0.95f));
            }
            shape = shapeBox.w / std::max(shapeBox.h, 1.0f);
        }
        // The last step moved the pivot after the fit: the distance for where it is now.
        d = play::FitDistance(points, view, freeRect, c);
        shapeBox = play::ProjectedBox(points, view, d, c);
    };
    std::vector<engine::Rect> blocked = play::HudBoxes(w);
    frameIn(blocked);
    // The tip card of a first game moves aside to where it covers neither the HUD nor the
    // group; only where there is no such place does the group make room for it.
    tipSpot_ = {};
    if (const engine::GameObject* card = w.Find(kCardPath); card && (card->activeInHierarchy() || cardOut_) && tipHome_.w > 0.0f) {
        // A thumb's gap round the group, and the little more a drifting group turns by
        // before it is framed again.
        const float gapX = 8.0f * std::max(w.dpiScale, 1.0f) + shapeBox.w * 0.06f;
        const float gapY = 8.0f * std::max(w.dpiScale, 1.0f) + shapeBox.h * 0.06f;
        std::vector<engine::Rect> around = blocked;
        around.push_back({shapeBox.x - gapX, shapeBox.y - gapY, shapeBox.w + 2.0f * gapX, shapeBox.h + 2.0f * gapY});
        const engine::Rect spot = play::LargestClearRect(screen, around, tipHome_.w / std::max(tipHome_.h, 1.0f));
        bool clearHome = true;
        for (const engine::Rect& r : around)
            if (play::Overlaps(tipHome_, r)) clearHome = false;
        if (clearHome) {
            tipSpot_ = tipHome_;
        } else if (spot.w >= tipHome_.w && spot.h >= tipHome_.h) {
            // As near its own place as the spot allows.
            const float x = std::clamp(tipHome_.x, spot.x, spot.x + spot.w - tipHome_.w);
            const float y = std::clamp(tipHome_.y, spot.y, spot.y + spot.h - tipHome_.h);
            tipSpot_ = {x, y, tipHome_.w, tipHome_.h};
        } else {
            blocked.push_back({tipHome_.x, tipHome_.y - gapY, tipHome_.w, tipHome_.h + 2.0f * gapY});
            frameIn(blocked);
            tipSpot_ = tipHome_;
        }
    }
    framedDistance = std::clamp(d, 6.0f, 900.0f);
    zoomGoal = framedDistance;
    zoomNear = framedDistance * kNearShare;
    zoomFar = framedDistance * kFarShare;
    centreGoal_ = c;
    look->m_FloorHeight = lowest;
    framedShape_ = MakeCubeState::TouchLocShape;
    hudSignature_ = HudSignature();
    const engine::GameObject* root = GroupRoot(framedShape_);
    lastRootAt_ = root ? root->position() : centre;
    following_ = false;
    lastMeasure_ = w.time.time;
    return true;
}

float CameraFramer::ReadingFace(const engine::World& w) {
    const float dpi = w.dpiScale > 0.1f ? w.dpiScale : 1.0f;
    const float shortCss = static_cast<float>(std::min(w.screenSize.x, w.screenSize.y)) / dpi;
    return (shortCss < 600.0f ? 36.0f : 40.0f) * dpi;
}

void CameraFramer::ZoomToRead(const engine::GameObject* tile, glm::vec2 screenPoint) {
    engine::World& w = world();
    engine::Camera* cam = Cam();
    engine::GameObject* target = w.Find(kTargetPath);
    if (!tile || !cam || !target || w.screenSize.y <= 0) return;
    const auto* box = tile->GetComponent<engine::BoxCollider>();
    const glm::vec3 at = tile->TransformPoint(box ? box->center : glm::vec3(0.0f));
    const glm::vec3 eye = cam->gameObject()->position();
    // The face's short side as drawn now, from the tile's edge across the view.
    const glm::vec3 c = box ? box->center : glm::vec3(0.0f);
    const float half = (box ? box->size.x : 1.0f) * 0.5f;
    const float edge = glm::distance(tile->TransformPoint(c + glm::vec3(half, 0, 0)), tile->TransformPoint(c - glm::vec3(half, 0, 0)));
    const glm::vec3 side = cam->gameObject()->right() * edge * 0.5f;
    const float drawn = glm::distance(glm::vec2(cam->WorldToScreenPoint(at + side)), glm::vec2(cam->WorldToScreenPoint(at - side)));
    const float reading = ReadingFace(w) / 0.8f;  // a face seen aslant draws short
    if (!(drawn > 0.0f) || drawn >= reading) return;
    // The tile becomes the pivot, drawn where the finger is, and the camera comes in by
    // the share its face is short of the reading size.
    const float dist = glm::distance(eye, at) * drawn / reading;
    target->setPosition(at);
    pivotOnTile_ = true;
    const glm::vec2 screen(w.screenSize);
    centreGoal_ = glm::clamp(screenPoint / screen * 2.0f - 1.0f, glm::vec2(-0.95f), glm::vec2(0.95f));
    zoomGoal = std::max(dist, 1.0f);
    zoomNear = std::min(zoomNear, zoomGoal * 0.8f);
    zooming_ = true;
    playerZoomed_ = true;
}

void CameraFramer::Reframe() {
    // The whole group again, about its own centre when a double tap on a tile moved the pivot.
    std::vector<glm::vec3> points;
    float lowest = 0.0f;
    glm::vec3 centre(0.0f);
    if (pivotOnTile_ && GroupPoints(points, lowest, centre))
        if (engine::GameObject* target = world().Find(kTargetPath)) target->setPosition(centre);
    pivotOnTile_ = false;
    if (Measure()) {
        zooming_ = true;
        playerZoomed_ = false;
    }
}

float CameraFramer::HudSignature() const {
    float sum = 0.0f;
    for (const engine::Rect& b : play::HudBoxes(world())) sum += b.x * 3.0f + b.y * 5.0f + b.w * 7.0f + b.h * 11.0f + 1.0f;
    // The group may have made room for the tip card: its going opens that room.
    if (const engine::GameObject* card = world().Find(kCardPath); card && card->activeInHierarchy()) sum += 0.5f;
    return sum;
}

void CameraFramer::Follow() {
    engine::World& w = world();
    // The group's root tells whether it travels (its tiles' box also changes as pairs go);
    // a group standing still costs one look a frame.
    const engine::GameObject* root = GroupRoot(MakeCubeState::TouchLocShape);
    if (!root) return;
    const glm::vec3 at = root->position();
    const glm::quat turn = root->rotation();
    const bool moving = glm::distance(at, lastRootAt_) > 1e-4f || std::abs(glm::dot(turn, lastRootTurn_)) < 1.0f - 1e-6f;
    lastRootAt_ = at;
    lastRootTurn_ = turn;
    engine::Camera* cam = Cam();
    if (!moving || !cam) {
        following_ = false;
        return;
    }
    std::vector<glm::vec3> points;
    float lowest = 0.0f;
    glm::vec3 centre(0.0f);
    if (!GroupPoints(points, lowest, centre)) return;
    if (FreeLookCam* look = Look()) look->m_FloorHeight = lowest;
    if (!following_) {
        // Half out of the free part of the screen: from here on the camera goes with it.
        const glm::vec3 sp = cam->WorldToScreenPoint(centre);
        following_ = sp.z <= 0.0f || !freeRect.Contains({sp.x, sp.y});
    }
    if (following_)
        if (engine::GameObject* target = w.Find(kTargetPath)) target->setPosition(centre);
    // A drifting group turns and comes nearer or goes farther along its path: framed
    // afresh a few times a second, so that it keeps clear of the HUD and its faces keep
    // their size, unless the player has zoomed or has a finger on the glass.
    if (!playerZoomed_ && w.time.time - lastMeasure_ >= kDriftRemeasure && Resting()) {
        const bool follow = following_;
        if (Measure()) zooming_ = true;
        following_ = follow;
    }
}

bool CameraFramer::Resting() const {
    const engine::World& w = world();
    return !w.input.PointerHeld() && !w.input.PointerDown() && w.time.time - lastPress_ >= kHudReframeQuiet;
}

void CameraFramer::LateUpdate() {
    // What a screen left out last frame comes back to be placed again: it may have turned.
    if (cardOut_)
        if (engine::GameObject* card = world().Find(kCardPath)) card->SetActive(true);
    cardOut_ = false;
    PlaceTipCard();
    KeepTipsClear();
}

namespace {

engine::Rect Shown(const engine::GameObject* o) {
    const auto* r = o ? o->GetComponent<engine::UIRect>() : nullptr;
    return r && o->activeInHierarchy() ? r->ScreenRect() : engine::Rect{};
}

bool HitsAny(const engine::Rect& r, const std::vector<engine::Rect>& boxes) {
    for (const engine::Rect& b : boxes)
        if (b.w > 0.0f && play::Overlaps(r, b)) return true;
    return false;
}

// Puts a canvas element's box at `at` (screen pixels), keeping its anchor and pivot: the
// HUD's layout sets only its offset again next frame.
void PlaceAt(engine::World& w, engine::GameObject* o, const engine::Rect& at) {
    auto* r = o->GetComponent<engine::UIRect>();
    const engine::Rect now = r->ScreenRect();
    const engine::Canvas* canvas = nullptr;
    for (const engine::GameObject* p = o; p && !canvas; p = p->parent()) canvas = p->GetComponent<engine::Canvas>();
    const float scale = canvas ? std::max(canvas->scale(w), 1e-3f) : 1.0f;
    r->offset += glm::vec2(at.x - now.x, at.y - now.y) / scale;
}

// The nearest place to `home` clear of every box and on the screen: up or down from it
// first, then across; an empty rectangle when there is none.
engine::Rect Aside(const engine::Rect& home, const std::vector<engine::Rect>& boxes, glm::vec2 screen) {
    const float step = std::max(4.0f, screen.y / 120.0f);
    const float xs[3] = {home.x, (screen.x - home.w) * 0.5f, screen.x - home.w - 1.0f};
    for (float dy = 0.0f; dy <= screen.y; dy += step)
        for (float x : xs)
            for (float sign : {-1.0f, 1.0f}) {
                const engine::Rect r{std::clamp(x, 1.0f, std::max(1.0f, screen.x - home.w - 1.0f)), home.y + sign * dy, home.w, home.h};
                if (r.y < 1.0f || r.y + r.h > screen.y - 1.0f) continue;
                if (!HitsAny({r.x - 1.0f, r.y - 1.0f, r.w + 2.0f, r.h + 2.0f}, boxes)) return r;
            }
    return {};
}

}  // namespace

void CameraFramer::KeepTipsClear() {
    engine::World& w = world();
    const glm::vec2 screen(static_cast<float>(std::max(1, w.screenSize.x)), static_cast<float>(std::max(1, w.screenSize.y)));
    engine::GameObject* card = w.Find(kCardPath);
    engine::GameObject* note = w.Find(kNotePath);
    const engine::Rect noteBox = Shown(note);
    // The HUD itself, the note aside (it moves below).
    std::vector<engine::Rect> hud;
    for (const engine::Rect& b : play::HudBoxes(w))
        if (!(noteBox.w > 0.0f && std::abs(b.x - noteBox.x) < 0.5f && std::abs(b.y - noteBox.y) < 0.5f &&
              std::abs(b.w - noteBox.w) < 0.5f))
            hud.push_back(b);
    // The card, where no framing has found it a place clear of the group, keeps off the HUD;
    // a screen with no room for it at all (a large interface on a small phone) leaves it out.
    engine::Rect cardBox = Shown(card);
    // A place the framing found is clear of both already; its own place may not be.
    const bool framedAside = tipSpot_.w > 0.0f && (std::abs(tipSpot_.x - tipHome_.x) > 0.5f || std::abs(tipSpot_.y - tipHome_.y) > 0.5f);
    if (cardBox.w > 0.0f && !framedAside && HitsAny(cardBox, hud)) {
        std::vector<engine::Rect> avoid = hud;
        if (framedShape_ >= 0 && shapeBox.w > 0.0f) avoid.push_back(shapeBox);  // and the group, when framed
        const engine::Rect at = Aside(cardBox, avoid, screen);
        if (at.w > 0.0f) {
            PlaceAt(w, card, at);
            cardBox = at;
        } else {
            card->SetActive(false);
            cardOut_ = true;
            cardBox = {};
        }
    }
    // A callout stands beside what it explains; where this screen gives it no room clear of
    // the rest, it is left out rather than laid over a control.
    std::vector<engine::Rect> taken = hud;
    if (cardBox.w > 0.0f) taken.push_back(cardBox);
    // Nor over the group in focus: the framing leaves the callouts out of its room.
    std::vector<engine::Rect> calloutAvoid = taken;
    if (framedShape_ >= 0 && shapeBox.w > 0.0f) calloutAvoid.push_back(shapeBox);
    for (int i = 0; i < 3; ++i) {
        static const char* const kCallouts[3] = {"UiPanel/MenuPanel/Canvas/TipsPanel/FishImage",
                                                 "UiPanel/MenuPanel/Canvas/TipsPanel/RadarImage",
                                                 "UiPanel/MenuPanel/Canvas/TipsPanel/HintImage"};
        engine::GameObject* c = w.Find(kCallouts[i]);
        if (!c || !c->parent() || !c->parent()->activeInHierarchy()) continue;
        // Put back what was left out on an earlier frame: the screen may have turned.
        if (calloutOut_[i]) c->SetActive(true);
        calloutOut_[i] = false;
        if (!c->activeSelf()) continue;
        const engine::Rect box = Shown(c);
        if (HitsAny(box, calloutAvoid)) {
            c->SetActive(false);
            calloutOut_[i] = true;
        } else {
            taken.push_back(box);
            calloutAvoid.push_back(box);
        }
    }
    // The one-time note (undo after the first pair) may come while the tips still show: it
    // keeps off them and off the HUD.
    if (noteBox.w > 0.0f && HitsAny(noteBox, taken)) {
        const engine::Rect at = Aside(noteBox, taken, screen);
        if (at.w > 0.0f) PlaceAt(w, note, at);
    }
}

void CameraFramer::PlaceTipCard() {
    // The HUD has laid the card out at its own place this frame: noted, then moved aside.
    engine::World& w = world();
    engine::GameObject* card = w.Find(kCardPath);
    auto* r = card ? card->GetComponent<engine::UIRect>() : nullptr;
    if (!r || !card->activeInHierarchy()) return;
    tipHome_ = r->ScreenRect();
    if (!live_ && framedShape_ < 0) return;
    // A group that drifted into the card since the last look is framed again at once.
    if (live_ && tipSpot_.w > 0.0f && w.time.time - lastMeasure_ >= 0.1f && Resting()) {
        std::vector<glm::vec3> points;
        float lowest = 0.0f;
        glm::vec3 centre(0.0f);
        engine::Camera* cam = Cam();
        if (cam && GroupPoints(points, lowest, centre)) {
            glm::vec2 lo(std::numeric_limits<float>::infinity()), hi(-lo);
            for (const glm::vec3& p : points) {
                const glm::vec3 sp = cam->WorldToScreenPoint(p);
                lo = glm::min(lo, glm::vec2(sp));
                hi = glm::max(hi, glm::vec2(sp));
            }
            if (play::Overlaps(tipSpot_, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}) && Measure() && !playerZoomed_) zooming_ = true;
        }
    }
    if (tipSpot_.w <= 0.0f || (std::abs(tipSpot_.x - tipHome_.x) < 0.5f && std::abs(tipSpot_.y - tipHome_.y) < 0.5f)) return;
    PlaceAt(w, card, tipSpot_);
}

void CameraFramer::Update() {
    engine::World& w = world();
    const float dt = w.time.deltaTime;
    // Calm motion frames by cuts: each change lands in the frame it is made.
    const float settle = w.comfort.reducedMotion ? 1.0f : play::SmoothingFraction(settleShare, dt);
    if (ProtectCameraFromWallClip* clip = Clip()) clip->screenCentre += (centreGoal_ - clip->screenCentre) * settle;
    if (!live_) return;
    if (MakeCubeState::TouchLocShape != framedShape_) Reframe();
    // The HUD changed its room (the tips went): frame anew unless the player has zoomed
    // since the last framing, so the group takes the room that opened.
    const float hud = HudSignature();
    if (hud != hudSignature_) {
        hudSignature_ = hud;
        if (!playerZoomed_) hudReframePending_ = true;
    }
    if (w.input.PointerDown() || w.input.PointerHeld()) lastPress_ = w.time.time;
    if (hudReframePending_ && w.time.time - lastPress_ >= kHudReframeQuiet) {
        hudReframePending_ = false;
        if (!playerZoomed_) Reframe();
    }
    if (zooming_) {
        float& z = Zoom();
        z += (zoomGoal - z) * settle;
        if (std::abs(z - zoomGoal) < zoomGoal * 0.002f) {
            z = zoomGoal;
            zooming_ = false;
        }
    }
    Follow();
}
