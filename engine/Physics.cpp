#include "engine/Physics.h"

#include "engine/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine::Physics {

namespace {
// Where a box lies in the world: the rotation, scale and centre RayBox works in.
struct Placement {
    glm::quat rotation;
    glm::vec3 scale;  // absolute
    glm::vec3 center;
};

Placement Place(const BoxCollider& box) {
    const GameObject* o = box.gameObject();
    return {o->rotation(), glm::abs(o->lossyScale()), o->TransformPoint(box.center)};
}

// Places many boxes in a row while nothing moves: the last parent's world transform is
// worked out once, and the rest with the very arithmetic of GameObject's own accessors
// (parent's value times the local one), so every figure comes out the same to the bit.
class Placer {
public:
    Placement operator()(const BoxCollider& box) {
        const GameObject* o = box.gameObject();
        const GameObject* p = o->parent();
        if (!p) return Place(box);
        if (p != parent_) {
            parent_ = p;
            rotation_ = p->rotation();
            scale_ = p->lossyScale();
            toWorld_ = p->localToWorld();
        }
        glm::mat4 local = glm::translate(glm::mat4(1.0f), o->localPosition) * glm::mat4_cast(o->localRotation) *
                          glm::scale(glm::mat4(1.0f), o->localScale);
        glm::mat4 toWorld = toWorld_ * local;
        return {rotation_ * o->localRotation, glm::abs(scale_ * o->localScale),
                glm::vec3(toWorld * glm::vec4(box.center, 1.0f))};
    }

private:
    const GameObject* parent_ = nullptr;
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale_{1.0f};
    glm::mat4 toWorld_{1.0f};
};

bool RayPlacedBox(const Ray& ray, const BoxCollider& box, const Placement& at, float inflate, float& distance) {
    // Work in the box's space with its scale folded into the extents, so distances stay
    // in world units.
    glm::vec3 h = box.size * 0.5f * at.scale + glm::vec3(inflate);
    glm::quat iq = glm::inverse(at.rotation);
    glm::vec3 org = iq * (ray.origin - at.center);
    glm::vec3 dir = iq * ray.direction;
    float tmin = -1e30f, tmax = 1e30f;
    for (int a = 0; a < 3; ++a) {
        if (std::abs(dir[a]) < 1e-9f) {
            if (org[a] < -h[a] || org[a] > h[a]) return false;
            continue;
        }
        float t1 = (-h[a] - org[a]) / dir[a], t2 = (h[a] - org[a]) / dir[a];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (tmax < 0) return false;
    distance = tmin >= 0 ? tmin : 0.0f;
    return true;
}
}  // namespace

bool RayBox(const Ray& ray, const BoxCollider& box, float inflate, float& distance) {
    return RayPlacedBox(ray, box, Place(box), inflate, distance);
}

namespace {
// The enabled colliders of shown objects of the tree, in creation order.
template <class F>
void EachCollider(World& w, F&& f) {
    ShownQuery shown;
    for (BoxCollider* b : w.colliders())
        if (b->enabled && shown(b->gameObject()) && w.InTree(b->gameObject())) f(b);
}

// Puts the hits in the order a depth-first walk of the tree meets their objects (one
// object's colliders stay in creation order), which is the order the queries report in.
template <class T, class Object>
void TreeOrder(World& w, std::vector<T>& items, Object object) {
    if (items.size() < 2) return;
    std::vector<std::pair<std::vector<size_t>, size_t>> keys(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        w.TreePath(object(items[i]), keys[i].first);
        keys[i].second = i;
    }
    std::sort(keys.begin(), keys.end());
    std::vector<T> sorted;
    sorted.reserve(items.size());
    for (auto& k : keys) sorted.push_back(items[k.second]);
    items = std::move(sorted);
}

std::vector<RaycastHit> Cast(World& w, const Ray& ray, float radius, float maxDistance) {
    std::vector<RaycastHit> hits;
    Placer place;
    EachCollider(w, [&](BoxCollider* b) {
        float d = 0;
        if (RayPlacedBox(ray, *b, place(*b), radius, d) && d <= maxDistance)
            hits.push_back({b->gameObject(), b, d, ray.origin + ray.direction * d});
    });
    auto nearer = [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; };
    std::vector<RaycastHit> byDistance = hits;
    std::sort(byDistance.begin(), byDistance.end(), nearer);
    // Hits at equal distances come out as the sort leaves them from the tree's order.
    bool tie = std::adjacent_find(byDistance.begin(), byDistance.end(), [&](const RaycastHit& a, const RaycastHit& b) {
                   return !nearer(a, b) && !nearer(b, a);
               }) != byDistance.end();
    if (!tie) return byDistance;
    TreeOrder(w, hits, [](const RaycastHit& h) { return h.object; });
    std::sort(hits.begin(), hits.end(), nearer);
    return hits;
}
}  // namespace

bool Raycast(World& w, const Ray& ray, RaycastHit& hit, float maxDistance) {
    auto hits = Cast(w, ray, 0.0f, maxDistance);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> RaycastAll(World& w, const Ray& ray, float maxDistance) {
    return Cast(w, ray, 0.0f, maxDistance);
}

bool SphereCast(World& w, const Ray& ray, float radius, RaycastHit& hit, float maxDistance) {
    auto hits = Cast(w, ray, radius, maxDistance);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> SphereCastAll(World& w, const Ray& ray, float radius, float maxDistance) {
    std::vector<RaycastHit> hits;
    Placer place;
    EachCollider(w, [&](BoxCollider* b) {
        Placement at = place(*b);
        float d = 0.0f;
        if (!RayPlacedBox(ray, *b, at, radius, d) || d > maxDistance) return;
        glm::vec3 centre = ray.origin + ray.direction * d;
        glm::vec3 local = glm::inverse(at.rotation) * (centre - at.center);
        glm::vec3 half = b->size * 0.5f * at.scale;
        hits.push_back({b->gameObject(), b, d, at.center + at.rotation * glm::clamp(local, -half, half)});
    });
    TreeOrder(w, hits, [](const RaycastHit& h) { return h.object; });
    return hits;
}

std::vector<BoxCollider*> OverlapSphere(World& w, const glm::vec3& center, float radius) {
    std::vector<BoxCollider*> out;
    Placer place;
    EachCollider(w, [&](BoxCollider* b) {
        Placement at = place(*b);
        glm::vec3 local = glm::inverse(at.rotation) * (center - at.center);
        glm::vec3 h = b->size * 0.5f * at.scale;
        glm::vec3 closest = glm::clamp(local, -h, h);
        if (glm::length(local - closest) <= radius) out.push_back(b);
    });
    TreeOrder(w, out, [](const BoxCollider* b) { return b->gameObject(); });
    return out;
}

}  // namespace engine::Physics
