#include "engine/Resources.h"

#include "engine/Services.h"
#include "engine/World.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine {

// Runs the registered builder afresh on each call. An unknown path gives null and logs nothing, so
// the caller has to check.
GameObject* Resources::BuildPrefab(World& w, const std::string& path) const {
    auto it = prefabs_.find(path);
    return it == prefabs_.end() ? nullptr : it->second(w);
}

// Adding to a path already in use destroys the material stored there, so pointers handed out for
// it earlier must no longer be used. The same holds for pictures, meshes and clips.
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

// Registered pictures win over files, so one added in code under the same path keeps the disk from
// being consulted. With assetRoot empty, an unknown path gives null without a report. A miss is
// not remembered: the next request checks the disk again, and finds a file that has appeared
// since.
Picture* Resources::GetPicture(const std::string& path) {
    auto it = pictures_.find(path);
    if (it != pictures_.end()) return it->second.get();
    if (!assetRoot.empty()) {
        std::filesystem::path f = std::filesystem::path(assetRoot) / (path + ".png");
        std::error_code ec;
        // The error_code form does not throw; a failed check counts as a missing file.
        if (std::filesystem::exists(f, ec)) {
            Picture p;
            // Only the file's name is recorded here; the image is not read at this point.
            p.file = f.string();
            return AddPicture(path, std::move(p));
        }
        ReportMissing("picture", path, f.string());
    }
    return nullptr;
}

// Bounds are worked out here, so a mesh whose vertices were edited after it was built is stored
// with bounds that fit.
Mesh* Resources::AddMesh(const std::string& name, Mesh m) {
    m.name = name;
    m.ComputeBounds();
    auto& slot = meshes_[name];
    slot = std::make_unique<Mesh>(std::move(m));
    return slot.get();
}

Mesh* Resources::RoundedBox(const std::string& name, glm::vec3 size, float radius, int segments) {
    Mesh* m = GetMesh(name);
    if (!m) m = AddMesh(name, MakeRoundedBoxMesh(size, radius, segments));
    if (!m->lod && segments > 1) {
        m->lod = AddMesh(name + "/far", MakeRoundedBoxMesh(size, radius, 1));
        m->lodBelowPixels = kBevelBelowPixels;
        m->lod->lod = AddMesh(name + "/coarse", MakeCoarseBoxMesh(size, radius));
        m->lod->lodBelowPixels = kCoarseBelowPixels;
    }
    return m;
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

// Works as GetPicture does, with ".wav" files: registered clips first, then the disk, and null
// when neither has it.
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
        ReportMissing("sound", path, f.string());
    }
    return nullptr;
}

void Resources::ReportMissing(const char* what, const std::string& path, const std::string& file) {
    // insert tells whether the path is new, so repeated requests log one line. The log is tested
    // first: without one the path is not marked, and can still be reported once a log is set.
    if (log && reported_.insert(path).second) log->Write(std::string("missing ") + what + " " + path + " (" + file + ")");
}

int ChooseDetail(const Mesh& m, float spanPixels, int current) {
    int detail = 0;
    for (const Mesh* copy = &m; copy->lod && copy->lodBelowPixels > 0.0f; copy = copy->lod) {
        // Below this threshold already: stay until the span is a margin above it.
        const float bar = copy->lodBelowPixels * (current > detail ? 1.0f + kDetailMargin
                                                  : current < 0    ? 1.0f
                                                                   : 1.0f - kDetailMargin);
        if (!(spanPixels < bar)) break;
        ++detail;
    }
    return detail;
}

const Mesh& DetailCopy(const Mesh& m, int detail) {
    const Mesh* copy = &m;
    for (int k = 0; k < detail && copy->lod; ++k) copy = copy->lod;
    return *copy;
}

void Mesh::ComputeBounds() {
    // A mesh without vertices keeps the bounds it had.
    if (vertices.empty()) return;
    // Starting from a real vertex rather than from zero keeps the origin out of the bounds of a
    // mesh that lies away from it.
    boundsMin = boundsMax = vertices[0].position;
    for (auto& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

namespace {

// Adds a quad centred on c, with u and v as half extents, so the full width is twice the length of
// u. The corners go round from c - u - v, and TurnFacePictures depends on that order. Each quad
// has four vertices of its own, so neighbouring faces can differ in normal and texture
// coordinates.
void AddFace(Mesh& m, glm::vec3 c, glm::vec3 u, glm::vec3 v, glm::vec3 n, glm::vec2 uv0 = {0, 0},
             glm::vec2 uv1 = {1, 1}) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({c - u - v, n, {uv0.x, uv0.y}});
    m.vertices.push_back({c + u - v, n, {uv1.x, uv0.y}});
    m.vertices.push_back({c + u + v, n, {uv1.x, uv1.y}});
    m.vertices.push_back({c - u + v, n, {uv0.x, uv1.y}});
    // Indices count from the mesh's start, hence base: a second quad has base 4 and gets 4, 5, 6
    // and 4, 6, 7.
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

namespace {
// Normal, right and up of each face quad; right × up is the normal, so no picture is mirrored.
const glm::vec3 kBoxFaceAxes[6][3] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
};
}  // namespace

// Hands out the normal and up of each face in table order, so entry i describes quad i of slot 1.
// The right axis is left out, as it follows from up × normal.
const std::array<BoxFace, 6>& RoundedBoxFaces() {
    static const std::array<BoxFace, 6> faces = [] {
        std::array<BoxFace, 6> f{};
        for (std::size_t i = 0; i < 6; ++i) f[i] = {kBoxFaceAxes[i][0], kBoxFaceAxes[i][2]};
        return f;
    }();
    return faces;
}

Mesh TurnFacePictures(const Mesh& box, const std::array<int, 6>& quarterTurns) {
    Mesh m = box;
    // The copy is a new mesh, not the registered one. It drops the far version too, whose faces
    // would still show the pictures unturned.
    m.name.clear();
    m.lod = nullptr;
    if (m.submeshes.size() < 2) return m;
    // The face slot is six quads of four corners, in face order; a quarter turn hands each
    // corner the texture coordinate of the corner before it.
    const Mesh::SubMesh& faces = m.submeshes[1];
    // Six quads take 36 indices and 24 vertices. A mesh with less than that comes back as a copy
    // with its pictures unturned.
    if (faces.count < 36 || faces.first >= m.indices.size()) return m;
    // AddFace writes a quad's first corner as its first index, so this is where the 24 face
    // vertices begin; they have to lie in one run.
    const std::size_t first = m.indices[faces.first];
    if (first + 24 > m.vertices.size()) return m;
    for (std::size_t f = 0; f < 6; ++f) {
        // Brings any turn into 0 to 3, negative ones included: -1 gives 3 and 5 gives 1. With k =
        // 1, corner 0 takes the coordinate of corner 3 and corner 1 that of corner 0.
        const int k = ((quarterTurns[f] % 4) + 4) % 4;
        const std::size_t base = first + 4 * f;
        glm::vec2 uv[4];
        for (std::size_t c = 0; c < 4; ++c) uv[c] = box.vertices[base + c].uv;
        for (std::size_t c = 0; c < 4; ++c)
            m.vertices[base + c].uv = uv[(c + 4 - static_cast<std::size_t>(k)) % 4];
    }
    return m;
}

Mesh MakeRoundedBoxMesh(glm::vec3 size, float radius, int segments) {
    // Body (slot 0): only the rounded edges and corners. The flat middle of every side is
    // left open because the face quad (slot 1) covers it exactly, so no body triangle lies
    // under a face: nothing to fight in depth and a third of the triangles saved. The face
    // quads reach a hair past the flat part, over the start of the rounding, so the seam is
    // closed from every angle; the lift is a fraction of the tile, whatever its scale.
    Mesh m;
    glm::vec3 h = size * 0.5f;
    // The radius cannot pass the smallest half side, or inner would turn negative. A box of 2 × 1
    // × 3 with radius 0.8 gets r = 0.5 and inner (0.5, 0, 1).
    float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    glm::vec3 inner = h - glm::vec3(r);
    int s = std::max(1, segments);
    const float quarter = glm::half_pi<float>();

    auto addVertex = [&](glm::vec3 centre, glm::vec3 nrm) {
        glm::vec3 pos = centre + nrm * r;
        // Body UVs follow the position; the body's pictures are plain surfaces.
        m.vertices.push_back({pos, nrm, {pos.x / size.x + 0.5f, pos.y / size.y + 0.5f}});
        return static_cast<std::uint32_t>(m.vertices.size() - 1);
    };
    // Winding from the outward normal, so every piece faces out however it was walked.
    auto addTriangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        glm::vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
        glm::vec3 outward = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
        if (glm::dot(glm::cross(pb - pa, pc - pa), outward) < 0.0f) std::swap(b, c);
        m.indices.push_back(a);
        m.indices.push_back(b);
        m.indices.push_back(c);
    };

    // Edges: a strip of `s` quads along each of the 12 edges, one grid line per step of angle.
    for (int axis = 0; axis < 3; ++axis) {
        // The two axes across the edge: for axis 0 they are 1 and 2, for axis 2 they are 0 and 1.
        int ua = (axis + 1) % 3, wa = (axis + 2) % 3;
        for (float su : {-1.0f, 1.0f})
            for (float sw : {-1.0f, 1.0f}) {
                glm::vec3 e(0), u(0), wv(0);
                e[axis] = inner[axis];
                u[ua] = su;
                wv[wa] = sw;
                // The middle of the line the rounding turns about; e reaches from there to both
                // ends of the straight part.
                glm::vec3 centre = u * inner[ua] + wv * inner[wa];
                std::uint32_t prevA = 0, prevB = 0;
                for (int k = 0; k <= s; ++k) {
                    // Sweeps from one side's normal to the other's: with s = 2 the angles are 0,
                    // 45 and 90 degrees. The end normals equal those of the flat sides, so the
                    // shading runs on smoothly.
                    float t = quarter * static_cast<float>(k) / static_cast<float>(s);
                    glm::vec3 nrm = u * std::cos(t) + wv * std::sin(t);
                    std::uint32_t va = addVertex(centre - e, nrm), vb = addVertex(centre + e, nrm);
                    if (k > 0) {
                        addTriangle(prevA, prevB, vb);
                        addTriangle(prevA, vb, va);
                    }
                    prevA = va;
                    prevB = vb;
                }
            }
    }
    // Corners: an eighth of a sphere split into s*s triangles. Its rims use the same angle
    // steps as the edge strips, so the two meet without cracks.
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                glm::vec3 sign(sx, sy, sz);
                glm::vec3 centre = sign * inner;
                std::vector<std::uint32_t> ids;
                auto id = [&](int a, int b) {  // a steps towards x, b towards y, the rest z
                    return ids[static_cast<std::size_t>(a * (s + 1) + b)];
                };
                // A square table of which only the entries with a + b <= s are filled; the loops
                // below read no others.
                ids.assign(static_cast<std::size_t>((s + 1) * (s + 1)), 0);
                for (int a = 0; a <= s; ++a)
                    for (int b = 0; a + b <= s; ++b) {
                        int c = s - a - b;
                        auto f = [&](int k) { return std::sin(quarter * static_cast<float>(k) / static_cast<float>(s)); };
                        // On a rim one count is 0 and the other two add up to s, so the sines are
                        // the sine and cosine of one angle: exactly the edge strip's normals.
                        // Inside, the length is not 1 and has to be normalised: s = 3 with a = b =
                        // c = 1 gives 0.5 three times, which becomes about 0.577.
                        glm::vec3 dir = glm::normalize(glm::vec3(f(a), f(b), f(c)));
                        ids[static_cast<std::size_t>(a * (s + 1) + b)] = addVertex(centre, dir * sign);
                    }
                for (int a = 0; a < s; ++a)
                    for (int b = 0; a + b < s; ++b) {
                        addTriangle(id(a, b), id(a + 1, b), id(a, b + 1));
                        // The upside-down triangle between two upright ones, absent at the end of
                        // each row. For s = 2 that makes three upright and one upside down, four
                        // in all.
                        if (a + b + 1 < s) addTriangle(id(a + 1, b), id(a + 1, b + 1), id(a, b + 1));
                    }
            }
    m.submeshes.push_back({0, static_cast<std::uint32_t>(m.indices.size())});

    auto faceStart = static_cast<std::uint32_t>(m.indices.size());
    float smallest = std::min({size.x, size.y, size.z});
    float lift = smallest * 0.002f, overlap = r * 0.08f;
    for (auto& ax : kBoxFaceAxes) {
        // The axes are unit vectors along x, y or z, so each dot product picks one component. A
        // unit cube with radius 0.1 has inner 0.4 and overlap 0.008, so hu is 0.408, and its faces
        // lie at 0.502 instead of 0.5.
        float hu = glm::dot(glm::abs(ax[1]), inner) + overlap, hv = glm::dot(glm::abs(ax[2]), inner) + overlap;
        float ext = glm::dot(glm::abs(ax[0]), h) + lift;
        AddFace(m, ax[0] * ext, ax[1] * hu, ax[2] * hv, ax[0]);
    }
    m.submeshes.push_back({faceStart, static_cast<std::uint32_t>(m.indices.size()) - faceStart});
    m.ComputeBounds();
    return m;
}

Mesh MakeCoarseBoxMesh(glm::vec3 size, float radius) {
    // The box stands a little inside the rounded box's outline (three tenths of the radius),
    // so neighbouring tiles keep a seam between them where the bevel's rounding left one;
    // flush with the outline a stack read as one block. The faces keep their place across
    // the side and their size, and move in with it.
    constexpr float kInset = 0.3f;
    // Each side reads the body's picture whole, so the strip round a face shows the
    // picture's border as the bevel's strips do. The sides are flat, lit as the faces on them
    // are: where a face has the body's own material the side alone draws the tile.
    constexpr float kPictureHalf = 0.5f;
    Mesh m;
    const glm::vec3 full = size * 0.5f;
    const float r0 = std::clamp(radius, 0.0f, std::min({full.x, full.y, full.z}));
    const glm::vec3 h = full - glm::vec3(r0 * kInset);
    for (const auto& ax : kBoxFaceAxes) {
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (const glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
            const glm::vec3 sign = ax[0] + ax[1] * c.x + ax[2] * c.y;
            m.vertices.push_back({sign * h, ax[0], glm::vec2(0.5f) + c * kPictureHalf});
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
    }
    m.submeshes.push_back({0, static_cast<std::uint32_t>(m.indices.size())});
    // The faces where the rounded box has them across each side, so a picture does not move
    // or grow when a tile changes copy.
    Mesh round = MakeRoundedBoxMesh(size, radius, 1);
    const Mesh::SubMesh faces = round.submeshes[1];
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const std::uint32_t firstVertex = round.indices[faces.first];
    m.vertices.insert(m.vertices.end(), round.vertices.begin() + firstVertex, round.vertices.end());
    for (std::size_t k = base; k < m.vertices.size(); ++k) m.vertices[k].position -= m.vertices[k].normal * (r0 * kInset);
    const auto faceStart = static_cast<std::uint32_t>(m.indices.size());
    for (std::uint32_t k = 0; k < faces.count; ++k) m.indices.push_back(round.indices[faces.first + k] - firstVertex + base);
    m.submeshes.push_back({faceStart, faces.count});
    m.bodyIsWhole = true;
    m.ComputeBounds();
    return m;
}

// An upright quad in the z = 0 plane, centred on the origin, with its normal along -Z.
Mesh MakeQuadMesh(glm::vec2 size) {
    Mesh m;
    AddFace(m, {0, 0, 0}, {size.x * 0.5f, 0, 0}, {0, size.y * 0.5f, 0}, {0, 0, -1});
    m.submeshes.push_back({0, 6});
    m.ComputeBounds();
    return m;
}

// Rows run from the top pole (+Y) to the bottom one. Both counts are divisors and must be at least
// 1.
Mesh MakeSphereMesh(float radius, int rings, int sectors) {
    Mesh m;
    for (int r = 0; r <= rings; ++r) {
        float phi = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        // The last column repeats the first one's positions with u = 1; sharing the vertices would
        // squeeze the whole picture backwards into the last sector.
        for (int s = 0; s <= sectors; ++s) {
            float th = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(sectors);
            glm::vec3 n(std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th));
            m.vertices.push_back({n * radius, n, {static_cast<float>(s) / sectors, static_cast<float>(r) / rings}});
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < sectors; ++s) {
            // A row holds sectors + 1 vertices. With 8 sectors, r = 1 and s = 2 give a = 11, b =
            // 12, and c = 20, d = 21 in the row below.
            auto a = static_cast<std::uint32_t>(r * (sectors + 1) + s);
            std::uint32_t b = a + 1, c = a + static_cast<std::uint32_t>(sectors + 1), d = c + 1;
            for (std::uint32_t k : {a, c, b, b, c, d}) m.indices.push_back(k);
        }
    m.submeshes.push_back({0, static_cast<std::uint32_t>(m.indices.size())});
    m.ComputeBounds();
    return m;
}

// A flat ring in the y = 0 plane, with v running from 0 at the inner rim to 1 at the outer. As on
// the sphere, the starting spoke is repeated at the end so that u can reach 1.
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
        // Vertices come in pairs, inner then outer, so spoke s starts at 2s: s = 3 joins 6, 7, 9
        // and 6, 9, 8.
        auto a = static_cast<std::uint32_t>(s * 2);
        for (std::uint32_t k : {a, a + 1, a + 3, a, a + 3, a + 2}) m.indices.push_back(k);
    }
    m.submeshes.push_back({0, static_cast<std::uint32_t>(m.indices.size())});
    m.ComputeBounds();
    return m;
}

}  // namespace engine
