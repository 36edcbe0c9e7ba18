// Text without GL: UTF-8 decoding and the layout of glyphs in a rectangle.
#include "platform/Font.h"

#include <gtest/gtest.h>

#include <algorithm>

using platform::DecodeUtf8;
using platform::FontAtlas;
using platform::LayoutText;
using platform::PlacedGlyph;

// Checks UTF-8 decoding, the layout of glyphs into a rectangle, the growth and restarting of the
// glyph atlas, and the widening of bold glyphs. The layout tests decode a string, lay it out
// through a shared fixture and compare the box around the placed glyphs with the rectangle asked
// for. That box covers drawn glyphs, so positions are compared with a few pixels of slack and line
// counts are inferred from height ratios. The fixture skips its tests where no font loads, while
// the decoding and bold tests need no font.
TEST(Utf8, DecodesAndReplacesWhatIsMalformed) {
    // A malformed sequence gives one U+FFFD, not one for each byte: ED A0 80 would be U+D800 and
    // F4 90 80 80 would be U+110000, and each comes out as a single replacement. A byte that
    // cannot continue a sequence is kept, so E9 followed by 'A' gives U+FFFD and then 'A'.
    struct Case {
        const char* name;
        std::string in;
        std::u32string out;
    } cases[] = {
        {"ascii", "Easy: 3", U"Easy: 3"},
        {"two, three and four bytes", "\xC3\xBC\xE9\xBA\xBB\xF0\x9F\x80\x84", U"\u00FC\u9EBB\U0001F004"},
        {"cut at the end", "ab\xE9\xBA", U"ab\uFFFD"},
        {"stray continuation", "\x80x", U"\uFFFDx"},
        {"overlong", "\xC0\xAF", U"\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD"},
        {"broken in the middle", "\xE9" "A", U"\uFFFDA"},
        {"past the last code point", "\xF4\x90\x80\x80", U"\uFFFD"},
    };
    for (auto& c : cases) EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.name;
}

class Layout : public ::testing::Test {
protected:
    FontAtlas atlas{512};
    void SetUp() override {
        std::string err;
        // A skip raised in SetUp also keeps the test body from running, so the bodies may assume
        // that the default candidates hold a loadable font.
        if (!atlas.Load(platform::DefaultFontCandidates(""), err)) GTEST_SKIP() << err;
    }
    std::vector<PlacedGlyph> Lay(const char* text, engine::TextAlign a, engine::Rect r, float px = 20) {
        std::vector<PlacedGlyph> out;
        LayoutText(atlas, DecodeUtf8(text), px, false, a, r, out);
        return out;
    }
    // The extremes start inverted so that the first glyph replaces all four. An empty list leaves
    // them as they are: x is 1e9 and w is -2e9.
    static engine::Rect Bounds(const std::vector<PlacedGlyph>& g) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (auto& q : g) {
            x0 = std::min(x0, q.x0);
            y0 = std::min(y0, q.y0);
            x1 = std::max(x1, q.x1);
            y1 = std::max(y1, q.y1);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

TEST_F(Layout, AlignsWithinTheRectangleAndCentresVertically) {
    engine::Rect r{100, 50, 300, 60};
    auto left = Bounds(Lay("HINT", engine::TextAlign::Left, r));
    auto centre = Bounds(Lay("HINT", engine::TextAlign::Center, r));
    auto right = Bounds(Lay("HINT", engine::TextAlign::Right, r));
    EXPECT_NEAR(left.x, r.x, 4);
    // The middle is expected at 100 + 300 / 2 = 250, and the vertical middle below at 50 + 60 / 2
    // = 80.
    EXPECT_NEAR(centre.x + centre.w / 2, r.x + r.w / 2, 3);
    EXPECT_NEAR(right.x + right.w, r.x + r.w, 4);
    EXPECT_NEAR(centre.y + centre.h / 2, r.y + r.h / 2, 4);
    EXPECT_EQ(Lay("H I N T", engine::TextAlign::Left, r).size(), 4u) << "spaces draw nothing";
}

TEST_F(Layout, BreaksAtNewlinesAndWrapsToTheWidth) {
    engine::Rect wide{0, 0, 1000, 200};
    auto one = Bounds(Lay("tiles left", engine::TextAlign::Left, wide));
    auto two = Bounds(Lay("tiles\nleft", engine::TextAlign::Left, wide));
    // A single line would give a ratio of 1, so 1.6 can be reached only if the newline adds a
    // line.
    EXPECT_GT(two.h, one.h * 1.6f);
    engine::Rect narrow{0, 0, 70, 200};
    auto wrapped = Lay("tiles left here", engine::TextAlign::Left, narrow);
    auto wb = Bounds(wrapped);
    EXPECT_LE(wb.x + wb.w, narrow.w + 2) << "words wrapped inside the width";
    EXPECT_GT(wb.h, one.h * 2.2f) << "three lines";
    // The box is narrower than the first word, and the newline already makes two lines. A cut word
    // would add a third and exceed 1.2 times the two-line height.
    auto word = Bounds(Lay("Aquarium\nFish", engine::TextAlign::Center, {0, 0, 40, 200}));
    EXPECT_LT(word.h, two.h * 1.2f) << "a word longer than the line is not cut in two";
    // Shows that the word really overflows its box; otherwise the height check above would prove
    // nothing.
    EXPECT_GT(word.w, 40);
    // Six ideographs with no space between them, so the width can be kept only by breaking inside
    // the run.
    auto cjk = Bounds(Lay("\xE9\xBA\xBB\xE5\xB0\x86\xE9\xBA\xBB\xE5\xB0\x86\xE9\xBA\xBB\xE5\xB0\x86", engine::TextAlign::Left,
                          {0, 0, 45, 200}));
    EXPECT_LE(cjk.w, 47) << "CJK breaks between characters";
    // Korean breaks between words: "패를 모두" in a box narrower than the two words.
    const auto hangul = Lay("\xED\x8C\xA8\xEB\xA5\xBC \xEB\xAA\xA8\xEB\x91\x90", engine::TextAlign::Left, {0, 0, 1000, 200});
    const float twoWords = Bounds(hangul).w;
    // Three quarters of the full width is too little for both words but enough for either one.
    auto wrappedKo = Lay("\xED\x8C\xA8\xEB\xA5\xBC \xEB\xAA\xA8\xEB\x91\x90", engine::TextAlign::Left,
                         {0, 0, twoWords * 0.75f, 200});
    EXPECT_EQ(wrappedKo.size(), hangul.size());
    EXPECT_GT(Bounds(wrappedKo).h, Bounds(hangul).h * 1.6f) << "two lines";
    // One word takes about half of the full width, so 0.6 leaves no room for a word and a syllable
    // of the next.
    EXPECT_LE(Bounds(wrappedKo).w, twoWords * 0.6f) << "each line a whole word";
}

// A soft hyphen is unseen where the word fits, and breaks a long word with a hyphen where
// it does not.
TEST_F(Layout, ASoftHyphenBreaksALongWordWithAHyphenOnlyWhereItMust) {
    // C2 AD is the soft hyphen U+00AD, so the word may break after "Sugge" or after "ri". Unbroken
    // it draws 12 glyphs, and broken once it draws 13.
    const char* word = "Sugge\xC2\xADri\xC2\xADmento";
    const auto whole = Lay(word, engine::TextAlign::Left, {0, 0, 1000, 200});
    EXPECT_EQ(whole.size(), Lay("Suggerimento", engine::TextAlign::Left, {0, 0, 1000, 200}).size()) << "no hyphen drawn";
    const float wide = Bounds(whole).w;
    const engine::Rect narrow{0, 0, wide * 0.75f, 200};
    const auto broken = Lay(word, engine::TextAlign::Left, narrow);
    EXPECT_EQ(broken.size(), whole.size() + 1) << "one hyphen, at the break";
    EXPECT_LE(Bounds(broken).x + Bounds(broken).w, narrow.w + 2) << "inside the width";
    EXPECT_GT(Bounds(broken).h, Bounds(whole).h * 1.6f) << "two lines";
}

TEST_F(Layout, TheAtlasStartsSmallAndGrowsToItsLargestSizeBeforeStartingAgain) {
    // Hides the fixture's atlas, whose limit is 512, because this test needs room to grow to 1024.
    FontAtlas atlas(1024);
    std::string err;
    ASSERT_TRUE(atlas.Load(platform::DefaultFontCandidates(""), err));
    EXPECT_EQ(atlas.size(), FontAtlas::kStartSize);
    // Large CJK glyphs until the start size is full.
    char32_t cp = 0x4E00;
    auto before = atlas.generation();
    while (atlas.generation() == before && cp < 0x4F00) atlas.GetGlyph(cp++, 90, false);
    // The loop gives up after 256 code points, so an atlas that never fills fails here instead of
    // looping on.
    ASSERT_GT(atlas.generation(), before) << "the start size never filled";
    EXPECT_EQ(atlas.size(), 1024);
    const FontAtlas::Glyph& g = atlas.GetGlyph(0x4E00, 90, false);
    EXPECT_FALSE(g.empty);
    EXPECT_LE(g.u1, 0.5f) << "placed again, in the larger bitmap";
}

TEST_F(Layout, AFullAtlasStartsAgainAndTheTextStillComesOut) {
    // Too small for eight letters at 30 pixels, so the atlas has to start again in the middle of
    // one layout call.
    FontAtlas small(64);
    std::string err;
    ASSERT_TRUE(small.Load(platform::DefaultFontCandidates(""), err));
    auto before = small.generation();
    std::vector<PlacedGlyph> out;
    LayoutText(small, DecodeUtf8("ABCDEFGH"), 30, true, engine::TextAlign::Left, {0, 0, 1000, 50}, out);
    EXPECT_GT(small.generation(), before);
    EXPECT_FALSE(out.empty());
    for (auto& g : out) {
        EXPECT_GE(g.u0, 0.0f);
        EXPECT_LE(g.u1, 1.0f);
        EXPECT_LE(g.v1, 1.0f);
    }
}

TEST(BoldGlyphs, CaptionSizedIdeographsKeepTheirStrokes) {
    struct Case {
        char32_t cp;
        int px, grow;
    } cases[] = {
        {U'A', 15, 1},  {U'A', 44, 2},   // Latin: at least a pixel, more when large
        {U'麻', 15, 0}, {U'麻', 39, 0},  // a caption's ideograph stays as drawn
        {U'麻', 44, 1}, {U'开', 96, 2},  // a title's is made bold
        {U'ア', 20, 0}, {U'：', 20, 0},  // kana and full-width punctuation too
    };
    // The ideograph rows put the change from no growth to one pixel above 39 and no higher than
    // 44.
    for (const auto& c : cases)
        EXPECT_EQ(FontAtlas::BoldGrow(c.cp, c.px), c.grow) << static_cast<unsigned>(c.cp) << " at " << c.px;
}
