// Deal codes: every deal reads back as itself, a copied code is forgiven its spelling, and
// a mistyped one is refused rather than starting some other board.
#include "state/DealCode.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Two difficulties, five levels and five seeds give 50 deals, taking in both ends of the level and
// seed ranges. The set spans them all, so two deals sharing one code fail at the insert.
TEST(DealCode, EveryDealReadsBackAsItself) {
    std::set<std::string> seen;
    for (int diff = 0; diff < 2; ++diff)
        for (int level : {0, 1, 259, 399, kDealLevels - 1})
            for (int seed : {0, 1, 2, 12345, kDealSeeds - 1}) {
                const std::string code = EncodeDeal({diff, level, seed});
                // Asserted, not just expected, because the next line indexes the fifth character:
                // four symbols, a hyphen, then two more.
                ASSERT_EQ(code.size(), 7u);
                EXPECT_EQ(code[4], '-');
                EXPECT_TRUE(seen.insert(code).second) << code;
                Deal d;
                std::string why;
                ASSERT_TRUE(DecodeDeal(code, d, why)) << code << ": " << why;
                EXPECT_EQ(d.diff, diff);
                EXPECT_EQ(d.level, level);
                EXPECT_EQ(d.seed, seed);
            }
}

TEST(DealCode, NumbersOutOfRangeHaveNoCode) {
    // Each deal has one number just outside its range. Levels and seeds count from 0, so
    // kDealLevels and kDealSeeds are themselves the first values refused.
    for (Deal d : {Deal{2, 0, 0}, Deal{-1, 0, 0}, Deal{0, kDealLevels, 0}, Deal{0, -1, 0}, Deal{0, 0, kDealSeeds}})
        EXPECT_EQ(EncodeDeal(d), "");
}

TEST(DealCode, ACopiedCodeIsForgivenItsSpelling) {
    const std::string code = EncodeDeal({1, 123, 4567});
    std::string lower, spaced = " ";
    for (char c : code) {
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        // The hyphen is dropped here, so this spelling also shows that a code reads without it.
        if (c != '-') spaced += std::string(1, c) + " ";
    }
    for (const std::string& text : {lower, spaced, code + "\n"}) {
        Deal d;
        std::string why;
        ASSERT_TRUE(DecodeDeal(text, d, why)) << text;
        EXPECT_EQ(d.level, 123);
        EXPECT_EQ(d.seed, 4567);
    }
    // O reads as 0, I and L as 1: a code that holds both digits, written with the letters.
    for (int seed = 0; seed < kDealSeeds; ++seed) {
        // Which seeds give both digits depends on the encoding, so the loop searches for one. The
        // first match settles the test and returns; FAIL is reached only when no seed matches.
        const std::string c = EncodeDeal({0, 7, seed});
        if (c.find('0') == std::string::npos || c.find('1') == std::string::npos) continue;
        std::string letters = c;
        for (char& ch : letters) ch = ch == '0' ? 'O' : ch == '1' ? (seed % 2 ? 'I' : 'l') : ch;
        Deal d;
        std::string why;
        ASSERT_TRUE(DecodeDeal(letters, d, why)) << letters;
        EXPECT_EQ(d.seed, seed);
        return;
    }
    FAIL() << "no code with both 0 and 1";
}

TEST(DealCode, AMistypedCodeIsRefused) {
    const std::string code = EncodeDeal({0, 42, 999});
    int refused = 0, tried = 0;
    // Every one-symbol change of the code.
    const std::string alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    // Six symbols with 31 replacements each make 186 typos. The bound below then needs at least
    // 159 refusals, while fifteen in sixteen would be about 174.
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] == '-') continue;
        for (char c : alphabet) {
            if (c == code[i]) continue;
            std::string typo = code;
            typo[i] = c;
            Deal d;
            std::string why;
            ++tried;
            if (!DecodeDeal(typo, d, why)) ++refused;
        }
    }
    // Four check bits turn away fifteen typos in sixteen.
    EXPECT_GT(refused * 100, tried * 85) << refused << " of " << tried;
    // In turn: empty, one symbol short, one too long, then two of the right length ending in a
    // character outside the alphabet above.
    for (const char* text : {"", "4F7K-2", "4F7K-2QQ", "4F7K-2U", "4F7K-2!"}) {
        Deal d;
        std::string why;
        EXPECT_FALSE(DecodeDeal(text, d, why)) << text;
        EXPECT_FALSE(why.empty());
    }
}

TEST(DealCode, TheGeneratorSeedDiffersByLevelAndDifficulty) {
    // Each unequal check changes one argument; the last repeats all three, so the seed must depend
    // on nothing else that varies between calls.
    const std::uint32_t s = DealGeneratorSeed(0, 10, 77);
    EXPECT_NE(s, DealGeneratorSeed(1, 10, 77));
    EXPECT_NE(s, DealGeneratorSeed(0, 11, 77));
    EXPECT_NE(s, DealGeneratorSeed(0, 10, 78));
    EXPECT_EQ(s, DealGeneratorSeed(0, 10, 77));
}

}  // namespace
