// The overlay store: reads fall through to the store below until a key is written, writes
// never reach it, and the store below comes back as it was.
#include "engine/Settings.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(OverlaySettings, WritesStayAboveAndTheStoreBelowComesBackUntouched) {
    auto below = std::make_unique<engine::MemorySettings>();
    below->SetInt("Kept", 7);
    below->SetString("Name", "below");
    engine::MemorySettings* raw = below.get();
    engine::OverlaySettings overlay(std::move(below));

    EXPECT_EQ(overlay.GetInt("Kept"), 7);
    EXPECT_EQ(overlay.GetString("Name"), "below");
    overlay.SetInt("Kept", 8);
    overlay.SetFloat("New", 1.5f);
    {
        engine::SettingsStore::Batch batch(overlay);
        overlay.SetString("Name", "above");
        overlay.SetInt("Slot", 3);
    }
    {
        engine::SettingsStore::Batch dropped(overlay);
        overlay.SetInt("Dropped", 1);
        dropped.Rollback();
    }
    EXPECT_EQ(overlay.GetInt("Kept"), 8);
    EXPECT_FLOAT_EQ(overlay.GetFloat("New"), 1.5f);
    EXPECT_EQ(overlay.GetString("Name"), "above");
    EXPECT_EQ(overlay.GetInt("Slot"), 3);
    EXPECT_EQ(overlay.GetInt("Dropped"), 0);
    // A key written above as one kind reads as a missing key of another kind.
    EXPECT_EQ(overlay.GetString("Kept"), "");

    std::unique_ptr<engine::SettingsStore> back = overlay.Release();
    ASSERT_EQ(back.get(), raw);
    EXPECT_EQ(raw->values().size(), 2u);
    EXPECT_EQ(back->GetInt("Kept"), 7);
    EXPECT_EQ(back->GetString("Name"), "below");
}

}  // namespace
