// Opening the record store: read the copies from wherever the record is kept, believe the
// newest one that decodes, keep damaged copies aside where they cannot be overwritten, and
// hand back a WebSettings that writes every change to the same places.
//
// The places are an interface so that the browser (localStorage + IndexedDB), a Node run of
// the tests (a file) and the tests of this logic (a fake) share every decision made here.
#pragma once

#include "engine/Services.h"
#include "platform/web/WebSettings.h"

#include <memory>
#include <optional>
#include <string>

namespace webstore {

class RecordPlaces {
public:
    virtual ~RecordPlaces() = default;
    // The copies as they are now; a place that holds none, or cannot be read, gives nullopt.
    virtual Copies Read() = 0;
    // Every place gets the whole record; failures are the places' to log.
    virtual void Write(std::uint64_t seq, const std::string& record) = 0;
    // Keeps the copy of one place that did not decode under a name no earlier copy has;
    // returns that name, or "" when it could not be kept.
    virtual std::string SetAside(Source from, const std::string& text) = 0;
    // Why nothing written will last ("" when writes can last): the player is told.
    virtual std::string Unavailable() const { return ""; }
    // The newest record the places hold now, read just before each write to compare with:
    // another writer (a second tab) may have written since. nullopt: nothing to compare.
    virtual std::optional<std::string> Newest() { return std::nullopt; }
    // What the log calls the place a copy came from.
    virtual std::string PlaceName(Source s) const { return SourceName(s); }
    // For the log and Describe(): "browser:localStorage+IndexedDB", "file:/data/settings.record".
    virtual std::string Describe() const = 0;
};

// Never fails: with nothing usable the game starts on defaults, and writes that empty record
// at once (as it writes at once a start from an earlier record or from salvaged lines).
// message, when given, gets a line for the player when a copy was damaged or nothing will be
// kept; else it is cleared. merge joins a newer record of another writer with this store's
// changes (WebSettings::MergeKeys when empty).
// What the player must be told of the opening, beside the message: a copy was set aside, or
// nothing will be kept.
enum class Opened { Normal, SetAside, MemoryOnly };

std::unique_ptr<WebSettings> OpenRecordStore(std::unique_ptr<RecordPlaces> places, engine::Log& log,
                                             std::string* message, WebSettings::Merge merge = {},
                                             Opened* opened = nullptr);

}  // namespace webstore
