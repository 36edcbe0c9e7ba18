// The bot that clears levels on the game's own board: it reaches every table row through the
// player's choice, clears real levels by taps alone, and refuses to vouch for a record the
// board did not build.
#include "content/boardbot/BoardBot.h"

#include "board/MakeCube.h"
#include "state/CrossScene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kPaths = std::string(MD_SOURCE_DIR) + "/assets/paths";

TEST(BoardBot, EveryTableRowIsReachedThroughThePlayersChoice) {
    struct Case {
        const char* table;
        int row;
        int diff, random, level;
    };
    const Case cases[] = {
        {"LevelTableEC0", 0, 0, 0, 0},     {"LevelTableEC0", 139, 0, 0, 139},
        {"LevelTableER0", 0, 0, 1, 140},   {"LevelTableER0", 119, 0, 1, 259},
        {"LevelTableHC0", 199, 1, 0, 199}, {"LevelTableHR0", 0, 1, 1, 200},
        {"LevelTableHR0", 199, 1, 1, 399}, {"LevelTableHR0", 202, 1, 1, 399},  // copies of 199
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " row " + std::to_string(c.row));
        const auto got = content::ChoiceFor(c.table, c.row);
        ASSERT_TRUE(got.known);
        EXPECT_EQ(got.diff, c.diff);
        EXPECT_EQ(got.random, c.random);
        EXPECT_EQ(got.level, c.level);
    }
    EXPECT_FALSE(content::ChoiceFor("LevelTableXX0", 0).known);
}

class BoardBotPlay : public ::testing::Test {
protected:
    content::ClearResult Clear(const std::string& table, int row, const std::string& record) {
        content::BoardBotOptions opt;
        opt.paths = &paths_;
        return content::ClearOnBoard({table, row, &record}, 7, opt);
    }
    content::PathLibrary paths_ = content::PathLibrary::Load(kPaths);
};

TEST_F(BoardBotPlay, ClearsAFixedAndARandomOnlyLevelByTaps) {
    int redeals = 0;
    for (const auto& table : content::BuiltInTables()) {
        if (table.name != "LevelTableEC0" && table.name != "LevelTableHR0") continue;
        SCOPED_TRACE(table.name);
        const auto res = Clear(table.name, 0, (*table.rows)[0]);
        EXPECT_TRUE(res.cleared) << res.why;
        EXPECT_EQ(MakeCube::CardAmount, 0);
        EXPECT_TRUE(MakeCube::FinalFlag);
        redeals += res.redeals;
    }
    // With seed 7 the board deals a stuck group anew on the way: a count of 0 means the bot
    // no longer recognises the board's log line for it.
    EXPECT_GT(redeals, 0);
}

TEST_F(BoardBotPlay, ARecordTheBoardDidNotBuildIsNotCleared) {
    // Easy row 0 with one group's speed changed: the board builds the table's row instead.
    std::string record = (*content::BuiltInTables().front().rows)[0];
    const auto at = record.find(",520,");
    ASSERT_NE(at, std::string::npos);
    record.replace(at, 5, ",521,");
    const auto res = Clear("LevelTableEC0", 0, record);
    EXPECT_FALSE(res.cleared);
    EXPECT_NE(res.why.find("another record"), std::string::npos) << res.why;
}

}  // namespace
