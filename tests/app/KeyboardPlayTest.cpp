// Keyboard play in a real level: the tile cursor says the tile it reaches, Return takes the
// tile under it as a tap would, and the pause panel takes the arrows while it shows.
#include "TestWorld.h"

#include "app/Scenes.h"
#include "board/MakeCube.h"
#include "play/PlayScript.h"
#include "play/TileCursor.h"
#include "state/Catalogue.h"

#include "engine/Physics.h"
#include "engine/Render.h"

#include <algorithm>
#include <limits>

namespace {

constexpr float kDt = 1.0f / 30.0f;

TEST(TileSentence, EveryKindOfFaceInEveryTheme) {
    catalogue::Use("en");
    struct Case {
        int theme, code, held;
        const char* want;
    };
    const Case cases[] = {
        {0, 3, 0, "Characters 3, free"},
        {0, 19, -1, "Circles 3, held on both sides"},
        {0, 35, -2, "Bamboo 3, held on both sides"},
        {0, 41, 0, "Bamboo 9, free"},
        {0, 51, 0, "West wind, free"},
        {0, 55, 0, "White dragon, free"},
        {1, 1, 0, "Apple, free"},
        {1, 2, 0, "Apple \u00d72, free"},
        {1, 55, 0, "Corn, free"},           // the twelfth kind, once
        {3, 49, 0, "Whale, free"},          // face 27: the tenth kind, once
        {2, 25, -1, "Mushroom \u00d73, held on both sides"},  // face 17: the sixth kind, three times
    };
    for (const Case& c : cases) EXPECT_EQ(play::TileSentence(c.theme, c.code, c.held), c.want) << c.code;
    // Codes no face has are named by nothing.
    for (int code : {0, 10, 16, 42, 48, 56, -3, std::numeric_limits<int>::min()}) EXPECT_EQ(play::FaceName(0, code), "") << code;
    catalogue::Use("de");
    EXPECT_EQ(play::TileSentence(0, 35, 0), "Bambus 3, frei");
    EXPECT_EQ(play::TileSentence(0, 51, -2), "Westwind, auf beiden Seiten blockiert");
    catalogue::Use("en");
}

class KeyboardPlay : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        catalogue::Use("en");
        app::RegisterGame(w);
        w.announcer.Capture(true);
        MenuScriptState::SelLevel = 0;
        w.LoadSceneNow("MainGame_UnderSea");
        for (int i = 0; i < 400 && !(Play()->StartRunFlag && Play()->BusyTime <= 0.0f); ++i) w.Step(kDt);
        ASSERT_TRUE(Play()->StartRunFlag);
        Seconds(2.0f);
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / kDt + 0.5f); ++i) w.Step(kDt);
    }
    void Key(const std::string& k) {
        w.input.SetKey(k, true);
        w.Step(kDt);
        w.input.SetKey(k, false);
        w.Step(kDt);
        Seconds(0.2f);
    }
    PlayScript* Play() { return w.Find("PlayScreen")->GetComponent<PlayScript>(); }
    MakeCube* Board() { return w.Find("Scripts")->GetComponent<MakeCube>(); }
    // The board's own account of the tile under the cursor.
    FocusTile Under() {
        for (const FocusTile& t : Board()->FocusTiles())
            if (t.serial == Play()->Cursor.serial()) return t;
        return {};
    }
};

TEST_F(KeyboardPlay, EachMoveSaysTheTileUnderTheCursor) {
    EXPECT_EQ(Play()->Cursor.serial(), -1);
    Key("Right");
    const int first = Play()->Cursor.serial();
    ASSERT_GE(first, 0);
    ASSERT_EQ(w.announcer.said().size(), 1u);
    EXPECT_EQ(w.announcer.said().back(), play::TileSentence(0, Under().face, Under().held));
    EXPECT_TRUE(Board()->InSight(first));
    // Walk round until the cursor has stood on a free tile and a held one.
    bool sawFree = false, sawHeld = false;
    // The walk goes where the framing's view puts the tiles: round again until both are met.
    std::vector<const char*> walk;
    for (const char* k : {"Right", "Down", "Left", "Left", "Up", "Up", "Right", "Down", "Down", "Left"}) walk.push_back(k);
    for (int round = 0; round < 2; ++round)
        for (const char* k : {"Right", "Down", "Left", "Up"})
            for (int i = 0; i < 4; ++i) walk.push_back(k);
    for (const char* k : walk) {
        if (sawFree && sawHeld) break;
        const std::size_t before = w.announcer.said().size();
        const int from = Play()->Cursor.serial();
        Key(k);
        if (Play()->Cursor.serial() == from) {
            EXPECT_EQ(w.announcer.said().size(), before) << "no move, nothing said";
            continue;
        }
        ASSERT_EQ(w.announcer.said().size(), before + 1);
        EXPECT_EQ(w.announcer.said().back(), play::TileSentence(0, Under().face, Under().held));
        (Under().held == 0 ? sawFree : sawHeld) = true;
    }
    EXPECT_TRUE(sawFree && sawHeld);
    // The ring lies round the tile as it is drawn now.
    ASSERT_FALSE(w.rings.empty());
    engine::GameObject* tile = Board()->TileObject(Play()->Cursor.serial());
    const auto* collider = tile->GetComponent<engine::BoxCollider>();
    const glm::vec3 sp = engine::Camera::main(w)->WorldToScreenPoint(tile->TransformPoint(collider ? collider->center : glm::vec3(0.0f)));
    EXPECT_TRUE(w.rings.back().box.Contains({sp.x, sp.y}));
}

// Two arrows pressed in the same frame are two moves, as the same presses a frame apart are.
TEST_F(KeyboardPlay, TwoArrowsInOneFrameAreTwoMoves) {
    Key("Right");
    const std::size_t before = w.announcer.said().size();
    w.input.SetKey("Down", true);
    w.input.SetKey("Right", true);
    w.Step(kDt);
    w.input.SetKey("Down", false);
    w.input.SetKey("Right", false);
    Seconds(0.2f);
    EXPECT_EQ(w.announcer.said().size(), before + 2);
}

TEST_F(KeyboardPlay, ReturnTakesTheTileUnderTheCursorAsATapWould) {
    Key("Right");
    // To a free tile: Return then marks it, as the first tap of a pair.
    for (int i = 0; i < 12 && Under().held != 0; ++i) Key(i % 4 < 2 ? "Right" : "Down");
    ASSERT_EQ(Under().held, 0);
    Key("Return");
    EXPECT_EQ(Board()->SelectedSerial(), Play()->Cursor.serial());
    // A pointer press puts the cursor away.
    w.input.SetPointer({5, 5});
    w.input.SetButton(0, true);
    w.Step(kDt);
    w.input.SetButton(0, false);
    w.Step(kDt);
    EXPECT_EQ(Play()->Cursor.serial(), -1);
}

TEST_F(KeyboardPlay, ThePausePanelTakesTheArrowsWhileItShows) {
    Key("Right");
    const int serial = Play()->Cursor.serial();
    Key("Escape");
    ASSERT_TRUE(Shown("UiPanel/PausePanel"));
    EXPECT_TRUE(w.rings.empty()) << "no cursor under the pause panel";
    const std::size_t said = w.announcer.said().size();
    // The first arrow shows the ring on the panel's first button, the next one moves it;
    // each says the button's words, and the tile cursor stays where it was.
    Key("Right");
    ASSERT_NE(w.keyFocus.Focused(w), nullptr);
    EXPECT_EQ(w.keyFocus.Focused(w)->gameObject()->name, "ButtonResume");
    Key("Right");
    ASSERT_NE(w.keyFocus.Focused(w), nullptr);
    EXPECT_EQ(w.keyFocus.Focused(w)->gameObject()->name, "ButtonSettings");
    Key("Right");
    ASSERT_NE(w.keyFocus.Focused(w), nullptr);
    EXPECT_EQ(w.keyFocus.Focused(w)->gameObject()->name, "ButtonMenu");
    ASSERT_EQ(w.announcer.said().size(), said + 3);
    EXPECT_EQ(w.announcer.said()[said], "Resume");
    EXPECT_EQ(w.announcer.said()[said + 1], "Settings");
    EXPECT_EQ(w.announcer.said()[said + 2], "Menu");
    Key("Left");
    Key("Left");
    Key("Return");
    Seconds(0.4f);
    EXPECT_FALSE(Shown("UiPanel/PausePanel"));
    EXPECT_EQ(Play()->Cursor.serial(), serial);
}

}  // namespace
