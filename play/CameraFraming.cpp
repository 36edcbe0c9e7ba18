#include "play/CameraFraming.h"

#include "play/CameraRig.h"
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
const char* const kCanvasPath = "UiPanel/MenuPanel/Canvas";
const char* const kGroupsPath = "MastObjects";
const char* const kTargetPath = "MastTargetObj";
}  // namespace

namespace play {

namespace {

bool Overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool DrawsSomething(const engine::GameObject* o) {
    if (auto* b = o->GetComponent<engine::Button>(); b && b->enabled) return true;
    if (auto* img = o->GetComponent<engine::Image>(); img && img->enabled && img->color.a > 0.05f) return true;
    if (auto* t = o->GetComponent<engine::Text>(); t && t->enabled && !t->text.empty() && t->color.a > 0.05f) return true;
    return false;
}

void CollectBoxes(const engine::GameObject* o, std::vector<engine::Rect>& out) {
    for (engine::GameObject* c : o->children()) {
        // Hidden either way a panel may be hidden: its flag or its scale.
        if (!c->activeSelf() || !(c->localScale.x > 0.0f) || !(c->localScale.y > 0.0f)) continue;
        auto* r = c->GetComponent<engine::UIRect>();
        if (!r) continue;
        // A panel over the whole screen holds things (the tips); it is not one itself.
        if (r->stretch) {
            CollectBoxes(c, out);
            continue;
        }
        if (!DrawsSomething(c)) continue;
        engine::Rect box = r->ScreenRect();
        if (box.w > 0.0f && box.h > 0.0f) out.push_back(box);
    }
}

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
    if (const engine::GameObject* canvas = w.Find(kCanvasPath); canvas && canvas->activeInHierarchy())
        CollectBoxes(canvas, boxes);
    return boxes;
}

glm::vec2 RectCentreNdc(const engine::Rect& r, glm::vec2 screen) {
    const glm::vec2 s = glm::max(screen, glm::vec2(1.0f));
    return {(r.x + r.w * 0.5f) / s.x * 2.0f - 1.0f, (r.y + r.h * 0.5f) / s.y * 2.0f - 1.0f};
}

float FitDistance(const std::vector<glm::vec3>& points, const FramingView& view, const engine::Rect& into) {
    const glm::vec2 s = glm::max(view.screen, glm::vec2(1.0f));
    const float ty = std::tan(glm::radians(view.fovY) * 0.5f);
    const float tx = ty * s.x / s.y;
    const glm::vec2 c = RectCentreNdc(into, s);
    // Half the rectangle in normalised device coordinates, less a margin: some air round
    // the group, and room for the rig that trails a drifting group by a moment.
    const float hx = std::max(into.w / s.x, 1e-3f) * kFitShare, hy = std::max(into.h / s.y, 1e-3f) * kFitShare;
    const glm::vec3 right = view.turn * glm::vec3(1, 0, 0), up = view.turn * glm::vec3(0, 1, 0),
                    fwd = view.turn * glm::vec3(0, 0, 1);
    // With the camera shifted so that the pivot is drawn at c, a point (x, y, z) in the
    // pivot's frame is drawn at c + (x − c·z·t) / ((d + z)·t): it fits when d is at least
    // |x − c·z·t| / (h·t) − z, on both axes.
    float d = 0.0f;
    for (const glm::vec3& p : points) {
        const glm::vec3 rel = p - view.pivot;
        const float x = glm::dot(rel, right), y = glm::dot(rel, up), z = glm::dot(rel, fwd);
        d = std::max({d, std::abs(x - c.x * z * tx) / (hx * tx) - z, std::abs(y - c.y * z * ty) / (hy * ty) - z,
                      1.0f - z});
    }
    return d;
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

bool CameraFramer::Measure() {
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
    const float shape = across / std::max(span.y + across * 0.3f, 0.5f);
    freeRect = play::LargestClearRect(screen, play::HudBoxes(w), shape);

    // Far enough for every turn about the vertical: the player orbits without losing it.
    const glm::quat tilt = engine::EulerDeg(look->m_TiltAngle, look->m_PivotEulers.y, look->m_PivotEulers.z);
    float d = 0.0f;
    for (int k = 0; k < 24; ++k) {
        view.turn = glm::angleAxis(glm::radians(look->m_LookAngle + 15.0f * static_cast<float>(k)), glm::vec3(0, 1, 0)) * tilt;
        d = std::max(d, play::FitDistance(points, view, freeRect));
    }
    framedDistance = std::clamp(d, 6.0f, 900.0f);
    zoomNear = framedDistance * kNearShare;
    zoomFar = framedDistance * kFarShare;
    centreGoal_ = play::RectCentreNdc(freeRect, screen);
    look->m_FloorHeight = lowest;
    framedShape_ = MakeCubeState::TouchLocShape;
    hudSignature_ = HudSignature();
    const engine::GameObject* root = GroupRoot(framedShape_);
    lastRootAt_ = root ? root->position() : centre;
    following_ = false;
    return true;
}

void CameraFramer::Reframe() {
    if (Measure()) {
        zooming_ = true;
        playerZoomed_ = false;
    }
}

float CameraFramer::HudSignature() const {
    float sum = 0.0f;
    for (const engine::Rect& b : play::HudBoxes(world())) sum += b.x * 3.0f + b.y * 5.0f + b.w * 7.0f + b.h * 11.0f + 1.0f;
    return sum;
}

void CameraFramer::Follow() {
    // The group's root tells whether it travels (its tiles' box also changes as pairs go);
    // a group standing still costs one look a frame.
    const engine::GameObject* root = GroupRoot(MakeCubeState::TouchLocShape);
    if (!root) return;
    const glm::vec3 at = root->position();
    const bool moving = glm::distance(at, lastRootAt_) > 1e-4f;
    lastRootAt_ = at;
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
    if (!following_) return;
    if (engine::GameObject* target = world().Find(kTargetPath)) target->setPosition(centre);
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
        z += (framedDistance - z) * settle;
        if (std::abs(z - framedDistance) < framedDistance * 0.002f) {
            z = framedDistance;
            zooming_ = false;
        }
    }
    Follow();
}
