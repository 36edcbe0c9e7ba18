// The World: owns the scene tree, runs the frame, loads scenes by name and holds the
// services (time, random, clock, log, input, resources, settings, audio, renderer).
//
// Frame order (Step): read input → Start of new components → Update (creation order) →
// LateUpdate → GUI pass (guiPasses times) → draw → destroy what was destroyed this frame →
// a requested scene load.
#pragma once

#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/KeyFocus.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Services.h"
#include "engine/Settings.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class BoxCollider;
class Button;
class Canvas;
class Image;

using SceneBuilder = std::function<void(World&)>;

#ifdef NDEBUG
inline constexpr bool kDebugBuild = false;
#else
inline constexpr bool kDebugBuild = true;
#endif

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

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
    // The first component of type T on an object not being destroyed, in the walk's order: a
    // walk of the whole tree, for scripted runs and test hooks rather than a frame's work.
    template <class T>
    T* FindComponent() const {
        T* found = nullptr;
        ForEach([&](GameObject* o) {
            if (!found && !o->destroyPending()) found = o->template GetComponent<T>();
        });
        return found;
    }
    // True while obj is a live object of this world (not yet really destroyed). Only for a
    // pointer taken in this frame: objects are freed at the end of a frame and a new one
    // may take the memory, so a pointer kept longer is held as an ObjectRef.
    bool Alive(const GameObject* obj) const;
    // The object a ref was taken from while it lives (destroy-pending ones included, until
    // the end of their frame), else nullptr.
    GameObject* Get(ObjectRef ref) const;
    bool Alive(ObjectRef ref) const { return Get(ref) != nullptr; }
    void DontDestroyOnLoad(GameObject* obj);

    // Named messages: delivered at once to every component of obj with a handler of that
    // name; returns how many received it (0 is not an error).
    int SendMessage(GameObject* obj, const std::string& name, const MessageArg& arg = {});
    int SendMessage(const std::string& path, const std::string& name, const MessageArg& arg = {});
    // A live object with no receiver for a name logs that name once, so a misspelt message
    // leaves a trace instead of vanishing. On in debug builds, where a developer reads the log.
    bool reportUnreceivedMessages = kDebugBuild;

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
    // The application out of sight for one of the platform's reasons (Input::SetAway): the
    // first reason lets go of everything held and delivers the pause, the last one gone
    // delivers the resume; any other change delivers nothing.
    Input::AwayChange SetAway(unsigned reason, bool on);
    // Set by the game to end the application; the main loop reads it after the frame.
    bool quitRequested = false;
    // False where there is no application to end (a browser page): the game then offers
    // no way to quit.
    bool appCanQuit = true;
    // Where the platform has a text dialog of its own (the browser's, which brings up a
    // phone's keyboard and takes a paste): asks question and gives the answer, false when
    // the player cancelled. Empty elsewhere: the game draws its own entry field.
    std::function<bool(const std::string& question, std::string& answer)> askText;

    // Screen size in pixels.
    glm::ivec2 screenSize{1280, 720};
    float dpiScale = 1.0f;
    // The size of the interface the player chose (1, 1.25 or 1.5): every caption and button
    // is drawn that much larger (engine::ThumbFit).
    float uiScale = 1.0f;

    // Services.
    Time time;
    Random random;
    Log log;
    Announcer announcer;
    Input input;
    // The keyboard's walk over the UI, and the rings drawn over everything this frame (the
    // UI focus's and the play screen's tile cursor; emptied as each frame begins).
    KeyFocus keyFocus;
    std::vector<Ring> rings;
    Resources resources;
    std::string systemLanguage = "English";
    Comfort comfort;
    Clock& clock() { return *clock_; }
    void SetClock(std::unique_ptr<Clock> c) { clock_ = std::move(c); }
    SettingsStore& settings() { return *settings_; }
    void SetSettings(std::unique_ptr<SettingsStore> s) { settings_ = std::move(s); }
    // Hands the store over (to be wrapped, and given back with SetSettings).
    std::unique_ptr<SettingsStore> TakeSettings() { return std::move(settings_); }
    AudioDevice& audio() { return *audio_; }
    void SetAudio(std::unique_ptr<AudioDevice> a) { audio_ = std::move(a); }
    RenderBackend& renderer() { return *renderer_; }
    void SetRenderer(std::unique_ptr<RenderBackend> r) { renderer_ = std::move(r); }

    // UI: the button under a screen point (topmost interactable, visible), or nullptr.
    class Button* ButtonAt(glm::vec2 pixels) const;
    // True when a visible raycast-target image or button covers the point.
    bool UIBlocks(glm::vec2 pixels) const;
    // True when the last primary press went down on a visible button or tap-taking image
    // (it stays so through the press and its release): such a press belongs to the UI, and
    // the scene behind must not take it as a tap or a drag.
    bool PointerPressOnUI() const { return pressOnUI_; }
    // Frame times (ms) of the last frames, for stats.
    const std::vector<float>& frameTimes() const { return frameTimes_; }
    void RecordFrameTime(float ms);

    // Box colliders of live objects in creation order, hidden or disabled ones included;
    // InTree and activeInHierarchy tell which of them take part in a query.
    const std::vector<BoxCollider*>& colliders() const { return colliders_; }
    // What the renderer draws and what shapes the drawing, kept like colliders(): live
    // objects' components in creation order, hidden or disabled ones included.
    const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
    const std::vector<ParticleRenderer*>& particleRenderers() const { return particleRenderers_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<SceneLook*>& looks() const { return looks_; }
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    // True while the live object obj hangs in the scene tree (false once its teardown has
    // detached it, until the end of that teardown).
    bool InTree(const GameObject* obj) const { return torn_.empty() || HangsFromARoot(obj); }
    // Where obj sits in a depth-first walk from the roots: the child indices from its root
    // down. Comparing two paths lexicographically orders the objects as ForEach visits them.
    void TreePath(const GameObject* obj, std::vector<size_t>& path) const;

private:
    friend class GameObject;
    void Register(Component* c);
    // The components that get this pass's hooks (enabled, on shown objects of the tree), in
    // creation order. The list is taken when the pass begins; entries whose object is really
    // destroyed during the pass become nullptr.
    std::vector<Component*>& BeginPass(const std::vector<Component*>& from);
    template <class F>
    void RunPass(const std::vector<Component*>& from, F&& hook);
    bool HangsFromARoot(const GameObject* obj) const;
    void DestroyTree(GameObject* obj);
    void FlushDestroyed();
    void UpdateButtons();

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<GameObject*> destroyQueue_;
    std::unordered_set<const GameObject*> live_;
    std::unordered_map<std::uint64_t, GameObject*> byId_;
    std::uint64_t lastObjectId_ = 0;
    std::unordered_set<const GameObject*> persistent_;
    // Every component of a live object, in creation order, and the typed ones the pointer
    // and ray queries look at.
    std::vector<Component*> components_;
    // The ones not started yet (the Start pass looks at no others), also in creation order.
    std::vector<Component*> unstarted_;
    std::vector<BoxCollider*> colliders_;
    std::vector<Button*> buttons_;
    std::vector<Image*> images_;
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<ParticleRenderer*> particleRenderers_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<SceneLook*> looks_;
    std::vector<Canvas*> canvases_;
    // The lists of the passes under way (a hook may start another, e.g. Pause from Update).
    std::deque<std::vector<Component*>> passes_;
    int passDepth_ = 0;
    // Objects torn down since the last flush; while none are, every live object is in the tree.
    std::vector<GameObject*> torn_;
    std::map<std::string, SceneBuilder> scenes_;
    std::unordered_set<std::string> unreceived_;  // message names already logged as received by no one
    std::string sceneName_, pendingScene_;
    unsigned long long nextOrder_ = 0;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<RenderBackend> renderer_;
    class Button* pressedButton_ = nullptr;
    ObjectRef pressedObject_;  // the pressed button's object: the press may last many frames
    bool pressOnUI_ = false;
    std::vector<float> frameTimes_;
};

// activeInHierarchy of many objects in a row while nothing is shown or hidden: remembers
// the last object and the last parent asked about (an object's components are mostly
// created side by side, and tiles share their parent).
class ShownQuery {
public:
    bool operator()(const GameObject* o) {
        if (o == obj_) return objShown_;
        obj_ = o;
        if (!o->activeSelf()) return objShown_ = false;
        const GameObject* p = o->parent();
        if (!p) return objShown_ = true;
        if (p != parent_) {
            parent_ = p;
            parentShown_ = p->activeInHierarchy();
        }
        return objShown_ = parentShown_;
    }

private:
    const GameObject* obj_ = nullptr;
    const GameObject* parent_ = nullptr;
    bool objShown_ = false, parentShown_ = false;
};

}  // namespace engine
