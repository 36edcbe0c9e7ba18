// Records at the end of a level: progress through the fixed sequence, best time, clear
// counts. The level select reads the same keys.
#include "play/PlayScript.h"

#include "state/SavedKeys.h"

#include "engine/World.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {
constexpr int kCountCap = 999999;
// Far beyond any real play time; keeps the millisecond arithmetic in range for a damaged
// stored value.
constexpr double kLongestTime = 1.0e9;
}  // namespace

std::string PlayScript::FormatTime(float seconds) {
    double t = std::isfinite(seconds) && seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
    if (t > kLongestTime) t = kLongestTime;
    auto ms = static_cast<std::int64_t>(std::llround(t * 1000.0));
    std::int64_t whole = ms / 1000;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", static_cast<long long>(whole / 60),
                  static_cast<long long>(whole % 60));
    return buf;
}

int PlayScript::NextOpenLevel() const {
    if (SelRandom != 0 || SelDiff < 0 || SelDiff > 1 || SelLevel < 0) return -1;
    const int next = SelLevel + 1;
    if (next >= MenuScriptState::DefMaxLevel[static_cast<std::size_t>(SelDiff)]) return -1;
    engine::World& w = const_cast<PlayScript*>(this)->world();
    return next < w.settings().GetInt(keys::RunMaxLevel(SelDiff)) + 1 ? next : -1;
}

void PlayScript::ReadRecord(int ret, int rel) {
    RecordTime = world().settings().GetFloat(keys::RecordTime(SelRandom, ret, rel));
    RecordTimeFormatted = FormatTime(RecordTime);
}

void PlayScript::WriteRecord(int red, int rel, float val) {
    if (!(val >= 5.0f)) return;  // too short to count (and never a broken clock)
    engine::World& w = world();
    engine::SettingsStore& s = w.settings();
    // One transaction: a finish lands whole or not at all.
    engine::SettingsStore::Batch batch(s);

    if (SelRandom == 0) {
        std::string key = keys::RunMaxLevel(red);
        if (rel >= s.GetInt(key) && rel < INT_MAX) s.SetInt(key, rel + 1);
    }

    std::string timeKey = keys::RecordTime(SelRandom, red, rel);
    float stored = s.GetFloat(timeKey);
    // Below 2 s (or a damaged value) is no record at all.
    bool best = !(stored >= 2.0f) || val < stored;
    FinalNewBest = best && stored >= 2.0f;
    FinalPreviousBest = FinalNewBest ? stored : 0.0f;
    if (best) {
        s.SetFloat(timeKey, val);
        RecordTimeFormatted = FormatTime(val);
    }

    std::string countKey = keys::RecordCount(SelRandom, red, rel);
    int n = s.GetInt(countKey);
    if (n < kCountCap) s.SetInt(countKey, n + 1);
    int all = s.GetInt(keys::RecordAllCount());
    if (all < kCountCap) s.SetInt(keys::RecordAllCount(), all + 1);

    w.log.Write("WriteRecord " + std::to_string(SelRandom) + " " + std::to_string(red) + " " + std::to_string(rel) +
                " " + FormatTime(val) + (best ? " best" : ""));
}
