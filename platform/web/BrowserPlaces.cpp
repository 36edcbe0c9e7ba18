#include "platform/web/BrowserPlaces.h"

#include <emscripten.h>

#include <cstdlib>
#include <utility>

namespace webstore {
namespace {

// A record is printable ASCII, so UTF-8 both ways changes nothing in a good copy; a damaged
// copy is kept aside from the value store.js still holds, not from what came through here.
// which: 0 localStorage, 1 IndexedDB, 2 + n IndexedDB's n-th earlier record.
EM_JS(char*, StoreCopy, (int which), {
    var st = Module.mdStore;
    var s = !st ? null : which == 0 ? st.local : which == 1 ? st.indexed : st.older[which - 2];
    return s === null || s === undefined ? 0 : stringToNewUTF8(s);
});
EM_JS(int, StoreOlderCount, (), { return Module.mdStore ? Module.mdStore.older.length : 0; });
EM_JS(char*, StoreNotText, (), { return stringToNewUTF8(Module.mdStore ? Module.mdStore.indexedNotText : ""); });
EM_JS(char*, StoreNewest, (), {
    var s = Module.mdStore ? Module.mdStore.newest() : null;
    return s === null || s === undefined ? 0 : stringToNewUTF8(s);
});
EM_JS(void, StoreWrite, (double seq, const char* text), {
    if (Module.mdStore) Module.mdStore.write(seq, UTF8ToString(text));
});
EM_JS(char*, StoreSetAside, (int which), {
    return stringToNewUTF8(Module.mdStore ? Module.mdStore.setAside(which) : "");
});
EM_JS(char*, StoreDescribe, (), {
    return stringToNewUTF8(Module.mdStore ? Module.mdStore.describe() : "browser:none");
});
EM_JS(char*, StoreUnavailable, (), {
    return stringToNewUTF8(Module.mdStore ? Module.mdStore.unavailable() : "the page did not load its store");
});

std::optional<std::string> Take(char* s) {
    if (!s) return std::nullopt;
    std::string out(s);
    std::free(s);
    return out;
}

class BrowserPlaces : public RecordPlaces {
public:
    Copies Read() override {
        Copies c{Take(StoreCopy(0)), Take(StoreCopy(1)), {}, *Take(StoreNotText())};
        for (int i = 0, n = StoreOlderCount(); i < n; ++i)
            if (auto s = Take(StoreCopy(2 + i))) c.older.push_back(std::move(*s));
        return c;
    }
    std::optional<std::string> Newest() override { return Take(StoreNewest()); }
    void Write(std::uint64_t seq, const std::string& record) override {
        StoreWrite(static_cast<double>(seq), record.c_str());
    }
    std::string SetAside(Source from, const std::string&) override {
        return *Take(StoreSetAside(from == Source::Local ? 0 : 1));
    }
    std::string Unavailable() const override { return *Take(StoreUnavailable()); }
    std::string Describe() const override { return *Take(StoreDescribe()); }
};

// The page's one store, for records store.js hears of; it lives as long as the page.
WebSettings* pageStore = nullptr;
engine::Log* openedLog = nullptr;
std::function<void()> takenUp;

}  // namespace

std::unique_ptr<WebSettings> OpenBrowserRecordStore(engine::Log& log, std::string* message, WebSettings::Merge merge,
                                                    Opened* opened) {
    auto store = OpenRecordStore(std::make_unique<BrowserPlaces>(), log, message, std::move(merge), opened);
    pageStore = store.get();
    openedLog = &log;
    return store;
}

void OnRecordTakenUp(std::function<void()> then) { takenUp = std::move(then); }

}  // namespace webstore

// store.js asks whether a record in IndexedDB is whole before keeping it as an earlier one:
// its sequence + 1, or 0 when it does not decode.
extern "C" EMSCRIPTEN_KEEPALIVE double md_store_check(const char* record) {
    webstore::Decoded d = webstore::DecodeRecord(record ? record : "");
    return d.ok ? static_cast<double>(d.seq) + 1.0 : 0.0;
}

// store.js hands over a record another tab wrote; 1 when the store took it up.
extern "C" EMSCRIPTEN_KEEPALIVE int md_store_take_up(const char* record) {
    using namespace webstore;
    if (!pageStore || !record) return 0;
    std::uint64_t was = pageStore->seq();
    if (!pageStore->TakeUp(record)) return 0;
    openedLog->Write("settings: took up record " + std::to_string(was) + " -> " + std::to_string(pageStore->seq()) +
                     ", written by another tab");
    if (takenUp) takenUp();
    return 1;
}
