// mahjong-drift in a browser page: the game's frame on the page's animation frames, a
// WebGL 2 canvas sized to its CSS box times the device's pixel ratio (capped), html5 input,
// Web Audio, the page's lifecycle as the application pause, and the options of the page's
// address in place of a command line. The page (shell/index.html) loads the first asset
// package before this runs and asks for the rest once the menu is on screen.
#include "app/FrameLoop.h"
#include "app/MenuScenes.h"
#include "app/ScriptRunner.h"
#include "app/Scenes.h"
#include "app/StartScript.h"
#include "engine/Render.h"
#include "engine/Settings.h"
#include "menu/MenuSceneContent.h"
#include "state/CrossScene.h"
#include "state/StoreMerge.h"
#include "state/StoreNotice.h"
#include "platform/GlRenderer.h"
#include "platform/web/PageOptions.h"
#include "platform/web/ScreenReader.h"
#include "platform/web/TestHooks.h"
#include "platform/web/WebAds.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebInput.h"
#include "platform/web/WebStore.h"
#include "state/Catalogue.h"
#include "state/CrossScene.h"

#include <emscripten.h>
#include <emscripten/heap.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// ---- what the page provides ----

EM_JS(char*, PageQuery, (), { return stringToNewUTF8(location.search || ""); });
EM_JS(char*, PageLanguage, (), {
    var l = navigator.languages && navigator.languages.length ? navigator.languages.join(",") : navigator.language;
    return stringToNewUTF8(l || "");
});
// The browser's own text dialog: a phone's keyboard comes up for it, and it takes a paste.
// Null when the player cancelled.
// The browser's (and so the phone's) wish for calm motion.
EM_JS(int, PageAsksCalm, (), {
    return typeof matchMedia === "function" && matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
});
EM_JS(char*, PagePrompt, (const char* question), {
    var answer = window.prompt(UTF8ToString(question), "");
    return answer === null ? 0 : stringToNewUTF8(answer);
});
EM_JS(void, ConsoleLine, (const char* line), {
    var s = UTF8ToString(line);
    console.log(s);
    if (Module.onLogLine) Module.onLogLine(s);
});
EM_JS(void, PageEvent, (const char* name, int value), {
    if (Module.onGameEvent) Module.onGameEvent(UTF8ToString(name), value);
});
EM_JS(void, PageTextEvent, (const char* name, const char* value), {
    if (Module.onGameEvent) Module.onGameEvent(UTF8ToString(name), UTF8ToString(value));
});
// pagehide/pageshow and freeze/resume have no html5.h callbacks.
EM_JS(void, WatchLifecycle, (), {
    var call = function(reason, on) { Module._md_web_lifecycle(reason, on ? 1 : 0); };
    window.addEventListener('pagehide', function() { call(2, true); });
    window.addEventListener('pageshow', function() { call(2, false); });
    document.addEventListener('freeze', function() { call(4, true); });
    document.addEventListener('resume', function() { call(4, false); });
});

// Game controllers: the page reads none until the browser has seen one (it tells the page
// with "gamepadconnected" at the first button pressed), so a player without one costs
// nothing. Then navigator.getGamepads() is read once a frame; each controller in the
// "standard" layout fills kPadFloats floats: its index, 17 pressed flags, 17 values, 4 axes.
EM_JS(void, WatchPads, (), {
    Module.padsSeen = false;
    window.addEventListener('gamepadconnected', function() { Module.padsSeen = true; });
});
EM_JS(int, ReadPads, (float* out, int most), {
    if (!Module.padsSeen || !navigator.getGamepads) return -1;
    var pads = navigator.getGamepads() || [];
    var n = 0;
    for (var i = 0; i < pads.length && n < most; i++) {
        var p = pads[i];
        if (!p || !p.connected || p.mapping !== 'standard') continue;
        var o = (out >> 2) + n * 39;
        HEAPF32[o] = p.index;
        for (var b = 0; b < 17; b++) {
            var button = p.buttons[b];
            HEAPF32[o + 1 + b] = button && button.pressed ? 1 : 0;
            HEAPF32[o + 18 + b] = button ? button.value : 0;
        }
        for (var a = 0; a < 4; a++) HEAPF32[o + 35 + a] = a < p.axes.length ? p.axes[a] : 0;
        n++;
    }
    return n;
});

// html5.h gives a touch's place in whole CSS pixels, cut towards the top left (up to three
// device pixels on a 3x phone): the page notes each finger's exact place first, in the
// capture phase, and the touch callback reads it back (-1 when there is none).
EM_JS(void, WatchTouchPlaces, (), {
    var at = {};
    Module.mdTouchAt = at;
    var note = function(e) {
        var c = document.getElementById('canvas');
        if (!c) return;
        var r = c.getBoundingClientRect();
        for (var i = 0; i < e.changedTouches.length; ++i) {
            var t = e.changedTouches[i];
            at[t.identifier] = [t.clientX - r.left, t.clientY - r.top];
        }
    };
    ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function(type) {
        window.addEventListener(type, note, {capture: true, passive: true});
    });
});
EM_JS(double, TouchPlace, (long id, int axis), {
    var p = Module.mdTouchAt && Module.mdTouchAt[id];
    return p ? p[axis] : -1;
});

std::string TakeString(char* s) {
    std::string out = s ? s : "";
    std::free(s);
    return out;
}

// Only a test build of the page plays a script named in its address; see PageOptions.h.
#ifdef MD_WEB_SCRIPTS
constexpr bool kTestPage = true;
#else
constexpr bool kTestPage = false;
#endif

// ---- the running game ----

// Scenes whose files come in a later package: asked for before it is in, a scene waits (with
// a stand-in on screen, or the page's loading note) and opens as soon as it is.
struct Gate {
    const char* scene;
    void (*build)(engine::World&);
    const char* marker;                 // the package's file that says it is unpacked
    void (*standIn)(engine::World&);    // shown meanwhile; nullptr for the page's note
};
// The game scene waits for its art only: its sounds may still be coming, and each plays from
// the moment it is in.
const Gate kGates[] = {
    {kMenuScene, menu::BuildMenuScene, "/assets/.menu-ready", menu::BuildLaunchScreen},
    {app::kGameScene, app::BuildGameScene, "/assets/.level-ready", nullptr},
};


struct Game {
    platform::web::PageOptions options;
    engine::World world;
    app::ScriptRunner runner;
    std::unique_ptr<app::FrameLoop> loop;
    app::FramePacer pacer;
    platform::web::WebInput input;
    std::vector<int> pads;  // the controllers read last frame, by their index
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    platform::GlRenderer* renderer = nullptr;
    bool contextLost = false;
    bool audioOpened = false;
    bool restAsked = false;
    bool filesArrived = false;  // the page unpacked a package since the last frame
    std::string shownScene;     // the scene the page was last told of
    const Gate* held = nullptr;  // the scene waiting for its package
    bool ended = false;
    glm::ivec2 drawable{0, 0};
};

Game* g = nullptr;

constexpr const char* kCanvas = "#canvas";
bool Unpacked(const Gate& gate) {
    std::error_code ec;
    return std::filesystem::exists(gate.marker, ec);
}

// The pictures and sounds of every package ("package<TAB>file" lines) are registered by path
// now, as the desktop finds them on disk, so the scenes built later take them; their bytes
// are read when first drawn or played, once their package is in. A WebP picture is there
// as the pixels the page decoded it to.
void RegisterLaterFiles(engine::World& w) {
    std::ifstream in("/assets/.files");
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        std::string rel = line.substr(line.find('\t') + 1);
        auto dot = rel.rfind('.');
        if (dot == std::string::npos) continue;
        std::string path = rel.substr(0, dot), ext = rel.substr(dot);
        if (ext == ".webp" || ext == ".png") {
            engine::Picture p;
            p.file = "/assets/" + path + (ext == ".webp" ? ".rgba" : ext);
            p.fileArrivesLater = true;
            w.resources.AddPicture(path, std::move(p));
        } else if (ext == ".wav") {
            engine::AudioClip c;
            c.file = "/assets/" + rel;
            w.resources.AddClip(path, std::move(c));
        } else {
            continue;
        }
        ++n;
    }
    w.log.Write("assets: " + std::to_string(n) + " pictures and sounds come in packages");
}

bool CreateRenderer(Game& game, std::string& error) {
    platform::GlRenderer::Options opt;
    opt.gles = true;
    opt.present = true;
    // WebGL hides the GPU's name, so the renderer cannot tell a software rasteriser: the
    // page's address chooses (none by default: a phone's pixel ratio already smooths edges).
    opt.msaaSamples = game.options.msaa;
    auto r = platform::GlRenderer::Create(opt, error);
    if (!r) return false;
    game.renderer = r.get();
    game.world.log.Write("display: WebGL 2 canvas, " + r->contextInfo());
    game.world.SetRenderer(std::move(r));
    game.drawable = {0, 0};  // sizes are pushed again on the next frame
    return true;
}

// The canvas follows its CSS box (rotation, safe-area insets, a resized window) at the
// device's pixel ratio, capped so a 3x phone does not fill 9x the pixels.
void UpdateSize(Game& game) {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    if (cssW < 1 || cssH < 1) return;
    glm::ivec2 px;
    if (game.options.width > 0) {
        px = {game.options.width, game.options.height};
    } else {
        double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 0.5, static_cast<double>(game.options.maxPixelRatio));
        px = {std::max(1, static_cast<int>(std::lround(cssW * ratio))), std::max(1, static_cast<int>(std::lround(cssH * ratio)))};
    }
    game.input.SetSizes({static_cast<float>(cssW), static_cast<float>(cssH)}, px);
    if (px == game.drawable) return;
    game.drawable = px;
    emscripten_set_canvas_element_size(kCanvas, px.x, px.y);
    game.world.screenSize = px;
    game.world.dpiScale = static_cast<float>(px.x / cssW);
    if (game.renderer && !game.contextLost) game.renderer->SetPresentSize(px);
}

void End(Game& game, int status, const std::string& message) {
    if (game.ended) return;
    game.ended = true;
    if (!message.empty()) game.world.log.Write(message);
    game.world.log.Write("run ended with status " + std::to_string(status));
    game.world.Quit();
    emscripten_cancel_main_loop();
    PageEvent("exit", status);
}

// The page fetched the fonts of one set of letters (page.js); a language of another set,
// chosen in the menu or kept from an earlier visit, needs the page opened again with its
// own. The page is on the menu then, and the choice is already stored.
EM_JS(int, PageLettersAre, (const char* letters), {
    return Module.letters === undefined || Module.letters === UTF8ToString(letters) ? 1 : 0;
});
EM_JS(void, PageReopenWith, (const char* letters), {
    try { window.localStorage.setItem('mahjong-drift-letters', UTF8ToString(letters)); } catch (e) { return; }
    window.location.reload();
});

const char* LettersOf(const catalogue::Language& l) {
    std::string_view code = l.code;
    if (code == "zh_CN") return "zh";
    if (code == "zh_TW") return "zh_TW";
    if (code == "ja" || code == "ko") return l.code;
    return "en";
}

void FollowLetters() {
    static const catalogue::Language* seen = nullptr;
    if (seen == &catalogue::Current()) return;
    seen = &catalogue::Current();
    const char* letters = LettersOf(*seen);
    if (!PageLettersAre(letters)) PageReopenWith(letters);
}

void PollPads(Game& game) {
    constexpr int kMost = 4, kPadFloats = 39;
    static float data[kMost * kPadFloats];
    const int n = ReadPads(data, kMost);
    if (n < 0) return;
    std::vector<int> now;
    for (int i = 0; i < n; ++i) {
        const float* p = data + i * kPadFloats;
        bool pressed[17];
        for (int b = 0; b < 17; ++b) pressed[b] = p[1 + b] != 0.0f;
        const int index = static_cast<int>(p[0]);
        game.input.Pad(game.world, index, pressed, p + 18, 17, p + 35, 4);
        now.push_back(index);
    }
    for (int old : game.pads)
        if (std::find(now.begin(), now.end(), old) == now.end()) game.input.PadGone(game.world, old);
    game.pads = std::move(now);
}

void Frame() {
    Game& game = *g;
    FollowLetters();
    double now = emscripten_get_now() / 1000.0;
    if (game.ended || !game.pacer.Due(now)) return;
    if (game.input.paused()) return;  // a hidden page draws nothing and its game stands still
    if (game.contextLost) return;
    // A fast scripted run takes several fixed steps a tick, as a headless desktop run does.
    const double budgetEnd = emscripten_get_now() + (game.options.fast ? 12.0 : 0.0);
    bool again = false;
    do {
        if (game.held && Unpacked(*game.held)) {
            if (!game.held->standIn) PageEvent("loading", 0);
            game.world.LoadScene(game.held->scene);
            game.held = nullptr;
        }
        // A script waits with the scene it waits for: its clicks are meant for that scene.
        if (!game.held && !game.loop->Script()) {
            End(game, game.loop->exitStatus(), game.loop->message());
            return;
        }
        if (game.filesArrived) {
            game.filesArrived = false;
            if (game.renderer) game.renderer->FilesArrived();
        }
        UpdateSize(game);
        PollPads(game);
        bool standIn = game.held != nullptr;
        game.loop->Step(again ? emscripten_get_now() / 1000.0 : now);
        // performance.now() counts from the navigation: the figure a player waits. A stand-in
        // is not the scene's first frame.
        if (!standIn && !game.held) game.loop->Shown(static_cast<long long>(emscripten_get_now()));
        platform::web::MirrorControls(game.world);
        if (!game.restAsked && game.world.sceneName() == "Menu") {
            game.restAsked = true;
            PageEvent("load-rest", 0);
        }
        // The page keeps the screen awake in a level and shows its progress over a stand-in.
        std::string scene = standIn || game.held ? std::string() : game.world.sceneName();
        if (!scene.empty() && scene != game.shownScene) {
            game.shownScene = scene;
            PageTextEvent("scene", scene.c_str());
            // The bands a notch or rounded corners leave beside the canvas continue the
            // scene's sea, top to bottom, rather than stand flat beside it.
            if (auto* look = game.world.FindComponent<engine::SceneLook>()) {
                auto hex = [](glm::vec4 c) {
                    char buf[8];
                    auto ch = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
                    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", ch(c.r), ch(c.g), ch(c.b));
                    return std::string(buf);
                };
                PageTextEvent("sea", (hex(look->skyTop) + " " + hex(look->skyBottom)).c_str());
            }
        }
        if (game.renderer)
            for (const std::string& file : game.renderer->TakeAwaitedFiles()) PageTextEvent("wanted", file.c_str());
        if (game.world.quitRequested) {
            End(game, 0, "");
            return;
        }
        // The frame drawn was the old scene's: the page shows only the last frame of a
        // callback, so the new scene steps now and is on screen at this display tick.
        again = !game.options.fast && !again && game.loop->SceneTookOver();
    } while (!game.held && (again || emscripten_get_now() < budgetEnd));
}

// ---- browser events ----

// Sound opens at the player's first gesture, inside its event: a browser starts an audio
// context only then, and making one costs a tenth of a second that start-up need not spend.
void OpenAudioOnGesture() {
    Game& game = *g;
    if (game.audioOpened) return;
    game.audioOpened = true;
    if (auto audio = platform::web::OpenWebAudio(game.world.log)) game.world.SetAudio(std::move(audio));
}

glm::vec2 TargetPoint(long x, long y) { return {static_cast<float>(x), static_cast<float>(y)}; }

int MouseButton(unsigned short b) { return b == 0 ? 0 : b == 2 ? 1 : b == 1 ? 2 : -1; }

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    Game& game = *g;
    glm::vec2 p = TargetPoint(e->targetX, e->targetY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN: game.input.Button(game.world, MouseButton(e->button), true, p); break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            game.input.Button(game.world, MouseButton(e->button), false, p);
            OpenAudioOnGesture();
            break;
        default: game.input.Move(game.world, p); break;
    }
    return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void*) {
    g->world.input.AddWheel(platform::web::WheelSteps(e->deltaY, static_cast<int>(e->deltaMode)));
    return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    std::string name = platform::web::DomKeyName(e->key);
    if (name.empty()) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN && e->repeat) {
        g->world.input.RepeatKey(name);
        return platform::web::KeyOwnedByGame(name);
    }
    g->input.Key(g->world, name, type == EMSCRIPTEN_EVENT_KEYDOWN);
    // A printable key is also text for an entry field (not with Ctrl: those are commands).
    if (type == EMSCRIPTEN_EVENT_KEYDOWN && !e->ctrlKey && !e->metaKey && std::strlen(e->key) == 1)
        g->world.input.AddText(e->key);
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) OpenAudioOnGesture();
    return platform::web::KeyOwnedByGame(name);
}

// Claiming every touch keeps the browser from scrolling, zooming, refreshing on a pull and
// making mouse clicks of the same finger.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    Game& game = *g;
    bool lifting = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        glm::vec2 p = TargetPoint(t.targetX, t.targetY);
        const double x = TouchPlace(t.identifier, 0), y = TouchPlace(t.identifier, 1);
        // The exact place, unless it is not the same finger's (more than a pixel away).
        if (x >= 0 && y >= 0 && std::fabs(x - p.x) < 1.0 && std::fabs(y - p.y) < 1.0)
            p = {static_cast<float>(x), static_cast<float>(y)};
        game.input.Finger(game.world, t.identifier, !lifting, p);
    }
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) OpenAudioOnGesture();
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    g->input.SetReason(g->world, platform::web::WebInput::Hidden, e->hidden != 0);
    return EM_FALSE;
}

EM_BOOL OnContextLost(int, const void*, void*) {
    g->contextLost = true;
    // Let the renderer go now: on a lost context its deletes quietly do nothing, and its
    // object names are free before a new renderer takes names in the restored one.
    g->world.SetRenderer(std::make_unique<engine::NullRenderer>());
    g->renderer = nullptr;
    g->world.log.Write("display: WebGL context lost; waiting for it to come back");
    return EM_TRUE;  // tells the browser we will restore
}

EM_BOOL OnContextRestored(int, const void*, void*) {
    Game& game = *g;
    emscripten_webgl_make_context_current(game.context);
    std::string err;
    if (!CreateRenderer(game, err)) {
        game.world.log.Write("display: cannot draw again after the context came back: " + err);
        return EM_TRUE;
    }
    game.contextLost = false;
    game.world.log.Write("display: WebGL context restored");
    return EM_TRUE;
}

void Listen() {
    EM_BOOL capture = EM_FALSE;
    emscripten_set_mousedown_callback(kCanvas, nullptr, capture, OnMouse);
    // Releases and moves anywhere on the page, so a drag that leaves the canvas still ends.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, capture, [](int t, const EmscriptenMouseEvent* e, void* u) {
        OnMouse(t, e, u);
        return EM_FALSE;
    });
    emscripten_set_mousemove_callback(kCanvas, nullptr, capture, OnMouse);
    emscripten_set_wheel_callback(kCanvas, nullptr, capture, OnWheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, capture, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, capture, OnKey);
    emscripten_set_touchstart_callback(kCanvas, nullptr, capture, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, capture, OnTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, capture, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, capture, OnTouch);
    emscripten_set_visibilitychange_callback(nullptr, capture, OnVisibility);
    emscripten_set_webglcontextlost_callback(kCanvas, nullptr, capture, OnContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, capture, OnContextRestored);
    WatchLifecycle();
    WatchTouchPlaces();
    WatchPads();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void md_web_lifecycle(int reason, int on) {
    if (g) g->input.SetReason(g->world, static_cast<unsigned>(reason), on != 0);
}

// The page has unpacked a package: what waited for its files is looked for again.
EMSCRIPTEN_KEEPALIVE void md_web_files_arrived() {
    if (g) g->filesArrived = true;
}

}  // extern "C"

int main() {
    g = new Game();  // lives as long as the page
    Game& game = *g;
    engine::World& w = game.world;
    w.log.SetSink([](const std::string& line) { ConsoleLine(line.c_str()); });
    auto mark = [&w](const char* what) {
        w.log.Write(std::string("start-up: ") + what + " at " + std::to_string(static_cast<long long>(emscripten_get_now())) + " ms");
    };
    mark("main");

    game.options = platform::web::ParsePageOptions(TakeString(PageQuery()), kTestPage);
    for (auto& p : game.options.problems) w.log.Write("page: " + p);
    bool scripted = !game.options.script.empty();
    // Stepping as fast as it can is for a script's run; a player's game keeps the display's pace.
    game.options.fast = game.options.fast && scripted;
    // A page's memory is its heap: the figure stats reports as resident.
    game.runner.residentKiB = [] { return static_cast<long>(emscripten_get_heap_size() / 1024); };
    if (scripted) {
        std::string err;
        // The page fetched the script to this file before the game started.
        if (!game.runner.Load("/page.script", err)) {
            w.log.Write(err);
            PageEvent("exit", app::kScriptBadLine);
            return 0;
        }
    }

    if (game.options.seeded) w.random.Seed(game.options.seed);
    else w.random.Seed(static_cast<unsigned>(emscripten_get_now() * 1000.0));
    w.systemLanguage = !game.options.lang.empty() ? game.options.lang : platform::web::LanguageForTags(TakeString(PageLanguage()), [](const std::string& name) {
        return catalogue::BySystemName(name) != nullptr;
    });
    w.resources.assetRoot = "/assets";
    w.comfort.systemAsksCalm = PageAsksCalm() != 0;
    if (w.comfort.systemAsksCalm) w.log.Write("motion: the browser asks for calm motion");

    if (scripted) {
        // Even a test page keeps a script's saves apart from whatever the origin has stored:
        // the script starts on a fresh store, as a desktop script run gets a folder of its own.
        w.log.Write("settings: a scripted run keeps its settings in memory, apart from the page's store");
        w.SetSettings(std::make_unique<engine::MemorySettings>());
    } else {
        std::string storeMessage;
        webstore::Opened opened = webstore::Opened::Normal;
        // The store has written its own line of what it found; the message is for a player.
        w.SetSettings(platform::web::OpenBrowserStore(w.log, &storeMessage, storemerge::Merge, &opened));
        // The player reads it in the menu too: for the whole run when nothing will be kept,
        // once when a damaged copy was set aside.
        if (opened == webstore::Opened::MemoryOnly) StartScriptState::StoreNotice = notice::MemoryOnly;
        if (opened == webstore::Opened::SetAside) MenuScriptState::Notice = notice::SetAside;
        // The menu shows what it read on arrival: another tab's saved game or opened levels
        // are shown by reading them again (its page then starts from the main panel).
        platform::web::OnStoreTakenUp([&w] {
            if (w.sceneName() == kMenuScene) w.LoadScene(kMenuScene);
        });
    }
    platform::web::InstallTestHooks(w);
    platform::web::InstallScreenReader(w);

    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    // With a depth buffer of its own the canvas takes a full-scale frame straight, without a
    // copy of every pixel from the renderer's framebuffer each frame (a software rasteriser's
    // dearest pass on a ratio-2 phone after the tiles); a frame drawn smaller still goes
    // through the renderer's framebuffer.
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    game.context = emscripten_webgl_create_context(kCanvas, &attrs);
    std::string err;
    if (game.context <= 0 || emscripten_webgl_make_context_current(game.context) != EMSCRIPTEN_RESULT_SUCCESS) {
        w.log.Write("display: this browser has no WebGL 2");
        PageEvent("no-webgl", 0);
        return 0;
    }
    // A fast scripted run that neither takes screenshots nor frame costs plays the same game
    // on the null renderer, as a headless desktop run does, and finishes sooner.
    bool drawless = scripted && game.options.fast && !game.runner.Uses("screenshot") && !game.runner.Uses("stats");
    if (drawless) w.log.Write("display: a fast scripted run draws nothing");
    else if (!CreateRenderer(game, err)) {
        w.log.Write("display: cannot draw: " + err);
        PageEvent("no-webgl", 0);
        return 0;
    }
    UpdateSize(game);
    mark("renderer");

    StartScript::AdConfigFile = "/assets/ads.conf";
    if (game.options.adPlaceholders) setenv("MD_AD_PLACEHOLDERS", "1", 1);
    platform::web::WireAdBridge(w);
    RegisterLaterFiles(w);
    mark("later files");
    app::RegisterGame(w);
    mark("game registered");
    // A page has no application to end, and the browser has a text dialog of its own.
    w.appCanQuit = false;
    w.askText = [](const std::string& question, std::string& answer) {
        char* a = PagePrompt(question.c_str());
        if (!a) return false;
        answer = a;
        std::free(a);
        return true;
    };
    MenuScriptState::DealAtStart = game.options.deal;
    for (const Gate& gate : kGates)
        w.RegisterScene(gate.scene, [&gate](engine::World& world) {
            if (Unpacked(gate)) {
                gate.build(world);
                return;
            }
            g->held = &gate;
            world.log.Write(std::string("assets: ") + gate.scene + " waits for its files");
            if (gate.standIn) gate.standIn(world);
            else PageEvent("loading", 1);
        });
    w.LoadSceneNow(app::FirstScene());
    mark("scenes");

    app::FrameLoop::Config c;
    c.headless = scripted;  // a scripted page runs on the fixed step and ends with its script
    c.fixedDt = game.options.dt > 0 ? game.options.dt : 1.0f / 60.0f;
    c.shown = true;
    c.launchedAt = 0.0;  // the page's clock counts from the navigation
    game.loop = std::make_unique<app::FrameLoop>(w, scripted ? &game.runner : nullptr, c);
    Listen();
    PageEvent("started", 0);
    emscripten_set_main_loop(Frame, 0, EM_FALSE);
    return 0;
}
