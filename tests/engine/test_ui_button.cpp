// Buttons: a click is a press and a release over the same button.
#include "engine/UI.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Button;
using engine::GameObject;
using engine::World;

const glm::vec2 kOnButton{640, 360};
const glm::vec2 kBeside{900, 360};

struct Ui {
    World w;
    GameObject* canvas = nullptr;
    Ui() {
        w.screenSize = {1280, 720};
        canvas = w.Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    Button* AddButton(GameObject* parent, const char* name, int* clicks) {
        GameObject* o = engine::MakeUI(w, parent, name, {0.5f, 0.5f}, {0, 0}, {200, 80});
        auto* b = o->AddComponent<Button>();
        b->onClick = [clicks] { ++*clicks; };
        return b;
    }
    void Press(glm::vec2 at) {
        w.input.SetPointer(at);
        w.input.SetButton(0, true);
        w.Step(1.0f / 60);
    }
    void Release(glm::vec2 at) {
        w.input.SetPointer(at);
        w.input.SetButton(0, false);
        w.Step(1.0f / 60);
    }
    void Touches(std::vector<engine::Touch> t) {
        w.input.SetTouches(std::move(t));
        w.Step(1.0f / 60);
    }
};

TEST(Button, ClickNeedsPressAndReleaseOverTheSameButton) {
    struct Case {
        const char* name;
        glm::vec2 press, release;
        bool interactable;
        int clicks;
    };
    const Case cases[] = {
        {"press and release over it", kOnButton, kOnButton + glm::vec2(90, 30), true, 1},
        {"released beside it", kOnButton, kBeside, true, 0},
        {"pressed beside it", kBeside, kOnButton, true, 0},
        {"not interactable", kOnButton, kOnButton, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ui ui;
        int clicks = 0;
        Button* b = ui.AddButton(ui.canvas, "OK", &clicks);
        b->interactable = c.interactable;
        ui.Press(c.press);
        // The game's own pointer handling sees the same press.
        EXPECT_TRUE(ui.w.input.GetMouseButtonDown(0));
        EXPECT_EQ(clicks, 0);
        ui.Release(c.release);
        EXPECT_TRUE(ui.w.input.GetMouseButtonUp(0));
        EXPECT_FALSE(b->pressed);
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST(Button, TopmostButtonTakesTheClickAndHiddenOnesNone) {
    Ui ui;
    int under = 0, over = 0, front = 0;
    ui.AddButton(ui.canvas, "Under", &under);
    ui.AddButton(ui.canvas, "Over", &over);  // later in the tree: drawn on top
    ui.Press(kOnButton);
    ui.Release(kOnButton);
    EXPECT_EQ(under, 0);
    EXPECT_EQ(over, 1);

    // A canvas with a higher sort order is on top whatever the tree order.
    GameObject* dialog = ui.w.Create("Dialog");
    dialog->AddComponent<engine::Canvas>()->sortOrder = 5;
    ui.AddButton(dialog, "Front", &front);
    GameObject* back = ui.w.Create("Back");
    back->AddComponent<engine::Canvas>()->sortOrder = 1;
    int backClicks = 0;
    ui.AddButton(back, "Late", &backClicks);
    ui.Press(kOnButton);
    ui.Release(kOnButton);
    EXPECT_EQ(front, 1);
    EXPECT_EQ(backClicks, 0);

    dialog->SetActive(false);
    back->SetActive(false);
    ui.w.Find("Canvas/Over")->SetActive(false);
    ui.Press(kOnButton);
    ui.Release(kOnButton);
    EXPECT_EQ(under, 1);
    EXPECT_EQ(front, 1);
    EXPECT_TRUE(ui.w.UIBlocks(kOnButton));
    EXPECT_FALSE(ui.w.UIBlocks(kBeside));
}

TEST(Button, FirstFingerTapsButtonsWithoutAMouseClick) {
    using engine::Touch;
    struct Case {
        const char* name;
        std::vector<std::vector<Touch>> frames;  // the fingers down in each frame
        int clicks;
    };
    const Case cases[] = {
        {"tap on it", {{{3, kOnButton}}, {{3, kOnButton + glm::vec2(20, 10)}}, {}}, 1},
        {"slid off before lifting", {{{3, kOnButton}}, {{3, kBeside}}, {}}, 0},
        {"landed beside, slid on", {{{3, kBeside}}, {{3, kOnButton}}, {}}, 0},
        // The first finger of a pinch lifts over the button while the second stays: still a tap
        // of the first; the second one, landing on a busy screen, never presses anything.
        {"second finger", {{{1, kBeside}}, {{1, kBeside}, {2, kOnButton}}, {{2, kOnButton}}, {}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ui ui;
        int clicks = 0;
        Button* b = ui.AddButton(ui.canvas, "OK", &clicks);
        for (const auto& fingers : c.frames) {
            ui.Touches(fingers);
            // Touches stay touches: no mouse button goes down for them.
            EXPECT_FALSE(ui.w.input.GetMouseButtonDown(0));
            EXPECT_FALSE(ui.w.input.GetMouseButtonUp(0));
        }
        EXPECT_FALSE(b->pressed);
        EXPECT_EQ(clicks, c.clicks);
    }
}

}  // namespace

// The scene behind the UI asks whether a press is the UI's: it is when it went down on a
// shown button (enabled or not) or a tap-taking image, until the next press.
TEST(Button, APressKnowsWhetherItBeganOnTheUI) {
    struct Case {
        const char* name;
        bool buttonShown, interactable, panelTakesTaps;
        glm::vec2 press;
        bool onUI;
    };
    const Case cases[] = {
        {"on a button", true, true, false, kOnButton, true},
        {"on a disabled button", true, false, false, kOnButton, true},
        {"on a hidden button", false, true, false, kOnButton, false},
        {"beside it", true, true, false, kBeside, false},
        {"on a panel that takes taps", true, true, true, kBeside, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ui ui;
        int clicks = 0;
        Button* b = ui.AddButton(ui.canvas, "B", &clicks);
        b->interactable = c.interactable;
        b->gameObject()->SetActive(c.buttonShown);
        GameObject* panel = engine::MakeUI(ui.w, ui.canvas, "Panel", {0.5f, 0.5f}, {260, 0}, {100, 100});
        panel->AddComponent<engine::Image>()->raycastTarget = c.panelTakesTaps;
        ui.Press(c.press);
        EXPECT_EQ(ui.w.PointerPressOnUI(), c.onUI);
        ui.Release(kBeside + glm::vec2(200, 200));
        EXPECT_EQ(ui.w.PointerPressOnUI(), c.onUI) << "through the release";
        ui.Press(kBeside + glm::vec2(200, 200));
        EXPECT_FALSE(ui.w.PointerPressOnUI()) << "the next press on nothing";
    }
}
