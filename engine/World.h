// The World: owns the scene tree, runs the frame, loads scenes by name and holds the
// services (time, random, clock, log, input, resources, settings, audio, renderer).
//
// Frame order (Step): read input → Start of new components → Update (creation order) →
// LateUpdate → GUI pass (guiPasses times) → draw → destroy what was destroyed this frame →
// a requested scene load.
#pragma once

#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Services.h"
#include "engine/Settings.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

using SceneBuilder = std::function<void(World&)>;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the game code runs in (the last one constructed and not yet destroyed).
    static World& current();
    static bool hasCurrent();

    // Objects. Create makes a root object (or a child of parent, keeping local values).
    GameObject* Create(const std::string& name, GameObject* parent = nullptr);
    // A copy of a prefab at a world position and rotation; nullptr when the path is unknown.
    GameObject* Instantiate(const std::string& prefabPath, const glm::vec3& pos = {0, 0, 0},
                            const glm::quat& rot = {1, 0, 0, 0}, GameObject* parent = nullptr);
    // Marks for destruction at the end of the frame (the object stays in the tree until then).
    void Destroy(GameObject* obj);
    // Immediate destroy (outside a frame, e.g. scene teardown in tests).
    void DestroyImmediate(GameObject* obj);
    // Find by path from the scene roots ("Cameras/FreeLookCameraRig/Pivot/MainCamera"),
    // hidden objects included; nullptr when absent or pending destruction.
    GameObject* Find(const std::string& path) const;
    const std::vector<GameObject*>& roots() const { return roots_; }
    // Visit every live object depth first (roots in order).
    void ForEach(const std::function<void(GameObject*)>& f) const;
    // True while obj is a live object of this world (not yet really destroyed).
    bool Alive(const GameObject* obj) const;
    void DontDestroyOnLoad(GameObject* obj);

    // Named messages: delivered at once to every component of obj with a handler of that
    // name; returns how many received it (0 is not an error).
    int SendMessage(GameObject* obj, const std::string& name, const MessageArg& arg = {});
    int SendMessage(const std::string& path, const std::string& name, const MessageArg& arg = {});

    // Scenes by name. LoadScene takes effect at the end of the frame; LoadSceneNow at once.
    void RegisterScene(const std::string& name, SceneBuilder b) { scenes_[name] = std::move(b); }
    bool HasScene(const std::string& name) const { return scenes_.count(name) > 0; }
    void LoadScene(const std::string& name) { pendingScene_ = name; }
    bool LoadSceneNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    const std::string& pendingScene() const { return pendingScene_; }

    // One frame of dt seconds (unscaled); the scaled frame time is dt × timeScale.
    void Step(float dt);
    int guiPasses = 2;

    // Application notifications, delivered to every live component.
    void Pause(bool paused);
    void Quit();
    // Set by the game to end the application; the main loop reads it after the frame.
    bool quitRequested = false;

    // Screen size in pixels.
    glm::ivec2 screenSize{1280, 720};
    float dpiScale = 1.0f;

    // Services.
    Time time;
    Random random;
    Log log;
    Input input;
    Resources resources;
    std::string systemLanguage = "English";
    Clock& clock() { return *clock_; }
    void SetClock(std::unique_ptr<Clock> c) { clock_ = std::move(c); }
    SettingsStore& settings() { return *settings_; }
    void SetSettings(std::unique_ptr<SettingsStore> s) { settings_ = std::move(s); }
    AudioDevice& audio() { return *audio_; }
    void SetAudio(std::unique_ptr<AudioDevice> a) { audio_ = std::move(a); }
    RenderBackend& renderer() { return *renderer_; }
    void SetRenderer(std::unique_ptr<RenderBackend> r) { renderer_ = std::move(r); }

    // UI: the button under a screen point (topmost interactable, visible), or nullptr.
    class Button* ButtonAt(glm::vec2 pixels) const;
    // True when a visible raycast-target image or button covers the point.
    bool UIBlocks(glm::vec2 pixels) const;
    // Frame times (ms) of the last frames, for stats.
    const std::vector<float>& frameTimes() const { return frameTimes_; }
    void RecordFrameTime(float ms);

private:
    friend class GameObject;
    void Register(Component* c);
    void CollectComponents(std::vector<Component*>& out) const;
    void DestroyTree(GameObject* obj);
    void FlushDestroyed();
    void UpdateButtons();

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<GameObject*> destroyQueue_;
    std::unordered_set<const GameObject*> live_;
    std::unordered_set<const GameObject*> persistent_;
    std::map<std::string, SceneBuilder> scenes_;
    std::string sceneName_, pendingScene_;
    unsigned long long nextOrder_ = 0;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<RenderBackend> renderer_;
    class Button* pressedButton_ = nullptr;
    GameObject* pressedObject_ = nullptr;
    // The first finger on the screen works the buttons as the mouse does; -1 when none.
    int buttonFinger_ = -1;
    glm::vec2 buttonFingerAt_{0.0f};
    class Button* touchedButton_ = nullptr;
    GameObject* touchedObject_ = nullptr;
    std::vector<int> lastFingers_;
    std::vector<float> frameTimes_;
    World* previous_ = nullptr;
};

// Shorthands for game code: the current world's services.
inline World& W() { return World::current(); }

}  // namespace engine
