// The start-up component: created in the first scene and alive for the whole run. It settles
// the language name, starts the advertising SDK, opens the menu 0.75 s after start, and
// carries out the screens' advert requests one at a time.
//
// The screens post requests as flags (StartScriptState); the step machine takes at most one
// per frame, in the order show interstitial, reload interstitial, reload banner, close
// banner, and waits 0.1 s between tearing an advert down and requesting the next one.
#pragma once

#include "engine/Ads.h"
#include "engine/Component.h"
#include "state/CrossScene.h"

#include <memory>
#include <string>

class StartScript : public engine::Component, public StartScriptState {
public:
    float StartTime = 0.75f;  // delay before the menu opens
    int StepCount = 0;        // advert step machine; 0 idle
    float StepTime = 0.0f;    // settle timer of the step machine
    std::unique_ptr<engine::ads::BannerView> bannerView;
    std::unique_ptr<engine::ads::InterstitialAd> interstitialAd;

    // Listeners of the adverts' events, set up with the start-up scene.
    engine::ads::AdHandlers OnAdLoadedEvent, OnAdFailedToLoadEvent, OnAdOpeningEvent, OnAdClosedEvent,
        OnAdLeavingApplicationEvent;

    // The advert configuration file ("key = value" lines), set by the program before the
    // start-up scene is built; the environment overrides it. Empty: environment only.
    static std::string AdConfigFile;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Opens the menu.
    void Start1();
    // "Chinese" for either Chinese script, else the system's name unchanged.
    static std::string SettleLanguage(const std::string& systemLanguage);

    // Adverts.
    void HandleInitCompleteAction(const engine::ads::InitializationStatus& status);
    engine::ads::AdRequest CreateAdRequest() const;
    void RequestBannerAd();
    void RequestAndLoadInterstitialAd();
    void ShowInterstitialAd();
    // One frame of the advert step machine.
    void AdvertStep(float dt);

    // Event forwarding: each passes the event on to its listeners.
    void HandleOnAdLoaded(const engine::ads::AdEvent& e);
    void HandleOnAdFailedToLoad(const engine::ads::AdEvent& e);
    void HandleOnAdOpened(const engine::ads::AdEvent& e);
    void HandleOnAdClosed(const engine::ads::AdEvent& e);
    void HandleOnAdLeavingApplication(const engine::ads::AdEvent& e);

private:
    void Connect(engine::ads::AdEvents& events);
    void DestroyBanner();
    void DestroyInterstitial();

    std::shared_ptr<engine::ads::EventExecutor> executor_;
    // Work handed over through the SDK's executor checks this before it touches the component.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
