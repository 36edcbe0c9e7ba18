/*
 * Carries advert calls from the game to an object on the page, and the page's events back into the
 * game. WireAdBridge checks that object, passes on its unit ids and installs a PageNetwork, whose
 * calls all go through BridgeCall. Answers come in later through md_web_ad_event, which finds the
 * advert surface by way of g_world.
 */
#include "platform/web/WebAds.h"

#include "engine/Ads.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

namespace {

EM_JS(int, BridgeWired, (), {
    var b = window.MahjongDriftAds;
    return b && typeof b.request === 'function' && typeof b.show === 'function' && typeof b.hide === 'function' ? 1 : 0;
});
// The string is allocated on the C heap and the caller frees it; 0 means the page gave no usable
// id. Call only once BridgeWired has said yes, as the object is used unchecked.
EM_JS(char*, BridgeUnit, (const char* format), {
    var u = (window.MahjongDriftAds.units || {})[UTF8ToString(format)];
    return typeof u === 'string' && u ? stringToNewUTF8(u) : 0;
});
EM_JS(void, BridgeCall, (const char* op, const char* format, const char* unit, const char* keywords, int childDirected), {
    var b = window.MahjongDriftAds;
    var f = UTF8ToString(format);
    try {
        if (UTF8ToString(op) === 'request')
            b.request(f, UTF8ToString(unit), { keywords: UTF8ToString(keywords).split('\n').filter(Boolean),
                                               childDirected: childDirected < 0 ? null : !!childDirected });
        else b[UTF8ToString(op)](f);
    } catch (e) {
        // An exception in the page's code stops here. A failed request is also emitted as an
        // event, so the game hears of it; a failed show or hide is only logged.
        console.error('ads bridge: ' + UTF8ToString(op) + ' ' + f + ': ' + e);
        if (UTF8ToString(op) === 'request') b.emit(f, 'failed', String(e && e.message || e));
    }
});

class PageNetwork : public engine::ads::AdNetwork {
public:
    void Request(const std::string& format, const std::string& unitId, const engine::ads::AdRequest& r) override {
        std::string keywords;
        // One string crosses to the page with a newline after each keyword; the split there drops
        // the empty piece after the last.
        for (auto& k : r.keywords) keywords += k + "\n";
        // Three states in one int: -1 reaches the page as null, 0 as false, 1 as true.
        int child = r.childDirected == engine::ads::ChildDirected::Unspecified ? -1
                    : r.childDirected == engine::ads::ChildDirected::Yes        ? 1
                                                                                : 0;
        BridgeCall("request", format.c_str(), unitId.c_str(), keywords.c_str(), child);
    }
    void Show(const std::string& format) override { BridgeCall("show", format.c_str(), "", "", -1); }
    void Hide(const std::string& format) override { BridgeCall("hide", format.c_str(), "", "", -1); }
};

engine::World* g_world = nullptr;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void md_web_ad_event(const char* format, const char* event, const char* message) {
    // Events that come before wiring, or without a format or event name, are dropped; a missing
    // message becomes an empty one.
    if (!g_world || !format || !event) return;
    if (auto* sdk = engine::ads::MobileAds::Find(*g_world)) sdk->Deliver(format, event, message ? message : "");
}

namespace platform::web {

bool WireAdBridge(engine::World& w) {
    if (!BridgeWired()) return false;
    g_world = &w;
    // The page's unit ids stand where the desktop's ads.conf or environment would.
    for (auto [format, var] : {std::pair{"banner", "MD_AD_BANNER_ID"}, std::pair{"interstitial", "MD_AD_INTER_ID"}})
        if (char* u = BridgeUnit(format)) {
            // Replaces a value already set. setenv keeps its own copy, so the page's string can be
            // freed straight after.
            setenv(var, u, 1);
            std::free(u);
        }
    engine::ads::MobileAds::Get(w).SetNetwork(std::make_shared<PageNetwork>());
    w.log.Write("ads: the page's advert bridge is wired");
    return true;
}

}  // namespace platform::web
