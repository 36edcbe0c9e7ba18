// The record store's places in a browser page: localStorage and IndexedDB, as store.js read
// them before main. The game opens its store with OpenBrowserRecordStore.
#pragma once

#include "platform/web/RecordStore.h"

namespace webstore {

std::unique_ptr<WebSettings> OpenBrowserRecordStore(engine::Log& log, std::string* message);

}  // namespace webstore
