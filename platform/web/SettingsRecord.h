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
#include <vector>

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

// The copies as the page read them; nullopt when a place held none.
struct Copies {
    std::optional<std::string> local;
    std::optional<std::string> indexed;
    std::vector<std::string> older;  // IndexedDB's earlier records, newest first
    std::string indexedNotText;      // what IndexedDB held in place of text ("an object"); "" if text
};

// Older: one of IndexedDB's earlier records. Salvaged: the lines of damaged copies.
enum class Source { None, Local, Indexed, Older, Salvaged };
const char* SourceName(Source s);

// Every entry line of a record that still reads on its own, whatever else is damaged: its
// kind, key and value as written, with its newline (a cut line is lost). seq gets the
// sequence line's number when that line reads, else 0.
Values SalvageLines(std::string_view text, std::uint64_t& seq);

// What start-up believes: the copy with the highest sequence among those that decode
// (IndexedDB on a tie: its copy is the one known to have committed; then localStorage; then
// IndexedDB's earlier records); failing all, every line of the damaged copies that reads on
// its own (the newest copy's line where copies differ). It also says which newest copies
// were present but did not decode, so they can be kept aside before the next write.
struct Choice {
    Source winner = Source::None;
    std::uint64_t seq = 0;  // of the winner; for salvaged lines the highest sequence seen; 0 when none
    Values values;
    int olderIndex = -1;    // which earlier record won (Older)
    bool localDamaged = false, indexedDamaged = false;
    std::string localError, indexedError;
};
Choice ChooseRecord(const Copies& copies);

}  // namespace webstore
