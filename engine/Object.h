// Scene objects: a named node in the scene tree with a transform and components.
//
// Objects are owned by the World; game code holds plain pointers within a frame and an
// ObjectRef across frames. Destroy is deferred to the end of the frame, so a pointer taken
// this frame stays valid until the frame ends.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class World;

class GameObject {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag;
    int layer = 0;

    World& world() const { return world_; }

    // Shown / hidden. A hidden object keeps its components but they get no hooks.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool on) { active_ = on; }

    // Tree. SetParent keeps the world placement when worldPositionStays, else the local one.
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int i) const;
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    // Path relative to this object ("Canvas/TextTime"); hidden children are found too.
    GameObject* Find(std::string_view path) const;
    // Scene-path of this object, for logs ("UiPanel/MenuPanel").
    std::string PathName() const;

    // Local transform.
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    // World transform, derived from the parents; setters convert into local values.
    glm::mat4 localToWorld() const;
    glm::vec3 position() const;
    void setPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void setRotation(const glm::quat& q);
    glm::vec3 lossyScale() const;
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

    // Turns around a world point by degrees about a world axis.
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});
    // Local Euler angles in degrees (X, then Y, then Z applied as Z·X·Y like most engines: yaw Y).
    void setLocalEuler(const glm::vec3& degrees);
    glm::vec3 localEuler() const;

    // Components. AddComponent runs the created hook at once.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool destroyPending() const { return destroyPending_; }
    // This object's identity: given once in the life of the world and never to another
    // object, even one made where this one lay.
    std::uint64_t id() const { return id_; }

private:
    friend class World;
    Component* Attach(std::unique_ptr<Component> c);

    World& world_;
    std::uint64_t id_ = 0;
    bool active_ = true;
    bool destroyPending_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// A hold on an object across frames. A plain pointer kept past the end of a frame may
// point at a destroyed object, or at a new one made in its memory; a ref finds nothing once
// its object is gone (World::Get). Made from a pointer that is live when it is taken.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(const GameObject* o) : id_(o ? o->id() : 0) {}  // NOLINT: taken from a live pointer
    std::uint64_t id() const { return id_; }
    bool empty() const { return id_ == 0; }
    friend bool operator==(ObjectRef a, ObjectRef b) { return a.id_ == b.id_; }

private:
    std::uint64_t id_ = 0;
};

// Euler helpers in degrees: rotation applied Z, then X, then Y (yaw last), so (0, yaw, 0) is a pure heading.
glm::quat EulerDeg(float x, float y, float z);
inline glm::quat EulerDeg(const glm::vec3& e) { return EulerDeg(e.x, e.y, e.z); }
glm::vec3 ToEulerDeg(const glm::quat& q);
glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxDelta);

}  // namespace engine

#include "engine/Component.h"

namespace engine {

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    return static_cast<T*>(Attach(std::move(c)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto* ch : children_)
        if (auto* t = ch->GetComponentInChildren<T>()) return t;
    return nullptr;
}

}  // namespace engine
