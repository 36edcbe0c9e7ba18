/*
 * Turns a script's text into checked command lines and then carries them out frame by frame.
 * ParseScript looks up each line's command, and CheckArg tests its words against the kinds that
 * command declares and fills in their numbers. LoadText keeps the result, and each Tick starts
 * commands in order until one leaves a step that needs more frames. That step stays in the runner
 * and is called again by later ticks. A script must be loaded before ticking, and a step reports
 * giving up through one file-level string that Tick reads once the step ends.
 */
#include "app/ScriptRunner.h"

#include "app/ScriptCommands.h"
#include "app/Scenes.h"
#include "engine/FloatText.h"
#include "engine/Input.h"
#include "engine/InputFiles.h"
#include "engine/UI.h"
#include "state/CrossScene.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>

namespace app {

namespace {

// Bounds of the numeric argument kinds; a value outside them is refused when the script
// is read, so that no line can ask for 10^29 frames or a coordinate that is not a number.
struct NumberKind {
    ScriptArg kind;
    const char* what;
    double lo, hi;
    bool whole;
};
constexpr NumberKind kNumberKinds[] = {
    {ScriptArg::Seconds, "a number of seconds", 0, kMaxScriptSeconds, false},
    {ScriptArg::Frames, "a number of frames", 0, kMaxScriptFrames, true},
    {ScriptArg::Pixel, "a pixel position", -kMaxScriptPixels, kMaxScriptPixels, false},
    {ScriptArg::Distance, "a distance in pixels", 0, kMaxScriptPixels, false},
    {ScriptArg::WheelSteps, "a number of wheel steps", -kMaxWheelSteps, kMaxWheelSteps, false},
    {ScriptArg::Serial, "a tile serial", 0, MakeCubeState::kTileSerials - 1, true},
    {ScriptArg::Pairs, "a number of pairs", 0, MakeCubeState::kTileSerials / 2, true},
    {ScriptArg::Travel, "a stick's or trigger's travel", -1, 1, false},
};

// Null means the kind is not numeric, which sends CheckArg on to its switch.
const NumberKind* NumberKindOf(ScriptArg a) {
    for (const auto& k : kNumberKinds)
        if (k.kind == a) return &k;
    return nullptr;
}

// A number as a script writes it: decimal, optionally signed, with no trailing text.
bool ReadNumber(const std::string& s, double& v) {
    const char* b = s.data();
    const char* e = b + s.size();
    if (b != e && *b == '+') ++b;
    // Infinity and NaN are refused here because the range test in CheckArg cannot catch NaN:
    // comparing it with either bound gives false.
    return b != e && engine::ParseDouble(std::string_view(b, static_cast<std::size_t>(e - b)), v) && std::isfinite(v);
}

// Looks at the spelling, not the value: "-12" and "+7" pass, while "1.0", a lone sign and the
// empty string do not.
bool IsWholeNumberText(const std::string& s) {
    size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    return i < s.size() && std::all_of(s.begin() + static_cast<std::ptrdiff_t>(i), s.end(),
                                       [](char c) { return c >= '0' && c <= '9'; });
}

std::string Range(double lo, double hi) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g to %g", lo, hi);
    return buf;
}

// Something expect can read: see ReadValue in the command table.
bool IsReadableName(const std::string& name) {
    if (name == "scene" || name == "focus" || name == "cursor") return true;
    auto colon = name.find(':');
    if (colon == std::string::npos) return crossscene::FindEntry(name) != nullptr;
    static const char* kinds[] = {"int", "float", "string", "text", "shown"};
    std::string kind = name.substr(0, colon);
    // Only the kind and a non-empty rest are checked, so "int:x" passes and "int:" does not.
    // Whether x exists is not tested at this point.
    return colon + 1 < name.size() &&
           std::any_of(std::begin(kinds), std::end(kinds), [&](const char* k) { return kind == k; });
}

// Checks one argument; false with the reason. values[i] receives a numeric argument.
bool CheckArg(ScriptArg kind, const std::string& a, double& value, std::string& why) {
    value = 0;
    const std::string shown = "'" + Printable(a) + "'";
    if (const NumberKind* k = NumberKindOf(kind)) {
        if (!ReadNumber(a, value)) {
            why = shown + " is not " + k->what;
            return false;
        }
        // Both bounds are themselves accepted. For whole kinds it is the value that counts, so
        // "2.0" can pass where "2.5" is refused.
        if (value < k->lo || value > k->hi || (k->whole && value != std::floor(value))) {
            why = shown + " is not " + k->what + " (" + (k->whole ? "whole, " : "") + Range(k->lo, k->hi) + ")";
            return false;
        }
        return true;
    }
    switch (kind) {
        case ScriptArg::ValueName:
            if (IsReadableName(a)) return true;
            why = "unknown value " + shown;
            return false;
        case ScriptArg::Comparison: {
            static const char* ops[] = {"==", "!=", "<", "<=", ">", ">="};
            if (std::any_of(std::begin(ops), std::end(ops), [&](const char* o) { return a == o; })) return true;
            why = "unknown comparison " + shown;
            return false;
        }
        case ScriptArg::SettableName: {
            const auto* e = crossscene::FindEntry(a);
            if (!e && a != kUiScaleName) {
                why = "unknown value " + shown;
                return false;
            }
            return true;
        }
        case ScriptArg::KeyName:
            // Modifiers come off first, so "Ctrl+Shift+A" is judged as "A".
            if (engine::IsKeyName(script::KeyWithoutModifiers(a))) return true;
            why = "unknown key " + shown + " (a capital letter, a digit, F1 to F24, or Escape, Return, Tab, Space, "
                  "Backspace, Delete, Insert, Home, End, PageUp, PageDown, Up, Down, Left, Right)";
            return false;
        case ScriptArg::PadButton: {
            engine::PadButton b;
            if (engine::PadButtonNamed(a, b)) return true;
            why = "unknown controller button " + shown + " (A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, "
                  "DPadUp, DPadDown, DPadLeft, DPadRight)";
            return false;
        }
        case ScriptArg::PadSide:
            if (a == "left" || a == "right") return true;
            why = shown + " is not left or right";
            return false;
        case ScriptArg::SceneName:
            if (IsSceneName(a)) return true;
            why = "unknown scene " + shown;
            return false;
        case ScriptArg::MessageArg:
            // Written as a whole number, it is sent as an int and must be one.
            if (IsWholeNumberText(a)) {
                // The wider type lets 3000000000 be read and then refused by the 32-bit
                // comparison; longer digit strings fail through ec. The plus sign is stepped over
                // because from_chars does not accept one. Text that is not a whole number skips
                // this block and is accepted with value 0.
                long long v = 0;
                const char* b = a.data() + (a[0] == '+' ? 1 : 0);
                auto [p, ec] = std::from_chars(b, a.data() + a.size(), v);
                if (ec != std::errc() || p != a.data() + a.size() || v < INT32_MIN || v > INT32_MAX) {
                    why = shown + " is out of range for a message number (" + Range(INT32_MIN, INT32_MAX) + ")";
                    return false;
                }
                value = static_cast<double>(v);
            }
            return true;
        default: return true;
    }
}

}  // namespace

const char* ScriptLine::name() const { return command ? command->name : ""; }

bool ReadScriptFile(const std::string& file, std::string& text, std::string& error) {
    using P = engine::InputFileProblem;
    const std::string shown = Printable(file, 200);
    std::string why;
    P problem = P::None;
    if (engine::ReadInputFile(file, kMaxScriptBytes, text, why, &problem)) return true;
    switch (problem) {
        case P::NotRegular: error = shown + ": the script is not a regular file"; break;
        case P::TooLarge: error = shown + ": the script is " + why; break;
        case P::Read: error = shown + ": cannot read the script: " + why.substr(why.find(": ") + 2); break;
        default: error = shown + ": cannot open the script: " + why; break;
    }
    return false;
}

// On failure, lines still holds the commands read before the bad one, so a caller must not run it;
// LoadText empties its own copy.
bool ParseScript(const std::string& name, std::string_view text, std::vector<ScriptLine>& lines, std::string& error) {
    lines.clear();
    // An editor's byte-order mark is no part of the first command.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const std::string file = Printable(name, 200);
    int number = 0;
    while (!text.empty()) {
        // A last line without a newline gives npos: substr then takes all that is left, and the
        // whole text is removed, which ends the loop.
        size_t end = text.find('\n');
        std::string raw(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::istringstream words(raw);
        std::string command;
        // Blank and comment lines are skipped after being counted, so reported numbers match the
        // file. A '#' later in a line is an ordinary argument.
        if (!(words >> command) || command[0] == '#') continue;
        ScriptLine l;
        l.number = number;
        for (std::string a; words >> a;) l.args.push_back(a);
        auto fail = [&](const std::string& why) {
            error = file + ":" + std::to_string(number) + ": " + Printable(why, 1000);
            return false;
        };
        l.command = FindScriptCommand(command);
        if (!l.command) return fail("unknown command '" + Printable(command) + "'");
        const int n = static_cast<int>(l.args.size());
        // Arguments are matched by position, so the optional ones are the last in the list. With
        // three kinds of which one is optional, lo is 2 and hi is 3.
        const int hi = static_cast<int>(l.command->args.size()), lo = hi - l.command->optional;
        if (n < lo || n > hi)
            return fail("'" + command + "' takes " +
                        (lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi)) +
                        " argument(s), got " + std::to_string(n));
        // Sized to the words given, not to the kinds declared: an omitted optional argument has no
        // entry, so a command must look at the argument count before indexing it.
        l.values.assign(l.args.size(), 0.0);
        std::string why;
        for (size_t i = 0; i < l.args.size(); ++i)
            if (!CheckArg(l.command->args[i], l.args[i], l.values[i], why)) return fail(why);
        // The command's own check runs last, when every argument has passed and values is filled,
        // so it can compare arguments with each other.
        if (l.command->check && !l.command->check(l, why)) return fail(why);
        lines.push_back(std::move(l));
    }
    return true;
}

namespace {
// Kept at file level because ReportError is static and a step receives only the world, not its
// runner. Empty means no failure; all runners share it.
std::string g_stepError;
}  // namespace

void ScriptRunner::ReportError(const std::string& why) { g_stepError = why; }

bool ScriptRunner::Load(const std::string& file, std::string& error) {
    std::string text;
    if (!ReadScriptFile(file, text, error)) return false;
    return LoadText(file, text, error);
}

bool ScriptRunner::LoadText(const std::string& name, std::string_view text, std::string& error) {
    file_ = Printable(name, 200);
    if (!ParseScript(name, text, lines_, error)) {
        lines_.clear();
        return false;
    }
    next_ = 0;
    // A script with nothing but comments is finished at once, so the first Tick returns false.
    done_ = lines_.empty();
    return true;
}

bool ScriptRunner::Uses(const std::string& command) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const ScriptLine& l) { return command == l.name(); });
}

void ScriptRunner::Fail(int status, const ScriptLine& l, const std::string& why) {
    status_ = status;
    message_ = file_ + ":" + std::to_string(l.number) + ": " + Printable(why, 1000);
    done_ = true;
}

// Commands without a step run one after another within a single call. A new step gets its first
// call in the same tick that started it, because the loop comes round again.
bool ScriptRunner::Tick(engine::World& w) {
    while (!done_) {
        if (active_) {
            if (!active_(w)) return true;  // needs another frame
            active_ = nullptr;
            if (!g_stepError.empty()) {
                // next_ moved on when the command started, so the line that gave up is the one
                // before it.
                Fail(kScriptGaveUp, lines_[next_ - 1], g_stepError);
                g_stepError.clear();
                break;
            }
        }
        if (next_ >= lines_.size()) {
            done_ = true;
            break;
        }
        const ScriptLine& l = lines_[next_++];
        ScriptRun run{w, l, residentKiB};
        l.command->run(run);
        // A failure is tested before quit and before the step is taken over, so a command that
        // fails never leaves a step running.
        if (run.status != kScriptOk) {
            Fail(run.status, l, run.why);
            break;
        }
        if (run.quit) {
            quit_ = true;
            done_ = true;
            break;
        }
        // An empty step leaves active_ empty, and the loop goes straight on to the next line.
        active_ = std::move(run.step);
    }
    return false;
}

namespace script {

// The state sits behind shared pointers so that copies of the returned function continue the same
// tap. With frames of 0.04 s, the first call presses, the next three count 0.04, 0.08 and 0.12 and
// the third of them releases, and a fifth call reports the end.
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
            // A frame with no elapsed time counts as 1/60 s; otherwise a stopped clock would keep
            // the button down for ever.
            case 1:
                *held += w.time.unscaledDeltaTime > 0 ? w.time.unscaledDeltaTime : 1.0f / 60.0f;
                if (*held < 0.1f) return false;
                w.input.SetButton(0, false);
                *phase = 2;
                // Not finished yet: a frame passes with the button up before the next command can
                // touch the pointer.
                return false;
            default: return true;
        }
    };
}

std::string KeyWithoutModifiers(const std::string& key) {
    std::string k = key;
    // Repeats until a pass removes nothing, since modifiers may come in any order: "Alt+Shift+A"
    // loses "Alt+" in the first pass and "Shift+" in the second.
    for (bool again = true; again;) {
        again = false;
        for (const char* m : {"Shift+", "Ctrl+", "Alt+"}) {
            const std::string p = m;
            // The strict size test leaves a bare "Shift+" as it is, so a non-empty key never
            // becomes empty.
            if (k.size() > p.size() && k.compare(0, p.size(), p) == 0) {
                k = k.substr(p.size());
                again = true;
            }
        }
    }
    return k;
}

// When this returns false, centre is left untouched, so the result must be tested before the point
// is used. An object that is inactive, itself or through a parent, counts as not found.
bool UICentre(engine::World& w, const std::string& path, glm::vec2& centre) {
    engine::GameObject* o = w.Find(path);
    if (!o || !o->activeInHierarchy()) return false;
    auto* r = o->GetComponent<engine::UIRect>();
    if (!r) return false;
    engine::Rect rect = r->ScreenRect();
    // Half the size is added to the rectangle's corner: x = 100 with w = 40 gives 120.
    centre = {rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
    return true;
}

}  // namespace script

}  // namespace app
