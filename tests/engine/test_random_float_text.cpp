// Numbers that must come out the same on every standard library (the desktop's libstdc++,
// the browser's libc++): the seeded generator's draws and float text both ways.
#include "engine/FloatText.h"
#include "engine/Services.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

namespace {

// Holds the generator and the float conversions to exact results, not tolerances. The draws in the
// replay test come from one Random in a fixed order, so adding, removing or moving a draw changes
// the numbers after it. ParseFloat and FormatFloat are first checked against tables, then joined
// in a round trip over bit patterns from a seeded Random, so a failing value comes up again on the
// next run.
TEST(RandomReplay, ASeedDrawsTheseNumbersEverywhere) {
    // Literal values: a seed must replay the same deal in a page and in a window.
    engine::Random r(20261225u);
    const std::vector<int> tiles = {105, 61, 29, 100, 79, 130, 101, 39};
    for (int expected : tiles) EXPECT_EQ(r.Range(0, 144), expected);
    for (int expected : {-1, 4, -2, 4}) EXPECT_EQ(r.Range(-5, 5), expected);
    for (int expected : {659391541, -382285390, 1024342458}) EXPECT_EQ(r.Range(INT_MIN, INT_MAX), expected);
    for (float expected : {0.64184159f, 0.891232073f, 0.812787533f, 0.0877071619f}) EXPECT_EQ(r.Range(0.0f, 1.0f), expected);
    for (float expected : {1.49401855f, 2.21154499f, 2.76182079f}) EXPECT_EQ(r.Range(-2.5f, 7.5f), expected);

    engine::Random again(1u);
    engine::Random reseeded(99u);
    reseeded.Seed(1u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(again.Range(0, 1000), reseeded.Range(0, 1000));
}

TEST(RandomReplay, DrawsStayInTheirRangeAndCoverIt) {
    engine::Random r(7u);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // The upper end is excluded for integers, giving the seven values -3 to 3 counted below.
        // For floats the check lets the upper end itself appear.
        int v = r.Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
        float f = r.Range(0.25f, 0.5f);
        ASSERT_GE(f, 0.25f);
        ASSERT_LE(f, 0.5f);
    }
    EXPECT_EQ(seen.size(), 7u) << "every value of a small range comes up";
    // Empty and reversed ranges give their lower end without drawing.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
    EXPECT_EQ(r.Range(1.5f, 1.5f), 1.5f);
    // The upper end is excluded, so this range at the limit of int holds a single value.
    EXPECT_EQ(r.Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
}

TEST(FloatText, ReadsWhatFromCharsReadsAndNothingElse) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    };
    // The whole text must be a number: spaces, a leading plus, a suffix or a half-written exponent
    // refuse it. Too large a number such as 1e99 is refused rather than read as infinity, though
    // infinity may be written out.
    const Case cases[] = {
        {"0", true, 0.0f},          {"1.5", true, 1.5f},       {"-0.25", true, -0.25f},
        {".5", true, 0.5f},         {"5.", true, 5.0f},        {"1e3", true, 1000.0f},
        {"2.5E-1", true, 0.25f},    {"1e+2", true, 100.0f},    {"-inf", true, -INFINITY},
        {"", false, 0},             {"+1", false, 0},          {" 1", false, 0},
        {"1 ", false, 0},           {"0x10", false, 0},        {"1e", false, 0},
        {"e5", false, 0},           {".", false, 0},           {"-", false, 0},
        {"1.2.3", false, 0},        {"1,5", false, 0},         {"1e99", false, 0},
        {"3f", false, 0},
    };
    for (const Case& c : cases) {
        // A value that no row expects, so a write on refusal is noticed.
        float v = 123.0f;
        EXPECT_EQ(engine::ParseFloat(c.text, v), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(v, c.ok ? c.value : 123.0f) << c.text << (c.ok ? "" : ": a refused text leaves the value alone");
    }
    // Kept out of the table because NaN is unequal to itself and would fail EXPECT_EQ.
    float n = 0.0f;
    EXPECT_TRUE(engine::ParseFloat("nan", n));
    EXPECT_TRUE(std::isnan(n));
}

TEST(FloatText, WritesTheShortestTextThatReadsBack) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {{0.0f, "0"},          {1.0f, "1"},          {0.1f, "0.1"},     {-2.5f, "-2.5"},
                          {1.0f / 3.0f, "0.33333334"}, {1e30f, "1e+30"}, {123456.0f, "123456"},
                          {16777216.0f, "16777216"},    {INFINITY, "inf"}, {-INFINITY, "-inf"}};
    for (const Case& c : cases) EXPECT_EQ(engine::FormatFloat(c.value), c.text);
    EXPECT_EQ(engine::FormatFloat(std::nanf("")), "nan");

    // Every text written reads back as the same bits.
    engine::Random r(3u);
    for (int i = 0; i < 5000; ++i) {
        // Drawing bits rather than values reaches tiny, huge and negative floats alike.
        std::uint32_t bits = static_cast<std::uint32_t>(r.Range(INT_MIN, INT_MAX));
        float v;
        std::memcpy(&v, &bits, sizeof v);
        // Infinity has its own rows above, and text cannot be relied on to keep the bits of a NaN.
        if (!std::isfinite(v)) continue;
        float back = 0.0f;
        std::string text = engine::FormatFloat(v);
        ASSERT_TRUE(engine::ParseFloat(text, back)) << text;
        // Compares bits because == would accept 0 for -0.
        ASSERT_EQ(std::memcmp(&back, &v, sizeof v), 0) << text;
    }
}

}  // namespace
