// The tips of the first games and the tile-style panel.
#include "PlayFixture.h"

#include "state/SavedKeys.h"

using namespace playtest;

// Runs the play screen frame by frame through the fixture and checks its tips panel and its row of
// tile-style slots. The tips cases steer the pair count, the clock and the stored count, then look
// for the panel by path, where a null result means it is gone. The style cases fill the group
// arrays in MakeCubeState, set PlayScriptState::CardStyleStatus and run a frame so that the screen
// acts on it. Much of this state is static and outlives a scene, so the loops that rebuild the
// scene reset it first.
class PlayTips : public PlayFixture {};

TEST_F(PlayTips, ShownOnTheFirstLevelUntilTheSecondPair) {
    Build();
    Frames(2);
    engine::GameObject* tips = Ui("TipsPanel");
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(tips->activeInHierarchy());
    EXPECT_EQ(tips->localScale, glm::vec3(1.0f));

    RunUntilLive();
    // The count is written directly instead of clicking tiles: at 1 the panel must survive two
    // frames, at 2 it must go within one.
    MakeCubeState::SeledPairCount = 1;
    Frames(2);
    EXPECT_NE(Ui("TipsPanel"), nullptr);
    MakeCubeState::SeledPairCount = 2;
    Frames(1);
    EXPECT_EQ(Ui("TipsPanel"), nullptr);
    EXPECT_EQ(settings->GetInt(keys::TipsShowCount()), 103);
}

// The tips stay for 25 s of the board being seen: counted from its build (0.3 s into the
// scene), and not while an advert covers it (here from the scene's start, as the
// interstitial of a new game does) or the game is paused.
TEST_F(PlayTips, GoneAfterTwentyFiveSecondsOfTheBoard) {
    // Each case is checked 0.2 s either side of its limit. Plain play ends at 0.3 + 25 = 25.3 s,
    // so it looks at about 25.1 s and 25.5 s; the 4 s pause moves the limit to 29.3 s.
    const struct {
        const char* name;
        float advertSeconds, pausedSeconds;
    } cases[] = {{"plain", 0, 0}, {"under an advert", 5, 0}, {"paused", 0, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass must start from a stored count of 0, although the pass before it ended with
        // 103.
        ResetCrossSceneState();
        Build();
        float countFrom = 0.3f + c.pausedSeconds;
        if (c.advertSeconds > 0) {
            auto ad = ShowAdvert();
            Seconds(c.advertSeconds);
            ad->Close();
            // The advert covers the board from the start, so the full 25 s run from its closing
            // and the 0.3 s build offset no longer counts.
            countFrom = w->time.time;
        }
        if (c.pausedSeconds > 0) {
            RunUntilLive();
            ps()->OnButtonPause();
            // Without a pause that really took hold, the 4 s added to countFrom would be wrong and
            // the later checks would mislead.
            ASSERT_TRUE(ps()->GamePaused);
            Seconds(c.pausedSeconds);
            ps()->SetGamePaused(false);
        }
        while (w->time.time < countFrom + 24.8f) w->Step(kDt);
        EXPECT_NE(Ui("TipsPanel"), nullptr);
        EXPECT_EQ(settings->GetInt(keys::TipsShowCount()), 0);
        Seconds(0.4f);
        EXPECT_EQ(Ui("TipsPanel"), nullptr);
        EXPECT_EQ(settings->GetInt(keys::TipsShowCount()), 103);
    }
}

TEST_F(PlayTips, NoneOnceDismissed) {
    Build();
    // Written after the build but before the first frame, so that one frame has to notice the
    // stored value and remove the panel.
    settings->SetInt(keys::TipsShowCount(), 103);
    Frames(1);
    EXPECT_EQ(Ui("TipsPanel"), nullptr);
    // 26 s goes past the 25.3 s limit, so a timeout that still ran would have had its chance to
    // change the count.
    Seconds(26.0f);
    EXPECT_EQ(settings->GetInt(keys::TipsShowCount()), 103);
}

// One panel for every language: its texts are the catalogue's, in the language settled at start.
TEST_F(PlayTips, PanelReadsInTheLanguage) {
    struct Case {
        const char* code;
        const char* line0;
        const char* hint;
    } cases[] = {{"en", "Tap two free tiles with the same face to clear them", "Hint: shows a free pair"},
                 {"zh_CN", "点击两张图案相同的可选牌来消除", "提示：显示一对可选牌"},
                 {"de", "Tippe zwei freie gleiche Steine an, um sie abzuräumen", "Tipp: zeigt ein freies Paar"}};
    for (const Case& c : cases) {
        ResetCrossSceneState();
        // Must come after the reset, which returns the catalogue to English, and before the build,
        // so that the panel is made in this language.
        catalogue::Use(c.code);
        Build();
        Frames(1);
        engine::GameObject* tips = Ui("TipsPanel");
        ASSERT_NE(tips, nullptr) << c.code;
        EXPECT_TRUE(tips->activeInHierarchy()) << c.code;
        EXPECT_EQ(tips->Find("TipCard/Line0")->GetComponent<engine::Text>()->text, c.line0);
        EXPECT_EQ(tips->Find("HintImage/Text")->GetComponent<engine::Text>()->text, c.hint);
    }
}

// The callouts stand as far in from their edges as the HUD elements they point at.
TEST_F(PlayTips, CalloutsFollowTheWideScreenInset) {
    // Returns two distances: x is the radar callout's from the left edge, y the hint callout's
    // from the right edge. Both grow when the elements move inwards.
    auto callouts = [&](int width) {
        Build({width, 1125});
        Frames(1);
        engine::GameObject* tips = Ui("TipsPanel");
        return glm::vec2(play::UiScreenPosition(tips->Find("RadarImage")).x,
                         static_cast<float>(width) - play::UiScreenPosition(tips->Find("HintImage")).x);
    };
    // Both screens are 1125 high, so the difference comes from the width alone.
    glm::vec2 plain = callouts(1912), wide = callouts(2436);
    EXPECT_NEAR(wide.x - plain.x, 87.0f, 1e-2f);
    EXPECT_NEAR(wide.y - plain.y, 87.0f, 1e-2f);
}

// Reads the panel's slots by index and feeds the group data they are drawn from.
class StylePanel : public PlayFixture {
protected:
    engine::GameObject* Slot(int i) const { return Ui("FishStyles/FishStyle" + std::to_string(i)); }
    // Gives an empty path when the slot has no image or no picture, so a missing icon fails the
    // comparison instead of crashing.
    std::string Icon(int i) const {
        auto* img = Slot(i)->GetComponent<engine::Image>();
        return img && img->picture ? img->picture->path : "";
    }
    engine::Text* Count(int i) const { return Slot(i)->Find("Text")->GetComponent<engine::Text>(); }
    bool Tick(int i) const { return Slot(i)->Find("TickImage")->activeSelf(); }
    // Needs at least as many entries in left as in ids. It does not touch CardStyleStatus; the
    // caller sets that afterwards to make the screen read the groups.
    void Groups(std::vector<int> ids, std::vector<int> left) {
        MakeCubeState::CardStyleMax = static_cast<int>(ids.size());
        for (size_t i = 0; i < ids.size(); ++i) {
            MakeCubeState::EveryCardStyleId[i] = ids[i];
            MakeCubeState::EveryCardAmount[i] = left[i];
        }
    }
};

TEST_F(StylePanel, OneSlotPerGroup) {
    Build();
    Frames(1);
    EXPECT_FALSE(Ui("FishStyles")->activeInHierarchy());

    Groups({0, 1, 53}, {4, 0, 6});
    MakeCubeState::TouchLocShape = 2;
    PlayScriptState::CardStyleStatus = 1;  // the board has built the level
    Frames(1);
    // One frame handles the request and moves the status from 1 to 3, so showing the groups again
    // needs the status set anew.
    EXPECT_EQ(PlayScriptState::CardStyleStatus, 3);
    EXPECT_TRUE(Ui("FishStyles")->activeInHierarchy());
    EXPECT_EQ(Ui("FishStyles")->localScale, glm::vec3(1.0f));
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Slot(i)->activeSelf(), i < 3) << i;
    EXPECT_EQ(Icon(0), "PlayUi/Styles/mjaq_01");
    // Styles 0 and 1 share an icon, yet each group keeps a slot and a count of its own.
    EXPECT_EQ(Icon(1), "PlayUi/Styles/mjaq_01");
    EXPECT_EQ(Icon(2), "PlayUi/Styles/mjaq_02");
    EXPECT_EQ(Count(0)->text, "4");
    EXPECT_EQ(Count(1)->text, "0");
    EXPECT_FALSE(Tick(0));
    EXPECT_TRUE(Tick(1));
    // TouchLocShape is 2, so slot 2 has the yellow count and the others stay grey.
    EXPECT_EQ(Count(2)->color, glm::vec4(1, 1, 0, 1));
    EXPECT_EQ(Count(0)->color, glm::vec4(0.9f, 0.9f, 0.9f, 1));

    // A pair taken in group 2 and the focus moved to group 0.
    MakeCubeState::EveryCardAmount[2] = 4;
    MakeCubeState::TouchLocShape = 0;
    // Status 2 refreshes a panel already showing: the new count and the moved highlight must both
    // appear after one frame.
    PlayScriptState::CardStyleStatus = 2;
    Frames(1);
    EXPECT_EQ(Count(2)->text, "4");
    EXPECT_EQ(Count(0)->color, glm::vec4(1, 1, 0, 1));
    EXPECT_EQ(Count(2)->color, glm::vec4(0.9f, 0.9f, 0.9f, 1));
}

TEST_F(StylePanel, IconTable) {
    // Ids 1 to 51 have the icon of their own number, and 52 to 55 start again from the first, so
    // 55 gives 55 - 51 = 4. The ids 0, -1 and 56 fall back to the first icon.
    struct Case {
        int id;
        const char* icon;
    } cases[] = {{0, "mjaq_01"},  {1, "mjaq_01"},  {9, "mjaq_09"},  {51, "mjaq_51"}, {52, "mjaq_01"},
                 {53, "mjaq_02"}, {55, "mjaq_04"}, {56, "mjaq_01"}, {-1, "mjaq_01"}};
    Build();
    Frames(1);
    for (const Case& c : cases) {
        Groups({c.id}, {2});
        PlayScriptState::CardStyleStatus = 1;
        Frames(1);
        EXPECT_EQ(Icon(0), std::string("PlayUi/Styles/") + c.icon) << c.id;
    }
}

TEST_F(StylePanel, MoreThanSevenGroupsShowSeven) {
    Build();
    Frames(1);
    Groups({1, 2, 3, 4, 5, 6, 7, 8, 9}, {2, 2, 2, 2, 2, 2, 2, 2, 2});
    PlayScriptState::CardStyleStatus = 1;
    Frames(1);
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(Slot(i)->activeSelf()) << i;
    // The seventh slot holds the seventh group, so the first seven are kept in order and groups 8
    // and 9 are left out.
    EXPECT_EQ(Icon(6), "PlayUi/Styles/mjaq_07");
}

TEST_F(StylePanel, NoGroupsKeepsItHidden) {
    Build();
    Frames(1);
    // Groups is not called here: the request alone must not bring up an empty panel.
    PlayScriptState::CardStyleStatus = 1;
    Frames(1);
    EXPECT_FALSE(Ui("FishStyles")->activeInHierarchy());
    // Reads each slot's own flag, since the hidden parent would make any slot look inactive in the
    // hierarchy.
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(Slot(i)->activeSelf()) << i;
}

TEST_F(StylePanel, SlotPressAsksForItsGroup) {
    Build();
    Groups({3, 4, 5}, {2, 2, 2});
    PlayScriptState::CardStyleStatus = 1;
    RunUntilLive();
    Click(kCanvas + "FishStyles/FishStyle1");
    ASSERT_EQ(board()->Count("FindShape"), 1);
    // The argument is the slot's index, 1, and not the style id of that group, which is 4.
    EXPECT_EQ(engine::ArgInt(board()->Last("FindShape")->arg), 1);
}
