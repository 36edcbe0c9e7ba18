// Opening the record store: what a start-up believes, what it keeps aside, what it tells.
#include "platform/node/FilePlaces.h"
#include "platform/web/RecordStore.h"
#include "store/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using webstore::Source;

// Two places, as in the browser, that remember every call.
struct FakePlaces : webstore::RecordPlaces {
    // Kept apart from FakePlaces because the store takes ownership of the places. The test can
    // still inspect this state afterwards, and a second open finds what the first one wrote. It
    // must outlive every store opened on it.
    struct Shared {
        webstore::Copies copies;
        std::vector<std::string> calls;
        // What SetAside answers. An empty name means that the damaged copy could not be kept.
        std::string asideName = "kept";
        // Empty while storage works; otherwise the reason, which ends up in the player's message.
        std::string unavailable;
    };
    Shared& s;
    explicit FakePlaces(Shared& shared) : s(shared) {}
    webstore::Copies Read() override { return s.copies; }
    void Write(std::uint64_t seq, const std::string& record) override {
        s.calls.push_back("write " + std::to_string(seq));
        // Both places take the record at once, so after a write they are identical. A test that
        // needs them to differ edits the copies by hand.
        s.copies.local = s.copies.indexed = record;
    }
    // Notes only where the text came from and leaves the damaged copy in place; the next Write
    // replaces it.
    std::string SetAside(Source from, const std::string&) override {
        s.calls.push_back(std::string("aside ") + webstore::SourceName(from));
        return s.asideName;
    }
    std::string Unavailable() const override { return s.unavailable; }
    std::string Describe() const override { return "fake"; }
};

std::unique_ptr<WebSettings> Open(FakePlaces::Shared& shared, engine::Log& log, std::string& message,
                                  webstore::Opened* opened = nullptr) {
    return webstore::OpenRecordStore(std::make_unique<FakePlaces>(shared), log, &message, {}, opened);
}

TEST(RecordStore, ASavedGameSurvivesAReopenAndDamageIsKeptAsideBeforeTheNextWrite) {
    FakePlaces::Shared shared;
    engine::Log log;
    log.Capture(true);
    std::string message = "stale";
    {
        auto store = Open(shared, log, message);
        EXPECT_EQ("", message);
        EXPECT_TRUE(log.Contains("settings: fake, no saved record"));
        engine::SettingsStore::Batch b(*store);
        store->SetInt("RecordLastCheck", 92);
        store->SetString("RecordProgressVal2", "1100");
    }
    // Record 2 is the last one written and holds both keys, so the reopened store must report
    // record 2 and number its next write 3.
    EXPECT_EQ((std::vector<std::string>{"write 1", "write 2"}), shared.calls);

    // The tab died before IndexedDB committed: localStorage holds the newer record.
    std::string older = *shared.copies.indexed;
    // Write gave both places the same record, so cutting this copy to 40 characters leaves the one
    // in IndexedDB whole. The reopen has to reject the first and take its values from the second.
    shared.copies.local = shared.copies.local->substr(0, 40);
    shared.copies.indexed = older;
    // Cleared so that the list checked at the end holds only the calls of the second start.
    shared.calls.clear();
    auto store = Open(shared, log, message);
    EXPECT_EQ(92, store->GetInt("RecordLastCheck"));
    EXPECT_EQ("1100", store->GetString("RecordProgressVal2"));
    EXPECT_TRUE(log.Contains("settings: the copy in localStorage is damaged (line "));
    EXPECT_TRUE(log.Contains("kept it as \"kept\" and started on the copy in IndexedDB"));
    EXPECT_TRUE(log.Contains("settings: fake, record 2 from IndexedDB"));
    EXPECT_NE(std::string::npos, message.find("the copy in localStorage is damaged")) << message;
    store->SetInt("SelSound", 1);
    // The order matters: Write replaces both places, so the damaged text has to be set aside
    // before it. With one whole copy the open itself writes nothing, and record 3 comes from the
    // set above.
    EXPECT_EQ((std::vector<std::string>{"aside localStorage", "write 3"}), shared.calls);
}

TEST(RecordStore, ThePlayerIsToldWhenNothingWillBeKeptOrADamagedCopyIsLost) {
    struct Case {
        const char* name;
        // nullopt is a place that holds nothing, which is no damage; any text that does not
        // decode, such as "x", is.
        std::optional<std::string> local, indexed;
        std::string asideName, unavailable;
        // Only a part of the message, looked up with find.
        const char* message;
        std::vector<std::string> calls;  // a fresh record replaces what was set aside
        // SetAside is expected only where a copy was really kept. In the second case the name
        // comes back empty, so the outcome is Normal and the message alone tells of the loss.
        webstore::Opened opened;         // what the menu says
    } cases[] = {
        {"both damaged", "x", "y", "kept", "",
         "the copy in IndexedDB is damaged (line 1: not a settings record of version 1); kept it as \"kept\" and "
         "started on defaults",
         {"aside localStorage", "aside IndexedDB", "write 1"}, webstore::Opened::SetAside},
        {"damaged copy that could not be kept", std::nullopt, "y", "", "",
         "it could not be kept aside and started on defaults", {"aside IndexedDB", "write 1"}, webstore::Opened::Normal},
        {"no storage at all", std::nullopt, std::nullopt, "kept", "the browser keeps no storage for this page",
         "the browser keeps no storage for this page; settings and saved games are kept in memory", {},
         webstore::Opened::MemoryOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlaces::Shared shared;
        shared.copies = {c.local, c.indexed};
        shared.asideName = c.asideName;
        shared.unavailable = c.unavailable;
        engine::Log log;
        std::string message;
        // Differs from what the last two cases expect, so a call that left it alone would fail
        // them.
        webstore::Opened opened = webstore::Opened::SetAside;
        auto store = Open(shared, log, message, &opened);
        EXPECT_NE(std::string::npos, message.find(c.message)) << message;
        EXPECT_EQ(c.calls, shared.calls);
        EXPECT_EQ(c.opened, opened);
        EXPECT_EQ(0, store->GetInt("RecordLastCheck"));
    }
}

engine::MemorySettings::Value Int(int v) { return {engine::MemorySettings::Kind::Int, v, 0.0f, {}}; }

// Both newest copies damaged: the newest earlier record that decodes holds, and is written
// whole again at once; with none, every line that still reads on its own is kept.
TEST(RecordStore, BothCopiesDamagedStartsFromAnEarlierRecordOrFromTheLinesThatStillRead) {
    // Each record differs from its neighbours in some value, so the values show which one was
    // used: RunMaxLevel0 is 7 only in record 10, and SelStyle is 2 only in record 12.
    const webstore::Values v10 = {{"RunMaxLevel0", Int(7)}, {"SelStyle", Int(1)}};
    const webstore::Values v11 = {{"RecordDateYY2", Int(2026)}, {"RunMaxLevel0", Int(8)}, {"SelStyle", Int(1)}};
    const webstore::Values v12 = {{"RecordDateYY2", Int(2026)}, {"RunMaxLevel0", Int(8)}, {"SelStyle", Int(2)}};
    const std::string r10 = webstore::EncodeRecord(10, v10), r11 = webstore::EncodeRecord(11, v11);
    const std::string r12 = webstore::EncodeRecord(12, v12);
    std::string changed = r12;
    // In "i SelStyle 2" the digit stands at offset 11. The changed line still parses, but the
    // record as a whole no longer decodes.
    changed[changed.find("i SelStyle 2") + 11] = '3';  // one value changed: still reads as a line
    // Keeps "i Sel" of the last line, five characters, so that entry has no value while the lines
    // before it stay whole.
    const std::string cut = r12.substr(0, r12.find("i SelStyle") + 5);  // cut inside the last entry

    struct Case {
        const char* name;
        // Filled in the order localStorage, IndexedDB, earlier records, the last with the newest
        // first.
        webstore::Copies copies;
        Source winner;
        // The number of the record started on. Salvaged lines keep the number of their damaged
        // record, 12.
        std::uint64_t seq;
        webstore::Values values;
        const char* log;
    } cases[] = {
        {"the newest earlier record", {cut, changed, {r11, r10}}, Source::Older, 11, v11,
         "started on the earlier record 11 in IndexedDB"},
        {"an earlier record itself damaged", {cut, changed, {r11.substr(0, 30), r10}}, Source::Older, 10, v10,
         "started on the earlier record 10 in IndexedDB"},
        {"no earlier record: the lines", {cut, changed, {}}, Source::Salvaged, 12,
         {{"RecordDateYY2", Int(2026)}, {"RunMaxLevel0", Int(8)}, {"SelStyle", Int(3)}},
         "started on the 3 lines that still read"},
        {"a cut copy alone loses only its cut line", {cut, std::nullopt, {}}, Source::Salvaged, 12,
         {{"RecordDateYY2", Int(2026)}, {"RunMaxLevel0", Int(8)}}, "started on the 2 lines that still read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The choice is checked on its own first, then through a full open on the same copies.
        webstore::Choice choice = webstore::ChooseRecord(c.copies);
        EXPECT_EQ(c.winner, choice.winner);
        EXPECT_EQ(c.seq, choice.seq);

        FakePlaces::Shared shared;
        shared.copies = c.copies;
        engine::Log log;
        log.Capture(true);
        std::string message;
        auto store = Open(shared, log, message);
        EXPECT_TRUE(log.Contains(c.log)) << message;
        // All entries here are ints, so comparing the int member is enough.
        for (const auto& [k, v] : c.values) EXPECT_EQ(v.i, store->GetInt(k)) << k;
        // Rules out keys mixed in from another record: in the second case a RecordDateYY2 taken
        // from record 11 would make three entries instead of two.
        EXPECT_EQ(c.values.size(), store->values().size());
        // back() on an empty vector is undefined, so the test has to stop here if nothing was
        // called.
        ASSERT_FALSE(shared.calls.empty());
        // The new record gets the next number: 12 after starting on record 11, 13 after salvaging
        // record 12.
        EXPECT_EQ("write " + std::to_string(c.seq + 1), shared.calls.back()) << "made whole again at once";
        auto written = webstore::DecodeRecord(*shared.copies.indexed);
        EXPECT_TRUE(written.ok);
    }
}

TEST(RecordStore, AValueInIndexedDbThatIsNotTextIsDamageAndIsKeptAside) {
    FakePlaces::Shared shared;
    // Names the type of the value found in place of text; the indexed copy itself stays unset.
    shared.copies.indexedNotText = "an object";
    shared.copies.local = webstore::EncodeRecord(3, {{"SelStyle", Int(2)}});
    engine::Log log;
    log.Capture(true);
    std::string message;
    auto store = Open(shared, log, message);
    EXPECT_EQ(2, store->GetInt("SelStyle"));
    EXPECT_TRUE(log.Contains("settings: the copy in IndexedDB is damaged (not text but an object); kept it as \"kept\" "
                             "and started on the copy in localStorage"));
    // No write follows, because the copy in localStorage is whole. Only a start without any good
    // copy writes at once.
    EXPECT_EQ((std::vector<std::string>{"aside IndexedDB"}), shared.calls);
}

TEST(FilePlaces, KeepsTheRecordAcrossRunsAndMovesADamagedFileAsideWithoutOverwriting) {
    storetest::TempDir dir;
    engine::Log log;
    log.Capture(true);
    // Each call builds new places and a new store over the same folder, so one call stands for one
    // run of the game. A store not kept in a variable closes at the end of its statement.
    auto open = [&] {
        return webstore::OpenRecordStore(std::make_unique<webstore::FilePlaces>(dir / "data", log), log, nullptr);
    };
    // The test never creates the "data" folder, so it has to come into being on the way to this
    // first write.
    open()->SetFloat("RecordLastTime0", 61.5f);
    EXPECT_EQ(61.5f, open()->GetFloat("RecordLastTime0"));
    EXPECT_FALSE(std::filesystem::exists(dir / "data/settings.record.new"));

    // The second round damages the file again after a fresh record was written. Its copy must get
    // a name of its own, or "damaged 0" would be lost.
    for (int round = 0; round < 2; ++round) {
        storetest::WriteFile(dir / "data/settings.record", "damaged " + std::to_string(round));
        auto store = open();
        EXPECT_EQ(0.0f, store->GetFloat("RecordLastTime0"));
        // Checked before the set below, so a whole record must already have replaced the damaged
        // file during the open.
        EXPECT_TRUE(webstore::DecodeRecord(storetest::ReadFile(dir / "data/settings.record")).ok);
        store->SetInt("SelStyle", 1);
    }
    std::vector<std::string> kept;
    for (auto& e : std::filesystem::directory_iterator(dir / "data"))
        if (e.path().filename().string().rfind("settings.record.damaged-", 0) == 0) kept.push_back(storetest::ReadFile(e.path()));
    // The directory gives its entries in no fixed order, so the contents are sorted before they
    // are compared.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ((std::vector<std::string>{"damaged 0", "damaged 1"}), kept);
    // The value set in the last round is still read, with two damaged copies lying beside the
    // record.
    EXPECT_EQ(1, open()->GetInt("SelStyle"));
}

}  // namespace
