#include "engine/Services.h"

#include "engine/InputFiles.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iostream>

namespace engine {

// The mappings from the generator's 32-bit words are our own: the standard library's
// distributions are not specified to the bit, and libstdc++ and libc++ (the browser's) draw
// different numbers from the same seed, so a seed would not replay the same deal in both.
int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Unsigned arithmetic: the span of two ints can pass INT_MAX.
    const std::uint32_t span = static_cast<std::uint32_t>(maxExclusive) - static_cast<std::uint32_t>(minInclusive);
    // Words at or above the last whole multiple of span are drawn again, so every result is
    // equally likely.
    const std::uint32_t limit = static_cast<std::uint32_t>(-span) % span;  // 2^32 mod span
    std::uint32_t x = static_cast<std::uint32_t>(gen_());
    while (x < limit) x = static_cast<std::uint32_t>(gen_());
    return static_cast<int>(static_cast<std::uint32_t>(minInclusive) + x % span);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // The top 24 bits: as many as a float's mantissa holds, so each step is exact.
    const float u = static_cast<float>(static_cast<std::uint32_t>(gen_()) >> 8) * (1.0f / 16777216.0f);
    return std::min(minInclusive + u * (maxInclusive - minInclusive), maxInclusive);
}

DateTime SystemClock::Now() const {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
#if defined(_WIN32)
    localtime_s(&tm, &t);
#else
    localtime_r(&t, &tm);
#endif
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void Log::Write(const std::string& line) {
    // A line may quote outside input (a file name, a path file's word, a decoder's reason):
    // controls and broken UTF-8 are escaped here, once for every writer, so no file can
    // forge a log line or send codes to a terminal. Whole UTF-8 text passes as it is.
    const std::string shown = Printable(line, kMaxLineBytes);
    if (capture_) lines_.push_back(shown);
    if (sink_) sink_(shown);
    else std::cerr << shown << '\n';
}

bool Log::Contains(const std::string& text) const {
    for (auto& l : lines_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

void Announcer::Say(const std::string& text) {
    if (text.empty()) return;
    if (capture_) said_.push_back(text);
    for (auto& [id, sink] : sinks_) sink(text);
}

int Announcer::AddSink(Sink s) {
    sinks_.emplace_back(nextId_, std::move(s));
    return nextId_++;
}

void Announcer::RemoveSink(int id) {
    std::erase_if(sinks_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
