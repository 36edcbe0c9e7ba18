// The page's advert bridge: the game's advert orchestration calls window.MahjongDriftAds
// (request, show, hide) and a publisher's code answers through MahjongDriftAds.emit. With
// nothing wired the stand-in runs unseen, with the desktop's log lines.
#pragma once

#include "engine/World.h"

namespace platform::web {

// Before the game's scenes start: when the page has wired the bridge, takes its advert unit
// ids and puts the network behind the advert surface. True when wired.
bool WireAdBridge(engine::World& w);

}  // namespace platform::web
