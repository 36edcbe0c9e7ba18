// The keyboard's walk: the step toward a way over screen points, the reading order, and the
// UI focus over the top layer's controls.
#include "engine/KeyFocus.h"
#include "engine/UI.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Way;

TEST(KeyWalk, NearestTowardAWayAsSeenOnScreen) {
    // A plus of points round the middle, one far off to the upper right, and a point right
    // behind the middle one (a tile under another, drawn at the same place).
    const std::vector<glm::vec2> pts = {
        {100, 100},  // 0 middle
        {160, 100},  // 1 right
        {40, 100},   // 2 left
        {100, 170},  // 3 up
        {100, 30},   // 4 down
        {300, 300},  // 5 far upper right
        {100, 100},  // 6 right behind the middle
        {220, 110},  // 7 further right, a little up
    };
    struct Case {
        const char* name;
        int from;
        Way way;
        int want;
    };
    const Case cases[] = {
        {"right: the nearer of two on the row", 0, Way::Right, 1},
        {"left", 0, Way::Left, 2},
        {"up", 0, Way::Up, 3},
        {"down", 0, Way::Down, 4},
        {"from the right end: on along the row", 1, Way::Right, 7},
        {"nothing further right", 7, Way::Right, 5},
        {"up from the top: the far point is in the cone", 3, Way::Up, 5},
        {"nothing further down", 4, Way::Down, -1},
        {"a point at the same place is no step", 6, Way::Left, 2},
        {"from no point", 9, Way::Up, -1},
        {"from a negative index", -1, Way::Up, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::NearestToward(pts, c.from, c.way), c.want) << c.name;
}

TEST(KeyWalk, OutsideTheConeOnlyWhenNothingIsInIt) {
    // Only points well off to the side: the nearest of them in that half still answers, and
    // one in the cone wins over a nearer one outside it.
    const std::vector<glm::vec2> side = {{0, 0}, {20, 200}, {30, 300}};
    EXPECT_EQ(engine::NearestToward(side, 0, Way::Right), 1);
    const std::vector<glm::vec2> both = {{0, 0}, {20, 100}, {200, 150}};
    EXPECT_EQ(engine::NearestToward(both, 0, Way::Right), 2);
    // Equal scores go to the lower index.
    const std::vector<glm::vec2> tie = {{0, 0}, {50, 10}, {50, -10}};
    EXPECT_EQ(engine::NearestToward(tie, 0, Way::Right), 1);
}

TEST(KeyWalk, ReadingOrderRowsFromTheTopLeftToRight) {
    // Two rows whose boxes differ a little in height and place, given out of order.
    const std::vector<engine::Rect> boxes = {
        {300, 500, 100, 40},  // 0 top row, right
        {10, 100, 100, 60},   // 1 bottom row, left
        {20, 508, 100, 50},   // 2 top row, left (a little higher and taller)
        {400, 90, 80, 40},    // 3 bottom row, right
        {150, 300, 80, 40},   // 4 a row of its own
    };
    EXPECT_EQ(engine::ReadingOrder(boxes), (std::vector<int>{2, 0, 4, 1, 3}));
    EXPECT_TRUE(engine::ReadingOrder(std::vector<engine::Rect>{}).empty());
}

struct Screen {
    engine::World w;
    std::vector<std::string> clicked;
    Screen() { w.screenSize = {1280, 720}; }
    engine::GameObject* Canvas(int order, bool walk = true) {
        engine::GameObject* o = w.Create("Canvas" + std::to_string(order));
        auto* c = o->AddComponent<engine::Canvas>();
        c->sortOrder = order;
        c->keyWalk = walk;
        return o;
    }
    engine::GameObject* Button(engine::GameObject* parent, const std::string& name, glm::vec2 offset) {
        engine::GameObject* o = engine::MakeUI(w, parent, name, {0.5f, 0.5f}, offset, {120, 60});
        o->AddComponent<engine::Button>()->onClick = [this, name] { clicked.push_back(name); };
        engine::MakeUI(w, o, "Caption", {0.5f, 0.5f}, {0, 0}, {100, 40})->AddComponent<engine::Text>()->text = name;
        return o;
    }
    // A full-screen backdrop that takes every tap, as a dialog's does.
    engine::GameObject* Backdrop(engine::GameObject* parent, bool pressable) {
        engine::GameObject* o = engine::MakeUI(w, parent, "Backdrop", {0.5f, 0.5f}, {0, 0}, {0, 0});
        o->GetComponent<engine::UIRect>()->stretch = true;
        o->AddComponent<engine::Image>()->raycastTarget = true;
        if (pressable) o->AddComponent<engine::Button>()->onClick = [this] { clicked.push_back("Backdrop"); };
        return o;
    }
    void Key(const std::string& k, bool shift = false) {
        if (shift) w.input.SetKey("Left Shift", true);
        w.input.SetKey(k, true);
        if (k == "Space") w.input.AddText(" ");  // as SDL's text input and the browser send it
        w.Step(1.0f / 60);
        w.input.SetKey(k, false);
        if (shift) w.input.SetKey("Left Shift", false);
        w.Step(1.0f / 60);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) w.Step(1.0f / 60);
    }
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) w.Step(dt);
    }
    std::string Focused() {
        engine::Button* b = w.keyFocus.Focused(w);
        return b ? b->gameObject()->name : "none";
    }
};

TEST(KeyFocus, ArrowsAndTabWalkAndReturnPresses) {
    Screen s;
    s.w.announcer.Capture(true);
    engine::GameObject* page = s.Canvas(0);
    s.Button(page, "Left", {-200, 0});
    s.Button(page, "Middle", {0, 0});
    s.Button(page, "Right", {200, 0});
    s.Button(page, "Below", {0, -150});
    EXPECT_EQ(s.Focused(), "none");
    // The first key shows where the focus is, on the first control in reading order.
    s.Key("Down");
    EXPECT_EQ(s.Focused(), "Left");
    s.Key("Right");
    EXPECT_EQ(s.Focused(), "Middle");
    s.Key("Down");
    EXPECT_EQ(s.Focused(), "Below");
    s.Key("Tab");
    EXPECT_EQ(s.Focused(), "Left");  // round again from the last
    s.Key("Tab", true);
    EXPECT_EQ(s.Focused(), "Below");
    s.Key("Up");
    s.Key("Return");
    EXPECT_EQ(s.clicked, (std::vector<std::string>{"Middle"}));
    s.Key("Space");
    EXPECT_EQ(s.clicked.size(), 2u);
    // With an entry field open the same Space is a letter for the field.
    s.w.input.textEntryOpen = true;
    s.Key("Space");
    s.w.input.textEntryOpen = false;
    EXPECT_EQ(s.clicked.size(), 2u);
    // Alt+Return is the window's full screen, not a press.
    s.w.input.SetKey("Left Alt", true);
    s.Key("Return");
    s.w.input.SetKey("Left Alt", false);
    EXPECT_EQ(s.clicked.size(), 2u);
    // A pointer press hides the ring; Return then presses nothing.
    s.w.input.SetPointer({5, 5});
    s.w.input.SetButton(0, true);
    s.w.Step(1.0f / 60);
    s.w.input.SetButton(0, false);
    s.w.Step(1.0f / 60);
    EXPECT_EQ(s.Focused(), "none");
    s.Key("Return");
    EXPECT_EQ(s.clicked.size(), 2u);
    // Each place the ring went was said, a press is not.
    EXPECT_EQ(s.w.announcer.said(), (std::vector<std::string>{"Left", "Middle", "Below", "Left", "Below", "Middle"}));
}

TEST(KeyFocus, KeysItActsOnAreNotSeenBehindIt) {
    Screen s;
    s.Button(s.Canvas(0), "Only", {0, 0});
    bool downSeen = false, anySeen = false;
    struct Reader : engine::Component {
        bool* down;
        bool* any;
        void Update() override {
            *down = *down || world().input.GetKeyDown("Return");
            *any = *any || world().input.AnyKeyDown();
        }
    };
    auto* r = s.w.Create("Reader")->AddComponent<Reader>();
    r->down = &downSeen;
    r->any = &anySeen;
    // Hidden ring: Return is left to the screen.
    s.Key("Return");
    EXPECT_TRUE(downSeen);
    downSeen = anySeen = false;
    s.Key("Tab");
    s.Key("Return");
    EXPECT_FALSE(downSeen);
    EXPECT_TRUE(anySeen);  // a key was still pressed: idle timers must see it
    EXPECT_EQ(s.clicked.size(), 1u);
}

TEST(KeyFocus, ADialogHoldsTheWalkAndAHudIsNotWalked) {
    Screen s;
    engine::GameObject* hud = s.Canvas(0, false);
    s.Button(hud, "HudButton", {0, 200});
    // No dialog: a canvas that says no is not walked at all.
    EXPECT_TRUE(s.w.keyFocus.Walkable(s.w).empty());
    engine::GameObject* page = s.Canvas(0);
    s.Button(page, "PageButton", {0, 0});
    engine::GameObject* dialog = s.Canvas(9, false);
    s.Backdrop(dialog, true);
    s.Button(dialog, "Resume", {-100, 0});
    s.Button(dialog, "Menu", {100, 0});
    std::vector<std::string> names;
    for (engine::Button* b : s.w.keyFocus.Walkable(s.w)) names.push_back(b->gameObject()->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Resume", "Menu"}));
    // A layer with nothing over it to press is pressed itself (help closed by any tap).
    dialog->SetActive(false);
    engine::GameObject* help = s.Canvas(5);
    s.Backdrop(help, true);
    names.clear();
    for (engine::Button* b : s.w.keyFocus.Walkable(s.w)) names.push_back(b->gameObject()->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Backdrop"}));
    s.Key("Tab");
    s.Key("Return");
    EXPECT_EQ(s.clicked, (std::vector<std::string>{"Backdrop"}));
}

TEST(KeyFocus, AFocusWhoseControlWentMovesToTheNewPage) {
    Screen s;
    engine::GameObject* canvas = s.Canvas(0);
    engine::GameObject* first = engine::MakeUI(s.w, canvas, "First", {0.5f, 0.5f}, {0, 0}, {0, 0});
    engine::GameObject* second = engine::MakeUI(s.w, canvas, "Second", {0.5f, 0.5f}, {0, 0}, {0, 0});
    first->GetComponent<engine::UIRect>()->stretch = second->GetComponent<engine::UIRect>()->stretch = true;
    s.Button(first, "Go", {0, 100});
    engine::GameObject* back = s.Button(second, "Back", {0, -100});
    s.Button(second, "Other", {0, -200});
    second->SetActive(false);
    back->GetComponent<engine::Button>()->onClick = [&] {
        first->SetActive(true);
        second->SetActive(false);
    };
    s.w.Find("Canvas0/First/Go")->GetComponent<engine::Button>()->onClick = [&] {
        first->SetActive(false);
        second->SetActive(true);
    };
    s.Key("Tab");
    EXPECT_EQ(s.Focused(), "Go");
    s.Key("Return");
    // The focus's control went with its page: within a tenth of a second the ring goes to
    // the new page's first (at 20 frames a second as at 60), and the next key moves on from there.
    s.Frames(3, 1.0f / 20);
    EXPECT_EQ(s.Focused(), "Back");
    s.Key("Down");
    EXPECT_EQ(s.Focused(), "Other");
    engine::Ring ring;
    ASSERT_TRUE(s.w.keyFocus.RingFor(s.w, ring));
    EXPECT_FLOAT_EQ(ring.box.w, 120.0f);
    s.Key("Up");
    s.Key("Return");
    s.Frames(6);
    EXPECT_EQ(s.Focused(), "Go");
}

}  // namespace
