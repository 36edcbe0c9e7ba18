// How stored keys are spelled, and that no two families can ever spell the same key.
#include "platform/sqlite/SqliteSettings.h"
#include "state/SavedKeys.h"
#include "store/TempDir.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Values are looked up by the exact text of the key, so a changed letter would leave everything
// saved under the old spelling unread. The expected texts are therefore written out in full and
// not composed. RecordTime(1, 1, 199) shows the pattern: the first two numbers stand together,
// then an underscore, then the last one, giving RecordTime11_199.
TEST(SavedKeys, SpelledLetterForLetter) {
    const std::pair<std::string, const char*> cases[] = {
        {keys::RecordTime(0, 0, 0), "RecordTime00_0"},
        {keys::RecordTimeHH(0), "RecordTimeHH0"},
        {keys::RecordTimeMM(0), "RecordTimeMM0"},
        {keys::RecordTimeSS(0), "RecordTimeSS0"},
        {keys::RecordTime(1, 1, 199), "RecordTime11_199"},
        {keys::RecordCount(0, 1, 42), "RecordCount01_42"},
        {keys::RunMaxLevel(1), "RunMaxLevel1"},
        {keys::CurrentLevel(0), "CurrentLevel0"},
        {keys::SelLevelPage(1), "SelLevelPage1"},
        {keys::RecordDateYY(4), "RecordDateYY4"},
        {keys::RecordDateMM(3), "RecordDateMM3"},
        {keys::RecordDateDD(2), "RecordDateDD2"},
        {keys::RecordLastLevel(0), "RecordLastLevel0"},
        {keys::RecordLastTime(1), "RecordLastTime1"},
        {keys::RecordSelRandom(2), "RecordSelRandom2"},
        {keys::RecordSelDiff(3), "RecordSelDiff3"},
        {keys::RecordSelLevel(4), "RecordSelLevel4"},
        {keys::RecordHintCount(0), "RecordHintCount0"},
        {keys::RecordReshuffleCount(1), "RecordReshuffleCount1"},
        {keys::RecordProgressVal(2), "RecordProgressVal2"},
        {keys::RecordMastPath(0, 0), "RecordMastPath0_0"},
        {keys::RecordMastPath(4, 9), "RecordMastPath4_9"},
        {keys::RecordMastPath(1, 12), "RecordMastPath1_12"},
        {keys::RecordLastCheck(), "RecordLastCheck"},
        {keys::RecordAllCount(), "RecordAllCount"},
        {keys::SelStyle(), "SelStyle"},
        {keys::SelSound(), "SelSound"},
        {keys::TipsShowCount(), "TipsShowCount"},
        {keys::Fullscreen(), "Fullscreen"},
    };
    for (auto& [got, want] : cases) EXPECT_EQ(got, want);
}

TEST(SavedKeys, NoTwoKeysOfTheGameCollide) {
    std::map<std::string, std::string> seen;  // key -> who composed it
    // emplace leaves the map alone when the key is already there, so the iterator then points at
    // the first composer and the failure names both. EXPECT lets the run go on and list every
    // collision.
    auto add = [&](const std::string& key, const std::string& who) {
        auto [it, fresh] = seen.emplace(key, who);
        EXPECT_TRUE(fresh) << key << " from " << who << " and " << it->second;
    };
    add(keys::SelStyle(), "SelStyle");
    add(keys::SelSound(), "SelSound");
    add(keys::TipsShowCount(), "TipsShowCount");
    add(keys::Fullscreen(), "Fullscreen");
    add(keys::RecordAllCount(), "RecordAllCount");
    add(keys::RecordLastCheck(), "RecordLastCheck");
    for (int d = 0; d < 2; ++d) {
        add(keys::RunMaxLevel(d), "RunMaxLevel");
        add(keys::CurrentLevel(d), "CurrentLevel");
        add(keys::SelLevelPage(d), "SelLevelPage");
        // Two by two by 400 combinations with two families each add 3200 keys.
        for (int r = 0; r < 2; ++r)
            for (int l = 0; l < 400; ++l) {
                add(keys::RecordTime(r, d, l), "RecordTime");
                add(keys::RecordCount(r, d, l), "RecordCount");
            }
    }
    using Slot = std::string (*)(int);
    // These composers all take one slot and return a string, so plain function pointers can share
    // one loop. The labels serve only the failure text.
    const std::pair<Slot, const char*> slotKeys[] = {
        {keys::RecordDateYY, "DateYY"},       {keys::RecordDateMM, "DateMM"},     {keys::RecordDateDD, "DateDD"},
        {keys::RecordTimeHH, "TimeHH"},       {keys::RecordTimeMM, "TimeMM"},     {keys::RecordTimeSS, "TimeSS"},
        {keys::RecordLastLevel, "LastLevel"}, {keys::RecordLastTime, "LastTime"}, {keys::RecordSelRandom, "SelRandom"},
        {keys::RecordSelDiff, "SelDiff"},     {keys::RecordSelLevel, "SelLevel"}, {keys::RecordHintCount, "HintCount"},
        {keys::RecordReshuffleCount, "ReshuffleCount"}, {keys::RecordProgressVal, "ProgressVal"},
    };
    // Bounded by kSlots itself, so a larger number of slots is covered without a change here.
    for (int s = 0; s < keys::kSlots; ++s) {
        for (auto& [compose, who] : slotKeys) add(compose(s), who);
        // The underscore between slot and index matters: without it slot 1 with index 12 and slot
        // 11 with index 2 would both end in 112.
        for (int i = 0; i < 40; ++i) add(keys::RecordMastPath(s, i), "MastPath");
    }
}

// A whole saved game of one slot next to the record of level 1: every value under its own key.
TEST(SavedKeys, SavedGameAndLevelRecordLiveApartInTheStore) {
    // Declared before the log and the store, so it is destroyed last, after the store has closed
    // its file.
    storetest::TempDir dir;
    engine::Log log;
    SqliteSettings::OpenError error;
    std::string reason;
    auto s = SqliteSettings::Open(dir / "settings.db", log, error, reason);
    ASSERT_TRUE(s) << reason;
    // RecordTime00_0 holds a float while the slot's RecordTimeHH0, MM0 and SS0 hold ints. If two
    // of them shared a key, the later set would replace the earlier value and one of the reads
    // below would fail.
    s->SetFloat(keys::RecordTime(0, 0, 0), 83.5f);
    {
        // The batch ends at the closing brace, so the reads below see committed values.
        engine::SettingsStore::Batch b(*s);
        s->SetInt(keys::RecordTimeHH(0), 23);
        s->SetInt(keys::RecordTimeMM(0), 59);
        s->SetInt(keys::RecordTimeSS(0), 58);
        for (int i = 0; i < 10; ++i) s->SetFloat(keys::RecordMastPath(0, i), static_cast<float>(i) * 1.5f);
    }
    EXPECT_EQ(s->GetFloat(keys::RecordTime(0, 0, 0)), 83.5f);
    EXPECT_EQ(s->GetInt(keys::RecordTimeHH(0)), 23);
    EXPECT_EQ(s->GetInt(keys::RecordTimeMM(0)), 59);
    EXPECT_EQ(s->GetInt(keys::RecordTimeSS(0)), 58);
    // 9 * 1.5 is 13.5, which a float holds exactly, so comparing with plain equality is sound
    // here. The same goes for 83.5.
    EXPECT_EQ(s->GetFloat(keys::RecordMastPath(0, 9)), 13.5f);
}

}  // namespace
