// The settings page's looks and motion as the game reads them (state/Comfort.h).
#include "state/Comfort.h"

#include "engine/Settings.h"
#include "engine/World.h"
#include "state/SavedKeys.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// The motion choice: missing or -1 (or any odd value) follows the system; 0 and 1 are the
// player's and win over it. The other two are on at exactly 1.
TEST(Comfort, TheStoredChoicesAndTheSystemsWish) {
    struct Case {
        std::optional<int> motion;
        bool system;
        bool calm;
    } cases[] = {
        {std::nullopt, false, false}, {std::nullopt, true, true}, {-1, true, true}, {-1, false, false},
        {7, true, true},              {0, true, false},           {1, false, true},  {0, false, false},
    };
    for (const Case& c : cases) {
        engine::World w;
        w.SetSettings(std::make_unique<engine::MemorySettings>());
        if (c.motion) w.settings().SetInt(keys::ReducedMotion(), *c.motion);
        w.comfort.systemAsksCalm = c.system;
        comfort::Load(w);
        EXPECT_EQ(w.comfort.reducedMotion, c.calm) << (c.motion ? *c.motion : -99) << " " << c.system;
        EXPECT_EQ(w.comfort.systemAsksCalm, c.system);
    }
    for (int v : {0, 1, 2, -1}) {
        engine::World w;
        w.SetSettings(std::make_unique<engine::MemorySettings>());
        w.settings().SetInt(keys::IndexMarks(), v);
        w.settings().SetInt(keys::HighContrast(), v);
        comfort::Load(w);
        EXPECT_EQ(w.comfort.indexMarks, v == 1) << v;
        EXPECT_EQ(w.comfort.highContrast, v == 1) << v;
    }
}

// A store laid over the player's (the demo's) tells a key it holds from one it lacks, as the
// store below does.
TEST(Comfort, AnOverlayKnowsWhichIntsItHolds) {
    auto below = std::make_unique<engine::MemorySettings>();
    below->SetInt("Below", 0);
    below->SetString("Text", "x");
    engine::OverlaySettings over(std::move(below));
    over.SetInt("Written", 0);
    EXPECT_TRUE(over.HasInt("Below"));
    EXPECT_TRUE(over.HasInt("Written"));
    EXPECT_FALSE(over.HasInt("Text"));
    EXPECT_FALSE(over.HasInt("Missing"));
}
