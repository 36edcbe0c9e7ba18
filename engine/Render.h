// What is drawn: mesh renderers, cameras and the backend interface that draws a World.
//
// The engine never calls GL; a RenderBackend in platform/ walks the tree and draws it.
// Tests use the NullRenderer.
#pragma once

#include "engine/Component.h"
#include "engine/Resources.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {

class World;

// Draws a mesh with one material per slot. A tint multiplies the material colour.
class MeshRenderer : public Component {
public:
    Mesh* mesh = nullptr;
    std::vector<Material*> materials;
    glm::vec4 tint{1.0f};
    // Billboards (particles) face the camera.
    bool billboard = false;
    // The copy of the mesh the renderer drew last (ChooseDetail; -1 before the first): kept
    // here so each object's choice holds its margin from frame to frame.
    int drawnDetail = -1;
    void SetMaterial(int slot, Material* m);
};

// A simple particle system: the owner sets particles each frame; drawn as billboards.
class ParticleRenderer : public Component {
public:
    struct Particle {
        glm::vec3 position{0.0f};  // world
        float size = 0.1f;
        glm::vec4 color{1.0f};
    };
    std::vector<Particle> particles;
    Material* material = nullptr;
};

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    glm::vec4 clearColor{0.05f, 0.25f, 0.4f, 1.0f};
    int depth = 0;                       // higher draws later (on top)
    glm::vec4 viewport{0, 0, 1, 1};      // normalised x, y, w, h
    bool orthographic = false;
    float orthographicSize = 5.0f;
    bool renderScene = true;             // false for cameras used only for rays

    glm::mat4 View() const;
    glm::mat4 Projection(float aspect) const;
    // A ray from the camera through a screen point in pixels (origin bottom left).
    Ray ScreenPointToRay(glm::vec2 pixels) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& p) const;  // z = distance along view

    static Camera* main(World& w);  // first active camera tagged "MainCamera"
};

class Light : public Component {
public:
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    glm::vec3 ambient{0.35f, 0.42f, 0.5f};
};

// A backdrop the renderer draws behind the scene: a vertical gradient and optional fog.
class SceneLook : public Component {
public:
    glm::vec4 skyTop{0.1f, 0.45f, 0.65f, 1.0f};
    glm::vec4 skyBottom{0.02f, 0.12f, 0.25f, 1.0f};
    glm::vec3 fogColor{0.05f, 0.25f, 0.38f};
    float fogDensity = 0.0f;
};

// The share of the screen's width and height the scene is drawn at on a device too slow to
// draw every pixel 60 times a second, judged from the frame times. The scene is scaled up to
// the screen; the UI is always drawn at full resolution, so text stays sharp whatever the
// scale. Steps down when the median frame of two windows in a row runs over budget (from full
// scale, three well over it), and tries a step up after a spell within it, waiting twice as
// long each time a step up proved too much. Every step is judged against the frames before it. A step down that did not make the
// frames cheaper is taken back: where the pixels are not what costs (the triangles, the UI, a
// busy machine), a softer picture buys nothing. And a scaled picture pays for its scaling up,
// so over budget below full scale it tries full scale again, kept when no dearer: a scene
// that needed fewer pixels (a level's opening shot close to the tiles) may not need them now.
class RenderScale {
public:
    static constexpr float kFloor = 0.6f;  // below this the signs on small tiles blur
    static constexpr float kStep = 0.1f;
    static constexpr float kBudgetMs = 1000.0f / 60.0f;
    // Over budget: a median frame this much over it (a paced frame lands just under).
    static constexpr float kOverMs = kBudgetMs * 1.1f;
    static constexpr int kWindow = 30;         // frames per judgement
    static constexpr int kOverWindows = 2;     // windows over budget in a row before a step down
    // Leaving full scale adds a pass over every pixel to scale the picture up, which a frame
    // a little over budget does not buy back: it takes a frame this far over, for longer.
    static constexpr float kLeaveFullMs = kBudgetMs * 1.25f;
    static constexpr int kLeaveFullWindows = 3;
    static constexpr int kFirstWait = 4;       // windows within budget before a step up
    static constexpr int kFirstTry = 2;        // windows over budget below full scale before trying it
    static constexpr int kTryWindow = 10;      // frames per window of such a try: short, it may be dear
    static constexpr int kLongestWait = 64;
    // A step down must cut the median frame to this share of what made it step.
    static constexpr float kGainNeeded = 0.92f;
    // A step up over budget is kept when its median is at most this share of the one before.
    static constexpr float kNoDearer = 1.02f;

    // One frame's time in ms, from the start of one frame to the next (the frame loop's
    // pacing included); returns the scale to draw the next frame at.
    float Frame(float ms);
    float scale() const { return scale_; }

private:
    enum class Judging { None, Down, Up, Full };  // Full: a try of full scale from over budget
    void Change(float to, Judging judging, float median);
    void Judge(float median);

    std::vector<float> window_;
    int windowFrames_ = kWindow;
    float scale_ = 1.0f;
    int calm_ = 0;              // windows within budget since the last step
    int over_ = 0;              // windows over budget in a row
    int wait_ = kFirstWait;     // windows to wait before a step up
    int tryWait_ = kFirstTry;   // windows over budget below full scale before trying it
    int hold_ = 0;              // windows before another step down may be tried
    bool settling_ = false;     // the window after a change (new framebuffers, shader variants)
    Judging judging_ = Judging::None;  // the last step, not yet judged
    float from_ = 1.0f;         // the scale before it
    float before_ = 0.0f;       // the median before it
};

struct FrameStats {
    int drawCalls = 0;
    long long triangles = 0;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Draw(World& w) = 0;
    // Writes a PNG of the last drawn frame; false with a reason when it cannot.
    virtual bool Screenshot(World& w, const std::string& file, std::string& error) = 0;
    virtual FrameStats stats() const = 0;
    // A picture for meshes (tile faces) that a coming scene's first frame will draw: made
    // ready a few at a time in the frames before (a launch screen's idle time), so that first
    // frame costs what any frame costs. Nothing changes on screen.
    virtual void PrepareForMeshes(Picture*) {}
    // The same for a UI picture, at the size in pixels it will be drawn.
    virtual void PrepareForUi(Picture*, glm::vec2 /*drawnPixels*/) {}
};

class NullRenderer : public RenderBackend {
public:
    void Draw(World&) override {}
    bool Screenshot(World&, const std::string&, std::string& error) override {
        error = "screenshot needs the renderer";
        return false;
    }
    FrameStats stats() const override { return {}; }
};

}  // namespace engine
