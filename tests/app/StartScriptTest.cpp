// The start-up component: language, the menu after 0.75 s, and the advert step machine.
#include "TestWorld.h"

#include "app/StartScript.h"
#include "state/Catalogue.h"
#include "state/SavedKeys.h"

#include <gmock/gmock.h>

using namespace engine::ads;

// Drives the start-up component one frame at a time in a simulated world and checks what it leaves
// behind. A test raises the shared static request flags, as the game's scenes would, steps frames,
// then reads StepCount, the flags and the two advert objects. StepCount reads 0 when idle, 2101
// while an interstitial reload waits and 3101 while a banner reload waits. The component takes one
// request at a time, so the exact number of frames stepped matters in most tests. Anything that
// alters the simulated SDK or the environment is set before the component first runs.
class StartTest : public TestWorld {
protected:
    // These tests look at the advert screens, which a build with no advert unit draws only
    // when asked.
    void SetUp() override {
        // The last argument overwrites a value already in the environment, so the outcome does not
        // depend on the shell that ran the tests.
        setenv("MD_AD_PLACEHOLDERS", "1", 1);
        TestWorld::SetUp();
        w.RegisterScene("Menu", [this](engine::World&) { ++menuLoads; });
    }
    // The environment belongs to the whole process, so the variable would otherwise reach tests
    // that run later.
    void TearDown() override { unsetenv("MD_AD_PLACEHOLDERS"); }
    StartScript* Make() {
        start = w.Create("StartScript")->AddComponent<StartScript>();
        return start;
    }
    // Start-up with the SDK started and its first banner requested, then idle.
    void Started() {
        Make();
        Frames(1);
        Frames(1);
    }
    // Raises the four requests in the same frame, so the order they are served in is the
    // component's own and not the order they were raised.
    void RaiseAll() {
        StartScriptState::InterstitialShowFlag = StartScriptState::InterstitialReloadFlag = true;
        StartScriptState::BannerViewReloadFlag = StartScriptState::BannerViewCloseFlag = true;
    }

    // Owned by the world, not the fixture; Make() points it at the newest component.
    StartScript* start = nullptr;
    int menuLoads = 0;
};

TEST_F(StartTest, ChineseScriptsSettleOnOneName) {
    struct Case { const char* system; const char* name; };
    const Case cases[] = {{"ChineseSimplified", "Chinese"}, {"ChineseTraditional", "Chinese"},
                          {"English", "English"},           {"Japanese", "Japanese"}};
    for (const Case& c : cases) EXPECT_EQ(StartScript::SettleLanguage(c.system), c.name) << c.system;
    w.systemLanguage = "ChineseTraditional";
    Make();
    // No frame has been stepped yet: the shared name is already settled when the component is
    // added.
    EXPECT_EQ(StartScriptState::Langauge, "Chinese");
}

// The menu's stored choice wins over the system; the shared name follows the language the
// game speaks, and stays the system's own for one it does not speak.
TEST_F(StartTest, TheStoredChoiceThenTheSystemSettleTheLanguage) {
    // Dutch shows the two results parting: the texts fall back to "en" while the shared name stays
    // "Dutch". An unknown stored choice such as "no-such" counts as no choice, so the system's
    // Russian wins.
    struct Case {
        const char* choice;
        const char* system;
        const char* code;
        const char* shared;
    } cases[] = {
        {"", "German", "de", "German"},
        {"", "ChineseTraditional", "zh_TW", "Chinese"},
        {"", "Dutch", "en", "Dutch"},
        {"ja", "German", "ja", "Japanese"},
        {"zh_CN", "English", "zh_CN", "Chinese"},
        {"en", "ChineseSimplified", "en", "English"},
        {"no-such", "Russian", "ru", "Russian"},
    };
    for (const Case& c : cases) {
        // The shared language is static and would carry over from the previous row.
        ResetCrossSceneState();
        w.settings().SetString(keys::LanguageChoice(), c.choice);
        w.systemLanguage = c.system;
        Make();
        EXPECT_STREQ(catalogue::Current().code, c.code) << c.choice << " / " << c.system;
        EXPECT_EQ(StartScriptState::Langauge, c.shared) << c.choice << " / " << c.system;
        w.DestroyImmediate(start->gameObject());
    }
}

TEST_F(StartTest, TheMenuOpensAfterThreeQuartersOfASecondEvenWithoutTheSdk) {
    MobileAds::Get(w).sim.initNeverCompletes = true;
    w.RegisterScene("Startup", [this](engine::World&) { Make(); });
    w.LoadSceneNow("Startup");
    // Two steps make 0.5 s, still short of 0.75; the third reaches it exactly, since 0.25 adds up
    // without rounding.
    Frames(2, 0.25f);
    EXPECT_EQ(w.sceneName(), "Startup");
    Frames(1, 0.25f);
    EXPECT_EQ(w.sceneName(), "Menu");
    EXPECT_EQ(menuLoads, 1);
    // Stops the test here on failure, because start is dereferenced below and would dangle had the
    // scene change destroyed it.
    ASSERT_NE(w.Find("StartScript"), nullptr) << "the start-up component survives the change";
    Run(2.0f);
    EXPECT_EQ(menuLoads, 1) << "only once";
    EXPECT_EQ(start->bannerView, nullptr) << "no start, no first banner";
}

TEST_F(StartTest, TheStartedSdkRequestsTheFirstBanner) {
    Make();
    Frames(1);
    MobileAds& sdk = MobileAds::Get(w);
    EXPECT_TRUE(sdk.iOSAppPauseOnBackground());
    EXPECT_THAT(sdk.requestConfiguration().testDeviceIds, testing::ElementsAre("SIMULATOR"));
    EXPECT_EQ(sdk.requestConfiguration().tagForChildDirectedTreatment, ChildDirected::Unspecified);
    Run(0.25f);
    ASSERT_NE(start->bannerView, nullptr);
    EXPECT_EQ(start->StepCount, 0) << "outside the step machine";
    // No show request is raised: the first banner appears by itself once loaded.
    Run(1.0f);
    EXPECT_TRUE(start->bannerView->IsShown());
}

TEST_F(StartTest, EveryRequestCarriesTheSameTargeting) {
    Make();
    // Set after the component exists, so this also proves the id is read when a request is built.
    StartScriptState::TEST_ID = "device-42";
    AdRequest r = start->CreateAdRequest();
    EXPECT_THAT(r.testDevices, testing::ElementsAre("SIMULATOR", "device-42"));
    ASSERT_EQ(r.keywords.size(), 1u);
    EXPECT_FALSE(r.keywords[0].empty());
    // The request says No even though the SDK-wide configuration leaves the same setting
    // Unspecified.
    EXPECT_EQ(r.childDirected, ChildDirected::No);
    EXPECT_THAT(r.extras, testing::ElementsAre(testing::Pair("color_bg", "9B30FF")));
}

TEST_F(StartTest, RequestsAreTakenOneAtATimeInTheirOrder) {
    Started();
    RaiseAll();
    std::vector<int> steps;
    // Eight frames cover it all: one for the show, three for each reload (start, wait, new
    // request) and one for the close.
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        steps.push_back(start->StepCount);
    }
    // show; reload interstitial and its 0.1 s; reload banner and its 0.1 s; close banner.
    EXPECT_THAT(steps, testing::ElementsAre(0, 2101, 2101, 0, 3101, 3101, 0, 0));
    // The flags are joined with "or", so this passes only when all four have been cleared.
    EXPECT_FALSE(StartScriptState::InterstitialShowFlag || StartScriptState::InterstitialReloadFlag ||
                 StartScriptState::BannerViewReloadFlag || StartScriptState::BannerViewCloseFlag);
    EXPECT_TRUE(w.log.Contains("Reload  Interstitial "));
    EXPECT_NE(start->interstitialAd, nullptr);
    EXPECT_EQ(start->bannerView, nullptr) << "the close came last";
}

TEST_F(StartTest, AReloadWaitsATenthOfASecondBeforeTheNewRequest) {
    Started();
    StartScriptState::BannerViewReloadFlag = true;
    Frames(1);
    EXPECT_EQ(start->bannerView, nullptr) << "torn down at once";
    // Three steps make 0.09 s, just under the wait; the fourth makes 0.12 s and the new banner is
    // requested.
    Frames(1, 0.03f);
    Frames(1, 0.03f);
    Frames(1, 0.03f);
    EXPECT_EQ(start->bannerView, nullptr);
    Frames(1, 0.03f);
    EXPECT_NE(start->bannerView, nullptr);
}

TEST_F(StartTest, ArrivingAtTheMenuReloadsTheInterstitialBeforeTheBanner) {
    Started();
    StartScriptState::BannerViewReloadFlag = StartScriptState::InterstitialReloadFlag = true;
    Frames(1);
    EXPECT_EQ(start->StepCount, 2101);
    EXPECT_TRUE(StartScriptState::BannerViewReloadFlag) << "waits its turn";
    // These two finish the interstitial's wait and send its request; the banner's reload starts
    // only on the frame after.
    Frames(2);
    EXPECT_NE(start->interstitialAd, nullptr);
    Frames(1);
    EXPECT_EQ(start->StepCount, 3101);
}

TEST_F(StartTest, AShowRequestShowsALoadedInterstitialAndACloseRemovesTheBanner) {
    Started();
    StartScriptState::InterstitialReloadFlag = true;
    // Long enough for the 0.1 s wait and the simulated load that follows it.
    Run(1.0f);
    ASSERT_TRUE(start->interstitialAd && start->interstitialAd->IsLoaded());
    ASSERT_TRUE(start->bannerView && start->bannerView->IsShown());

    StartScriptState::InterstitialShowFlag = true;
    Frames(1);
    EXPECT_TRUE(start->interstitialAd->IsShowing());
    StartScriptState::BannerViewCloseFlag = true;
    Frames(1);
    EXPECT_EQ(start->bannerView, nullptr);
    EXPECT_EQ(w.Find("Ads/Canvas/Banner"), nullptr);
    EXPECT_TRUE(start->interstitialAd->IsShowing()) << "closing the banner leaves the interstitial";

    // Once shown it is spent until the next reload.
    start->interstitialAd->Close();
    StartScriptState::InterstitialShowFlag = true;
    Frames(1);
    EXPECT_FALSE(start->interstitialAd->IsShowing());
}

TEST_F(StartTest, WithNoAdvertUnitTheAdvertsRunAndLogButNothingIsDrawn) {
    // Undoes SetUp's setting before the component starts, so the adverts run as in a build that
    // draws none.
    unsetenv("MD_AD_PLACEHOLDERS");
    Started();
    EXPECT_TRUE(w.log.Contains("ads: no advert unit ids configured; adverts run unseen"));
    StartScriptState::InterstitialReloadFlag = true;
    Run(1.0f);
    ASSERT_TRUE(start->bannerView && start->bannerView->IsLoaded());
    EXPECT_FALSE(start->bannerView->IsShown());
    EXPECT_FALSE(Shown("Ads/Canvas/Banner/View"));
    ASSERT_TRUE(start->interstitialAd && start->interstitialAd->IsLoaded());

    // The show goes through its events and log lines and closes itself, so the game goes on.
    StartScriptState::InterstitialShowFlag = true;
    Frames(1);
    EXPECT_FALSE(Shown("Ads/Canvas/Interstitial/View"));
    // The unseen interstitial needs no tap to close; it has ended within these two frames.
    Frames(2);
    EXPECT_FALSE(start->interstitialAd->IsShowing());
    EXPECT_TRUE(w.log.Contains("Ads: interstitial shown"));
    EXPECT_TRUE(w.log.Contains("Ads: interstitial closed"));
    EXPECT_FALSE(w.UIBlocks({640.0f, 360.0f})) << "nothing covers the screen";
}

TEST_F(StartTest, AShowDuringAReloadComesAfterItAndFindsNothingLoaded) {
    Started();
    StartScriptState::InterstitialReloadFlag = true;
    Frames(1);
    StartScriptState::InterstitialShowFlag = true;
    Frames(1);
    // The reload is still waiting, so the show request stays raised instead of being dropped.
    EXPECT_EQ(start->StepCount, 2101);
    EXPECT_TRUE(StartScriptState::InterstitialShowFlag);
    // The first frame sends the new request; the second takes the show, which clears the flag
    // although the advert is still loading.
    Frames(2);  // the reload's new request goes out
    EXPECT_FALSE(StartScriptState::InterstitialShowFlag);
    ASSERT_NE(start->interstitialAd, nullptr);
    EXPECT_FALSE(start->interstitialAd->IsShowing()) << "still loading: nothing shown";
    Run(2.0f);
    EXPECT_FALSE(start->interstitialAd->IsShowing()) << "and not retried";
}

TEST_F(StartTest, AdvertEventsReachTheScenesListeners) {
    // Set before Make() so that every load fails, the first banner's included; the checks below
    // therefore look for one entry instead of the whole list.
    MobileAds::Get(w).sim.failLoads = true;
    Make();
    std::vector<std::string> heard;
    // Listeners are added before the first frame, so no advert event can come before them.
    start->OnAdFailedToLoadEvent.push_back([&](const AdEvent& e) { heard.push_back("failed " + e.format); });
    start->OnAdLoadedEvent.push_back([&](const AdEvent& e) { heard.push_back("loaded " + e.format); });
    Frames(1);
    StartScriptState::InterstitialReloadFlag = true;
    Run(1.0f);
    EXPECT_THAT(heard, testing::Contains("failed interstitial"));
    EXPECT_THAT(heard, testing::Not(testing::Contains("loaded interstitial")));
}
