#include "state/CrossScene.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

int MenuScriptState::SelLevel;
int MenuScriptState::SelDiff;
int MenuScriptState::SelRandom;
bool MenuScriptState::SelContinue;
int MenuScriptState::SelProgress;
int MenuScriptState::MinProgressIdx;
int MenuScriptState::SelStyle;
bool MenuScriptState::SelSound;
int MenuScriptState::SelLevelPage;
std::array<int, 4> MenuScriptState::DefMaxLevel;
int MenuScriptState::SelThemes;

std::array<char, MakeCubeState::kTileSerials> MakeCubeState::RemarkCubeExistVal;
std::array<float, 20> MakeCubeState::PathDistanceTravelled;
int MakeCubeState::TouchLocShape;
int MakeCubeState::TouchLocShapeo;
int MakeCubeState::CardAmount;
int MakeCubeState::CardSeledAmount;
std::array<int, MakeCubeState::kGroupSlots> MakeCubeState::EveryCardAmount;
std::array<int, MakeCubeState::kGroupSlots> MakeCubeState::EveryCardAmountOrg;
std::array<int, MakeCubeState::kGroupSlots> MakeCubeState::EveryCardStyleId;
int MakeCubeState::CardStyleMax;
bool MakeCubeState::FinalFlag;
int MakeCubeState::SeledPairCount;
int MakeCubeState::RunStatus;

int PlayScriptState::PlayAudioIndex;
int PlayScriptState::GameOverType;
float PlayScriptState::CurrentRunTime;
int PlayScriptState::EnPairCount;
int PlayScriptState::HintCount;
int PlayScriptState::ReshuffleCount;
int PlayScriptState::CardStyleStatus;
std::string PlayScriptState::ErrorMessage;

std::string StartScriptState::Langauge;
bool StartScriptState::InterstitialShowFlag;
bool StartScriptState::InterstitialReloadFlag;
bool StartScriptState::BannerViewReloadFlag;
bool StartScriptState::BannerViewCloseFlag;
std::string StartScriptState::AD_BANNER_ID;
std::string StartScriptState::AD_INTER_ID;
std::string StartScriptState::TEST_ID;

float FreeLookCamState::RotXVal;
float FreeLookCamState::RotYVal;
float ProtectCameraFromWallClipState::closestDistance1;

void ResetCrossSceneState() {
    using M = MenuScriptState;
    M::SelLevel = 0;
    M::SelDiff = 0;
    M::SelRandom = 0;
    M::SelContinue = false;
    M::SelProgress = -1;
    M::MinProgressIdx = 0;
    M::SelStyle = 0;
    M::SelSound = false;
    M::SelLevelPage = 0;
    M::DefMaxLevel = {140, 200, 120, 200};
    M::SelThemes = 0;

    using B = MakeCubeState;
    B::RemarkCubeExistVal.fill('\0');
    B::PathDistanceTravelled.fill(0.0f);
    B::TouchLocShape = 0;
    B::TouchLocShapeo = -2;
    B::CardAmount = 0;
    B::CardSeledAmount = 0;
    B::EveryCardAmount.fill(0);
    B::EveryCardAmountOrg.fill(0);
    B::EveryCardStyleId.fill(0);
    B::CardStyleMax = 0;
    B::FinalFlag = false;
    B::SeledPairCount = 0;
    B::RunStatus = 0;

    using P = PlayScriptState;
    P::PlayAudioIndex = 0;
    P::GameOverType = 0;
    P::CurrentRunTime = 0.0f;
    P::EnPairCount = 0;
    P::HintCount = 0;
    P::ReshuffleCount = 0;
    P::CardStyleStatus = 0;
    P::ErrorMessage.clear();

    using S = StartScriptState;
    S::Langauge.clear();
    S::InterstitialShowFlag = false;
    S::InterstitialReloadFlag = false;
    S::BannerViewReloadFlag = false;
    S::BannerViewCloseFlag = false;
    // The advert identifiers are configuration; a reset keeps what start-up read.

    FreeLookCamState::RotXVal = 0.0f;
    FreeLookCamState::RotYVal = 0.0f;
    ProtectCameraFromWallClipState::closestDistance1 = 0.5f;
}

namespace {
// The start values hold from program start, before any code runs a reset.
const bool g_initialised = (ResetCrossSceneState(), true);
}  // namespace

namespace crossscene {

const std::vector<Entry>& Entries() {
    (void)g_initialised;
    using M = MenuScriptState;
    using B = MakeCubeState;
    using P = PlayScriptState;
    using S = StartScriptState;
    static const std::vector<Entry> entries = {
        {"MenuScript.SelLevel", Kind::Int, &M::SelLevel, 1},
        {"MenuScript.SelDiff", Kind::Int, &M::SelDiff, 1},
        {"MenuScript.SelRandom", Kind::Int, &M::SelRandom, 1},
        {"MenuScript.SelContinue", Kind::Bool, &M::SelContinue, 1},
        {"MenuScript.SelProgress", Kind::Int, &M::SelProgress, 1},
        {"MenuScript.MinProgressIdx", Kind::Int, &M::MinProgressIdx, 1},
        {"MenuScript.SelStyle", Kind::Int, &M::SelStyle, 1},
        {"MenuScript.SelSound", Kind::Bool, &M::SelSound, 1},
        {"MenuScript.SelLevelPage", Kind::Int, &M::SelLevelPage, 1},
        {"MenuScript.DefMaxLevel", Kind::IntArray, M::DefMaxLevel.data(), 4},
        {"MenuScript.SelThemes", Kind::Int, &M::SelThemes, 1},
        {"MakeCube.RemarkCubeExistVal", Kind::CharArray, B::RemarkCubeExistVal.data(), B::kTileSerials},
        {"MakeCube.PathDistanceTravelled", Kind::FloatArray, B::PathDistanceTravelled.data(), 20},
        {"MakeCube.TouchLocShape", Kind::Int, &B::TouchLocShape, 1},
        {"MakeCube.TouchLocShapeo", Kind::Int, &B::TouchLocShapeo, 1},
        {"MakeCube.CardAmount", Kind::Int, &B::CardAmount, 1},
        {"MakeCube.CardSeledAmount", Kind::Int, &B::CardSeledAmount, 1},
        {"MakeCube.EveryCardAmount", Kind::IntArray, B::EveryCardAmount.data(), B::kGroupSlots},
        {"MakeCube.EveryCardAmountOrg", Kind::IntArray, B::EveryCardAmountOrg.data(), B::kGroupSlots},
        {"MakeCube.EveryCardStyleId", Kind::IntArray, B::EveryCardStyleId.data(), B::kGroupSlots},
        {"MakeCube.CardStyleMax", Kind::Int, &B::CardStyleMax, 1},
        {"MakeCube.FinalFlag", Kind::Bool, &B::FinalFlag, 1},
        {"MakeCube.SeledPairCount", Kind::Int, &B::SeledPairCount, 1},
        {"MakeCube.RunStatus", Kind::Int, &B::RunStatus, 1},
        {"PlayScript.PlayAudioIndex", Kind::Int, &P::PlayAudioIndex, 1},
        {"PlayScript.GameOverType", Kind::Int, &P::GameOverType, 1},
        {"PlayScript.CurrentRunTime", Kind::Float, &P::CurrentRunTime, 1},
        {"PlayScript.EnPairCount", Kind::Int, &P::EnPairCount, 1},
        {"PlayScript.HintCount", Kind::Int, &P::HintCount, 1},
        {"PlayScript.ReshuffleCount", Kind::Int, &P::ReshuffleCount, 1},
        {"PlayScript.CardStyleStatus", Kind::Int, &P::CardStyleStatus, 1},
        {"PlayScript.ErrorMessage", Kind::String, &P::ErrorMessage, 1},
        {"StartScript.Langauge", Kind::String, &S::Langauge, 1},
        {"StartScript.InterstitialShowFlag", Kind::Bool, &S::InterstitialShowFlag, 1},
        {"StartScript.InterstitialReloadFlag", Kind::Bool, &S::InterstitialReloadFlag, 1},
        {"StartScript.BannerViewReloadFlag", Kind::Bool, &S::BannerViewReloadFlag, 1},
        {"StartScript.BannerViewCloseFlag", Kind::Bool, &S::BannerViewCloseFlag, 1},
        {"StartScript.AD_BANNER_ID", Kind::String, &S::AD_BANNER_ID, 1},
        {"StartScript.AD_INTER_ID", Kind::String, &S::AD_INTER_ID, 1},
        {"StartScript.TEST_ID", Kind::String, &S::TEST_ID, 1},
        {"FreeLookCam.RotXVal", Kind::Float, &FreeLookCamState::RotXVal, 1},
        {"FreeLookCam.RotYVal", Kind::Float, &FreeLookCamState::RotYVal, 1},
        {"ProtectCameraFromWallClip.closestDistance1", Kind::Float, &ProtectCameraFromWallClipState::closestDistance1, 1},
    };
    return entries;
}

const Entry* FindEntry(const std::string& name) {
    for (auto& e : Entries())
        if (name == e.name) return &e;
    return nullptr;
}

namespace {
std::string JsonString(const std::string& s) {
    std::string out = "\"";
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

std::string ToText(const Entry& e) {
    if (e.kind == Kind::String) return *static_cast<std::string*>(e.ptr);
    if (e.kind == Kind::CharArray) return std::string(static_cast<char*>(e.ptr), static_cast<size_t>(e.length));
    return ToJson(e);
}

std::string StateJson(const std::string& sceneName) {
    std::string s = "{\n  \"scene\": " + JsonString(sceneName);
    for (auto& e : Entries()) s += ",\n  " + JsonString(e.name) + ": " + ToJson(e);
    return s + "\n}\n";
}

bool SetFromText(const std::string& name, const std::string& value, std::string& error) {
    const Entry* e = FindEntry(name);
    if (!e) {
        error = "unknown value " + name;
        return false;
    }
    auto parseInt = [&](int& out) {
        auto r = std::from_chars(value.data(), value.data() + value.size(), out);
        return r.ec == std::errc() && r.ptr == value.data() + value.size();
    };
    switch (e->kind) {
        case Kind::Int: {
            int v = 0;
            if (!parseInt(v)) break;
            *static_cast<int*>(e->ptr) = v;
            return true;
        }
        case Kind::Float: {
            char* end = nullptr;
            float v = std::strtof(value.c_str(), &end);
            if (value.empty() || *end != '\0') break;
            *static_cast<float*>(e->ptr) = v;
            return true;
        }
        case Kind::Bool:
            if (value == "true" || value == "1") { *static_cast<bool*>(e->ptr) = true; return true; }
            if (value == "false" || value == "0") { *static_cast<bool*>(e->ptr) = false; return true; }
            break;
        case Kind::String: *static_cast<std::string*>(e->ptr) = value; return true;
        case Kind::CharArray: {
            if (value.size() > static_cast<size_t>(e->length)) break;
            char* p = static_cast<char*>(e->ptr);
            for (int i = 0; i < e->length; ++i) p[i] = i < static_cast<int>(value.size()) ? value[static_cast<size_t>(i)] : p[i];
            return true;
        }
        default: error = name + " is an array and cannot be set"; return false;
    }
    error = "bad value '" + value + "' for " + name;
    return false;
}

}  // namespace crossscene
