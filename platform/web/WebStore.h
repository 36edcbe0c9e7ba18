// The browser's settings store, behind the engine's settings interface. This is the one
// place a browser store plugs in: OpenBrowserStore is all the main calls.
#pragma once

#include "engine/Services.h"
#include "engine/Settings.h"
#include "platform/web/RecordStore.h"
#include "platform/web/WebSettings.h"

#include <functional>
#include <memory>
#include <string>

namespace platform::web {

// The store the game keeps its settings and saved games in; message gets a line for the
// player's log when the saved copy could not be used, and opened what the menu must say.
// merge joins another tab's newer record with this page's changes.
std::unique_ptr<engine::SettingsStore> OpenBrowserStore(engine::Log& log, std::string* message, WebSettings::Merge merge,
                                                        webstore::Opened* opened);

// then runs after the store took up a record another tab wrote (the menu reads it again).
void OnStoreTakenUp(std::function<void()> then);

}  // namespace platform::web
