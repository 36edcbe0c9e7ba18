// The settings page's table, how a stored value reads and steps, and its layout on the
// screens a player has.
#include "state/SettingsPage.h"

#include "engine/Settings.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "state/CrossScene.h"
#include "state/SavedKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using settingspage::Row;

// Every row stores under a key of the store's table, once, and a value none of its choices
// has reads as its fallback.
TEST(SettingsPage, EveryRowIsAStoredKeyReadAsTheTableSays) {
    std::set<std::string> tableKeys, seen;
    for (const keys::KeyInfo& k : keys::Table()) tableKeys.insert(k.pattern);
    for (const Row& r : settingspage::Rows()) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(tableKeys.count(r.key())) << r.key() << " is not in the store's table";
        EXPECT_TRUE(seen.insert(r.key()).second) << "two rows store " << r.key();
        ASSERT_LT(r.fallback, r.choices.size());
    }
    struct Case { const char* row; int stored; int readAs; };
    const Case cases[] = {
        {"Sound", 0, 0}, {"Sound", 1, 1}, {"Sound", 7, 0},  // only exactly 1 is off
        {"FreeTiles", 1, 1}, {"FreeTiles", -3, 0},
        {"IndexMarks", 1, 1}, {"IndexMarks", 2, 0},
        {"HighContrast", 0, 0}, {"HighContrast", 1, 1},
        {"ReducedMotion", -1, -1}, {"ReducedMotion", 0, 0}, {"ReducedMotion", 1, 1}, {"ReducedMotion", 9, -1},
        {"UiScale", 125, 125}, {"UiScale", 150, 150}, {"UiScale", 0, 100}, {"UiScale", 130, 100},
    };
    for (const Case& c : cases) {
        const Row* r = settingspage::RowNamed(c.row);
        ASSERT_NE(r, nullptr) << c.row;
        EXPECT_EQ(r->choices[settingspage::ChoiceOf(*r, c.stored)].value, c.readAs) << c.row << " stored " << c.stored;
    }
}

// A tap steps to the next choice and stores it at once, round to the first after the last;
// the sound also reaches the play screen's cross-scene switch.
TEST(SettingsPage, ATapStoresTheNextChoiceAtOnce) {
    engine::World w;
    w.SetSettings(std::make_unique<engine::MemorySettings>());
    const Row& scale = *settingspage::RowNamed("UiScale");
    std::vector<int> stored;
    for (int i = 0; i < 4; ++i) stored.push_back(settingspage::StepOn(w, scale).value);
    EXPECT_EQ(stored, (std::vector<int>{125, 150, 100, 125}));
    EXPECT_EQ(w.settings().GetInt(keys::UiScale()), 125);

    // A fresh store has no motion choice: it reads as the system's, and the next is On.
    const Row& motion = *settingspage::RowNamed("ReducedMotion");
    EXPECT_EQ(settingspage::Stored(w.settings(), motion), -1);
    EXPECT_EQ(settingspage::StepOn(w, motion).value, 1);
    EXPECT_TRUE(w.comfort.reducedMotion) << "the world's comfort follows the page at once";

    MenuScriptState::SelSound = true;
    settingspage::StepOn(w, *settingspage::RowNamed("Sound"));
    EXPECT_EQ(w.settings().GetInt(keys::SelSound()), 1);
    EXPECT_FALSE(MenuScriptState::SelSound);
}

engine::Rect Box(engine::World& w, const std::string& path) {
    engine::GameObject* o = w.Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->GetComponent<engine::UIRect>()->ScreenRect() : engine::Rect{};
}
bool Inside(const engine::Rect& in, const engine::Rect& out) {
    return in.x >= out.x - 0.5f && in.y >= out.y - 0.5f && in.x + in.w <= out.x + out.w + 0.5f &&
           in.y + in.h <= out.y + out.h + 0.5f;
}
bool Apart(const engine::Rect& a, const engine::Rect& b) {
    return a.x + a.w <= b.x + 0.5f || b.x + b.w <= a.x + 0.5f || a.y + a.h <= b.y + 0.5f || b.y + b.h <= a.y + 0.5f;
}

// On a desktop window and on phones held either way, at the pixel ratios phones have, the
// card is on screen, every row and the Done button lie inside it apart from each other, and
// each row's caption and choice inside their row, apart.
TEST(SettingsPage, TheCardHoldsEveryRowOnEveryScreen) {
    struct Screen { glm::ivec2 css; float dpr; };
    const Screen screens[] = {{{1280, 720}, 1}, {{720, 1280}, 1}, {{390, 844}, 3}, {{844, 390}, 3}, {{320, 568}, 2},
                              {{568, 320}, 2}, {{820, 1180}, 2}};
    for (const Screen& s : screens) {
        SCOPED_TRACE(std::to_string(s.css.x) + "x" + std::to_string(s.css.y) + " @" + std::to_string(s.dpr));
        engine::World w;
        w.SetSettings(std::make_unique<engine::MemorySettings>());
        w.screenSize = glm::ivec2(glm::vec2(s.css) * s.dpr);
        w.dpiScale = s.dpr;
        settingspage::Page* page = settingspage::BuildPage(w, nullptr, 5);
        page->Open();
        for (int i = 0; i < 3; ++i) w.Step(1.0f / 60.0f);
        const engine::Rect screen{0, 0, static_cast<float>(w.screenSize.x), static_cast<float>(w.screenSize.y)};
        const std::string card = "SettingsPage/Canvas/Card";
        EXPECT_TRUE(Inside(Box(w, card), screen));
        std::vector<std::pair<std::string, engine::Rect>> parts = {{"Done", Box(w, card + "/PbSettingsDone")},
                                                                   {"Title", Box(w, card + "/Title")}};
        for (const Row& r : settingspage::Rows()) {
            const std::string row = card + "/Row" + r.name;
            parts.push_back({r.name, Box(w, row)});
            EXPECT_TRUE(Inside(Box(w, row + "/Caption"), Box(w, row))) << r.name;
            EXPECT_TRUE(Inside(Box(w, row + "/Choice"), Box(w, row))) << r.name;
            EXPECT_TRUE(Apart(Box(w, row + "/Caption"), Box(w, row + "/Choice"))) << r.name;
            EXPECT_GE(Box(w, row + "/Choice").h / s.dpr, 44.0f - 0.01f) << r.name << " is smaller than a thumb";
        }
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_TRUE(Inside(parts[i].second, Box(w, card))) << parts[i].first;
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_TRUE(Apart(parts[i].second, parts[j].second)) << parts[i].first << " meets " << parts[j].first;
        }
    }
}

}  // namespace
