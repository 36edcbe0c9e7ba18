// The saved-games list: the scan of the five slots, its order, its texts, the rows and
// continuing a row's game.
#include "TestWorld.h"
#include "SavedTiles.h"

#include "menu/MenuScript.h"
#include "state/SavedGame.h"
#include "state/SavedKeys.h"

#include <functional>

#include <gmock/gmock.h>

using engine::GameObject;

namespace {
// Tests fill this by position: slot, date, time, then random before diff. {2, 2023, 5, 2, 9, 7, 3,
// 1, 1, 304} is slot 2, saved 2023-05-02 at 09:07:03, random 1, diff 1, level 304. Leaving off the
// tail gives random 0, diff 0, level 0.
struct Save {
    int slot;
    int y, mo, d, h, mi, s;
    int random = 0, diff = 0, level = 0;
};
}  // namespace

// SetUp builds the objects but runs no frame. A test writes its saves first and then calls
// Frames(1), in which the menu arrives, scans the slots and makes the rows. Saves written after
// that frame show up only through another CheckProgressStatus call.
class ProgressTest : public TestWorld {
protected:
    // The screens hand over to these scenes: here they only count their loads.
    ProgressTest() { CountLoadsOf({"Menu", "Level", "MainGame_UnderSea"}); }
    void SetUp() override {
        TestWorld::SetUp();
        // The menu makes its rows from this prefab, so it has to be registered before the first
        // frame. The four child names are the ones RowText looks up.
        w.resources.RegisterPrefab("Menu/Progress/PbProgressObject", [](engine::World& world) {
            GameObject* row = engine::MakeUI(world, nullptr, "Row", {0.5f, 1}, {0, 0}, {600, 100}, {0.5f, 1});
            row->AddComponent<engine::Button>();
            // Every text starts as "x", so a row text the menu never sets shows up in a test. The
            // check for an empty AmountText relies on this.
            for (const char* t : {"NoText", "LevelText", "AmountText", "DateText"})
                engine::MakeUI(world, row, t, {0.5f, 0.5f}, {0, 0}, {100, 30})->AddComponent<engine::Text>()->text = "x";
            return row;
        });
        GameObject* group = w.Create("MenuGroup");
        menu = group->AddComponent<MenuScript>();
        GameObject* canvas = w.Create("Canvas", group);
        canvas->AddComponent<engine::Canvas>();
        GameObject* sub = engine::MakeUI(w, canvas, "SubPanel", {0.5f, 0.5f}, {0, 0}, {1280, 720});
        engine::MakeUI(w, sub, "PbLoad", {0.5f, 0.5f}, {0, -200}, {300, 70});
        GameObject* progress = engine::MakeUI(w, sub, "ProgressPanel", {0.5f, 0.5f}, {0, 0}, {680, 660});
        panel = engine::MakeUI(w, progress, "Panel", {0.5f, 0.5f}, {0, 0}, {680, 660});
        // The marker the rows are placed from: the first row takes its y of -76. It is itself a
        // child of the panel, so child counts are one more than the number of rows.
        engine::MakeUI(w, panel, "PbOrgLoc", {0.5f, 1}, {0, -76}, {600, 100}, {0.5f, 1});
    }

    // As a save stores it, the marker that some save was ever written included.
    void Write(const Save& s) {
        // The marker is a base plus the slot, and each call overwrites it, so it names the slot
        // written last. A test that wants another marker value must set it after its last Write.
        store->SetInt(keys::RecordLastCheck(), keys::kLastCheckBase + s.slot);
        store->SetInt(keys::RecordDateYY(s.slot), s.y);
        store->SetInt(keys::RecordDateMM(s.slot), s.mo);
        store->SetInt(keys::RecordDateDD(s.slot), s.d);
        store->SetInt(keys::RecordTimeHH(s.slot), s.h);
        store->SetInt(keys::RecordTimeMM(s.slot), s.mi);
        store->SetInt(keys::RecordTimeSS(s.slot), s.s);
        store->SetInt(keys::RecordSelRandom(s.slot), s.random);
        store->SetInt(keys::RecordSelDiff(s.slot), s.diff);
        store->SetInt(keys::RecordSelLevel(s.slot), s.level);
        // The tile string is built for the same mode and level as the numbers above, because the
        // scan checks one against the other. FullTiles takes diff before random, the reverse of
        // the order in Save.
        store->SetString(keys::RecordProgressVal(s.slot), FullTiles(s.diff, s.random, s.level));
    }

    // ProgressIdx also holds the slots that are not offered, behind the offered ones, so only its
    // first RecordLastCheck entries are rows of the list.
    std::vector<int> RowSlots() const {
        return {menu->ProgressIdx.begin(), menu->ProgressIdx.begin() + menu->RecordLastCheck};
    }
    // A missing row gives "(no row)" instead of a null access, so a failed comparison says what
    // was wrong.
    std::string RowText(int r, const char* child) {
        GameObject* row = w.Find("MenuGroup/Canvas/SubPanel/ProgressPanel/Panel/PbProgress" + std::to_string(r));
        return row ? row->Find(child)->GetComponent<engine::Text>()->text : "(no row)";
    }

    MenuScript* menu = nullptr;
    GameObject* panel = nullptr;
};

// Slots 2 and 4 stay empty. Their times are all zero, so they sort behind the three saves in slot
// order, and the last of them, slot 4, is where the next save goes.
TEST_F(ProgressTest, ThreeSavesAreListedNewestFirstAndTheNextSaveGoesToAnEmptySlot) {
    Write({0, 2023, 5, 1, 10, 0, 0});
    Write({1, 2023, 5, 2, 9, 0, 0});
    Write({3, 2022, 12, 31, 23, 59, 59});
    Frames(1);

    EXPECT_EQ(menu->RecordLastCheck, 3);
    EXPECT_THAT(RowSlots(), testing::ElementsAre(1, 0, 3));
    EXPECT_EQ(MenuScriptState::MinProgressIdx, 4);
    EXPECT_TRUE(w.Find("MenuGroup/Canvas/SubPanel/PbLoad")->activeSelf());
    EXPECT_TRUE(w.log.Contains("Menu Start 3"));

    // Rows 0-2 only, numbered from 1, one below the other from the marker down.
    EXPECT_EQ(panel->childCount(), 1 + 3);
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        GameObject* row = panel->Find("PbProgress" + std::to_string(r));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(RowText(r, "NoText"), std::to_string(r + 1));
        EXPECT_EQ(RowText(r, "AmountText"), "");
        // Rows are 117 apart: row 0 is at -76, row 1 at -193, row 2 at -310. The position and the
        // layout offset must agree.
        EXPECT_FLOAT_EQ(row->localPosition.y, -76.0f - 117.0f * r);
        EXPECT_FLOAT_EQ(row->GetComponent<engine::UIRect>()->offset.y, -76.0f - 117.0f * r);
        EXPECT_FLOAT_EQ(row->localScale.x, 0.425f);
    }
    EXPECT_EQ(RowText(0, "DateText"), "05-02-2023  09:00:00");
    EXPECT_EQ(RowText(2, "DateText"), "12-31-2022  23:59:59");
}

// An earlier field outweighs all later ones. Slot 1 at 07:59:59 has more minutes and seconds than
// slot 0 at 08:00:00 but is older by its hour, and slot 3 loses by its month in spite of day 28
// and hour 23. With no slot empty, the oldest, slot 3, is overwritten.
TEST_F(ProgressTest, FiveSavesSendTheNextSaveOverTheOldest) {
    Write({0, 2024, 3, 1, 8, 0, 0});
    Write({1, 2024, 3, 1, 7, 59, 59});
    Write({2, 2025, 1, 1, 0, 0, 0});
    Write({3, 2024, 2, 28, 23, 0, 0});
    Write({4, 2024, 3, 1, 8, 0, 1});
    Frames(1);
    EXPECT_EQ(menu->RecordLastCheck, 5);
    EXPECT_THAT(RowSlots(), testing::ElementsAre(2, 4, 0, 1, 3));
    EXPECT_EQ(MenuScriptState::MinProgressIdx, 3);
}

// Each case starts from the same sound save in slot 0, changes it in one way and scans again. An
// empty reason means that the slot must still be offered, which makes five; otherwise four remain
// and the log must give the reason.
TEST_F(ProgressTest, ASlotNoGameCouldHaveWrittenIsNotOfferedAndTakesTheNextSave) {
    // Slot 0 is the slot under test; slots 1-4 hold sound saves, newer than any case.
    for (int n = 1; n < 5; ++n) Write({n, 9999, 12, 31, 23, 0, n});
    const Save good{0, 2023, 5, 2, 9, 7, 3, 0, 0, 12};
    const std::string tiles = FullTiles(0, 0, 12);
    // The string holds the tiles group after group, so the size of group 0 is also the index at
    // which group 1 begins. The damage below touches both groups, hence the check for at least
    // two.
    const std::vector<int> groups = LevelReader::GroupTileCounts(0, 0, 12);
    ASSERT_GE(groups.size(), 2u);
    const std::size_t g1 = static_cast<std::size_t>(groups[0]);  // group 1's first serial
    struct Case {
        const char* why;  // the log's reason; "" for a slot that is offered
        std::function<void()> damage;
    };
    // Both helpers only return a function; the store is changed when the loop calls it, after the
    // good save has been written. Key and value are captured by copy because the arguments are
    // gone by then.
    auto set = [this](const std::string& key, int v) { return [this, key, v] { store->SetInt(key, v); }; };
    auto setTiles = [this](std::string t) { return [this, t] { store->SetString(keys::RecordProgressVal(0), t); }; };
    std::string oddInGroup = tiles, swapped = tiles, unknown = tiles;
    // Two each of faces 2 and 3 in the level, but one of each in either group.
    oddInGroup[3] = oddInGroup[g1 + 3] = '2';
    // Group 0 now has one tile of face 2 and one of face 3. Counted over the whole level both
    // faces are even, so only a count made per group finds the damage.
    oddInGroup[4] = oddInGroup[g1 + 4] = '3';
    // Two tiles of group 0 change from face 1 to face 2. Both faces keep an even count there, so
    // the slot is still offered.
    swapped[3] = swapped[4] = '2';
    unknown[5] = '~';  // reads as no tile: its partner is left alone
    // Some limits depend on other fields. February 29 passes with 2024 but is refused with the
    // good save's 2023, and level 140 is too high for this mode although level 199 is fine in
    // another. Second 60 passes, minute 60 does not. A full tile string has 1570 characters, so
    // one less or one more is refused.
    const Case cases[] = {
        {"", [] {}},
        {"", set(keys::RecordDateYY(0), 2019)},  // a device clock set back: still a save
        {"", set(keys::RecordDateYY(0), 2300)},
        {"", set(keys::RecordDateYY(0), 1)},
        {"", [&] { store->SetInt(keys::RecordDateYY(0), 2024), store->SetInt(keys::RecordDateMM(0), 2),
                   store->SetInt(keys::RecordDateDD(0), 29); }},
        {"", set(keys::RecordTimeSS(0), 60)},
        {"", setTiles(swapped)},
        {"", set(keys::RecordHintCount(0), 0)},
        {"year -5", set(keys::RecordDateYY(0), -5)},
        {"year 10000", set(keys::RecordDateYY(0), 10000)},
        {"month 13", set(keys::RecordDateMM(0), 13)},
        {"month 0", set(keys::RecordDateMM(0), 0)},
        {"day 29", [&] { store->SetInt(keys::RecordDateMM(0), 2), store->SetInt(keys::RecordDateDD(0), 29); }},
        {"day -1", set(keys::RecordDateDD(0), -1)},
        {"hour 24", set(keys::RecordTimeHH(0), 24)},
        {"minute 60", set(keys::RecordTimeMM(0), 60)},
        {"second -1", set(keys::RecordTimeSS(0), -1)},
        {"difficulty 2", set(keys::RecordSelDiff(0), 2)},
        {"random flag 3", set(keys::RecordSelRandom(0), 3)},
        {"level -1", set(keys::RecordSelLevel(0), -1)},
        {"level 140", set(keys::RecordSelLevel(0), 140)},
        {"level 2147483647", set(keys::RecordSelLevel(0), 2147483647)},
        {"hints -2147483648", set(keys::RecordHintCount(0), -2147483647 - 1)},
        {"reshuffles -1", set(keys::RecordReshuffleCount(0), -1)},
        {"tile string of 0 characters", setTiles("")},
        {"tile string of 1569 characters", setTiles(tiles.substr(1))},
        {"tile string of 1571 characters", setTiles(tiles + "0")},
        {"group 0 has an odd count of face 2 (1)", setTiles(oddInGroup)},
        {"group 0 has an odd count of face 1", setTiles(unknown)},
        {"no tile left", setTiles(std::string(1570, '0'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why[0] ? c.why : "offered");
        Write(good);
        // Write leaves these two counts alone, so they are set again for each case. Otherwise the
        // bad hint count of one case would still be there in the next and give the wrong reason.
        store->SetInt(keys::RecordHintCount(0), 2);
        store->SetInt(keys::RecordReshuffleCount(0), 2);
        c.damage();
        w.log.Capture(false);  // only this case's lines
        w.log.Capture(true);
        // The scan is called directly, without a frame, and returns the number of offered slots.
        // It also renews ProgressIdx and MinProgressIdx, which are checked below.
        const int count = menu->CheckProgressStatus();
        if (c.why[0] == 0) {
            EXPECT_EQ(count, 5);
            EXPECT_FALSE(w.log.Contains("not offered"));
        } else {
            EXPECT_EQ(count, 4);
            // Only the beginning of the reason has to match, so a case may leave off the count at
            // its end.
            EXPECT_TRUE(w.log.Contains(std::string("saved game 0 not offered: ") + c.why));
            EXPECT_EQ(MenuScriptState::MinProgressIdx, 0) << "the next new game is saved over it";
            EXPECT_THAT(std::vector<int>(menu->ProgressIdx.begin(), menu->ProgressIdx.begin() + 4),
                        testing::ElementsAre(4, 3, 2, 1));
        }
    }
}

TEST(SavedGameCheck, TheLevelIsLookedUpOnlyOnceEveryStoredNumberIsInRange) {
    // Level -1 would be the developer level, read from a file in the working folder.
    struct Case { int diff, random, level, hints; };
    // The last case has a valid mode and level and only a bad hint count, so the lookup has to
    // wait for the counts as well. Level 200 is one past the highest that mode accepts.
    for (const Case c : {Case{0, 0, -1, 1}, Case{0, 1, -1, 1}, Case{2, 0, 0, 1}, Case{0, 2, 0, 1}, Case{1, 0, 200, 1},
                         Case{0, 0, 0, -1}}) {
        savedgame::SavedGame game;
        game.when = {2024, 1, 1, 0, 0, 0};
        game.selDiff = c.diff;
        game.selRandom = c.random;
        game.selLevel = game.lastLevel = c.level;
        game.hintCount = c.hints;
        game.tiles = std::string(1570, '1');
        int asked = 0;
        const std::string why = savedgame::Damage(game, [&](int, int, int) {
            ++asked;
            return std::vector<int>{2};
        });
        EXPECT_NE(why, "") << c.diff << " " << c.random << " " << c.level;
        EXPECT_EQ(asked, 0) << why;
    }
}

TEST_F(ProgressTest, WritingAndReadingASlotAgree) {
    savedgame::SavedGame game;
    // A leap day and a second of 60 are both at the edge of what the check accepts, and they must
    // come back unchanged.
    game.when = {2024, 2, 29, 23, 59, 60};
    game.lastLevel = game.selLevel = 259;
    game.lastTime = 1234.5f;
    game.selRandom = 1;
    game.hintCount = 7;
    game.reshuffleCount = 2;
    game.tiles = FullTiles(0, 1, 259, 'g');
    game.paths = {1.5f, 0.0f, 2.25f};
    savedgame::Write(*store, 3, game);
    EXPECT_EQ(store->GetInt(keys::RecordLastCheck()), 93);
    // The last argument is the number of paths to read. Three were written and four are asked for,
    // so the fourth comes back as 0.
    const savedgame::SavedGame back = savedgame::Read(*store, 3, 4);
    EXPECT_EQ(back.when.year, 2024);
    EXPECT_EQ(back.when.second, 60);
    EXPECT_EQ(back.selLevel, 259);
    // Exact comparison works here because 1234.5, like the path values, has an exact binary form.
    EXPECT_EQ(back.lastTime, 1234.5f);
    EXPECT_EQ(back.tiles, game.tiles);
    EXPECT_THAT(back.paths, testing::ElementsAre(1.5f, 0.0f, 2.25f, 0.0f));
    EXPECT_EQ(savedgame::Damage(back, LevelReader::GroupTileCounts), "");
    savedgame::Clear(*store, 3);
    EXPECT_TRUE(savedgame::Empty(savedgame::Read(*store, 3)));
    EXPECT_EQ(store->GetString(keys::RecordProgressVal(3)), game.tiles) << "emptying keeps the rest";
}

TEST_F(ProgressTest, NoSavesLeavesTheListEmptyAndHidesContinue) {
    // Leftover times of emptied slots still order them; the last one takes the next save.
    store->SetInt(keys::RecordDateMM(1), 12);
    Frames(1);
    EXPECT_EQ(menu->RecordLastCheck, 0);
    EXPECT_EQ(panel->childCount(), 1);
    EXPECT_FALSE(w.Find("MenuGroup/Canvas/SubPanel/PbLoad")->activeSelf());
    // Only slot 1 has a time that isn't zero, its month, so the order is 1, 0, 2, 3, 4 although
    // none of them is offered. The last, slot 4, takes the next save.
    EXPECT_EQ(MenuScriptState::MinProgressIdx, 4);
    EXPECT_EQ(menu->ProgressIdx[0], 1);
}

TEST_F(ProgressTest, SlotsAreNotOfferedWhileNoSaveWasEverRecorded) {
    // The continue reader refuses every slot then; the list offers none, and the next save
    // may take any of them.
    Write({1, 2024, 3, 1, 8, 0, 0});
    Write({3, 2024, 3, 2, 8, 0, 0});
    // One below the marker of slot 0, so it names no slot. It is set after both Write calls
    // because each of them stores a valid marker.
    store->SetInt(keys::RecordLastCheck(), 89);
    Frames(1);
    EXPECT_EQ(menu->RecordLastCheck, 0);
    EXPECT_EQ(panel->childCount(), 1);
    EXPECT_FALSE(w.Find("MenuGroup/Canvas/SubPanel/PbLoad")->activeSelf());
    EXPECT_TRUE(w.log.Contains("saved game 3 not offered: no save was ever recorded"));
}

TEST_F(ProgressTest, LabelsNameTheModeAndTheLevelFromOne) {
    struct Case { int diff, random, level; const char* label; };
    const Case cases[] = {
        {0, 0, 0, "Level: Easy:1"},
        {0, 1, 41, "Level: Ran E:42"},
        {1, 0, 199, "Level: Hard:200"},
        {1, 1, 304, "Level: Ran H:305"},
        {1, 1, 399, "Level: Ran H:400"},
    };
    // The second is 10 - i, so a lower slot is newer and row i shows slot i. Row 3 therefore ends
    // in 09:07:07.
    for (int i = 0; i < 5; ++i)
        Write({i, 2023, 5, 2, 9, 7, 10 - i, cases[i].random, cases[i].diff, cases[i].level});
    Frames(1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(menu->ProgressStr0[i], cases[i].label);
    EXPECT_EQ(menu->ProgressStr1[3], "05-02-2023  09:07:07");
    EXPECT_EQ(RowText(0, "LevelText"), "Level: Easy:1");
}

TEST_F(ProgressTest, TheDateReadsMonthDayYearThenTheTime) {
    // The save is in slot 2 but is the only one, so it appears in row 0.
    Write({2, 2023, 5, 2, 9, 7, 3, 1, 1, 304});
    Frames(1);
    EXPECT_EQ(RowText(0, "LevelText"), "Level: Ran H:305");
    EXPECT_EQ(RowText(0, "DateText"), "05-02-2023  09:07:03");
}

TEST_F(ProgressTest, EqualTimestampsKeepSlotOrder) {
    // The saves are written in the order 4, 1, 3, so the expected 1, 3, 4 can come only from the
    // slot numbers.
    Write({4, 2023, 1, 1, 12, 0, 0});
    Write({1, 2023, 1, 1, 12, 0, 0});
    Write({3, 2023, 1, 1, 12, 0, 0});
    Frames(1);
    EXPECT_THAT(RowSlots(), testing::ElementsAre(1, 3, 4));
    // The arguments are rows, here slots 1 and 3. The comparison is strict: with equal times
    // neither row is newer, whichever comes first.
    EXPECT_FALSE(menu->CheckDataMore(0, 1));
    EXPECT_FALSE(menu->CheckDataMore(1, 0));
    EXPECT_FALSE(menu->CheckDataMore(0, 9)) << "rows outside the list are never newer";
}

TEST_F(ProgressTest, ATappedRowContinuesItsGame) {
    Write({0, 2023, 5, 1, 10, 0, 0, 0, 0, 12});
    Write({3, 2023, 6, 1, 10, 0, 0, 1, 1, 304});
    Frames(1);
    Run(2.5f);
    // Row 0 is the newer save, slot 3. The click must therefore set SelProgress to 3, the slot,
    // and not to the row number.
    GameObject* row = panel->Find("PbProgress0");
    ASSERT_NE(row, nullptr);
    row->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(MenuScriptState::SelProgress, 3);
    EXPECT_EQ(MenuScriptState::SelDiff, 1);
    EXPECT_EQ(MenuScriptState::SelRandom, 1);
    EXPECT_EQ(MenuScriptState::SelLevel, 304);
    EXPECT_TRUE(MenuScriptState::SelContinue);
    EXPECT_TRUE(StartScriptState::InterstitialShowFlag);
    // The click only requests the scene, which is still pending because no frame has run since.
    EXPECT_EQ(w.pendingScene(), "MainGame_UnderSea");
    EXPECT_FLOAT_EQ(menu->KeyBusyTime, 2.0f);
}

TEST_F(ProgressTest, TapsOnObjectsWithoutTheRowFormAreIgnored) {
    Write({0, 2023, 5, 1, 10, 0, 0, 0, 0, 12});
    Frames(1);
    Run(2.5f);
    // The names fail in different ways: a row past the last, a letter for the number, two digits,
    // another prefix, too short. Row 0 does exist, so code that looked only at the last character
    // would start its game for PbProgress10 or XbProgress0.
    for (const char* name : {"PbProgress5", "PbProgressX", "PbProgress10", "XbProgress0", "Pb0"}) {
        SCOPED_TRACE(name);
        GameObject* o = w.Create(name);
        menu->TaskProgressOnClick(o);
        EXPECT_EQ(MenuScriptState::SelProgress, -1);
        EXPECT_EQ(w.pendingScene(), "");
    }
    menu->TaskProgressOnClick(nullptr);
    EXPECT_EQ(w.pendingScene(), "");
}

TEST_F(ProgressTest, TheTestResetEmptiesEverySlotForTheNextArrival) {
    Write({2, 2023, 5, 1, 10, 0, 0});
    Frames(1);
    menu->OnButtonTest();
    for (int n = 0; n < 5; ++n) EXPECT_EQ(store->GetInt(keys::RecordDateYY(n)), 0);
    // The reset sets the year to 0, and that alone makes a slot empty for the scan. The month
    // stays and still counts when empty slots are ordered.
    EXPECT_EQ(store->GetInt(keys::RecordDateMM(2)), 5) << "the other keys stay";
    EXPECT_EQ(menu->CheckProgressStatus(), 0);
}
