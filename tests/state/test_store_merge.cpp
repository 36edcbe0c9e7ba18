// Joining two tabs' copies of the store: what each changed since the copy both started from
// is kept, and a key both changed keeps the progress of both.
#include "state/StoreMerge.h"

#include <gtest/gtest.h>

namespace {

using Kind = engine::MemorySettings::Kind;
using storemerge::Values;

engine::MemorySettings::Value I(int v) { return {Kind::Int, v, 0.0f, {}}; }
engine::MemorySettings::Value F(float v) { return {Kind::Float, 0, v, {}}; }
engine::MemorySettings::Value S(std::string v) { return {Kind::String, 0, 0.0f, std::move(v)}; }

TEST(StoreMerge, AKeyChangedOnBothSidesKeepsTheProgressOfBoth) {
    struct Case {
        const char* key;
        engine::MemorySettings::Value base, mine, theirs, joined;
    } cases[] = {
        {"RunMaxLevel1", I(3), I(5), I(8), I(8)},            // the highest level opened
        {"RunMaxLevel1", I(3), I(8), I(5), I(8)},
        {"RecordTime01_4", F(0), F(40.5f), F(38.0f), F(38.0f)},  // the best time
        {"RecordTime01_4", F(50), F(1.0f), F(44.0f), F(44.0f)},  // below 2 s is no record
        {"RecordCount01_4", I(4), I(5), I(6), I(7)},          // finishes on both sides count
        {"RecordAllCount", I(999998), I(999999), I(999999), I(999999)},
        {"SelStyle", I(0), I(2), I(3), I(2)},                 // a setting: the later write
        {"CurrentLevel0", I(0), I(7), I(9), I(7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Values joined = storemerge::Merge({{c.key, c.base}}, {{c.key, c.mine}}, {{c.key, c.theirs}});
        const auto& v = joined.at(c.key);
        EXPECT_EQ(c.joined.i, v.i);
        EXPECT_EQ(c.joined.f, v.f);
    }
}

TEST(StoreMerge, WhatOnlyOneSideChangedIsKept) {
    Values base = {{"SelStyle", I(1)}, {"RunMaxLevel0", I(4)}, {"TipsShowCount", I(0)}};
    Values mine = base, theirs = base;
    mine["SelSound"] = I(1);           // added here
    theirs["RunMaxLevel0"] = I(9);     // raised there
    theirs["TipsShowCount"] = I(103);
    Values joined = storemerge::Merge(base, mine, theirs);
    EXPECT_EQ(1, joined.at("SelSound").i);
    EXPECT_EQ(9, joined.at("RunMaxLevel0").i);
    EXPECT_EQ(103, joined.at("TipsShowCount").i);
    EXPECT_EQ(1, joined.at("SelStyle").i);
}

Values Game(int slot, int year, const std::string& tiles, int level) {
    const std::string n = std::to_string(slot);
    return {{"RecordDateYY" + n, I(year)}, {"RecordProgressVal" + n, S(tiles)}, {"RecordSelLevel" + n, I(level)},
            {"RecordMastPath" + n + "_0", F(1.5f * level)}};
}

Values With(Values v, const Values& more) {
    for (const auto& [k, x] : more) v[k] = x;
    return v;
}

// Both tabs saved a game into the slot their menus both found free: both games are kept.
TEST(StoreMerge, TwoGamesSavedIntoOneSlotAreBothKept) {
    Values base = With(Game(0, 2026, "11", 1), {{"RecordLastCheck", I(90)}});
    Values theirs = With(base, Game(1, 2026, "22", 2));
    theirs["RecordLastCheck"] = I(91);
    Values mine = With(base, Game(1, 2026, "33", 3));
    mine["RecordLastCheck"] = I(91);

    Values joined = storemerge::Merge(base, mine, theirs);
    EXPECT_EQ("11", joined.at("RecordProgressVal0").s);
    EXPECT_EQ("22", joined.at("RecordProgressVal1").s) << "the other tab's game stays where it saved it";
    EXPECT_EQ("33", joined.at("RecordProgressVal2").s) << "this tab's game goes to the first free slot";
    EXPECT_EQ(3, joined.at("RecordSelLevel2").i);
    EXPECT_EQ(4.5f, joined.at("RecordMastPath2_0").f);
    EXPECT_EQ(2026, joined.at("RecordDateYY2").i);
    EXPECT_EQ(92, joined.at("RecordLastCheck").i);

    // This tab emptied the slot (its game was finished) while the other saved a game there.
    Values emptied = base;
    emptied["RecordDateYY0"] = I(0);
    Values other = With(base, Game(0, 2026, "44", 4));
    EXPECT_EQ("44", storemerge::Merge(base, emptied, other).at("RecordProgressVal0").s);
    EXPECT_EQ(2026, storemerge::Merge(base, emptied, other).at("RecordDateYY0").i);
    // Only this tab touched the slot: its change stands.
    EXPECT_EQ(0, storemerge::Merge(base, emptied, base).at("RecordDateYY0").i);
}

}  // namespace
