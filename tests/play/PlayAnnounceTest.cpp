// What the play screen says for a player who cannot see it, and the settings page over the
// pause panel.
#include "PlayFixture.h"

#include "state/SavedKeys.h"
#include "state/SettingsPage.h"

using namespace playtest;

class PlayAnnounce : public PlayFixture {
protected:
    void Live(int freePairs = 7) {
        Build();
        AddTile("MJ:0:0:1:0:0:0", {500, 500, 500});
        MakeCubeState::CardAmount = 144;
        MakeCubeState::CardSeledAmount = 36;
        MakeCubeState::TouchLocShape = 0;
        PlayScriptState::EnPairCount = freePairs;
        RunUntilLive();
        w->announcer.Capture(true);
    }
    const std::vector<std::string>& Said() const { return w->announcer.said(); }
};

// A pair taken or put back, a new shape in focus and a shape dealt anew are each said once
// the board has counted the free pairs again, with what is left; quick changes are said
// once, with the counts after the last.
TEST_F(PlayAnnounce, SaysEachChangeWithWhatIsLeftOnceTheCountsSettle) {
    struct Case {
        const char* what;
        std::vector<int> tiles;  // CardAmount set frame by frame ({} leaves it)
        int focus, inShape, freeBefore, freePairs;
        const char* said;
    };
    const Case cases[] = {
        {"a pair taken", {142}, 0, 34, 7, 6, "Pair taken. 71 pairs left. 6 free pairs in this shape."},
        {"one free pair left", {142}, 0, 34, 7, 1, "Pair taken. 71 pairs left. One free pair in this shape."},
        {"none free", {142}, 0, 34, 7, 0, "Pair taken. 71 pairs left. No free pair in this shape."},
        {"the shape cleared", {142}, 0, 0, 7, 0, "Pair taken. 71 pairs left. Shape cleared."},
        {"undone", {146}, 0, 38, 7, 8, "Pair put back. 73 pairs left. 8 free pairs in this shape."},
        {"two at once", {142, 140}, 0, 32, 7, 5, "Pair taken. 70 pairs left. 5 free pairs in this shape."},
        {"the last but one", {2}, 0, 2, 7, 1, "Pair taken. One pair left. One free pair in this shape."},
        {"another shape", {}, 1, 40, 7, 6, "Shape 2 in focus: 40 tiles left. 6 free pairs in this shape."},
        {"the shape cleared hands on", {142}, 1, 62, 7, 9,
         "Pair taken. 71 pairs left. Shape cleared. Shape 2 in focus: 62 tiles left. 9 free pairs in this shape."},
        {"dealt anew when stuck", {}, 0, 36, 0, 4, "Shape dealt anew. 4 free pairs in this shape."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetCrossSceneState();
        Live(c.freeBefore);
        for (int t : c.tiles) {
            MakeCubeState::CardAmount = t;
            Frames(1);
        }
        MakeCubeState::TouchLocShape = c.focus;
        Frames(1);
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

// The reshuffle button's deal is said too, with the free pairs it brought, though their
// number may be what it was.
TEST_F(PlayAnnounce, AReshuffleIsSaidWithItsFreePairs) {
    Live();
    Frames(40);
    ps()->OnButtonReshuffle();
    Seconds(1.0f);
    EXPECT_EQ(board()->Count("SetReshuffle"), 1);
    ASSERT_EQ(Said().size(), 1u);
    EXPECT_EQ(Said()[0], "Shape dealt anew. 7 free pairs in this shape.");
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
