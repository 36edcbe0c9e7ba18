// What a browser test may ask the running game, as the page's functions
// Module._md_test_state(), _md_test_ui_centre(path), _md_test_free_pair() and
// _md_test_camera(): the cross-scene state, where a button is and where two matching free
// tiles are (in the canvas's CSS pixels), and where the play camera looks from how far.
// The test then taps there with a real finger. _md_test_texts() lists the texts on screen
// with their boxes. _md_test_set_int/_md_test_get_int reach the
// settings store as the game does, for measuring what survives a killed browser.
#pragma once

#include "engine/World.h"

namespace platform::web {

void InstallTestHooks(engine::World& w);

}  // namespace platform::web
