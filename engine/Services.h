// Small services the game reads through the World: time, random numbers, the wall clock,
// the diagnostic log and the system language.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <string>
#include <vector>

namespace engine {

struct Time {
    float time = 0.0f;               // scaled seconds since start
    float deltaTime = 0.0f;          // scaled frame time
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    double realtimeSinceStartup = 0.0;
    std::uint64_t frameCount = 0;
};

// Uniform integers in [min, max) and floats in [min, max]. Seeded by the command line for
// tests; game code never seeds it.
class Random {
public:
    explicit Random(std::uint32_t seed = 5489u) : gen_(seed) {}
    void Seed(std::uint32_t seed) { gen_.seed(seed); }
    int Range(int minInclusive, int maxExclusive);
    float Range(float minInclusive, float maxInclusive);

private:
    std::mt19937 gen_;
};

struct DateTime {
    int year = 2026, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// The local date and time; tests replace it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime Now() const = 0;
};
class SystemClock : public Clock {
public:
    DateTime Now() const override;
};
class FixedClock : public Clock {
public:
    explicit FixedClock(DateTime t) : t_(t) {}
    DateTime Now() const override { return t_; }
    void Set(DateTime t) { t_ = t; }

private:
    DateTime t_;
};

// The diagnostic log: lines go to a sink (stderr or a file); tests capture them.
class Log {
public:
    using Sink = std::function<void(const std::string&)>;
    // A line longer than this is cut short.
    static constexpr std::size_t kMaxLineBytes = 4000;
    // Writes one line; its controls and broken UTF-8 are escaped as \xNN.
    void Write(const std::string& line);
    void SetSink(Sink s) { sink_ = std::move(s); }
    // Keep every line in memory as well (tests read them back).
    void Capture(bool on) { capture_ = on; if (!on) lines_.clear(); }
    const std::vector<std::string>& lines() const { return lines_; }
    bool Contains(const std::string& text) const;

private:
    Sink sink_;
    bool capture_ = false;
    std::vector<std::string> lines_;
};

// How the player asked the game to look and move (the settings page's switches), as the
// game read them from the store for this scene (state/Comfort.h), and what the system asks
// for on its own. The board, the play screen and the camera read it; nothing here reads a
// store or a system setting.
struct Comfort {
    bool indexMarks = false;     // a corner mark naming every face
    bool highContrast = false;   // darker tile edges, stronger faces, a plain backdrop
    bool reducedMotion = false;  // nothing drifts, swings, glides or shakes
    // Set by the platform: the browser's prefers-reduced-motion, GNOME's animations off.
    bool systemAsksCalm = false;
};

// What a screen reader or speech says: one short sentence at a time, in the player's
// language ("Bamboo 3, free", "Pair taken, 41 pairs left"). The game says; each platform
// adds the sinks it has (the log, speech, the page's live region). Tests capture.
class Announcer {
public:
    using Sink = std::function<void(const std::string&)>;
    void Say(const std::string& text);
    // Returns an id for RemoveSink.
    int AddSink(Sink s);
    void RemoveSink(int id);
    void Capture(bool on) { capture_ = on; if (!on) said_.clear(); }
    const std::vector<std::string>& said() const { return said_; }

private:
    std::vector<std::pair<int, Sink>> sinks_;
    int nextId_ = 1;
    bool capture_ = false;
    std::vector<std::string> said_;
};

}  // namespace engine
