// The UI kit the scenes are built with: faces that fall back to colours, the layer that
// takes every tap, and the wide-screen inset.
#include <gtest/gtest.h>

#include "engine/UiKit.h"
#include "engine/World.h"

namespace {

using engine::GameObject;
using engine::World;

const glm::vec4 kRed{0.8f, 0.1f, 0.1f, 0.9f};

TEST(UiKit, AFaceIsThePictureUntintedOrElseTheColour) {
    World w;
    w.screenSize = {1280, 720};
    w.resources.AddPicture("Art/panel");
    GameObject* canvas = w.Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    struct Case {
        const char* picture;
        bool drawn;
    } cases[] = {{"Art/panel", true}, {"Art/missing", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        GameObject* o =
            engine::MakeButton(w, canvas, "B", {0, 1}, {10, -10}, {80, 40}, c.picture, kRed, 12, nullptr, {0, 1});
        auto* img = o->GetComponent<engine::Image>();
        ASSERT_NE(img, nullptr);
        ASSERT_NE(o->GetComponent<engine::Button>(), nullptr);
        EXPECT_EQ(img->picture != nullptr, c.drawn);
        EXPECT_EQ(img->color, c.drawn ? glm::vec4(1.0f) : kRed);
        EXPECT_EQ(img->cornerRadius, 12.0f);
        // The pivot comes last and places the rectangle by its top-left corner.
        engine::Rect r = o->GetComponent<engine::UIRect>()->ScreenRect();
        EXPECT_FLOAT_EQ(r.x, 10.0f);
        EXPECT_FLOAT_EQ(r.y + r.h, 710.0f);
    }

    // A stand-in keeps its colour when the art has no picture for it.
    GameObject* plain = engine::MakePanel(w, canvas, "P", {0.5f, 0.5f}, {0, 0}, {10, 10}, "", kRed);
    EXPECT_FALSE(engine::UsePicture(w, plain, "Art/missing"));
    EXPECT_EQ(plain->GetComponent<engine::Image>()->color, kRed);
    EXPECT_TRUE(engine::UsePicture(w, plain, "Art/panel"));
    EXPECT_EQ(plain->GetComponent<engine::Image>()->color, glm::vec4(1.0f));
}

// A press on a button under the layer does nothing, one on a button drawn above it works,
// and the board's own pointer handling is told the UI has the press.
TEST(UiKit, ASwallowingLayerTakesTheTapsMeantForWhatLiesUnder) {
    World w;
    w.screenSize = {1280, 720};
    int under = 0, over = 0;
    GameObject* hud = w.Create("Hud");
    hud->AddComponent<engine::Canvas>();
    engine::MakeButton(w, hud, "Under", {0.5f, 0.5f}, {0, 0}, {200, 80}, "", kRed, 0, [&] { ++under; });
    GameObject* dialog = w.Create("Dialog");
    dialog->AddComponent<engine::Canvas>()->sortOrder = 10;
    GameObject* dim = engine::Stretch(engine::MakePanel(w, dialog, "Dim", {0.5f, 0.5f}, {0, 0}, {0, 0}, "", kRed));
    engine::SwallowTaps(dim);
    engine::MakeButton(w, dialog, "Over", {0.5f, 0.5f}, {0, -200}, {200, 80}, "", kRed, 0, [&] { ++over; });

    auto tap = [&](glm::vec2 at) {
        w.input.SetPointer(at);
        w.input.SetButton(0, true);
        w.Step(1.0f / 60);
        w.input.SetButton(0, false);
        w.Step(1.0f / 60);
    };
    tap({640, 360});
    EXPECT_EQ(under, 0);
    EXPECT_TRUE(w.UIBlocks({640, 360}));
    EXPECT_TRUE(w.UIBlocks({5, 5}));
    tap({640, 160});
    EXPECT_EQ(over, 1);

    // The layer does not light up under the finger.
    auto* b = dim->GetComponent<engine::Button>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->pressedColor, b->normalColor);

    dialog->SetActive(false);
    tap({640, 360});
    EXPECT_EQ(under, 1);
}

TEST(UiKit, OnlyVeryWideScreensTakeTheSideInset) {
    struct Case {
        int width, height, inset;
    } cases[] = {
        {2436, 1125, 87},  // 2.17: the inset's own screen
        {2340, 1080, 83},  // in proportion, rounded down
        {2388, 1200, 85},  // 1.99 exactly
        {2387, 1200, 0},   // just under
        {1920, 1080, 0},   // 16:9
        {1125, 2436, 0},   // the tall phone upright
    };
    for (const Case& c : cases) {
        float ratio = static_cast<float>(c.width) / static_cast<float>(c.height);
        EXPECT_EQ(engine::WideScreenInset(ratio, c.width), c.inset) << c.width << "x" << c.height;
    }
    EXPECT_EQ(engine::WideScreenInset(2.5f, 0), 0);
    // Far past any screen, the product does not overflow.
    EXPECT_EQ(engine::WideScreenInset(3.0f, 2000000000), 71428571);
}

}  // namespace
