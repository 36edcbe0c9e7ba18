// When the browser store writes, and that each write is the whole map.
#include "platform/web/WebSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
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

// Two tabs of the game: two stores over one place, each with the record it started from.
struct Place {
    std::optional<std::string> stored;
    bool peeks = true;  // false: a write that races the other's, unseen before it is made
};

std::unique_ptr<WebSettings> Tab(Place& place) {
    webstore::Decoded d = webstore::DecodeRecord(place.stored.value_or(""));
    auto store = std::make_unique<WebSettings>(d.values, d.seq, [&place](std::uint64_t, const std::string& rec) {
        place.stored = rec;
    }, "tab");
    store->ShareWith([&place]() -> std::optional<std::string> { return place.peeks ? place.stored : std::nullopt; }, {});
    return store;
}

webstore::Decoded Stored(const Place& place) { return webstore::DecodeRecord(place.stored.value_or("")); }

TEST(WebSettings, AStaleTabNeverWritesAnOlderStoreOverANewerOne) {
    Place place{webstore::EncodeRecord(5, {{"RunMaxLevel0", {engine::MemorySettings::Kind::Int, 3, 0.0f, {}}}})};
    auto a = Tab(place), b = Tab(place);
    {
        engine::SettingsStore::Batch save(*a);
        a->SetInt("RecordDateYY0", 2026);
        a->SetString("RecordProgressVal0", "1100");
    }
    a->SetInt("RunMaxLevel0", 4);
    ASSERT_EQ(7u, Stored(place).seq);

    // The stale tab changes one setting: the newer record is taken up first, not rolled back.
    b->SetInt("SelSound", 1);
    webstore::Decoded now = Stored(place);
    EXPECT_EQ(8u, now.seq);
    EXPECT_EQ(4, now.values.at("RunMaxLevel0").i);
    EXPECT_EQ("1100", now.values.at("RecordProgressVal0").s);
    EXPECT_EQ(1, now.values.at("SelSound").i);
    EXPECT_EQ(2026, b->GetInt("RecordDateYY0")) << "the stale tab now reads the other's saved game";

    // The first tab hears of it and takes it up; an older or damaged record is refused.
    EXPECT_TRUE(a->TakeUp(*place.stored));
    EXPECT_EQ(1, a->GetInt("SelSound"));
    EXPECT_EQ(8u, a->seq());
    EXPECT_FALSE(a->TakeUp(webstore::EncodeRecord(7, {})));
    EXPECT_FALSE(a->TakeUp(place.stored->substr(0, 60)));
    EXPECT_FALSE(a->TakeUp(*place.stored)) << "nothing new in the same record";
    EXPECT_EQ(4, a->GetInt("RunMaxLevel0"));
    EXPECT_EQ(8u, Stored(place).seq) << "taking up writes nothing when there is nothing of its own to add";
}

TEST(WebSettings, ARecordHeardDuringABatchIsTakenUpWhenTheBatchEnds) {
    for (bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "committed" : "rolled back");
        Place place{webstore::EncodeRecord(1, {})};
        auto a = Tab(place), b = Tab(place);
        a->BeginBatch();
        a->SetInt("RecordDateYY1", 2026);
        b->SetInt("RunMaxLevel1", 9);
        EXPECT_FALSE(a->TakeUp(*place.stored)) << "a saved game half written is not joined";
        EXPECT_EQ(0, a->GetInt("RunMaxLevel1"));
        a->SetString("RecordProgressVal1", "11");
        if (commit) a->CommitBatch();
        else a->RollbackBatch();
        EXPECT_EQ(9, a->GetInt("RunMaxLevel1"));
        webstore::Decoded now = Stored(place);
        EXPECT_EQ(9, now.values.at("RunMaxLevel1").i);
        // Committed: the whole saved game laid over the other's record. Rolled back: the other's
        // record stands as it was, and nothing is written.
        EXPECT_EQ(commit ? 3u : 2u, now.seq);
        EXPECT_EQ(commit ? 3u : 1u, now.values.size());
    }
}

// Two writes of the same sequence, made from the same record before either saw the other's:
// each tab joins the other's, from the record both started from.
TEST(WebSettings, TwoRecordsOfOneSequenceAreJoinedFromTheRecordBothStartedFrom) {
    Place place{webstore::EncodeRecord(5, {{"SelStyle", {engine::MemorySettings::Kind::Int, 1, 0.0f, {}}}})};
    place.peeks = false;
    auto a = Tab(place), b = Tab(place);
    a->SetInt("RunMaxLevel0", 2);
    std::string fromA = *place.stored;
    b->SetInt("SelSound", 1);
    std::string fromB = *place.stored;
    ASSERT_EQ(Stored(place).seq, webstore::DecodeRecord(fromA).seq);

    EXPECT_TRUE(b->TakeUp(fromA));
    webstore::Decoded joined = Stored(place);
    EXPECT_EQ(7u, joined.seq);
    EXPECT_EQ(2, joined.values.at("RunMaxLevel0").i);
    EXPECT_EQ(1, joined.values.at("SelSound").i);
    EXPECT_EQ(1, joined.values.at("SelStyle").i);
    EXPECT_TRUE(a->TakeUp(*place.stored));
    EXPECT_EQ(1, a->GetInt("SelSound"));
    EXPECT_EQ(2, a->GetInt("RunMaxLevel0"));
}

}  // namespace
