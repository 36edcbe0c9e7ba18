#include "engine/Physics.h"

#include "engine/World.h"

#include <algorithm>
#include <cmath>

namespace engine::Physics {

bool RayBox(const Ray& ray, const BoxCollider& box, float inflate, float& distance) {
    const GameObject* o = box.gameObject();
    // Work in the box's space with its scale folded into the extents, so distances stay
    // in world units.
    glm::quat q = o->rotation();
    glm::vec3 s = glm::abs(o->lossyScale());
    glm::vec3 c = o->TransformPoint(box.center);
    glm::vec3 h = box.size * 0.5f * s + glm::vec3(inflate);
    glm::quat iq = glm::inverse(q);
    glm::vec3 org = iq * (ray.origin - c);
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

namespace {
template <class F>
void EachCollider(World& w, F&& f) {
    w.ForEach([&](GameObject* o) {
        if (!o->activeInHierarchy()) return;
        for (auto& c : o->components())
            if (auto* b = dynamic_cast<BoxCollider*>(c.get()); b && b->enabled) f(b);
    });
}

std::vector<RaycastHit> Cast(World& w, const Ray& ray, float radius, float maxDistance) {
    std::vector<RaycastHit> hits;
    EachCollider(w, [&](BoxCollider* b) {
        float d = 0;
        if (RayBox(ray, *b, radius, d) && d <= maxDistance)
            hits.push_back({b->gameObject(), b, d, ray.origin + ray.direction * d});
    });
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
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

std::vector<BoxCollider*> OverlapSphere(World& w, const glm::vec3& center, float radius) {
    std::vector<BoxCollider*> out;
    EachCollider(w, [&](BoxCollider* b) {
        const GameObject* o = b->gameObject();
        glm::vec3 local = glm::inverse(o->rotation()) * (center - o->TransformPoint(b->center));
        glm::vec3 h = b->size * 0.5f * glm::abs(o->lossyScale());
        glm::vec3 closest = glm::clamp(local, -h, h);
        if (glm::length(local - closest) <= radius) out.push_back(b);
    });
    return out;
}

}  // namespace engine::Physics
