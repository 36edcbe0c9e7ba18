// Joining two copies of the settings store that parted from a common one: the browser game
// open in two tabs, each writing the whole store. What one side changed since the common copy
// is laid over what the other holds, key by key, so neither side's progress is lost.
//
// Where both sides changed a key, its meaning decides: the highest level opened, the best
// time, finishes counted on both sides; anything else takes this side's value (the later
// write). A saved-game slot moves whole: when both sides wrote a different game into the
// same slot, this side's game goes to a free slot, so both games are kept.
#pragma once

#include "engine/Settings.h"

#include <map>
#include <string>

namespace storemerge {

using Values = std::map<std::string, engine::MemorySettings::Value>;

// base: the copy both sides started from; mine: this side's copy now; theirs: the other's.
Values Merge(const Values& base, const Values& mine, const Values& theirs);

}  // namespace storemerge
