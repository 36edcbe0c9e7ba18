// When the browser store writes, and that each write is the whole map.
#include "platform/web/WebSettings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Written {
    std::uint64_t seq;
    webstore::Values values;
};

// The store's callback captures this, so a Fixture must stay where it was built. Declaring writes
// before store means the vector exists before the store can call back and outlives it.
struct Fixture {
    std::vector<Written> writes;
    WebSettings store;
    explicit Fixture(webstore::Values start = {}, std::uint64_t seq = 0)
        : store(start, seq, [this](std::uint64_t s, const std::string& rec) {
              auto d = webstore::DecodeRecord(rec);
              EXPECT_TRUE(d.ok) << d.error;
              EXPECT_EQ(s, d.seq);
              writes.push_back({s, d.values});
          }, "browser") {}
};

TEST(WebSettings, EverySetOutsideABatchWritesTheWholeMapWithTheNextSequence) {
    Fixture f({{"SelStyle", {engine::MemorySettings::Kind::Int, 3, 0.0f, {}}}}, 41);
    EXPECT_EQ(3, f.store.GetInt("SelStyle"));
    // Reading a key as another kind yields zero, not a conversion: the stored Int 3 does not come
    // back as 3.0f.
    EXPECT_EQ(0.0f, f.store.GetFloat("SelStyle"));
    EXPECT_TRUE(f.writes.empty());

    f.store.SetInt("SelSound", 1);
    f.store.SetFloat("RecordTime00_0", 12.5f);
    f.store.SetString("SelStyle", "replaced by a string");
    ASSERT_EQ(3u, f.writes.size());
    EXPECT_EQ(42u, f.writes[0].seq);
    EXPECT_EQ(44u, f.writes[2].seq);
    // Only SelSound was set by this write; the second entry is SelStyle from the starting map.
    EXPECT_EQ(2u, f.writes[0].values.size());
    const auto& last = f.writes[2].values;
    // Setting SelStyle as a string replaces the Int entry under the same key, so three sets on a
    // one-key map leave three keys, not four.
    ASSERT_EQ(3u, last.size());
    EXPECT_EQ(1, last.at("SelSound").i);
    EXPECT_EQ(12.5f, last.at("RecordTime00_0").f);
    EXPECT_EQ("replaced by a string", last.at("SelStyle").s);
    EXPECT_EQ(0, f.store.GetInt("SelStyle"));
}

TEST(WebSettings, ABatchIsOneWriteAtItsOutermostEnd) {
    Fixture f;
    {
        engine::SettingsStore::Batch outer(f.store);
        f.store.SetInt("RecordDateYY0", 2026);
        {
            engine::SettingsStore::Batch inner(f.store);
            f.store.SetString("RecordProgressVal0", "1100");
        }
        // The inner batch has closed by now, but the outer one still holds the write back.
        EXPECT_TRUE(f.writes.empty());
        f.store.SetInt("RecordLastCheck", 90);
        // Reads inside an open batch already see its unwritten values.
        EXPECT_EQ(2026, f.store.GetInt("RecordDateYY0"));
    }
    ASSERT_EQ(1u, f.writes.size());
    EXPECT_EQ(1u, f.writes[0].seq);
    EXPECT_EQ(3u, f.writes[0].values.size());

    // A batch that sets nothing has nothing to make durable.
    { engine::SettingsStore::Batch empty(f.store); }
    EXPECT_EQ(1u, f.writes.size());
}

TEST(WebSettings, ARolledBackBatchLeavesNoTrace) {
    Fixture f;
    f.store.SetInt("RecordDateYY0", 2025);
    {
        engine::SettingsStore::Batch outer(f.store);
        f.store.SetInt("RecordDateYY0", 2026);
        engine::SettingsStore::Batch inner(f.store);
        f.store.SetString("RecordProgressVal0", "half a saved game");
        // Rolling back the inner batch also discards what the outer one set before it, so 2026
        // returns to 2025.
        inner.Rollback();
    }
    EXPECT_EQ(2025, f.store.GetInt("RecordDateYY0"));
    EXPECT_EQ("", f.store.GetString("RecordProgressVal0"));
    // This single write is the 2025 set made before the batch, with sequence 1.
    ASSERT_EQ(1u, f.writes.size());

    // The next write after the rollback continues the sequence with the restored map.
    f.store.SetInt("SelSound", 1);
    ASSERT_EQ(2u, f.writes.size());
    EXPECT_EQ(2u, f.writes[1].seq);
    // The two keys are RecordDateYY0 and SelSound.
    EXPECT_EQ(2u, f.writes[1].values.size());
}

}  // namespace
