// Saving a game through the real SQLite store when the store does not take it (a full disk,
// another program holding the file) and when a second copy of the game shares the folder:
// the board's own save (MakeCube::WriteProgress), as the exit and the pause call it.
#include "SavedTiles.h"
#include "board/MakeCube.h"
#include "engine/World.h"
#include "platform/sqlite/SqliteSettings.h"
#include "state/CrossScene.h"
#include "state/SavedGame.h"
#include "state/SavedKeys.h"
#include "store/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

namespace {

using storetest::TempDir;

// One copy of the game: its own connection to the folder's store and a board to save from.
struct Game {
    engine::World w;
    SqliteSettings* store = nullptr;
    MakeCube* board = nullptr;

    explicit Game(const std::filesystem::path& dir) {
        w.log.SetSink([](const std::string&) {});
        SqliteSettings::OpenError error;
        std::string reason;
        auto s = SqliteSettings::Open(dir / "settings.db", w.log, error, reason);
        store = s.get();
        w.SetSettings(std::move(s));
        w.SetClock(std::make_unique<engine::FixedClock>(engine::DateTime{2026, 5, 17, 14, 3, 9}));
        board = w.Create("Scripts")->AddComponent<MakeCube>();
    }

    // Saves this copy's game of Easy level `level` the way an exit does; SelProgress is the
    // copy's own (-1 until its first save), MinProgressIdx what its menu chose.
    bool Save(int level, int& selProgress, int menuChoice) {
        MenuScriptState::SelProgress = selProgress;
        MenuScriptState::MinProgressIdx = menuChoice;
        MenuScriptState::SelLevel = level;
        MenuScriptState::SelDiff = 0;
        const std::string tiles = FullTiles(0, 0, level);
        std::copy(tiles.begin(), tiles.end(), MakeCubeState::RemarkCubeExistVal.begin());
        const bool ok = board->WriteProgress();
        selProgress = MenuScriptState::SelProgress;
        return ok;
    }
};

TEST(SaveFaults, TwoCopiesOfTheGameNeverSaveTheirNewGamesIntoOneSlot) {
    TempDir dir;
    Game first(dir.path()), second(dir.path());
    // Both menus were shown on an empty store and chose the same free slot.
    int firstSlot = -1, secondSlot = -1;
    ASSERT_TRUE(first.Save(3, firstSlot, 4));
    ASSERT_TRUE(second.Save(7, secondSlot, 4));
    EXPECT_EQ(firstSlot, 4);
    EXPECT_NE(secondSlot, 4);
    // Each copy goes on saving into its own slot.
    ASSERT_TRUE(first.Save(3, firstSlot, 4));
    ASSERT_TRUE(second.Save(7, secondSlot, 4));
    EXPECT_EQ(first.store->GetInt(keys::RecordSelLevel(4)), 3);
    EXPECT_EQ(first.store->GetInt(keys::RecordSelLevel(secondSlot)), 7);
    ResetCrossSceneState();
}

TEST(SaveFaults, ASaveTheStoreRefusesIsReportedWithItsCauseAndLandsOnceTheCauseIsGone) {
    using Fault = engine::SettingsStore::WriteFault;
    struct Case {
        const char* name;
        Fault fault;
        std::function<void(Game&, sqlite3*)> block, unblock;
    };
    const Case cases[] = {
        {"full disk", Fault::Full,
         [](Game& g, sqlite3*) {
             // Settings that fill the pages the file has; it may not grow past them.
             for (int i = 0; i < 8; ++i) g.store->SetString("Filler" + std::to_string(i), std::string(450, 'f'));
             g.store->LimitPages(1);
         },
         [](Game& g, sqlite3*) { g.store->LimitPages(1 << 20); }},
        {"another program holds the file", Fault::Busy,
         [](Game&, sqlite3* other) { ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK); },
         [](Game&, sqlite3* other) { sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Game game(dir.path());
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "settings.db").c_str(), &other), SQLITE_OK);
        int slot = -1;

        c.block(game, other);
        EXPECT_FALSE(game.Save(5, slot, 2));
        EXPECT_EQ(MakeCubeState::SaveFault, static_cast<int>(c.fault));
        EXPECT_EQ(slot, -1) << "a game whose save failed has no slot yet";
        EXPECT_EQ(game.store->GetInt(keys::RecordDateYY(2)), 0) << "nothing of the save landed";
        EXPECT_TRUE(game.store->GetString(keys::RecordProgressVal(2)).empty());

        c.unblock(game, other);
        EXPECT_TRUE(game.Save(5, slot, 2));
        EXPECT_EQ(MakeCubeState::SaveFault, 0);
        EXPECT_EQ(slot, 2);
        EXPECT_EQ(game.store->GetString(keys::RecordProgressVal(2)), FullTiles(0, 0, 5));
        sqlite3_close(other);
        ResetCrossSceneState();
    }
}

}  // namespace
