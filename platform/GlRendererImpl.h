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
    // Per slot: every triangle's corners share one normal (the faces of a tile), so light
    // worked out at the corners is the pixels' light while the mesh is small on screen.
    std::vector<bool> flat;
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
    float hw, hh, radius, kind;  // kind: 0 picture, 1 text, 2 plain colour
};

// What one frame draws, gathered once for every camera; kept between frames for its storage.
struct DrawItem {
    engine::MeshRenderer* r;
    GpuMesh* mesh;
    GpuMesh* lods[2];  // the mesh's simpler copies (engine::ChooseDetail), or null
    glm::mat4 model;
    bool mirrored;
    float scale;  // largest axis scale, for the bounding sphere
};

struct ParticleItem {
    engine::ParticleRenderer* p;
    glm::vec3 position;
};

struct CameraItem {
    engine::Camera* cam;
    std::vector<std::size_t> treePath;  // ties in depth go in tree order
};

// One instance of one material slot, ready to batch.
struct MeshDraw {
    GpuMesh* mesh;
    int sub;
    int page;
    bool mirrored;
    bool cornerLit;  // a copy drawn small, lit at its corners
    float depth;
    Instance inst;
};

// A text's glyphs as last laid out, and what they were laid out for.
struct TextLayout {
    std::string text;
    float px = 0.0f;
    bool bold = false;
    engine::TextAlign align = engine::TextAlign::Center;
    engine::Rect rect;
    std::uint64_t generation = ~std::uint64_t(0);
    std::uint64_t frame = 0;  // last drawn
    std::vector<PlacedGlyph> glyphs;
};

// A camera's view of the frame.
struct View {
    glm::ivec4 viewport{0};
    glm::mat4 viewProj{1.0f};
    glm::vec4 planes[6];
    glm::vec3 camPos{0.0f}, camFwd{0.0f, 0.0f, 1.0f};
    glm::quat camRot{1.0f, 0.0f, 0.0f, 0.0f};
    float pxPerUnit = 1.0f;  // screen pixels (as the level of detail counts them) per world unit, at unit depth for a perspective camera
    bool orthographic = false;
    bool backdrop = false;   // the main camera: the gradient behind, and the fog
};

// The uniforms of a mesh program.
struct MeshUniforms {
    GLint viewProj = -1, boundsMin = -1, boundsMax = -1, lightDir = -1, lightColor = -1, ambient = -1, camPos = -1,
          fogColor = -1, fogDensity = -1, twoSided = -1;
};

}  // namespace gl

struct GlRenderer::Impl {
    Options opt;
    std::string info;
    bool released = false;
    std::function<void()> pendingPresent;  // the last frame's swap, run before the next draw
    bool haveFrame = false;

    // Programs and their uniforms: meshes lit per pixel, and lit at their corners.
    GLuint meshProg = 0, meshLitProg = 0, particleProg = 0, backdropProg = 0, uiProg = 0, uiTextProg = 0, uiColourProg = 0;
    gl::MeshUniforms mu, mlu;
    GLint particleViewProj = -1, particleTextured = -1;
    GLint backdropTop = -1, backdropBottom = -1, backdropBands = -1;
    static constexpr int kBackdropBandPx = 16;
    GLint uiScreen = -1, uiTextScreen = -1, uiColourScreen = -1;

    // Buffers.
    GLuint instanceVbo = 0, emptyVao = 0, whiteArray = 0;
    GLuint particleVao = 0, particleVbo = 0, particleEbo = 0;
    std::size_t particleQuadsCap = 0;
    GLuint uiVao = 0, uiVbo = 0, uiEbo = 0;
    std::size_t uiQuadsCap = 0;

    // Framebuffers: the scene's own (read back by offscreen screenshots, and drawn at a
    // reduced scale on a slow device) and, with multisampling, the multisampled target
    // resolved into it. A window at full scale without multisampling is drawn straight into
    // its own framebuffer and has neither.
    GLuint fbo = 0, colorRb = 0, depthRb = 0;
    GLuint msFbo = 0, msColorRb = 0, msDepthRb = 0;
    glm::ivec2 fbSize{0};
    int samples = 0;
    glm::ivec2 presentSize{0};
    glm::ivec2 screenSize{0};   // the frame's size: the UI's, and the window's
    glm::ivec2 sceneSize{0};    // the scene's pixels (screenSize × render scale)
    bool windowDepth = false;   // the window's framebuffer has a depth buffer
    bool direct = false;        // this frame went straight into the window's framebuffer
    bool uiOnWindow = false;    // the UI, and so the finished frame, is in the window's framebuffer

    engine::RenderScale scaler;
    float fixedScale = 1.0f;
    float loggedScale = 0.0f;
    bool autoScale = false;
    std::int64_t lastFrameStart = 0;  // steady clock, ns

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

    // Shader variants a software rasteriser builds on first use, drawn ahead during the
    // launch screen's idle frames (one a frame) so no later first frame waits for them.
    int warmStep = 0;
    std::uint64_t frames = 0;
    // Pictures asked for ahead, made ready after each frame for at most kPrepareMs.
    static constexpr double kPrepareMs = 4.0;
    struct ToPrepare {
        engine::Picture* picture;
        glm::vec2 uiSize;  // drawn in the UI at this size; zero for a tile face
    };
    std::vector<ToPrepare> toPrepare;
    std::size_t prepared = 0;
    void PrepareSome();

    engine::FrameStats stats, current;
    engine::Log* log = nullptr;
    std::string assetRoot;

    // The frame, stage by stage.
    std::vector<gl::DrawItem> items;
    std::vector<gl::ParticleItem> particles;
    std::vector<gl::CameraItem> cams;
    engine::Light* light = nullptr;
    engine::SceneLook* look = nullptr;
    engine::Camera* backdropCam = nullptr;
    std::vector<gl::MeshDraw> opaque, transparent;
    std::vector<std::size_t> order;
    std::vector<gl::Instance> instances;

    void Draw(engine::World& w);
    bool BeginFrame(engine::World& w);
    void Gather(engine::World& w);
    bool SetUpView(engine::Camera& cam, gl::View& view);
    float pixelRatio = 1.0f;  // the world's device pixels to the point, this frame
    void CullAndBatch(const gl::View& view);
    void DrawOpaque(const gl::View& view);
    void DrawBackdrop(const gl::View& view);
    void DrawBlended(const gl::View& view);
    void Present();
    void EndFrame();
    void Warm();

    void UseMeshProgram(bool cornerLit, const gl::View& view);
    void DrawRun(const gl::MeshDraw& d, std::size_t base, std::size_t count, bool blended);
    void DrawParticles(const gl::ParticleItem& pe, const gl::View& view);
    bool EnsureFramebuffer(glm::ivec2 size);
    void DeleteFramebuffer();
    gl::GpuMesh* Mesh(const engine::Mesh* m);
    void DeleteMesh(gl::GpuMesh& g);
    void Release();

    // UI pass (GlUi.cpp): built before the scene, drawn over it.
    void BuildUi(engine::World& w);
    void DrawUi(engine::World& w);
    std::vector<engine::Canvas*> uiCanvases;  // this frame's, in drawing order
    struct UiBatch {
        std::size_t endQuad;  // the batch ends before this quad
        GLuint image;
    };
    std::vector<UiBatch> uiBatches;  // empty when this frame's UI is drawn as it goes
    // The UI drawn last, kept in a layer of the screen's size: a frame whose UI is the same
    // quads from the same textures only lays the layer's covered blocks over the scene.
    struct UiLayer {
        GLuint fbo = 0, tex = 0;
        glm::ivec2 size{0};
        bool valid = false;
        std::vector<gl::UiVertex> verts;  // what the layer holds
        std::vector<UiBatch> batches;
        std::uint64_t textureChanges = 0;
        std::vector<gl::UiVertex> cover;  // quads over the blocks the layer's pixels touch
    } uiLayer;
    static constexpr int kUiLayerBlock = 32;  // pixels a side of a block of the cover
    bool uiGlyphsUploaded = false;  // this frame, so a layer of texts may read old glyphs
    bool EnsureUiLayer();
    void DeleteUiLayer();
    bool UiSameAsLayer() const;
    void UiDrawBatches();
    void UiCover();
    void UiComposite();
    bool WarmIntoUiLayer(bool into);  // true: bound the layer for a warm-up draw; false: back to the frame
    bool uiBuilding = false, uiRestarted = false;
    std::vector<gl::UiVertex> uiVerts;
    GLuint uiImage = 0;
    int uiKind = -1;  // the UI program in use: 0 pictures, 1 text, 2 plain colours
    // Layouts of texts drawn in the last kTextLayoutSweepFrames frames.
    static constexpr std::uint64_t kTextLayoutSweepFrames = 240;
    std::unordered_map<const engine::Text*, gl::TextLayout> textLayouts;
    void UiCanvases(engine::World& w);
    void UiWalkCanvases(engine::World& w);
    void UiState();
    void UploadGlyphs();
    void UiVertices(std::size_t count);
    void UiDrawRange(std::size_t firstQuad, std::size_t endQuad, GLuint image);
    void UiFlush(std::size_t count, bool uploadGlyphs);
    void UiQuad(const engine::Rect& r, glm::vec4 color, float radius, GLuint image);
    // A band of width pixels inside the rounded edge of r, in a plain colour.
    void UiRing(const engine::Rect& r, glm::vec4 color, float radius, float width);
    void UiText(const engine::Rect& r, const engine::Text& t, glm::vec4 color, float scale, const std::string& assetRoot);
    void UiWalk(engine::GameObject* o, engine::GameObject* canvasRoot, glm::vec4 tint, float scale, const std::string& assetRoot);
};

}  // namespace platform
