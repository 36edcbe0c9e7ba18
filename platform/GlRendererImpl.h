// The renderer's state, shared by its scene pass (GlRenderer.cpp) and its UI pass (GlUi.cpp).
#pragma once

#include "platform/Font.h"
#include "platform/GlInternal.h"
#include "platform/GlRenderer.h"

#include "engine/World.h"

#include <unordered_map>
#include <vector>

namespace platform {

namespace gl {

// A mesh on the GPU. The upload checks every index and slot range, works out which way its
// triangles wind around their normals (for face culling under the mirrored view) and flips
// the texture u of faces that would show their picture mirrored.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    const void* vertexData = nullptr;
    const void* indexData = nullptr;
    std::size_t vertexCount = 0, indexCount = 0;
    bool valid = false;
    int winding = 0;  // +1 counter-clockwise about the normals (right-handed), -1 clockwise, 0 mixed
    bool closed = false;  // every edge shared by two triangles: its back faces are never seen
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f}, center{0.0f};
    float radius = 0.0f;
    std::vector<engine::Mesh::SubMesh> submeshes;  // clipped to the index buffer
};

struct Instance {
    glm::vec4 model[4];
    glm::vec4 color;
    glm::vec4 params;  // texture layer (-1 none), emission, unlit, unused
};
static_assert(sizeof(Instance) == 96, "instance layout is shared with the vertex shader");

struct UiVertex {
    float x, y, u, v;
    float r, g, b, a;
    float lx, ly;             // pixels from the rectangle's centre
    float hw, hh, radius, kind;
};

}  // namespace gl

struct GlRenderer::Impl {
    Options opt;
    std::string info;
    bool released = false;
    bool haveFrame = false;

    // Programs and their uniforms.
    GLuint meshProg = 0, particleProg = 0, backdropProg = 0, uiProg = 0;
    struct {
        GLint viewProj, boundsMin, boundsMax, lightDir, lightColor, ambient, camPos, fogColor, fogDensity, twoSided;
    } mu{};
    GLint particleViewProj = -1, particleTextured = -1;
    GLint backdropTop = -1, backdropBottom = -1;
    GLint uiScreen = -1;

    // Buffers.
    GLuint instanceVbo = 0, emptyVao = 0, whiteArray = 0;
    GLuint particleVao = 0, particleVbo = 0, particleEbo = 0;
    std::size_t particleQuadsCap = 0;
    GLuint uiVao = 0, uiVbo = 0, uiEbo = 0;
    std::size_t uiQuadsCap = 0;

    // Framebuffers: the frame (read back for screenshots) and, with multisampling, the
    // multisampled target resolved into it.
    GLuint fbo = 0, colorRb = 0, depthRb = 0;
    GLuint msFbo = 0, msColorRb = 0, msDepthRb = 0;
    glm::ivec2 fbSize{0};
    int samples = 0;
    glm::ivec2 presentSize{0};

    gl::Textures textures;
    std::unordered_map<const engine::Mesh*, gl::GpuMesh> meshes;
    std::unordered_set<const engine::Mesh*> reportedMeshes;

    FontAtlas font;
    bool fontTried = false;
    GLuint fontTex = 0;
    int fontTexSize = 0;  // the GL texture's side; the atlas may have grown since

    // Frames that load pictures, meshes or a framebuffer leave freed scratch memory (decoded
    // files, resized and flipped copies, the driver's staging) scattered in the heap.
    std::uint64_t changesSeen = 0;
    std::size_t meshesSeen = 0;
    glm::ivec2 fbSeen{0};

    engine::FrameStats stats, current;
    engine::Log* log = nullptr;

    // Frame.
    void Draw(engine::World& w);
    bool EnsureFramebuffer(glm::ivec2 size);
    void DeleteFramebuffer();
    gl::GpuMesh* Mesh(const engine::Mesh* m);
    void DeleteMesh(gl::GpuMesh& g);
    void Release();

    // UI pass (GlUi.cpp).
    void DrawUi(engine::World& w);
    std::vector<gl::UiVertex> uiVerts;
    GLuint uiImage = 0;
    void UiFlush(std::size_t count, bool uploadGlyphs);
    void UiQuad(const engine::Rect& r, glm::vec4 color, float radius, GLuint image);
    void UiText(const engine::Rect& r, const engine::Text& t, glm::vec4 color, float scale, const std::string& assetRoot);
    void UiWalk(engine::GameObject* o, engine::GameObject* canvasRoot, glm::vec4 tint, float scale, const std::string& assetRoot);
};

}  // namespace platform
