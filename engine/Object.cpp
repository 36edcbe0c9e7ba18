/*
 * Stores each node's local position, rotation and scale and works out world values on demand by
 * climbing the parents, so moving a parent shows in its descendants at the next read. World
 * setters convert their input back to local values against the parent. Tree links run both ways,
 * and SetParent changes the parent pointer and the child list together, with the World's roots
 * serving as the list for parentless objects. Attach joins a component to its object and the World
 * before waking it.
 */
#include "engine/Object.h"

#include "engine/World.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include <algorithm>

namespace engine {

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(world), id_(++world.lastObjectId_) {}
GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

GameObject* GameObject::GetChild(int i) const {
    return (i >= 0 && i < childCount()) ? children_[static_cast<size_t>(i)] : nullptr;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read before relinking, because these getters climb through parent_ and would otherwise
    // answer for the new parent.
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossyScale();
    auto& oldList = parent_ ? parent_->children_ : world_.roots_;
    oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
    parent_ = newParent;
    (parent_ ? parent_->children_ : world_.roots_).push_back(this);
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent scale of 2 gives local 3. An axis the parent flattens to 0
        // cannot be divided out, so it becomes 0.
        localScale = glm::vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
    }
}

// An empty path returns this object. Each part takes the first matching child and never goes back:
// with two children named "A", "A/B" searches just the first.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto* c : cur->children_)
            if (!c->destroyPending_ && c->name == part) { next = c; break; }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::PathName() const {
    return parent_ ? parent_->PathName() + "/" + name : name;
}

glm::mat4 GameObject::localToWorld() const {
    // Read right to left: scale, then rotate, then move, so the offset is not scaled or turned by
    // this object's own values.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                  glm::scale(glm::mat4(1.0f), localScale);
    return parent_ ? parent_->localToWorld() * m : m;
}

glm::vec3 GameObject::position() const {
    return parent_ ? glm::vec3(parent_->localToWorld() * glm::vec4(localPosition, 1.0f)) : localPosition;
}

void GameObject::setPosition(const glm::vec3& p) {
    // Needs a parent matrix that can be inverted, so no zero scale on an ancestor.
    localPosition = parent_ ? glm::vec3(glm::inverse(parent_->localToWorld()) * glm::vec4(p, 1.0f)) : p;
}

glm::quat GameObject::rotation() const {
    return parent_ ? parent_->rotation() * localRotation : localRotation;
}

void GameObject::setRotation(const glm::quat& q) {
    // World rotation is parent times local, hence the parent's inverse on the left. Normalizing
    // keeps rounding from building up over repeated turns.
    localRotation = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
}

glm::vec3 GameObject::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale : localScale;
}

glm::vec3 GameObject::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 GameObject::InverseTransformPoint(const glm::vec3& wp) const {
    return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(wp, 1.0f));
}

void GameObject::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // With the point at the origin, 90 degrees about Y carries (2, 0, 0) to (0, 0, -2).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void GameObject::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // Looking almost straight along up would make the cross product below nearly zero, with no
    // usable direction, so Z takes over as up.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    // Forward is +Z: build a basis whose third column is dir.
    glm::vec3 right = glm::normalize(glm::cross(up, dir));
    glm::vec3 u = glm::cross(dir, right);
    glm::mat3 m(right, u, dir);
    setRotation(glm::quat_cast(m));
}

void GameObject::setLocalEuler(const glm::vec3& d) { localRotation = EulerDeg(d); }
glm::vec3 GameObject::localEuler() const { return ToEulerDeg(localRotation); }

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner, the list entry and the registration come before Awake, so that hook can already
    // use world() and find its own component.
    raw->object_ = this;
    components_.push_back(std::move(c));
    world_.Register(raw);
    raw->Awake();
    return raw;
}

glm::quat EulerDeg(float x, float y, float z) {
    glm::quat qx = glm::angleAxis(glm::radians(x), glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(glm::radians(y), glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(glm::radians(z), glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 ToEulerDeg(const glm::quat& q) {
    glm::mat4 m = glm::mat4_cast(q);
    float x = 0, y = 0, z = 0;
    glm::extractEulerAngleYXZ(m, y, x, z);
    // Brings an angle into 0 up to but not including 360: -90 reads back as 270.
    auto wrap = [](float d) {
        d = glm::degrees(d);
        while (d < 0) d += 360.0f;
        while (d >= 360.0f) d -= 360.0f;
        return d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxDelta) {
    glm::vec3 d = to - from;
    float len = glm::length(d);
    // Landing on the target prevents overshoot: steps of 4 from 0 towards 10 give 4, 8, 10. The
    // zero test avoids dividing by zero when maxDelta is negative.
    if (len <= maxDelta || len == 0.0f) return to;
    return from + d / len * maxDelta;
}

}  // namespace engine
