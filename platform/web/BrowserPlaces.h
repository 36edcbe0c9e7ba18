// The record store's places in a browser page: localStorage and IndexedDB, as store.js read
// them before main. The game opens its store with OpenBrowserRecordStore; a record another
// tab writes afterwards reaches it through store.js (the storage event, a BroadcastChannel,
// or IndexedDB itself at the next write) and is taken up.
#pragma once

#include "platform/web/RecordStore.h"

#include <functional>

namespace webstore {

std::unique_ptr<WebSettings> OpenBrowserRecordStore(engine::Log& log, std::string* message, WebSettings::Merge merge,
                                                    Opened* opened);

// Called after a record of another tab was taken up, so what is on screen can be read again.
void OnRecordTakenUp(std::function<void()> then);

}  // namespace webstore
