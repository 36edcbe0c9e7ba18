// Components: behaviour attached to an object. Every hook defaults to doing nothing.
//
// Named messages: a component registers handlers by name in its created hook (or later);
// SendMessage delivers to every component of the object that registered that name.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <variant>

namespace engine {

class GameObject;
class World;

// The one argument a named message carries: nothing, an int or a string.
using MessageArg = std::variant<std::monostate, int, std::string>;
int ArgInt(const MessageArg& a);             // 0 when not an int
std::string ArgString(const MessageArg& a);  // "" when not a string; ints in decimal

class Component {
public:
    virtual ~Component() = default;

    // Lifecycle hooks, called by the World in frame order.
    virtual void Awake() {}                     // at AddComponent
    virtual void Start() {}                     // once, before the first Update
    virtual void Update() {}                    // every frame
    virtual void LateUpdate() {}                // after every Update of the frame
    virtual void OnGUI() {}                     // the GUI pass, possibly several times a frame
    virtual void OnApplicationPause(bool) {}    // the application went to / came back from background
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}                 // when the object is really destroyed (end of frame)

    GameObject* gameObject() const { return object_; }
    World& world() const;
    bool enabled = true;

    // Named messages handled by this component.
    using Handler = std::function<void(const MessageArg&)>;
    void OnMessage(const std::string& name, Handler h) { handlers_[name] = std::move(h); }
    bool HandleMessage(const std::string& name, const MessageArg& arg);

private:
    friend class GameObject;
    friend class World;
    GameObject* object_ = nullptr;
    bool started_ = false;
    unsigned long long order_ = 0;  // creation order, for the frame's update order
    std::unordered_map<std::string, Handler> handlers_;
};

}  // namespace engine
