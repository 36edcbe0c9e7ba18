// The saved game: when it is written, cleared or left alone, what it holds, that it is
// written in one transaction, and continuing from it.
#include "BoardFixture.h"
#include "SavedTiles.h"
#include "state/StoreNotice.h"

#include <gmock/gmock.h>

namespace {

class Snapshot : public RulesBoard {
protected:
    Snapshot() {
        w.RegisterScene("Menu", [this](engine::World&) { ++menuLoads; });
        w.settings().SetInt("Untouched", 1);
        MenuScriptState::MinProgressIdx = 4;
        StartEasy();
        Settle();
        PlayScriptState::CurrentRunTime = 42.5f;
        PlayScriptState::HintCount = 4;
        PlayScriptState::ReshuffleCount = 3;
    }
    void Exit() {
        board->RequestExit();
        w.Step(kDt);
    }
    engine::MemorySettings& Store() { return static_cast<engine::MemorySettings&>(w.settings()); }
    bool SlotWritten(int s) { return Store().values().count(keys::RecordProgressVal(s)) > 0; }
    // The tile string as the grid shows it now.
    std::string TilesNow() const {
        std::string t(MakeCube::kTileSerials, '0');
        for (int s = 0; s < 124; ++s) {
            const int type = Tile(s) && MakeCube::IsTileName(Name(s)) ? Type(s) : -1;
            if (type > 0) t[static_cast<std::size_t>(s)] = static_cast<char>(48 + type);
        }
        return t;
    }
    int menuLoads = 0;
};

TEST_F(Snapshot, ExitAfterOnePairWritesTheWholeSlot) {
    MenuScriptState::MinProgressIdx = 2;
    int a = -1, b = -1;
    ASSERT_TRUE(board->FindFreePair(a, b));
    Tap(a);
    Tap(b);
    Settle();
    // Kept now, since after Exit there is no board left to read the tiles or the path distances
    // from.
    const std::string expected = TilesNow();
    EXPECT_EQ(expected[static_cast<std::size_t>(a)], '0');
    const float d0 = board->PathScripts[0]->distanceTravelled, d1 = board->PathScripts[1]->distanceTravelled;
    Exit();
    EXPECT_EQ(MakeCube::RunStatus, 0);
    EXPECT_EQ(menuLoads, 1);
    EXPECT_TRUE(w.log.Contains("WriteProgressA = "));

    engine::SettingsStore& st = w.settings();
    // The marker is 90 plus the slot: 92 for slot 2, 94 for slot 4. It reads 0 when nothing was
    // ever saved.
    EXPECT_EQ(st.GetInt("RecordLastCheck"), 92);
    struct Int { std::string key; int value; };
    for (const auto& k : {Int{"RecordDateYY2", 2026}, Int{"RecordDateMM2", 5}, Int{"RecordDateDD2", 17},
                          Int{"RecordTimeHH2", 14}, Int{"RecordTimeMM2", 3}, Int{"RecordTimeSS2", 9},
                          Int{"RecordLastLevel2", 0}, Int{"RecordSelRandom2", 0}, Int{"RecordSelDiff2", 0},
                          Int{"RecordSelLevel2", 0}, Int{"RecordHintCount2", 4}, Int{"RecordReshuffleCount2", 3}})
        EXPECT_EQ(st.GetInt(k.key), k.value) << k.key;
    EXPECT_FLOAT_EQ(st.GetFloat("RecordLastTime2"), 42.5f);
    const std::string tiles = st.GetString("RecordProgressVal2");
    ASSERT_EQ(tiles.size(), 1570u);
    EXPECT_EQ(tiles, expected);
    EXPECT_EQ(tiles[static_cast<std::size_t>(a)], '0');
    EXPECT_EQ(tiles[static_cast<std::size_t>(b)], '0');
    EXPECT_FLOAT_EQ(st.GetFloat("RecordMastPath2_0"), d0);
    EXPECT_FLOAT_EQ(st.GetFloat("RecordMastPath2_1"), d1);
    // Only built groups get a path key, and this level has groups 0 and 1.
    EXPECT_EQ(Store().values().count("RecordMastPath2_2"), 0u);
}

// A store whose writes fail (as on a full disk) until told otherwise.
class RefusingStore : public engine::MemorySettings {
public:
    bool refuse = true;
    void SetInt(const std::string& k, int v) override { if (Take()) MemorySettings::SetInt(k, v); }
    void SetFloat(const std::string& k, float v) override { if (Take()) MemorySettings::SetFloat(k, v); }
    void SetString(const std::string& k, const std::string& v) override { if (Take()) MemorySettings::SetString(k, v); }
    WriteFault writeFault() const override { return fault; }
    void ClearWriteFault() override { fault = WriteFault::None; }

private:
    bool Take() {
        if (refuse) fault = WriteFault::Full;
        return !refuse;
    }
    WriteFault fault = WriteFault::None;
};

// An exit whose save fails stays with the game, so a later save can land; the next exit
// tries again and, failing still, leaves with the menu saying the game was not saved. Each
// case leaves the scene, so each is a test of its own.
class FailedExit : public Snapshot {
protected:
    void ExitTwice(bool storeRecovers) {
        auto owned = std::make_unique<RefusingStore>();
        RefusingStore* store = owned.get();
        w.SetSettings(std::move(owned));
        ASSERT_TRUE(TakeFreePair());
        Settle();

        Exit();
        EXPECT_EQ(menuLoads, 0);
        EXPECT_EQ(MakeCube::SaveFault, static_cast<int>(engine::SettingsStore::WriteFault::Full));
        EXPECT_GT(MakeCube::CardAmount, 0);
        EXPECT_FALSE(SlotWritten(4));

        store->refuse = !storeRecovers;
        Exit();
        EXPECT_EQ(menuLoads, 1);
    }
};

TEST_F(FailedExit, TheNextExitSavesWhenTheDiskHasRoomAgain) {
    ExitTwice(true);
    EXPECT_TRUE(SlotWritten(4));
    EXPECT_EQ(MakeCube::SaveFault, 0);
    EXPECT_EQ(MenuScriptState::Notice, notice::None);
}

TEST_F(FailedExit, TheNextExitLeavesUnsavedAndSaysSoWhenTheDiskIsStillFull) {
    ExitTwice(false);
    EXPECT_FALSE(SlotWritten(4));
    EXPECT_EQ(MenuScriptState::Notice, notice::NotSaved);
}

TEST_F(Snapshot, WhenASnapshotIsWrittenAndWhenNot) {
    // Exit before any pair: nothing, but still back to the menu.
    Tap(FindTile(0, 0));
    // One tap is not enough for exit to save; a pair must have been taken. A pause is less strict,
    // as the next test shows.
    Exit();
    EXPECT_EQ(menuLoads, 1);
    EXPECT_FALSE(SlotWritten(4));
    EXPECT_EQ(w.settings().GetInt("RecordLastCheck"), 0);
}

TEST_F(Snapshot, PauseBeforeAndAfterTheFirstTap) {
    MenuScriptState::MinProgressIdx = -1;  // no slot chosen: the last one
    w.Pause(true);
    EXPECT_FALSE(SlotWritten(4));
    EXPECT_TRUE(w.log.Contains("OnApplicationPause"));
    // From the first tap on a pause saves, even with no pair taken.
    Tap(FindTile(0, 0));
    w.Pause(true);
    ASSERT_TRUE(SlotWritten(4));
    EXPECT_EQ(w.settings().GetString("RecordProgressVal4"), TilesNow());  // no tile missing
    // All 124 tiles have a face character, so the first '0' is at index 124, the first serial this
    // level does not use.
    EXPECT_EQ(w.settings().GetString("RecordProgressVal4").find('0'), 124u);
    EXPECT_EQ(w.settings().GetInt("RecordLastCheck"), 94);
    EXPECT_EQ(menuLoads, 0);
    w.Quit();
    EXPECT_TRUE(w.log.Contains("OnApplicationQuit"));
}

TEST_F(Snapshot, LeavingAnEndedLevelEmptiesTheContinuedSlotOnly) {
    struct Case { const char* how; int slot; bool exit; };
    for (const auto& c : {Case{"exit", 1, true}, Case{"pause", 3, false}, Case{"new game", -1, true}}) {
        // Every slot gets a year other than 0, so the one that is emptied stands out from the four
        // that must keep theirs.
        for (int s = 0; s < 5; ++s) w.settings().SetInt(keys::RecordDateYY(s), 2025);
        // In the first case slot 1 is the one emptied, so this also shows that its tile string is
        // left alone and only the date marks it as empty.
        w.settings().SetString(keys::RecordProgressVal(1), "kept");
        MenuScriptState::SelProgress = c.slot;
        MenuScriptState::SelContinue = true;
        // Marks the level as ended. Without it, the pair taken next would make leaving write a
        // snapshot.
        PlayScriptState::GameOverType = 1;
        ASSERT_TRUE(TakeFreePair());
        Settle();
        // The slot is emptied by putting 0 in its year, not by removing keys, so the number of
        // keys has to stay the same.
        const auto before = Store().values().size();
        if (c.exit)
            Exit();
        else
            w.Pause(true);
        for (int s = 0; s < 5; ++s)
            EXPECT_EQ(w.settings().GetInt(keys::RecordDateYY(s)), s == c.slot ? 0 : 2025) << c.how << " " << s;
        EXPECT_EQ(Store().values().size(), before) << c.how;  // nothing else written
        EXPECT_EQ(w.settings().GetString(keys::RecordProgressVal(1)), "kept") << c.how;
        EXPECT_FALSE(MenuScriptState::SelContinue) << c.how;
        if (c.slot >= 0) {
            EXPECT_TRUE(w.log.Contains("c2 ..")) << c.how;
        }
        // A pause keeps the board, so after that case the next one plays on with it.
        if (c.exit) {
            // The menu scene took the board with it; the next case needs a new one.
            ReloadGameScene();
            StartEasy();
            Settle();
        }
    }
}

// A clock that moves on by a second every time it is read.
class TickingClock : public engine::Clock {
public:
    explicit TickingClock(engine::DateTime t) : t_(t) {}
    // Now is const in the interface, so the time it moves on has to be mutable. The first call
    // returns the start time unchanged.
    engine::DateTime Now() const override {
        engine::DateTime now = t_;
        // Every full minute jumps to the next day, which is right only for a start within the last
        // minute of a day.
        if (++t_.second == 60) t_ = {t_.year, t_.month, t_.day + 1, 0, 0, 0};  // enough for one midnight
        return now;
    }
    mutable engine::DateTime t_;
};

TEST_F(Snapshot, ASaveAcrossMidnightKeepsOneDateAndTime) {
    // The second reading already falls on the next day at 0:00:00, so a save that read the clock
    // separately for date and time would store a mix of both.
    w.SetClock(std::make_unique<TickingClock>(engine::DateTime{2026, 5, 17, 23, 59, 59}));
    Tap(FindTile(0, 0));
    w.Pause(true);
    engine::SettingsStore& st = w.settings();
    const int stored[] = {st.GetInt("RecordDateYY4"), st.GetInt("RecordDateMM4"), st.GetInt("RecordDateDD4"),
                          st.GetInt("RecordTimeHH4"), st.GetInt("RecordTimeMM4"), st.GetInt("RecordTimeSS4")};
    // The stored values equal the very first reading, so nothing may read the clock between
    // SetClock and the save.
    EXPECT_THAT(stored, testing::ElementsAre(2026, 5, 17, 23, 59, 59));
}

TEST_F(Snapshot, ANewGameOnceSavedIsTheGameOfThatSlot) {
    // Its finish then empties the slot it wrote, and a later save goes back there even when
    // the menu would have picked another slot for a new game.
    MenuScriptState::MinProgressIdx = 2;
    Tap(FindTile(0, 0));
    w.Pause(true);
    // The save makes slot 2 the game's own slot. From then on the slot the menu proposes, set to 0
    // below, no longer counts.
    EXPECT_EQ(MenuScriptState::SelProgress, 2);
    MenuScriptState::MinProgressIdx = 0;
    ASSERT_TRUE(TakeFreePair());
    Settle();
    Exit();
    EXPECT_EQ(w.settings().GetInt("RecordLastCheck"), 92);
    EXPECT_FALSE(SlotWritten(0));
}

TEST(SavedTileCharacters, ReadAsTilesExactlyTheFacesADealGives) {
    // A saved character is its code plus 48, so -48 to 207 covers byte values 0 to 255. The
    // reader's test and the table of faces must agree on each of them.
    for (int code = -48; code < 208; ++code)
        EXPECT_EQ(savedgame::IsFaceCode(code), MakeCube::FaceIndex(code) >= 0) << code;
}

TEST(SnapshotSlot, TheSlotWritten) {
    // A continued game goes back to its slot; a new one to the menu's choice while that slot
    // is free, else to the slot the list would choose from the store as it is now: a free one
    // (a finish since the menu was shown emptied it, or another copy of the game took the
    // menu's choice), else the oldest game.
    struct Game { int slot, day; };
    struct Case { int selProgress, minProgressIdx; std::vector<Game> stored; int slot; };
    const std::vector<Game> fourOfFive = {{0, 1}, {1, 5}, {3, 3}, {4, 4}};  // slot 2 free
    const std::vector<Game> allFive = {{0, 2}, {1, 5}, {2, 1}, {3, 3}, {4, 4}};
    const Case cases[] = {
        {3, 0, {}, 3}, {0, 4, {}, 0}, {-1, 2, {}, 2}, {-1, -1, {}, 4}, {-1, 7, {}, 4}, {9, 1, {}, 1}, {-3, 0, {}, 0},
        {-1, 0, fourOfFive, 2},  // the menu chose the oldest; the finish then emptied slot 2
        {-1, 2, fourOfFive, 2},
        {-1, 4, {{4, 9}}, 3},    // another copy saved into the menu's choice first
        {-1, 1, allFive, 2},     // all taken: the oldest
        {1, 0, allFive, 1},
    };
    for (const auto& c : cases) {
        engine::MemorySettings store;
        for (const Game& g : c.stored) {
            savedgame::SavedGame game;
            game.when = {2024, 3, g.day, 12, 0, 0};
            game.tiles = FullTiles(0, 0, 0);
            savedgame::Write(store, g.slot, game);
        }
        MenuScriptState::SelProgress = c.selProgress;
        MenuScriptState::MinProgressIdx = c.minProgressIdx;
        EXPECT_EQ(MakeCube::SnapshotSlot(store), c.slot) << c.selProgress << " " << c.minProgressIdx << " with "
                                                         << c.stored.size() << " stored";
    }
    ResetCrossSceneState();
}

// Counts the transactions around every set.
class RecordingStore : public engine::MemorySettings {
public:
    // depth is the number of open batches, and outerCommits counts only commits that close the
    // outermost one.
    int depth = 0, outerCommits = 0, setsOutside = 0, setsInside = 0;
    void BeginBatch() override {
        ++depth;
        MemorySettings::BeginBatch();
    }
    void CommitBatch() override {
        // An inner commit takes depth from 2 to 1 and is not counted, so nested batches still
        // amount to one transaction.
        if (--depth == 0) ++outerCommits;
        MemorySettings::CommitBatch();
    }
    void SetInt(const std::string& k, int v) override {
        Count();
        MemorySettings::SetInt(k, v);
    }
    void SetFloat(const std::string& k, float v) override {
        Count();
        MemorySettings::SetFloat(k, v);
    }
    void SetString(const std::string& k, const std::string& v) override {
        Count();
        MemorySettings::SetString(k, v);
    }

private:
    // The conditional yields one of the two counters itself, and that one is incremented.
    void Count() { ++(depth > 0 ? setsInside : setsOutside); }
};

TEST_F(Snapshot, ASnapshotIsOneTransaction) {
    auto owned = std::make_unique<RecordingStore>();
    // The world takes ownership of the store in the next line; this pointer stays good as long as
    // the world keeps it.
    RecordingStore* store = owned.get();
    w.SetSettings(std::move(owned));
    ASSERT_TRUE(TakeFreePair());
    Settle();
    w.Pause(true);
    EXPECT_EQ(store->setsOutside, 0);
    // The 15 are the last-check marker, six date and time fields, four level choices, two helper
    // counts, the run time and the tile string.
    EXPECT_EQ(store->setsInside, 15 + 2);  // the table and one path key per group
    EXPECT_EQ(store->outerCommits, 1);
    EXPECT_EQ(store->depth, 0);
}

TEST_F(Snapshot, ContinuingRestoresTilesFacesAndMotion) {
    MenuScriptState::MinProgressIdx = 0;
    // Group 1 loses a pair and is dealt anew; group 0 stays untouched.
    w.SendMessage("Scripts", "FindShape", 1);
    Settle();
    ASSERT_TRUE(TakeFreePair());
    Settle();
    w.SendMessage("Scripts", "SetReshuffle", 0);
    Settle();
    Run(0.5f);
    const std::string saved = TilesNow();
    // Read before Exit, as the path objects go with the board.
    const float d0 = board->PathScripts[0]->distanceTravelled;
    Exit();

    Continue(0);
    EXPECT_TRUE(w.log.Contains("StartContinue..."));
    EXPECT_EQ(MakeCube::CardAmount, 122);
    // The present count of a group comes from its saved tiles, while the original count stays that
    // of the full deal.
    EXPECT_EQ(MakeCube::EveryCardAmount[1], 60);
    EXPECT_EQ(MakeCube::EveryCardAmountOrg[1], 62);
    EXPECT_EQ(TilesNow(), saved);  // the faces of the re-deal, not of the first deal
    EXPECT_FALSE(board->AllSpeedStopFlag);
    // A group that has lost tiles stands still after a restore; one still complete moves at its
    // original speed.
    EXPECT_EQ(board->PathScripts[0]->speed, board->PathSpeedOrg[0]);
    EXPECT_EQ(board->PathScripts[1]->speed, 0.0f);
    // Continue includes one frame, so the path is one step of kDt beyond the saved distance.
    EXPECT_NEAR(board->PathScripts[0]->distanceTravelled, d0 + board->PathSpeedOrg[0] * kDt, 1e-3f);
    EXPECT_EQ(board->RunStep, 1001);
    Settle();
    EXPECT_GE(PlayScriptState::EnPairCount, 1);
}

TEST_F(Snapshot, AContinuedLevelWithNothingTakenMovesEveryGroup) {
    Tap(FindTile(0, 0));
    w.Pause(true);
    Continue(4);
    EXPECT_EQ(MakeCube::CardAmount, 124);
    for (int g = 0; g < 2; ++g)
        EXPECT_EQ(board->PathScripts[static_cast<std::size_t>(g)]->speed, board->PathSpeedOrg[static_cast<std::size_t>(g)]);
}

TEST_F(Snapshot, CharactersThatNoDealGivesRestoreAsNoTile) {
    Tap(FindTile(0, 0));
    w.Pause(true);
    std::string tiles = w.settings().GetString("RecordProgressVal4");
    ASSERT_EQ(tiles.size(), 1570u);
    // Eight codes outside the set of faces, written over serials 0 to 7. The array has no
    // terminator, so its size is exactly the number of characters.
    const char damaged[] = {'\x01', '#', 'z', '~', '/', '\x7f', ':', '\xff'};
    for (std::size_t i = 0; i < sizeof damaged; ++i) tiles[i] = damaged[i];
    tiles[8] = '5';  // a face code: kept
    w.settings().SetString("RecordProgressVal4", tiles);
    Continue(4);
    for (int s = 0; s < 8; ++s) {
        EXPECT_EQ(Tile(s), nullptr) << s;
        EXPECT_EQ(MakeCube::RemarkCubeExistVal[static_cast<std::size_t>(s)], '0') << s;
    }
    EXPECT_EQ(Type(8), 5);
    // 124 - 8 = 116 on the board. All eight belong to group 0, which keeps 62 - 8 = 54.
    EXPECT_EQ(MakeCube::CardAmount, 116);
    EXPECT_EQ(MakeCube::EveryCardAmount[0], 54);
    for (int s = 8; s < 124; ++s) {
        const int t = Type(s);
        EXPECT_GE(MakeCube::FaceIndex(t), 0) << s << " " << t;
    }
}

}  // namespace
