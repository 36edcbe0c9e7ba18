// Records at the end of a level and the time format.
#include "play/PlayScript.h"
#include "state/SavedKeys.h"

#include "engine/Settings.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Checks how PlayScript formats times and keeps records, using a bare script and an in-memory
// settings store with no play scene. WriteRecord takes a finished level and its time and updates
// the highest opened level, the best time, the level's own count and the overall count; ReadRecord
// loads the best time and its text into the script. Both take the random flag from SelRandom, so
// it must be set before either call.
TEST(PlayTimeFormat, MinutesAndSeconds) {
    // Minutes are not split into hours: 3725 s is 62 * 60 + 5, so 62:05. Rounding to milliseconds
    // lifts 3599.9996 to 3600.000 and thus 60:00, while 59.9994 becomes 59.999 and its fraction is
    // dropped. Negative and NaN times give 00:00.
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {
        {0.0f, "00:00"},       {75.4f, "01:15"},     {3725.0f, "62:05"},
        {3599.9996f, "60:00"},  // rounded to whole milliseconds first
        {59.9994f, "00:59"},   {6000.0f, "100:00"},  {-3.0f, "00:00"},
        {std::numeric_limits<float>::quiet_NaN(), "00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(PlayScript::FormatTime(c.seconds), c.text) << c.seconds;
    // A damaged stored time still formats.
    EXPECT_FALSE(PlayScript::FormatTime(std::numeric_limits<float>::max()).empty());
}

class PlayRecords : public ::testing::Test {
protected:
    // Loops also call this by hand to start each case with an empty store. Such a call adds
    // another PlayScreen object to the same world, and s and ps then point to the newest ones.
    void SetUp() override {
        ResetCrossSceneState();
        auto store = std::make_unique<engine::MemorySettings>();
        // The pointer is taken before the move because the world owns the store afterwards; it is
        // valid only until the next SetSettings.
        s = store.get();
        w.SetSettings(std::move(store));
        ps = w.Create("PlayScreen")->AddComponent<PlayScript>();
    }
    engine::World w;
    engine::MemorySettings* s = nullptr;
    PlayScript* ps = nullptr;
};

TEST_F(PlayRecords, WriteRecordRules) {
    // runMax0 and runMax1 are the highest opened levels by difficulty, not by the random flag.
    // Finishing level 4 opens 5, so 3 rises to 5, whereas finishing level 1 would open 2 and
    // leaves a stored 5 alone.
    struct Stored {
        int runMax0 = 0, runMax1 = 0;
        float best = 0;
        int count = 0, all = 0;
    };
    struct Case {
        const char* what;
        int random, diff, level;
        Stored before;
        float time;
        Stored after;  // best and count of the level's own keys
        // True only when the time is stored as the best: 41 against 40 and 75.4 against 75.4 are
        // not, but 30 against 1.5 is, since a best under 2 s counts as none.
        bool newBest;
    } cases[] = {
        {"first finish opens the next level", 0, 0, 4, {3, 0, 0, 0, 0}, 75.4f, {5, 0, 75.4f, 1, 1}, true},
        {"an earlier level never lowers it", 0, 0, 1, {5, 0, 0, 0, 7}, 30.0f, {5, 0, 30.0f, 1, 8}, true},
        {"random levels keep their own keys", 1, 1, 5, {2, 9, 0, 0, 0}, 50.0f, {2, 9, 50.0f, 1, 1}, true},
        {"a slower time keeps the best", 0, 1, 3, {0, 4, 40.0f, 2, 2}, 41.0f, {0, 4, 40.0f, 3, 3}, false},
        {"an equal time is not stored again", 0, 0, 0, {1, 0, 75.4f, 1, 1}, 75.4f, {1, 0, 75.4f, 2, 2}, false},
        {"a best below 2 s is no record", 0, 0, 0, {1, 0, 1.5f, 1, 1}, 30.0f, {1, 0, 30.0f, 2, 2}, true},
        {"counts stop at 999999", 0, 0, 0, {1, 0, 20, 999999, 999999}, 25.0f, {1, 0, 20, 999999, 999999}, false},
        {"the last count below the cap", 0, 0, 0, {1, 0, 20, 999998, 999998}, 25.0f, {1, 0, 20, 999999, 999999}, false},
        {"hard levels open their own sequence", 0, 1, 0, {0, 0, 0, 0, 0}, 9.0f, {0, 1, 9.0f, 1, 1}, true},
    };
    for (const Case& c : cases) {
        SetUp();
        s->SetInt(keys::RunMaxLevel(0), c.before.runMax0);
        s->SetInt(keys::RunMaxLevel(1), c.before.runMax1);
        s->SetFloat(keys::RecordTime(c.random, c.diff, c.level), c.before.best);
        s->SetInt(keys::RecordCount(c.random, c.diff, c.level), c.before.count);
        s->SetInt(keys::RecordAllCount(), c.before.all);
        ps->SelRandom = c.random;
        // Loads the old best, so that its text can be compared after the write: a slower 41 s must
        // leave 00:40 on show.
        ps->ReadRecord(c.diff, c.level);
        std::string shownBefore = ps->RecordTimeFormatted;

        ps->WriteRecord(c.diff, c.level, c.time);
        EXPECT_EQ(s->GetInt(keys::RunMaxLevel(0)), c.after.runMax0) << c.what;
        EXPECT_EQ(s->GetInt(keys::RunMaxLevel(1)), c.after.runMax1) << c.what;
        EXPECT_FLOAT_EQ(s->GetFloat(keys::RecordTime(c.random, c.diff, c.level)), c.after.best) << c.what;
        EXPECT_EQ(s->GetInt(keys::RecordCount(c.random, c.diff, c.level)), c.after.count) << c.what;
        EXPECT_EQ(s->GetInt(keys::RecordAllCount()), c.after.all) << c.what;
        EXPECT_EQ(ps->RecordTimeFormatted, c.newBest ? PlayScript::FormatTime(c.time) : shownBefore) << c.what;
    }
}

TEST_F(PlayRecords, UnderFiveSecondsWritesNothing) {
    // NaN fails every ordered comparison, so a plain "less than five" test would let it through;
    // it is listed to keep the guard strict.
    for (float t : {4.99f, 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SetUp();
        ps->WriteRecord(0, 3, t);
        // An empty store means that not even a count or a zero was written.
        EXPECT_TRUE(s->values().empty()) << t;
    }
}

TEST_F(PlayRecords, ReadRecordUsesTheRandomFlag) {
    // Both entries share difficulty and level and differ only in the random flag, so reading the
    // wrong key would give 12 instead of 75.4.
    s->SetFloat(keys::RecordTime(1, 1, 5), 75.4f);
    s->SetFloat(keys::RecordTime(0, 1, 5), 12.0f);
    ps->SelRandom = 1;
    ps->ReadRecord(1, 5);
    EXPECT_FLOAT_EQ(ps->RecordTime, 75.4f);
    EXPECT_EQ(ps->RecordTimeFormatted, "01:15");
    // Nothing is stored for level 6, and the 75.4 just read must not linger.
    ps->ReadRecord(1, 6);
    EXPECT_EQ(ps->RecordTime, 0.0f);
    EXPECT_EQ(ps->RecordTimeFormatted, "00:00");
}

TEST_F(PlayRecords, WritesOneLogLine) {
    // Capture starts after the fixture's setup, so only lines from the write are counted; 12 s is
    // long enough for a record to be written.
    w.log.Capture(true);
    ps->WriteRecord(0, 0, 12.0f);
    EXPECT_EQ(w.log.lines().size(), 1u);
}
