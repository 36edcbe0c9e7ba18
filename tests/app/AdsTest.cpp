// The advertising stand-in: start-up answered in frame time, loads, failures, the placeholders
// and the configuration reader.
#include "TestWorld.h"

#include "engine/Ads.h"
#include "UniqueTempName.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>
#include <map>

using namespace engine::ads;

class AdsTest : public TestWorld {
protected:
    // The surface belonging to the fixture's world, the same world the ads below are made with, so
    // a sim setting changed through it applies to them.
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
        // The callback and the action it queues write to locals of this loop pass, so every Step
        // that may run them has to stay inside the pass.
        ads.Initialize([&](const InitializationStatus& status) {
            ++answers;
            EXPECT_TRUE(status.ready);
            answeredAt = w.time.time;
            exec->ExecuteInUpdate([&] { ++actions, actedAt = w.time.time; });
        });
        EXPECT_EQ(answers, 0) << "nothing before a frame";
        // Forty frames are 0.67 s even at the shortest frame time, well past the 0.2 s, so a
        // second answer would be counted too.
        for (int i = 0; i < 40; ++i) w.Step(dt);
        EXPECT_EQ(answers, 1) << "dt " << dt;
        EXPECT_EQ(actions, 1) << "dt " << dt;
        EXPECT_GE(answeredAt, 0.2f - 1e-4f) << "dt " << dt;
        // One frame is the most the answer may lag. With frames of 0.15 s it is due between the
        // first and the second, so it comes at 0.30, inside the limit of 0.35.
        EXPECT_LE(answeredAt, 0.2f + dt + 1e-4f) << "dt " << dt << ": the first frame due, not a later one";
        // Exact equality is right here: both values are read from the same clock within one frame,
        // with no arithmetic between them.
        EXPECT_EQ(actedAt, answeredAt) << "dt " << dt;
        EXPECT_EQ(exec->pending(), 0u);
    }
}

TEST_F(AdsTest, AStartUpThatNeverCompletesCallsNothing) {
    sdk().sim.initNeverCompletes = true;
    bool called = false;
    sdk().Initialize([&](const InitializationStatus&) { called = true; });
    // Five times the usual 0.2 s wait, so a merely late answer would show up.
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
    // At 0.05 s a frame this is 0.15 s, short of the 0.2 s delay. The two frames further down
    // bring it to 0.25 s, which leaves a frame to spare for rounding.
    Frames(3);
    EXPECT_FALSE(banner.IsShown());
    EXPECT_FALSE(Shown("Ads/Canvas/Banner/View"));
    Frames(2);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(banner.IsShown());
    engine::Rect r = w.Find("Ads/Canvas/Banner/View")->GetComponent<engine::UIRect>()->ScreenRect();
    // The screen's y grows upwards, so 0 is the bottom edge.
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
    // Long enough for a retry to happen; the exact count of one failure below is what rules it
    // out.
    Run(3.0f);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(ad.IsLoaded());
    // Showing an ad that failed to load must do nothing, so the overlay stays hidden.
    ad.Show();
    EXPECT_FALSE(Shown("Ads/Canvas/Interstitial/View"));
}

TEST_F(AdsTest, AnInterstitialCoversTheScreenUntilClosedAndShowsOnce) {
    InterstitialAd ad(w, "unit-i");
    std::vector<std::string> events;
    ad.events().OnAdOpening.push_back([&](const AdEvent&) { events.push_back("opening"); });
    ad.events().OnAdClosed.push_back([&](const AdEvent&) { events.push_back("closed"); });
    // This early Show must also raise no event: the list at the end would otherwise hold a second
    // "opening".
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
    // The button is 200 square around the middle of a 1280x720 screen, so (640, 360) falls on it,
    // and a miss there is the overlay's doing.
    game->AddComponent<engine::Button>();
    EXPECT_NE(w.ButtonAt({640, 360}), game->GetComponent<engine::Button>());
    EXPECT_TRUE(w.UIBlocks({640, 360}));

    Click("Ads/Canvas/Interstitial/View/PbClose");
    EXPECT_FALSE(ad.IsShowing());
    EXPECT_FALSE(Shown("Ads/Canvas/Interstitial/View"));
    // No load has followed the first showing, so this Show has nothing to present and adds no
    // event.
    ad.Show();
    EXPECT_THAT(events, testing::ElementsAre("opening", "closed"));
}

TEST_F(AdsTest, SettingsComeFromTheFileAndTheEnvironmentWins) {
    const std::string file = UniqueTempPath("ads_settings_test").string() + ".conf";
    {
        // The inner block closes the stream, so the whole text is on disk before the reader opens
        // the file.
        std::ofstream out(file);
        out << "# advert settings\n"
               "AD_BANNER_ID = file-banner\n"
               "  AD_INTER_ID=file-inter  \n"
               "\n"
               "TEST_ID = device-7\n"
               "AD_SIM_DELAY = 0.25\n"
               "COLOUR = purple\n"
               "no equals sign here\n"
               "AD_SIM_FAIL = maybe\n"
               "AD_PLACEHOLDERS = 1\n";
    }
    std::map<std::string, std::string> env = {
        {"MD_AD_BANNER_ID", "env-banner"}, {"MD_AD_TEST_ID", "env-device"}, {"MD_AD_SIM_FAIL", "1"}};
    // The pointer returned points into a string held by env, so env must outlive the call and stay
    // unchanged during it.
    auto lookup = [&](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    AdSettings s = ReadAdSettings(file, lookup);
    EXPECT_EQ(s.bannerId, "env-banner");
    // No variable overrides this one, so the file's value stands, with the spaces around key and
    // value trimmed.
    EXPECT_EQ(s.interId, "file-inter");
    EXPECT_EQ(s.testId, "env-device");
    EXPECT_FLOAT_EQ(s.simDelay, 0.25f);
    // The file's "maybe" is refused and reported, yet the environment's 1 still sets the flag.
    EXPECT_TRUE(s.simFail);
    EXPECT_TRUE(s.placeholders);
    EXPECT_THAT(s.problems, testing::ElementsAre(file + ":7: unknown key COLOUR", file + ":8: expected key = value",
                                                 file + ":9: AD_SIM_FAIL wants 0 or 1"));
    std::remove(file.c_str());

    AdSettings none = ReadAdSettings(UniqueTempPath("no_such_ads").string() + ".conf", nullptr);
    EXPECT_TRUE(none.bannerId.empty());
    EXPECT_FALSE(none.placeholders) << "no stand-ins unless asked for";
    // From the environment the word "yes" switches a flag on as well.
    AdSettings fromEnv = ReadAdSettings("", [](const char* n) -> const char* {
        return std::string(n) == "MD_AD_PLACEHOLDERS" ? "yes" : nullptr;
    });
    EXPECT_TRUE(fromEnv.placeholders);
    EXPECT_TRUE(none.problems.empty()) << "the file is optional";
}

namespace {
// Writes down each call as a line of text and answers none of them, so a load or a close ends only
// when the test calls Deliver.
struct RecordingNetwork : AdNetwork {
    std::vector<std::string> calls;
    void Request(const std::string& f, const std::string& unit, const AdRequest& r) override {
        // Only the first keyword is kept. A request without one leaves a trailing space, which the
        // expected lines below include.
        calls.push_back("request " + f + " " + unit + " " + (r.keywords.empty() ? "" : r.keywords[0]));
    }
    void Show(const std::string& f) override { calls.push_back("show " + f); }
    void Hide(const std::string& f) override { calls.push_back("hide " + f); }
};
}  // namespace

TEST_F(AdsTest, ANetworkBehindTheSurfaceLoadsShowsAndClosesWithTheSameEventsAndLines) {
    auto net = std::make_shared<RecordingNetwork>();
    sdk().SetNetwork(net);
    sdk().sim.loadDelay = 0.0f;  // a network's answer, not the timer, ends a load
    BannerView banner(w, "b-unit", AdSize::SmartBanner, AdPosition::Bottom);
    InterstitialAd inter(w, "i-unit");
    std::vector<std::string> heard;
    // The inner lambda copies the pointer to the literal and refers to the shared list, so heard
    // keeps the events of both ads in the order they came.
    auto hear = [&](const char* what) { return [&heard, what](const AdEvent& e) { heard.push_back(e.format + " " + what + (e.message.empty() ? "" : " " + e.message)); }; };
    for (AdEvents* e : {&banner.events(), &inter.events()}) {
        e->OnAdLoaded.push_back(hear("loaded"));
        e->OnAdFailedToLoad.push_back(hear("failed"));
        e->OnAdOpening.push_back(hear("opening"));
        e->OnAdClosed.push_back(hear("closed"));
    }
    banner.LoadAd(AdRequest::Builder().AddKeyword("mahjong").Build());
    inter.LoadAd(AdRequest::Builder().Build());
    Frames(3);
    EXPECT_FALSE(banner.IsLoaded()) << "waits for the network";
    // Each answer is given a frame before its effect is checked.
    sdk().Deliver("banner", "loaded", "");
    sdk().Deliver("interstitial", "failed", "no fill");
    Frames(1);
    EXPECT_TRUE(banner.IsLoaded());
    EXPECT_FALSE(banner.IsShown()) << "the network draws it, not the stand-in";
    EXPECT_FALSE(Shown("Ads/Canvas/Banner/View"));
    EXPECT_TRUE(w.log.Contains("Ads: interstitial failed to load (no fill)"));

    // The failure started no new request; this explicit one is the second interstitial request in
    // the list of calls.
    inter.LoadAd(AdRequest::Builder().Build());
    sdk().Deliver("interstitial", "loaded", "");
    Frames(1);
    inter.Show();
    EXPECT_TRUE(inter.IsShowing());
    EXPECT_FALSE(Shown("Ads/Canvas/Interstitial/View"));
    Frames(3);
    EXPECT_TRUE(inter.IsShowing()) << "open until the network says it closed";
    sdk().Deliver("interstitial", "closed", "");
    Frames(1);
    EXPECT_FALSE(inter.IsShowing());
    EXPECT_TRUE(w.log.Contains("Ads: interstitial shown"));
    EXPECT_TRUE(w.log.Contains("Ads: interstitial closed"));
    banner.Destroy();
    // "show banner" follows from the loaded answer alone, while the interstitial waits for Show.
    // "hide interstitial" is sent even though the network itself reported the close, and "hide
    // banner" comes from Destroy.
    EXPECT_EQ(net->calls, (std::vector<std::string>{"request banner b-unit mahjong", "request interstitial i-unit ",
                                                    "show banner", "request interstitial i-unit ", "show interstitial",
                                                    "hide interstitial", "hide banner"}));
    // The banner raises no "opening" when it is shown; only the interstitial does.
    EXPECT_EQ(heard, (std::vector<std::string>{"banner loaded", "interstitial failed no fill", "interstitial loaded",
                                               "interstitial opening", "interstitial closed"}));
    // The banner is destroyed by now, so this late answer finds no ad and must end as a log line.
    sdk().Deliver("banner", "loaded", "");
    Frames(1);
    EXPECT_TRUE(w.log.Contains("Ads: an answer for no banner (loaded) is dropped"));
}
