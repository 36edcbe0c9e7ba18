// The list of what a screen shows, as `ui FILE` and the browser's hook write it: boxes from
// the top left, what can be pressed, the drawn text size, and nothing that is not drawn.
#include "app/UiList.h"

#include "engine/UI.h"
#include "engine/UiKit.h"

#include <gtest/gtest.h>

namespace {

TEST(UiList, ListsWhatIsDrawnFromTheTopLeftInTheUnitAsked) {
    engine::World w;
    w.screenSize = {800, 400};
    engine::GameObject* canvas = w.Create("Canvas");
    canvas->AddComponent<engine::Canvas>()->referenceHeight = 200.0f;  // 2 screen pixels a unit
    engine::MakeButton(w, canvas, "Go", {0, 1}, {10, -20}, {50, 30}, "", glm::vec4(1), 0, [] {}, {0, 1});
    engine::MakeText(w, canvas, "Say \"hi\"", {0.5f, 0.5f}, {0, 0}, {100, 20}, "hello", 12);
    engine::MakePanel(w, canvas, "Clear", {0.5f, 0.5f}, {0, 0}, {10, 10}, "", glm::vec4(0));
    engine::SwallowTaps(engine::MakePanel(w, canvas, "Dim", {0.5f, 0.5f}, {0, 0}, {10, 10}, "", glm::vec4(0)));
    engine::MakePanel(w, canvas, "Hidden", {0.5f, 0.5f}, {0, 0}, {10, 10}, "", glm::vec4(1))->SetActive(false);
    w.Create("NotOnACanvas")->AddComponent<engine::UIRect>();

    const std::vector<app::UiBox> boxes = app::ShownUi(w);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].path, "Canvas/Go");
    EXPECT_TRUE(boxes[0].pressable);
    EXPECT_FLOAT_EQ(boxes[0].x, 20.0f);
    EXPECT_FLOAT_EQ(boxes[0].y, 40.0f);
    EXPECT_FLOAT_EQ(boxes[0].w, 100.0f);
    EXPECT_FLOAT_EQ(boxes[0].h, 60.0f);
    EXPECT_LT(boxes[0].textPx, 0.0f);
    EXPECT_FALSE(boxes[1].pressable);
    EXPECT_FLOAT_EQ(boxes[1].textPx, 24.0f);

    EXPECT_EQ(app::UiJson(boxes, 2.0f),
              "[\n  {\"path\": \"Canvas/Go\", \"x\": 10.00, \"y\": 20.00, \"w\": 50.00, \"h\": 30.00, \"pressable\": true, "
              "\"text_px\": null, \"name\": \"\"},\n  {\"path\": \"Canvas/Say \\\"hi\\\"\", \"x\": 150.00, \"y\": 90.00, \"w\": 100.00, "
              "\"h\": 20.00, \"pressable\": false, \"text_px\": 12.00}\n]\n");
    EXPECT_EQ(app::UiJson({}, 1.0f), "[]\n");
}

// A screen reader names a control by what a sighted player reads on it: its shown words, in
// tree order, or the name the scene gave a control whose picture says it.
TEST(UiList, NamesEachPressableControlByItsShownWords) {
    engine::World w;
    w.screenSize = {800, 400};
    engine::GameObject* canvas = w.Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* play = engine::MakeButton(w, canvas, "Play", {0.5f, 0.5f}, {0, 0}, {80, 40}, "", glm::vec4(1), 0, [] {});
    engine::MakeText(w, play, "Label", {0.5f, 0.5f}, {0, 0}, {80, 20}, "Easy", 20);
    engine::MakeText(w, play, "Detail", {0.5f, 0.5f}, {0, 0}, {80, 20}, "140 levels", 12);
    engine::MakeText(w, play, "Off", {0.5f, 0.5f}, {0, 0}, {80, 20}, "locked", 12)->SetActive(false);
    engine::MakeText(w, play, "Clear", {0.5f, 0.5f}, {0, 0}, {80, 20}, "a", 12)->GetComponent<engine::Text>()->color.a = 0;
    engine::GameObject* help = engine::MakeButton(w, canvas, "Help", {0, 1}, {40, -40}, {40, 40}, "", glm::vec4(1), 0, [] {});
    engine::MakeText(w, help, "Label", {0.5f, 0.5f}, {0, 0}, {40, 40}, "?", 20);
    help->GetComponent<engine::Button>()->spokenName = "How to play";
    // A level cell: its words are the cell's, its button a bare layer over it.
    engine::GameObject* cell = engine::MakePanel(w, canvas, "Cell", {0.5f, 0.5f}, {0, -100}, {60, 60}, "", glm::vec4(1));
    engine::MakeText(w, cell, "Number", {0.5f, 0.5f}, {0, 0}, {60, 30}, "7", 20);
    engine::AddButton(engine::MakeFill(w, cell, "Button"), [] {});

    std::vector<std::string> names;
    for (const app::UiBox& b : app::ShownUi(w))
        if (b.pressable) names.push_back(b.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Easy 140 levels", "How to play", "7"}));
    EXPECT_NE(app::UiJson(app::ShownUi(w), 1.0f).find("\"name\": \"How to play\""), std::string::npos);

    // A page over the screen takes its taps: only its own controls are offered to a screen
    // reader, the covered ones are not.
    auto offered = [&] {
        std::vector<std::string> n;
        for (const app::UiBox& b : app::ControlsToName(w)) n.push_back(b.name);
        return n;
    };
    EXPECT_EQ(offered(), names);
    engine::GameObject* over = w.Create("Over");
    over->AddComponent<engine::Canvas>()->sortOrder = 5;
    engine::SwallowTaps(engine::Stretch(engine::MakePanel(w, over, "Dim", {0.5f, 0.5f}, {0, 0}, {0, 0}, "", glm::vec4(0, 0, 0, 0.5f))));
    engine::GameObject* done = engine::MakeButton(w, over, "Done", {0.5f, 0.5f}, {0, 100}, {80, 40}, "", glm::vec4(1), 0, [] {});
    engine::MakeText(w, done, "Label", {0.5f, 0.5f}, {0, 0}, {80, 20}, "Done", 20);
    EXPECT_EQ(offered(), (std::vector<std::string>{"Done"}));
}

}  // namespace
