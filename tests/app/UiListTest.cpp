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
              "\"text_px\": null},\n  {\"path\": \"Canvas/Say \\\"hi\\\"\", \"x\": 150.00, \"y\": 90.00, \"w\": 100.00, "
              "\"h\": 20.00, \"pressable\": false, \"text_px\": 12.00}\n]\n");
    EXPECT_EQ(app::UiJson({}, 1.0f), "[]\n");
}

}  // namespace
