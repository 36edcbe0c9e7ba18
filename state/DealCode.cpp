#include "state/DealCode.h"

namespace {

constexpr const char* kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int kSymbols = 6;
constexpr std::uint32_t kBits = 30, kMask = (1u << kBits) - 1u;
// An odd multiplier and its inverse modulo 2^30: neighbouring seeds get unlike codes.
constexpr std::uint32_t kMul = 0x2545F491u & kMask, kMulInverse = [] {
    std::uint32_t x = kMul;  // Newton's iteration doubles the correct low bits each step
    for (int i = 0; i < 5; ++i) x *= 2u - kMul * x;
    return x & kMask;
}();

std::uint32_t Check(std::uint32_t payload) {
    std::uint32_t h = payload * 0x9E3779B1u;
    return (h >> 28) & 0xFu;
}

// A bijection of 30-bit numbers; the shift of half the width is its own inverse, and the
// constant keeps the first deal from reading "0000-00".
constexpr std::uint32_t kFlip = 0x1B5A6C93u & kMask;
std::uint32_t Mix(std::uint32_t x) {
    x = ((x ^ kFlip) * kMul) & kMask;
    return x ^ (x >> 15);
}
std::uint32_t Unmix(std::uint32_t x) {
    x ^= x >> 15;
    return ((x * kMulInverse) & kMask) ^ kFlip;
}

int SymbolValue(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'I' || c == 'L') c = '1';
    if (c == 'O') c = '0';
    for (int i = 0; i < 32; ++i)
        if (kAlphabet[i] == c) return i;
    return -1;
}

}  // namespace

std::string EncodeDeal(const Deal& d) {
    if (d.diff < 0 || d.diff > 1 || d.level < 0 || d.level >= kDealLevels || d.seed < 0 || d.seed >= kDealSeeds)
        return "";
    const std::uint32_t payload = static_cast<std::uint32_t>(d.diff) << 25 | static_cast<std::uint32_t>(d.level) << 16 |
                                  static_cast<std::uint32_t>(d.seed);
    std::uint32_t v = Mix(payload << 4 | Check(payload));
    std::string code(kSymbols, '0');
    for (int i = kSymbols - 1; i >= 0; --i, v >>= 5) code[static_cast<std::size_t>(i)] = kAlphabet[v & 31u];
    return code.substr(0, 4) + "-" + code.substr(4);
}

bool DecodeDeal(const std::string& text, Deal& out, std::string& why) {
    std::uint32_t v = 0;
    int symbols = 0;
    for (char c : text) {
        if (c == '-' || c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        const int s = SymbolValue(c);
        if (s < 0) {
            why = "not a deal code";
            return false;
        }
        if (++symbols > kSymbols) break;
        v = v << 5 | static_cast<std::uint32_t>(s);
    }
    if (symbols != kSymbols) {
        why = symbols < kSymbols ? "too short for a deal code" : "too long for a deal code";
        return false;
    }
    v = Unmix(v);
    const std::uint32_t payload = v >> 4;
    if ((v & 0xFu) != Check(payload)) {
        why = "not a deal code (check the letters)";
        return false;
    }
    out.diff = static_cast<int>(payload >> 25);
    out.level = static_cast<int>(payload >> 16 & 0x1FFu);
    out.seed = static_cast<int>(payload & 0xFFFFu);
    return true;
}

std::uint32_t DealGeneratorSeed(int diff, int level, int seed) {
    // The level and difficulty take part, so one seed deals unlike boards on unlike levels.
    std::uint32_t x = static_cast<std::uint32_t>(seed) ^ static_cast<std::uint32_t>(level) << 16 ^
                      static_cast<std::uint32_t>(diff) << 28;
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}
