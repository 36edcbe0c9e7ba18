// The saved-games list: the scan of the five slots, its order, its texts, the rows and
// continuing a row's game.
#include "MenuTestWorld.h"

#include "menu/MenuScript.h"
#include "state/SavedKeys.h"

#include <gmock/gmock.h>

using engine::GameObject;

namespace {
struct Save {
    int slot;
    int y, mo, d, h, mi, s;
    int random = 0, diff = 0, level = 0;
};
}  // namespace

class ProgressTest : public MenuTestWorld {
protected:
    void SetUp() override {
        MenuTestWorld::SetUp();
        w.resources.RegisterPrefab("Menu/Progress/PbProgressObject", [](engine::World& world) {
            GameObject* row = engine::MakeUI(world, nullptr, "Row", {0.5f, 1}, {0, 0}, {600, 100}, {0.5f, 1});
            row->AddComponent<engine::Button>();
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
        engine::MakeUI(w, panel, "PbOrgLoc", {0.5f, 1}, {0, -76}, {600, 100}, {0.5f, 1});
    }

    void Write(const Save& s) {
        store->SetInt(keys::RecordDateYY(s.slot), s.y);
        store->SetInt(keys::RecordDateMM(s.slot), s.mo);
        store->SetInt(keys::RecordDateDD(s.slot), s.d);
        store->SetInt(keys::RecordTimeHH(s.slot), s.h);
        store->SetInt(keys::RecordTimeMM(s.slot), s.mi);
        store->SetInt(keys::RecordTimeSS(s.slot), s.s);
        store->SetInt(keys::RecordSelRandom(s.slot), s.random);
        store->SetInt(keys::RecordSelDiff(s.slot), s.diff);
        store->SetInt(keys::RecordSelLevel(s.slot), s.level);
    }

    std::vector<int> RowSlots() const {
        return {menu->ProgressIdx.begin(), menu->ProgressIdx.begin() + menu->RecordLastCheck};
    }
    std::string RowText(int r, const char* child) {
        GameObject* row = w.Find("MenuGroup/Canvas/SubPanel/ProgressPanel/Panel/PbProgress" + std::to_string(r));
        return row ? row->Find(child)->GetComponent<engine::Text>()->text : "(no row)";
    }

    MenuScript* menu = nullptr;
    GameObject* panel = nullptr;
};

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
        EXPECT_FLOAT_EQ(row->localPosition.y, -76.0f - 117.0f * r);
        EXPECT_FLOAT_EQ(row->GetComponent<engine::UIRect>()->offset.y, -76.0f - 117.0f * r);
        EXPECT_FLOAT_EQ(row->localScale.x, 0.425f);
    }
    EXPECT_EQ(RowText(0, "DateText"), "05-02-2023  09:00:00");
    EXPECT_EQ(RowText(2, "DateText"), "12-31-2022  23:59:59");
}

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

TEST_F(ProgressTest, OnlyYearsFrom2020To2299HoldAGame) {
    Write({0, 2019, 12, 31, 23, 59, 59});
    Write({1, 2020, 1, 1, 0, 0, 0});
    Write({2, 2299, 12, 31, 0, 0, 0});
    Write({3, 2300, 1, 1, 0, 0, 0});
    Write({4, -5, 1, 1, 0, 0, 0});
    Frames(1);
    EXPECT_EQ(menu->RecordLastCheck, 2);
    EXPECT_THAT(RowSlots(), testing::ElementsAre(2, 1));
    EXPECT_EQ(panel->childCount(), 1 + 2);
}

TEST_F(ProgressTest, NoSavesLeavesTheListEmptyAndHidesContinue) {
    // Leftover times of emptied slots still order them; the last one takes the next save.
    store->SetInt(keys::RecordDateMM(1), 12);
    Frames(1);
    EXPECT_EQ(menu->RecordLastCheck, 0);
    EXPECT_EQ(panel->childCount(), 1);
    EXPECT_FALSE(w.Find("MenuGroup/Canvas/SubPanel/PbLoad")->activeSelf());
    EXPECT_EQ(MenuScriptState::MinProgressIdx, 4);
    EXPECT_EQ(menu->ProgressIdx[0], 1);
}

TEST_F(ProgressTest, LabelsNameTheModeAndTheLevelFromOne) {
    struct Case { int diff, random, level; const char* label; };
    const Case cases[] = {
        {0, 0, 0, "Level: Easy:1"},
        {0, 1, 41, "Level: Ran E:42"},
        {1, 0, 199, "Level: Hard:200"},
        {1, 1, 304, "Level: Ran H:305"},
        {1, 3, 2147483647, "Level: Ran H:-2147483648"},
    };
    for (int i = 0; i < 5; ++i)
        Write({i, 2023, 5, 2, 9, 7, 3 - i, cases[i].random, cases[i].diff, cases[i].level});
    Frames(1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(menu->ProgressStr0[i], cases[i].label);
    EXPECT_EQ(menu->ProgressStr1[3], "05-02-2023  09:07:00");
    EXPECT_EQ(RowText(0, "LevelText"), "Level: Easy:1");
}

TEST_F(ProgressTest, TheDateReadsMonthDayYearThenTheTime) {
    Write({2, 2023, 5, 2, 9, 7, 3, 1, 1, 304});
    Frames(1);
    EXPECT_EQ(RowText(0, "LevelText"), "Level: Ran H:305");
    EXPECT_EQ(RowText(0, "DateText"), "05-02-2023  09:07:03");
}

TEST_F(ProgressTest, EqualTimestampsKeepSlotOrder) {
    Write({4, 2023, 1, 1, 12, 0, 0});
    Write({1, 2023, 1, 1, 12, 0, 0});
    Write({3, 2023, 1, 1, 12, 0, 0});
    Frames(1);
    EXPECT_THAT(RowSlots(), testing::ElementsAre(1, 3, 4));
    EXPECT_FALSE(menu->CheckDataMore(0, 1));
    EXPECT_FALSE(menu->CheckDataMore(1, 0));
    EXPECT_FALSE(menu->CheckDataMore(0, 9)) << "rows outside the list are never newer";
}

TEST_F(ProgressTest, ATappedRowContinuesItsGame) {
    Write({0, 2023, 5, 1, 10, 0, 0, 0, 0, 12});
    Write({3, 2023, 6, 1, 10, 0, 0, 1, 1, 304});
    Frames(1);
    Run(2.5f);
    GameObject* row = panel->Find("PbProgress0");
    ASSERT_NE(row, nullptr);
    row->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(MenuScriptState::SelProgress, 3);
    EXPECT_EQ(MenuScriptState::SelDiff, 1);
    EXPECT_EQ(MenuScriptState::SelRandom, 1);
    EXPECT_EQ(MenuScriptState::SelLevel, 304);
    EXPECT_TRUE(MenuScriptState::SelContinue);
    EXPECT_TRUE(StartScriptState::InterstitialShowFlag);
    EXPECT_EQ(w.pendingScene(), "MainGame_UnderSea");
    EXPECT_FLOAT_EQ(menu->KeyBusyTime, 2.0f);
}

TEST_F(ProgressTest, TapsOnObjectsWithoutTheRowFormAreIgnored) {
    Write({0, 2023, 5, 1, 10, 0, 0, 0, 0, 12});
    Frames(1);
    Run(2.5f);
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
    EXPECT_EQ(store->GetInt(keys::RecordDateMM(2)), 5) << "the other keys stay";
    EXPECT_EQ(menu->CheckProgressStatus(), 0);
}
