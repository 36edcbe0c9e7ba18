/*
 * Converts a tile's numbers to its scene-object name and back, and a type code to its
 * one-character form and back.
 */
#include "state/TileNames.h"

#include <cstdint>

namespace {

constexpr int kCharBase = 48;
constexpr int kFields = 7;

}  // namespace

std::string TileNames::TileName(int slot, int serial, int type, int x, int y, int z) {
    std::string s = kTilePrefix;
    for (int v : {slot, serial, type, x, y}) s += std::to_string(v) + ":";
    return s + std::to_string(z);
}

bool TileNames::ParseTileName(const std::string& name, TileNameFields& out) {
    // Unsigned arithmetic wraps, so a long or odd field gives a number instead of an overflow.
    std::uint32_t v[kFields] = {};
    int field = 0;
    for (char ch : name) {
        if (ch == ':') {
            // Leaves before v[7] could be written, which would be past the array.
            if (++field == kFields) break;
            continue;
        }
        v[field] = v[field] * 10u + (static_cast<std::uint32_t>(static_cast<unsigned char>(ch)) - 48u);
    }
    // field counts the colons, so six are enough. "MJ:2:14:5:3:4:0" gives slot 2, serial 14, type
    // 5 and cell 3, 4, 0.
    if (field < kFields - 1) return false;
    auto at = [&](int i) { return static_cast<int>(v[i]); };
    out = {at(1), at(2), at(3), at(4), at(5), at(6)};
    return true;
}

bool TileNames::IsTileName(const std::string& name) { return name.size() > 2 && name[2] == ':'; }

char TileNames::TileChar(int type) {
    // The highest code that fits is 79, giving character 127; 80 gives '0'.
    return type < 0 || type > 127 - kCharBase ? kNoTileChar : static_cast<char>(kCharBase + type);
}

// The cast keeps characters above 127 from turning negative where char is signed.
int TileNames::CharType(char c) { return static_cast<unsigned char>(c) - kCharBase; }
