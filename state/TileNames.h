// Tile names and tile characters, written and read back in one place.
//
// A live tile is the scene object "MJ:g:serial:type:X:Y:Z": its group slot, serial, type
// code and board cell. A tile being taken is renamed "Deaded<serial>" and the markers are
// "MJMask0" and "MJMask1", so a live tile is told by the ':' in third place. The tile
// string keeps one character per serial: '0' no tile, else 48 + the type code.
//
// The board's build names the tiles and fills the string, a tap and the focus list read
// names back, undo names a tile again, the saved game stores and checks the string, and
// the script runner reads tiles through the board. The board inherits these statics, so
// they read as MakeCube::TileName there.
#pragma once

#include <string>

struct TileNames {
    static constexpr const char* kTilePrefix = "MJ:";
    struct TileNameFields {
        int slot = 0, serial = 0, type = 0, x = 0, y = 0, z = 0;
    };
    static std::string TileName(int slot, int serial, int type, int x, int y, int z);
    // Fields 1-6 read as the level reader reads numbers (each character adds its code - 48,
    // wrapping), so only the board's own spelling gives its numbers back. False when the name
    // has fewer than seven ':'-separated fields; fields past the seventh and the prefix are
    // not looked at: a tap's name is checked against the tile it names.
    static bool ParseTileName(const std::string& name, TileNameFields& out);
    static bool IsTileName(const std::string& name);  // ':' third: a live tile

    // The tile string's characters.
    static constexpr char kNoTileChar = '0';
    // The character of a type code; a code that would not fit a character is no tile.
    static char TileChar(int type);
    // The type code a character stands for ('0' gives 0).
    static int CharType(char c);
};
