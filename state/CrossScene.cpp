/*
 * Ties names such as "MakeCube.RunStatus" to the addresses of cross-scene variables through one
 * table, whose rows also hold kind, length and start value. Resetting, finding, dumping as JSON
 * and setting from text all go through those rows and cast the untyped pointer by its kind, so
 * they act on the live variables and not on copies. A reset also puts the catalogue back to
 * English, so a chosen language has to be set again after it.
 */
#include "state/CrossScene.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace crossscene {

namespace {

// A row of the table: the kind and the place come from the value's declaration.
Entry Value(const char* owner, const char* field, int& v, int start) {
    return {owner, field, Kind::Int, &v, 1, static_cast<double>(start)};
}
Entry Value(const char* owner, const char* field, float& v, float start) {
    return {owner, field, Kind::Float, &v, 1, static_cast<double>(start)};
}
Entry Value(const char* owner, const char* field, bool& v, bool start) {
    return {owner, field, Kind::Bool, &v, 1, start ? 1.0 : 0.0};
}
Entry Value(const char* owner, const char* field, std::string& v, const char* start) {
    Entry e{owner, field, Kind::String, &v, 1};
    e.text = start;
    return e;
}
// A list of one number is the start of every element: {0} zeroes the whole array. A longer list
// gives each element its own start and needs at least N numbers, because Restart reads it by index
// up to the array's length.
template <std::size_t N>
Entry Value(const char* owner, const char* field, std::array<int, N>& v, std::vector<int> start) {
    Entry e{owner, field, Kind::IntArray, v.data(), static_cast<int>(N)};
    if (start.size() == 1) e.start = start[0];
    else e.list = std::move(start);
    return e;
}
template <std::size_t N>
Entry Value(const char* owner, const char* field, std::array<float, N>& v, float start) {
    return {owner, field, Kind::FloatArray, v.data(), static_cast<int>(N), static_cast<double>(start)};
}
template <std::size_t N>
Entry Value(const char* owner, const char* field, std::array<char, N>& v, char start) {
    return {owner, field, Kind::CharArray, v.data(), static_cast<int>(N), static_cast<double>(start)};
}
// Configuration read at start-up: a reset keeps it.
Entry Config(const char* owner, const char* field, std::string& v) {
    // The empty start is never written, since Restart returns at once on a kept row.
    Entry e = Value(owner, field, v, "");
    e.kept = true;
    return e;
}

// Numbers, bools and chars all travel as a double, which holds a 32-bit int exactly, and are cast
// back to the row's kind. Single values have length 1, so the loop runs once for them.
void Restart(const Entry& e) {
    if (e.kept) return;
    for (int i = 0; i < e.length; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const double v = e.list.empty() ? e.start : static_cast<double>(e.list[k]);
        switch (e.kind) {
            case Kind::Int:
            case Kind::IntArray: static_cast<int*>(e.ptr)[k] = static_cast<int>(v); break;
            case Kind::Float:
            case Kind::FloatArray: static_cast<float*>(e.ptr)[k] = static_cast<float>(v); break;
            case Kind::Bool: *static_cast<bool*>(e.ptr) = v != 0; break;
            case Kind::CharArray: static_cast<char*>(e.ptr)[k] = static_cast<char>(v); break;
            // Text cannot travel in the double, so it comes from the row's own text and v goes
            // unused.
            case Kind::String: *static_cast<std::string*>(e.ptr) = e.text; break;
        }
    }
}

}  // namespace

// Built on the first call and not changed after, so it is ready even when a static initialiser
// asks for it, and the row pointers FindEntry hands out stay valid. The row order is also the
// order of the JSON dump. A variable without a row is left out of resets, dumps and setting by
// name.
const std::vector<Entry>& Entries() {
    using M = MenuScriptState;
    using B = MakeCubeState;
    using P = PlayScriptState;
    using S = StartScriptState;
    static const std::vector<Entry> entries = {
        Value("MenuScript", "SelLevel", M::SelLevel, 0),
        Value("MenuScript", "SelDiff", M::SelDiff, 0),
        Value("MenuScript", "SelRandom", M::SelRandom, 0),
        Value("MenuScript", "SelContinue", M::SelContinue, false),
        Value("MenuScript", "SelProgress", M::SelProgress, -1),
        Value("MenuScript", "MinProgressIdx", M::MinProgressIdx, 0),
        Value("MenuScript", "SelStyle", M::SelStyle, 0),
        Value("MenuScript", "SelSound", M::SelSound, false),
        Value("MenuScript", "SelLevelPage", M::SelLevelPage, 0),
        Value("MenuScript", "DefMaxLevel", M::DefMaxLevel, {140, 200, 120, 200}),
        Value("MenuScript", "SelThemes", M::SelThemes, 0),
        Value("MenuScript", "SelDealSeed", M::SelDealSeed, -1),
        Value("MenuScript", "DemoRun", M::DemoRun, false),
        Value("MenuScript", "DealAtStart", M::DealAtStart, ""),
        Value("MenuScript", "Notice", M::Notice, 0),
        Value("MakeCube", "RemarkCubeExistVal", B::RemarkCubeExistVal, '\0'),
        Value("MakeCube", "PathDistanceTravelled", B::PathDistanceTravelled, 0.0f),
        Value("MakeCube", "TouchLocShape", B::TouchLocShape, 0),
        Value("MakeCube", "TouchLocShapeo", B::TouchLocShapeo, -2),
        Value("MakeCube", "CardAmount", B::CardAmount, 0),
        Value("MakeCube", "CardSeledAmount", B::CardSeledAmount, 0),
        Value("MakeCube", "EveryCardAmount", B::EveryCardAmount, {0}),
        Value("MakeCube", "EveryCardAmountOrg", B::EveryCardAmountOrg, {0}),
        Value("MakeCube", "EveryCardStyleId", B::EveryCardStyleId, {0}),
        Value("MakeCube", "CardStyleMax", B::CardStyleMax, 0),
        Value("MakeCube", "FinalFlag", B::FinalFlag, false),
        Value("MakeCube", "SeledPairCount", B::SeledPairCount, 0),
        Value("MakeCube", "RunStatus", B::RunStatus, 0),
        Value("MakeCube", "UndoCount", B::UndoCount, 0),
        Value("MakeCube", "RedoCount", B::RedoCount, 0),
        Value("MakeCube", "DealSeed", B::DealSeed, -1),
        Value("MakeCube", "SaveFault", B::SaveFault, 0),
        Value("PlayScript", "PlayAudioIndex", P::PlayAudioIndex, 0),
        Value("PlayScript", "GameOverType", P::GameOverType, 0),
        Value("PlayScript", "CurrentRunTime", P::CurrentRunTime, 0.0f),
        Value("PlayScript", "EnPairCount", P::EnPairCount, 0),
        Value("PlayScript", "HintCount", P::HintCount, 0),
        Value("PlayScript", "ReshuffleCount", P::ReshuffleCount, 0),
        Value("PlayScript", "CardStyleStatus", P::CardStyleStatus, 0),
        Value("PlayScript", "ErrorMessage", P::ErrorMessage, ""),
        // Set when the start-up component is created; empty until then.
        Value("StartScript", "Langauge", S::Langauge, ""),
        Value("StartScript", "InterstitialShowFlag", S::InterstitialShowFlag, false),
        Value("StartScript", "InterstitialReloadFlag", S::InterstitialReloadFlag, false),
        Value("StartScript", "BannerViewReloadFlag", S::BannerViewReloadFlag, false),
        Value("StartScript", "BannerViewCloseFlag", S::BannerViewCloseFlag, false),
        Config("StartScript", "AD_BANNER_ID", S::AD_BANNER_ID),
        Config("StartScript", "AD_INTER_ID", S::AD_INTER_ID),
        Config("StartScript", "TEST_ID", S::TEST_ID),
        Value("StartScript", "StoreNotice", S::StoreNotice, 0),
        Value("FreeLookCam", "RotXVal", FreeLookCamState::RotXVal, 0.0f),
        Value("FreeLookCam", "RotYVal", FreeLookCamState::RotYVal, 0.0f),
        Value("ProtectCameraFromWallClip", "closestDistance1", ProtectCameraFromWallClipState::closestDistance1, 0.5f),
    };
    return entries;
}

}  // namespace crossscene

// The language needs its own call because the catalogue keeps its choice in a variable that no row
// points at.
void ResetCrossSceneState() {
    for (const auto& e : crossscene::Entries()) crossscene::Restart(e);
    catalogue::Use("en");
}

namespace {
// The start values hold from program start, before any code runs a reset.
const bool g_initialised = (ResetCrossSceneState(), true);
}  // namespace

namespace crossscene {

const Entry* FindEntry(const std::string& name) {
    (void)g_initialised;
    for (auto& e : Entries()) {
        // For "MakeCube.RunStatus" the owner is 8 characters, so name[8] must be the dot and the
        // field is compared from 9. The size test comes first so that name[n] is a real character
        // and n + 1 is no further than the end, past which compare would throw.
        const size_t n = std::char_traits<char>::length(e.owner);
        if (name.size() > n && name.compare(0, n, e.owner) == 0 && name[n] == '.' && name.compare(n + 1, std::string::npos, e.field) == 0)
            return &e;
    }
    return nullptr;
}

namespace {
std::string JsonString(const std::string& s) {
    std::string out = "\"";
    // Read as unsigned so that the bytes of UTF-8 text, 0x80 and up, go through as they are; as
    // negative chars they would count as below 0x20 and be escaped.
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

// JSON has no infinity or NaN, so those are written as 0. Nine significant digits are enough for a
// float to be read back as the same value, though 0.1 then shows as 0.100000001.
std::string Num(float f) {
    if (!std::isfinite(f)) return "0";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
    return buf;
}
}  // namespace

std::string ToJson(const Entry& e) {
    switch (e.kind) {
        case Kind::Int: return std::to_string(*static_cast<int*>(e.ptr));
        case Kind::Float: return Num(*static_cast<float*>(e.ptr));
        case Kind::Bool: return *static_cast<bool*>(e.ptr) ? "true" : "false";
        case Kind::String: return JsonString(*static_cast<std::string*>(e.ptr));
        case Kind::CharArray: return JsonString(std::string(static_cast<char*>(e.ptr), static_cast<size_t>(e.length)));
        case Kind::IntArray: {
            std::string s = "[";
            for (int i = 0; i < e.length; ++i) s += (i ? ", " : "") + std::to_string(static_cast<int*>(e.ptr)[i]);
            return s + "]";
        }
        case Kind::FloatArray: {
            std::string s = "[";
            for (int i = 0; i < e.length; ++i) s += (i ? ", " : "") + Num(static_cast<float*>(e.ptr)[i]);
            return s + "]";
        }
    }
    return "null";
}

// Strings and char arrays come without JSON's quotes and escapes. Except for int and float arrays,
// the result is a text that SetFromText accepts.
std::string ToText(const Entry& e) {
    if (e.kind == Kind::String) return *static_cast<std::string*>(e.ptr);
    if (e.kind == Kind::CharArray) return std::string(static_cast<char*>(e.ptr), static_cast<size_t>(e.length));
    return ToJson(e);
}

std::string StateJson(const std::string& sceneName) {
    // The scene goes first, without a comma, so that each row can begin with one and none is left
    // trailing.
    std::string s = "{\n  \"scene\": " + JsonString(sceneName);
    for (auto& e : Entries()) s += ",\n  " + JsonString(e.name()) + ": " + ToJson(e);
    return s + "\n}\n";
}

namespace {
// Parses the text for the row's kind and stores it only when write is set, so a check and a real
// set follow the same rules. A case that breaks out of the switch ends in the bad value message;
// error is left alone on success.
bool Assign(const std::string& name, const std::string& value, bool write, std::string& error) {
    const Entry* e = FindEntry(name);
    if (!e) {
        error = "unknown value " + name;
        return false;
    }
    // The whole text must be one int in range: "12" passes, while "12x", "+5", an empty text and a
    // number too big for an int fail.
    auto parseInt = [&](int& out) {
        auto r = std::from_chars(value.data(), value.data() + value.size(), out);
        return r.ec == std::errc() && r.ptr == value.data() + value.size();
    };
    switch (e->kind) {
        case Kind::Int: {
            int v = 0;
            if (!parseInt(v)) break;
            if (write) *static_cast<int*>(e->ptr) = v;
            return true;
        }
        case Kind::Float: {
            char* end = nullptr;
            float v = std::strtof(value.c_str(), &end);
            // On an empty text strtof leaves end at the closing zero, which would look like a full
            // parse, hence the first test. "1.5x" leaves end at the x and "1e50" overflows to
            // infinity, so both are refused.
            if (value.empty() || *end != '\0' || !std::isfinite(v)) break;
            if (write) *static_cast<float*>(e->ptr) = v;
            return true;
        }
        case Kind::Bool:
            if (value == "true" || value == "1" || value == "false" || value == "0") {
                if (write) *static_cast<bool*>(e->ptr) = value == "true" || value == "1";
                return true;
            }
            break;
        case Kind::String:
            if (write) *static_cast<std::string*>(e->ptr) = value;
            return true;
        case Kind::CharArray:
            // The start of the tile string; the rest keeps its characters.
            if (value.size() > static_cast<size_t>(e->length)) break;
            if (write) std::copy(value.begin(), value.end(), static_cast<char*>(e->ptr));
            return true;
        // Int and float arrays land here: they can be reset and dumped, but not set by name.
        default: error = name + " is an array and cannot be set"; return false;
    }
    error = "bad value '" + value + "' for " + name;
    return false;
}
}  // namespace

bool SetFromText(const std::string& name, const std::string& value, std::string& error) {
    return Assign(name, value, true, error);
}

// Gives the answer and message SetFromText would, with the variable untouched.
bool CheckSetText(const std::string& name, const std::string& value, std::string& error) {
    return Assign(name, value, false, error);
}

}  // namespace crossscene
