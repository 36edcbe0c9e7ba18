#include "engine/Resources.h"

#include "engine/World.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <filesystem>

namespace engine {

GameObject* Resources::BuildPrefab(World& w, const std::string& path) const {
    auto it = prefabs_.find(path);
    return it == prefabs_.end() ? nullptr : it->second(w);
}

Material* Resources::AddMaterial(const std::string& path, Material m) {
    m.path = path;
    auto& slot = materials_[path];
    slot = std::make_unique<Material>(std::move(m));
    return slot.get();
}

Material* Resources::GetMaterial(const std::string& path) const {
    auto it = materials_.find(path);
    return it == materials_.end() ? nullptr : it->second.get();
}

Picture* Resources::AddPicture(const std::string& path, Picture p) {
    p.path = path;
    auto& slot = pictures_[path];
    slot = std::make_unique<Picture>(std::move(p));
    return slot.get();
}

Picture* Resources::GetPicture(const std::string& path) {
    auto it = pictures_.find(path);
    if (it != pictures_.end()) return it->second.get();
    if (!assetRoot.empty()) {
        std::filesystem::path f = std::filesystem::path(assetRoot) / (path + ".png");
        std::error_code ec;
        if (std::filesystem::exists(f, ec)) {
            Picture p;
            p.file = f.string();
            return AddPicture(path, std::move(p));
        }
    }
    return nullptr;
}

Mesh* Resources::AddMesh(const std::string& name, Mesh m) {
    m.name = name;
    m.ComputeBounds();
    auto& slot = meshes_[name];
    slot = std::make_unique<Mesh>(std::move(m));
    return slot.get();
}

Mesh* Resources::GetMesh(const std::string& name) const {
    auto it = meshes_.find(name);
    return it == meshes_.end() ? nullptr : it->second.get();
}

AudioClip* Resources::AddClip(const std::string& path, AudioClip c) {
    c.path = path;
    auto& slot = clips_[path];
    slot = std::make_unique<AudioClip>(std::move(c));
    return slot.get();
}

AudioClip* Resources::GetClip(const std::string& path) {
    auto it = clips_.find(path);
    if (it != clips_.end()) return it->second.get();
    if (!assetRoot.empty()) {
        std::filesystem::path f = std::filesystem::path(assetRoot) / (path + ".wav");
        std::error_code ec;
        if (std::filesystem::exists(f, ec)) {
            AudioClip c;
            c.file = f.string();
            return AddClip(path, std::move(c));
        }
    }
    return nullptr;
}

void Mesh::ComputeBounds() {
    if (vertices.empty()) return;
    boundsMin = boundsMax = vertices[0].position;
    for (auto& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

namespace {

void AddFace(Mesh& m, glm::vec3 c, glm::vec3 u, glm::vec3 v, glm::vec3 n, glm::vec2 uv0 = {0, 0},
             glm::vec2 uv1 = {1, 1}) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({c - u - v, n, {uv0.x, uv0.y}});
    m.vertices.push_back({c + u - v, n, {uv1.x, uv0.y}});
    m.vertices.push_back({c + u + v, n, {uv1.x, uv1.y}});
    m.vertices.push_back({c - u + v, n, {uv0.x, uv1.y}});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

}  // namespace

Mesh MakeBoxMesh(glm::vec3 size) {
    Mesh m;
    glm::vec3 h = size * 0.5f;
    AddFace(m, {h.x, 0, 0}, {0, 0, -h.z}, {0, h.y, 0}, {1, 0, 0});
    AddFace(m, {-h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0}, {-1, 0, 0});
    AddFace(m, {0, h.y, 0}, {h.x, 0, 0}, {0, 0, -h.z}, {0, 1, 0});
    AddFace(m, {0, -h.y, 0}, {h.x, 0, 0}, {0, 0, h.z}, {0, -1, 0});
    AddFace(m, {0, 0, h.z}, {h.x, 0, 0}, {0, h.y, 0}, {0, 0, 1});
    AddFace(m, {0, 0, -h.z}, {-h.x, 0, 0}, {0, h.y, 0}, {0, 0, -1});
    m.submeshes.push_back({0, static_cast<std::uint32_t>(m.indices.size())});
    m.ComputeBounds();
    return m;
}

Mesh MakeRoundedBoxMesh(glm::vec3 size, float radius, int segments) {
    // Body (slot 0): a box shrunk by the radius on each face plus bevelled edges and corners,
    // built from a subdivided cube projected onto the rounded shape. Faces (slot 1): a flat
    // inset quad on every side, slightly proud of the body so it never z-fights.
    Mesh m;
    glm::vec3 h = size * 0.5f;
    glm::vec3 inner = h - glm::vec3(radius);
    int n = std::max(2, segments * 2 + 2);
    auto shape = [&](glm::vec3 p) {
        glm::vec3 c = glm::clamp(p, -inner, inner);
        glm::vec3 d = p - c;
        float len = glm::length(d);
        glm::vec3 nrm = len > 1e-6f ? d / len : glm::vec3(0, 1, 0);
        return std::pair<glm::vec3, glm::vec3>(c + nrm * radius, nrm);
    };
    const glm::vec3 axes[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (auto& ax : axes) {
        auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                // Put most grid lines near the edges, where the curvature is.
                auto spread = [&](int k) {
                    float t = static_cast<float>(k) / static_cast<float>(n) * 2.0f - 1.0f;
                    return t;
                };
                glm::vec3 p = ax[0] * h + ax[1] * (spread(i) * h) + ax[2] * (spread(j) * h);
                p = glm::clamp(p, -h, h);
                auto [pos, nrm] = shape(p);
                m.vertices.push_back({pos, nrm, {static_cast<float>(i) / n, static_cast<float>(j) / n}});
            }
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                std::uint32_t a = base + static_cast<std::uint32_t>(j * (n + 1) + i);
                std::uint32_t b = a + 1, c = a + static_cast<std::uint32_t>(n + 1), d = c + 1;
                for (std::uint32_t k : {a, b, d, a, d, c}) m.indices.push_back(k);
            }
    }
    m.submeshes.push_back({0, static_cast<std::uint32_t>(m.indices.size())});
    auto faceStart = static_cast<std::uint32_t>(m.indices.size());
    float inset = 0.86f, lift = 0.004f;
    for (auto& ax : axes) {
        glm::vec3 hu = glm::abs(ax[1]) * h * inset, hv = glm::abs(ax[2]) * h * inset;
        float ext = glm::dot(glm::abs(ax[0]), h) + lift;
        AddFace(m, ax[0] * ext, ax[1] * glm::length(hu), ax[2] * glm::length(hv), ax[0]);
    }
    m.submeshes.push_back({faceStart, static_cast<std::uint32_t>(m.indices.size()) - faceStart});
    m.ComputeBounds();
    return m;
}

Mesh MakeQuadMesh(glm::vec2 size) {
    Mesh m;
    AddFace(m, {0, 0, 0}, {size.x * 0.5f, 0, 0}, {0, size.y * 0.5f, 0}, {0, 0, -1});
    m.submeshes.push_back({0, 6});
    m.ComputeBounds();
    return m;
}

Mesh MakeSphereMesh(float radius, int rings, int sectors) {
    Mesh m;
    for (int r = 0; r <= rings; ++r) {
        float phi = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= sectors; ++s) {
            float th = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(sectors);
            glm::vec3 n(std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th));
            m.vertices.push_back({n * radius, n, {static_cast<float>(s) / sectors, static_cast<float>(r) / rings}});
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < sectors; ++s) {
            auto a = static_cast<std::uint32_t>(r * (sectors + 1) + s);
            std::uint32_t b = a + 1, c = a + static_cast<std::uint32_t>(sectors + 1), d = c + 1;
            for (std::uint32_t k : {a, c, b, b, c, d}) m.indices.push_back(k);
        }
    m.submeshes.push_back({0, static_cast<std::uint32_t>(m.indices.size())});
    m.ComputeBounds();
    return m;
}

Mesh MakeRingMesh(float inner, float outer, int sectors) {
    Mesh m;
    for (int s = 0; s <= sectors; ++s) {
        float th = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(sectors);
        glm::vec3 d(std::cos(th), 0, std::sin(th));
        float u = static_cast<float>(s) / sectors;
        m.vertices.push_back({d * inner, {0, 1, 0}, {u, 0}});
        m.vertices.push_back({d * outer, {0, 1, 0}, {u, 1}});
    }
    for (int s = 0; s < sectors; ++s) {
        auto a = static_cast<std::uint32_t>(s * 2);
        for (std::uint32_t k : {a, a + 1, a + 3, a, a + 3, a + 2}) m.indices.push_back(k);
    }
    m.submeshes.push_back({0, static_cast<std::uint32_t>(m.indices.size())});
    m.ComputeBounds();
    return m;
}

}  // namespace engine
