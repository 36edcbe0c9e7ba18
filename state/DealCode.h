// Deal codes: a short code ("4F7K-2Q") that names one random level's board, so that any
// player can start the same deal again, on the desktop or in the browser.
//
// A code holds the difficulty, the level index in the random pool and a 16-bit deal seed,
// with four check bits, in six symbols of a 32-letter alphabet without I, L, O and U. Reading
// forgives what people do when they copy a code: small letters, I and L for 1, O for 0,
// spaces and dashes anywhere. The board seeds its own generator from the code's numbers
// (DealGeneratorSeed), and the engine's generator gives the same numbers on every target.
#pragma once

#include <cstdint>
#include <string>

struct Deal {
    int diff = 0;   // 0 Easy, 1 Hard
    int level = 0;  // index in the difficulty's random pool
    int seed = 0;   // 0 .. kDealSeeds - 1
};

inline constexpr int kDealSeeds = 1 << 16;
// Levels a code can name in each difficulty (the random pools are 260 and 400).
inline constexpr int kDealLevels = 1 << 9;

// The code of a deal; empty when a number is out of its range.
std::string EncodeDeal(const Deal& d);
// The deal of a code, or false with why a player's text is not one (a typo fails the check).
bool DecodeDeal(const std::string& text, Deal& out, std::string& why);
// What the board seeds its face generator with for a deal.
std::uint32_t DealGeneratorSeed(int diff, int level, int seed);
