// Text for the UI canvas, without GL: fonts found at run time, glyphs rasterised on demand
// into a one-channel atlas, and UTF-8 layout (alignment, line breaks, word wrap).
//
// The renderer uploads the atlas when it changes. When the atlas is full it starts again
// empty and bumps its generation, so quads laid out before a reset must be drawn first.
#pragma once

#include "engine/UI.h"
#include "engine/ZeroCells.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// Decodes UTF-8; malformed, overlong or surrogate sequences become U+FFFD, never read past the end.
std::u32string DecodeUtf8(std::string_view s);

// Font files to try, best first: fonts shipped in the assets folder, then the system's
// Latin+CJK font, then DejaVu Sans.
std::vector<std::string> DefaultFontCandidates(const std::string& assetRoot);

class FontAtlas {
public:
    // The atlas starts at kStartSize (or atlasSize when smaller) and doubles up to atlasSize
    // when it fills; at atlasSize a full atlas starts again.
    static constexpr int kStartSize = 512;
    explicit FontAtlas(int atlasSize = 1024);
    ~FontAtlas();

    // Opens the first candidate that is a usable font as the primary face and the next
    // different one as the fallback for characters the primary lacks.
    bool Load(const std::vector<std::string>& candidates, std::string& error);
    bool loaded() const;
    const std::string& primaryFile() const { return primaryFile_; }

    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad relative to the pen, pixels, y up
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates (0..1, v down the bitmap)
        float advance = 0;
        int face = 0, index = 0;               // which font and glyph, for kerning
        bool empty = true;                      // nothing to draw (spaces)
    };
    // The glyph of a character at a pixel size (clamped to a sane range), rasterised on first use.
    const Glyph& GetGlyph(char32_t cp, int px, bool bold);
    // Pixels a bold glyph's strokes are widened by on each side.
    static int BoldGrow(char32_t cp, int rasterPx);
    float Kern(const Glyph& a, const Glyph& b, int px) const;
    float Ascent(int px) const;
    float LineHeight(int px) const;

    // The atlas bitmap (size² bytes of coverage) and the rows changed since ClearDirty. The
    // size changes only with the generation.
    int size() const { return size_; }
    const std::uint8_t* pixels() const { return pixels_.data(); }
    bool dirty() const { return dirtyY1_ > dirtyY0_; }
    int dirtyY0() const { return dirtyY0_; }
    int dirtyY1() const { return dirtyY1_; }
    void ClearDirty() { dirtyY0_ = dirtyY1_ = 0; }
    std::uint64_t generation() const { return generation_; }

    static int ClampPixelSize(float px);

private:
    struct Face;
    bool Place(int w, int h, int& x, int& y);
    void Reset();

    int size_, maxSize_;
    // Zero pages until glyphs land on them: a short English text keeps a few rows resident.
    ZeroCells<std::uint8_t> pixels_;
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
    int dirtyY0_ = 0, dirtyY1_ = 0;
    std::uint64_t generation_ = 0;
    std::vector<std::unique_ptr<Face>> faces_;
    std::string primaryFile_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
};

struct PlacedGlyph {
    float x0, y0, x1, y1;  // pixels, origin bottom left
    float u0, v0, u1, v1;
};

// Lays a text out in a rectangle: lines broken at '\n' and wrapped to the width (between
// words, or between CJK characters; a word longer than the line overflows it), each line
// aligned left, centred or right, the block centred vertically. Appends to out.
void LayoutText(FontAtlas& atlas, std::u32string_view text, float px, bool bold, engine::TextAlign align,
                const engine::Rect& rect, std::vector<PlacedGlyph>& out);

}  // namespace platform
