// A tile string that a game of a built-in level could have saved: every tile still there,
// and each group showing one face, so every face pairs up within its group.
#pragma once

#include "data/LevelReader.h"
#include "state/CrossScene.h"

#include <string>

inline std::string FullTiles(int diff, int random, int level, char face = '1') {
    std::string t(MakeCubeState::kTileSerials, '0');
    std::size_t serial = 0;
    for (int n : LevelReader::GroupTileCounts(diff, random, level))
        for (int k = 0; k < n && serial < t.size(); ++k) t[serial++] = face;
    return t;
}
