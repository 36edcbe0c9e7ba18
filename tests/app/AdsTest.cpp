// The advertising stand-in: start-up answered in frame time, loads, failures, the placeholders
// and the configuration reader.
#include "AppTestWorld.h"

#include "engine/Ads.h"
#include "UniqueTempName.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>
#include <map>

using namespace engine::ads;

class AdsTest : public AppTestWorld {
protected:
    MobileAds& sdk() { return MobileAds::Get(w); }
};

TEST(AdsStartUp, AnswersOnTheFrameItIsDueAtAnyFrameRate) {
    // The answer comes at the first frame 0.2 s of frame time after Initialize, whatever the
    // frame time, and what it hands to the executor runs in that same frame.
    for (float dt : {1.0f / 60.0f, 1.0f / 20.0f, 0.15f}) {
        engine::World w;
        w.log.SetSink([](const std::string&) {});
        MobileAds& ads = MobileAds::Get(w);
        auto exec = ads.executor();
        int answers = 0, actions = 0;
        float answeredAt = -1.0f, actedAt = -1.0f;
        ads.Initialize([&](const InitializationStatus& status) {
            ++answers;
            EXPECT_TRUE(status.ready);
            answeredAt = w.time.time;
            exec->ExecuteInUpdate([&] { ++actions, actedAt = w.time.time; });
        });
        EXPECT_EQ(answers, 0) << "nothing before a frame";
        for (int i = 0; i < 40; ++i) w.Step(dt);
        EXPECT_EQ(answers, 1) << "dt " << dt;
        EXPECT_EQ(actions, 1) << "dt " << dt;
        EXPECT_GE(answeredAt, 0.2f - 1e-4f) << "dt " << dt;
        EXPECT_LE(answeredAt, 0.2f + dt + 1e-4f) << "dt " << dt << ": the first frame due, not a later one";
        EXPECT_EQ(actedAt, answeredAt) << "dt " << dt;
        EXPECT_EQ(exec->pending(), 0u);
    }
}

TEST_F(AdsTest, AStartUpThatNeverCompletesCallsNothing) {
    sdk().sim.initNeverCompletes = true;
    bool called = false;
    sdk().Initialize([&](const InitializationStatus&) { called = true; });
    Run(1.0f);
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
