// What the play screen says for a player who cannot see it, and the settings page over the
// pause panel.
#include "PlayFixture.h"

#include "state/SavedKeys.h"
#include "state/SettingsPage.h"

using namespace playtest;

class PlayAnnounce : public PlayFixture {
protected:
    void Live() {
        Build();
        AddTile("MJ:0:0:1:0:0:0", {500, 500, 500});
        MakeCubeState::CardAmount = 144;
        MakeCubeState::CardSeledAmount = 36;
        PlayScriptState::EnPairCount = 7;
        RunUntilLive();
        w->announcer.Capture(true);
    }
    const std::vector<std::string>& Said() const { return w->announcer.said(); }
};

// A pair taken or put back is said once the board has counted the free pairs again, with
// what is left; quick changes are said once, with the counts after the last.
TEST_F(PlayAnnounce, SaysEachPairWithWhatIsLeftOnceTheCountsSettle) {
    struct Case {
        const char* what;
        std::vector<int> tiles;  // CardAmount set frame by frame
        int inShape, freePairs;
        const char* said;
    };
    const Case cases[] = {
        {"a pair taken", {142}, 34, 6, "Pair taken. 71 pairs left. 6 free pairs in this shape."},
        {"one free pair left", {142}, 34, 1, "Pair taken. 71 pairs left. One free pair in this shape."},
        {"none free", {142}, 34, 0, "Pair taken. 71 pairs left. No free pair in this shape."},
        {"the shape cleared", {142}, 0, 0, "Pair taken. 71 pairs left. Shape cleared."},
        {"undone", {146}, 38, 8, "Pair put back. 73 pairs left. 8 free pairs in this shape."},
        {"two at once", {142, 140}, 32, 5, "Pair taken. 70 pairs left. 5 free pairs in this shape."},
        {"the last but one", {2}, 2, 1, "Pair taken. One pair left. One free pair in this shape."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetCrossSceneState();
        Live();
        for (int t : c.tiles) {
            MakeCubeState::CardAmount = t;
            Frames(1);
        }
        EXPECT_TRUE(Said().empty()) << "said before the board counted again: " << Said().front();
        MakeCubeState::CardSeledAmount = c.inShape;
        PlayScriptState::EnPairCount = c.freePairs;
        Seconds(0.3f);
        ASSERT_EQ(Said().size(), 1u);
        EXPECT_EQ(Said()[0], c.said);
        Seconds(1.0f);
        EXPECT_EQ(Said().size(), 1u) << "said again: " << Said().back();
    }
}

// The last pair is said with the finish, its time and a new best; the counts the board
// settles while the level is built are no news.
TEST_F(PlayAnnounce, TheFinishIsSaidWithItsTimeAndTheBuildIsNotNews) {
    Build();
    AddTile("MJ:0:0:1:0:0:0", {500, 500, 500});
    w->announcer.Capture(true);
    MakeCubeState::CardAmount = 0;
    Frames(5);
    MakeCubeState::CardAmount = 144;
    RunUntilLive();
    EXPECT_TRUE(Said().empty());
    settings->SetFloat(keys::RecordTime(0, 0, 0), 999.0f);
    Seconds(8.0f);
    MakeCubeState::CardAmount = 0;
    MakeCubeState::FinalFlag = true;
    Seconds(1.5f);
    ASSERT_EQ(Said().size(), 1u);
    EXPECT_EQ(Said()[0], "Level complete! Your time: " + ps()->FinalTimeFormatted + ". New best!");
}

// The pause panel opens the settings page over itself; Escape there goes back to the panel,
// still paused, and the next Escape plays on. A choice made there is heard at once.
TEST_F(PlayAnnounce, TheSettingsPageOverThePausePanel) {
    Live();
    Key("P");
    ASSERT_TRUE(ps()->GamePaused);
    Frames(30);
    Click("UiPanel/PausePanel/Canvas/ButtonSettings");
    engine::GameObject* page = w->Find("UiPanel/SettingsPage");
    ASSERT_TRUE(page && page->activeSelf());
    EXPECT_EQ(Said().back(), "Settings");
    Frames(30);
    MenuScriptState::SelSound = true;
    Click("UiPanel/SettingsPage/Canvas/Card/RowSound/Choice");
    EXPECT_FALSE(MenuScriptState::SelSound);
    EXPECT_EQ(settings->GetInt(keys::SelSound()), 1);
    EXPECT_EQ(Said().back(), "Sound: Off");
    Frames(30);
    Key("Escape");
    EXPECT_FALSE(page->activeSelf());
    EXPECT_TRUE(ps()->GamePaused);
    Frames(30);
    Key("Escape");
    EXPECT_FALSE(ps()->GamePaused);
}

// The pause panel's three buttons stay apart and on their card on every screen, grown to a
// thumb's size: on a narrow phone Settings goes under the other two.
TEST_F(PlayAnnounce, ThePausePanelsButtonsStayApartOnTheirCard) {
    struct Screen { glm::ivec2 css; float dpr; };
    for (const Screen s : {Screen{{1280, 720}, 1}, Screen{{390, 844}, 3}, Screen{{320, 568}, 2}, Screen{{844, 390}, 3}}) {
        SCOPED_TRACE(std::to_string(s.css.x) + "x" + std::to_string(s.css.y));
        ResetCrossSceneState();
        Build(glm::ivec2(glm::vec2(s.css) * s.dpr));
        w->dpiScale = s.dpr;
        AddTile("MJ:0:0:1:0:0:0", {500, 500, 500});
        RunUntilLive();
        ps()->OnButtonPause();
        Frames(3);
        auto box = [&](const std::string& name) {
            return w->Find("UiPanel/PausePanel/Canvas/" + name)->GetComponent<engine::UIRect>()->ScreenRect();
        };
        const engine::Rect card = box("Card");
        const char* names[] = {"ButtonResume", "ButtonSettings", "ButtonMenu"};
        for (int i = 0; i < 3; ++i) {
            const engine::Rect a = box(names[i]);
            EXPECT_TRUE(a.x >= card.x && a.y >= card.y && a.x + a.w <= card.x + card.w && a.y + a.h <= card.y + card.h)
                << names[i] << " leaves the card";
            EXPECT_GE(a.h / s.dpr, 43.9f) << names[i];
            for (int j = i + 1; j < 3; ++j) {
                const engine::Rect b = box(names[j]);
                EXPECT_TRUE(a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y)
                    << names[i] << " meets " << names[j];
            }
        }
    }
}
