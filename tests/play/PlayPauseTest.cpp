// Play held: the clock and the input stand still under a full-screen advert, while the
// application is paused and while the player has paused the game with its control or keys.
#include "PlayFixture.h"
#include "state/SavedKeys.h"

#include <functional>

using namespace playtest;

class PlayPause : public PlayFixture {
protected:
    void Live() {
        Build();
        AddTile("MJ:0:0:1:0:0:0", {500, 500, 500});  // behind every point of the screen
        RunUntilLive();
    }
    float Clock() const { return PlayScriptState::CurrentRunTime; }
    bool PanelShown() const {
        engine::GameObject* p = w->Find("UiPanel/PausePanel");
        return p && p->activeInHierarchy();
    }
    // The last "SetPause" the board was sent, or -1.
    int BoardPause() const {
        const BoardRecorder::Msg* m = board()->Last("SetPause");
        return m ? engine::ArgInt(m->arg) : -1;
    }
    std::unique_ptr<engine::ads::InterstitialAd> keep;
};

namespace {
// A network that fills every request and draws the advert itself: nothing of the stand-in
// is on screen while its interstitial shows.
class FillingNetwork : public engine::ads::AdNetwork {
public:
    explicit FillingNetwork(engine::World& w) : w_(w) {}
    void Request(const std::string& format, const std::string&, const engine::ads::AdRequest&) override {
        engine::ads::MobileAds::Get(w_).Deliver(format, "loaded", "");
    }
    void Show(const std::string&) override {}
    void Hide(const std::string&) override {}

private:
    engine::World& w_;
};
}  // namespace

// Ten seconds held add nothing to the clock; play then counts on from where it stood.
TEST_F(PlayPause, TheClockStandsStillWhilePlayIsHeld) {
    const char* const ways[] = {"advert", "advert drawn by a network", "application pause", "pause control"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        ResetCrossSceneState();
        Live();
        Seconds(2.0f);
        const float before = Clock();
        EXPECT_GT(before, 1.9f);
        std::unique_ptr<engine::ads::InterstitialAd> ad;
        const std::string w0 = way;
        if (w0 == "advert") ad = ShowAdvert();
        else if (w0 == "advert drawn by a network") {
            engine::ads::MobileAds::Get(*w).SetNetwork(std::make_shared<FillingNetwork>(*w));
            ad = ShowAdvert();
        } else if (w0 == "application pause") w->Pause(true);
        else ps()->OnButtonPause();
        Seconds(10.0f);
        EXPECT_NEAR(Clock(), before, 0.1f);
        if (ad) ad->Close();
        else if (w0 == "application pause") {
            w->Pause(false);
            EXPECT_TRUE(ps()->GamePaused) << "back from another app, the pause panel shows";
            Frames(20);
            ps()->OnButtonResume();
        } else {
            ps()->OnButtonResume();
        }
        Seconds(3.0f);
        EXPECT_NEAR(Clock(), before + 3.0f, 0.1f);
    }
}

// Under an advert or the pause panel neither taps, drags nor keys reach the board.
TEST_F(PlayPause, NoInputReachesTheBoardWhilePlayIsHeld) {
    for (bool advert : {true, false}) {
        SCOPED_TRACE(advert ? "advert" : "paused");
        ResetCrossSceneState();
        Live();
        std::unique_ptr<engine::ads::InterstitialAd> ad;
        if (advert) ad = ShowAdvert();
        else ps()->OnButtonPause();
        Seconds(0.5f);
        Tap(Centre() + glm::vec2(0, -200));
        Key("Tab");
        Key("Q");
        Press(Centre() + glm::vec2(0, -200));
        Frames(20);
        for (int i = 0; i < 5; ++i) {
            PointerAt(w->input.mousePosition() + glm::vec2(8, 4));
            w->Step(kDt);
            EXPECT_EQ(FreeLookCamState::RotXVal, 0.0f);
        }
        Release();
        Frames(20);
        EXPECT_EQ(board()->Count("SeledObject"), 0);
        EXPECT_EQ(board()->Count("FindShape"), 0);
        EXPECT_EQ(board()->Count("SetChangeSprite"), 0);
    }
}

// P or Escape, or the HUD's control, pause: the panel shows, the board covers its faces; the
// same keys or Resume play on. One press toggles once, though the GUI pass runs twice.
TEST_F(PlayPause, KeysAndControlsPauseAndResume) {
    const struct {
        const char* name;
        std::function<void()> pause, resume;
    } cases[] = {
        {"P", [this] { Key("P"); }, [this] { Key("P"); }},
        {"Escape", [this] { Key("Escape"); }, [this] { Key("Escape"); }},
        {"controls", [this] { Click(kCanvas + "ButtonPause"); },
         [this] { Click("UiPanel/PausePanel/Canvas/ButtonResume"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetCrossSceneState();
        Live();
        EXPECT_FALSE(PanelShown());
        c.pause();
        EXPECT_TRUE(ps()->GamePaused);
        EXPECT_TRUE(PanelShown());
        EXPECT_EQ(BoardPause(), 1);
        EXPECT_EQ(board()->Count("SetPause"), 1);
        Seconds(0.5f);
        c.resume();
        EXPECT_FALSE(ps()->GamePaused);
        EXPECT_FALSE(PanelShown());
        EXPECT_EQ(BoardPause(), 0);
        EXPECT_EQ(board()->Count("SetPause"), 2);
        Seconds(0.5f);
        Tap(Centre());
        EXPECT_EQ(board()->Count("SeledObject"), 1) << "play goes on";
    }
}

// The panel's Menu leaves as Exit does, through the board's save; the HUD beneath the panel
// takes no press; no pause before play has started, after the end or under an advert.
TEST_F(PlayPause, MenuSavesAndThePanelOwnsTheScreen) {
    Live();
    Key("P");
    ASSERT_TRUE(ps()->GamePaused);
    Seconds(0.5f);
    Click(kCanvas + "ButtonNextShape");
    EXPECT_EQ(board()->Count("FindShape"), 0);
    Click("UiPanel/PausePanel/Canvas/ButtonMenu");
    Frames(1);
    EXPECT_EQ(MakeCubeState::RunStatus, 100);

    const struct {
        const char* name;
        std::function<void()> set;
    } refused[] = {
        {"start sequence", [this] { Build(); Seconds(1.0f); }},
        {"level over", [this] { Live(); PlayScriptState::GameOverType = 2; }},
        {"advert", [this] { Live(); keep = ShowAdvert(); }},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        ResetCrossSceneState();
        r.set();
        Key("P");
        Click(kCanvas + "ButtonPause");
        EXPECT_FALSE(ps()->GamePaused);
        EXPECT_FALSE(PanelShown());
        keep.reset();
    }
}

// The settings page is reached from the pause panel: what it stored while play was held
// holds when play goes on.
TEST_F(PlayPause, PlayGoesOnWithTheLooksAndMotionStoredWhileHeld) {
    Live();
    EXPECT_FALSE(w->comfort.reducedMotion);
    Key("P");
    ASSERT_TRUE(ps()->GamePaused);
    settings->SetInt(keys::ReducedMotion(), 1);
    settings->SetInt(keys::IndexMarks(), 1);
    Seconds(0.5f);
    Key("P");
    EXPECT_FALSE(ps()->GamePaused);
    EXPECT_TRUE(w->comfort.reducedMotion);
    EXPECT_TRUE(w->comfort.indexMarks);
    EXPECT_FALSE(w->comfort.highContrast);
}
