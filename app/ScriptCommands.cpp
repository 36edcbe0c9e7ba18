/*
 * Carries out the commands of a test script by feeding made-up input to the world, reading its
 * state, or writing reports to files. A runner either finishes its work at once or leaves a step
 * in the run, a function that is called with the world until it returns true. Steps are built from
 * a few helpers that wait, play a list of actions, or stretch a gesture over time. Failures go
 * through the run's Fail, with one code for a line that cannot be carried out and another for an
 * expectation that does not hold. The table at the end ties each name to its argument kinds, check
 * and runner, and the runners rely on those checks having passed.
 */
#include "app/ScriptCommands.h"

#include "app/StoreFault.h"
#include "app/UiList.h"
#include "engine/UI.h"
#include "play/PlayScript.h"
#include "state/CrossScene.h"
#include "state/UiScale.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace app {

namespace {

using engine::World;
using A = ScriptArg;

// Frames needed for S seconds at the world's current frame time.
ScriptRunner::Step WaitSeconds(double seconds) {
    // The time left lives behind a shared pointer because a step is a function object that may be
    // copied; the copies then count down the same value.
    auto left = std::make_shared<double>(seconds);
    return [left](World& w) {
        // A wait of 0 is over on the first call. The small margin absorbs the rounding of many
        // subtractions, which could otherwise cost an extra frame. A frame time of 0 counts as a
        // sixtieth of a second, so the wait still ends.
        if (*left <= 1e-6) return true;
        *left -= w.time.unscaledDeltaTime > 0 ? w.time.unscaledDeltaTime : 1.0 / 60.0;
        return *left <= 1e-6;
    };
}

// Runs a list of per-frame actions, one per frame.
ScriptRunner::Step Sequence(std::vector<std::function<void(World&)>> frames) {
    auto i = std::make_shared<size_t>(0);
    auto f = std::make_shared<std::vector<std::function<void(World&)>>>(std::move(frames));
    return [i, f](World& w) {
        // The end is reported on the call after the last action, not with it: two actions take
        // three calls. The last action thus has a frame to itself before the script moves on, and
        // an empty list is done at once.
        if (*i >= f->size()) return true;
        (*f)[(*i)++](w);
        return false;
    };
}

// A gesture over S seconds: begin in the first frame, move with k from 0 to 1 in the
// frames after, hold one frame at the end, then end in a frame of its own.
ScriptRunner::Step Glide(float secs, std::function<void(World&)> begin, std::function<void(World&, float)> move,
                         std::function<void(World&)> end) {
    // Time and phase are shared between copies of the step, while the three callbacks are copied
    // into it. With 0 seconds it still takes five calls: begin, one move with k at 1, the hold,
    // the end, and the one that reports it done.
    auto t = std::make_shared<float>(0.0f);
    auto phase = std::make_shared<int>(0);
    return [=](World& w) {
        switch (*phase) {
            case 0: begin(w); *phase = 1; return false;
            case 1: {
                *t += w.time.unscaledDeltaTime > 0 ? w.time.unscaledDeltaTime : 1.0f / 60.0f;
                // Capped so that the last move lands exactly on the end point even when a long
                // frame overshoots. For 0.5 seconds at 0.2 a frame, k runs 0.4, 0.8, 1. The test
                // on secs also avoids a division by zero.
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

// The whole text must be used up, so "12px" is no number. "inf" and "nan" are read by strtod but
// refused here, which leaves them to be compared as text.
bool IsNumber(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(v);
}

bool Compare(const std::string& actual, const std::string& op, const std::string& expected) {
    // Both sides must be numbers, else they are compared as text, character by character: 10 is
    // greater than 9, yet "10" comes before "9a".
    if (IsNumber(actual) && IsNumber(expected)) {
        double a = std::strtod(actual.c_str(), nullptr), e = std::strtod(expected.c_str(), nullptr);
        // The tolerance grows with the expected value and never falls below a millionth: 0.001 for
        // 1000, 0.000001 for 0.5. It lets a stored float match the decimal the script spells out.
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

// Opens FILE for writing; false with "cannot write FILE: reason".
bool OpenForWriting(const std::string& file, std::ofstream& out, std::string& error) {
    // Cleared first, since a stream need not set errno when it fails to open; a value left by an
    // earlier call would give the wrong reason. If it is still 0, the folder test and a general
    // phrase stand in.
    errno = 0;
    // An existing file is emptied as soon as it is opened, before anything is written.
    out.open(file, std::ios::binary | std::ios::trunc);
    if (out) return true;
    std::error_code ec;
    const char* reason = errno ? std::strerror(errno)
                         : std::filesystem::is_directory(file, ec) ? "it is a folder"
                                                                   : "cannot be opened";
    error = "cannot write " + Printable(file, 200) + ": " + reason;
    return false;
}

bool WriteFile(const std::string& file, const std::string& text, std::string& error) {
    std::ofstream out;
    if (!OpenForWriting(file, out, error)) return false;
    out << text;
    // Text may still sit in the stream's buffer after the line above. Flushing it here makes a
    // failed write, such as on a full disk, show in the test that follows.
    out.flush();
    if (out) return true;
    error = "cannot write " + Printable(file, 200) + ": " + (errno ? std::strerror(errno) : "write failed");
    return false;
}

// The current value of NAME: "scene", a cross-scene value, or a stored setting spelled
// int:KEY, float:KEY or string:KEY.
bool ReadValue(World& w, const std::string& name, std::string& value) {
    // The fixed names are tried first, then the kinds with a colon, then the cross-scene entries,
    // so a fixed name wins over an entry spelled the same. A false return leaves the caller's
    // value untouched.
    if (name == "scene") {
        value = w.sceneName();
        return true;
    }
    // The keyboard's place: the control with the focus ring ("none" without one), and the
    // serial of the tile under the play screen's cursor (-1 when it is not shown).
    if (name == "focus") {
        engine::Button* b = w.keyFocus.Focused(w);
        value = b ? b->gameObject()->PathName() : "none";
        return true;
    }
    if (name == "cursor") {
        const PlayScript* play = w.FindComponent<PlayScript>();
        value = std::to_string(play ? play->Cursor.serial() : -1);
        return true;
    }
    // The first colon splits the name, so a key may hold more of them: "string:a:b" reads the key
    // "a:b".
    auto colon = name.find(':');
    if (colon != std::string::npos) {
        std::string kind = name.substr(0, colon), key = name.substr(colon + 1);
        // What the player sees: text:PATH is the words of a text object, shown:PATH whether
        // the object is on screen.
        if (kind == "text" || kind == "shown") {
            engine::GameObject* o = w.Find(key);
            // A missing object simply counts as not shown, which lets a script expect that
            // something has gone. For its words there is no such answer, and a missing object or
            // one without a text component is an unknown value.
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
            // Nine significant digits are enough to tell any two floats apart. A stored 0.1 comes
            // out as 0.100000001, which Compare still takes as equal to 0.1.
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

// The runners of the commands that need nothing but the engine.

void RunWait(ScriptRun& r) { r.step = WaitSeconds(r.line.values[0]); }

void RunFrames(ScriptRun& r) {
    // The count drops after it is tested, so 2 gives false, false, true: two frames pass and the
    // third call ends the step. With 0 the first call ends it.
    auto left = std::make_shared<long>(std::lround(r.line.values[0]));
    r.step = [left](World&) { return (*left)-- <= 0; };
}

void RunClick(ScriptRun& r) {
    glm::vec2 p;
    // The centre is worked out once, when the command starts. An object still sliding into place
    // should be waited for first, as the tap goes to where it was.
    if (!script::UICentre(r.world, r.arg(0), p))
        return r.Fail(kScriptBadLine, "no visible UI object at '" + Printable(r.arg(0)) + "'");
    r.step = script::Tap(p);
}

void RunTap(ScriptRun& r) { r.step = script::Tap({r.num(0), r.num(1)}); }

void RunPress(ScriptRun& r) {
    glm::vec2 p(r.num(0), r.num(1));
    // The button stays down when this step is over. Other commands can run while it is held, until
    // a release lifts it.
    r.step = Sequence({[p](World& w) {
        w.input.SetPointer(p);
        w.input.SetButton(0, true);
    }});
}

void RunRelease(ScriptRun& r) {
    r.step = Sequence({[](World& w) { w.input.SetButton(0, false); }});
}

void RunDrag(ScriptRun& r) {
    glm::vec2 p0(r.num(0), r.num(1)), p1(r.num(2), r.num(3));
    r.step = Glide(
        r.num(4),
        [p0](World& w) {
            w.input.SetPointer(p0);
            w.input.SetButton(0, true);
        },
        [p0, p1](World& w, float k) { w.input.SetPointer(p0 + (p1 - p0) * k); },
        [](World& w) { w.input.SetButton(0, false); });
}

void RunPinch(ScriptRun& r) {
    glm::vec2 centre(r.num(0), r.num(1));
    float d0 = r.num(2), d1 = r.num(3);
    // Two fingers lie level on either side of the centre, each half the distance away: 100 pixels
    // around x 400 puts them at 350 and 450. They keep the ids 0 and 1 throughout, so the frames
    // show the same two fingers moving.
    auto place = [centre](World& w, float d) {
        w.input.SetTouches({{0, centre - glm::vec2(d * 0.5f, 0)}, {1, centre + glm::vec2(d * 0.5f, 0)}});
    };
    r.step = Glide(
        r.num(4), [=](World& w) { place(w, d0); }, [=](World& w, float k) { place(w, d0 + (d1 - d0) * k); },
        [](World& w) { w.input.SetTouches({}); });
}

void RunWheel(ScriptRun& r) {
    float steps = r.num(0);
    r.step = Sequence({[steps](World& w) { w.input.AddWheel(steps); }});
}

void RunKey(ScriptRun& r) {
    // "Shift+Tab", "Ctrl+Z": the modifiers go down first and up last, as a player's do.
    std::vector<std::string> mods;
    std::string k = r.arg(0);
    // Takes one modifier off the front in each round until the helper finds none left.
    // "Ctrl+Shift+Z" gives Left Ctrl, then Left Shift, and leaves Z as the key. Asking the helper,
    // rather than looking for a plus sign, leaves it to decide what counts as a modifier.
    for (std::string rest = k; rest != script::KeyWithoutModifiers(rest);) {
        const auto plus = rest.find('+');
        const std::string m = rest.substr(0, plus);
        mods.push_back(m == "Shift" ? "Left Shift" : m == "Ctrl" ? "Left Ctrl" : "Left Alt");
        rest = rest.substr(plus + 1);
        k = rest;
    }
    auto down = [k, mods](World& w) {
        for (const std::string& m : mods) w.input.SetKey(m, true);
        w.input.SetKey(k, true);
        // Space comes with its " " as text, as both platforms send it.
        if (k == "Space" && mods.empty()) w.input.AddText(" ");
    };
    auto up = [k, mods](World& w) {
        w.input.SetKey(k, false);
        for (const std::string& m : mods) w.input.SetKey(m, false);
    };
    // With S, the key stays down S seconds, as a player's press does.
    if (r.line.args.size() > 1) r.step = Glide(r.num(1), down, [](World&, float) {}, up);
    else r.step = Sequence({down, up});
}

// The script's controller has an id no platform gives one of its own.
constexpr int kScriptPad = -1;

void RunButton(ScriptRun& r) {
    engine::PadButton b = engine::PadButton::A;
    // The result can be ignored because the reader has already checked the name against the same
    // lookup.
    engine::PadButtonNamed(r.arg(0), b);
    auto down = [b](World& w) { w.input.SetPadButton(kScriptPad, b, true); };
    auto up = [b](World& w) { w.input.SetPadButton(kScriptPad, b, false); };
    if (r.line.args.size() > 1) r.step = Glide(r.num(1), down, [](World&, float) {}, up);
    else r.step = Sequence({down, up});
}

// A stick held at (X, Y) (y up) or a trigger held at V for S seconds, then let go.
void RunStick(ScriptRun& r) {
    const bool left = r.arg(0) == "left";
    const float x = static_cast<float>(r.num(1)), y = static_cast<float>(r.num(2));
    const engine::PadAxis ax = left ? engine::PadAxis::LeftX : engine::PadAxis::RightX;
    const engine::PadAxis ay = left ? engine::PadAxis::LeftY : engine::PadAxis::RightY;
    // The axes are set once at the start and keep their values until the end puts them back to 0.
    // The empty move in between just lets the time pass.
    r.step = Glide(
        r.num(3),
        [=](World& w) {
            w.input.SetPadAxis(kScriptPad, ax, x);
            w.input.SetPadAxis(kScriptPad, ay, y);
        },
        [](World&, float) {},
        [=](World& w) {
            w.input.SetPadAxis(kScriptPad, ax, 0.0f);
            w.input.SetPadAxis(kScriptPad, ay, 0.0f);
        });
}

void RunTrigger(ScriptRun& r) {
    const engine::PadAxis a = r.arg(0) == "left" ? engine::PadAxis::LeftTrigger : engine::PadAxis::RightTrigger;
    const float v = static_cast<float>(r.num(1));
    r.step = Glide(r.num(2), [=](World& w) { w.input.SetPadAxis(kScriptPad, a, v); }, [](World&, float) {},
                   [=](World& w) { w.input.SetPadAxis(kScriptPad, a, 0.0f); });
}

// Text typed (or pasted) into whatever entry field is open, arriving in the next frame.
void RunType(ScriptRun& r) {
    std::string text = r.arg(0);
    // The empty second action gives the open field one more frame with the text before the step
    // can finish.
    r.step = Sequence({[text](World& w) { w.input.AddText(text); }, [](World&) {}});
}

void RunPause(ScriptRun& r) { r.world.Pause(true); }
void RunResume(ScriptRun& r) { r.world.Pause(false); }

void RunScreenshot(ScriptRun& r) {
    // The path is tried first, so that a run cannot pass for one that took its pictures.
    const std::string& file = r.arg(0);
    std::error_code ec;
    // Asked before the probe, which itself creates a missing file. Asked afterwards, the answer
    // would always be yes, and the empty file of a failed screenshot would stay behind.
    const bool existed = std::filesystem::exists(file, ec);
    std::string err;
    {
        // The block closes the probe before the renderer opens the same path to write the picture.
        std::ofstream probe;
        if (!OpenForWriting(file, probe, err)) return r.Fail(kScriptBadLine, err);
    }
    if (r.world.renderer().Screenshot(r.world, file, err)) return;
    // No picture to take (no GL surface here): said in the log, as the run goes on.
    if (!existed) std::filesystem::remove(file, ec);
    r.world.log.Write("screenshot " + Printable(file, 200) + ": " + err);
}

void RunState(ScriptRun& r) {
    std::string err;
    if (!WriteFile(r.arg(0), crossscene::StateJson(r.world.sceneName()), err)) r.Fail(kScriptBadLine, err);
}

// In screen pixels: a test that wants CSS pixels divides by the device-pixel ratio itself.
void RunUi(ScriptRun& r) {
    std::string err;
    if (!WriteFile(r.arg(0), UiJson(ShownUi(r.world), 1.0f), err)) r.Fail(kScriptBadLine, err);
}

void RunExpect(ScriptRun& r) {
    const auto& a = r.line.args;
    std::string actual, expected = a[2];
    // "" (or any double-quoted text) stands for the text between the quotes.
    if (expected.size() >= 2 && expected.front() == '"' && expected.back() == '"')
        expected = expected.substr(1, expected.size() - 2);
    // A name that cannot be read is an error in the script and gets a different code from a
    // comparison that turns out false, so a misspelled name does not pass for a failed
    // expectation.
    if (!ReadValue(r.world, a[0], actual)) return r.Fail(kScriptBadLine, "unknown value '" + Printable(a[0]) + "'");
    if (!Compare(actual, a[1], expected)) {
        // Long values are cut to 200 bytes to keep the message readable; the comparison above has
        // used the whole text.
        std::string shown = actual.size() > 200 ? actual.substr(0, 200) + "…" : actual;
        r.Fail(kScriptExpectFailed, "expected " + a[0] + " " + a[1] + " " + a[2] + ", actual " + shown);
    }
}

// `set UiScale 150`: the interface size as the settings page sets it, stored and applied.
bool CheckSet(const ScriptLine& l, std::string& why) {
    // The interface size is not looked up among the cross-scene values, so it is caught here by
    // name, as RunSet does too. A new size must be added to this list before a script can set it.
    if (l.args[0] == kUiScaleName) {
        if (l.args[1] == "100" || l.args[1] == "125" || l.args[1] == "150") return true;
        why = "UiScale takes 100, 125 or 150, not '" + Printable(l.args[1]) + "'";
        return false;
    }
    return crossscene::CheckSetText(l.args[0], l.args[1], why);
}

void RunSet(ScriptRun& r) {
    // No further check is needed on the number, since CheckSet has let through just the three
    // sizes.
    if (r.arg(0) == kUiScaleName) return uiscale::Choose(r.world, std::atoi(r.arg(1).c_str()));
    std::string err;
    if (!crossscene::SetFromText(r.arg(0), r.arg(1), err)) r.Fail(kScriptBadLine, err);
}

void RunScene(ScriptRun& r) {
    // The reader knows the names of the game's scenes, but whether the world has one registered
    // yet shows only at this point: a main may hold the game scene back until its files have come.
    if (!r.world.HasScene(r.arg(0))) return r.Fail(kScriptBadLine, "unknown scene '" + Printable(r.arg(0)) + "'");
    r.world.LoadScene(r.arg(0));
    r.step = Sequence({[](World&) {}});  // the load happens at the end of the frame
}

void RunSend(ScriptRun& r) {
    engine::GameObject* o = r.world.Find(r.arg(0));
    if (!o) return r.Fail(kScriptBadLine, "no object at '" + Printable(r.arg(0)) + "'");
    engine::MessageArg arg;
    if (r.line.args.size() > 2) {
        // The reader has checked that a whole number fits an int.
        const std::string& a = r.arg(2);
        // Skips one leading sign, then wants at least one digit and nothing else. "-5" and "+7"
        // are sent as ints, while "-", "5.0" and an empty word go as text. Left out altogether,
        // the argument stays as MessageArg's default.
        size_t digits = !a.empty() && (a[0] == '-' || a[0] == '+') ? 1 : 0;
        bool whole = digits < a.size() && a.find_first_not_of("0123456789", digits) == std::string::npos;
        if (whole) arg = static_cast<int>(r.line.values[2]);
        else arg = a;
    }
    r.world.SendMessage(o, r.arg(1), arg);
}

void RunStats(ScriptRun& r) {
    World& w = r.world;
    std::vector<float> ft = w.frameTimes();
    std::sort(ft.begin(), ft.end());
    auto pct = [&](double p) {
        if (ft.empty()) return 0.0;
        // Takes the value at the nearest rank in the sorted times. With 10 frames, 0.5 gives the
        // fifth smallest, at index 4, and 0.99 gives ceil(9.9), the tenth and slowest. An empty
        // list has to return earlier, as the rank would be 0 and subtracting 1 would wrap round.
        size_t i = static_cast<size_t>(std::ceil(p * static_cast<double>(ft.size()))) - 1;
        return static_cast<double>(ft[std::min(i, ft.size() - 1)]);
    };
    auto st = w.renderer().stats();
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "{\n  \"frames\": %llu,\n  \"median_ms\": %.3f,\n  \"p99_ms\": %.3f,\n  \"draw_calls\": %d,\n"
                  "  \"triangles\": %lld,\n  \"resident_kib\": %ld\n}\n",
                  static_cast<unsigned long long>(w.time.frameCount), pct(0.5), pct(0.99), st.drawCalls, st.triangles,
                  r.residentKiB ? r.residentKiB() : 0L);
    std::string err;
    if (!WriteFile(r.arg(0), buf, err)) r.Fail(kScriptBadLine, err);
}

void RunQuit(ScriptRun& r) { r.quit = true; }

// store-set int:KEY 3, float:KEY 1.5, string:KEY text: a stored setting as an older build,
// another tool or a damaged file may have left it.
bool CheckStoreSet(const ScriptLine& l, std::string& why) {
    const std::string& name = l.args[0];
    const std::string& v = l.args[1];
    const auto colon = name.find(':');
    const std::string kind = colon == std::string::npos ? "" : name.substr(0, colon);
    // The key after the colon must not be empty, so "int:" is refused along with an unknown kind.
    if (colon == std::string::npos || colon + 1 == name.size() || (kind != "int" && kind != "float" && kind != "string")) {
        why = "store-set takes int:KEY, float:KEY or string:KEY, not '" + Printable(name) + "'";
        return false;
    }
    char* end = nullptr;
    // Cleared so that the tests below see an overflow from this parse and not an older error.
    errno = 0;
    if (kind == "int") {
        const long long n = std::strtoll(v.c_str(), &end, 10);
        // An empty word needs its own test, because the parse then stops right at the closing zero
        // and looks complete. 3000000000 parses well as a long long but is refused by the 32-bit
        // bounds.
        if (v.empty() || *end || errno || n < INT32_MIN || n > INT32_MAX) {
            why = "'" + Printable(v) + "' is not a whole number that fits 32 bits";
            return false;
        }
    } else if (kind == "float") {
        const double d = std::strtod(v.c_str(), &end);
        if (v.empty() || *end || errno || !std::isfinite(d)) {
            why = "'" + Printable(v) + "' is not a number";
            return false;
        }
    }
    return true;
}

void RunStoreSet(ScriptRun& r) {
    const std::string& name = r.arg(0);
    // Splits and parses again without tests, relying on CheckStoreSet: a colon is there, the kind
    // is one of three, and the number is whole or finite as its kind asks. A new kind has to be
    // added in both places, or it would be stored as a string.
    const auto colon = name.find(':');
    const std::string kind = name.substr(0, colon), key = name.substr(colon + 1);
    engine::SettingsStore& s = r.world.settings();
    if (kind == "int") s.SetInt(key, static_cast<int>(std::strtoll(r.arg(1).c_str(), nullptr, 10)));
    else if (kind == "float") s.SetFloat(key, static_cast<float>(std::strtod(r.arg(1).c_str(), nullptr)));
    else s.SetString(key, r.arg(1));
}

bool CheckStoreFault(const ScriptLine& l, std::string& why) {
    const std::string& a = l.args[0];
    if (a == "full" || a == "busy" || a == "none") return true;
    why = "store-fault takes full, busy or none, not '" + Printable(a) + "'";
    return false;
}

void RunStoreFault(ScriptRun& r) {
    // The cast gives null when the world runs on another kind of store, and the line then fails
    // instead of letting the script go on without the fault it asked for.
    auto* store = dynamic_cast<FaultyStore*>(&r.world.settings());
    if (!store) return r.Fail(kScriptBadLine, "the store cannot be made to fail here");
    using F = engine::SettingsStore::WriteFault;
    store->FailWrites(r.arg(0) == "full" ? F::Full : r.arg(0) == "busy" ? F::Busy : F::None);
}

}  // namespace

// The table is built on the first call and lives until the program ends, so pointers into it stay
// good. Each row gives the name, argument kinds, number of optional last arguments, check and
// runner. That number must agree with the runner: key allows one, and RunKey looks at the argument
// count before it reads the seconds. The two rows that share RunSolveKeys are told apart there by
// the command's name.
const std::vector<ScriptCommand>& ScriptCommands() {
    static const std::vector<ScriptCommand> table = {
        {"wait", {A::Seconds}, 0, nullptr, RunWait},
        {"frames", {A::Frames}, 0, nullptr, RunFrames},
        {"click", {A::Word}, 0, nullptr, RunClick},
        {"tap", {A::Pixel, A::Pixel}, 0, nullptr, RunTap},
        {"press", {A::Pixel, A::Pixel}, 0, nullptr, RunPress},
        {"release", {}, 0, nullptr, RunRelease},
        {"drag", {A::Pixel, A::Pixel, A::Pixel, A::Pixel, A::Seconds}, 0, nullptr, RunDrag},
        {"pinch", {A::Pixel, A::Pixel, A::Distance, A::Distance, A::Seconds}, 0, nullptr, RunPinch},
        {"wheel", {A::WheelSteps}, 0, nullptr, RunWheel},
        {"key", {A::KeyName, A::Seconds}, 1, nullptr, RunKey},
        {"button", {A::PadButton, A::Seconds}, 1, nullptr, RunButton},
        {"stick", {A::PadSide, A::Travel, A::Travel, A::Seconds}, 0, nullptr, RunStick},
        {"trigger", {A::PadSide, A::Travel, A::Seconds}, 0, nullptr, RunTrigger},
        {"type", {A::Word}, 0, nullptr, RunType},
        {"tap-tile", {A::Serial}, 0, nullptr, RunTapTile},
        {"solve", {A::Pairs}, 1, nullptr, RunSolve},
        {"solve-keys", {A::Pairs}, 1, nullptr, RunSolveKeys},
        {"solve-buttons", {A::Pairs}, 1, nullptr, RunSolveKeys},
        {"pause", {}, 0, nullptr, RunPause},
        {"resume", {}, 0, nullptr, RunResume},
        {"screenshot", {A::Word}, 0, nullptr, RunScreenshot},
        {"state", {A::Word}, 0, nullptr, RunState},
        {"ui", {A::Word}, 0, nullptr, RunUi},
        {"expect", {A::ValueName, A::Comparison, A::Word}, 0, nullptr, RunExpect},
        {"set", {A::SettableName, A::Word}, 0, CheckSet, RunSet},
        {"scene", {A::SceneName}, 0, nullptr, RunScene},
        {"send", {A::Word, A::Word, A::MessageArg}, 1, nullptr, RunSend},
        {"stats", {A::Word}, 0, nullptr, RunStats},
        {"quit", {}, 0, nullptr, RunQuit},
        {"store-set", {A::Word, A::Word}, 0, CheckStoreSet, RunStoreSet},
        {"store-fault", {A::Word}, 0, CheckStoreFault, RunStoreFault},
    };
    return table;
}

// Compares the full name, case included, and gives null for an unknown command, so a caller must
// test the result before using it.
const ScriptCommand* FindScriptCommand(const std::string& name) {
    for (const auto& c : ScriptCommands())
        if (name == c.name) return &c;
    return nullptr;
}

}  // namespace app
