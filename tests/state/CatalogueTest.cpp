// The message catalogue: which languages the build speaks, the lookup and its fallbacks,
// and how the start-up settles the language.
#include "state/Catalogue.h"
#include "state/CatalogueTables.h"
#include "state/CrossScene.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

class Catalogue : public ::testing::Test {
protected:
    void SetUp() override { ResetCrossSceneState(); }
    void TearDown() override { ResetCrossSceneState(); }
};

// A .po file whose name is not a language of the menu, or a language with no .po file,
// would leave the player with English behind a language's name.
TEST_F(Catalogue, EveryLanguageButEnglishHasItsCompiledCatalogue) {
    std::set<std::string> compiled, offered;
    for (const auto& t : catalogue::tables::All()) compiled.insert(t.code);
    for (const auto& l : catalogue::Languages())
        if (std::string(l.code) != "en") offered.insert(l.code);
    EXPECT_EQ(compiled, offered);
    EXPECT_EQ(catalogue::Languages().size(), 12u);
}

TEST_F(Catalogue, LooksUpInTheCurrentLanguageAndFallsBackToTheId) {
    const char* unknown = "A text no catalogue has";
    catalogue::Use("de");
    EXPECT_STREQ(Tr("Reshuffle"), "Mischen");
    EXPECT_EQ(Tr(unknown), unknown);
    catalogue::Use("xx");  // an unknown code speaks English
    EXPECT_STREQ(catalogue::Current().code, "en");
    EXPECT_STREQ(Tr("Reshuffle"), "Reshuffle");
    EXPECT_STREQ(catalogue::LookupIn("ja", "Reshuffle"), "シャッフル");
}

// The same English word reads differently where its context differs.
TEST_F(Catalogue, ContextKeepsTwoTextsOfTheSameEnglishApart) {
    catalogue::Use("zh_CN");
    EXPECT_STREQ(Tr("Play"), "开始");
    EXPECT_STREQ(TrIn("saved game", "Play"), "继续");
    EXPECT_STREQ(TrIn("no such context", "Play"), "Play");
    catalogue::Use("en");
    EXPECT_STREQ(TrIn("saved game", "Play"), "Play");
}

TEST_F(Catalogue, FillPutsTheValueInPlace) {
    struct Case {
        const char* text;
        const char* value;
        const char* out;
    } cases[] = {
        {"%d levels, in order", "140", "140 levels, in order"},
        {"共 %d 关，依次解锁", "140", "共 140 关，依次解锁"},
        {"Previous best %s", "1:02", "Previous best 1:02"},
        {"Уровней: %d, по порядку", "200", "Уровней: 200, по порядку"},
        {"no mark", "7", "no mark"},
        {"", "7", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(catalogue::Fill(c.text, c.value), c.out) << c.text;
    catalogue::Use("ru");
    EXPECT_EQ(TrFill("any of %d levels", 400), "любой из 400 уровней");
}

TEST_F(Catalogue, SettleTakesTheChoiceThenTheSystemThenEnglish) {
    struct Case {
        const char* choice;
        const char* system;
        const char* code;
    } cases[] = {
        {"", "German", "de"},
        {"", "ChineseTraditional", "zh_TW"},
        {"", "ChineseSimplified", "zh_CN"},
        {"", "Dutch", "en"},
        {"", "", "en"},
        {"ja", "German", "ja"},
        {"pt_BR", "Dutch", "pt_BR"},
        {"klingon", "Russian", "ru"},  // a stored value of no language is no choice
        {"en", "Turkish", "en"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(catalogue::Settle(c.choice, c.system).code, c.code) << c.choice << " / " << c.system;
}

TEST_F(Catalogue, ResetSpeaksEnglishAgain) {
    catalogue::Use("ko");
    ResetCrossSceneState();
    EXPECT_STREQ(catalogue::Current().code, "en");
}

}  // namespace
