#include "platform/web/WebStore.h"

#include "platform/web/BrowserPlaces.h"

namespace platform::web {

// localStorage and IndexedDB, as store.js read them before main; see RecordStore.h.
std::unique_ptr<engine::SettingsStore> OpenBrowserStore(engine::Log& log, std::string* message) {
    return webstore::OpenBrowserRecordStore(log, message);
}

}  // namespace platform::web
