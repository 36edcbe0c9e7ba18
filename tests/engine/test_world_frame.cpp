// The frame as the game relies on it: hook order, deferred destroy, scene changes, finding
// hidden objects and named messages.
#include "engine/Physics.h"
#include "engine/UI.h"
#include "engine/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Camera;
using engine::Component;
using engine::GameObject;
using engine::MessageArg;
using engine::ObjectRef;
using engine::World;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Trace = std::vector<std::string>;

// Writes "<id>.<hook>" for every hook it gets.
class Recorder : public Component {
public:
    Recorder(std::string id, Trace& trace) : id_(std::move(id)), trace_(trace) {}
    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnGUI() override { Note("OnGUI"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

private:
    void Note(const char* hook) { trace_.push_back(id_ + "." + hook); }
    std::string id_;
    Trace& trace_;
};

TEST(Frame, HooksRunInFrameOrderAndUpdatesInCreationOrder) {
    Trace t;  // outlives the world: destroyed hooks still write to it
    World w;
    GameObject* first = w.Create("First");
    GameObject* second = w.Create("Second");
    // Components on the later object are created first: creation order, not tree order, wins.
    second->AddComponent<Recorder>("B", t);
    EXPECT_THAT(t, ElementsAre("B.Awake"));  // at AddComponent, before any frame
    first->AddComponent<Recorder>("A", t);
    t.clear();

    w.Step(0.02f);
    EXPECT_THAT(t, ElementsAre("B.Start", "A.Start", "B.Update", "A.Update", "B.LateUpdate", "A.LateUpdate",
                               "B.OnGUI", "A.OnGUI", "B.OnGUI", "A.OnGUI"));
    t.clear();
    w.Step(0.02f);  // Start only once
    EXPECT_THAT(t, ElementsAre("B.Update", "A.Update", "B.LateUpdate", "A.LateUpdate", "B.OnGUI", "A.OnGUI",
                               "B.OnGUI", "A.OnGUI"));
}

TEST(Frame, HiddenObjectGetsNoHooksUntilShown) {
    Trace t;  // outlives the world: destroyed hooks still write to it
    World w;
    GameObject* parent = w.Create("Panel");
    GameObject* child = w.Create("Button", parent);
    child->AddComponent<Recorder>("C", t);
    parent->SetActive(false);
    t.clear();
    w.Step(0.02f);
    w.Pause(true);
    EXPECT_THAT(t, IsEmpty());
    parent->SetActive(true);
    w.guiPasses = 1;
    w.Step(0.02f);
    EXPECT_THAT(t, ElementsAre("C.Start", "C.Update", "C.LateUpdate", "C.OnGUI"));
}

// Destroys an object from its own frame update, and reports what it can still see.
class DestroyInUpdate : public Component {
public:
    GameObject* victim = nullptr;
    void Update() override { world().Destroy(victim); }
};

TEST(Frame, DestroyIsDeferredToTheEndOfTheFrame) {
    Trace t;  // outlives the world: destroyed hooks still write to it
    World w;
    GameObject* parent = w.Create("Group");
    GameObject* doomed = w.Create("Tile0", parent);
    const ObjectRef doomedRef = doomed;
    w.Create("Tile1", parent);
    doomed->AddComponent<Recorder>("D", t);
    auto* killer = w.Create("Killer")->AddComponent<DestroyInUpdate>();
    killer->victim = doomed;
    w.guiPasses = 1;
    w.Step(0.02f);
    // The destroyed tile saw the whole frame; its destroyed hook came last.
    EXPECT_THAT(t, ElementsAre("D.Awake", "D.Start", "D.Update", "D.LateUpdate", "D.OnGUI", "D.OnDestroy"));
    EXPECT_EQ(parent->childCount(), 1);
    EXPECT_FALSE(w.Alive(doomedRef));

    // Marked but not yet gone: it still counts as a child, and a second Destroy is harmless.
    GameObject* tile1 = parent->GetChild(0);
    w.Destroy(tile1);
    w.Destroy(tile1);
    EXPECT_EQ(parent->childCount(), 1);
    EXPECT_EQ(parent->GetChild(0), tile1);
    EXPECT_TRUE(w.Alive(tile1));
    killer->victim = nullptr;
    w.Step(0.02f);
    EXPECT_EQ(parent->childCount(), 0);
}

// Does something to the world from its first frame update.
class Meddler : public Component {
public:
    std::function<void()> action;
    void Update() override {
        if (auto a = std::exchange(action, nullptr)) a();
    }
};

// What an earlier component's update does to later ones: the pass under way goes on with
// the components it began with (less those really destroyed), the next pass sees the change.
TEST(Frame, ChangesMadeByAHookShowFromTheNextPass) {
    struct Level {
        Trace t;
        World w;
        GameObject* actor = w.Create("Actor");
        Meddler* meddler = actor->AddComponent<Meddler>();
        GameObject* victim = w.Create("Victim");
        GameObject* other = w.Create("Other");
        Component* otherRecorder = nullptr;
    };
    struct Case {
        const char* what;
        void (*act)(Level&);
        Trace frame1, frame2;
    };
    const Case cases[] = {
        {"hide, disable and create",
         [](Level& l) {
             l.victim->SetActive(false);
             l.otherRecorder->enabled = false;
             l.w.Create("Late")->AddComponent<Recorder>("L", l.t);
         },
         {"V.Start", "O.Start", "L.Awake", "V.Update", "O.Update"},
         {"L.Start", "L.Update", "L.LateUpdate", "L.OnGUI"}},
        {"destroy at once", [](Level& l) { l.w.DestroyImmediate(l.victim); },
         {"V.Start", "O.Start", "V.OnDestroy", "O.Update", "O.LateUpdate", "O.OnGUI"},
         {"O.Update", "O.LateUpdate", "O.OnGUI"}},
        {"load a scene at once", [](Level& l) { l.w.LoadSceneNow("Next"); },
         {"V.Start", "O.Start", "V.OnDestroy", "O.OnDestroy", "N.Awake"},
         {"N.Start", "N.Update", "N.LateUpdate", "N.OnGUI"}},
        {"pause", [](Level& l) { l.w.Pause(true); },
         {"V.Start", "O.Start", "V.Pause", "O.Pause", "V.Update", "O.Update", "V.LateUpdate", "O.LateUpdate",
          "V.OnGUI", "O.OnGUI"},
         {"V.Update", "O.Update", "V.LateUpdate", "O.LateUpdate", "V.OnGUI", "O.OnGUI"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level l;
        l.w.guiPasses = 1;
        l.w.DontDestroyOnLoad(l.actor);
        l.w.RegisterScene("Next", [&l](World& w) { w.Create("New")->AddComponent<Recorder>("N", l.t); });
        l.victim->AddComponent<Recorder>("V", l.t);
        l.otherRecorder = l.other->AddComponent<Recorder>("O", l.t);
        l.meddler->action = [&l, &c] { c.act(l); };
        l.t.clear();
        l.w.Step(0.02f);
        EXPECT_EQ(l.t, c.frame1);
        l.t.clear();
        l.w.Step(0.02f);
        EXPECT_EQ(l.t, c.frame2);
    }
}

TEST(Frame, ParentAndChildDestroyedInOneFrameAreEachDestroyedOnce) {
    // Both orders: the parent's teardown takes the child with it, so the child's own entry
    // in the queue must not run its destroyed hook again.
    for (bool parentFirst : {true, false}) {
        SCOPED_TRACE(parentFirst ? "parent first" : "child first");
        Trace t;
        World w;
        GameObject* parent = w.Create("P");
        GameObject* child = w.Create("C", parent);
        parent->AddComponent<Recorder>("P", t);
        child->AddComponent<Recorder>("C", t);
        w.Step(0.02f);
        t.clear();
        w.guiPasses = 0;
        w.Destroy(parentFirst ? parent : child);
        w.Destroy(parentFirst ? child : parent);
        w.Step(0.02f);
        EXPECT_EQ(std::count(t.begin(), t.end(), "C.OnDestroy"), 1);
        EXPECT_EQ(std::count(t.begin(), t.end(), "P.OnDestroy"), 1);
        EXPECT_TRUE(w.roots().empty());
    }
}

// A component with a value that must survive the scene change.
class Keeper : public Component {
public:
    int counter = 0;
    int starts = 0;
    void Start() override { ++starts; }
    void Update() override { ++counter; }
};

TEST(Scenes, LoadAtEndOfFrameKeepsSurvivorsWithTheirState) {
    World w;
    int builds = 0;
    w.RegisterScene("Menu", [&](World& world) {
        ++builds;
        world.Create("UiPanel");
    });
    w.RegisterScene("Start", [](World& world) { world.Create("Scenery"); });
    ASSERT_TRUE(w.LoadSceneNow("Start"));
    GameObject* start = w.Create("StartScript");
    w.Create("Child", start);
    auto* keeper = start->AddComponent<Keeper>();
    w.DontDestroyOnLoad(start->GetChild(0));  // marking a child keeps its whole root
    w.Step(0.02f);

    w.LoadScene("Menu");
    EXPECT_EQ(w.sceneName(), "Start");  // not before the frame ends
    EXPECT_NE(w.Find("Scenery"), nullptr);
    w.Step(0.02f);
    EXPECT_EQ(w.sceneName(), "Menu");
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(w.Find("Scenery"), nullptr);
    EXPECT_NE(w.Find("UiPanel"), nullptr);
    ASSERT_EQ(w.Find("StartScript"), start);
    EXPECT_NE(w.Find("StartScript/Child"), nullptr);
    w.Step(0.02f);
    EXPECT_EQ(keeper->counter, 3);
    EXPECT_EQ(keeper->starts, 1);

    // An unknown scene is logged and leaves the current one standing.
    w.log.SetSink([](const std::string&) {});
    w.log.Capture(true);
    w.LoadScene("Nowhere");
    w.Step(0.02f);
    EXPECT_EQ(w.sceneName(), "Menu");
    EXPECT_NE(w.Find("UiPanel"), nullptr);
    EXPECT_TRUE(w.log.Contains("scene not found: Nowhere"));
}

TEST(Find, ByPathThroughHiddenObjects) {
    World w;
    GameObject* cameras = w.Create("Cameras");
    GameObject* rig = w.Create("FreeLookCameraRig", cameras);
    GameObject* pivot = w.Create("Pivot", rig);
    GameObject* cam = w.Create("MainCamera", pivot);
    w.Create("Pivot", cameras);  // same name elsewhere must not confuse the walk
    rig->SetActive(false);
    cam->SetActive(false);
    EXPECT_EQ(w.Find("Cameras/FreeLookCameraRig/Pivot/MainCamera"), cam);
    EXPECT_EQ(rig->Find("Pivot/MainCamera"), cam);
    EXPECT_EQ(w.Find("Cameras"), cameras);
    for (const char* missing : {"Cameras/FreeLookCameraRig/MainCamera", "Pivot", "Cameras/Nothing", ""})
        EXPECT_EQ(w.Find(missing), nullptr) << missing;
    EXPECT_EQ(cam->PathName(), "Cameras/FreeLookCameraRig/Pivot/MainCamera");
}

// Registers a handler for one message name and keeps what it received.
class Listener : public Component {
public:
    explicit Listener(std::string message) : message_(std::move(message)) {}
    void Awake() override {
        OnMessage(message_, [this](const MessageArg& a) { got.push_back(a); });
    }
    std::vector<MessageArg> got;

private:
    std::string message_;
};

TEST(Messages, DeliveredAtOnceToEveryComponentWithTheName) {
    World w;
    GameObject* scripts = w.Create("Scripts");
    auto* a = scripts->AddComponent<Listener>("SeledObject");
    auto* b = scripts->AddComponent<Listener>("SeledObject");
    auto* other = scripts->AddComponent<Listener>("SetHint");

    EXPECT_EQ(w.SendMessage("Scripts", "SeledObject", std::string("MJ:0:12:5:3:4:5")), 2);
    EXPECT_EQ(w.SendMessage(scripts, "SeledObject", 7), 2);
    EXPECT_EQ(w.SendMessage(scripts, "SetHint"), 1);
    ASSERT_EQ(a->got.size(), 2u);
    EXPECT_EQ(a->got, b->got);
    EXPECT_EQ(engine::ArgString(a->got[0]), "MJ:0:12:5:3:4:5");
    EXPECT_EQ(engine::ArgInt(a->got[0]), 0);
    EXPECT_EQ(engine::ArgInt(a->got[1]), 7);
    EXPECT_EQ(engine::ArgString(a->got[1]), "7");
    ASSERT_EQ(other->got.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(other->got[0]));

    // Nobody listening is not an error.
    EXPECT_EQ(w.SendMessage(scripts, "FindShape", 1), 0);
    EXPECT_EQ(w.SendMessage("NoSuchObject", "SeledObject", 1), 0);
    EXPECT_EQ(w.SendMessage(static_cast<GameObject*>(nullptr), "SeledObject", 1), 0);
}

// A misspelt name reaches no one; the debug log names it once, however often it is sent.
TEST(Messages, ANameNoReceiverTakesIsLoggedOncePerName) {
    for (bool report : {true, false}) {
        World w;
        w.log.Capture(true);
        w.reportUnreceivedMessages = report;
        GameObject* board = w.Create("Scripts");
        board->AddComponent<Listener>("SeledObject");
        GameObject* hud = w.Create("Hud", w.Create("UiPanel"));
        for (int i = 0; i < 3; ++i) w.SendMessage(board, "SeledObjet", i);
        w.SendMessage(hud, "SeledObjet");        // the name was reported already
        w.SendMessage(board, "SeledObject");     // received
        w.SendMessage("NoSuchObject", "Stat0");  // no object: nothing to report on
        w.SendMessage(hud, "SetHnt");
        const std::vector<std::string> want = {"message \"SeledObjet\" has no receiver on Scripts",
                                               "message \"SetHnt\" has no receiver on UiPanel/Hud"};
        EXPECT_EQ(w.log.lines(), report ? want : std::vector<std::string>{}) << report;
    }
}

// Ray and pointer queries answer for the live, shown objects only, and where two are level
// the tree decides, not creation order.
TEST(Queries, FollowTheTreeThroughDestroysAndHiding) {
    World w;
    GameObject* front = w.Create("Front");
    GameObject* back = w.Create("Back");
    GameObject* row = w.Create("Row");
    auto box = [&](GameObject* parent, const char* name, glm::vec3 at) {
        GameObject* o = w.Create(name, parent);
        o->localPosition = at;
        o->AddComponent<engine::BoxCollider>()->size = glm::vec3(0.5f);
        return o;
    };
    // Two boxes in one place: the one made first sits later in the tree.
    GameObject* late = box(back, "Late", {0, 0, 0});
    GameObject* early = box(front, "Early", {0, 0, 0});
    // Along X: boxes to keep at even places, boxes of the row between them, made in turn.
    std::vector<GameObject*> kept;
    for (int i = 1; i <= 4; ++i) {
        kept.push_back(box(nullptr, "Keep", {2.0f * i, 0, 0}));
        box(row, "Drop", {2.0f * i + 1, 0, 0});
    }
    auto objects = [](const std::vector<engine::RaycastHit>& hits) {
        std::vector<GameObject*> out;
        for (const auto& h : hits) out.push_back(h.object);
        return out;
    };
    auto owners = [](const std::vector<engine::BoxCollider*>& boxes) {
        std::vector<GameObject*> out;
        for (auto* b : boxes) out.push_back(b->gameObject());
        return out;
    };
    const engine::Ray down{{0, 5, 0}, {0, -1, 0}}, along{{-5, 0, 0}, {1, 0, 0}};

    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(w, down, hit));
    EXPECT_EQ(hit.object, early);
    EXPECT_THAT(objects(engine::Physics::RaycastAll(w, down)), ElementsAre(early, late));
    EXPECT_THAT(owners(engine::Physics::OverlapSphere(w, {0, 0, 0}, 0.1f)), ElementsAre(early, late));
    EXPECT_EQ(engine::Physics::RaycastAll(w, along).size(), 10u);

    w.Destroy(row);
    EXPECT_EQ(engine::Physics::RaycastAll(w, along).size(), 10u);  // not before the frame ends
    w.Step(0.02f);
    kept[1]->SetActive(false);
    EXPECT_THAT(objects(engine::Physics::RaycastAll(w, along)), ElementsAre(early, late, kept[0], kept[2], kept[3]));
    w.DestroyImmediate(early);
    ASSERT_TRUE(engine::Physics::Raycast(w, down, hit));
    EXPECT_EQ(hit.object, late);

    // Buttons: of two at one place on one canvas, the later in the tree is on top.
    GameObject* canvas = w.Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* lower = w.Create("Lower", canvas);
    GameObject* upper = w.Create("Upper", canvas);
    auto button = [&](GameObject* parent) {
        return engine::MakeUI(w, parent, "Button", {0.5f, 0.5f}, {0, 0}, {100, 100})->AddComponent<engine::Button>();
    };
    engine::Button* onTop = button(upper);
    engine::Button* below = button(lower);
    const glm::vec2 centre{640, 360};
    EXPECT_EQ(w.ButtonAt(centre), onTop);
    EXPECT_TRUE(w.UIBlocks(centre));
    w.DestroyImmediate(upper);
    EXPECT_EQ(w.ButtonAt(centre), below);
    lower->SetActive(false);
    EXPECT_EQ(w.ButtonAt(centre), nullptr);
    EXPECT_FALSE(w.UIBlocks(centre));
}

// A ref to a destroyed object must not pass for the object made where it lay: the memory
// of a freed object is handed out again, and a stale pointer would read the new one.
TEST(WorldObjects, ARefToADestroyedObjectNeverFindsItsSuccessor) {
    World w;
    GameObject* first = w.Create("First");
    const ObjectRef firstRef = first;
    const void* firstAddress = first;
    w.Destroy(first);
    EXPECT_EQ(w.Get(firstRef), first);  // pending until the end of the frame
    w.Step(0.02f);
    EXPECT_EQ(w.Get(firstRef), nullptr);
    // Make objects until one takes the freed memory (the allocator usually gives it back at
    // once); whether or not it does, the old ref finds nothing and the new ones find theirs.
    bool reused = false;
    std::vector<ObjectRef> made;
    for (int i = 0; i < 64 && !reused; ++i) {
        GameObject* o = w.Create("Second" + std::to_string(i));
        made.push_back(o);
        reused = static_cast<const void*>(o) == firstAddress;
        EXPECT_NE(o->id(), firstRef.id());
    }
    EXPECT_FALSE(w.Alive(firstRef)) << (reused ? "memory was reused" : "memory not reused");
    for (size_t i = 0; i < made.size(); ++i) {
        ASSERT_NE(w.Get(made[i]), nullptr);
        EXPECT_EQ(w.Get(made[i])->name, "Second" + std::to_string(i));
    }
    EXPECT_FALSE(w.Alive(ObjectRef{}));
}

TEST(Queries, DrawListsHoldLiveComponentsInCreationOrderAndTheMainCameraIsFirstInTheTree) {
    World w;
    GameObject* rig = w.Create("Rig");
    GameObject* a = w.Create("A");
    auto* ra = a->AddComponent<engine::MeshRenderer>();
    GameObject* b = w.Create("B", rig);
    auto* rb = b->AddComponent<engine::MeshRenderer>();
    auto* light = b->AddComponent<engine::Light>();
    GameObject* c = w.Create("C");
    c->AddComponent<engine::Canvas>();
    auto* pr = c->AddComponent<engine::ParticleRenderer>();
    // Made first but deeper in the tree than the camera made after it.
    GameObject* inner = w.Create("Inner", rig);
    inner->tag = "MainCamera";
    auto* innerCam = inner->AddComponent<Camera>();
    GameObject* outer = w.Create("Outer");
    outer->tag = "MainCamera";
    auto* outerCam = outer->AddComponent<Camera>();
    w.Create("Look")->AddComponent<engine::SceneLook>();

    EXPECT_THAT(w.meshRenderers(), ElementsAre(ra, rb));
    EXPECT_THAT(w.particleRenderers(), ElementsAre(pr));
    EXPECT_THAT(w.lights(), ElementsAre(light));
    EXPECT_EQ(w.canvases().size(), 1u);
    EXPECT_EQ(w.looks().size(), 1u);
    EXPECT_THAT(w.cameras(), ElementsAre(innerCam, outerCam));
    EXPECT_EQ(Camera::main(w), innerCam) << "the rig comes first in the tree";
    rig->SetActive(false);
    EXPECT_EQ(Camera::main(w), outerCam) << "a hidden camera is not the main one";

    w.Destroy(rig);
    w.Step(0.02f);
    EXPECT_THAT(w.meshRenderers(), ElementsAre(ra));
    EXPECT_TRUE(w.lights().empty());
    EXPECT_THAT(w.cameras(), ElementsAre(outerCam));
    w.DestroyImmediate(c);
    EXPECT_TRUE(w.particleRenderers().empty());
    EXPECT_TRUE(w.canvases().empty());
}

}  // namespace
