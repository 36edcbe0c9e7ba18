// A stand-in for a mobile advertising SDK: the banner, interstitial, request-builder and
// start-up surface the game calls, with no network behind it.
//
// Adverts are drawn as clearly labelled placeholders on a canvas of their own ("Ads/Canvas",
// drawn above every game canvas): the banner across the bottom of the screen, the
// interstitial full screen with a close control ("Ads/Canvas/Interstitial/View/PbClose").
// The pictures "Ads/banner" and "Ads/interstitial" are used when the art provides them.
// A load completes after a simulated delay counted in frame time, or fails when the
// simulation says so. Start-up answers on the frame it is due, in frame time too: there is
// no thread (a browser build has none), yet the answer still reaches the game through the
// EventExecutor, as a real SDK's would from its own thread.
#pragma once

#include "engine/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class World;
}

namespace engine::ads {

// Events carry which advert they came from and, for failures, why.
struct AdEvent {
    std::string format;  // "banner" or "interstitial"
    std::string unitId;
    std::string message;
};
using AdHandler = std::function<void(const AdEvent&)>;
using AdHandlers = std::vector<AdHandler>;
void Invoke(const AdHandlers& handlers, const AdEvent& e);

struct AdEvents {
    AdHandlers OnAdLoaded, OnAdFailedToLoad, OnAdOpening, OnAdClosed, OnAdLeavingApplication;
};

enum class ChildDirected { Unspecified, Yes, No };

// Global request settings, set once before start-up.
struct RequestConfiguration {
    std::vector<std::string> testDeviceIds;
    ChildDirected tagForChildDirectedTreatment = ChildDirected::Unspecified;
};

// What one advert request asks for; built with AdRequest::Builder.
struct AdRequest {
    std::vector<std::string> testDevices;
    std::vector<std::string> keywords;
    ChildDirected childDirected = ChildDirected::Unspecified;
    std::map<std::string, std::string> extras;

    class Builder;
};

class AdRequest::Builder {
public:
    Builder& AddTestDevice(const std::string& id);
    Builder& AddKeyword(const std::string& keyword);
    Builder& TagForChildDirectedTreatment(bool childDirected);
    Builder& AddExtra(const std::string& key, const std::string& value);
    AdRequest Build() const { return r_; }

private:
    AdRequest r_;
};

struct InitializationStatus {
    std::string adapter = "placeholder";
    bool ready = true;
};

// Work handed from any thread to the frame thread; drained once per frame.
class EventExecutor {
public:
    void ExecuteInUpdate(std::function<void()> action);
    // Runs what was queued (frame thread); actions queued while it runs wait a frame.
    void Drain();
    std::size_t pending() const;

private:
    mutable std::mutex m_;
    std::vector<std::function<void()>> queue_;
};

// How the stand-in behaves: settable by tests and by configuration.
struct Simulation {
    float loadDelay = 0.5f;           // frame seconds from LoadAd to loaded or failed
    bool failLoads = false;           // every load fails ("no fill")
    bool initNeverCompletes = false;  // the start-up callback never arrives
    // Frame seconds from Initialize to the start-up answer, so a run at any speed sees the
    // answer at the same moment of the game.
    float initFrameDelay = 0.2f;
    // Off, adverts load, show and close with their events and log lines as ever, but nothing
    // is drawn: a shown interstitial closes itself on the next frame, so the game goes on.
    bool drawPlaceholders = true;
};

// A real advert network behind the stand-in's surface (a browser page's bridge to the
// publisher's network). With one set, loads, shows and hides go to it, its answers come back
// through MobileAds::Deliver, and nothing of the stand-in is drawn; the game's events and log
// lines are those of the stand-in.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual void Request(const std::string& format, const std::string& unitId, const AdRequest& request) = 0;
    virtual void Show(const std::string& format) = 0;
    virtual void Hide(const std::string& format) = 0;
};

struct AdState;

// The SDK itself: one per world, on the persistent root "Ads". It answers start-up and
// drains the executor in its frame update.
class MobileAds : public Component {
public:
    // The world's SDK, created (with its root and canvas) on first use.
    static MobileAds& Get(World& w);
    // The world's SDK if it exists, without creating it.
    static MobileAds* Find(World& w);

    // Start-up settings and start-up. The completion callback runs in a frame update, at the
    // first frame initFrameDelay after this call.
    void SetiOSAppPauseOnBackground(bool pause) { pauseOnBackground_ = pause; }
    bool iOSAppPauseOnBackground() const { return pauseOnBackground_; }
    void SetRequestConfiguration(RequestConfiguration c) { config_ = std::move(c); }
    const RequestConfiguration& requestConfiguration() const { return config_; }
    void Initialize(std::function<void(const InitializationStatus&)> onComplete);

    std::shared_ptr<EventExecutor> executor() const { return executor_; }
    void SetNetwork(std::shared_ptr<AdNetwork> n) { network_ = std::move(n); }
    AdNetwork* network() const { return network_.get(); }
    // The network's answer about the latest advert of a format: "loaded", "failed",
    // "opening", "closed" or "leaving" (message: why it failed). Taken in at the next frame.
    void Deliver(const std::string& format, const std::string& event, const std::string& message);
    void Track(const std::shared_ptr<AdState>& s) { states_.push_back(s); }
    // True while an interstitial covers the screen, drawn by the stand-in or by a network:
    // the game underneath must stand still.
    bool FullScreenShowing() const;
    GameObject* canvas() const { return canvas_; }
    Simulation sim;

    void Update() override;

private:
    void TakeAnswers();

    bool pauseOnBackground_ = false;
    bool initCalled_ = false;
    float initAt_ = 0.0f;  // frame time at which the start-up answer is due
    RequestConfiguration config_;
    std::shared_ptr<EventExecutor> executor_ = std::make_shared<EventExecutor>();
    std::function<void(const InitializationStatus&)> onInit_;  // until it has been called
    std::shared_ptr<AdNetwork> network_;
    std::vector<std::weak_ptr<AdState>> states_;
    struct Answer { std::string format, event, message; };
    std::vector<Answer> answers_;
    GameObject* canvas_ = nullptr;
};

// Screen pixels a smart banner takes at the bottom of the world's screen, so layouts can keep clear of it.
float SmartBannerPixels(const World& w);

// The shared state of one advert; its placeholder object and the handle both hold it.
struct AdState;

enum class AdSize { SmartBanner, Banner };
enum class AdPosition { Bottom, Top };

class BannerView {
public:
    BannerView(World& w, const std::string& unitId, AdSize size, AdPosition position);
    AdEvents& events();
    void LoadAd(const AdRequest& request);
    // Removes the placeholder; the handle does nothing afterwards.
    void Destroy();
    bool IsLoaded() const;
    bool IsShown() const;
    GameObject* object() const;  // "Ads/Canvas/Banner"
    const AdRequest& lastRequest() const;

private:
    std::shared_ptr<AdState> s_;
};

class InterstitialAd {
public:
    InterstitialAd(World& w, const std::string& unitId);
    AdEvents& events();
    void LoadAd(const AdRequest& request);
    // Loaded and not yet shown: an interstitial is shown once.
    bool IsLoaded() const;
    void Show();
    // Closes the full-screen placeholder, as its close control does.
    void Close();
    bool IsShowing() const;
    void Destroy();
    GameObject* object() const;  // "Ads/Canvas/Interstitial"
    const AdRequest& lastRequest() const;

    // The stand-in's own close (nothing drawn, or the network closed it); the same as the
    // close control.
    static void CloseNow(AdState& s);

private:
    static void CloseState(AdState& s);
    std::shared_ptr<AdState> s_;
};

// Advert settings: "key = value" lines of a file ('#' comments), overridden by the
// environment. Keys (environment names): AD_BANNER_ID (MD_AD_BANNER_ID), AD_INTER_ID
// (MD_AD_INTER_ID), TEST_ID (MD_AD_TEST_ID), AD_SIM_FAIL 0/1 (MD_AD_SIM_FAIL),
// AD_SIM_DELAY seconds (MD_AD_SIM_DELAY), AD_PLACEHOLDERS 0/1 (MD_AD_PLACEHOLDERS: draw the
// stand-ins even with no advert unit configured).
struct AdSettings {
    std::string bannerId, interId, testId;
    bool simFail = false;
    bool placeholders = false;
    float simDelay = -1.0f;  // below 0: keep the default
    std::vector<std::string> problems;  // unreadable lines, "file:line: why"
};
using EnvLookup = std::function<const char*(const char*)>;
// The configuration file is a few lines: one larger than this is refused unread.
constexpr std::size_t kMaxConfigBytes = 64u << 10;
AdSettings ReadAdSettings(const std::string& configFile, const EnvLookup& env);

}  // namespace engine::ads
