#include "platform/web/RecordStore.h"

#include <memory>

namespace webstore {

std::unique_ptr<WebSettings> OpenRecordStore(std::unique_ptr<RecordPlaces> places, engine::Log& log,
                                             std::string* message, WebSettings::Merge merge, Opened* opened) {
    if (message) message->clear();
    if (opened) *opened = Opened::Normal;
    std::shared_ptr<RecordPlaces> at(std::move(places));
    const std::string where = at->Describe();
    Copies copies = at->Read();
    Choice choice = ChooseRecord(copies);

    std::string started;
    switch (choice.winner) {
        case Source::None: started = "started on defaults"; break;
        case Source::Salvaged:
            started = "started on the " + std::to_string(choice.values.size()) + " lines that still read";
            break;
        case Source::Older:
            started = "started on the earlier record " + std::to_string(choice.seq) + " in IndexedDB";
            break;
        default: started = "started on the copy in " + at->PlaceName(choice.winner);
    }
    auto keepAside = [&](Source from, const std::optional<std::string>& text, const std::string& error) {
        std::string name = at->SetAside(from, text.value_or(""));
        std::string line = "settings: the copy in " + at->PlaceName(from) + " is damaged (" + error + "); " +
                           (name.empty() ? "it could not be kept aside" : "kept it as \"" + name + "\"") + " and " +
                           started;
        log.Write(line);
        if (message) *message = line.substr(10);
        if (opened && !name.empty()) *opened = Opened::SetAside;
    };
    // Before any write: the next one overwrites the place the damaged copy is in.
    if (choice.localDamaged) keepAside(Source::Local, copies.local, choice.localError);
    if (choice.indexedDamaged) keepAside(Source::Indexed, copies.indexed, choice.indexedError);

    if (std::string why = at->Unavailable(); !why.empty()) {
        std::string line = "settings: " + why + "; settings and saved games are kept in memory and will be lost when the game ends";
        log.Write(line);
        if (message) *message = line.substr(10);
        if (opened) *opened = Opened::MemoryOnly;
    }
    log.Write("settings: " + where + ", " +
              (choice.winner == Source::None ? std::string("no saved record")
                                             : "record " + std::to_string(choice.seq) + " from " + at->PlaceName(choice.winner)));

    auto store = std::make_unique<WebSettings>(
        choice.values, choice.seq, [at](std::uint64_t seq, const std::string& record) { at->Write(seq, record); },
        where);
    store->ShareWith([at] { return at->Newest(); }, std::move(merge));
    // A fresh store is created at start, as the desktop's file is: the places are proven
    // writable before the first save counts on them, and a copy set aside is replaced. A start
    // from an earlier record or from salvaged lines is made whole in the places too.
    bool whole = choice.winner == Source::Local || choice.winner == Source::Indexed;
    if (!whole && at->Unavailable().empty()) store->WriteNow();
    return store;
}

}  // namespace webstore
