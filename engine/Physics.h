// Box colliders and the queries the game makes of them: nearest ray hit, all hits,
// sphere cast and sphere overlap. Only active objects' enabled colliders take part.
#pragma once

#include "engine/Component.h"
#include "engine/Render.h"

#include <glm/glm.hpp>

#include <limits>
#include <vector>

namespace engine {

class World;

class BoxCollider : public Component {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
};

struct RaycastHit {
    GameObject* object = nullptr;
    BoxCollider* collider = nullptr;
    float distance = 0.0f;
    glm::vec3 point{0.0f};
};

namespace Physics {
constexpr float kInfinity = std::numeric_limits<float>::infinity();
bool Raycast(World& w, const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity);
std::vector<RaycastHit> RaycastAll(World& w, const Ray& ray, float maxDistance = kInfinity);
// A sphere swept along the ray; nearest hit. Boxes are tested inflated by the radius.
bool SphereCast(World& w, const Ray& ray, float radius, RaycastHit& hit, float maxDistance = kInfinity);
// Every box the swept sphere meets within maxDistance, in tree order; a hit's point is where
// the sphere touches the box (the camera's wall clip measures its free distance from it).
std::vector<RaycastHit> SphereCastAll(World& w, const Ray& ray, float radius, float maxDistance = kInfinity);
std::vector<BoxCollider*> OverlapSphere(World& w, const glm::vec3& center, float radius);
// Ray against one box in world space; distance along the ray or false.
bool RayBox(const Ray& ray, const BoxCollider& box, float inflate, float& distance);
}  // namespace Physics

}  // namespace engine
