// The frame and the scene pass: cameras, batched instanced meshes, particles, backdrop.
#include "platform/GlRendererImpl.h"
#include "platform/Shaders.h"

#include "engine/UI.h"

#include <stb_image_write.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <map>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {

using namespace engine;
using gl::GpuMesh;
using gl::Instance;
using gl::MeshDraw;
using gl::View;

namespace {

// Gives the pages of freed heap blocks back to the system. glibc only returns the top of the
// heap on free, so a picture's scratch copies freed under a texture allocated after them stay
// resident otherwise.
void ReturnFreedMemory() {
#ifdef __GLIBC__
    // The 0 asks glibc to keep no slack at the top of the heap. On other C libraries the function
    // compiles to nothing, so callers need no guard of their own.
    malloc_trim(0);
#endif
}

// One corner of a particle quad as it lies in particleVbo. Create describes this layout to GL
// through offsetof: position at location 0, picture place at 1, colour at 2. A changed or added
// field has to be matched there and in the particle shader.
struct ParticleVertex {
    glm::vec3 pos;
    glm::vec2 uv;
    glm::vec4 color;
};

// Built on the first call and kept for the life of the program, so the reference stays good and
// its address stays the same. CullAndBatch compares materials by address, and slots that fall back
// to this one therefore count as sharing a material.
const Material& DefaultMaterial() {
    static const Material m = [] {
        Material d;
        d.path = "(default)";
        d.color = glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
        return d;
    }();
    return m;
}

// The material of a slot: its own, else the last one given, else a plain grey.
const Material& SlotMaterial(const MeshRenderer& r, std::size_t slot) {
    // A slot inside the list can still hold null, so both the range and the pointer are tested
    // before it is used.
    if (slot < r.materials.size() && r.materials[slot]) return *r.materials[slot];
    // Walks down from the slot below the one asked for, or from the last entry when the slot is
    // past the end. With two materials and slot 5, i starts at 2 and entries 1 and 0 are tried. An
    // empty list skips the loop.
    for (std::size_t i = std::min(slot, r.materials.size()); i-- > 0;)
        if (r.materials[i]) return *r.materials[i];
    return DefaultMaterial();
}

// Takes the six clip planes out of a view-projection matrix, in the world space the matrix starts
// from. A clip-space point is inside when -w <= x <= w, and likewise for y and z; each of the six
// inequalities becomes one plane whose dot product with (p, 1) is not negative inside.
void Frustum(const glm::mat4& vp, glm::vec4 planes[6]) {
    glm::vec4 row[4];
    // GLM stores matrices by column, so row i is gathered from component i of the four columns.
    for (int i = 0; i < 4; ++i) row[i] = glm::vec4(vp[0][i], vp[1][i], vp[2][i], vp[3][i]);
    planes[0] = row[3] + row[0];
    planes[1] = row[3] - row[0];
    planes[2] = row[3] + row[1];
    planes[3] = row[3] - row[1];
    planes[4] = row[3] + row[2];
    planes[5] = row[3] - row[2];
    // With the normal at length one, the plane equation gives a distance in world units, which
    // SphereVisible can compare with a radius. A plane with no normal is left alone instead of
    // being divided by zero.
    for (int i = 0; i < 6; ++i) {
        float len = glm::length(glm::vec3(planes[i]));
        if (len > 0) planes[i] /= len;
    }
}

// Rejects a sphere when it lies wholly behind one plane. The test errs towards drawing: a large
// sphere near a corner of the view can be outside and still pass, because no single plane excludes
// it.
bool SphereVisible(const glm::vec4 planes[6], glm::vec3 c, float r) {
    for (int i = 0; i < 6; ++i)
        if (glm::dot(glm::vec3(planes[i]), c) + planes[i].w < -r) return false;
    return true;
}

// Points attributes 3 to 8 at the six vec4s of an Instance, starting at instance number base. The
// draw calls here take no base instance, so moving the pointers is how a run starts in the middle
// of the shared buffer: base 10 and i 4 give byte 10 * sizeof(Instance) + 64. The mesh's vertex
// array and instanceVbo must be bound first.
void SetInstanceAttributes(std::size_t base) {
    for (int i = 0; i < 6; ++i)
        glVertexAttribPointer(static_cast<GLuint>(3 + i), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(base * sizeof(Instance) + static_cast<std::size_t>(i) * 16));
}

// One vertex for each position, normal and picture place, as drawn: a rounded box's edge
// strips and corners meet on the same points, and a software rasteriser shades every vertex
// it is given once per instance, so a tile's far copy went from 96 vertices to 56 and its
// near copy from 144 to 84. Copies that differ only in the last bits of a normal's zero (the
// float cosine of a right angle) share a key of 1e-5; where a picture is flipped for one
// triangle and not its neighbour, each keeps a vertex of its own. Returns the indices into
// the welded vertices.
std::vector<std::uint32_t> WeldVertices(std::vector<Vertex>& verts, const std::vector<std::uint32_t>& indices) {
    // Rounds to whole steps of 1e-5, so 0.00000004 and -0.00000004 both become 0, while 1.00001
    // becomes 100001 and stays apart from 1.
    auto q = [](float x) { return static_cast<long long>(std::llround(static_cast<double>(x) * 1e5)); };
    std::map<std::array<long long, 8>, std::uint32_t> seen;
    std::vector<Vertex> kept;
    std::vector<std::uint32_t> remap(verts.size());
    for (std::size_t i = 0; i < verts.size(); ++i) {
        const Vertex& v = verts[i];
        std::array<long long, 8> key{q(v.position.x), q(v.position.y), q(v.position.z), q(v.normal.x),
                                     q(v.normal.y),   q(v.normal.z),   q(v.uv.x),       q(v.uv.y)};
        // The number offered is the place the vertex would take in kept. If the key is known,
        // emplace changes nothing and returns the earlier entry, whose number is then used.
        auto [it, fresh] = seen.emplace(key, static_cast<std::uint32_t>(kept.size()));
        if (fresh) kept.push_back(v);
        remap[i] = it->second;
    }
    // From here the caller's old indices no longer fit verts; the returned list has to be used
    // with it.
    verts = std::move(kept);
    std::vector<std::uint32_t> out(indices.size());
    // Reads remap without a range test. Mesh has refused index lists that point past the vertices
    // before it calls this.
    for (std::size_t i = 0; i < indices.size(); ++i) out[i] = remap[indices[i]];
    return out;
}

// A case-sensitive search for part of a name. Create uses the answer to choose the default
// multisampling, and it is offered to callers through software().
bool IsSoftware(const std::string& renderer) {
    for (const char* s : {"llvmpipe", "softpipe", "SwiftShader", "Software"})
        if (renderer.find(s) != std::string::npos) return true;
    return false;
}

}  // namespace

// ---- meshes ----

void GlRenderer::Impl::DeleteMesh(GpuMesh& g) {
    // Names of 0 are skipped, so this also works on an entry that was refused before it had any GL
    // objects.
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ebo) glDeleteBuffers(1, &g.ebo);
    // The reset matters as much as the deletions: Mesh appends to submeshes and flat and grows
    // radius from its starting value, so a reused entry must begin empty.
    g = GpuMesh{};
}

// Returns the uploaded form of a mesh, building it on first use, or null for a null or undrawable
// mesh. The cache is keyed by address and compares storage pointers and counts, so vertices edited
// in place, with the same storage and size, are not uploaded again.
GpuMesh* GlRenderer::Impl::Mesh(const engine::Mesh* m) {
    if (!m) return nullptr;
    auto it = meshes.find(m);
    if (it != meshes.end()) {
        GpuMesh& g = it->second;
        // A mesh is uploaded once; replaced vertex or index storage means a new mesh.
        if (g.vertexData == m->vertices.data() && g.indexData == m->indices.data() &&
            g.vertexCount == m->vertices.size() && g.indexCount == m->indices.size())
            return g.valid ? &g : nullptr;
        DeleteMesh(g);
    }
    // The entry is filled in before the mesh is checked, so a refused mesh is remembered too. Its
    // valid flag stays false, and later calls return null from the cache without walking the
    // indices again.
    GpuMesh& g = meshes[m];
    g.vertexData = m->vertices.data();
    g.indexData = m->indices.data();
    g.vertexCount = m->vertices.size();
    g.indexCount = m->indices.size();
    const auto& V = m->vertices;
    const auto& I = m->indices;
    // Drawable means some vertices, and indices in whole triangles that all point inside the
    // vertex list. The steps below index V freely and read V[0], so they rely on this.
    bool ok = !V.empty() && !I.empty() && I.size() % 3 == 0;
    for (std::uint32_t i : I)
        if (i >= V.size()) { ok = false; break; }
    if (!ok) {
        // The set lets one line through for a mesh address, even if its storage is replaced and it
        // is refused again.
        if (reportedMeshes.insert(m).second && log)
            log->Write("renderer: mesh " + m->name + " is not drawn: empty, or an index past its " +
                       std::to_string(V.size()) + " vertices");
        return nullptr;
    }
    // A mesh without submeshes is treated as a single one that covers the whole index list, so
    // later code has at least slot 0.
    if (m->submeshes.empty()) g.submeshes.push_back({0, static_cast<std::uint32_t>(I.size())});
    // Each range is cut down to whole triangles inside the index list. With 9 indices, first 4 and
    // count 8 become first 3 and count 6. A range that starts at 12 becomes first 9 and count 0;
    // it is kept, because a submesh's position is also its material slot, and CullAndBatch skips
    // it when drawing.
    for (auto s : m->submeshes) {
        std::uint64_t first = s.first, count = s.count;
        first = std::min<std::uint64_t>(first - first % 3, I.size());
        count = std::min<std::uint64_t>(count - count % 3, I.size() - first);
        g.submeshes.push_back({static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(count)});
    }

    // A submesh is flat when the three normals of each of its triangles agree to within 1e-3.
    // Neighbouring triangles may differ. The flat list runs parallel to submeshes, and
    // CullAndBatch reads it to decide whether a small copy may use the corner-lit program.
    for (auto& sm : g.submeshes) {
        bool flat = true;
        for (std::size_t t = sm.first; flat && t + 2 < static_cast<std::size_t>(sm.first) + sm.count; t += 3) {
            glm::vec3 n = V[I[t]].normal;
            for (std::size_t k = 1; k < 3; ++k)
                if (glm::length(V[I[t + k]].normal - n) > 1e-3f) flat = false;
        }
        g.flat.push_back(flat);
    }

    // Winding and texture handedness, triangle by triangle.
    std::vector<Vertex> verts = V;
    // Votes are collected per source vertex, since triangles that share a vertex may disagree
    // about its picture.
    std::vector<int> flipVote(V.size(), 0);
    long long ccw = 0, cw = 0;
    for (std::size_t t = 0; t + 2 < I.size(); t += 3) {
        const Vertex &a = V[I[t]], &b = V[I[t + 1]], &c = V[I[t + 2]];
        glm::vec3 geo = glm::cross(b.position - a.position, c.position - a.position);
        // Compares the face direction given by the index order with the stored normals. A positive
        // value means the corners run counter-clockwise seen from the side the normals point to,
        // in a right-handed view.
        float side = glm::dot(geo, a.normal + b.normal + c.normal);
        // A triangle with no area, or with normals at right angles to its face, says nothing about
        // winding and is left out of both counts and the vote.
        if (std::abs(side) < 1e-12f) continue;
        (side > 0 ? ccw : cw) += 1;
        glm::vec2 d1 = b.uv - a.uv, d2 = c.uv - a.uv;
        // Twice the signed area of the triangle in picture space; its sign tells which way round
        // the picture is laid. Near zero there is no picture to mirror, so the triangle counts for
        // winding but casts no vote.
        float uvSide = d1.x * d2.y - d2.x * d1.y;
        if (std::abs(uvSide) < 1e-12f) continue;
        // A picture laid out counter-clockwise on a counter-clockwise face reads correctly in a
        // right-handed view, so under the engine's mirrored view it would read mirrored.
        int vote = (uvSide > 0) == (side > 0) ? 1 : -1;
        // Every corner gets the triangle's vote: +1 asks for mirroring, -1 asks to leave the
        // picture as it is.
        for (std::size_t k = 0; k < 3; ++k) flipVote[I[t + k]] += vote;
    }
    // A majority for mirroring turns u about the middle, so 0.25 becomes 0.75. A tie, or a vertex
    // with no votes, keeps its u.
    for (std::size_t i = 0; i < verts.size(); ++i)
        if (flipVote[i] > 0) verts[i].uv.x = 1.0f - verts[i].uv.x;
    // Welding comes after the mirroring, because u is part of the key. The edge and bounds steps
    // below still go by the source lists V and I, and only the upload uses the welded ones.
    std::vector<std::uint32_t> indices = WeldVertices(verts, I);
    long long total = ccw + cw;
    // One direction must hold for at least 98 in 100 of the counted triangles. With 98 of 100
    // counter-clockwise, 98 * 50 equals 100 * 49 and the result is 1; with 97 it is 0, and DrawRun
    // then draws the mesh without culling.
    g.winding = total == 0 ? 0 : (ccw * 50 >= total * 49 ? 1 : (cw * 50 >= total * 49 ? -1 : 0));

    // Closed or open, by edges between positions (faces of a box have vertices of their own).
    {
        // Numbers the distinct positions by exact value, with no rounding. The map's size before
        // the insertion is the next free number, and a position seen before returns the number it
        // already has.
        std::map<std::tuple<float, float, float>, std::uint32_t> weld;
        std::vector<std::uint32_t> id(V.size());
        for (std::size_t i = 0; i < V.size(); ++i)
            id[i] = weld.emplace(std::make_tuple(V[i].position.x, V[i].position.y, V[i].position.z),
                                 static_cast<std::uint32_t>(weld.size()))
                        .first->second;
        std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
        for (std::size_t t = 0; t + 2 < I.size(); t += 3)
            for (int k = 0; k < 3; ++k) {
                std::uint32_t a = id[I[t + static_cast<std::size_t>(k)]], b = id[I[t + static_cast<std::size_t>((k + 1) % 3)]];
                // Ordering the two ends makes an edge the same key from either direction. An edge
                // whose ends share a position has no length and is left out.
                if (a != b) ++edges[std::minmax(a, b)];
            }
        // Closed means an even number of triangles meet at each edge. A box of 12 triangles has 18
        // edges with two apiece and is closed; a lone quad has four outer edges used once and is
        // open. DrawRun culls blended meshes only when they are closed.
        g.closed = !edges.empty() && std::all_of(edges.begin(), edges.end(), [](const auto& e) { return e.second % 2 == 0; });
    }

    g.boundsMin = g.boundsMax = V[0].position;
    for (auto& v : V) {
        g.boundsMin = glm::min(g.boundsMin, v.position);
        g.boundsMax = glm::max(g.boundsMax, v.position);
    }
    // The sphere sits at the middle of the box and reaches the farthest vertex; a unit cube gets a
    // radius of about 0.866. CullAndBatch uses it both for visibility and for the size on the
    // screen.
    g.center = (g.boundsMin + g.boundsMax) * 0.5f;
    for (auto& v : V) g.radius = std::max(g.radius, glm::length(v.position - g.center));

    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    // The vertex array records the attribute pointers, the divisors and the index buffer, so
    // DrawRun needs to bind little more than this one object.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    // The element buffer binding belongs to the bound vertex array, so this has to happen before
    // the array is unbound at the end.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    // An attribute pointer takes the buffer bound at the moment it is set. The instance buffer has
    // to be bound here, or attributes 3 to 8 would read from the mesh's own vertices.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    for (int i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(static_cast<GLuint>(3 + i));
        // A divisor of 1 advances these attributes once per instance instead of once per vertex.
        glVertexAttribDivisor(static_cast<GLuint>(3 + i), 1);
    }
    SetInstanceAttributes(0);
    glBindVertexArray(0);
    // Set last, so an entry counts as valid only once its buffers are filled.
    g.valid = true;
    return &g;
}

// ---- framebuffers ----

void GlRenderer::Impl::DeleteFramebuffer() {
    // Frees both the plain and the multisampled set. Names of 0 are skipped, so a half-made set
    // can be cleared as well.
    GLuint rbs[] = {colorRb, depthRb, msColorRb, msDepthRb};
    for (GLuint rb : rbs)
        if (rb) glDeleteRenderbuffers(1, &rb);
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (msFbo) glDeleteFramebuffers(1, &msFbo);
    fbo = colorRb = depthRb = msFbo = msColorRb = msDepthRb = 0;
    // A size of zero makes the next EnsureFramebuffer build anew, and lets ReadFrame see that
    // there is nothing to read.
    fbSize = glm::ivec2(0);
}

// Makes sure the offscreen buffers exist at the given size: a plain one, and a multisampled one
// beside it when samples is above 0. Returns false only when the plain one cannot be made; losing
// multisampling is not a failure.
bool GlRenderer::Impl::EnsureFramebuffer(glm::ivec2 size) {
    if (size == fbSize && fbo) return true;
    DeleteFramebuffer();
    // Builds one framebuffer with a colour and a depth-stencil renderbuffer, multisampled when s
    // is above 0. It writes the names out as it goes, so after a failure the caller can delete
    // what was made.
    auto make = [&](GLuint& f, GLuint& color, GLuint& depth, int s) {
        glGenFramebuffers(1, &f);
        glBindFramebuffer(GL_FRAMEBUFFER, f);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        if (s > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, size.x, size.y);
        else glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        if (s > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH24_STENCIL8, size.x, size.y);
        else glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    if (!make(fbo, colorRb, depthRb, 0)) {
        if (log) log->Write("renderer: cannot make a " + std::to_string(size.x) + "x" + std::to_string(size.y) + " framebuffer");
        DeleteFramebuffer();
        return false;
    }
    if (samples > 0 && !make(msFbo, msColorRb, msDepthRb, samples)) {
        if (log) log->Write("renderer: multisampling unavailable, drawing without it");
        // Samples is cleared for good, so the failed attempt is not repeated at each new size. It
        // also opens the way for BeginFrame to draw straight into the window.
        samples = 0;
        GLuint rbs[] = {msColorRb, msDepthRb};
        for (GLuint rb : rbs)
            if (rb) glDeleteRenderbuffers(1, &rb);
        glDeleteFramebuffers(1, &msFbo);
        msFbo = msColorRb = msDepthRb = 0;
    }
    fbSize = size;
    return true;
}

// ---- the frame ----

void GlRenderer::Impl::Draw(World& w) {
    // The counters of this frame start at zero; stats keeps the figures of the last finished frame
    // until EndFrame copies these over.
    current = {};
    log = &w.log;
    textures.SetContext(&w.resources.assetRoot, &w.log);
    assetRoot = w.resources.assetRoot;
    pixelRatio = w.dpiScale;
    // Without a framebuffer the frame is given up here. EndFrame does not run, so the stats and
    // the work queued for preparation stay as they were.
    if (!BeginFrame(w)) return;
    BuildUi(w);
    Gather(w);
    // Items are gathered once and then culled and batched afresh for each camera. The opaque,
    // transparent and order lists and the instance buffer hold one view at a time, so a view must
    // be drawn before the next is batched.
    for (auto& ce : cams) {
        View view;
        if (!SetUpView(*ce.cam, view)) continue;
        CullAndBatch(view);
        if (view.backdrop) DrawBackdrop(view);
        DrawOpaque(view);
        DrawBlended(view);
    }
    // SetUpView left the scissor on the last camera's viewport. Blits obey the scissor, so Present
    // would otherwise copy just that part to the window.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    Present();
    DrawUi(w);
    EndFrame();
}

bool GlRenderer::Impl::BeginFrame(World& w) {
    auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    float scale = fixedScale;
    if (autoScale) {
        // The time from the start of the last frame to the start of this one, in milliseconds:
        // 16,666,667 ns becomes about 16.7. The very first frame has no earlier start and gives
        // the scaler nothing.
        if (lastFrameStart != 0) scaler.Frame(static_cast<float>(now - lastFrameStart) * 1e-6f);
        scale = scaler.scale();
    }
    lastFrameStart = now;
    if (scale != loggedScale) {
        // While no scale has been logged, a full-size scale is recorded without a line; any later
        // change is written out.
        if (log && (loggedScale > 0.0f || scale != 1.0f))
            log->Write("renderer: the scene is drawn at " + std::to_string(static_cast<int>(std::lround(scale * 100.0f))) +
                       "% of the window's width and height");
        loggedScale = scale;
    }
    // Keeps both sides between 1 and 16384, so a window reported as empty still gives sizes that
    // can be divided by and allocated.
    screenSize = glm::clamp(w.screenSize, glm::ivec2(1), glm::ivec2(16384));
    // Rounded to the nearest pixel and at least 1: a height of 1080 at a scale of 0.75 gives 810.
    sceneSize = glm::max(glm::ivec2(glm::round(glm::vec2(screenSize) * scale)), glm::ivec2(1));
    // The window's own framebuffer serves wherever nothing needs a separate colour buffer:
    // a copy of every pixel each frame, and its memory, saved.
    direct = opt.present && windowDepth && samples == 0 && sceneSize == screenSize && presentSize == screenSize;
    // Without a window size there is nowhere to draw the UI on the window, and it then goes over
    // the scene in the offscreen buffer.
    uiOnWindow = opt.present && presentSize.x > 0 && presentSize.y > 0;
    if (direct) {
        // Memory of an earlier offscreen frame is given back as soon as the window itself serves.
        if (fbo) DeleteFramebuffer();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        if (!EnsureFramebuffer(sceneSize)) return false;
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo ? msFbo : fbo);
    }
    ++frames;
    // Comes after the target is bound, because the warm-up draws into it, and before the clear,
    // which wipes the pixel it leaves.
    if (warmStep >= 0) Warm();
    glViewport(0, 0, sceneSize.x, sceneSize.y);
    // glClear obeys the scissor, the colour mask and the depth mask, so each is opened first;
    // otherwise part of the last picture or depth could survive.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return true;
}

// Fills the lists the rest of the frame works from: drawable meshes with their world matrices,
// particle sets, cameras in drawing order, and the light and look in force.
void GlRenderer::Impl::Gather(World& w) {
    // Through the world's lists of what draws, not a walk of every object. Tiles come in
    // runs under one parent, so a parent's placement is worked out once for its run.
    items.clear();
    particles.clear();
    cams.clear();
    ShownQuery shown;
    // The one test of whether a component counts this frame: enabled, not about to be destroyed,
    // shown, and in this world's tree.
    auto takesPart = [&](const Component* c) {
        const GameObject* o = c->gameObject();
        return c->enabled && !o->destroyPending() && shown(o) && w.InTree(o);
    };
    const GameObject* parent = nullptr;
    glm::mat4 parentToWorld(1.0f);
    const engine::Mesh* lastMesh = nullptr;
    GpuMesh *lastGpu = nullptr, *lastLods[2] = {nullptr, nullptr};
    for (MeshRenderer* mr : w.meshRenderers()) {
        if (!mr->mesh || !takesPart(mr)) continue;
        // Neighbours that share a mesh reuse the last lookup, including its smaller copies and a
        // null result for a mesh that cannot be drawn.
        if (mr->mesh != lastMesh) {
            lastMesh = mr->mesh;
            lastGpu = Mesh(mr->mesh);
            const engine::Mesh* copy = mr->mesh;
            // Follows the chain of smaller copies: the second is the copy's own lod, not another
            // of the full mesh. A copy that is missing, has no pixel limit or cannot be uploaded
            // ends the chain, so a second entry never stands without a first.
            for (GpuMesh*& lod : lastLods) {
                copy = lastGpu && copy && copy->lod && copy->lodBelowPixels > 0.0f ? copy->lod : nullptr;
                lod = copy ? Mesh(copy) : nullptr;
                if (!lod) copy = nullptr;
            }
        }
        if (!lastGpu) continue;
        const GameObject* o = mr->gameObject();
        // Applied right to left: scale, then rotation, then translation into the parent's space.
        glm::mat4 model = glm::translate(glm::mat4(1.0f), o->localPosition) * glm::mat4_cast(o->localRotation) *
                          glm::scale(glm::mat4(1.0f), o->localScale);
        if (const GameObject* p = o->parent()) {
            // The parent's matrix is worked out when the parent differs from the last one met, and
            // reused for the siblings that follow.
            if (p != parent) {
                parent = p;
                parentToWorld = p->localToWorld();
            }
            model = parentToWorld * model;
        }
        // A negative determinant means the transform mirrors, which reverses the winding seen on
        // screen; DrawRun swaps the front face for it. A scale of (-1, 1, 1) mirrors, while (-1,
        // -1, 1) does not.
        float det = glm::determinant(glm::mat3(model));
        // The lengths of the matrix columns are the scales along the three axes. The largest is
        // kept, so that the bounding sphere still covers a mesh stretched unevenly: scales of 1, 3
        // and 2 give 3.
        float sx = glm::length(glm::vec3(model[0])), sy = glm::length(glm::vec3(model[1])),
              sz = glm::length(glm::vec3(model[2]));
        items.push_back({mr, lastGpu, {lastLods[0], lastLods[1]}, model, det < 0.0f, std::max({sx, sy, sz})});
    }
    for (ParticleRenderer* pr : w.particleRenderers())
        if (!pr->particles.empty() && takesPart(pr)) particles.push_back({pr, pr->gameObject()->position()});
    for (Camera* cam : w.cameras())
        if (cam->renderScene && takesPart(cam)) {
            cams.push_back({cam, {}});
            w.TreePath(cam->gameObject(), cams.back().treePath);
        }
    // Lower depth draws first and so ends up underneath. Cameras of equal depth go by their place
    // in the tree, which makes the order independent of the order of the world's list.
    std::stable_sort(cams.begin(), cams.end(), [](const gl::CameraItem& a, const gl::CameraItem& b) {
        return a.cam->depth != b.cam->depth ? a.cam->depth < b.cam->depth : a.treePath < b.treePath;
    });
    // The first of each in tree order.
    auto first = [&](const auto& list) {
        // Found takes the pointer type of the list, so one lambda serves lights and looks. Paths
        // compare number by number, and the smallest wins. With nothing taking part the result is
        // null, which the drawing code allows for.
        std::remove_cvref_t<decltype(list[0])> found = nullptr;
        std::vector<std::size_t> best, path;
        for (auto* c : list) {
            if (!takesPart(c)) continue;
            w.TreePath(c->gameObject(), path);
            if (!found || path < best) {
                found = c;
                best = path;
            }
        }
        return found;
    };
    light = first(w.lights());
    look = first(w.looks());
    backdropCam = Camera::main(w);
    // If the main camera is missing or does not draw the scene, the backdrop goes to the first
    // camera in drawing order, or to none.
    if (!backdropCam || !backdropCam->renderScene) backdropCam = cams.empty() ? nullptr : cams.front().cam;
}

// Sets the viewport and scissor, clears what the camera asks for and fills in the matrices and
// figures the later steps read. Returns false for a viewport with no pixels, and Draw then skips
// the camera.
bool GlRenderer::Impl::SetUpView(Camera& cam, View& view) {
    glm::vec4 vpN = glm::clamp(cam.viewport, glm::vec4(0.0f), glm::vec4(1.0f));
    glm::ivec2 size = sceneSize;
    int vx = static_cast<int>(std::lround(vpN.x * static_cast<float>(size.x)));
    int vy = static_cast<int>(std::lround(vpN.y * static_cast<float>(size.y)));
    // Position and size are rounded separately, so their sum can pass the edge. On a width of
    // 1001, x 0.5 and width 0.5 both round to 501; the limit cuts the width to 500.
    int vw = std::min(static_cast<int>(std::lround(vpN.z * static_cast<float>(size.x))), size.x - vx);
    int vh = std::min(static_cast<int>(std::lround(vpN.w * static_cast<float>(size.y))), size.y - vy);
    if (vw <= 0 || vh <= 0) return false;
    view.viewport = {vx, vy, vw, vh};
    glViewport(vx, vy, vw, vh);
    // The viewport does not limit glClear, but the scissor does. This keeps the clears below from
    // wiping what other cameras drew beside this one.
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    view.backdrop = &cam == backdropCam && look;
    glDepthMask(GL_TRUE);
    if (view.backdrop) {
        // The gradient is drawn over every pixel of the viewport: no colour to clear.
        glClear(GL_DEPTH_BUFFER_BIT);
    } else if (cam.clearColor.a > 0.0f) {
        // The alpha of the clear colour serves as a switch: above 0 the colour is cleared, with an
        // alpha of 1 whatever its own value.
        glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // With an alpha of 0 the picture of earlier cameras stays and just the depth is cleared,
        // so this camera draws over them.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    // Taken from the rounded pixel size, so the projection fits the viewport exactly as it is
    // drawn.
    float aspect = static_cast<float>(vw) / static_cast<float>(vh);
    view.viewProj = cam.Projection(aspect) * cam.View();
    Frustum(view.viewProj, view.planes);
    GameObject* co = cam.gameObject();
    view.camPos = co->position();
    view.camRot = co->rotation();
    view.camFwd = view.camRot * glm::vec3(0, 0, 1);
    view.orthographic = cam.orthographic;
    // The level of detail is chosen by the size on the screen, whatever the render scale.
    // On a screen of several device pixels to the point (a phone) a pixel is smaller than the
    // eye resolves a tile's rounding at: sizes are counted in device pixels over the square
    // root of that ratio, halfway between device pixels (where a phone at 3 would keep every
    // tile rounded) and points (where a tile's square corners would show in a screenshot).
    float screenH = static_cast<float>(vh) * static_cast<float>(screenSize.y) / static_cast<float>(size.y);
    // By now screenH is the viewport's height in window pixels: 405 rows of an 810-row scene on a
    // 1080-row window count as 540. A pixel ratio of 3 brings that to about 312, and ratios below
    // 1 count as 1.
    screenH /= std::sqrt(std::max(pixelRatio, 1.0f));
    // Pixels covered by one world unit. Under an orthographic camera the size is half the view's
    // height, so 540 pixels at size 5 give 54. Under perspective it is the figure at a distance of
    // one unit, about 468 for 540 pixels and 60 degrees, and CullAndBatch divides it by the depth.
    view.pxPerUnit = cam.orthographic ? screenH / (2.0f * std::max(cam.orthographicSize, 1e-4f))
                                      : screenH / (2.0f * std::tan(glm::radians(cam.fieldOfView) * 0.5f));
    return true;
}

// Turns the gathered items into one view's draw lists: drops what is out of sight, chooses the
// level of detail, splits meshes into submeshes by material, sorts, and uploads the instances in
// the order DrawOpaque and DrawBlended read them.
void GlRenderer::Impl::CullAndBatch(const View& view) {
    opaque.clear();
    transparent.clear();
    const Material* lastMat = nullptr;
    gl::Textures::Layer lastLayer;
    for (auto& e : items) {
        glm::mat4 model = e.model;
        // A billboard keeps its place and its size along each axis but takes the camera's
        // rotation, so it faces differently in each view. The change is made to a copy, and the
        // gathered matrix stays good for the next camera.
        if (e.r->billboard) {
            glm::vec3 p(model[3]);
            glm::vec3 s(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2])));
            model = glm::mat4_cast(view.camRot);
            model[0] *= s.x;
            model[1] *= s.y;
            model[2] *= s.z;
            model[3] = glm::vec4(p, 1.0f);
        }
        // The sphere's centre goes through the full matrix, while the radius needs only the
        // largest axis scale.
        glm::vec3 c = glm::vec3(model * glm::vec4(e.mesh->center, 1.0f));
        if (!SphereVisible(view.planes, c, e.mesh->radius * e.scale)) continue;
        // Distance along the viewing direction, not straight to the camera, to agree with how
        // DrawBlended measures particles. It is negative for a centre behind the camera.
        float depth = glm::dot(c - view.camPos, view.camFwd);
        GpuMesh* gm = e.mesh;
        // The copy drawn this frame: without uploaded copies it is the full mesh, whatever
        // was chosen before.
        int detail = 0;
        if (e.lods[0]) {
            // The sphere's diameter in pixels. A radius of 0.5 at scale 2, with 468 pixels per
            // unit and a depth of 10, spans about 94. The lower limit on depth covers a centre at
            // or behind the camera, where the span becomes huge.
            float span = 2.0f * e.mesh->radius * e.scale * view.pxPerUnit / (view.orthographic ? 1.0f : std::max(depth, 1e-4f));
            // The last choice goes in with the new span, and the result is stored on the renderer
            // below for the next call. It is held to 2 because Gather prepares two copies.
            detail = std::min(engine::ChooseDetail(*e.r->mesh, span, e.r->drawnDetail), 2);
            if (detail == 2 && !e.lods[1]) detail = 1;  // a copy that could not be uploaded
            e.r->drawnDetail = detail;
            if (detail > 0) gm = e.lods[detail - 1];
        }
        bool small = gm != e.mesh;
        // The engine's mesh that matches the uploaded copy, needed for its bodyIsWhole flag.
        const engine::Mesh& drawn = detail > 0 ? engine::DetailCopy(*e.r->mesh, detail) : *e.r->mesh;
        const Material* body = nullptr;
        for (std::size_t s = 0; s < gm->submeshes.size(); ++s) {
            if (gm->submeshes[s].count == 0) continue;
            const Material& mat = SlotMaterial(*e.r, s);
            // When the body already covers the whole shape, a later slot with the very same
            // material would add nothing and is skipped. If slot 0 is empty, body stays null and
            // no slot is skipped.
            if (s == 0) body = &mat;
            else if (drawn.bodyIsWhole && &mat == body) continue;
            glm::vec4 color = mat.color * e.r->tint;
            // The layer is looked up when the material changes. Items often come in runs with one
            // material, and the last answer carries across items of this view.
            if (&mat != lastMat) {
                lastMat = &mat;
                lastLayer = mat.texture ? textures.GetLayer(mat.texture) : gl::Textures::Layer{};
            }
            // Anything short of nearly full opacity is blended, whether it comes from the material
            // or the renderer's tint: 0.9 times 0.9 gives 0.81. The small margin keeps rounding
            // from turning an opaque mesh into a blended one.
            bool blended = mat.transparent || color.a < 0.999f;
            // The corner-lit program is chosen for opaque, flat submeshes of a reduced copy.
            // Blended draws get false here, which DrawBlended depends on.
            MeshDraw d{gm, static_cast<int>(s), lastLayer.page, e.mirrored, small && !blended && gm->flat[s], depth, {}};
            for (int k = 0; k < 4; ++k) d.inst.model[k] = model[k];
            d.inst.color = color;
            // Packed for the shader: texture layer, emission, 1 for unlit, and an unused 0.
            d.inst.params = glm::vec4(lastLayer.layer, mat.emission, mat.unlit ? 1.0f : 0.0f, 0.0f);
            (blended ? transparent : opaque).push_back(d);
        }
    }

    // Opaque: untextured instances join the first texture array their batch uses, then
    // batches by program, mesh, slot, facing and array, each front to back.
    std::map<std::tuple<const GpuMesh*, int, bool>, int> firstPage;
    // Emplace keeps the first page met for a mesh, slot and facing; later pages do not replace it.
    for (auto& d : opaque)
        if (d.page >= 0) firstPage.emplace(std::make_tuple(d.mesh, d.sub, d.mirrored), d.page);
    // The page alone is changed, so these instances can share a draw with textured ones; the layer
    // in their params stays as it was. Where the batch has no textured instance, the page stays
    // negative and DrawRun binds the white array.
    for (auto& d : opaque)
        if (d.page < 0)
            if (auto it = firstPage.find({d.mesh, d.sub, d.mirrored}); it != firstPage.end()) d.page = it->second;
    // The sort moves indices instead of the draws themselves, which carry a whole instance each.
    order.resize(opaque.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const MeshDraw &x = opaque[a], &y = opaque[b];
        // Decals first (a tile's faces, drawn pulled towards the eye): the body under them
        // then fails the depth test before its pixels are shaded, instead of being shaded and
        // covered. The picture is the same either way.
        const bool xDecal = x.sub > 0, yDecal = y.sub > 0;
        if (xDecal != yDecal) return xDecal;
        // The fields that SameBatch compares come before depth, so draws that can be merged end up
        // side by side. Mesh addresses are compared just to group them; their order has no
        // meaning.
        if (x.cornerLit != y.cornerLit) return x.cornerLit < y.cornerLit;
        if (x.mesh != y.mesh) return x.mesh < y.mesh;
        if (x.sub != y.sub) return x.sub < y.sub;
        if (x.mirrored != y.mirrored) return x.mirrored < y.mirrored;
        if (x.page != y.page) return x.page < y.page;
        return x.depth < y.depth;
    });
    // Farthest first and by depth alone, since blending needs that order even where it splits
    // batches.
    std::sort(transparent.begin(), transparent.end(), [](const MeshDraw& a, const MeshDraw& b) { return a.depth > b.depth; });
    instances.clear();
    instances.reserve(opaque.size() + transparent.size());
    // Opaque instances go in sorted order, then the transparent ones. Position i in order is
    // therefore instance i, and transparent draw i is instance order.size() + i; both drawing
    // loops count on this.
    for (std::size_t i : order) instances.push_back(opaque[i].inst);
    for (auto& d : transparent) instances.push_back(d.inst);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // The whole store is replaced for each view. GL keeps draws already issued tied to the data
    // they were given.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(),
                 GL_STREAM_DRAW);
}

// Makes a mesh program current and sends it the view, light and fog. Uniforms belong to a program,
// so both programs need their own copy, and the call is needed again after another program has
// been used.
void GlRenderer::Impl::UseMeshProgram(bool cornerLit, const View& view) {
    const gl::MeshUniforms& u = cornerLit ? mlu : mu;
    glUseProgram(cornerLit ? meshLitProg : meshProg);
    glm::vec3 lightDir = glm::normalize(glm::vec3(0.35f, 1.0f, -0.55f));
    glm::vec3 lightColor(1.0f), ambient(0.35f, 0.42f, 0.5f);
    if (light) {
        // The shader is given the direction towards the light, the reverse of the way the light
        // object faces. Without a light the fixed values above stand in.
        lightDir = -glm::normalize(light->gameObject()->forward());
        lightColor = light->color * light->intensity;
        ambient = light->ambient;
    }
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, &view.viewProj[0][0]);
    glUniform3fv(u.lightDir, 1, &lightDir.x);
    glUniform3fv(u.lightColor, 1, &lightColor.x);
    glUniform3fv(u.ambient, 1, &ambient.x);
    glUniform3fv(u.camPos, 1, &view.camPos.x);
    glm::vec3 fogColor = look ? look->fogColor : glm::vec3(0.0f);
    glUniform3fv(u.fogColor, 1, &fogColor.x);
    // Fog belongs to the backdrop's camera, and other cameras get a density of 0. SetUpView sets
    // backdrop only when there is a look, so the pointer is good here.
    glUniform1f(u.fogDensity, view.backdrop ? std::max(look->fogDensity, 0.0f) : 0.0f);
}

// Issues one instanced draw for count instances from base on, all taking mesh, slot, page and
// facing from d. UseMeshProgram must already have chosen the program that d.cornerLit names,
// because the uniforms set here go to whichever is current.
void GlRenderer::Impl::DrawRun(const MeshDraw& d, std::size_t base, std::size_t count, bool blended) {
    const GpuMesh& gm = *d.mesh;
    const gl::MeshUniforms& u = d.cornerLit ? mlu : mu;
    const auto& sm = gm.submeshes[static_cast<std::size_t>(d.sub)];
    glBindVertexArray(gm.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    SetInstanceAttributes(base);
    glUniform3fv(u.boundsMin, 1, &gm.boundsMin.x);
    glUniform3fv(u.boundsMax, 1, &gm.boundsMax.x);
    GLuint tex = textures.PageTexture(d.page);
    // Draws without a page still get a complete texture array to sample, a white one.
    glBindTexture(GL_TEXTURE_2D_ARRAY, tex ? tex : whiteArray);
    // Open see-through shapes (rings, quads of effects) show from both sides.
    bool cull = gm.winding != 0 && (!blended || gm.closed);
    if (cull) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // The usual test is turned round because the engine's view mirrors: counter-clockwise
        // meshes show their front clockwise. A mirrored instance turns it round again, so winding
        // 1 gives GL_CW normally and GL_CCW when mirrored.
        glFrontFace(((gm.winding > 0) != d.mirrored) ? GL_CW : GL_CCW);
    } else {
        glDisable(GL_CULL_FACE);
    }
    glUniform1f(u.twoSided, cull ? 0.0f : 1.0f);
    // Slots after the first lie on the surface of the body. The negative offset pulls them
    // slightly towards the eye, so they win the depth test instead of flickering against it.
    if (d.sub > 0 && gm.submeshes.size() > 1) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -2.0f);
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    // The last but one pointer is a byte offset into the index buffer: four bytes per index.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sm.count), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(static_cast<std::size_t>(sm.first) * 4),
                            static_cast<GLsizei>(count));
    ++current.drawCalls;
    // Triangles count once per instance, so 36 indices drawn 100 times add 1,200.
    current.triangles += static_cast<long long>(sm.count / 3) * static_cast<long long>(count);
}

namespace {
// Compares what DrawRun and the choice of program depend on. Colour, matrix, layer and depth may
// differ, as they travel with the instance or matter only to the sort.
bool SameBatch(const MeshDraw& a, const MeshDraw& b) {
    return a.mesh == b.mesh && a.sub == b.sub && a.mirrored == b.mirrored && a.page == b.page && a.cornerLit == b.cornerLit;
}
}  // namespace

void GlRenderer::Impl::DrawOpaque(const View& view) {
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so surfaces that land on exactly the same depth are decided by drawing
    // order instead of being lost.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Matches neither false nor true, so the first run sets a program.
    int program = -1;
    for (std::size_t i = 0; i < order.size();) {
        const MeshDraw& d = opaque[order[i]];
        if (program != static_cast<int>(d.cornerLit)) {
            program = static_cast<int>(d.cornerLit);
            UseMeshProgram(d.cornerLit, view);
        }
        std::size_t j = i + 1;
        while (j < order.size() && SameBatch(d, opaque[order[j]])) ++j;
        // Here i serves twice: as a place in order and as the first instance in the buffer.
        DrawRun(d, i, j - i, false);
        i = j;
    }
}

void GlRenderer::Impl::DrawBackdrop(const View& view) {
    // Over every pixel before the meshes, in place of a colour clear. Drawn after them under
    // the depth test it shaded only what they left, yet cost more: a software rasteriser
    // fills a plain opaque shape with no depth test far faster than it tests and shades.
    glDisable(GL_DEPTH_TEST);
    // The depth just cleared stays untouched, so the meshes drawn afterwards all pass in front.
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glUseProgram(backdropProg);
    // Reads look without a test. Draw calls this only for a view whose backdrop flag implies a
    // look, and Warm puts one in place first.
    glUniform4fv(backdropTop, 1, &look->skyTop.x);
    glUniform4fv(backdropBottom, 1, &look->skyBottom.x);
    int height = std::max(view.viewport.w, 1);
    // The number of bands, rounded up so that the last partial one is covered. Were a band 16
    // pixels high, a height of 100 would give 7.
    int bands = (height + kBackdropBandPx - 1) / kBackdropBandPx;
    glUniform2f(backdropBands, static_cast<float>(height), static_cast<float>(kBackdropBandPx));
    glBindVertexArray(emptyVao);
    // No vertex data is bound, so the shader places the vertices by their number. A strip takes
    // two vertices for each band edge: 7 bands have 8 edges, 16 vertices and 14 triangles.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 2 * (bands + 1));
    ++current.drawCalls;
    current.triangles += 2 * bands;
}

// Draws one renderer's particles as squares facing the camera, built here on the CPU in world
// space. It switches the program and vertex array, so DrawBlended has to set up the mesh program
// again afterwards.
void GlRenderer::Impl::DrawParticles(const gl::ParticleItem& pe, const View& view) {
    const ParticleRenderer& pr = *pe.p;
    const Material& mat = pr.material ? *pr.material : DefaultMaterial();
    GLuint tex = mat.texture ? textures.Get2D(mat.texture) : 0;
    std::vector<ParticleVertex> pverts;
    pverts.reserve(pr.particles.size() * 4);
    glm::vec3 right = view.camRot * glm::vec3(1, 0, 0), up = view.camRot * glm::vec3(0, 1, 0);
    for (auto& p : pr.particles) {
        // Half the size to either side of the centre, so a particle of size 2 reaches one unit
        // each way.
        glm::vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
        glm::vec4 c = p.color * mat.color;
        // The corners go bottom left, bottom right, top right, top left. The index pattern below
        // depends on this order.
        pverts.push_back({p.position - r - u, {0, 0}, c});
        pverts.push_back({p.position + r - u, {1, 0}, c});
        pverts.push_back({p.position + r + u, {1, 1}, c});
        pverts.push_back({p.position - r + u, {0, 1}, c});
    }
    std::size_t quads = pr.particles.size();
    glBindVertexArray(particleVao);
    // The index pattern is the same for any particles, so the buffer is rebuilt only when more
    // quads are needed than it holds. It at least doubles: from 256, a need for 300 gives 512. The
    // vertex array is bound first because it records the index buffer.
    if (quads > particleQuadsCap) {
        particleQuadsCap = std::max<std::size_t>(quads, std::max<std::size_t>(particleQuadsCap * 2, 256));
        std::vector<std::uint32_t> idx;
        idx.reserve(particleQuadsCap * 6);
        for (std::uint32_t q = 0; q < particleQuadsCap; ++q)
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(q * 4 + k);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleEbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pverts.size() * sizeof(ParticleVertex)), pverts.data(),
                 GL_STREAM_DRAW);
    glUseProgram(particleProg);
    glUniformMatrix4fv(particleViewProj, 1, GL_FALSE, &view.viewProj[0][0]);
    glUniform1f(particleTextured, tex ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    // An untextured material samples a white picture, so the sampler has something valid bound.
    glBindTexture(GL_TEXTURE_2D, tex ? tex : textures.white());
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++current.drawCalls;
    current.triangles += static_cast<long long>(quads * 2);
}

void GlRenderer::Impl::DrawBlended(const View& view) {
    // Transparent meshes and particles, back to front.
    glm::vec3 camPos = view.camPos, camFwd = view.camFwd;
    // Each renderer is placed by its object's position and drawn as a whole; its particles are not
    // sorted among themselves. The list is sorted again for each view.
    std::sort(particles.begin(), particles.end(), [&](const gl::ParticleItem& a, const gl::ParticleItem& b) {
        return glm::dot(a.position - camPos, camFwd) > glm::dot(b.position - camPos, camFwd);
    });
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    // Colour blends by alpha as usual. Alpha has its own factors so that an opaque target stays
    // opaque: 0.5 over 1 gives 0.5 + 1 * 0.5 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are tested against the opaque depth but write none, so they do not hide one
    // another.
    glDepthMask(GL_FALSE);
    bool meshProgram = false;
    std::size_t pi = 0;
    // Merges two lists that are both sorted far to near. With particles at depths 9 and 4 and a
    // mesh at 6, the order is 9, 6, 4; at equal depth the particles go first.
    for (std::size_t i = 0; i < transparent.size();) {
        while (pi < particles.size() && glm::dot(particles[pi].position - camPos, camFwd) >= transparent[i].depth) {
            DrawParticles(particles[pi++], view);
            meshProgram = false;
        }
        if (!meshProgram) {
            UseMeshProgram(false, view);
            glActiveTexture(GL_TEXTURE0);
            meshProgram = true;
        }
        // Only neighbours in depth order are joined, since reaching further would break the order
        // of blending.
        std::size_t j = i + 1;
        while (j < transparent.size() && SameBatch(transparent[i], transparent[j])) ++j;
        // Transparent instances were uploaded after the opaque ones, hence the offset.
        DrawRun(transparent[i], order.size() + i, j - i, true);
        i = j;
    }
    while (pi < particles.size()) DrawParticles(particles[pi++], view);
    // The depth mask goes back on because a later clear of the depth buffer would have no effect
    // without it.
    glDepthMask(GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
}

void GlRenderer::Impl::Present() {
    // The scene goes to the window (scaled up when drawn smaller); the UI is then drawn over
    // it at the window's own resolution.
    if (direct) return;
    // Resolves the samples into the plain buffer. Source and target have the same size, as a
    // multisampled blit requires.
    if (msFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
        glBlitFramebuffer(0, 0, sceneSize.x, sceneSize.y, 0, 0, sceneSize.x, sceneSize.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    if (uiOnWindow) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Filtering is used only when the sizes differ; at equal size the pixels are copied
        // exactly.
        glBlitFramebuffer(0, 0, sceneSize.x, sceneSize.y, 0, 0, presentSize.x, presentSize.y, GL_COLOR_BUFFER_BIT,
                          presentSize == sceneSize ? GL_NEAREST : GL_LINEAR);
        // Whichever way this goes, the framebuffer the UI is to be drawn into is left bound for
        // DrawUi.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    }
}

void GlRenderer::Impl::PrepareSome() {
    // After the frame's own work, so the frame is not late for it; at least one a frame.
    auto start = std::chrono::steady_clock::now();
    // The clock is read after a picture has been prepared, so one slow picture can overrun the
    // allowance but the queue still moves on. Pictures that are not readable yet are passed over
    // without a look at the clock.
    while (prepared < toPrepare.size()) {
        // One not here yet is left to its first draw: prepared now, it would stay blank.
        const ToPrepare& t = toPrepare[prepared++];
        if (!textures.Readable(t.picture)) continue;
        // A size above 0 marks a picture queued by PrepareForUi; those from PrepareForMeshes carry
        // zero and go to a texture array layer.
        if (t.uiSize.x > 0.0f) textures.Get2D(t.picture, t.uiSize);
        else textures.GetLayer(t.picture);
        if (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() > kPrepareMs) break;
    }
    // The list is emptied once it has been worked through. Until then, prepared marks the place,
    // which avoids moving the rest forward after each picture.
    if (prepared == toPrepare.size()) {
        toPrepare.clear();
        prepared = 0;
    }
}

void GlRenderer::Impl::EndFrame() {
    if (!toPrepare.empty()) PrepareSome();
    if (opt.finishEachFrame) glFinish();
    haveFrame = true;
    stats = current;
    textures.EndFrame();
    // Heap pages are handed back only after a frame in which textures, the number of meshes or the
    // framebuffer changed, as going through the heap each frame would be wasted work.
    if (textures.changes() != changesSeen || meshes.size() != meshesSeen || fbSize != fbSeen) {
        changesSeen = textures.changes();
        meshesSeen = meshes.size();
        fbSeen = fbSize;
        ReturnFreedMemory();
    }
}


// A software rasteriser builds a shader variant for every program, pipeline state and kind
// of texture it meets, the first time it meets them (a tenth of a second each on two busy
// cores). Each launch-screen frame after the first meets one of the pairs the game's screens
// use, with a triangle cut to one pixel that the frame's clear then covers, so the menu's
// and a level's first frames find them built.
bool GlRenderer::Impl::WarmIntoUiLayer(bool into) {
    // The UI is drawn into its layer, whose format builds variants of its own; the pixel the
    // warm-up leaves there is not the UI's, so the layer is drawn anew this frame.
    if (!into) {
        // Binds again the same target that BeginFrame chose, since the clear that follows must
        // reach it.
        glBindFramebuffer(GL_FRAMEBUFFER, direct ? 0 : (msFbo ? msFbo : fbo));
        uiLayer.valid = false;
        return false;
    }
    // When the layer cannot be made, the caller draws into the frame's own target instead and
    // skips the call that leaves the layer.
    if (!EnsureUiLayer()) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, uiLayer.fbo);
    return true;
}

// Does one warm-up step per frame, counted by warmStep, and sets it to -1 when the steps are done
// or cannot be done. The GL state it touches is put back at the end, and its draws are kept out of
// the frame's figures.
void GlRenderer::Impl::Warm() {
    if (frames < 2) return;  // the launch screen is on screen first
    // Static because Mesh caches by address: a local triangle would be uploaded again and leave
    // entries for dead addresses. The same three indices appear in two submeshes, so slot 1 takes
    // the polygon offset path that decals use.
    static const engine::Mesh triangle = [] {
        engine::Mesh m;
        m.name = "(warm-up)";
        m.vertices = {{{0, 0, 0}, {0, 0, -1}, {0, 0}}, {{1, 0, 0}, {0, 0, -1}, {1, 0}}, {{0, 1, 0}, {0, 0, -1}, {0, 1}}};
        m.indices = {0, 1, 2, 0, 1, 2};
        m.submeshes = {{0, 3}, {3, 3}};
        return m;
    }();
    GpuMesh* gm = Mesh(&triangle);
    if (!gm) {
        warmStep = -1;
        return;
    }
    Instance inst{};
    for (int k = 0; k < 4; ++k) inst.model[k] = glm::mat4(1.0f)[k];
    inst.color = glm::vec4(1.0f);
    inst.params = glm::vec4(0.0f);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // A single instance at base 0, which is where DrawRun is told to look. CullAndBatch replaces
    // it later in the frame.
    glBufferData(GL_ARRAY_BUFFER, sizeof(Instance), &inst, GL_STREAM_DRAW);
    glViewport(0, 0, sceneSize.x, sceneSize.y);
    glEnable(GL_SCISSOR_TEST);
    // Limits the cost to one pixel, while the driver still has to prepare the whole pipeline.
    glScissor(0, 0, 1, 1);
    glActiveTexture(GL_TEXTURE0);
    View view;
    engine::FrameStats counted = current;  // the frame's figures are the frame's own
    // Draws the triangle with the same state that DrawOpaque or DrawBlended would set, through the
    // same functions, so the variants built are the ones real draws meet. Page -1 selects the
    // white array.
    auto mesh = [&](bool cornerLit, int sub, bool blended) {
        MeshDraw d{gm, sub, -1, false, cornerLit, 0.0f, inst};
        if (blended) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(blended ? GL_FALSE : GL_TRUE);
        UseMeshProgram(cornerLit, view);
        DrawRun(d, 0, 1, blended);
    };
    // The counter moves on before the work, so a step is tried once. After step 11 the default
    // case switches the warm-up off.
    int step = warmStep++;
    switch (step) {
    case 0: mesh(false, 0, false); break;
    case 1: mesh(false, 1, false); break;
    case 2: mesh(true, 0, false); break;
    case 3: mesh(true, 1, false); break;
    case 4: mesh(false, 0, true); break;
    case 5: mesh(false, 1, true); break;
    case 6: {
        // The backdrop needs a look, and the scene may have none. The local one is put in place
        // just for the call and taken out before it goes out of scope.
        SceneLook plain;
        SceneLook* was = look;
        look = &plain;
        DrawBackdrop(view);
        look = was;
        break;
    }
    case 7:
    case 8:
    case 9: {
        // Plain colours, and UI pictures with sides of powers of two and not (the variant
        // tells them apart); the glyphs are in their atlas by now.
        static const glm::ivec2 shapes[] = {{0, 0}, {2, 2}, {3, 3}};
        // Step 7 gives no picture, step 8 one of 2 by 2 and step 9 one of 3 by 3.
        glm::ivec2 shape = shapes[step - 7];
        GLuint tex = 0;
        if (step > 7) {
            // Zero bytes for the full level, which are more than enough for the smaller one: 36
            // bytes for 3 by 3, of which level 1 reads four.
            const std::vector<std::uint8_t> px(static_cast<std::size_t>(shape.x * shape.y * 4), 0);
            glGenTextures(1, &tex);
            glBindTexture(GL_TEXTURE_2D, tex);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, shape.x, shape.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
            glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA8, std::max(1, shape.x / 2), std::max(1, shape.y / 2), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, px.data());
            // Two levels exist and no more. Without this limit a texture with a mipmap filter
            // could count as incomplete.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        const bool toLayer = WarmIntoUiLayer(true);
        UiState();
        glEnable(GL_SCISSOR_TEST);  // still one pixel
        uiVerts.clear();
        uiImage = tex;
        UiQuad({0, 0, 2, 2}, glm::vec4(1.0f), 0.0f, tex);
        UiFlush(uiVerts.size(), false);
        uiImage = 0;
        if (toLayer) WarmIntoUiLayer(false);
        // Deleted after the flush has issued the draw that uses it.
        if (tex) glDeleteTextures(1, &tex);
        break;
    }
    case 10: {
        // Text: the font is opened now if no text has been drawn yet.
        Text letter;
        letter.text = "a";
        const bool toLayer = WarmIntoUiLayer(true);
        UiState();
        glEnable(GL_SCISSOR_TEST);
        uiVerts.clear();
        UiText({0, 0, 2, 2}, letter, glm::vec4(1.0f), 1.0f, assetRoot);
        UiFlush(uiVerts.size(), true);
        // The layout is cached under the address of a local object. Left there, it could be taken
        // for that of another text placed at the same address later.
        textLayouts.erase(&letter);
        if (toLayer) WarmIntoUiLayer(false);
        break;
    }
    case 11: {
        ParticleRenderer dots;
        dots.particles.push_back({});
        DrawParticles({&dots, glm::vec3(0.0f)}, view);
        break;
    }
    default:
        warmStep = -1;
        break;
    }
    // Puts back what the steps changed, so the clear and the passes that follow do not inherit
    // blending, culling or the one-pixel scissor.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    // The saved counters replace whatever the warm-up draws added.
    current = counted;
}

// Deletes the GL objects while their context is still current. The released flag makes a second
// call harmless and is what Draw, ReadFrame and the prepare calls check. A present still waiting
// is dropped without being run.
void GlRenderer::Impl::Release() {
    if (released) return;
    pendingPresent = nullptr;
    for (auto& [m, g] : meshes) DeleteMesh(g);
    meshes.clear();
    textures.Release();
    DeleteFramebuffer();
    DeleteUiLayer();
    GLuint progs[] = {meshProg, meshLitProg, particleProg, backdropProg, uiProg, uiTextProg, uiColourProg};
    for (GLuint p : progs)
        if (p) glDeleteProgram(p);
    GLuint bufs[] = {instanceVbo, particleVbo, particleEbo, uiVbo, uiEbo};
    for (GLuint b : bufs)
        if (b) glDeleteBuffers(1, &b);
    GLuint vaos[] = {emptyVao, particleVao, uiVao};
    for (GLuint v : vaos)
        if (v) glDeleteVertexArrays(1, &v);
    if (whiteArray) glDeleteTextures(1, &whiteArray);
    if (fontTex) glDeleteTextures(1, &fontTex);
    released = true;
    haveFrame = false;
}

// ---- the public face ----

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()), alive_(std::make_shared<bool>(true)) {}

GlRenderer::~GlRenderer() {
    // If ReleaseGl has run already this does nothing; otherwise the GL context must still be
    // current here.
    impl_->Release();
    *alive_ = false;
}

// Builds a renderer on the current GL context. If a shader program fails, it returns null, with
// the program's name and the reason in error, and frees what was made up to then. Other set-up
// falls back instead of failing.
std::unique_ptr<GlRenderer> GlRenderer::Create(const Options& options, std::string& error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    Impl& m = *r->impl_;
    m.opt = options;
    auto str = [](GLenum e) {
        // glGetString can return null, and a std::string must not be built from that.
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    m.info = str(GL_VERSION) + ", " + str(GL_RENDERER);

    struct P {
        GLuint* out;
        const char *vs, *fs, *name;
    } progs[] = {{&m.meshProg, shaders::kMeshVertex, shaders::kMeshFragment, "mesh"},
                 {&m.meshLitProg, shaders::kMeshLitVertex, shaders::kMeshLitFragment, "corner-lit mesh"},
                 {&m.particleProg, shaders::kParticleVertex, shaders::kParticleFragment, "particle"},
                 {&m.backdropProg, shaders::kBackdropVertex, shaders::kBackdropFragment, "backdrop"},
                 {&m.uiProg, shaders::kUiVertex, shaders::kUiFragment, "ui"},
                 {&m.uiTextProg, shaders::kUiVertex, shaders::kUiTextFragment, "ui text"},
                 {&m.uiColourProg, shaders::kUiVertex, shaders::kUiColourFragment, "ui colour"}};
    // Programs are stored as they are built, so after a failure Release finds the earlier ones and
    // deletes them.
    for (auto& p : progs) {
        std::string err;
        *p.out = gl::BuildProgram(options.gles, p.vs, p.fs, err);
        if (!*p.out) {
            error = std::string(p.name) + " program: " + err;
            m.Release();
            return nullptr;
        }
    }
    auto U = [](GLuint prog, const char* name) { return glGetUniformLocation(prog, name); };
    // Both mesh programs use the same uniform names. The values are listed in the order of the
    // fields of MeshUniforms, so the two must be changed together. A name a shader does not use
    // gives -1, which GL ignores when it is set.
    for (auto [prog, u] : {std::pair{m.meshProg, &m.mu}, std::pair{m.meshLitProg, &m.mlu}}) {
        *u = {U(prog, "uViewProj"), U(prog, "uBoundsMin"), U(prog, "uBoundsMax"), U(prog, "uLightDir"),
              U(prog, "uLightColor"), U(prog, "uAmbient"), U(prog, "uCamPos"), U(prog, "uFogColor"),
              U(prog, "uFogDensity"), U(prog, "uTwoSided")};
        // glUniform1i writes to the program in use, so each program is made current before its
        // sampler is set. These values last, and are not sent again per frame.
        glUseProgram(prog);
        glUniform1i(U(prog, "uTex"), 0);
    }
    m.particleViewProj = U(m.particleProg, "uViewProj");
    m.particleTextured = U(m.particleProg, "uTextured");
    glUseProgram(m.particleProg);
    glUniform1i(U(m.particleProg, "uTex"), 0);
    m.backdropTop = U(m.backdropProg, "uTop");
    m.backdropBottom = U(m.backdropProg, "uBottom");
    m.backdropBands = U(m.backdropProg, "uBands");
    m.uiScreen = U(m.uiProg, "uScreen");
    glUseProgram(m.uiProg);
    glUniform1i(U(m.uiProg, "uImage"), 0);
    m.uiTextScreen = U(m.uiTextProg, "uScreen");
    m.uiColourScreen = U(m.uiColourProg, "uScreen");
    glUseProgram(m.uiTextProg);
    // Glyphs are sampled from texture unit 1 and UI pictures from unit 0, so both can stay bound
    // together.
    glUniform1i(U(m.uiTextProg, "uGlyphs"), 1);
    glUseProgram(0);

    m.textures.Init();
    glGenBuffers(1, &m.instanceVbo);
    // Core GL and some drivers will not draw without a vertex array bound, even when the shader
    // reads no attributes, as the backdrop's does not.
    glGenVertexArrays(1, &m.emptyVao);
    glGenTextures(1, &m.whiteArray);
    glBindTexture(GL_TEXTURE_2D_ARRAY, m.whiteArray);
    // Shaped and sampled as the face arrays are (a square of a power of two with a mipmap
    // level below it), so a software rasteriser's shader variant for one serves the other.
    const std::uint8_t white[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    // The 16 bytes are four white RGBA pixels for the 2 by 2 level; the 1 by 1 level below reads
    // the first four of them.
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, 2, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 1, GL_RGBA8, 1, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, 1);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &m.particleVao);
    glGenBuffers(1, &m.particleVbo);
    glGenBuffers(1, &m.particleEbo);
    glBindVertexArray(m.particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.particleVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<const void*>(offsetof(ParticleVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<const void*>(offsetof(ParticleVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<const void*>(offsetof(ParticleVertex, color)));
    // Recorded in the particle vertex array, which is bound at this point. The buffer itself stays
    // empty until DrawParticles first needs it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.particleEbo);

    glGenVertexArrays(1, &m.uiVao);
    glGenBuffers(1, &m.uiVbo);
    glGenBuffers(1, &m.uiEbo);
    glBindVertexArray(m.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.uiVbo);
    using gl::UiVertex;
    // Five groups of floats: 2, 2, 4, 2 and 4. The offsets come from the named first field of each
    // group, so the fields of a group must stay next to each other in UiVertex.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(offsetof(UiVertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(offsetof(UiVertex, lx)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(offsetof(UiVertex, hw)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.uiEbo);
    glBindVertexArray(0);

    if (options.msaaSamples < 0) {
        // A negative setting leaves the choice to the renderer: none on a software rasteriser,
        // where samples are costly, and 4 elsewhere.
        m.samples = IsSoftware(m.info) ? 0 : 4;
    } else {
        m.samples = options.msaaSamples;
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Held to what the context offers, so a request for 16 where the limit is 8 becomes 8.
    m.samples = std::clamp(m.samples, 0, std::max(0, static_cast<int>(maxSamples)));
    // One sample looks the same as none but would cost a separate buffer and a resolve, and would
    // keep BeginFrame from drawing directly into the window.
    if (m.samples == 1) m.samples = 0;
    if (options.present) {
        // Drawn into directly only when the window's framebuffer has the depth a frame needs.
        GLint depthBits = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
#ifdef __EMSCRIPTEN__
        // WebGL warns when asked about an attachment the canvas was made without.
        glGetIntegerv(GL_DEPTH_BITS, &depthBits);
#else
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
#endif
        // At least 16 bits of depth are wanted; with fewer, the scene goes through an offscreen
        // buffer that has 24.
        m.windowDepth = depthBits >= 16;
    }
    // A scale of 0 or below asks for one that follows the frame time. A positive one is fixed and
    // held between the floor and 1. Without a window to present to, the scene is drawn at full
    // size.
    m.autoScale = options.present && options.renderScale <= 0.0f;
    m.fixedScale = options.present && options.renderScale > 0.0f
                       ? std::clamp(options.renderScale, engine::RenderScale::kFloor, 1.0f)
                       : 1.0f;

    if (glGetError() != GL_NO_ERROR) {
        // Left over from set-up; not fatal, but worth a line when something looks wrong.
        while (glGetError() != GL_NO_ERROR) {}
    }
    return r;
}

void GlRenderer::Draw(World& w) {
    if (impl_->released) return;
    // The last frame is shown before the new one is drawn over its buffers.
    PresentNow();
    impl_->Draw(w);
}

void GlRenderer::PresentNow() {
    if (!impl_->pendingPresent) return;
    // Taken out and cleared before it is called, so a present that leads back here finds nothing
    // waiting and does not run twice. A moved-from function is not sure to be empty, hence the
    // explicit null.
    auto present = std::move(impl_->pendingPresent);
    impl_->pendingPresent = nullptr;
    present();
}

bool GlRenderer::software() const { return IsSoftware(impl_->info); }

// Holds the present back until the next Draw or PresentNow. The flush sends the frame's commands
// off now, so the driver can work on them in the meantime. A second call before then replaces the
// first present, which is not run.
void GlRenderer::PresentBeforeNextDraw(std::function<void()> present) {
    if (impl_->released) return;
    glFlush();
    impl_->pendingPresent = std::move(present);
}

engine::FrameStats GlRenderer::stats() const { return impl_->stats; }

// The zero size marks the picture as one for meshes. The pointer is kept until PrepareSome reaches
// it in a later frame, so the picture has to live that long.
void GlRenderer::PrepareForMeshes(engine::Picture* p) {
    if (p && !impl_->released) impl_->toPrepare.push_back({p, glm::vec2(0.0f)});
}

void GlRenderer::PrepareForUi(engine::Picture* p, glm::vec2 drawnPixels) {
    // Sizes that are not positive are refused, because PrepareSome would take the entry for a mesh
    // picture.
    if (p && !impl_->released && drawnPixels.x > 0.0f && drawnPixels.y > 0.0f) impl_->toPrepare.push_back({p, drawnPixels});
}

void GlRenderer::SetPresentSize(glm::ivec2 size) { impl_->presentSize = size; }

void GlRenderer::ReleaseGl() { impl_->Release(); }

const std::string& GlRenderer::contextInfo() const { return impl_->info; }
void GlRenderer::FilesArrived() {
    // Clears the mark of a failed attempt, so the font may be tried again now that more files are
    // there. A loaded font is left alone.
    if (!impl_->font.loaded()) impl_->fontTried = false;
}

std::vector<std::string> GlRenderer::TakeAwaitedFiles() { return impl_->textures.TakeAwaited(); }

int GlRenderer::glyphAtlasSize() const { return impl_->fontTexSize; }
float GlRenderer::renderScale() const {
    // Compares heights as last used, after rounding: 810 of 1080 gives 0.75. If no screen height
    // has been set, the answer is 1.
    return impl_->screenSize.y > 0 ? static_cast<float>(impl_->sceneSize.y) / static_cast<float>(impl_->screenSize.y) : 1.0f;
}

bool GlRenderer::ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height, std::string& error) {
    Impl& m = *impl_;
    if (m.released) {
        error = "the GL context is gone";
        return false;
    }
    if (!m.haveFrame) {
        error = "no frame has been drawn yet";
        return false;
    }
    // A frame that ended in the window's framebuffer has been shown by now (the frame loop
    // swaps after each draw) and is read back from the back buffer: software drivers keep
    // it there after the swap (reading the front buffer gave black under a virtual X
    // server); a driver that does not keep it gives a frame of its own choosing.
    width = m.uiOnWindow ? m.presentSize.x : m.fbSize.x;
    // The size follows the buffer read below: the window's when the UI was drawn there, otherwise
    // the offscreen one's.
    height = m.uiOnWindow ? m.presentSize.y : m.fbSize.y;
    if (width <= 0 || height <= 0) {
        error = "no frame has been drawn yet";
        return false;
    }
    std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> raw(row * static_cast<std::size_t>(height));
    // The plain buffer is read, not the multisampled one, which glReadPixels cannot read; Present
    // has already resolved the samples into it.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.uiOnWindow ? 0 : m.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL rows come bottom-up; blended UI leaves alpha below 1, which a PNG would keep.
    rgba.resize(raw.size());
    // Turns the picture over. With a height of 3, output row 0 comes from GL row 2, row 1 stays
    // and row 2 comes from row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(raw.data() + static_cast<std::size_t>(height - 1 - y) * row, row, rgba.data() + static_cast<std::size_t>(y) * row);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

bool GlRenderer::Screenshot(World&, const std::string& file, std::string& error) {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    if (!ReadFrame(px, w, h, error)) return false;
    // Four channels, with rows packed at width * 4 bytes just as ReadFrame lays them out. The
    // function returns 0 when it cannot write the file.
    if (!stbi_write_png(file.c_str(), w, h, 4, px.data(), w * 4)) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace platform
