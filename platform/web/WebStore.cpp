#include "platform/web/WebStore.h"

#include "platform/web/BrowserPlaces.h"

#include <utility>

namespace platform::web {

// localStorage and IndexedDB, as store.js read them before main; see RecordStore.h.
std::unique_ptr<engine::SettingsStore> OpenBrowserStore(engine::Log& log, std::string* message, WebSettings::Merge merge,
                                                        webstore::Opened* opened) {
    return webstore::OpenBrowserRecordStore(log, message, std::move(merge), opened);
}

void OnStoreTakenUp(std::function<void()> then) { webstore::OnRecordTakenUp(std::move(then)); }

}  // namespace platform::web
