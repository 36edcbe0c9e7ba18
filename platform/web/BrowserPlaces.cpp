#include "platform/web/BrowserPlaces.h"

#include <emscripten.h>

#include <cstdlib>

namespace webstore {
namespace {

// A record is printable ASCII, so UTF-8 both ways changes nothing in a good copy; a damaged
// copy is kept aside from the string store.js still holds, not from what came through here.
EM_JS(char*, StoreCopy, (int which), {
    var s = Module.mdStore ? (which == 0 ? Module.mdStore.local : Module.mdStore.indexed) : null;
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
    Copies Read() override { return {Take(StoreCopy(0)), Take(StoreCopy(1))}; }
    void Write(std::uint64_t seq, const std::string& record) override {
        StoreWrite(static_cast<double>(seq), record.c_str());
    }
    std::string SetAside(Source from, const std::string&) override {
        return *Take(StoreSetAside(from == Source::Local ? 0 : 1));
    }
    std::string Unavailable() const override { return *Take(StoreUnavailable()); }
    std::string Describe() const override { return *Take(StoreDescribe()); }
};

}  // namespace

std::unique_ptr<WebSettings> OpenBrowserRecordStore(engine::Log& log, std::string* message) {
    return OpenRecordStore(std::make_unique<BrowserPlaces>(), log, message);
}

}  // namespace webstore
