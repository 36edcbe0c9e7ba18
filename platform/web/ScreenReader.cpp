#include "platform/web/ScreenReader.h"

#include "app/UiList.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "state/Catalogue.h"

#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

EM_JS(void, PageSay, (const char* text, const char* lang), {
    if (Module.onSay) Module.onSay(UTF8ToString(text), UTF8ToString(lang));
});
EM_JS(void, PageControls, (const char* json, const char* lang), {
    if (Module.onControls) Module.onControls(JSON.parse(UTF8ToString(json)), UTF8ToString(lang));
});

engine::World* world = nullptr;
std::vector<engine::ObjectRef> shown;  // the controls the page's buttons stand for, in order
std::string shownJson;
double lastLook = -1.0;
constexpr double kLookEvery = 0.25;  // seconds between looks at the screen

// "pt_BR" → "pt-BR", as a page's lang attribute spells it.
std::string PageLanguage() {
    std::string code = catalogue::Current().code;
    for (char& c : code)
        if (c == '_') c = '-';
    return code;
}


}  // namespace

namespace platform::web {

void InstallScreenReader(engine::World& w) {
    world = &w;
    w.announcer.AddSink([](const std::string& text) {
        PageSay(text.c_str(), PageLanguage().c_str());
        world->log.Write("say: " + text);
    });
}

void MirrorControls(engine::World& w) {
    const double now = w.time.realtimeSinceStartup;
    if (lastLook >= 0.0 && now - lastLook < kLookEvery && now >= lastLook) return;
    lastLook = now;
    const float k = w.dpiScale > 0.0f ? w.dpiScale : 1.0f;
    std::vector<engine::ObjectRef> controls;
    std::string json = "[";
    char buf[128];
    for (const app::UiBox& b : app::ControlsToName(w)) {
        if (!controls.empty()) json += ',';
        json += "{\"name\":";
        app::AppendJsonString(json, b.name);
        std::snprintf(buf, sizeof buf, ",\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f}", static_cast<double>(b.x / k),
                      static_cast<double>(b.y / k), static_cast<double>(b.w / k), static_cast<double>(b.h / k));
        json += buf;
        controls.push_back(b.object);
    }
    json += ']';
    if (json == shownJson) return;
    shownJson = json;
    shown = std::move(controls);
    PageControls(shownJson.c_str(), PageLanguage().c_str());
}

}  // namespace platform::web

extern "C" {

// The page's button number i was pressed: the control it stands for is pressed, if it is
// still shown and pressable (its own lock-outs apply as to a finger's press).
EMSCRIPTEN_KEEPALIVE void md_web_press(int i) {
    if (!world || i < 0 || static_cast<std::size_t>(i) >= shown.size()) return;
    engine::GameObject* o = world->Get(shown[static_cast<std::size_t>(i)]);
    auto* b = o && o->activeInHierarchy() ? o->GetComponent<engine::Button>() : nullptr;
    if (!b || !b->enabled) return;
    // Still where the page's button stands for it, and not covered since.
    const engine::Rect r = o->GetComponent<engine::UIRect>()->ScreenRect();
    if (world->ButtonAt({r.x + r.w * 0.5f, r.y + r.h * 0.5f}) == b) b->Click();
}

}  // extern "C"
