// A cubic Bézier path carried by an object: the shape groups travel along these.
//
// The points live in the object's local space and the object's transform (position, turn,
// scale) places the path in the world. The curve is sampled once into evenly spaced local
// vertices (recomputed only when the points change); every query goes through the object's
// current transform, so moving, turning or scaling the carrier moves the path with it and
// distances are world distances.
//
// A segment runs from anchor i to anchor i + 1 (and from the last back to the first when the
// path is closed). Controls that the author leaves out are placed automatically, the way a
// path designer gets a smooth curve by placing anchors only.
#pragma once

#include "engine/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

// What a query does with a distance beyond the ends. Loop first: it is the default.
enum class PathEndMode { Loop, Reverse, Stop };

// The authored points of a path, in local space.
struct PathPoints {
    struct Anchor {
        glm::vec3 position{0.0f};
        std::optional<glm::vec3> controlIn;   // control before the anchor; automatic when empty
        std::optional<glm::vec3> controlOut;  // control after the anchor; automatic when empty
    };
    std::vector<Anchor> anchors;
    bool closed = false;
};

class BezierPath : public Component {
public:
    // Authoring. Every change resamples on the next query and notifies the subscribers.
    void SetPoints(PathPoints points);
    void SetAnchors(const std::vector<glm::vec3>& anchors, bool closed);
    const PathPoints& points() const { return points_; }
    bool closed() const { return points_.closed; }
    int SegmentCount() const;
    // The four local points (anchor, control, control, anchor) of segment i, automatic
    // controls resolved; all zero when i is out of range.
    std::array<glm::vec3, 4> Segment(int i) const;

    // Local distance between neighbouring vertices of the sampled path. The sampler keeps
    // the vertex count bounded, so very long paths get a coarser spacing.
    void SetVertexSpacing(float localSpacing);
    float vertexSpacing() const { return spacing_; }
    // The evenly spaced local vertices (for a closed path the last one joins the first).
    const std::vector<glm::vec3>& LocalVertices() const;

    // World-space queries through the carrier's current transform. A path with fewer than
    // two distinct points has length 0 and answers with its first point (or the carrier's
    // position when it has none).
    float Length() const;
    glm::vec3 PointAtDistance(float d, PathEndMode m = PathEndMode::Loop) const;
    glm::vec3 DirectionAtDistance(float d, PathEndMode m = PathEndMode::Loop) const;
    // Forward (+Z) along the path's direction, up as close to the carrier's up as that
    // direction allows: the carrier pitches with the slope but never banks.
    glm::quat RotationAtDistance(float d, PathEndMode m = PathEndMode::Loop) const;
    // The distance along the path of the path point nearest to a world point.
    float ClosestDistance(const glm::vec3& worldPoint) const;
    // The distance that a query with this end mode actually uses, in [0, Length()].
    float MapDistance(float d, PathEndMode m) const;

    // Change notification. Subscribers are told after the points change or on NotifyChanged
    // (e.g. after the carrier was moved by hand). Unsubscribing inside a callback is safe.
    int Subscribe(std::function<void()> f);
    void Unsubscribe(int id);
    void NotifyChanged();
    // Expires when this path is destroyed, so a subscriber that may outlive the path can
    // tell whether unsubscribing is still needed.
    std::weak_ptr<const void> LifetimeToken() const { return alive_; }

private:
    struct Sampled {
        std::vector<glm::vec3> vertices;  // local, evenly spaced
        std::vector<glm::vec3> tangents;  // local unit tangents
        std::vector<glm::vec3> normals;   // local unit up vectors, perpendicular to the tangents
    };
    struct WorldCache {
        glm::mat4 matrix{0.0f};
        std::vector<glm::vec3> vertices;
        std::vector<float> cumulative;  // world distance from the start to each vertex
        float length = 0.0f;
    };
    const Sampled& sampled() const;
    const WorldCache& worldCache() const;
    // Vertex index and blend for a mapped world distance.
    void Locate(float d, std::size_t& i, float& t) const;

    PathPoints points_;
    float spacing_ = 0.02f;
    mutable bool dirty_ = true;
    mutable Sampled sampled_;
    mutable WorldCache world_;
    mutable bool worldValid_ = false;
    std::map<int, std::function<void()>> subscribers_;
    int nextId_ = 1;
    std::shared_ptr<const void> alive_ = std::make_shared<int>(0);
};

}  // namespace engine
