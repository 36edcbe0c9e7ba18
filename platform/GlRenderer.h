// The OpenGL renderer: draws a World straight into the window's framebuffer, or into its own
// (offscreen surfaces, multisampling, a reduced render scale) and then shows it there.
//
// Scene: every active Camera with renderScene, by depth (ties in tree order), in its
// viewport. A camera clears its viewport with its clearColor unless the colour's alpha is 0
// (then it draws over what is there); the main camera (or the first one drawn) shows the
// SceneLook gradient and fog instead, the gradient drawn after the opaque meshes where they
// left the far plane. Mesh renderers are batched by program, mesh, material slot and texture
// array, each batch one instanced draw; opaque instances go front to back, transparent
// ones (a transparent material or a tint or colour with alpha below 1) back to front, blended,
// with particles among them. Flat slots of a mesh drawn as its small copy (tile faces far
// away) are lit at their corners, the rest per pixel. The view is left-handed, so front faces are found per mesh from
// its winding, and pictures on faces whose texture mapping the mirror would flip are flipped
// back. Later material slots of a multi-slot mesh (tile faces over the body) get a small depth
// offset so they never fight the slot below at any zoom.
//
// UI: at the window's full resolution whatever the scene's scale. Every active Canvas by
// sortOrder (ties in tree order), its objects in tree order (a nested canvas is drawn in its
// own turn): Image (picture or colour, rounded corners), then Text.
// A Button tints every graphic of its subtree with its normal, pressed or disabled colour.
//
// It needs a current GL 3.3 core or GLES 3 context with the loader initialised, and must
// be released (ReleaseGl) before that context goes away.
#pragma once

#include "engine/Render.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class GlRenderer : public engine::RenderBackend {
public:
    struct Options {
        bool gles = false;
        // Copy each frame to the window's framebuffer (off for offscreen surfaces).
        bool present = true;
        // Wait for the GPU at the end of Draw, so that a frame's time includes its pixels.
        bool finishEachFrame = false;
        // Multisampling: -1 picks 4 on hardware and none on software rasterisers.
        int msaaSamples = -1;
        // The share of the window's width and height the scene is drawn at (the UI is
        // always drawn at full resolution): 0 chooses it from the frame times
        // (engine::RenderScale), else it is fixed, at least engine::RenderScale::kFloor.
        // Offscreen surfaces always draw at 1.
        float renderScale = 0.0f;
    };

    // Mesh pictures share texture arrays that double when full; an array with spare layers
    // that has taken no new picture for this many frames is cut to the pictures it holds.
    static constexpr int kSettleFrames = 30;
    // A 2-D picture not drawn for this many frames leaves the GPU; it is read or uploaded
    // again when it is next drawn.
    static constexpr int kTextureIdleFrames = 240;

    // Builds the shaders and buffers; nullptr with a reason when the context cannot serve.
    static std::unique_ptr<GlRenderer> Create(const Options& options, std::string& error);
    ~GlRenderer() override;

    // RenderBackend.
    void Draw(engine::World& w) override;
    bool Screenshot(engine::World& w, const std::string& file, std::string& error) override;
    engine::FrameStats stats() const override;
    void PrepareForMeshes(engine::Picture* p) override;
    void PrepareForUi(engine::Picture* p, glm::vec2 drawnPixels) override;

    // The last frame's pixels, rows top first, alpha forced to 255.
    bool ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height, std::string& error);
    // Files came in (a page's package): a font that was not there when texts were first
    // drawn is looked for again.
    void FilesArrived();
    // Files of pictures drawn before they arrived, each once, since the last call.
    std::vector<std::string> TakeAwaitedFiles();
    // Size of the window's framebuffer the frame is copied to (drawable pixels).
    void SetPresentSize(glm::ivec2 size);
    // The context is about to go: frees every GL object; Draw then does nothing.
    void ReleaseGl();
    // True on a software rasteriser (llvmpipe and the like), which draws a frame on its own
    // threads once it is flushed and whose swap waits for them.
    bool software() const;
    // Flushes the frame drawn and leaves present (the window's swap) to the start of the
    // next Draw, before it draws into the window: the rasteriser then finishes the frame
    // while the loop paces and the game steps the next one, instead of the game waiting.
    void PresentBeforeNextDraw(std::function<void()> present);
    // Runs a present left for the next Draw now (it waits for the frame to be finished).
    void PresentNow();
    // "GL 4.5 (Core Profile) Mesa …, llvmpipe" and the like, for the log.
    const std::string& contextInfo() const;
    // The scale the last frame's scene was drawn at.
    float renderScale() const;
    // The side of the glyph atlas's GL texture (0 before the first text).
    int glyphAtlasSize() const;

    // Liveness seen by the display that owns the context (false once this is destroyed).
    std::shared_ptr<const bool> aliveToken() const { return alive_; }

    struct Impl;

private:
    GlRenderer();
    std::unique_ptr<Impl> impl_;
    std::shared_ptr<bool> alive_;
};

}  // namespace platform
