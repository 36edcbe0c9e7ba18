#include "engine/World.h"

#include "engine/Physics.h"
#include "engine/UI.h"

#include <algorithm>

namespace engine {

World::World()
    : clock_(std::make_unique<SystemClock>()),
      settings_(std::make_unique<MemorySettings>()),
      audio_(std::make_unique<NullAudio>()),
      renderer_(std::make_unique<NullRenderer>()) {
    resources.log = &log;
}

World::~World() {
    // Components' destroyed hooks still see a valid world while objects go.
    for (auto* r : std::vector<GameObject*>(roots_)) DestroyTree(r);
    objects_.clear();
}

GameObject* World::Create(const std::string& name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, name));
    GameObject* o = objects_.back().get();
    live_.insert(o);
    byId_.emplace(o->id(), o);
    roots_.push_back(o);
    if (parent) o->SetParent(parent, false);
    return o;
}

GameObject* World::Instantiate(const std::string& prefabPath, const glm::vec3& pos, const glm::quat& rot,
                               GameObject* parent) {
    GameObject* o = resources.BuildPrefab(*this, prefabPath);
    if (!o) return nullptr;
    o->localPosition = pos;
    o->localRotation = rot;
    if (parent) o->SetParent(parent, true);
    return o;
}

void World::Destroy(GameObject* obj) {
    if (!obj || obj->destroyPending_ || !Alive(obj)) return;
    obj->destroyPending_ = true;
    destroyQueue_.push_back(obj);
}

bool World::Alive(const GameObject* obj) const { return obj && live_.count(obj) > 0; }

GameObject* World::Get(ObjectRef ref) const {
    auto it = byId_.find(ref.id());
    return it == byId_.end() ? nullptr : it->second;
}

void World::DestroyImmediate(GameObject* obj) {
    if (!obj || !Alive(obj)) return;
    DestroyTree(obj);
    FlushDestroyed();
}

void World::DestroyTree(GameObject* obj) {
    for (auto* c : std::vector<GameObject*>(obj->children_)) DestroyTree(c);
    for (auto& comp : obj->components_) comp->OnDestroy();
    auto& list = obj->parent_ ? obj->parent_->children_ : roots_;
    list.erase(std::remove(list.begin(), list.end(), obj), list.end());
    obj->parent_ = nullptr;
    obj->destroyPending_ = true;
    torn_.push_back(obj);
    persistent_.erase(obj);
    if (pressedButton_ && pressedButton_->gameObject() == obj) pressedButton_ = nullptr;
}

bool World::HangsFromARoot(const GameObject* obj) const {
    while (obj->parent_) obj = obj->parent_;
    return std::find(roots_.begin(), roots_.end(), obj) != roots_.end();
}

void World::TreePath(const GameObject* obj, std::vector<size_t>& path) const {
    path.clear();
    for (; obj; obj = obj->parent_) {
        const auto& list = obj->parent_ ? obj->parent_->children_ : roots_;
        path.push_back(static_cast<size_t>(std::find(list.begin(), list.end(), obj) - list.begin()));
    }
    std::reverse(path.begin(), path.end());
}

void World::FlushDestroyed() {
    // Drop every object that DestroyTree detached (pending and no longer in the tree). Only
    // teardowns detach objects, so an object is out of the tree exactly when its topmost
    // ancestor is one torn down since the last flush that still hangs nowhere.
    std::vector<const GameObject*> loose;
    for (const GameObject* t : torn_)
        if (!t->parent_ && std::find(roots_.begin(), roots_.end(), t) == roots_.end()) loose.push_back(t);
    torn_.clear();
    if (loose.empty()) return;
    std::sort(loose.begin(), loose.end());
    auto outside = [&](const GameObject* o) {
        while (o->parent_) o = o->parent_;
        return std::binary_search(loose.begin(), loose.end(), o);
    };
    // Keep the survivors in order; Alive() stops answering for the dead before they go.
    std::vector<std::unique_ptr<GameObject>> dead;
    size_t kept = 0;
    for (size_t i = 0; i < objects_.size(); ++i) {
        if (outside(objects_[i].get()))
            dead.push_back(std::move(objects_[i]));
        else if (kept++ != i)
            objects_[kept - 1] = std::move(objects_[i]);
    }
    objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(kept), objects_.end());

    // Forget their components: the lists are in creation order, so each goes by a search.
    std::vector<unsigned long long> gone;
    for (auto& o : dead) {
        live_.erase(o.get());
        byId_.erase(o->id());
        for (auto& c : o->components_) gone.push_back(c->order_);
    }
    std::sort(gone.begin(), gone.end());
    auto drop = [&](auto& list) {
        auto in = list.begin(), out = list.begin();
        for (unsigned long long g : gone) {
            auto at = std::lower_bound(in, list.end(), g, [](const Component* c, unsigned long long v) {
                return c->order_ < v;
            });
            out = std::move(in, at, out);
            in = at;
            if (in != list.end() && static_cast<const Component*>(*in)->order_ == g) ++in;
        }
        out = std::move(in, list.end(), out);
        list.erase(out, list.end());
    };
    drop(components_);
    drop(unstarted_);
    drop(colliders_);
    drop(buttons_);
    drop(images_);
    drop(meshRenderers_);
    drop(particleRenderers_);
    drop(cameras_);
    drop(lights_);
    drop(looks_);
    drop(canvases_);
    // A pass under way (a hook destroyed at once or loaded a scene) skips them from now on.
    for (int d = 0; d < passDepth_; ++d)
        for (auto& c : passes_[static_cast<size_t>(d)])
            if (c && std::binary_search(gone.begin(), gone.end(), c->order_)) c = nullptr;
    dead.clear();
}

GameObject* World::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (auto* r : roots_) {
        if (r->destroyPending_ || r->name != first) continue;
        if (slash == std::string::npos) return r;
        if (GameObject* hit = r->Find(std::string_view(path).substr(slash + 1))) return hit;
    }
    return nullptr;
}

void World::ForEach(const std::function<void(GameObject*)>& f) const {
    std::function<void(GameObject*)> walk = [&](GameObject* o) {
        f(o);
        for (auto* c : o->children_) walk(c);
    };
    for (auto* r : std::vector<GameObject*>(roots_)) walk(r);
}

void World::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    while (obj->parent_) obj = obj->parent_;
    persistent_.insert(obj);
}

int World::SendMessage(GameObject* obj, const std::string& name, const MessageArg& arg) {
    if (!obj || !Alive(obj)) return 0;
    int n = 0;
    // Copy: a handler may add components.
    std::vector<Component*> comps;
    for (auto& c : obj->components_) comps.push_back(c.get());
    for (auto* c : comps)
        if (c->HandleMessage(name, arg)) ++n;
    if (n == 0 && reportUnreceivedMessages && unreceived_.insert(name).second)
        log.Write("message \"" + name + "\" has no receiver on " + obj->PathName());
    return n;
}

int World::SendMessage(const std::string& path, const std::string& name, const MessageArg& arg) {
    return SendMessage(Find(path), name, arg);
}

bool World::LoadSceneNow(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        log.Write("scene not found: " + name);
        return false;
    }
    for (auto* r : std::vector<GameObject*>(roots_))
        if (!persistent_.count(r)) DestroyTree(r);
    FlushDestroyed();
    destroyQueue_.clear();
    pressedButton_ = nullptr;
    sceneName_ = name;
    it->second(*this);
    return true;
}

void World::Register(Component* c) {
    c->order_ = nextOrder_++;
    components_.push_back(c);
    unstarted_.push_back(c);
    if (auto* b = dynamic_cast<BoxCollider*>(c)) colliders_.push_back(b);
    if (auto* b = dynamic_cast<Button*>(c)) buttons_.push_back(b);
    if (auto* i = dynamic_cast<Image*>(c)) images_.push_back(i);
    else if (auto* m = dynamic_cast<MeshRenderer*>(c)) meshRenderers_.push_back(m);
    else if (auto* p = dynamic_cast<ParticleRenderer*>(c)) particleRenderers_.push_back(p);
    else if (auto* k = dynamic_cast<Camera*>(c)) cameras_.push_back(k);
    else if (auto* l = dynamic_cast<Light*>(c)) lights_.push_back(l);
    else if (auto* s = dynamic_cast<SceneLook*>(c)) looks_.push_back(s);
    else if (auto* v = dynamic_cast<Canvas*>(c)) canvases_.push_back(v);
}

std::vector<Component*>& World::BeginPass(const std::vector<Component*>& from) {
    if (static_cast<size_t>(passDepth_) == passes_.size()) passes_.emplace_back();
    std::vector<Component*>& list = passes_[static_cast<size_t>(passDepth_++)];
    list.clear();
    ShownQuery shown;
    const bool allInTree = torn_.empty();
    for (Component* c : from)
        if (c->enabled && shown(c->object_) && (allInTree || HangsFromARoot(c->object_))) list.push_back(c);
    return list;
}

template <class F>
void World::RunPass(const std::vector<Component*>& from, F&& hook) {
    struct Done {
        int& depth;
        ~Done() { --depth; }
    };
    std::vector<Component*>& list = BeginPass(from);
    Done done{passDepth_};
    // By index: the list keeps its size, but entries of objects destroyed at once go null.
    for (size_t i = 0; i < list.size(); ++i)
        if (Component* c = list[i]) hook(c);
}

void World::UpdateButtons() {
    // A button sees a click when the primary pointer (the mouse, or the finger that landed on
    // an empty screen) goes down and comes up over it. The object is kept beside the button
    // so that a button destroyed while held is never touched.
    glm::vec2 p = input.mousePosition();
    if (input.PointerDown()) {
        pressOnUI_ = UIBlocks(p);
        pressedButton_ = ButtonAt(p);
        pressedObject_ = pressedButton_ ? pressedButton_->gameObject() : nullptr;
        if (pressedButton_) pressedButton_->pressed = true;
    }
    if (input.PointerUp()) {
        Button* b = pressedButton_;
        const ObjectRef o = pressedObject_;
        pressedButton_ = nullptr;
        pressedObject_ = {};
        if (b && Alive(o)) {
            b->pressed = false;
            if (ButtonAt(p) == b) b->Click();
        }
    }
}

void World::Step(float dt) {
    time.unscaledDeltaTime = dt;
    time.deltaTime = dt * time.timeScale;
    time.time += time.deltaTime;
    time.realtimeSinceStartup += dt;
    ++time.frameCount;

    input.BeginFrame(dt);
    UpdateButtons();
    rings.clear();
    keyFocus.Frame(*this);

    // Only components not yet started can start: the pass looks at those alone.
    RunPass(unstarted_, [](Component* c) {
        if (!c->started_ && !c->object_->destroyPending_) {
            c->started_ = true;
            c->Start();
        }
    });
    unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(), [](const Component* c) { return c->started_; }),
                     unstarted_.end());
    // Components created by Start hooks start at the next frame, with everything else new.
    RunPass(components_, [](Component* c) {
        if (c->started_) c->Update();
    });
    RunPass(components_, [](Component* c) {
        if (c->started_) c->LateUpdate();
    });
    for (int pass = 0; pass < guiPasses; ++pass)
        RunPass(components_, [](Component* c) {
            if (c->started_) c->OnGUI();
        });

    if (Ring r; keyFocus.RingFor(*this, r)) rings.push_back(r);
    renderer_->Draw(*this);

    // End of frame: deferred destroys, then a requested scene load.
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    // An object whose ancestor was torn down earlier in this loop went with it: still
    // Alive until the flush, but no longer in the tree, and must not be destroyed twice.
    auto inTree = [&](const GameObject* o) {
        return o->parent_ || std::find(roots_.begin(), roots_.end(), o) != roots_.end();
    };
    for (auto* o : queue)
        if (Alive(o) && inTree(o)) DestroyTree(o);
    if (!queue.empty()) FlushDestroyed();
    if (!pendingScene_.empty()) {
        std::string next = std::move(pendingScene_);
        pendingScene_.clear();
        LoadSceneNow(next);
    }
}

void World::Pause(bool paused) {
    RunPass(components_, [paused](Component* c) { c->OnApplicationPause(paused); });
}

Input::AwayChange World::SetAway(unsigned reason, bool on) {
    const Input::AwayChange change = input.SetAway(reason, on);
    if (change != Input::AwayChange::None) Pause(change == Input::AwayChange::Paused);
    return change;
}

void World::Quit() {
    RunPass(components_, [](Component* c) { c->OnApplicationQuit(); });
}

void World::RecordFrameTime(float ms) {
    frameTimes_.push_back(ms);
    if (frameTimes_.size() > 120) frameTimes_.erase(frameTimes_.begin());
}

}  // namespace engine
