#include "engine/BezierPath.h"

#include "engine/Object.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Keeps memory and sampling time bounded whatever size a path file asks for.
constexpr std::size_t kMaxVertices = 20000;
// How far an automatic control sits from its anchor, as a share of the distance to the
// neighbouring anchor. About a third reproduces a circle closely through eight anchors.
constexpr float kAutoControl = 0.35f;
constexpr float kTiny = 1e-6f;
// How fast (radians per local unit) a frame may roll back to level after a vertical stretch.
constexpr float kMaxRollPerUnit = 2.0f;

glm::vec3 Bezier(const std::array<glm::vec3, 4>& p, float t) {
    float u = 1.0f - t;
    return u * u * u * p[0] + 3.0f * u * u * t * p[1] + 3.0f * u * t * t * p[2] + t * t * t * p[3];
}

glm::vec3 BezierDerivative(const std::array<glm::vec3, 4>& p, float t) {
    float u = 1.0f - t;
    return 3.0f * u * u * (p[1] - p[0]) + 6.0f * u * t * (p[2] - p[1]) + 3.0f * t * t * (p[3] - p[2]);
}

glm::vec3 SafeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
    float len = glm::length(v);
    return len > kTiny && std::isfinite(len) ? v / len : fallback;
}

// Any unit vector perpendicular to a unit vector d.
glm::vec3 Perpendicular(const glm::vec3& d) {
    glm::vec3 axis = std::fabs(d.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    return glm::normalize(axis - glm::dot(axis, d) * d);
}

glm::vec3 Rotate(const glm::vec3& v, const glm::vec3& axis, float angle) {
    return glm::angleAxis(angle, axis) * v;
}

}  // namespace

void BezierPath::SetPoints(PathPoints points) {
    points_ = std::move(points);
    dirty_ = true;
    worldValid_ = false;
    NotifyChanged();
}

void BezierPath::SetAnchors(const std::vector<glm::vec3>& anchors, bool closed) {
    PathPoints p;
    p.closed = closed;
    for (const auto& a : anchors) p.anchors.push_back({a, std::nullopt, std::nullopt});
    SetPoints(std::move(p));
}

int BezierPath::SegmentCount() const {
    int n = static_cast<int>(points_.anchors.size());
    if (n < 2) return 0;
    return points_.closed ? n : n - 1;
}

std::array<glm::vec3, 4> BezierPath::Segment(int i) const {
    const int n = static_cast<int>(points_.anchors.size());
    if (i < 0 || i >= SegmentCount()) return {};
    const auto& as = points_.anchors;
    auto at = [&](int k) -> const glm::vec3& { return as[static_cast<std::size_t>((k % n + n) % n)].position; };
    bool closed = points_.closed;

    // The automatic tangent of an interior anchor bisects the directions to its neighbours.
    auto interiorTangent = [&](int k) {
        glm::vec3 back = SafeNormalize(at(k) - at(k - 1), glm::vec3(0));
        glm::vec3 ahead = SafeNormalize(at(k + 1) - at(k), glm::vec3(0));
        return SafeNormalize(back + ahead, ahead);
    };
    auto hasPrev = [&](int k) { return closed || k > 0; };
    auto hasNext = [&](int k) { return closed || k < n - 1; };

    // Controls of an anchor with both neighbours (or explicit ones).
    auto controlOut = [&](int k) -> std::optional<glm::vec3> {
        const auto& a = as[static_cast<std::size_t>(k)];
        if (a.controlOut) return a.controlOut;
        if (!hasPrev(k) || !hasNext(k)) return std::nullopt;
        return at(k) + interiorTangent(k) * glm::length(at(k + 1) - at(k)) * kAutoControl;
    };
    auto controlIn = [&](int k) -> std::optional<glm::vec3> {
        const auto& a = as[static_cast<std::size_t>(k)];
        if (a.controlIn) return a.controlIn;
        if (!hasPrev(k) || !hasNext(k)) return std::nullopt;
        return at(k) - interiorTangent(k) * glm::length(at(k) - at(k - 1)) * kAutoControl;
    };

    int j = (i + 1) % n;
    glm::vec3 p0 = at(i), p3 = at(j);
    float chord = glm::length(p3 - p0);
    std::optional<glm::vec3> c1 = controlOut(i), c2 = controlIn(j);
    // An open end aims its control at the neighbour's control, so the end eases into the curve.
    if (!c1) {
        glm::vec3 target = c2 ? *c2 : p3;
        c1 = p0 + SafeNormalize(target - p0, glm::vec3(0)) * chord * kAutoControl;
    }
    if (!c2) c2 = p3 + SafeNormalize(*c1 - p3, glm::vec3(0)) * chord * kAutoControl;
    return {p0, *c1, *c2, p3};
}

void BezierPath::SetVertexSpacing(float localSpacing) {
    if (!std::isfinite(localSpacing)) return;
    spacing_ = std::max(localSpacing, 1e-4f);
    dirty_ = true;
    worldValid_ = false;
}

const std::vector<glm::vec3>& BezierPath::LocalVertices() const { return sampled().vertices; }

const BezierPath::Sampled& BezierPath::sampled() const {
    if (!dirty_) return sampled_;
    dirty_ = false;
    worldValid_ = false;
    sampled_ = {};

    const int segments = SegmentCount();
    if (segments == 0) {
        if (!points_.anchors.empty()) {
            sampled_.vertices.push_back(points_.anchors.front().position);
            sampled_.tangents.push_back({0, 0, 1});
            sampled_.normals.push_back({0, 1, 0});
        }
        return sampled_;
    }

    std::vector<std::array<glm::vec3, 4>> segs;
    float polygon = 0.0f;
    for (int i = 0; i < segments; ++i) {
        segs.push_back(Segment(i));
        const auto& s = segs.back();
        polygon += glm::length(s[1] - s[0]) + glm::length(s[2] - s[1]) + glm::length(s[3] - s[2]);
    }
    const float spacing = std::max(spacing_, polygon / static_cast<float>(kMaxVertices));

    // A fine arc-length table per segment; the even vertices are read off it.
    struct Mark { int seg; float t; float s; };
    std::vector<Mark> table;
    table.push_back({0, 0.0f, 0.0f});
    float total = 0.0f;
    for (int i = 0; i < segments; ++i) {
        const auto& s = segs[static_cast<std::size_t>(i)];
        float poly = glm::length(s[1] - s[0]) + glm::length(s[2] - s[1]) + glm::length(s[3] - s[2]);
        int steps = static_cast<int>(std::clamp(std::ceil(4.0f * poly / spacing), 16.0f, 2048.0f));
        glm::vec3 prev = s[0];
        for (int k = 1; k <= steps; ++k) {
            float t = static_cast<float>(k) / static_cast<float>(steps);
            glm::vec3 p = Bezier(s, t);
            total += glm::length(p - prev);
            prev = p;
            table.push_back({i, t, total});
        }
    }

    if (!(total > kTiny) || !std::isfinite(total)) {
        sampled_.vertices.push_back(segs.front()[0]);
        sampled_.tangents.push_back({0, 0, 1});
        sampled_.normals.push_back({0, 1, 0});
        return sampled_;
    }

    std::size_t count = static_cast<std::size_t>(std::ceil(total / spacing));
    count = std::clamp<std::size_t>(count, 1, kMaxVertices);
    const float step = total / static_cast<float>(count);
    auto& verts = sampled_.vertices;
    auto& tans = sampled_.tangents;
    verts.reserve(count + 1);
    tans.reserve(count + 1);
    std::size_t m = 0;
    for (std::size_t k = 0; k <= count; ++k) {
        float s = k == count ? total : step * static_cast<float>(k);
        while (m + 2 < table.size() && table[m + 1].s < s) ++m;
        const Mark& a = table[m];
        const Mark& b = table[m + 1];
        float blend = b.s > a.s ? std::clamp((s - a.s) / (b.s - a.s), 0.0f, 1.0f) : 0.0f;
        int seg = b.seg;
        float ta = a.seg == seg ? a.t : 0.0f;
        float t = ta + (b.t - ta) * blend;
        const auto& sp = segs[static_cast<std::size_t>(seg)];
        verts.push_back(Bezier(sp, t));
        tans.push_back(BezierDerivative(sp, t));
    }
    if (points_.closed) verts.back() = verts.front();

    // A vanishing derivative (a control on its anchor) falls back to the neighbouring chord.
    for (std::size_t k = 0; k < verts.size(); ++k) {
        std::size_t lo = k > 0 ? k - 1 : k, hi = k + 1 < verts.size() ? k + 1 : k;
        glm::vec3 chord = SafeNormalize(verts[hi] - verts[lo], glm::vec3(0, 0, 1));
        tans[k] = SafeNormalize(tans[k], chord);
    }
    if (points_.closed) tans.back() = tans.front();

    // Up is the carrier's up tilted only as far as the slope needs, so a group never banks.
    // Where the path runs nearly straight up that is undefined; there the normal is carried
    // on from its neighbour.
    auto& norms = sampled_.normals;
    const std::size_t count1 = verts.size();
    norms.resize(count1);
    const glm::vec3 up(0, 1, 0);
    std::vector<float> weights(count1);
    std::vector<glm::vec3> level(count1);
    std::size_t firstLevel = count1;
    for (std::size_t k = 0; k < count1; ++k) {
        glm::vec3 n = up - glm::dot(up, tans[k]) * tans[k];
        float len = glm::length(n);
        weights[k] = glm::smoothstep(0.05f, 0.3f, len);
        level[k] = len > kTiny ? n / len : Perpendicular(tans[k]);
        if (firstLevel == count1 && weights[k] >= 1.0f) firstLevel = k;
    }
    // Double reflection carries a normal from one vertex to the next with the least turn.
    auto carry = [&](std::size_t from, std::size_t to) {
        glm::vec3 v1 = verts[to] - verts[from];
        float c1 = glm::dot(v1, v1);
        glm::vec3 rL = norms[from], tL = tans[from];
        if (c1 > kTiny * kTiny) {
            rL -= (2.0f / c1) * glm::dot(v1, rL) * v1;
            tL -= (2.0f / c1) * glm::dot(v1, tL) * v1;
        }
        glm::vec3 v2 = tans[to] - tL;
        float c2 = glm::dot(v2, v2);
        glm::vec3 carried = c2 > kTiny * kTiny ? rL - (2.0f / c2) * glm::dot(v2, rL) * v2 : rL;
        carried = SafeNormalize(carried - glm::dot(carried, tans[to]) * tans[to], level[to]);
        // Turn toward level up about the direction, at a bounded rate: after a climb through
        // the vertical the frame rolls back upright over a stretch instead of flipping.
        float gap = std::atan2(glm::dot(glm::cross(carried, level[to]), tans[to]), glm::dot(carried, level[to]));
        float limit = kMaxRollPerUnit * std::sqrt(c1);
        float roll = std::clamp(gap * weights[to], -limit, limit);
        norms[to] = SafeNormalize(Rotate(carried, tans[to], roll), level[to]);
    };
    // Seed at the first vertex where up is well defined and carry both ways from there, so a
    // path that starts by climbing straight up already faces the way it will lean.
    std::size_t seed = firstLevel < count1 ? firstLevel : 0;
    norms[seed] = level[seed];
    for (std::size_t k = seed; k > 0; --k) carry(k, k - 1);
    for (std::size_t k = seed; k + 1 < count1; ++k) carry(k, k + 1);
    // A loop that is never level may come back twisted; spread the twist evenly so the seam
    // is invisible. Where up is level the frame depends on the direction only and matches.
    if (points_.closed && firstLevel == count1 && verts.size() > 2) {
        const glm::vec3& t = tans.front();
        glm::vec3 end = norms.back();
        float angle = std::atan2(glm::dot(glm::cross(end, norms.front()), t), glm::dot(end, norms.front()));
        const std::size_t last = verts.size() - 1;
        for (std::size_t k = 1; k <= last; ++k) {
            float share = angle * static_cast<float>(k) / static_cast<float>(last);
            norms[k] = SafeNormalize(Rotate(norms[k], tans[k], share), norms[k]);
        }
        norms.back() = norms.front();
    }
    return sampled_;
}

const BezierPath::WorldCache& BezierPath::worldCache() const {
    const Sampled& s = sampled();
    glm::mat4 m = gameObject() ? gameObject()->localToWorld() : glm::mat4(1.0f);
    if (worldValid_ && m == world_.matrix) return world_;
    worldValid_ = true;
    world_.matrix = m;
    world_.vertices.resize(s.vertices.size());
    world_.cumulative.resize(s.vertices.size());
    float total = 0.0f;
    for (std::size_t k = 0; k < s.vertices.size(); ++k) {
        world_.vertices[k] = glm::vec3(m * glm::vec4(s.vertices[k], 1.0f));
        if (k > 0) total += glm::length(world_.vertices[k] - world_.vertices[k - 1]);
        world_.cumulative[k] = total;
    }
    world_.length = std::isfinite(total) ? total : 0.0f;
    return world_;
}

float BezierPath::Length() const { return worldCache().length; }

float BezierPath::MapDistance(float d, PathEndMode m) const {
    const float len = Length();
    if (!(len > 0.0f)) return 0.0f;
    if (!std::isfinite(d)) d = 0.0f;
    switch (m) {
        case PathEndMode::Loop: {
            float r = std::fmod(d, len);
            if (r < 0.0f) r += len;
            return r >= len ? 0.0f : r;
        }
        case PathEndMode::Reverse: {
            float period = 2.0f * len;
            float r = std::fmod(d, period);
            if (r < 0.0f) r += period;
            if (r > len) r = period - r;
            return std::clamp(r, 0.0f, len);
        }
        case PathEndMode::Stop:
            break;
    }
    return std::clamp(d, 0.0f, len);
}

void BezierPath::Locate(float d, std::size_t& i, float& t) const {
    const WorldCache& w = worldCache();
    i = 0;
    t = 0.0f;
    if (w.vertices.size() < 2) return;
    auto it = std::upper_bound(w.cumulative.begin(), w.cumulative.end(), d);
    std::size_t hi = static_cast<std::size_t>(it - w.cumulative.begin());
    hi = std::clamp<std::size_t>(hi, 1, w.vertices.size() - 1);
    i = hi - 1;
    float span = w.cumulative[hi] - w.cumulative[i];
    t = span > 0.0f ? std::clamp((d - w.cumulative[i]) / span, 0.0f, 1.0f) : 0.0f;
}

glm::vec3 BezierPath::PointAtDistance(float d, PathEndMode m) const {
    const WorldCache& w = worldCache();
    if (w.vertices.empty()) return gameObject() ? gameObject()->position() : glm::vec3(0.0f);
    if (w.vertices.size() == 1) return w.vertices.front();
    std::size_t i;
    float t;
    Locate(MapDistance(d, m), i, t);
    return glm::mix(w.vertices[i], w.vertices[i + 1], t);
}

glm::vec3 BezierPath::DirectionAtDistance(float d, PathEndMode m) const {
    const Sampled& s = sampled();
    const WorldCache& w = worldCache();
    glm::mat3 linear(w.matrix);
    if (s.vertices.size() < 2) return SafeNormalize(linear * glm::vec3(0, 0, 1), glm::vec3(0, 0, 1));
    std::size_t i;
    float t;
    Locate(MapDistance(d, m), i, t);
    glm::vec3 local = glm::mix(s.tangents[i], s.tangents[i + 1], t);
    glm::vec3 chord = SafeNormalize(w.vertices[i + 1] - w.vertices[i], glm::vec3(0, 0, 1));
    return SafeNormalize(linear * local, chord);
}

glm::quat BezierPath::RotationAtDistance(float d, PathEndMode m) const {
    const Sampled& s = sampled();
    const WorldCache& w = worldCache();
    glm::mat3 linear(w.matrix);
    glm::vec3 forward = DirectionAtDistance(d, m);
    glm::vec3 upLocal(0, 1, 0);
    if (s.vertices.size() >= 2) {
        std::size_t i;
        float t;
        Locate(MapDistance(d, m), i, t);
        upLocal = glm::mix(s.normals[i], s.normals[i + 1], t);
    }
    glm::vec3 up = linear * upLocal;
    up -= glm::dot(up, forward) * forward;
    up = glm::length(up) > 1e-4f ? glm::normalize(up) : Perpendicular(forward);
    glm::vec3 right = glm::cross(up, forward);
    return glm::normalize(glm::quat_cast(glm::mat3(right, up, forward)));
}

float BezierPath::ClosestDistance(const glm::vec3& worldPoint) const {
    const WorldCache& w = worldCache();
    if (w.vertices.size() < 2 || !(w.length > 0.0f)) return 0.0f;
    float best = INFINITY, bestDistance = 0.0f;
    for (std::size_t k = 0; k + 1 < w.vertices.size(); ++k) {
        glm::vec3 a = w.vertices[k], ab = w.vertices[k + 1] - a;
        float len2 = glm::dot(ab, ab);
        float t = len2 > 0.0f ? std::clamp(glm::dot(worldPoint - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        glm::vec3 q = a + ab * t;
        float d2 = glm::dot(worldPoint - q, worldPoint - q);
        if (d2 < best) {
            best = d2;
            bestDistance = w.cumulative[k] + (w.cumulative[k + 1] - w.cumulative[k]) * t;
        }
    }
    if (points_.closed && bestDistance >= w.length) return 0.0f;
    return bestDistance;
}

int BezierPath::Subscribe(std::function<void()> f) {
    int id = nextId_;
    nextId_ = nextId_ == std::numeric_limits<int>::max() ? 1 : nextId_ + 1;
    subscribers_[id] = std::move(f);
    return id;
}

void BezierPath::Unsubscribe(int id) { subscribers_.erase(id); }

void BezierPath::NotifyChanged() {
    std::vector<int> ids;
    for (const auto& [id, f] : subscribers_) ids.push_back(id);
    for (int id : ids) {
        auto it = subscribers_.find(id);
        if (it == subscribers_.end()) continue;
        auto f = it->second;  // the callback may unsubscribe itself
        if (f) f();
    }
}

}  // namespace engine
