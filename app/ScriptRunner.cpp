#include "app/ScriptRunner.h"

#include "engine/UI.h"
#include "state/CrossScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace app {

namespace {

struct Builtin {
    int minArgs, maxArgs;
    std::vector<int> numeric;  // argument positions that must be numbers
};

const std::map<std::string, Builtin>& Builtins() {
    static const std::map<std::string, Builtin> table = {
        {"wait", {1, 1, {0}}},
        {"frames", {1, 1, {0}}},
        {"click", {1, 1, {}}},
        {"tap", {2, 2, {0, 1}}},
        {"press", {2, 2, {0, 1}}},
        {"release", {0, 0, {}}},
        {"drag", {5, 5, {0, 1, 2, 3, 4}}},
        {"pinch", {5, 5, {0, 1, 2, 3, 4}}},
        {"wheel", {1, 1, {0}}},
        {"key", {1, 2, {1}}},
        {"pause", {0, 0, {}}},
        {"resume", {0, 0, {}}},
        {"screenshot", {1, 1, {}}},
        {"state", {1, 1, {}}},
        {"expect", {3, 3, {}}},
        {"set", {2, 2, {}}},
        {"scene", {1, 1, {}}},
        {"send", {2, 3, {}}},
        {"stats", {1, 1, {}}},
        {"quit", {0, 0, {}}},
    };
    return table;
}

struct Extra {
    int minArgs, maxArgs;
    ScriptRunner::CommandFactory factory;
};
std::map<std::string, Extra>& Extras() {
    static std::map<std::string, Extra> extras;
    return extras;
}

bool IsNumber(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(v);
}

float F(const std::string& s) { return static_cast<float>(std::strtod(s.c_str(), nullptr)); }

// Frames needed for S seconds at the world's current frame time.
ScriptRunner::Step WaitSeconds(float seconds) {
    auto left = std::make_shared<double>(seconds);
    return [left](engine::World& w) {
        if (*left <= 1e-6) return true;
        *left -= w.time.unscaledDeltaTime > 0 ? w.time.unscaledDeltaTime : 1.0 / 60.0;
        return *left <= 1e-6;
    };
}

// Runs a list of per-frame actions, one per frame.
ScriptRunner::Step Sequence(std::vector<std::function<void(engine::World&)>> frames) {
    auto i = std::make_shared<size_t>(0);
    auto f = std::make_shared<std::vector<std::function<void(engine::World&)>>>(std::move(frames));
    return [i, f](engine::World& w) {
        if (*i >= f->size()) return true;
        (*f)[(*i)++](w);
        return false;
    };
}

// A gesture over S seconds: begin in the first frame, move with k from 0 to 1 in the
// frames after, hold one frame at the end, then end in a frame of its own.
ScriptRunner::Step Glide(float secs, std::function<void(engine::World&)> begin,
                         std::function<void(engine::World&, float)> move, std::function<void(engine::World&)> end) {
    auto t = std::make_shared<float>(0.0f);
    auto phase = std::make_shared<int>(0);
    return [=](engine::World& w) {
        switch (*phase) {
            case 0: begin(w); *phase = 1; return false;
            case 1: {
                *t += w.time.unscaledDeltaTime > 0 ? w.time.unscaledDeltaTime : 1.0f / 60.0f;
                float k = secs > 0 ? std::min(*t / secs, 1.0f) : 1.0f;
                move(w, k);
                if (k >= 1.0f) *phase = 2;
                return false;
            }
            case 2: *phase = 3; return false;
            case 3: end(w); *phase = 4; return false;
            default: return true;
        }
    };
}

bool Compare(const std::string& actual, const std::string& op, const std::string& expected) {
    if (IsNumber(actual) && IsNumber(expected)) {
        double a = std::strtod(actual.c_str(), nullptr), e = std::strtod(expected.c_str(), nullptr);
        double tol = 1e-6 * std::max(1.0, std::fabs(e));
        if (op == "==") return std::fabs(a - e) <= tol;
        if (op == "!=") return std::fabs(a - e) > tol;
        if (op == "<") return a < e;
        if (op == "<=") return a <= e + tol;
        if (op == ">") return a > e;
        if (op == ">=") return a >= e - tol;
        return false;
    }
    if (op == "==") return actual == expected;
    if (op == "!=") return actual != expected;
    if (op == "<") return actual < expected;
    if (op == "<=") return actual <= expected;
    if (op == ">") return actual > expected;
    if (op == ">=") return actual >= expected;
    return false;
}

bool WriteFile(const std::string& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// The current value of NAME: "scene", a cross-scene value, or a stored setting spelled
// int:KEY, float:KEY or string:KEY.
bool ReadValue(engine::World& w, const std::string& name, std::string& value) {
    if (name == "scene") {
        value = w.sceneName();
        return true;
    }
    auto colon = name.find(':');
    if (colon != std::string::npos) {
        std::string kind = name.substr(0, colon), key = name.substr(colon + 1);
        // What the player sees: text:PATH is the words of a text object, shown:PATH whether
        // the object is on screen.
        if (kind == "text" || kind == "shown") {
            engine::GameObject* o = w.Find(key);
            if (kind == "shown") {
                value = o && o->activeInHierarchy() ? "true" : "false";
                return true;
            }
            auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
            if (!t) return false;
            value = t->text;
            return true;
        }
        char buf[64];
        if (kind == "int") { value = std::to_string(w.settings().GetInt(key)); return true; }
        if (kind == "float") {
            std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(w.settings().GetFloat(key)));
            value = buf;
            return true;
        }
        if (kind == "string") { value = w.settings().GetString(key); return true; }
        return false;
    }
    const auto* e = crossscene::FindEntry(name);
    if (!e) return false;
    value = crossscene::ToText(*e);
    return true;
}

}  // namespace

namespace {
std::string g_stepError;
}  // namespace

void ScriptRunner::ReportError(const std::string& why) { g_stepError = why; }

void ScriptRunner::RegisterCommand(const std::string& name, int minArgs, int maxArgs, CommandFactory f) {
    Extras()[name] = Extra{minArgs, maxArgs, std::move(f)};
}

bool ScriptRunner::Load(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot open the script";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return LoadText(file, ss.str(), error);
}

bool ScriptRunner::LoadText(const std::string& name, const std::string& text, std::string& error) {
    file_ = name;
    lines_.clear();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::istringstream words(raw);
        ScriptLine l;
        l.number = number;
        if (!(words >> l.command) || l.command[0] == '#') continue;
        for (std::string a; words >> a;) l.args.push_back(a);
        auto where = name + ":" + std::to_string(number) + ": ";
        auto n = static_cast<int>(l.args.size());
        auto b = Builtins().find(l.command);
        auto x = Extras().find(l.command);
        if (b == Builtins().end() && x == Extras().end()) {
            error = where + "unknown command '" + l.command + "'";
            return false;
        }
        int lo = b != Builtins().end() ? b->second.minArgs : x->second.minArgs;
        int hi = b != Builtins().end() ? b->second.maxArgs : x->second.maxArgs;
        if (n < lo || n > hi) {
            error = where + "'" + l.command + "' takes " +
                    (lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi)) +
                    " argument(s), got " + std::to_string(n);
            return false;
        }
        if (b != Builtins().end())
            for (int i : b->second.numeric)
                if (i < n && !IsNumber(l.args[static_cast<size_t>(i)])) {
                    error = where + "'" + l.args[static_cast<size_t>(i)] + "' is not a number";
                    return false;
                }
        if (l.command == "expect") {
            static const std::vector<std::string> ops = {"==", "!=", "<", "<=", ">", ">="};
            if (std::find(ops.begin(), ops.end(), l.args[1]) == ops.end()) {
                error = where + "unknown comparison '" + l.args[1] + "'";
                return false;
            }
        }
        if ((l.command == "wait" && F(l.args[0]) < 0) || (l.command == "frames" && F(l.args[0]) < 0)) {
            error = where + "a negative duration";
            return false;
        }
        lines_.push_back(std::move(l));
    }
    next_ = 0;
    done_ = lines_.empty();
    return true;
}

bool ScriptRunner::Uses(const std::string& command) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const ScriptLine& l) { return l.command == command; });
}

void ScriptRunner::Fail(int status, const ScriptLine& l, const std::string& why) {
    status_ = status;
    message_ = file_ + ":" + std::to_string(l.number) + ": " + why;
    done_ = true;
}

bool ScriptRunner::Tick(engine::World& w) {
    while (!done_) {
        if (active_) {
            if (!active_(w)) return true;  // needs another frame
            active_ = nullptr;
            if (!g_stepError.empty()) {
                Fail(kScriptBadLine + 2, lines_[next_ - 1], g_stepError);
                g_stepError.clear();
                break;
            }
        }
        if (next_ >= lines_.size()) {
            done_ = true;
            break;
        }
        const ScriptLine& l = lines_[next_++];
        if (!Start(w, l)) break;
    }
    return false;
}

bool ScriptRunner::Start(engine::World& w, const ScriptLine& l) {
    const auto& a = l.args;
    const std::string& c = l.command;
    if (c == "wait") {
        active_ = WaitSeconds(F(a[0]));
    } else if (c == "frames") {
        auto left = std::make_shared<long>(std::lround(F(a[0])));
        active_ = [left](engine::World&) { return (*left)-- <= 0; };
    } else if (c == "click") {
        glm::vec2 p;
        if (!script::UICentre(w, a[0], p)) {
            Fail(kScriptBadLine, l, "no visible UI object at '" + a[0] + "'");
            return false;
        }
        active_ = script::Tap(p);
    } else if (c == "tap") {
        active_ = script::Tap({F(a[0]), F(a[1])});
    } else if (c == "press") {
        glm::vec2 p(F(a[0]), F(a[1]));
        active_ = Sequence({[p](engine::World& w) { w.input.SetPointer(p); w.input.SetButton(0, true); }});
    } else if (c == "release") {
        active_ = Sequence({[](engine::World& w) { w.input.SetButton(0, false); }});
    } else if (c == "drag") {
        glm::vec2 p0(F(a[0]), F(a[1])), p1(F(a[2]), F(a[3]));
        float secs = std::max(F(a[4]), 0.0f);
        active_ = Glide(secs, [p0](engine::World& w) { w.input.SetPointer(p0); w.input.SetButton(0, true); },
                        [p0, p1](engine::World& w, float k) { w.input.SetPointer(p0 + (p1 - p0) * k); },
                        [](engine::World& w) { w.input.SetButton(0, false); });
    } else if (c == "pinch") {
        glm::vec2 centre(F(a[0]), F(a[1]));
        float d0 = F(a[2]), d1 = F(a[3]), secs = std::max(F(a[4]), 0.0f);
        auto place = [centre](engine::World& w, float d) {
            w.input.SetTouches({{0, centre - glm::vec2(d * 0.5f, 0)}, {1, centre + glm::vec2(d * 0.5f, 0)}});
        };
        active_ = Glide(secs, [=](engine::World& w) { place(w, d0); },
                        [=](engine::World& w, float k) { place(w, d0 + (d1 - d0) * k); },
                        [](engine::World& w) { w.input.SetTouches({}); });
    } else if (c == "wheel") {
        float steps = F(a[0]);
        active_ = Sequence({[steps](engine::World& w) { w.input.AddWheel(steps); }});
    } else if (c == "key") {
        std::string k = a[0];
        auto down = [k](engine::World& w) { w.input.SetKey(k, true); };
        auto up = [k](engine::World& w) { w.input.SetKey(k, false); };
        // With S, the key stays down S seconds, as a player's press does.
        if (a.size() > 1) active_ = Glide(std::max(F(a[1]), 0.0f), down, [](engine::World&, float) {}, up);
        else active_ = Sequence({down, up});
    } else if (c == "pause") {
        w.Pause(true);
    } else if (c == "resume") {
        w.Pause(false);
    } else if (c == "screenshot") {
        std::string err;
        if (!w.renderer().Screenshot(w, a[0], err)) w.log.Write("screenshot " + a[0] + ": " + err);
    } else if (c == "state") {
        if (!WriteFile(a[0], crossscene::StateJson(w.sceneName()))) {
            Fail(kScriptBadLine, l, "cannot write " + a[0]);
            return false;
        }
    } else if (c == "expect") {
        std::string actual, expected = a[2];
        // "" (or any double-quoted text) stands for the text between the quotes.
        if (expected.size() >= 2 && expected.front() == '"' && expected.back() == '"')
            expected = expected.substr(1, expected.size() - 2);
        if (!ReadValue(w, a[0], actual)) {
            Fail(kScriptBadLine, l, "unknown value '" + a[0] + "'");
            return false;
        }
        if (!Compare(actual, a[1], expected)) {
            std::string shown = actual.size() > 200 ? actual.substr(0, 200) + "…" : actual;
            Fail(kScriptExpectFailed, l, "expected " + a[0] + " " + a[1] + " " + a[2] + ", actual " + shown);
            return false;
        }
    } else if (c == "set") {
        std::string err;
        if (!crossscene::SetFromText(a[0], a[1], err)) {
            Fail(kScriptBadLine, l, err);
            return false;
        }
    } else if (c == "scene") {
        if (!w.HasScene(a[0])) {
            Fail(kScriptBadLine, l, "unknown scene '" + a[0] + "'");
            return false;
        }
        w.LoadScene(a[0]);
        active_ = Sequence({[](engine::World&) {}});  // the load happens at the end of the frame
    } else if (c == "send") {
        engine::GameObject* o = w.Find(a[0]);
        if (!o) {
            Fail(kScriptBadLine, l, "no object at '" + a[0] + "'");
            return false;
        }
        engine::MessageArg arg;
        if (a.size() > 2) {
            if (IsNumber(a[2]) && a[2].find('.') == std::string::npos) arg = std::stoi(a[2]);
            else arg = a[2];
        }
        w.SendMessage(o, a[1], arg);
    } else if (c == "stats") {
        std::vector<float> ft = w.frameTimes();
        std::sort(ft.begin(), ft.end());
        auto pct = [&](double p) {
            if (ft.empty()) return 0.0;
            size_t i = static_cast<size_t>(std::ceil(p * static_cast<double>(ft.size()))) - 1;
            return static_cast<double>(ft[std::min(i, ft.size() - 1)]);
        };
        auto st = w.renderer().stats();
        char buf[512];
        std::snprintf(buf, sizeof buf,
                      "{\n  \"frames\": %llu,\n  \"median_ms\": %.3f,\n  \"p99_ms\": %.3f,\n  \"draw_calls\": %d,\n"
                      "  \"triangles\": %lld,\n  \"resident_kib\": %ld\n}\n",
                      static_cast<unsigned long long>(w.time.frameCount), pct(0.5), pct(0.99), st.drawCalls,
                      st.triangles, residentKiB ? residentKiB() : 0L);
        if (!WriteFile(a[0], buf)) {
            Fail(kScriptBadLine, l, "cannot write " + a[0]);
            return false;
        }
    } else if (c == "quit") {
        quit_ = true;
        done_ = true;
        return false;
    } else {
        auto x = Extras().find(c);
        std::string err;
        Step step;
        if (x == Extras().end() || !x->second.factory(w, l, step, err)) {
            Fail(kScriptBadLine, l, err.empty() ? "cannot run '" + c + "'" : err);
            return false;
        }
        active_ = std::move(step);
    }
    return true;
}

namespace script {

ScriptRunner::Step Tap(glm::vec2 p) {
    auto held = std::make_shared<float>(-1.0f);
    auto phase = std::make_shared<int>(0);
    return [p, held, phase](engine::World& w) {
        switch (*phase) {
            case 0:
                w.input.SetPointer(p);
                w.input.SetButton(0, true);
                *held = 0;
                *phase = 1;
                return false;
            case 1:
                *held += w.time.unscaledDeltaTime > 0 ? w.time.unscaledDeltaTime : 1.0f / 60.0f;
                if (*held < 0.1f) return false;
                w.input.SetButton(0, false);
                *phase = 2;
                return false;
            default: return true;
        }
    };
}

bool UICentre(engine::World& w, const std::string& path, glm::vec2& centre) {
    engine::GameObject* o = w.Find(path);
    if (!o || !o->activeInHierarchy()) return false;
    auto* r = o->GetComponent<engine::UIRect>();
    if (!r) return false;
    engine::Rect rect = r->ScreenRect();
    centre = {rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
    return true;
}

}  // namespace script

}  // namespace app
