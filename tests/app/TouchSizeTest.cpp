// Every screen fits the hand on a phone: controls a thumb can hit, words a player can read,
// and a turned screen laid out as one started that way. Sizes are read from the laid-out UI
// (app::ShownUi) in CSS pixels at each device-pixel ratio, as the browser shows them.
#include "TestWorld.h"

#include "app/Scenes.h"
#include "app/UiList.h"
#include "menu/MenuScript.h"
#include "play/PlayScript.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

struct Viewport {
    const char* name;
    int cssW, cssH;
    bool phone;
};

const Viewport kViewports[] = {
    {"390x844", 390, 844, true},
    {"844x390", 844, 390, true},
    {"320x568", 320, 568, true},
    {"1280x720", 1280, 720, false},
};

// A screen as a player reaches it: the scene, then what they press on it.
struct Screen {
    const char* name;
    const char* scene;
    std::function<void(engine::World&)> reach;
    const char* top;  // a modal panel: only what lies on it can be pressed
};

void MenuPress(engine::World& w, void (MenuScript::*press)()) {
    auto* ms = w.FindComponent<MenuScript>();
    ASSERT_NE(ms, nullptr);
    ms->KeyBusyTime = 0;
    (ms->*press)();
}

void Show(engine::World& w, const char* path) {
    engine::GameObject* o = w.Find(path);
    ASSERT_NE(o, nullptr) << path;
    o->SetActive(true);
    o->localScale = glm::vec3(1.0f);
}

const std::vector<Screen>& Screens() {
    static const std::vector<Screen> list = {
        {"menu", "Menu", [](engine::World&) {}, ""},
        {"mode page", "Menu", [](engine::World& w) { MenuPress(w, &MenuScript::OnButtonToSub); }, ""},
        {"help", "Menu", [](engine::World& w) { MenuPress(w, &MenuScript::OnButtonHelp); }, "MenuGroup/Canvas/MainPanel/HelpImage"},
        {"saved games", "Menu",
         [](engine::World& w) {
             MenuPress(w, &MenuScript::OnButtonToSub);
             MenuPress(w, &MenuScript::OnButtonLoad);
         },
         "MenuGroup/Canvas/SubPanel/ProgressPanel"},
        {"level select", "Level", [](engine::World&) {}, ""},
        {"play", "MainGame_UnderSea", [](engine::World&) {}, ""},
        {"pause", "MainGame_UnderSea",
         [](engine::World& w) { w.FindComponent<PlayScript>()->OnButtonPause(); }, "UiPanel/PausePanel"},
        {"final dialog", "MainGame_UnderSea", [](engine::World& w) { Show(w, "UiPanel/FinalPanel"); }, "UiPanel/FinalPanel"},
    };
    return list;
}

// Words in these places are read, not glanced at: they take the body size.
bool IsBodyText(const std::string& path) {
    for (const char* p : {"HelpImage", "FinalPanel", "PausePanel", "ProgressPanel", "TipCard"})
        if (path.find(p) != std::string::npos) return true;
    return false;
}

float Gap(const app::UiBox& a, const app::UiBox& b) {
    float dx = std::max(a.x - (b.x + b.w), b.x - (a.x + a.w));
    float dy = std::max(a.y - (b.y + b.h), b.y - (a.y + a.h));
    return std::max(dx, dy);  // negative when they overlap
}

bool Inside(const app::UiBox& in, const app::UiBox& out) {
    return in.x >= out.x - 0.5f && in.y >= out.y - 0.5f && in.x + in.w <= out.x + out.w + 0.5f &&
           in.y + in.h <= out.y + out.h + 0.5f;
}

std::string CanvasOf(const std::string& path) {
    auto at = path.find("/Canvas");
    return at == std::string::npos ? path : path.substr(0, at);
}

class TouchSize : public TestWorld {
protected:
    // The screen as laid out at the viewport, in CSS pixels.
    std::vector<app::UiBox> Layout(const Viewport& v, float dpr, const Screen& s, const char* lang = "English",
                                   float uiScale = 1.0f) {
        ResetCrossSceneState();
        StartScriptState::Langauge = lang;
        w.screenSize = {static_cast<int>(std::lround(v.cssW * dpr)), static_cast<int>(std::lround(v.cssH * dpr))};
        w.dpiScale = dpr;
        w.uiScale = uiScale;
        app::RegisterGame(w);
        w.LoadSceneNow(s.scene);
        Run(2.0f);
        s.reach(w);
        Run(1.0f);
        std::vector<app::UiBox> boxes = app::ShownUi(w);
        for (app::UiBox& b : boxes) {
            b.x /= dpr, b.y /= dpr, b.w /= dpr, b.h /= dpr;
            if (b.textPx >= 0) b.textPx /= dpr;
        }
        return boxes;
    }
};

// At every interface size the player may choose (100, 125 and 150 %), on the phones a
// larger interface is laid out for; the smallest phone is held at 100 %.
const float kUiScales[] = {1.0f, 1.25f, 1.5f};

TEST_F(TouchSize, EveryControlTakesAThumbWithRoomBetween) {
    for (float ui : kUiScales)
    for (const Viewport& v : kViewports) {
        if (!v.phone || (ui > 1.0f && v.cssW == 320)) continue;  // the smallest phone at 100 %
        for (float dpr : {1.0f, 2.0f, 3.0f})
            for (const Screen& s : Screens()) {
                std::vector<app::UiBox> boxes = Layout(v, dpr, s, "English", ui);
                std::vector<const app::UiBox*> pressable;
                for (const app::UiBox& b : boxes)
                    if (b.pressable && b.path.rfind(s.top, 0) == 0) pressable.push_back(&b);
                for (const app::UiBox* b : pressable)
                    if (std::min(b->w, b->h) < 44.0f - 0.05f)
                        ADD_FAILURE() << v.name << "@" << dpr << " at " << ui * 100.0f << " % " << s.name << ": "
                                      << b->path << " is " << b->w << "x" << b->h << " CSS px";
                for (size_t i = 0; i < pressable.size(); ++i)
                    for (size_t j = i + 1; j < pressable.size(); ++j) {
                        const app::UiBox &a = *pressable[i], &b = *pressable[j];
                        if (CanvasOf(a.path) != CanvasOf(b.path) || Inside(a, b) || Inside(b, a)) continue;
                        if (float g = Gap(a, b); g < 8.0f - 0.05f)
                            ADD_FAILURE() << v.name << "@" << dpr << " at " << ui * 100.0f << " % " << s.name << ": "
                                          << a.path << " and " << b.path << " are " << g << " CSS px apart";
                    }
            }
    }
}

// A desktop window keeps its controls at least as large as they were designed.
TEST_F(TouchSize, DesktopControlsKeepTheirSize) {
    const Viewport& desk = kViewports[3];
    for (const Screen& s : Screens())
        for (const app::UiBox& b : Layout(desk, 1.0f, s))
            if (b.pressable && b.path.rfind(s.top, 0) == 0 && std::min(b.w, b.h) < 44.0f)
                ADD_FAILURE() << s.name << ": " << b.path << " is " << b.w << "x" << b.h << " px";
}

TEST_F(TouchSize, EveryWordIsLargeEnoughToRead) {
    for (float ui : kUiScales)
    for (const char* lang : {"English", "Chinese"})
        for (const Viewport& v : kViewports)
            for (float dpr : {1.0f, 3.0f}) {
                if (!v.phone && dpr != 1.0f) continue;
                for (const Screen& s : Screens())
                    for (const app::UiBox& b : Layout(v, dpr, s, lang, ui)) {
                        if (b.textPx < 0) continue;
                        const float least = !v.phone || IsBodyText(b.path) ? 14.0f : 12.0f;
                        if (b.textPx < least - 0.05f)
                            ADD_FAILURE() << lang << " " << v.name << "@" << dpr << " at " << ui * 100.0f << " % "
                                          << s.name << ": " << b.path << " is " << b.textPx << " CSS px";
                    }
            }
}

// Turning the phone mid-level lays the HUD out as a level started in the new shape.
TEST_F(TouchSize, ATurnedScreenIsLaidOutAsOneStartedThatWay) {
    const Screen& play = Screens()[5];
    for (int from = 0; from < 2; ++from) {
        const Viewport& start = kViewports[from];
        const Viewport& turned = kViewports[1 - from];
        std::map<std::string, app::UiBox> fresh;
        for (const app::UiBox& b : Layout(turned, 3.0f, play)) fresh[b.path] = b;
        Layout(start, 3.0f, play);
        w.screenSize = {turned.cssW * 3, turned.cssH * 3};
        Run(1.0f);
        std::vector<app::UiBox> now = app::ShownUi(w);
        for (app::UiBox& b : now) {
            b.x /= 3, b.y /= 3, b.w /= 3, b.h /= 3;
            auto it = fresh.find(b.path);
            if (it == fresh.end()) continue;  // shown in one and not the other: tips that time out
            const app::UiBox& f = it->second;
            if (std::fabs(b.x - f.x) > 0.5f || std::fabs(b.y - f.y) > 0.5f || std::fabs(b.w - f.w) > 0.5f ||
                std::fabs(b.h - f.h) > 0.5f)
                ADD_FAILURE() << start.name << " turned to " << turned.name << ": " << b.path << " at " << b.x << ","
                              << b.y << " " << b.w << "x" << b.h << ", started so at " << f.x << "," << f.y << " "
                              << f.w << "x" << f.h;
        }
    }
}

}  // namespace
