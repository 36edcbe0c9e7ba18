#include "platform/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#if (defined(__unix__) || defined(__APPLE__)) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define MD_FONT_MMAP 1
#endif

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// Glyphs above this size are rasterised at it and scaled: big titles stay cheap in the atlas.
constexpr int kMaxRasterPx = 160;

// Chinese and Japanese lines may break between any two characters. Korean is written with
// spaces between words and breaks there, as Latin does: its syllables are not counted here.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

}  // namespace

// One slot per byte is enough, as each character or replacement uses up at least one. The lead
// byte gives the length and the smallest code point that length may hold; continuation bytes add
// six bits each. E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0, n = s.size();
    while (i < n) {
        auto b0 = static_cast<unsigned char>(s[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        int len = 0;
        char32_t cp = 0, minCp = 0;
        if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; minCp = 0x80; }
        else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; minCp = 0x800; }
        else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; minCp = 0x10000; }
        // A stray continuation byte (80 to BF) or a lead byte from F8 up gives no length; it costs
        // one replacement and one byte.
        if (len == 0) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        int k = 1;
        for (; k < len && i + static_cast<std::size_t>(k) < n; ++k) {
            auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80) break;
            cp = (cp << 6) | (b & 0x3F);
        }
        // C0 80 decodes to 0, below the 0x80 that two bytes must reach, so it is refused as
        // overlong; k is 2 there and both bytes go with one replacement. In E2 41 k stays 1, so
        // the A after the broken lead is kept.
        if (k < len || cp < minCp || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            i += static_cast<std::size_t>(std::max(1, k));  // resume at the byte that broke the sequence
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

std::vector<std::string> DefaultFontCandidates(const std::string& assetRoot) {
    std::vector<std::string> out;
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!assetRoot.empty()) {
        fs::path dir = fs::path(assetRoot) / "fonts";
        std::vector<std::string> shipped;
        if (fs::is_directory(dir, ec))
            for (auto& e : fs::directory_iterator(dir, ec)) {
                auto ext = e.path().extension().string();
                if (ext == ".ttf" || ext == ".ttc" || ext == ".otf") shipped.push_back(e.path().string());
            }
        // Directory iteration has no defined order, so the names are sorted to make the choice of
        // primary and fallback face the same on every run.
        std::sort(shipped.begin(), shipped.end());
        out.insert(out.end(), shipped.begin(), shipped.end());
    }
    for (const char* f : {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
                          "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"})
        out.push_back(f);
    return out;
}

// A font file's bytes. Mapped read-only where the system can: only the tables and glyphs
// actually used become resident (a CJK collection is several megabytes, mostly never read),
// and those pages are the file's, not the heap's.
class FontBytes {
public:
    FontBytes() = default;
    FontBytes(const FontBytes&) = delete;
    FontBytes& operator=(const FontBytes&) = delete;
    ~FontBytes() {
#ifdef MD_FONT_MMAP
        if (mapped_) munmap(mapped_, size_);
#endif
    }

    // False when the file cannot be read or its size is not that of a plausible font.
    bool Open(const std::string& file) {
#ifdef MD_FONT_MMAP
        int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);  // a FIFO must not hang the start
        if (fd >= 0) {
            struct stat st{};
            bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && Plausible(st.st_size);
            void* m = ok ? mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
            close(fd);
            if (!ok) return false;
            if (m != MAP_FAILED) {
                mapped_ = m;
                size_ = static_cast<std::size_t>(st.st_size);
                return true;
            }
        }
#endif
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        if (!in) return false;
        std::streamoff len = in.tellg();
        if (!Plausible(len)) return false;
        copy_.resize(static_cast<std::size_t>(len));
        in.seekg(0);
        if (!in.read(reinterpret_cast<char*>(copy_.data()), len)) return false;
        size_ = copy_.size();
        return true;
    }
    const unsigned char* data() const { return mapped_ ? static_cast<const unsigned char*>(mapped_) : copy_.data(); }
    std::size_t size() const { return size_; }

private:
    // 12 bytes is the header that starts a TrueType or OpenType file, and the upper bound is 64
    // MiB. A negative length from a failed tellg is refused as well.
    static bool Plausible(long long len) { return len >= 12 && len <= (64LL << 20); }
    void* mapped_ = nullptr;
    std::vector<unsigned char> copy_;
    std::size_t size_ = 0;
};

// An open font. info points into the bytes of data, so the two have to live together, and faces
// are held by unique_ptr so that neither moves when the list grows. The metrics are in font units;
// ScaleFor turns them into pixels by mapping the em square to px.
struct FontAtlas::Face {
    FontBytes data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    float ScaleFor(float px) const { return stbtt_ScaleForMappingEmToPixels(&info, px); }
};

FontAtlas::FontAtlas(int atlasSize)
    : size_(std::clamp(std::min(atlasSize, kStartSize), 64, 4096)), maxSize_(std::clamp(atlasSize, 64, 4096)) {
    pixels_.Allocate(static_cast<std::size_t>(size_) * static_cast<std::size_t>(size_));
}

FontAtlas::~FontAtlas() = default;

bool FontAtlas::loaded() const { return !faces_.empty(); }

// Keeps the first two candidates that parse and passes over the others silently; error is set when
// none is left. The old faces are dropped first, so a failed call leaves no font loaded.
bool FontAtlas::Load(const std::vector<std::string>& candidates, std::string& error) {
    faces_.clear();
    glyphs_.clear();
    primaryFile_.clear();
    std::string firstFile;
    for (auto& file : candidates) {
        if (faces_.size() >= 2) break;
        if (file == firstFile) continue;
        auto face = std::make_unique<Face>();
        if (!face->data.Open(file)) continue;
        // A collection (.ttc) holds several fonts: InitFont wants the byte offset of one.
        int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
        if (offset < 0 || static_cast<std::size_t>(offset) >= face->data.size()) continue;
        if (!stbtt_InitFont(&face->info, face->data.data(), offset)) continue;
        stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
        if (face->ascent - face->descent <= 0) continue;
        if (faces_.empty()) { firstFile = file; primaryFile_ = file; }
        faces_.push_back(std::move(face));
    }
    if (faces_.empty()) {
        error = "no usable font found (tried " + std::to_string(candidates.size()) + " files)";
        return false;
    }
    Reset();
    return true;
}

int FontAtlas::ClampPixelSize(float px) {
    // Written as a negation so that NaN takes this branch too; otherwise it would pass through
    // clamp into lround.
    if (!(px > 0.0f)) return 4;
    return static_cast<int>(std::lround(std::clamp(px, 4.0f, 512.0f)));
}

float FontAtlas::Ascent(int px) const {
    if (faces_.empty()) return static_cast<float>(px) * 0.8f;
    auto& f = *faces_[0];
    return static_cast<float>(f.ascent) * f.ScaleFor(static_cast<float>(px));
}

float FontAtlas::LineHeight(int px) const {
    if (faces_.empty()) return static_cast<float>(px) * 1.2f;
    auto& f = *faces_[0];
    return static_cast<float>(f.ascent - f.descent + f.lineGap) * f.ScaleFor(static_cast<float>(px));
}

float FontAtlas::Kern(const Glyph& a, const Glyph& b, int px) const {
    // Kerning pairs belong to one font: glyph indices of two faces have nothing to do with each
    // other, so a primary glyph beside a fallback one gets none.
    if (a.face != b.face || a.face < 0 || static_cast<std::size_t>(a.face) >= faces_.size()) return 0.0f;
    auto& f = *faces_[static_cast<std::size_t>(a.face)];
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&f.info, a.index, b.index)) * f.ScaleFor(static_cast<float>(px));
}

// Empties the atlas at the current size_, which GetGlyph may just have raised. The new generation
// tells users that old coordinates are void, and marking all rows dirty makes the next upload
// cover the cleared ones too.
void FontAtlas::Reset() {
    pixels_.Allocate(static_cast<std::size_t>(size_) * static_cast<std::size_t>(size_));
    glyphs_.clear();
    shelfX_ = shelfY_ = 1;
    shelfH_ = 0;
    ++generation_;
    dirtyY0_ = 0;
    dirtyY1_ = size_;
}

// Shelf packing: glyphs go left to right, and one that does not fit opens a new shelf below the
// tallest of the current one. A blank texel between them keeps linear filtering from pulling in a
// neighbour. In an atlas of 64, two 30-wide glyphs land at x 1 and 32, and a third starts the next
// shelf.
bool FontAtlas::Place(int w, int h, int& x, int& y) {
    if (w + 2 > size_ || h + 2 > size_) return false;
    if (shelfX_ + w + 1 > size_) {
        shelfY_ += shelfH_ + 1;
        shelfX_ = 1;
        shelfH_ = 0;
    }
    if (shelfY_ + h + 1 > size_) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

int FontAtlas::BoldGrow(char32_t cp, int rasterPx) {
    // Ideographs and kana pack many strokes into one em: widened by even one pixel at a
    // caption's size their counters fill in and they read as blobs. They are made bold only
    // where a pixel is a small part of a stroke.
    const bool dense = (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
                       (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF);
    if (dense) return rasterPx / 40;
    return std::max(1, rasterPx / 22);
}

const FontAtlas::Glyph& FontAtlas::GetGlyph(char32_t cp, int px, bool bold) {
    px = std::clamp(px, 4, 512);
    if (cp > 0x10FFFF) cp = kReplacement;
    std::uint64_t key = static_cast<std::uint64_t>(cp) | (static_cast<std::uint64_t>(px) << 21) |
                        (static_cast<std::uint64_t>(bold ? 1 : 0) << 31);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    Glyph g;
    if (faces_.empty()) return glyphs_[key] = g;
    // The primary face unless it lacks the character and the fallback has it.
    int faceIdx = 0, index = stbtt_FindGlyphIndex(&faces_[0]->info, static_cast<int>(cp));
    if (index == 0 && faces_.size() > 1) {
        int alt = stbtt_FindGlyphIndex(&faces_[1]->info, static_cast<int>(cp));
        if (alt != 0) { faceIdx = 1; index = alt; }
    }
    auto& face = *faces_[static_cast<std::size_t>(faceIdx)];
    int rasterPx = std::min(px, kMaxRasterPx);
    float up = static_cast<float>(px) / static_cast<float>(rasterPx);
    float scale = face.ScaleFor(static_cast<float>(rasterPx));
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&face.info, index, &adv, &lsb);
    int grow = bold ? BoldGrow(cp, rasterPx) : 0;
    g.face = faceIdx;
    g.index = index;
    g.advance = (static_cast<float>(adv) * scale + static_cast<float>(grow)) * up;

    int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
    stbtt_GetGlyphBitmapBox(&face.info, index, scale, scale, &ix0, &iy0, &ix1, &iy1);
    int bw = ix1 - ix0, bh = iy1 - iy0;
    if (bw <= 0 || bh <= 0 || bw > 4 * kMaxRasterPx || bh > 4 * kMaxRasterPx) return glyphs_[key] = g;

    int w = bw + 2 * grow, h = bh + 2 * grow, x = 0, y = 0;
    if (!Place(w, h, x, y)) {
        // Full: grow while it may, else start again. Either way callers notice the new
        // generation and redo their layout. Most screens never need more than the start:
        // a driver keeps the whole texture, used or not.
        if (size_ < maxSize_) size_ = std::min(size_ * 2, maxSize_);
        Reset();
        if (!Place(w, h, x, y)) return glyphs_[key] = g;
    }
    std::vector<std::uint8_t> bmp(static_cast<std::size_t>(bw) * static_cast<std::size_t>(bh));
    stbtt_MakeGlyphBitmap(&face.info, bmp.data(), bw, bh, bw, scale, scale, index);
    auto at = [&](int cx, int cy) -> std::uint8_t& {
        return pixels_.data()[static_cast<std::size_t>(y + cy) * static_cast<std::size_t>(size_) + static_cast<std::size_t>(x + cx)];
    };
    for (int r = 0; r < bh; ++r)
        for (int c = 0; c < bw; ++c) at(c + grow, r + grow) = bmp[static_cast<std::size_t>(r) * bw + c];
    if (grow > 0) {
        // Bold: widen the strokes with a small max filter (horizontal, then vertical).
        std::vector<std::uint8_t> tmp(static_cast<std::size_t>(w) * h, 0);
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                std::uint8_t m = 0;
                for (int d = -grow; d <= grow; ++d)
                    if (c + d >= 0 && c + d < w) m = std::max(m, at(c + d, r));
                tmp[static_cast<std::size_t>(r) * w + c] = m;
            }
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                std::uint8_t m = 0;
                for (int d = -grow; d <= grow; ++d)
                    if (r + d >= 0 && r + d < h) m = std::max(m, tmp[static_cast<std::size_t>(r + d) * w + c]);
                at(c, r) = m;
            }
    }
    if (dirtyY1_ <= dirtyY0_) { dirtyY0_ = y; dirtyY1_ = y + h; }
    else { dirtyY0_ = std::min(dirtyY0_, y); dirtyY1_ = std::max(dirtyY1_, y + h); }

    float fs = static_cast<float>(size_);
    g.empty = false;
    g.x0 = static_cast<float>(ix0 - grow) * up;
    g.x1 = static_cast<float>(ix1 + grow) * up;
    g.y0 = static_cast<float>(-iy1 - grow) * up;  // bitmap boxes are y down; quads are y up
    g.y1 = static_cast<float>(-iy0 + grow) * up;
    g.u0 = static_cast<float>(x) / fs;
    g.u1 = static_cast<float>(x + w) / fs;
    g.v0 = static_cast<float>(y) / fs;
    g.v1 = static_cast<float>(y + h) / fs;
    return glyphs_[key] = g;
}

namespace {

struct Line {
    std::size_t begin, end;  // indices into the text
    float width;
};

}  // namespace

void LayoutText(FontAtlas& atlas, std::u32string_view text, float fpx, bool bold, engine::TextAlign align,
                const engine::Rect& rect, std::vector<PlacedGlyph>& out) {
    if (text.empty() || !atlas.loaded()) return;
    int px = FontAtlas::ClampPixelSize(fpx);
    std::size_t outStart = out.size();
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::uint64_t gen = atlas.generation();
        out.resize(outStart);
        // Advances first, then lines: wrap at the last space that fits, between CJK characters,
        // or at a soft hyphen (U+00AD), which takes no room and shows as a hyphen only where
        // a line breaks at it: a long word in a narrow button ("Sugge\u00adri\u00admento").
        constexpr char32_t kSoftHyphen = 0xAD;
        std::vector<FontAtlas::Glyph> gl;
        gl.reserve(text.size());
        for (char32_t c : text) gl.push_back(atlas.GetGlyph(c == '\n' ? U' ' : c == kSoftHyphen ? U'-' : c, px, bold));
        auto advanceAt = [&](std::size_t i) {
            if (text[i] == kSoftHyphen) return 0.0f;
            float a = gl[i].advance;
            if (i + 1 < text.size() && text[i + 1] != '\n') a += atlas.Kern(gl[i], gl[i + 1], px);
            return a;
        };
        std::vector<Line> lines;
        float maxW = rect.w > 1.0f ? rect.w : 1e30f;
        std::size_t start = 0;
        while (start <= text.size()) {
            float w = 0.0f;
            std::size_t i = start, breakAt = std::string::npos;
            float widthAtBreak = 0.0f;
            bool hardBreak = false;
            for (; i < text.size(); ++i) {
                if (text[i] == '\n') { hardBreak = true; break; }
                float a = advanceAt(i);
                if (w + a > maxW && i > start) break;
                if (text[i] == ' ') { breakAt = i; widthAtBreak = w; }
                else if (text[i] == kSoftHyphen && w + gl[i].advance <= maxW) { breakAt = i; widthAtBreak = w + gl[i].advance; }
                else if (IsCjk(text[i]) && i > start) { breakAt = i; widthAtBreak = w; }
                w += a;
            }
            if (i >= text.size() || hardBreak) {
                lines.push_back({start, i, w});
                if (i >= text.size()) break;
                start = i + 1;
                continue;
            }
            if (breakAt != std::string::npos && breakAt > start) {
                // A line broken at a soft hyphen ends with it, drawn.
                const bool hyphen = text[breakAt] == kSoftHyphen;
                lines.push_back({start, hyphen ? breakAt + 1 : breakAt, widthAtBreak});
                start = text[breakAt] == ' ' || hyphen ? breakAt + 1 : breakAt;
                if (start >= text.size()) break;
            } else {
                // A word longer than the line stays whole and overflows the rectangle.
                for (; i < text.size() && text[i] != ' ' && text[i] != '\n' && !IsCjk(text[i]); ++i) w += advanceAt(i);
                lines.push_back({start, i, w});
                start = i < text.size() && (text[i] == ' ' || text[i] == '\n') ? i + 1 : i;
                if (start >= text.size()) break;
            }
        }
        // Trailing spaces take no room when aligning.
        for (auto& l : lines)
            while (l.end > l.begin && text[l.end - 1] == ' ') { --l.end; l.width -= gl[l.end].advance; }

        float lineH = atlas.LineHeight(px);
        float total = lineH * static_cast<float>(lines.size());
        float top = rect.y + rect.h * 0.5f + total * 0.5f;
        // Centre the ink of a line of capitals rather than the full line box.
        float baseline = top - atlas.Ascent(px) + (lineH - static_cast<float>(px)) * 0.25f;
        for (auto& l : lines) {
            float x = rect.x;
            if (align == engine::TextAlign::Center) x = rect.x + (rect.w - l.width) * 0.5f;
            else if (align == engine::TextAlign::Right) x = rect.x + rect.w - l.width;
            x = std::round(x);
            float by = std::round(baseline);
            for (std::size_t i = l.begin; i < l.end; ++i) {
                auto& g = gl[i];
                if (text[i] == kSoftHyphen && i + 1 != l.end) continue;  // no break here: unseen
                if (!g.empty) out.push_back({x + g.x0, by + g.y0, x + g.x1, by + g.y1, g.u0, g.v0, g.u1, g.v1});
                x += advanceAt(i);
            }
            baseline -= lineH;
        }
        if (atlas.generation() == gen) return;
    }
}

}  // namespace platform
