/*
 * Takes the game from its start-up scene to the menu and serves the adverts from then on. Awake
 * settles the language and the advert ids; Start initialises the SDK, whose answer comes back
 * through the executor and requests the first banner. Update counts down to the menu and then runs
 * AdvertStep, which turns request flags into numbered steps and keeps its place between frames in
 * StepCount and StepTime. The ids must be set before an advert is requested, and alive_ guards the
 * SDK callbacks that may outlive the component.
 */
#include "app/StartScript.h"

#include "engine/World.h"
#include "state/Catalogue.h"
#include "state/SavedKeys.h"
#include "state/UiScale.h"

#include <cstdlib>

std::string StartScript::AdConfigFile;

namespace {
// The keyword every advert request carries.
constexpr const char* kAdKeyword = "mahjong puzzle game";
}  // namespace

std::string StartScript::SettleLanguage(const std::string& systemLanguage) { return catalogue::SharedName(systemLanguage); }

void StartScript::Awake() {
    engine::World& w = world();
    // The component must survive the scene change in Start1, because Update goes on serving advert
    // requests after the menu opens.
    w.DontDestroyOnLoad(gameObject());
    // The player's choice in the menu wins over the system's language; the shared name
    // follows whichever the game speaks, and stays the system's for a language it does not.
    uiscale::Load(w);
    std::string choice = w.settings().GetString(keys::LanguageChoice());
    const catalogue::Language& lang = catalogue::Settle(choice, w.systemLanguage);
    catalogue::Use(lang.code);
    Langauge = SettleLanguage(catalogue::ByCode(choice) ? lang.systemName : w.systemLanguage);

    engine::ads::AdSettings s = engine::ads::ReadAdSettings(AdConfigFile, [](const char* name) { return std::getenv(name); });
    // A problem in the configuration is logged and start-up goes on with the values that were
    // read.
    for (const auto& p : s.problems) w.log.Write("ads config: " + p);
    AD_BANNER_ID = s.bannerId;
    AD_INTER_ID = s.interId;
    TEST_ID = s.testId;
    engine::ads::MobileAds& sdk = engine::ads::MobileAds::Get(w);
    // One missing id is enough to take this branch.
    if (AD_BANNER_ID.empty() || AD_INTER_ID.empty()) {
        // A build with no advertiser shows no fake adverts; the tests of the advert screens
        // ask for the stand-ins.
        sdk.sim.drawPlaceholders = s.placeholders;
        w.log.Write(s.placeholders ? "ads: no advert unit ids configured; the placeholders stand in"
                                   : "ads: no advert unit ids configured; adverts run unseen (AD_PLACEHOLDERS = 1 draws them)");
    }
    if (s.simFail) sdk.sim.failLoads = true;
    // A negative delay means none was given and leaves the simulator's own; 0 is a given value and
    // is applied.
    if (s.simDelay >= 0) sdk.sim.loadDelay = s.simDelay;
}

void StartScript::Start() {
    engine::ads::MobileAds& sdk = engine::ads::MobileAds::Get(world());
    sdk.SetiOSAppPauseOnBackground(true);
    sdk.SetRequestConfiguration({{"SIMULATOR"}, engine::ads::ChildDirected::Unspecified});
    // Stored before Initialize, so that a callback made from inside that call already finds the
    // executor.
    executor_ = sdk.executor();
    // The answer may come after this component has gone with its scene.
    std::weak_ptr<bool> alive = alive_;
    // The lambda holds a weak pointer because a shared copy would keep the flag alive, and
    // expired() would never turn true.
    sdk.Initialize([this, alive](const engine::ads::InitializationStatus& status) {
        if (!alive.expired()) HandleInitCompleteAction(status);
    });
}

void StartScript::HandleInitCompleteAction(const engine::ads::InitializationStatus& /*status*/) {
    // The SDK's answer, handed on through its executor as a real SDK's thread would need.
    std::weak_ptr<bool> alive = alive_;
    // The component can also go between this hand-over and the executor running the work, so the
    // flag is tested a second time inside.
    executor_->ExecuteInUpdate([this, alive] {
        if (alive.expired()) return;
        world().log.Write("ads: initialised");
        RequestBannerAd();
    });
}

void StartScript::OnDestroy() {
    // alive_ is the flag's only owner, so this expires every weak copy at once, and callbacks
    // still pending then do nothing.
    alive_.reset();
    DestroyBanner();
    DestroyInterstitial();
}

void StartScript::Update() {
    float dt = world().time.deltaTime;
    // The test lets the menu open once: with frames of 0.25 s, 0.75 falls to 0.5, 0.25 and 0,
    // Start1 runs on the third, and later frames skip the block.
    if (StartTime > 0) {
        StartTime -= dt;
        if (StartTime <= 0) Start1();
    }
    AdvertStep(dt);
}

void StartScript::Start1() { world().LoadScene("Menu"); }

void StartScript::AdvertStep(float dt) {
    // Flags are read only when idle, so a request posted during a reload stays set until that
    // reload ends. Posting the same flag twice before it is taken counts as one request.
    if (StepCount == 0) {
        if (InterstitialShowFlag) {
            InterstitialShowFlag = false;
            StepCount = 2000;
        } else if (InterstitialReloadFlag) {
            InterstitialReloadFlag = false;
            StepCount = 2100;
        } else if (BannerViewReloadFlag) {
            BannerViewReloadFlag = false;
            StepCount = 3100;
        } else if (BannerViewCloseFlag) {
            BannerViewCloseFlag = false;
            StepCount = 3200;
        }
    }
    // The countdown comes before the switch, so a wait set below starts to shrink on the next
    // frame. With frames of 0.04 s, 0.1 falls to 0.06, 0.02 and -0.02, and the new advert is
    // requested on the third frame after the teardown.
    if (StepTime >= 0) StepTime -= dt;
    switch (StepCount) {
    case 2000:
        // The flag is already cleared, so a show request that finds no loaded interstitial is
        // dropped, not kept for later.
        ShowInterstitialAd();
        StepCount = 0;
        break;
    case 2100:
        DestroyInterstitial();
        world().log.Write("Reload  Interstitial ");
        StepTime = 0.1f;
        StepCount = 2101;
        break;
    case 2101:
        if (StepTime <= 0) {
            RequestAndLoadInterstitialAd();
            StepCount = 0;
        }
        break;
    case 3100:
        StepTime = 0.1f;
        DestroyBanner();
        StepCount = 3101;
        break;
    case 3101:
        if (StepTime <= 0) {
            RequestBannerAd();
            StepCount = 0;
        }
        break;
    case 3200:
        StepTime = 0.1f;
        DestroyBanner();
        StepCount = 0;
        break;
    default:
        break;
    }
}

engine::ads::AdRequest StartScript::CreateAdRequest() const {
    return engine::ads::AdRequest::Builder()
        .AddTestDevice("SIMULATOR")
        .AddTestDevice(TEST_ID)
        .AddKeyword(kAdKeyword)
        .TagForChildDirectedTreatment(false)
        .AddExtra("color_bg", "9B30FF")
        .Build();
}

// The handlers capture a bare this with no alive_ check, so they depend on OnDestroy tearing the
// adverts down before the component goes.
void StartScript::Connect(engine::ads::AdEvents& e) {
    using engine::ads::AdEvent;
    e.OnAdLoaded.push_back([this](const AdEvent& a) { HandleOnAdLoaded(a); });
    e.OnAdFailedToLoad.push_back([this](const AdEvent& a) { HandleOnAdFailedToLoad(a); });
    e.OnAdOpening.push_back([this](const AdEvent& a) { HandleOnAdOpened(a); });
    e.OnAdClosed.push_back([this](const AdEvent& a) { HandleOnAdClosed(a); });
    e.OnAdLeavingApplication.push_back([this](const AdEvent& a) { HandleOnAdLeavingApplication(a); });
}

void StartScript::RequestBannerAd() {
    // Needed although step 3100 has already torn the banner down, since the SDK's start-up answer
    // calls this method directly.
    DestroyBanner();
    bannerView = std::make_unique<engine::ads::BannerView>(world(), AD_BANNER_ID, engine::ads::AdSize::SmartBanner,
                                                           engine::ads::AdPosition::Bottom);
    // Connected before LoadAd, so that an outcome reported during the call still reaches the
    // listeners.
    Connect(bannerView->events());
    bannerView->LoadAd(CreateAdRequest());
}

void StartScript::RequestAndLoadInterstitialAd() {
    DestroyInterstitial();
    interstitialAd = std::make_unique<engine::ads::InterstitialAd>(world(), AD_INTER_ID);
    Connect(interstitialAd->events());
    interstitialAd->LoadAd(CreateAdRequest());
}

void StartScript::ShowInterstitialAd() {
    if (interstitialAd && interstitialAd->IsLoaded()) interstitialAd->Show();
}

void StartScript::DestroyBanner() {
    // Makes a repeated call do nothing, which the reload steps rely on: they destroy the advert
    // once themselves and again through the request method.
    if (!bannerView) return;
    bannerView->Destroy();
    bannerView.reset();
}

void StartScript::DestroyInterstitial() {
    if (!interstitialAd) return;
    interstitialAd->Destroy();
    interstitialAd.reset();
}

// Banner and interstitial are both wired to these five forwarders, so a listener hears the events
// of either advert through the same list.
void StartScript::HandleOnAdLoaded(const engine::ads::AdEvent& e) { engine::ads::Invoke(OnAdLoadedEvent, e); }
void StartScript::HandleOnAdFailedToLoad(const engine::ads::AdEvent& e) { engine::ads::Invoke(OnAdFailedToLoadEvent, e); }
void StartScript::HandleOnAdOpened(const engine::ads::AdEvent& e) { engine::ads::Invoke(OnAdOpeningEvent, e); }
void StartScript::HandleOnAdClosed(const engine::ads::AdEvent& e) { engine::ads::Invoke(OnAdClosedEvent, e); }
void StartScript::HandleOnAdLeavingApplication(const engine::ads::AdEvent& e) {
    engine::ads::Invoke(OnAdLeavingApplicationEvent, e);
}
