/*
 * Runs banner and interstitial adverts inside the game, either as drawn placeholders with
 * simulated loading or by passing requests to an AdNetwork. A BannerView or InterstitialAd shares
 * one AdState with an AdPlaceholder component, whose Update counts down the load and reports the
 * result through the state's events. MobileAds owns the canvas, finishes initialization, drains
 * queued actions and matches a network's answers to the newest live advert of that format. An
 * interstitial must be loaded before Show and can be shown once. The last part reads the settings,
 * first from a file and then from the environment.
 */
#include "engine/Ads.h"

#include "engine/UI.h"
#include "engine/World.h"

#include <algorithm>
#include "engine/FloatText.h"
#include "engine/InputFiles.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <sstream>

namespace engine::ads {

// The reference often points into an AdState, and a listener that destroys its advert empties
// those lists. Working on a copy also means that a listener dropped during the call is still
// called this time, and one added waits for the next event.
void Invoke(const AdHandlers& handlers, const AdEvent& e) {
    // Copy: a listener may connect or drop listeners while it runs.
    AdHandlers copy = handlers;
    for (auto& h : copy)
        if (h) h(e);
}

AdRequest::Builder& AdRequest::Builder::AddTestDevice(const std::string& id) {
    r_.testDevices.push_back(id);
    return *this;
}
AdRequest::Builder& AdRequest::Builder::AddKeyword(const std::string& keyword) {
    r_.keywords.push_back(keyword);
    return *this;
}
AdRequest::Builder& AdRequest::Builder::TagForChildDirectedTreatment(bool childDirected) {
    r_.childDirected = childDirected ? ChildDirected::Yes : ChildDirected::No;
    return *this;
}
AdRequest::Builder& AdRequest::Builder::AddExtra(const std::string& key, const std::string& value) {
    // Setting the same key again replaces its value, whereas test devices and keywords are
    // appended and may repeat.
    r_.extras[key] = value;
    return *this;
}

void EventExecutor::ExecuteInUpdate(std::function<void()> action) {
    // The lock lets another thread hand over work; the action itself runs later, on the thread
    // that calls Drain.
    std::lock_guard<std::mutex> lock(m_);
    queue_.push_back(std::move(action));
}

void EventExecutor::Drain() {
    std::vector<std::function<void()>> run;
    {
        std::lock_guard<std::mutex> lock(m_);
        // Swapped out under the lock and run without it. An action may then call ExecuteInUpdate
        // without blocking on a mutex it already holds, and what it adds waits for the next Drain,
        // so a self-renewing action cannot keep the frame from ending.
        run.swap(queue_);
    }
    for (auto& a : run)
        if (a) a();
}

std::size_t EventExecutor::pending() const {
    std::lock_guard<std::mutex> lock(m_);
    return queue_.size();
}

// ---- the SDK ----

namespace {
constexpr int kAdsCanvasOrder = 1000;  // above every game canvas

// The ads canvas works in density-independent pixels, like a phone SDK.
float DpScale(const World& w) { return std::max(w.dpiScale, 0.1f); }
}  // namespace

MobileAds* MobileAds::Find(World& w) {
    GameObject* root = w.Find("Ads");
    return root ? root->GetComponent<MobileAds>() : nullptr;
}

MobileAds& MobileAds::Get(World& w) {
    // Created on first use and found by its object name afterwards, so adverts made in any order
    // share one canvas.
    if (MobileAds* m = Find(w)) return *m;
    GameObject* root = w.Create("Ads");
    // The root outlives a scene change, and the canvas with it as its child.
    w.DontDestroyOnLoad(root);
    auto* m = root->AddComponent<MobileAds>();
    GameObject* canvas = w.Create("Canvas", root);
    auto* c = canvas->AddComponent<Canvas>();
    c->sortOrder = kAdsCanvasOrder;
    c->keyWalk = false;  // a banner is no control of the game's; an interstitial lies over all as a dialog
    // The screen height in dp: 1920 pixels at a scale of 3 give 640.
    c->referenceHeight = static_cast<float>(w.screenSize.y) / DpScale(w);
    m->canvas_ = canvas;
    return *m;
}

GameObject* MobileAds::canvas() const { return world().Get(canvas_); }

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    // The first call counts. A later one is ignored along with its callback.
    if (initCalled_) return;
    initCalled_ = true;
    // A negative delay is treated as 0, which makes the answer due at the next Update.
    initAt_ = world().time.time + std::max(sim.initFrameDelay, 0.0f);
    onInit_ = std::move(onComplete);
}

void MobileAds::Deliver(const std::string& format, const std::string& event, const std::string& message) {
    // Queued and handled in Update, so a network may answer from inside its own Request without
    // listeners running in the middle of LoadAd. The list has no lock, unlike EventExecutor, so
    // this belongs on the thread that runs Update.
    answers_.push_back({format, event, message});
}

void MobileAds::Update() {
    // The answer is due in frame time, so a headless run as fast as it can go and a phone at
    // 60 frames a second both get the banner at the same point of the game. What the
    // answer hands to the executor runs in this same frame.
    bool due = !initCalled_ || sim.initNeverCompletes || world().time.time >= initAt_;
    // Without a call to Initialize, or with initNeverCompletes set, due is true as well: queued
    // actions still run, and in the second case the callback is held back.
    if (due && onInit_ && !sim.initNeverCompletes) {
        // Taken out and cleared before the call, so the callback runs once even if it leads back
        // here.
        auto answer = std::move(onInit_);
        onInit_ = nullptr;
        answer(InitializationStatus{});
    }
    if (due) executor_->Drain();
    // Comes after the drain, so an answer that a queued action delivers is handled in the same
    // frame.
    if (!answers_.empty()) TakeAnswers();
    if (GameObject* canvas = world().Get(canvas_))
        if (auto* c = canvas->GetComponent<Canvas>())
            c->referenceHeight = static_cast<float>(world().screenSize.y) / DpScale(world());
}

// ---- adverts ----

struct AdState {
    // The state belongs jointly to the advert object and its placeholder component, so either may
    // go first. The world pointer is not owning.
    World* world = nullptr;
    std::string format, unitId;
    AdEvents events;
    AdRequest request;
    AdSize size = AdSize::SmartBanner;
    AdPosition position = AdPosition::Bottom;
    // loading lasts from the request to its answer. shown stays set after closing, which is what
    // makes an interstitial good for one showing, while showing covers the time on screen.
    // destroyed is final and makes Live false.
    bool loading = false, willFail = false, loaded = false, shown = false, showing = false, destroyed = false;
    // Seconds left of a simulated load; unused while a network answers.
    float timer = 0.0f;
    ObjectRef holder;  // always active: its component ticks the load; it goes with a scene while the state lives on
    ObjectRef view;    // the visible placeholder, shown when there is something to see

    AdEvent Event(std::string message = {}) const { return {format, unitId, std::move(message)}; }
    // False after Destroy and also when the holder object has gone by itself, so callers need this
    // one test before touching the world.
    bool Live() const { return !destroyed && world && world->Alive(holder); }
    GameObject* Holder() const { return world ? world->Get(holder) : nullptr; }
    GameObject* View() const { return world ? world->Get(view) : nullptr; }
};

namespace {

const glm::vec4 kPlaceholderBack{0.16f, 0.16f, 0.2f, 0.96f};
const glm::vec4 kPlaceholderInk{0.95f, 0.93f, 0.85f, 1.0f};
const glm::vec4 kPlaceholderEdge{0.95f, 0.75f, 0.2f, 1.0f};
constexpr const char* kPlaceholderLabel = "Advertisement (placeholder)";

// Smart banner height in dp for the screen height in dp, as phone SDKs size it.
float SmartBannerHeight(float screenDp) { return screenDp <= 400.0f ? 32.0f : screenDp <= 720.0f ? 50.0f : 90.0f; }

}  // namespace

float SmartBannerPixels(const World& w) {
    // Takes the height limits in dp and converts back: 1920 pixels at scale 3 are 640 dp, which
    // gives a 50 dp banner, or 150 pixels.
    float dp = DpScale(w);
    return SmartBannerHeight(static_cast<float>(w.screenSize.y) / dp) * dp;
}

namespace {

AdNetwork* Network(World& w) {
    MobileAds* sdk = MobileAds::Find(w);
    return sdk ? sdk->network() : nullptr;
}

bool Drawn(World& w) {
    MobileAds* sdk = MobileAds::Find(w);
    // With a network set nothing is drawn here, since the network shows its own adverts. Without
    // an SDK object the answer is yes.
    return !sdk || (sdk->sim.drawPlaceholders && !sdk->network());
}

// Ticks one advert from its holder object. It holds a strong reference, so a load goes on and
// still reports after the BannerView or InterstitialAd that began it has gone.
class AdPlaceholder : public Component {
public:
    explicit AdPlaceholder(std::shared_ptr<AdState> s) : s_(std::move(s)) {}

    void Update() override {
        if (s_->destroyed) return;
        if (s_->format == "banner") LayoutBanner();
        // Applies when placeholders are switched off. The game still gets its opening and closed
        // events in order and does not wait for a button nobody can see.
        if (s_->showing && !Drawn(world()) && !Network(world())) {
            // Nothing on screen to close: the advert closes itself, a frame after it showed.
            InterstitialAd::CloseNow(*s_);
            return;
        }
        if (!s_->loading || Network(world())) return;  // a network answers for itself
        // Unscaled time, so a load goes on while the game's clock is slowed or stopped.
        s_->timer -= world().time.unscaledDeltaTime;
        if (s_->timer > 0.0f) return;
        // Cleared before any listener runs, because a listener may call LoadAd again at once and
        // this must not undo the new load.
        s_->loading = false;
        if (s_->willFail) {
            world().log.Write("Ads: " + s_->format + " failed to load (simulated no fill)");
            Invoke(s_->events.OnAdFailedToLoad, s_->Event("No fill (simulated)"));
            return;
        }
        // Set ahead of the event, so IsLoaded is already true for the listener and an interstitial
        // can be shown from inside it.
        s_->loaded = true;
        // A banner shows as soon as it has loaded; an interstitial waits for Show.
        if (GameObject* view = s_->View(); s_->format == "banner" && view && Drawn(world())) view->SetActive(true);
        Invoke(s_->events.OnAdLoaded, s_->Event());
    }

private:
    void LayoutBanner() {
        // Repeated each frame so the banner follows a resized window. At 1080 by 1920 pixels and
        // scale 3 it is 360 dp wide and, as a smart banner, 50 dp high.
        GameObject* view = s_->View();
        auto* r = view ? view->GetComponent<UIRect>() : nullptr;
        if (!r) return;
        float dp = DpScale(world());
        float w = static_cast<float>(world().screenSize.x) / dp;
        float h = static_cast<float>(world().screenSize.y) / dp;
        r->size = {w, s_->size == AdSize::SmartBanner ? SmartBannerHeight(h) : 50.0f};
        // The edge line exists when no banner picture was found; otherwise there is nothing more
        // to stretch.
        if (GameObject* edge = view->Find("Edge"))
            if (auto* e = edge->GetComponent<UIRect>()) e->size.x = w;
    }

    std::shared_ptr<AdState> s_;
};

GameObject* Label(World& w, GameObject* parent, const std::string& name, const std::string& text, float size,
                  glm::vec2 offset, glm::vec2 box, bool bold = false) {
    GameObject* o = MakeUI(w, parent, name, {0.5f, 0.5f}, offset, box);
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = kPlaceholderInk;
    t->bold = bold;
    // Returned so that the caller can change the text further, as the close button does with its
    // colour.
    return o;
}

std::shared_ptr<AdState> NewState(World& w, const char* format, const std::string& unitId) {
    auto s = std::make_shared<AdState>();
    s->world = &w;
    s->format = format;
    s->unitId = unitId;
    // Get, not Find: the first advert also creates the SDK object and its canvas.
    MobileAds& sdk = MobileAds::Get(w);
    // The format is compared as a string, since comparing two char pointers would test addresses.
    GameObject* holder = w.Create(format == std::string("banner") ? "Banner" : "Interstitial", sdk.canvas());
    s->holder = holder;
    holder->AddComponent<AdPlaceholder>(s);
    // Track makes the state reachable for network answers and for FullScreenShowing. The caller
    // still has to build the view and store it in the state.
    sdk.Track(s);
    return s;
}

void StartLoad(AdState& s, const AdRequest& request) {
    // A load for a destroyed advert is ignored, with no event.
    if (!s.Live()) return;
    s.request = request;
    MobileAds* sdk = MobileAds::Find(*s.world);
    // Set before the request goes out, because TakeAnswers accepts "loaded" and "failed" just
    // while loading is true. Calling LoadAd again during a load starts the wait afresh.
    s.loading = true;
    s.loaded = false;
    // The outcome is fixed at the start of the load; changing failLoads later affects the next
    // one.
    s.willFail = sdk && sdk->sim.failLoads;
    s.timer = sdk ? sdk->sim.loadDelay : 0.5f;
    if (sdk && sdk->network()) sdk->network()->Request(s.format, s.unitId, request);
}

void DestroyState(AdState& s) {
    if (s.destroyed) return;
    // Set first, so a second Destroy returns at once and Live is already false for whatever runs
    // during the teardown.
    s.destroyed = true;
    s.loading = s.loaded = s.showing = false;
    // Listeners are dropped before the network is told to hide, so destroying an interstitial on
    // screen raises no closed event.
    s.events = {};
    if (s.world)
        if (AdNetwork* n = Network(*s.world)) n->Hide(s.format);
    // Destroying the holder takes the view and the ticking component with it.
    if (GameObject* holder = s.Holder()) s.world->Destroy(holder);
}

}  // namespace

BannerView::BannerView(World& w, const std::string& unitId, AdSize size, AdPosition position)
    : s_(NewState(w, "banner", unitId)) {
    s_->size = size;
    s_->position = position;
    // Position decides both where the banner is anchored and which side its edge line is on: the
    // lower side of a top banner, the upper side of a bottom one, so it faces the game.
    bool top = position == AdPosition::Top;
    GameObject* view = MakeUI(w, s_->Holder(), "View", {0.5f, top ? 1.0f : 0.0f}, {0, 0}, {320, 50},
                              {0.5f, top ? 1.0f : 0.0f});
    auto* img = view->AddComponent<Image>();
    img->color = kPlaceholderBack;
    img->raycastTarget = true;
    if (Picture* p = w.resources.GetPicture("Ads/banner")) {
        img->picture = p;
        img->color = glm::vec4(1.0f);
    } else {
        GameObject* edge = MakeUI(w, view, "Edge", {0.5f, top ? 0.0f : 1.0f}, {0, 0}, {320, 2});
        edge->AddComponent<Image>()->color = kPlaceholderEdge;
        Label(w, view, "Label", kPlaceholderLabel, 16, {0, 0}, {600, 30}, true);
    }
    // A tap on a banner would open the advertiser's page and come back.
    auto* b = view->AddComponent<Button>();
    b->pressedColor = b->normalColor;
    std::weak_ptr<AdState> weak = s_;
    // The weak reference makes a tap do nothing once the state is gone. While the listeners run,
    // the locked pointer keeps the state alive. If one of them destroys the banner, its event
    // lists are emptied and the later events reach nobody.
    b->onClick = [weak] {
        auto s = weak.lock();
        if (!s || !s->Live()) return;
        s->world->log.Write("Ads: banner tapped");
        Invoke(s->events.OnAdOpening, s->Event());
        Invoke(s->events.OnAdLeavingApplication, s->Event());
        Invoke(s->events.OnAdClosed, s->Event());
    };
    // Hidden until the placeholder's Update finds the load finished.
    view->SetActive(false);
    s_->view = view;
}

AdEvents& BannerView::events() { return s_->events; }
void BannerView::LoadAd(const AdRequest& request) { StartLoad(*s_, request); }
void BannerView::Destroy() { DestroyState(*s_); }
bool BannerView::IsLoaded() const { return s_->loaded; }
bool BannerView::IsShown() const {
    // Asks the view itself, so a loaded banner whose placeholder is not drawn counts as not shown.
    const GameObject* view = s_->Live() ? s_->View() : nullptr;
    return view && view->activeSelf();
}
GameObject* BannerView::object() const { return s_->Live() ? s_->Holder() : nullptr; }
const AdRequest& BannerView::lastRequest() const { return s_->request; }

InterstitialAd::InterstitialAd(World& w, const std::string& unitId) : s_(NewState(w, "interstitial", unitId)) {
    GameObject* view = MakeUI(w, s_->Holder(), "View", {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The zero size above is filled out by stretching, so the view covers the canvas.
    view->GetComponent<UIRect>()->stretch = true;
    auto* back = view->AddComponent<Image>();
    back->color = {0.02f, 0.02f, 0.05f, 0.92f};
    back->raycastTarget = true;
    // The whole screen belongs to the advert while it shows; a tap on it leaves for the advertiser.
    auto* blocker = view->AddComponent<Button>();
    blocker->pressedColor = blocker->normalColor;
    std::weak_ptr<AdState> weak = s_;
    // A tap here reports that the player left but does not close the advert; the close button does
    // that.
    blocker->onClick = [weak] {
        auto s = weak.lock();
        if (!s || !s->Live() || !s->showing) return;
        s->world->log.Write("Ads: interstitial tapped");
        Invoke(s->events.OnAdLeavingApplication, s->Event());
    };

    GameObject* card = MakeUI(w, view, "Card", {0.5f, 0.5f}, {0, 0}, {420, 300});
    auto* img = card->AddComponent<Image>();
    img->cornerRadius = 18;
    if (Picture* p = w.resources.GetPicture("Ads/interstitial")) {
        img->picture = p;
    } else {
        img->color = kPlaceholderBack;
        Label(w, card, "Label", kPlaceholderLabel, 24, {0, 40}, {400, 40}, true);
        Label(w, card, "Format", "Interstitial", 18, {0, -10}, {400, 30});
        Label(w, card, "Hint", "Tap X to return to the game", 14, {0, -60}, {400, 24});
    }

    GameObject* close = MakeUI(w, view, "PbClose", {1.0f, 1.0f}, {-36, -36}, {52, 52});
    auto* ci = close->AddComponent<Image>();
    ci->color = kPlaceholderEdge;
    ci->cornerRadius = 26;
    // The label comes in the light placeholder colour and is darkened here to stand out on the
    // yellow button.
    Label(w, close, "X", "X", 26, {0, 0}, {52, 52}, true)->GetComponent<Text>()->color = {0.1f, 0.1f, 0.1f, 1.0f};
    close->AddComponent<Button>()->onClick = [weak] {
        if (auto s = weak.lock()) InterstitialAd::CloseState(*s);
    };
    view->SetActive(false);
    s_->view = view;
}

AdEvents& InterstitialAd::events() { return s_->events; }
void InterstitialAd::LoadAd(const AdRequest& request) { StartLoad(*s_, request); }
bool InterstitialAd::IsLoaded() const { return s_->Live() && s_->loaded && !s_->shown; }

void InterstitialAd::Show() {
    // Covers an advert that is not loaded, is destroyed or has been shown before; none of these
    // raises an event.
    if (!IsLoaded()) return;
    s_->shown = s_->showing = true;
    // When nothing is drawn the view stays hidden, and AdPlaceholder closes the advert on a later
    // Update. With a network, closing waits for its "closed" answer.
    if (GameObject* view = s_->View()) view->SetActive(Drawn(*s_->world));
    s_->world->log.Write("Ads: interstitial shown");
    if (AdNetwork* n = Network(*s_->world)) n->Show(s_->format);
    // Comes last, so a listener finds IsShowing true and may even close the advert at once.
    Invoke(s_->events.OnAdOpening, s_->Event());
}

void InterstitialAd::CloseState(AdState& s) {
    // The close button, Close, the undrawn case and a network's answer all end here. The showing
    // test lets the first of them through, so one showing gives one closed event.
    if (!s.Live() || !s.showing) return;
    // Cleared before the network is told to hide, so a "closed" answer to that call finds nothing
    // left to close.
    s.showing = false;
    if (GameObject* view = s.View()) view->SetActive(false);
    s.world->log.Write("Ads: interstitial closed");
    if (AdNetwork* n = Network(*s.world)) n->Hide(s.format);
    Invoke(s.events.OnAdClosed, s.Event());
}

void InterstitialAd::Close() { CloseState(*s_); }
void InterstitialAd::CloseNow(AdState& s) { CloseState(s); }
bool InterstitialAd::IsShowing() const { return s_->Live() && s_->showing; }

bool MobileAds::FullScreenShowing() const {
    for (const auto& weak : states_)
        if (auto s = weak.lock(); s && s->format != "banner" && s->Live() && s->showing) return true;
    return false;
}
void InterstitialAd::Destroy() { DestroyState(*s_); }
GameObject* InterstitialAd::object() const { return s_->Live() ? s_->Holder() : nullptr; }
const AdRequest& InterstitialAd::lastRequest() const { return s_->request; }

void MobileAds::TakeAnswers() {
    std::vector<Answer> answers;
    // Emptied before any listener runs. An answer delivered meanwhile goes into the fresh list and
    // is handled at the next Update, not in the loop that is running.
    answers.swap(answers_);
    for (auto& a : answers) {
        std::shared_ptr<AdState> s;
        // An answer names a format and no particular advert, so the search runs from the newest
        // state back. With an old banner and its replacement both live, the replacement gets it.
        for (auto it = states_.rbegin(); it != states_.rend() && !s; ++it)
            if (auto live = it->lock(); live && live->Live() && live->format == a.format) s = live;
        // Happens when the advert was destroyed between the request and the answer.
        if (!s) {
            world().log.Write("Ads: an answer for no " + a.format + " (" + a.event + ") is dropped");
            continue;
        }
        if (a.event == "loaded" && s->loading) {
            // Clearing the flag makes a repeated "loaded" or "failed" for the same request fall
            // through without an event.
            s->loading = false;
            s->loaded = true;
            // A banner shows as soon as it has loaded, as the stand-in's does.
            if (s->format == "banner" && network_) network_->Show(s->format);
            Invoke(s->events.OnAdLoaded, s->Event());
        } else if (a.event == "failed" && s->loading) {
            s->loading = false;
            world().log.Write("Ads: " + s->format + " failed to load (" + a.message + ")");
            Invoke(s->events.OnAdFailedToLoad, s->Event(a.message));
        } else if (a.event == "closed" && s->format == "interstitial") {
            // Goes through the common close path, so the view and flags change too. The plain
            // "closed" branch further down is thereby left to banners.
            InterstitialAd::CloseNow(*s);
        } else if (a.event == "opening" && s->format == "banner") {
            world().log.Write("Ads: banner tapped");
            // Opening is taken from banners alone, because an interstitial has already raised it
            // in Show.
            Invoke(s->events.OnAdOpening, s->Event());
        } else if (a.event == "closed") {
            Invoke(s->events.OnAdClosed, s->Event());
        } else if (a.event == "leaving") {
            Invoke(s->events.OnAdLeavingApplication, s->Event());
        }
    }
    // The list holds weak references and keeps no advert alive. Removal waits until the answers
    // are done, and the searches pass over expired entries in the meantime.
    states_.erase(std::remove_if(states_.begin(), states_.end(), [](auto& w) { return w.expired(); }), states_.end());
}

// ---- settings ----

namespace {

std::string Trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool ParseBool(const std::string& v, bool& out) {
    // The words must be in lower case. Anything else, an empty value included, is refused and
    // leaves out unchanged.
    if (v == "1" || v == "true" || v == "yes" || v == "on") return out = true, true;
    if (v == "0" || v == "false" || v == "no" || v == "off") return out = false, true;
    return false;
}

bool ParseDelay(const std::string& v, float& out) {
    float f = 0.0f;
    // The finite test is needed beside the range, since NaN would pass both comparisons. 0 and 60
    // themselves are accepted, and a refused value leaves the old delay in place.
    if (!ParseFloat(v, f) || !std::isfinite(f) || f < 0.0f || f > 60.0f) return false;
    out = f;
    return true;
}

// Applies one key; false when the key is unknown or the value bad.
bool Apply(AdSettings& s, const std::string& key, const std::string& value, std::string& why) {
    // The identifiers are taken as they come, even empty. For the other keys a bad value keeps the
    // earlier setting and fills why, which the caller turns into a problem entry.
    if (key == "AD_BANNER_ID") s.bannerId = value;
    else if (key == "AD_PLACEHOLDERS") {
        if (!ParseBool(value, s.placeholders)) return why = "AD_PLACEHOLDERS wants 0 or 1", false;
    }
    else if (key == "AD_INTER_ID") s.interId = value;
    else if (key == "TEST_ID") s.testId = value;
    else if (key == "AD_SIM_FAIL") {
        if (!ParseBool(value, s.simFail)) return why = "AD_SIM_FAIL wants 0 or 1", false;
    } else if (key == "AD_SIM_DELAY") {
        if (!ParseDelay(value, s.simDelay)) return why = "AD_SIM_DELAY wants seconds from 0 to 60", false;
    } else {
        return why = "unknown key " + Printable(key), false;
    }
    return true;
}

}  // namespace

AdSettings ReadAdSettings(const std::string& configFile, const EnvLookup& env) {
    // Bad input does not stop the reading: it goes into problems, and the remaining lines and
    // variables are still applied.
    AdSettings s;
    std::error_code ec;
    // No file is the usual case (no advertiser): nothing to say.
    if (!configFile.empty() && (std::filesystem::exists(configFile, ec) || ec)) {
        std::string text, why;
        if (!ReadInputFile(configFile, kMaxConfigBytes, text, why))
            s.problems.push_back(Printable(configFile, 300) + ": " + why);
        std::istringstream in(text);
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            // Counted before blank lines and comments are passed over, so the number in a message
            // is the line's true place in the file.
            ++n;
            std::string t = Trim(line);
            if (t.empty() || t[0] == '#') continue;
            // Split at the first '=', so a value may contain more of them: "TEST_ID = a=b" gives
            // the value "a=b".
            auto eq = t.find('=');
            std::string why;
            if (eq == std::string::npos) why = "expected key = value";
            else Apply(s, Trim(t.substr(0, eq)), Trim(t.substr(eq + 1)), why);
            if (!why.empty()) s.problems.push_back(Printable(configFile, 300) + ":" + std::to_string(n) + ": " + why);
        }
    }
    // Read after the file, so a variable that is set wins over the file's value. The lookup itself
    // may be empty, and then the file alone counts.
    if (env) {
        const std::pair<const char*, const char*> names[] = {{"AD_BANNER_ID", "MD_AD_BANNER_ID"},
                                                             {"AD_INTER_ID", "MD_AD_INTER_ID"},
                                                             {"TEST_ID", "MD_AD_TEST_ID"},
                                                             {"AD_SIM_FAIL", "MD_AD_SIM_FAIL"},
                                                             {"AD_SIM_DELAY", "MD_AD_SIM_DELAY"},
                                                             {"AD_PLACEHOLDERS", "MD_AD_PLACEHOLDERS"}};
        for (auto [key, name] : names) {
            const char* v = env(name);
            // Null means not set. A variable set to nothing is still applied: it clears an
            // identifier, but is reported for a switch or the delay.
            if (!v) continue;
            std::string why;
            // The message starts with the variable's own name, and a refused value leaves the
            // file's in force: with MD_AD_SIM_DELAY at 61, a delay of 2 from the file stays.
            if (!Apply(s, key, Trim(v), why)) s.problems.push_back(std::string(name) + ": " + why);
        }
    }
    return s;
}

}  // namespace engine::ads
