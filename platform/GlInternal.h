// Pieces shared by the renderer's files: the GL loader header, program building, and the
// texture caches for pictures. Only platform/*.cpp include this.
#pragma once

// The browser's WebGL 2 is GLES 3.0 core, every call the renderer makes; the desktop loads
// the same entry points through glad.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <glad/gl.h>
#endif

#include "platform/GlRenderer.h"
#include "platform/PictureFiles.h"

#include "engine/Resources.h"
#include "engine/Services.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform::gl {

// Compiles and links a program from the shared sources; 0 with the compiler's log on failure.
GLuint BuildProgram(bool gles, const char* vertex, const char* fragment, std::string& error);

// A picture the browser decoded (from WebP) is stored as ".rgba": "RGBA", width and height
// as 32-bit little-endian numbers, then the pixels, rows top first. Sides above maxSide and
// short files are refused.
bool IsDecodedPixelsFile(const std::string& file);
bool ReadDecodedPixels(const std::string& file, int maxSide, int& width, int& height, std::vector<std::uint8_t>& rgba,
                       std::string& error);

// Pictures as GL textures. 2-D textures serve the UI and particles; meshes take their
// pictures from square texture arrays (one per size class), so tiles with different faces
// still share one instanced draw. Rows are flipped on upload: uv (0, 0) is the picture's
// bottom-left corner. A picture that cannot be loaded is logged once and drawn untextured.
class Textures {
public:
    void Init();
    void Release();
    void SetContext(const std::string* assetRoot, engine::Log* log) { assetRoot_ = assetRoot; log_ = log; }

    GLuint white() const { return white_; }
    // The picture's 2-D texture, or 0 when it has none. Given the size in pixels it is drawn
    // at, the texture may be a halved (or quartered …) copy that still covers that size; it is
    // made again, larger, when the picture is drawn larger (at most kMaxHalvings times, for
    // pictures that grow in from nothing).
    GLuint Get2D(engine::Picture* p, glm::vec2 drawn = glm::vec2(0.0f));

    struct Layer {
        int page = -1;
        float layer = -1.0f;
    };
    Layer GetLayer(engine::Picture* p);
    // Whether a picture's pixels can be had now: a page still fetching its packages has the
    // pictures' names before their files.
    bool Readable(const engine::Picture* p) const;
    // Files of pictures asked for before they arrived, each once, since the last call: a
    // page fetches a package it holds back until it is wanted.
    std::vector<std::string> TakeAwaited();
    GLuint PageTexture(int page) const;
    // After each frame: arrays with unused layers that have taken no pictures for
    // GlRenderer::kSettleFrames frames are cut to the layers they hold, and 2-D textures not
    // drawn for GlRenderer::kTextureIdleFrames frames are let go (the menu's title has no
    // business in the driver's memory during a level).
    void EndFrame();
    // Textures made or replaced so far (pictures uploaded, arrays resized).
    std::uint64_t changes() const { return changes_; }

    // Largest side of a mesh texture layer; larger pictures are scaled down.
    static constexpr int kMaxLayerSize = 128;
    static constexpr int kMaxHalvings = 2;

private:
    struct Page {
        GLuint tex = 0;
        int size = 0, capacity = 0, used = 0;
        int idleFrames = 0;  // frames since a picture was added or the array resized
    };
    bool Pixels(engine::Picture* p);
    void Forget(engine::Picture* p);
    int PageFor(int size);
    bool Grow(Page& page);
    void Resize(Page& page, int capacity);
    // An array of layers with its whole mipmap chain.
    GLuint NewArray(int size, int layers);

    const std::string* assetRoot_ = nullptr;
    engine::Log* log_ = nullptr;
    GLuint white_ = 0, copyFbo_ = 0;
    int maxLayers_ = 256, maxSize_ = 4096;
    struct Tex2D {
        GLuint tex = 0;
        int fullW = 0, fullH = 0;  // the picture's size on the GPU before halving
        int shift = 0;             // halvings
        std::uint64_t lastFrame = 0;
        // Drawn at this size, the texture would be enlarged beyond what it holds.
        bool TooSmallFor(glm::vec2 drawn) const {
            return shift > 0 && (drawn.x <= 0.0f || drawn.y <= 0.0f || drawn.x > static_cast<float>(fullW >> shift) ||
                                 drawn.y > static_cast<float>(fullH >> shift));
        }
    };
    std::unordered_map<const engine::Picture*, Tex2D> tex2d_;
    std::unordered_map<const engine::Picture*, Layer> layers_;
    std::unordered_set<const engine::Picture*> failed_;
    std::unordered_set<const engine::Picture*> awaitedSeen_;
    std::vector<std::string> awaited_;
    std::vector<Page> pages_;
    std::uint64_t changes_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace platform::gl
