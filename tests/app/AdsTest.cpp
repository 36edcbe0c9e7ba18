// The advertising stand-in: start-up on another thread, loads, failures, the placeholders
// and the configuration reader.
#include "AppTestWorld.h"

#include "engine/Ads.h"
#include "UniqueTempName.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <thread>

using namespace engine::ads;

class AdsTest : public AppTestWorld {
protected:
    MobileAds& sdk() { return MobileAds::Get(w); }
};

TEST_F(AdsTest, StartUpCompletesOnAnotherThreadAndIsHandedToTheFrame) {
    const auto frameThread = std::this_thread::get_id();
    std::thread::id callbackThread, actionThread;
    auto exec = sdk().executor();
    sdk().Initialize([&](const InitializationStatus&) {
        callbackThread = std::this_thread::get_id();
        exec->ExecuteInUpdate([&] { actionThread = std::this_thread::get_id(); });
    });
    sdk().JoinStartup();
    EXPECT_NE(callbackThread, frameThread);
    EXPECT_EQ(exec->pending(), 1u);
    EXPECT_EQ(actionThread, std::thread::id()) << "nothing runs before a frame";
    Frames(2);
    EXPECT_EQ(actionThread, std::thread::id()) << "the answer is taken in at its due frame, not as soon as it lands";
    Run(0.25f);
    EXPECT_EQ(actionThread, frameThread);
    EXPECT_EQ(exec->pending(), 0u);
}

TEST_F(AdsTest, AStartUpThatNeverCompletesCallsNothing) {
    sdk().sim.initNeverCompletes = true;
    bool called = false;
    sdk().Initialize([&](const InitializationStatus&) { called = true; });
    sdk().JoinStartup();
    Frames(2);
    EXPECT_FALSE(called);
}

TEST_F(AdsTest, ABannerShowsAtTheBottomOnceLoaded) {
    sdk().sim.loadDelay = 0.2f;
    BannerView banner(w, "unit-b", AdSize::SmartBanner, AdPosition::Bottom);
    int loaded = 0;
    banner.events().OnAdLoaded.push_back([&](const AdEvent& e) {
        ++loaded;
        EXPECT_EQ(e.format, "banner");
        EXPECT_EQ(e.unitId, "unit-b");
    });
    banner.LoadAd(AdRequest::Builder().Build());
    Frames(3);
    EXPECT_FALSE(banner.IsShown());
    EXPECT_FALSE(Shown("Ads/Canvas/Banner/View"));
    Frames(2);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(banner.IsShown());
    engine::Rect r = w.Find("Ads/Canvas/Banner/View")->GetComponent<engine::UIRect>()->ScreenRect();
    EXPECT_FLOAT_EQ(r.y, 0.0f);
    EXPECT_FLOAT_EQ(r.w, 1280.0f);
    EXPECT_FLOAT_EQ(r.h, 50.0f);
    banner.Destroy();
    Frames(1);
    EXPECT_EQ(w.Find("Ads/Canvas/Banner"), nullptr);
    EXPECT_EQ(banner.object(), nullptr);
}

TEST_F(AdsTest, FailedLoadsAreReportedAndNotRetried) {
    sdk().sim.failLoads = true;
    InterstitialAd ad(w, "unit-i");
    int failed = 0, loaded = 0;
    ad.events().OnAdFailedToLoad.push_back([&](const AdEvent& e) {
        ++failed;
        EXPECT_FALSE(e.message.empty());
    });
    ad.events().OnAdLoaded.push_back([&](const AdEvent&) { ++loaded; });
    ad.LoadAd(AdRequest::Builder().Build());
    Run(3.0f);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(ad.IsLoaded());
    ad.Show();
    EXPECT_FALSE(Shown("Ads/Canvas/Interstitial/View"));
}

TEST_F(AdsTest, AnInterstitialCoversTheScreenUntilClosedAndShowsOnce) {
    InterstitialAd ad(w, "unit-i");
    std::vector<std::string> events;
    ad.events().OnAdOpening.push_back([&](const AdEvent&) { events.push_back("opening"); });
    ad.events().OnAdClosed.push_back([&](const AdEvent&) { events.push_back("closed"); });
    ad.Show();
    EXPECT_FALSE(ad.IsShowing()) << "nothing to show before a load";
    ad.LoadAd(AdRequest::Builder().Build());
    Run(1.0f);
    ASSERT_TRUE(ad.IsLoaded());
    ad.Show();
    EXPECT_TRUE(ad.IsShowing());
    EXPECT_FALSE(ad.IsLoaded()) << "an interstitial is shown once";

    // The overlay takes taps meant for the game beneath it.
    engine::GameObject* game = engine::MakeUI(w, w.Create("GameCanvas"), "Button", {0.5f, 0.5f}, {0, 0}, {200, 200});
    game->AddComponent<engine::Button>();
    EXPECT_NE(w.ButtonAt({640, 360}), game->GetComponent<engine::Button>());
    EXPECT_TRUE(w.UIBlocks({640, 360}));

    Click("Ads/Canvas/Interstitial/View/PbClose");
    EXPECT_FALSE(ad.IsShowing());
    EXPECT_FALSE(Shown("Ads/Canvas/Interstitial/View"));
    ad.Show();
    EXPECT_THAT(events, testing::ElementsAre("opening", "closed"));
}

TEST_F(AdsTest, SettingsComeFromTheFileAndTheEnvironmentWins) {
    const std::string file = UniqueTempPath("ads_settings_test").string() + ".conf";
    {
        std::ofstream out(file);
        out << "# advert settings\n"
               "AD_BANNER_ID = file-banner\n"
               "  AD_INTER_ID=file-inter  \n"
               "\n"
               "TEST_ID = device-7\n"
               "AD_SIM_DELAY = 0.25\n"
               "COLOUR = purple\n"
               "no equals sign here\n"
               "AD_SIM_FAIL = maybe\n";
    }
    std::map<std::string, std::string> env = {
        {"MD_AD_BANNER_ID", "env-banner"}, {"MD_AD_TEST_ID", "env-device"}, {"MD_AD_SIM_FAIL", "1"}};
    auto lookup = [&](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    AdSettings s = ReadAdSettings(file, lookup);
    EXPECT_EQ(s.bannerId, "env-banner");
    EXPECT_EQ(s.interId, "file-inter");
    EXPECT_EQ(s.testId, "env-device");
    EXPECT_FLOAT_EQ(s.simDelay, 0.25f);
    EXPECT_TRUE(s.simFail);
    EXPECT_THAT(s.problems, testing::ElementsAre(file + ":7: unknown key COLOUR", file + ":8: expected key = value",
                                                 file + ":9: AD_SIM_FAIL wants 0 or 1"));
    std::remove(file.c_str());

    AdSettings none = ReadAdSettings(UniqueTempPath("no_such_ads").string() + ".conf", nullptr);
    EXPECT_TRUE(none.bannerId.empty());
    EXPECT_TRUE(none.problems.empty()) << "the file is optional";
}
