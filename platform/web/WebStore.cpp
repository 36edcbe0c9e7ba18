#include "platform/web/WebStore.h"

namespace platform::web {

// Memory only for now: a page's settings last until it is closed.
std::unique_ptr<engine::SettingsStore> OpenBrowserStore(engine::Log& log, std::string* message) {
    log.Write("settings: in memory (nothing kept after the page closes)");
    if (message) message->clear();
    return std::make_unique<engine::MemorySettings>();
}

}  // namespace platform::web
