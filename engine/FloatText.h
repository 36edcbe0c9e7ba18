// Float <-> text the same way on every standard library: the browser's libc++ has no float
// std::to_chars/from_chars, so the game's own pair stands in for both, built on strtof and
// printf's %g (the game never changes the C locale, so '.' is the decimal point).
#pragma once

#include <string>
#include <string_view>

namespace engine {

// The whole of text as a decimal float: an optional '-', digits with an optional fraction
// and exponent, or "inf"/"nan" — what std::from_chars takes, no more (no leading blank or
// '+', no hex). False for anything else or a value out of float range.
bool ParseFloat(std::string_view text, float& out);

// The shortest text that reads back as exactly v ("0.1", "3", "1e+30", "-inf").
std::string FormatFloat(float v);

}  // namespace engine
