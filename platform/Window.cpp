// The SDL display: a window or an offscreen surface with a GL context, the renderer that
// draws into it, and the event pump.
#include "platform/Events.h"
#include "platform/GlInternal.h"
#include "platform/GlRenderer.h"
#include "platform/Platform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#endif

namespace platform {

namespace {

GLADapiproc GetProc(const char* name) { return reinterpret_cast<GLADapiproc>(SDL_GL_GetProcAddress(name)); }

// A software rasteriser's frame ends when its slowest worker does. Left to the scheduler, its
// workers were now and then stacked on one core, taking turns there while the other core
// idled, and that frame took twice as long (the slowest frames of the largest level on two
// cores). One core each of those the process may use keeps them side by side.
constexpr std::size_t kSpreadAtMostCores = 4;

void SpreadRasteriserThreads() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer || !std::strstr(renderer, "llvmpipe")) return;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    std::vector<int> cpus;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &allowed)) cpus.push_back(c);
    std::vector<pid_t> workers;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (name.rfind("llvmpipe-", 0) != 0) continue;
        const std::string id = task.path().filename().string();  // outlives end, which points into it
        char* end = nullptr;
        long tid = std::strtol(id.c_str(), &end, 10);
        if (end && *end == '\0' && tid > 0) workers.push_back(static_cast<pid_t>(tid));
    }
    // With fewer cores than workers some share anyway; pinning would only add to it. On a
    // machine of many cores the scheduler has room to spread them, and a pinned thread could
    // not leave a core that other work has taken: only few cores are worth it.
    if (workers.size() < 2 || cpus.size() < workers.size() || cpus.size() > kSpreadAtMostCores) return;
    std::sort(workers.begin(), workers.end());
    for (std::size_t i = 0; i < workers.size(); ++i) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpus[i], &one);
        sched_setaffinity(workers[i], sizeof one, &one);
    }
#endif
}

class SdlDisplay : public Display {
public:
    SdlDisplay(SDL_Window* win, SDL_GLContext ctx, bool offscreen, GlRenderer* r, bool paced)
        : window_(win), context_(ctx), offscreen_(offscreen), paced_(paced), later_(!offscreen && r->software()),
          renderer_(r), rendererAlive_(r->aliveToken()) {
        // A window may be played with a controller, plugged in now or later: SDL reports the
        // ones present as plugged in at the first pump. Offscreen runs have no player.
        if (!offscreen) controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    }

    ~SdlDisplay() override {
        // The world may outlive the display: its renderer must let go of GL first.
        if (*rendererAlive_) {
            SDL_GL_MakeCurrent(window_, context_);
            renderer_->ReleaseGl();
        }
        pump_.CloseControllers();
        if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    bool PumpEvents(engine::World& w) override {
        UpdateSizes(w);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            pump_.Handle(w, e);
            if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                              e.window.event == SDL_WINDOWEVENT_RESIZED))
                UpdateSizes(w);
        }
        return !pump_.closed();
    }

    void Present() override {
        if (offscreen_) return;
        // A software rasteriser's swap waits for its threads to finish the frame: left to the
        // start of the next frame's draw, they finish it while the loop paces and the game
        // steps, and the game's own work no longer waits on the pixels. On two cores the
        // largest level went from about 57 frames a second to a steady 60.
        if (later_ && *rendererAlive_) {
            SDL_Window* win = window_;
            renderer_->PresentBeforeNextDraw([win] { SDL_GL_SwapWindow(win); });
            return;
        }
        SDL_GL_SwapWindow(window_);
    }
    bool presentsLater() const override { return later_; }
    void ShowNow() override {
        if (later_ && *rendererAlive_) renderer_->PresentNow();
    }
    bool paced() const override { return paced_; }

    bool SetFullscreen(bool on) override {
        if (offscreen_ || on == fullscreen_) return !offscreen_;
        if (on) {
            SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
            SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        }
        // A window manager frames the window (its frame's size is known): ask it for the
        // desktop's own fullscreen, no mode switch. A bare X server has none, and SDL would
        // then only pretend, drawing a screen's worth into the unchanged window: there the
        // window is laid over the whole display by hand, without its frame.
        int top = 0, left = 0, bottom = 0, right = 0;
        const bool managed = SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
                             (top | left | bottom | right) != 0;
        if (on && managed) {
            if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
        } else if (on) {
            SDL_Rect bounds{};
            if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &bounds) != 0) return false;
            byHand_ = true;
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
        } else if (byHand_) {
            byHand_ = false;
            SDL_SetWindowBordered(window_, SDL_TRUE);
            SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        } else if (SDL_SetWindowFullscreen(window_, 0) != 0) {
            return false;
        }
        fullscreen_ = on;
        return true;
    }
    bool fullscreen() const override { return fullscreen_; }

    bool WindowedPlace(int& x, int& y, int& width, int& height) const override {
        if (offscreen_) return false;
        if (fullscreen_) {
            if (windowed_.w <= 0 || windowed_.h <= 0) return false;
            x = windowed_.x, y = windowed_.y, width = windowed_.w, height = windowed_.h;
            return true;
        }
        SDL_GetWindowPosition(window_, &x, &y);
        SDL_GetWindowSize(window_, &width, &height);
        return width > 0 && height > 0;
    }

    void MoveTo(int x, int y) override {
        if (offscreen_) return;
        const int displays = SDL_GetNumVideoDisplays();
        for (int i = 0; i < displays; ++i) {
            SDL_Rect b{};
            // The title bar's corner must be on a screen, or the player could not take it.
            if (SDL_GetDisplayBounds(i, &b) == 0 && x >= b.x && y >= b.y && x < b.x + b.w - 32 && y < b.y + b.h - 32) {
                SDL_SetWindowPosition(window_, x, y);
                return;
            }
        }
    }

    void UpdateSizes(engine::World& w) {
        if (offscreen_) {
            // The surface is never shown: events are in the frame's pixels.
            pump_.SetSizes(w.screenSize, w.screenSize);
            return;
        }
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        if (ww <= 0 || wh <= 0 || dw <= 0 || dh <= 0) return;
        pump_.SetSizes({ww, wh}, {dw, dh});
        w.screenSize = {dw, dh};
        w.dpiScale = static_cast<float>(dw) / static_cast<float>(ww);
        if (*rendererAlive_) renderer_->SetPresentSize({dw, dh});
    }

private:
    SDL_Window* window_;
    SDL_GLContext context_;
    bool offscreen_;
    bool paced_;
    bool later_;  // Present hands the frame to the renderer, which swaps before its next draw
    bool fullscreen_ = false;
    bool byHand_ = false;
    SDL_Rect windowed_{0, 0, 0, 0};
    GlRenderer* renderer_;
    std::shared_ptr<const bool> rendererAlive_;
    EventPump pump_;
    bool controllers_ = false;
};

bool InitVideo(bool preferOffscreen, std::string& error) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    const char* env = std::getenv("SDL_VIDEODRIVER");
    bool chosen = env && *env;
    bool already = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (preferOffscreen && !chosen && !already) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (!ok && preferOffscreen && !chosen && !already) {
        // No offscreen EGL here: a hidden window on the default driver still renders.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!ok) error = std::string("SDL video: ") + SDL_GetError();
    return ok;
}

std::unique_ptr<Display> Open(engine::World& w, int width, int height, bool offscreen, GlApi api, std::string& error) {
    if (width < 1 || height < 1 || width > 16384 || height > 16384) {
        error = "bad surface size " + std::to_string(width) + "x" + std::to_string(height);
        return nullptr;
    }
    // With no display SDL falls back to a driver that shows nothing, and a window game would
    // run unseen for ever. Only a driver asked for by name may be one of those. Where no
    // display is named at all, SDL is not even asked: its probes print lines of their own.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool chosen = asked && *asked;
    auto named = [](const char* var) {
        const char* v = std::getenv(var);
        return v && *v;
    };
    if (!offscreen && !chosen && !named("DISPLAY") && !named("WAYLAND_DISPLAY")) {
        error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)";
        return nullptr;
    }
    if (!InitVideo(offscreen, error)) return nullptr;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!offscreen && !chosen && driver &&
        (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) {
        error = "no display to open a window on (the one named cannot be reached)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    bool hidden = offscreen;

    struct Attempt {
        bool gles;
        int major, minor;
    };
    std::vector<Attempt> attempts;
    if (api != GlApi::Es) attempts.push_back({false, 3, 3});
    if (api != GlApi::Core) attempts.push_back({true, 3, 0});

    std::string why;
    for (auto& a : attempts) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        // A shown window is drawn into directly and needs the depth a frame uses; an offscreen
        // surface's frames go to the renderer's own framebuffer.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, hidden ? 0 : 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, hidden ? 0 : 8);
        Uint32 flags = SDL_WINDOW_OPENGL | (hidden ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        // Offscreen frames go to the renderer's own framebuffer: the surface can be tiny.
        int sw = hidden ? 16 : width, sh = hidden ? 16 : height;
        SDL_Window* win = SDL_CreateWindow("Mahjong Drift", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, sw, sh, flags);
        if (!win) {
            why += std::string(a.gles ? " GLES: " : " GL: ") + SDL_GetError();
            continue;
        }
        SDL_GLContext ctx = SDL_GL_CreateContext(win);
        if (!ctx) {
            why += std::string(a.gles ? " GLES: " : " GL: ") + SDL_GetError();
            SDL_DestroyWindow(win);
            continue;
        }
        SDL_GL_MakeCurrent(win, ctx);
        int version = a.gles ? gladLoadGLES2(GetProc) : gladLoadGL(GetProc);
        int major = GLAD_VERSION_MAJOR(version), minor = GLAD_VERSION_MINOR(version);
        if (version == 0 || major * 10 + minor < a.major * 10 + a.minor) {
            why += std::string(a.gles ? " GLES" : " GL") + ": the loader found version " + std::to_string(major) + "." +
                   std::to_string(minor);
            SDL_GL_DeleteContext(ctx);
            SDL_DestroyWindow(win);
            continue;
        }
        GlRenderer::Options opt;
        opt.gles = a.gles;
        opt.present = !offscreen;
        opt.finishEachFrame = offscreen;
        // A fixed render scale for measuring and comparing (the default chooses it).
        if (const char* e = std::getenv("MD_RENDER_SCALE"); e && *e) opt.renderScale = static_cast<float>(std::atof(e));
        std::string err;
        auto renderer = GlRenderer::Create(opt, err);
        if (!renderer) {
            why += std::string(a.gles ? " GLES: " : " GL: ") + err;
            SDL_GL_DeleteContext(ctx);
            SDL_DestroyWindow(win);
            continue;
        }
        SpreadRasteriserThreads();
        bool paced = false;
        if (!offscreen) {
            SDL_DisplayMode mode{};
            int refresh = SDL_GetCurrentDisplayMode(std::max(SDL_GetWindowDisplayIndex(win), 0), &mode) == 0
                              ? mode.refresh_rate : 0;
            int interval = SwapIntervalFor(refresh);
            // Late frames are shown at once rather than a whole refresh later where the driver
            // can; that only exists for an interval of 1.
            paced = (interval == 1 && SDL_GL_SetSwapInterval(-1) == 0) || SDL_GL_SetSwapInterval(interval) == 0;
        }
        w.log.Write(std::string("display: ") + (offscreen ? "offscreen" : "window") + " on " + (driver ? driver : "?") +
                    ", " + renderer->contextInfo());
        GlRenderer* raw = renderer.get();
        auto display = std::make_unique<SdlDisplay>(win, ctx, offscreen, raw, paced);
        if (offscreen) {
            w.screenSize = {width, height};
            w.dpiScale = 1.0f;
        }
        w.SetRenderer(std::move(renderer));
        display->UpdateSizes(w);
        return display;
    }
    error = "no GL context:" + why;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
}

}  // namespace

int SwapIntervalFor(int refreshHz) {
    if (refreshHz <= 0) return 1;
    auto off = [refreshHz](int n) { return std::abs(static_cast<double>(refreshHz) / n - 60.0); };
    int best = 1;
    for (int n = 2; n <= 8; ++n)
        if (off(n) < off(best)) best = n;
    return best;
}

std::unique_ptr<Display> OpenWindow(engine::World& w, int width, int height, std::string& error, GlApi api) {
    return Open(w, width, height, false, api, error);
}

std::unique_ptr<Display> OpenOffscreen(engine::World& w, int width, int height, std::string& error, GlApi api) {
    return Open(w, width, height, true, api, error);
}

}  // namespace platform
