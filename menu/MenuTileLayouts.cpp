// The menu's tile arrangements, one layout record each; the menu shows record 1.
//
// Every row of a layer has the same width and every layer the same height, because the
// builder takes the grid's extent from the last row and layer it read. Record 1 is a low
// mound of four layers, 141 tiles: a wide oval, a smaller one, a bridge of half-step tiles
// and a single crown tile in the middle.
#include "menu/MenuAniProc.h"

const std::vector<std::string>& MenuTileLayouts() {
    static const std::vector<std::string> layouts = {
        // 0: a single pair, for a quick look.
        "##-+z",
        // 1: the mound.
        "   #########   -"
        "  ###########  -"
        " ############# -"
        "###############-"
        " ############# -"
        "  ###########  -"
        "   #########   -"
        "+"
        "               -"
        "    #######    -"
        "   #########   -"
        "   #########   -"
        "   #########   -"
        "    #######    -"
        "               -"
        "+"
        "               -"
        "               -"
        "     @@@@@@    -"
        "     @@@@@@    -"
        "     @@@@@@    -"
        "               -"
        "               -"
        "+"
        "               -"
        "               -"
        "               -"
        "       #       -"
        "               -"
        "               -"
        "               -"
        "+"
        "z",
    };
    return layouts;
}
