// mahjong-drift: the executable. Parses the command line, opens the settings store and the
// display, registers the game and runs the frame loop, headless or in a window.
#include "app/FrameLoop.h"
#include "app/Fullscreen.h"
#include "app/ScriptRunner.h"
#include "app/Scenes.h"
#include "app/StartScript.h"
#include "app/StoreFault.h"
#include "platform/Platform.h"
#include "platform/Speech.h"
#include "platform/sqlite/SqliteSettings.h"
#include "state/Catalogue.h"
#include "state/CataloguePseudo.h"
#include "state/CrossScene.h"
#include "state/StoreNotice.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <time.h>
#include <unistd.h>

#ifndef MD_VERSION
#define MD_VERSION "dev"
#endif

namespace {

struct Options {
    bool headless = false;
    int width = 1280, height = 720;
    bool screenGiven = false;
    std::string dataDir, script, lang, logFile, assets;
    bool seeded = false;
    unsigned seed = 0;
    float dt = 1.0f / 60.0f;
};

// Bounds of the command line: a frame time a game can be stepped at, and a screen the
// renderer can make a surface for.
constexpr double kMinFrameTime = 0.001, kMaxFrameTime = 1.0;
constexpr unsigned kMinScreenSide = 16, kMaxScreenSide = 8192;

const char* kUsage =
    "usage: mahjong-drift [options]\n"
    "  --headless          no window; frames advance by a fixed step\n"
    "  --screen WxH        screen size in pixels, 16 to 8192 a side (default 1280x720)\n"
    "  --data-dir DIR      folder of the settings store (default $XDG_DATA_HOME/mahjong-drift)\n"
    "  --script FILE       run the commands of FILE, then exit (headless) or keep playing (window)\n"
    "  --seed N            seed the random generator\n"
    "  --lang NAME         system language name (e.g. ChineseSimplified)\n"
    "  --dt SECONDS        frame time of headless runs, 0.001 to 1 (default 1/60)\n"
    "  --log FILE          diagnostic log\n"
    "  --assets DIR        folder of the game's pictures, sounds and paths\n"
    "  --help, --version\n";

// Opens the log for appending; false with the reason.
bool OpenLog(const std::string& file, std::ofstream& out, std::string& why) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        why = "it is a folder";
        return false;
    }
    errno = 0;
    out.open(file, std::ios::app);
    if (!out) {
        why = errno ? std::strerror(errno) : "cannot be opened";
        return false;
    }
    return true;
}

// An option the game does not have: one line, and where the list of options is.
int UnknownOption(const std::string& option) {
    std::cerr << "mahjong-drift: unknown option " << app::Printable(option, 200) << " (mahjong-drift --help lists them)\n";
    return 2;
}

// A bad or missing value of a known option: one line, no usage text.
int BadValue(const std::string& why) {
    std::cerr << "mahjong-drift: " << app::Printable(why, 300) << "\n";
    return 2;
}

bool ParseUnsigned(const std::string& s, unsigned& out) {
    if (s.empty() || s.size() > 10) return false;
    unsigned long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    if (v > 0xffffffffull) return false;
    out = static_cast<unsigned>(v);
    return true;
}

// Returns -1 to go on, else the exit status.
int ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option's value is the next word, unless that is an option itself: "--data-dir
        // --headless" is a forgotten folder name, not a folder named "--headless" (one that
        // is can be written ./--headless).
        auto value = [&](std::string& out) {
            if (i + 1 >= argc || std::string_view(argv[i + 1]).substr(0, 2) == "--") return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help") { std::cout << kUsage; return 0; }
        if (a == "--version") { std::cout << "mahjong-drift " << MD_VERSION << "\n"; return 0; }
        if (a == "--headless") { o.headless = true; continue; }
        const bool takesValue = a == "--screen" || a == "--data-dir" || a == "--script" || a == "--seed" ||
                                a == "--lang" || a == "--dt" || a == "--log" || a == "--assets";
        if (!takesValue) return UnknownOption(a);
        if (!value(v)) return BadValue(a + " needs a value");
        if (a == "--screen") {
            auto x = v.find('x');
            unsigned w = 0, h = 0;
            if (x == std::string::npos || !ParseUnsigned(v.substr(0, x), w) || !ParseUnsigned(v.substr(x + 1), h) ||
                w < kMinScreenSide || h < kMinScreenSide || w > kMaxScreenSide || h > kMaxScreenSide)
                return BadValue("bad screen size " + v + " (each side " + std::to_string(kMinScreenSide) + " to " +
                                std::to_string(kMaxScreenSide) + ")");
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
            o.screenGiven = true;
        } else if (a == "--data-dir") {
            // An empty folder name would quietly mean the player's own store.
            if (v.empty()) return BadValue("--data-dir needs a folder name");
            o.dataDir = v;
        } else if (a == "--script") {
            if (v.empty()) return BadValue("--script needs a file name");
            o.script = v;
        } else if (a == "--seed") {
            if (!ParseUnsigned(v, o.seed)) return BadValue("bad seed " + v);
            o.seeded = true;
        } else if (a == "--lang") {
            o.lang = v;
        } else if (a == "--dt") {
            char* end = nullptr;
            double d = std::strtod(v.c_str(), &end);
            if (v.empty() || *end != '\0' || !(d >= kMinFrameTime) || d > kMaxFrameTime)
                return BadValue("bad frame time " + v + " (0.001 to 1 second)");
            o.dt = static_cast<float>(d);
        } else if (a == "--log") {
            // An empty name would quietly log nowhere the caller asked for.
            if (v.empty()) return BadValue("--log needs a file name");
            o.logFile = v;
        } else if (a == "--assets") {
            if (v.empty()) return BadValue("--assets needs a folder name");
            o.assets = v;
        } else {
            return UnknownOption(a);
        }
    }
    return -1;
}

std::string DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/mahjong-drift";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/mahjong-drift";
    return "mahjong-drift-data";
}

// The system language as a name from the engine's list ("English", "ChineseSimplified", …).
std::string SystemLanguage() {
    const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string loc;
    for (const char* v : vars)
        if (const char* s = std::getenv(v); s && *s) { loc = s; break; }
    if (loc.rfind("zh", 0) == 0) {
        bool traditional = loc.find("TW") != std::string::npos || loc.find("HK") != std::string::npos ||
                           loc.find("Hant") != std::string::npos;
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    static const std::pair<const char*, const char*> names[] = {
        {"de", "German"}, {"fr", "French"}, {"es", "Spanish"}, {"it", "Italian"}, {"ja", "Japanese"},
        {"ko", "Korean"}, {"pt", "Portuguese"}, {"ru", "Russian"}, {"tr", "Turkish"}, {"nl", "Dutch"}, {"sv", "Swedish"}};
    for (auto& [code, name] : names)
        if (loc.rfind(code, 0) == 0) return name;
    return "English";
}

// The asset folder holds the pictures, the sounds and the paths; a folder without them is
// a mistyped name, which would otherwise start a game of placeholder pictures in silence.
bool IsAssetFolder(const std::string& dir, std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        why = dir + " is not a folder";
        return false;
    }
    for (const char* sub : {"CellMaterials", "Sounds", "paths"})
        if (!fs::is_directory(fs::path(dir) / sub, ec)) {
            why = dir + " is not the asset folder (it has no " + sub + " folder)";
            return false;
        }
    return true;
}

// Found from where the executable itself lies, not the working folder, so an installed tree
// works under any prefix or unpacked anywhere: the installed layout first (PREFIX/games beside
// PREFIX/share/mahjong-drift), then an assets folder beside the executable or its folder. Only
// the executable of a build tree falls back to its source's assets: an installed copy never
// reads a developer's checkout.
std::string FindDefaultAssets(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) self = fs::weakly_canonical(fs::path(argv0), ec);
    const fs::path exe = self.parent_path();
#ifndef MD_DATA_FROM_EXE
#define MD_DATA_FROM_EXE "../share/mahjong-drift"
#endif
    std::vector<fs::path> places = {(exe / MD_DATA_FROM_EXE).lexically_normal(), exe / "assets",
                                    exe.parent_path() / "assets"};
#ifdef MD_SOURCE_DIR
    bool buildTree = true;  // the game run by Node for the tests has no install to tell apart
#ifdef MD_BUILD_DIR
    buildTree = fs::equivalent(exe, MD_BUILD_DIR, ec);
#endif
    if (buildTree) places.push_back(fs::path(MD_SOURCE_DIR) / "assets");
#endif
    std::string why;
    for (const fs::path& p : places)
        if (IsAssetFolder(p.string(), why)) return p.string();
    return {};
}

// The asset folder named on the command line or in MD_ASSETS, else the one found beside
// the executable; false with the reason when a named one is not an asset folder or none is
// found.
bool FindAssets(const Options& o, const char* argv0, std::string& root, std::string& why) {
    const char* env = std::getenv("MD_ASSETS");
    const char* source = !o.assets.empty() ? "--assets" : env && *env ? "MD_ASSETS" : nullptr;
    if (!source) {
        // A game without its pictures and sounds would start blank and silent: an install
        // that lost them says so.
        root = FindDefaultAssets(argv0);
        if (root.empty()) why = "cannot find the game's assets (share/mahjong-drift beside the executable); give --assets DIR";
        return !root.empty();
    }
    root = !o.assets.empty() ? o.assets : env;
    if (IsAssetFolder(root, why)) return true;
    why = std::string(source) + ": " + why;
    return false;
}

long ResidentKiB() {
    std::ifstream f("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(f >> pages >> resident)) return 0;
    return resident * 4;
}

// Seconds since the process began, from the kernel's record of its start (to a tick, a
// hundredth of a second here): the libraries load before main does, and the player's wait
// began before that. Zero when it cannot be read.
double SecondsSinceProcessStart() {
    std::ifstream f("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::size_t close = stat.rfind(')');  // the command name may hold spaces
    if (close == std::string::npos) return 0.0;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i < 22; ++i) fields >> field;  // the fields before the start time, the 22nd
    unsigned long long ticks = 0;
    timespec boot{};
    long hz = sysconf(_SC_CLK_TCK);
    if (!(fields >> ticks) || hz <= 0 || clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return 0.0;
    double since = static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) * 1e-9 -
                   (static_cast<double>(ticks) + 0.5) / static_cast<double>(hz);
    return std::clamp(since, 0.0, 1.0);
}

}  // namespace

int main(int argc, char** argv) {
    const auto launched = std::chrono::steady_clock::now() -
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(SecondsSinceProcessStart()));
    Options o;
    if (int rc = ParseArgs(argc, argv, o); rc >= 0) return rc;
    platform::WatchStopSignals();
    platform::InstallInputFileReader();

    std::string assetRoot, assetError;
    if (!FindAssets(o, argv[0], assetRoot, assetError)) return BadValue(assetError);

    // The script is read before anything else so that a bad line changes nothing.
    app::ScriptRunner runner;
    runner.residentKiB = ResidentKiB;
    bool scripted = !o.script.empty();
    if (scripted) {
        std::string err;
        if (!runner.Load(o.script, err)) {
            std::cerr << err << "\n";
            return app::kScriptBadLine;
        }
    }

    engine::World w;
    // A log that cannot be written is refused before the game starts, as a bad option is; one
    // that fails later (a full disk) says so once and the lines go on to stderr.
    std::ofstream logOut;
    if (!o.logFile.empty()) {
        std::string why;
        if (!OpenLog(o.logFile, logOut, why)) return BadValue("cannot write the log " + o.logFile + ": " + why);
        w.log.SetSink([&logOut, failed = false, name = o.logFile](const std::string& l) mutable {
            if (!failed) {
                errno = 0;
                logOut << l << '\n' << std::flush;
                if (logOut) return;
                failed = true;
                std::cerr << "mahjong-drift: writing the log " << app::Printable(name, 300) << " failed ("
                          << (errno ? std::strerror(errno) : "write error") << "); logging to stderr\n";
            }
            std::cerr << l << '\n';
        });
    }

    if (o.seeded) w.random.Seed(o.seed);
    else w.random.Seed(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    // --lang Pseudo shows the layout tests' long language (docs/translating.md).
    catalogue::AddPseudo(catalogue::pseudo::Table());
    w.systemLanguage = o.lang.empty() ? SystemLanguage() : o.lang;
    // A scripted or headless run plays the same on every desktop.
    w.comfort.systemAsksCalm = platform::SystemAsksCalm(!o.headless && !scripted);
    if (w.comfort.systemAsksCalm) w.log.Write("motion: the system asks for calm motion");
    w.screenSize = {o.width, o.height};
    w.resources.assetRoot = assetRoot;

    std::string dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    std::string storeMessage;
    StoreOutcome storeOutcome = StoreOutcome::Normal;
    auto store = OpenSettingsStore(dataDir, w.log, &storeMessage, &storeOutcome);
    if (scripted && runner.Uses("store-fault")) store = std::make_unique<app::FaultyStore>(std::move(store));
    w.SetSettings(std::move(store));
    if (!storeMessage.empty()) std::cerr << "mahjong-drift: " << storeMessage << "\n";
    // The player reads it in the menu too: for the whole run when nothing new is kept, once
    // when the file was set aside.
    if (storeOutcome == StoreOutcome::MemoryOnly) StartScriptState::StoreNotice = notice::MemoryOnly;
    if (storeOutcome == StoreOutcome::ReadOnly) StartScriptState::StoreNotice = notice::ReadOnly;
    if (storeOutcome == StoreOutcome::SetAside) MenuScriptState::Notice = notice::SetAside;

    std::unique_ptr<platform::Display> display;
    std::string err;
    if (o.headless) {
        // Only a run that looks at pictures or frame costs draws: the others play the same
        // game on the null renderer and finish sooner. Without a GL surface the run still
        // plays, and a screenshot says why it cannot.
        if (!scripted || runner.Uses("screenshot") || runner.Uses("stats")) {
            display = platform::OpenOffscreen(w, o.width, o.height, err);
            if (!display) w.log.Write("offscreen rendering unavailable: " + err);
        }
    } else {
        // The window comes back as the player left it, unless the command line names a size.
        app::WindowPlace place;
        const bool placed = !o.screenGiven && app::StoredWindow(w.settings(), place);
        display = platform::OpenWindow(w, placed ? place.width : o.width, placed ? place.height : o.height, err);
        if (!display) {
            std::cerr << "mahjong-drift: cannot open a window: " << err << "\n";
            return 1;
        }
        if (placed) display->MoveTo(place.x, place.y);
        if (app::StoredFullscreen(w.settings())) display->SetFullscreen(true);
    }
    // What the screens say for a player who cannot see them is written to the log, and in a
    // window spoken too when the desktop runs a speech service (a screen reader's).
    w.announcer.AddSink([&w](const std::string& s) { w.log.Write("say: " + s); });
    std::unique_ptr<platform::Speech> speech;
    if (!o.headless) {
        std::string why;
        speech = platform::Speech::Open(&why);
        w.log.Write(speech ? std::string("speech: speaking through speech-dispatcher") : "speech: " + why);
        if (speech)
            w.announcer.AddSink([&speech](const std::string& s) { speech->Say(catalogue::Current().code, s); });
    }
    // The sound device opens after the first frame is on screen: finding that there is none
    // (asking the sound server, then ALSA, then settling for the dummy driver) can take a
    // tenth of a second, and the launch screen plays no sound.
    bool audioPending = !o.headless;

    // Advert identifiers come from the environment or this file, never from the code.
    StartScript::AdConfigFile = (std::filesystem::path(dataDir) / "ads.conf").string();
    app::RegisterGame(w);
    w.LoadSceneNow(app::FirstScene());

    using clock = std::chrono::steady_clock;
    auto seconds = [](clock::time_point t = clock::now()) { return std::chrono::duration<double>(t.time_since_epoch()).count(); };
    app::FrameLoop loop(w, scripted ? &runner : nullptr, {o.headless, o.dt, display != nullptr, seconds(launched)});
    app::FramePacer pacer;
    auto rememberWindow = [&] {
        app::WindowPlace p;
        if (!o.headless && display && display->WindowedPlace(p.x, p.y, p.width, p.height))
            app::StoreWindow(w.settings(), p);
    };
    auto msSinceLaunch = [&] { return std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - launched).count(); };
    while (true) {
        if (const int sig = platform::StopSignal()) {
            // Stopped from outside: paused (which saves a game in progress) and told to quit,
            // as when the window closes. A headless run was cut short, and says so.
            w.Pause(true);
            w.Quit();
            rememberWindow();
            if (!o.headless) return 0;
            std::cerr << "mahjong-drift: stopped by " << (sig == SIGINT ? "SIGINT" : "SIGTERM") << "\n";
            return 128 + sig;
        }
        if (!loop.Script()) {
            if (loop.exitStatus() != app::kScriptOk) {
                std::cerr << loop.message() << "\n";
                w.Quit();
                return loop.exitStatus();
            }
            break;
        }
        if (!o.headless && display && !display->PumpEvents(w)) break;
        loop.Step(seconds());
        const bool later = display && display->presentsLater();
        // A frame handed over last time went on screen at the start of this step's draw.
        if (later) loop.ShownHanded(msSinceLaunch());
        if (!o.headless && display && app::FullscreenToggleAsked(w.input)) {
            const bool on = !display->fullscreen();
            if (display->SetFullscreen(on)) app::StoreFullscreen(w.settings(), on);
        }
        const bool tookOver = !o.headless && loop.SceneTookOver();
        if (display && !tookOver) {
            display->Present();
            if (later && loop.FirstOfScene()) {
                // A scene's first frame goes on screen as soon as it is drawn: the start-up's
                // hand-over is measured from it, and a player waits for it.
                display->ShowNow();
                loop.Shown(msSinceLaunch());
            } else if (later) {
                loop.Handed();
            }
        }
        if (!o.headless && display && !display->paced() && !tookOver)
            std::this_thread::sleep_for(std::chrono::duration<double>(pacer.Wait(seconds())));
        if (!later) loop.Shown(msSinceLaunch());
        if (audioPending) {
            w.SetAudio(platform::OpenAudio(w.log));
            audioPending = false;
        }
        if (w.quitRequested) {  // the game has already told its components
            rememberWindow();
            return 0;
        }
        if (o.headless && !scripted && w.time.frameCount >= 1) break;  // no script: one frame, then exit
    }
    // Told first: a demo under way gives the player's own store back, where the window's
    // place belongs.
    w.Quit();
    rememberWindow();
    return 0;
}
