// The browser's settings store keeps the whole map as one text record, written whole to two
// places (localStorage and IndexedDB) with a sequence number. This file turns a map into a
// record and back, and picks which of the two copies a start-up believes.
//
// Portable on purpose: the record and the choice are what decide whether a player's saved
// game survives, so they are tested natively, away from any browser.
#pragma once

#include "engine/Settings.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace webstore {

using Values = std::map<std::string, engine::MemorySettings::Value>;

// Record text. Every byte outside printable ASCII is escaped, so the record passes unchanged
// through JavaScript strings and both browser stores; floats keep their exact bits; a
// checksum at the end tells a truncated or altered copy from a good one.
std::string EncodeRecord(std::uint64_t seq, const Values& values);

struct Decoded {
    bool ok = false;
    std::uint64_t seq = 0;
    Values values;
    std::string error;  // "line N: why" when !ok
};
Decoded DecodeRecord(std::string_view text);

// The two copies as the page read them; nullopt when a place held none.
struct Copies {
    std::optional<std::string> local;
    std::optional<std::string> indexed;
};

enum class Source { None, Local, Indexed };
const char* SourceName(Source s);

// What start-up believes: the copy with the higher sequence among those that decode (IndexedDB
// on a tie: its copy is the one known to have committed), and which copies were present but
// did not decode, so they can be kept aside before the next write overwrites them.
struct Choice {
    Source winner = Source::None;
    std::uint64_t seq = 0;  // of the winner; 0 when none
    Values values;
    bool localDamaged = false, indexedDamaged = false;
    std::string localError, indexedError;
};
Choice ChooseRecord(const Copies& copies);

}  // namespace webstore
