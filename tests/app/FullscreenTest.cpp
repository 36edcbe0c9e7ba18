// The fullscreen switch: which keys ask for it, and the stored choice.
#include "app/Fullscreen.h"
#include "state/SavedKeys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Fullscreen, F11OrAltEnterToggles) {
    const struct {
        std::vector<const char*> held;  // down before this frame
        const char* pressed;            // goes down this frame
        bool toggles;
    } cases[] = {
        {{}, "F11", true},
        {{"Left Alt"}, "Return", true},
        {{"Right Alt"}, "Keypad Enter", true},
        {{}, "Return", false},  // Enter alone belongs to the game
        {{"Left Alt"}, "Tab", false},
        {{"Left Ctrl"}, "Return", false},
    };
    for (const auto& c : cases) {
        engine::Input in;
        for (const char* k : c.held) in.SetKey(k, true);
        in.BeginFrame();
        in.SetKey(c.pressed, true);
        in.BeginFrame();
        EXPECT_EQ(app::FullscreenToggleAsked(in), c.toggles) << c.pressed;
        in.BeginFrame();  // held on: no second toggle
        EXPECT_FALSE(app::FullscreenToggleAsked(in)) << c.pressed;
    }
}

TEST(Fullscreen, TheChoiceIsStored) {
    engine::MemorySettings s;
    EXPECT_FALSE(app::StoredFullscreen(s));  // a fresh installation opens a window
    app::StoreFullscreen(s, true);
    EXPECT_EQ(s.GetInt(keys::Fullscreen()), 1);
    EXPECT_TRUE(app::StoredFullscreen(s));
    app::StoreFullscreen(s, false);
    EXPECT_FALSE(app::StoredFullscreen(s));
    s.SetInt(keys::Fullscreen(), 7);  // a damaged value opens a window
    EXPECT_FALSE(app::StoredFullscreen(s));
}

TEST(WindowPlace, TheWindowIsStoredAndOnlyASizeAWindowCanHaveIsTaken) {
    engine::MemorySettings s;
    app::WindowPlace p;
    EXPECT_FALSE(app::StoredWindow(s, p));  // a fresh installation opens the default window
    app::StoreWindow(s, {-40, 30, 1024, 600});  // a left edge off the first screen is a place too
    ASSERT_TRUE(app::StoredWindow(s, p));
    EXPECT_EQ(p.x, -40);
    EXPECT_EQ(p.y, 30);
    EXPECT_EQ(p.width, 1024);
    EXPECT_EQ(p.height, 600);
    const struct {
        const char* key;
        int value;
    } damaged[] = {{"WindowWidth", 15}, {"WindowHeight", 8193}, {"WindowX", 2000000}, {"WindowY", -2000000}};
    for (const auto& d : damaged) {
        app::StoreWindow(s, {10, 10, 800, 600});
        s.SetInt(d.key, d.value);
        EXPECT_FALSE(app::StoredWindow(s, p)) << d.key << " " << d.value;
    }
}

}  // namespace
