#include "board/FaceLook.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

namespace facelook {

namespace {

// Suits in the order of the face list: characters, circles, bamboo; then the honours.
constexpr std::array<char, 3> kSuitLetters = {'C', 'D', 'B'};
const std::array<const char*, 7> kHonours = {"E", "S", "W", "N", "R", "G", "Wh"};
constexpr std::array<char, 5> kShapes = {'o', '^', '#', 'v', '+'};

// A stroke font drawn at any size: each glyph is a few polylines in a box 4 wide and 6 high,
// y down, written as points "XXYY" in tenths, strokes split by '|'. Only the characters the
// marks use are here. Kept as text: as initialised vectors the table was most of this
// file's code in the browser's download.
struct GlyphText {
    char c;
    const char* strokes;
};
constexpr GlyphText kGlyphs[] = {
    {'1', "1012 2302 2358|1058 3658"},
    {'2', "0313 1103 2903 3712 3723 0358 3858"},
    {'3', "0303 3603 1726 2927 3736 3749 2958 1158 0250"},
    {'4', "3059 3002 0241 3941"},
    {'5', "3603 0603 0427 2725 3735 3749 2958 1158 0250"},
    {'6', "3405 2102 0909 0326 0348 1158 2958 3749 3737 2929 1129 0337"},
    {'7', "0303 3803 1559"},
    {'8', "1103 2903 3509 3521 2928 1128 0521 0509 1103|1128 0336 0350 1158 2958 3750 3736 2928"},
    {'9', "0655 1958 3151 3734 3712 2902 1102 0311 0323 1131 2931 3723"},
    {'C', "3811 2902 1102 0212 0248 1158 2958 3849"},
    {'D', "0403 0457 2357 3645 3615 2303 0403"},
    {'B', "0403 0457 2857 3749 3737 2829 0429|0403 2603 3410 3422 2629"},
    {'E', "3703 0403 0457 3757|0429 3029"},
    {'S', "3710 2902 1102 0310 0321 1129 2929 3737 3750 2958 1158 0350"},
    {'W', "0003 1057 2022 3057 4003"},
    {'N', "0457 0403 3657 3603"},
    {'R', "0457 0403 2803 3610 3622 2829 0429|1929 3757"},
    {'G', "3811 2902 1102 0212 0248 1158 2958 3849 3834 2234"},
    {'h', "0402 0458|0435 1226 2826 3635 3658"},
};

using Strokes = std::vector<std::vector<glm::vec2>>;

Strokes ReadStrokes(const char* text) {
    Strokes out(1);
    for (const char* p = text; *p;) {
        if (*p == '|') {
            out.emplace_back();
            ++p;
        } else if (*p == ' ') {
            ++p;
        } else {
            auto digits = [&](int at) { return static_cast<float>((p[at] - '0') * 10 + (p[at + 1] - '0')) * 0.1f; };
            out.back().push_back({digits(0), digits(2)});
            p += 4;
        }
    }
    return out;
}

// The strokes of c, read once; nullptr for a character the font does not have.
const Strokes* FindGlyph(char c) {
    static std::vector<Strokes> read;
    if (read.empty())
        for (const GlyphText& g : kGlyphs) read.push_back(ReadStrokes(g.strokes));
    for (std::size_t i = 0; i < std::size(kGlyphs); ++i)
        if (kGlyphs[i].c == c) return &read[i];
    return nullptr;
}

bool IsShape(char c) { return std::find(kShapes.begin(), kShapes.end(), c) != kShapes.end(); }

// Glyph metrics in glyph heights: a letter is 4/6 wide, a shape as wide as it is high.
constexpr float kLetterWidth = 4.0f / 6.0f;
constexpr float kGap = 0.16f;
constexpr float kPad = 0.17f;
constexpr float kHeight = 0.3f;  // glyph height as a share of the picture's smaller side
constexpr float kMargin = 0.055f;  // the face pictures' own frame

float Advance(char c) { return IsShape(c) ? 1.0f : kLetterWidth; }

float TextWidth(const std::string& text) {
    float w = 0.0f;
    for (std::size_t i = 0; i < text.size(); ++i) w += Advance(text[i]) + (i > 0 ? kGap : 0.0f);
    return w;
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + t * ab));
}

// Inside a shape drawn in a unit square (0..1, y down)?
bool InShape(char shape, glm::vec2 q) {
    const glm::vec2 c = q - glm::vec2(0.5f);
    switch (shape) {
    case 'o': return glm::dot(c, c) < 0.45f * 0.45f;
    case '^': return q.y > 0.08f && q.y < 0.92f && std::fabs(c.x) < (q.y - 0.08f) * 0.55f;
    case '#': return std::fabs(c.x) < 0.38f && std::fabs(c.y) < 0.38f;
    case 'v': return std::fabs(c.x) + std::fabs(c.y) < 0.5f;
    case '+': return (std::fabs(c.x) < 0.15f && std::fabs(c.y) < 0.46f) || (std::fabs(c.y) < 0.15f && std::fabs(c.x) < 0.46f);
    default: return false;
    }
}

// How much of a pixel is ink: p its centre in glyph heights from the text's top-left, px a
// pixel's side in glyph heights. Strokes are worked out from their distance (one look per
// pixel), the shapes from nine samples.
constexpr float kStroke = 0.11f;  // half a stroke's width, in glyph heights

float InkCoverage(const std::string& text, glm::vec2 p, float px) {
    float x0 = 0.0f, cover = 0.0f;
    for (char ch : text) {
        const float adv = Advance(ch);
        if (p.x >= x0 - kStroke - px && p.x <= x0 + adv + kStroke + px) {
            const glm::vec2 local = p - glm::vec2(x0, 0.0f);
            if (IsShape(ch)) {
                int in = 0;
                for (int sy = -1; sy <= 1; ++sy)
                    for (int sx = -1; sx <= 1; ++sx)
                        if (InShape(ch, local + glm::vec2(static_cast<float>(sx), static_cast<float>(sy)) * (px / 3.0f))) ++in;
                cover = std::max(cover, static_cast<float>(in) / 9.0f);
            } else if (const Strokes* g = FindGlyph(ch)) {
                const glm::vec2 font = local * 6.0f;  // into the font's 4 × 6 box
                float d = 1e9f;
                for (const auto& stroke : *g)
                    for (std::size_t i = 1; i < stroke.size(); ++i) d = std::min(d, SegmentDistance(font, stroke[i - 1], stroke[i]));
                cover = std::max(cover, std::clamp(0.5f - (d / 6.0f - kStroke) / px, 0.0f, 1.0f));
            }
        }
        x0 += adv + kGap;
    }
    return cover;
}

// How much of a pixel centred at p (pixels from the box's corner) the rounded box covers.
float BoxCoverage(glm::vec2 p, glm::vec2 size, float radius) {
    const glm::vec2 q = glm::abs(p - size * 0.5f) - (size * 0.5f - glm::vec2(radius));
    const float d = glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

std::uint8_t Blend(std::uint8_t under, float over, float alpha) {
    const float v = static_cast<float>(under) * (1.0f - alpha) + over * alpha;
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

engine::Material* Variant(engine::Resources& res, const std::string& plainPath, const std::string& suffix,
                          std::function<void(engine::Picture&)> stamp) {
    const std::string path = plainPath + suffix;
    if (engine::Material* m = res.GetMaterial(path)) return m;
    engine::Material* plain = res.GetMaterial(plainPath);
    if (!plain) return nullptr;
    engine::Material m = *plain;
    if (plain->texture) {
        engine::Picture p;
        p.file = plain->texture->file;
        p.generate = plain->texture->generate;
        p.fileArrivesLater = plain->texture->fileArrivesLater;
        p.stamp = std::move(stamp);
        m.texture = res.AddPicture(path, std::move(p));
    }
    return res.AddMaterial(path, m);
}

}  // namespace

std::string MarkText(int theme, int faceIndex) {
    if (faceIndex < 0 || faceIndex >= 34) return "";
    if (theme < 1 || theme > 3) {
        if (faceIndex < 27) return std::string(1, static_cast<char>('1' + faceIndex % 9)) + kSuitLetters[static_cast<std::size_t>(faceIndex / 9)];
        return kHonours[static_cast<std::size_t>(faceIndex - 27)];
    }
    return std::string(1, kShapes[static_cast<std::size_t>(faceIndex / 7)]) + static_cast<char>('1' + faceIndex % 7);
}

Box MarkBox(const std::string& text) {
    const float w = (TextWidth(text) + 2.0f * kPad) * kHeight;
    const float h = (1.0f + 2.0f * kPad) * kHeight;
    return {kMargin, kMargin, w, h};
}

void StampMark(engine::Picture& p, const std::string& text) {
    if (text.empty() || p.width <= 0 || p.height <= 0 ||
        p.rgba.size() != static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4)
        return;
    const float side = static_cast<float>(std::min(p.width, p.height));
    const Box b = MarkBox(text);
    const float glyph = kHeight * side;  // pixels per glyph height
    const glm::vec2 origin(b.x * side, b.y * side), size(b.w * side, b.h * side);
    const int x0 = static_cast<int>(origin.x), y0 = static_cast<int>(origin.y);
    const int x1 = std::min(p.width, static_cast<int>(std::ceil(origin.x + size.x)));
    const int y1 = std::min(p.height, static_cast<int>(std::ceil(origin.y + size.y)));
    // Dark ink on a light ground that covers the picture under it, as print reads: tried the
    // other way round, light on dark, the ink and the ground came to the same grey at the size
    // a face is drawn at the start, and the letters read as outlines.
    const glm::vec3 ground(252.0f, 249.0f, 238.0f), ink(16.0f, 22.0f, 40.0f);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const glm::vec2 q(static_cast<float>(x) + 0.5f - origin.x, static_cast<float>(y) + 0.5f - origin.y);
            const float box = BoxCoverage(q, size, glyph * 0.3f);
            if (box <= 0.0f) continue;
            const float t = InkCoverage(text, q / glyph - glm::vec2(kPad), 1.0f / glyph);
            const glm::vec3 c = glm::mix(ground, ink, t);
            const std::size_t o = (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4;
            for (int k = 0; k < 3; ++k) p.rgba[o + static_cast<std::size_t>(k)] = Blend(p.rgba[o + static_cast<std::size_t>(k)], c[k], box * 0.96f);
            p.rgba[o + 3] = std::max(p.rgba[o + 3], static_cast<std::uint8_t>(box * 255.0f));
        }
}

void Strengthen(engine::Picture& p) {
    for (std::size_t o = 0; o + 3 < p.rgba.size(); o += 4) {
        glm::vec3 c(p.rgba[o], p.rgba[o + 1], p.rgba[o + 2]);
        c /= 255.0f;
        // Ink darker and the ground whiter about a light middle, then a little more colour.
        c = glm::clamp((c - glm::vec3(0.62f)) * 1.45f + glm::vec3(0.66f), 0.0f, 1.0f);
        const float luma = glm::dot(c, glm::vec3(0.2126f, 0.7152f, 0.0722f));
        c = glm::clamp(glm::vec3(luma) + (c - glm::vec3(luma)) * 1.25f, 0.0f, 1.0f);
        for (int k = 0; k < 3; ++k) p.rgba[o + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(c[k] * 255.0f + 0.5f);
    }
}

engine::Material* Face(engine::Resources& res, const std::string& plainPath, int theme, int faceIndex, bool marks,
                       bool strong) {
    if (!marks && !strong) return res.GetMaterial(plainPath);
    const std::string text = marks ? MarkText(theme, faceIndex) : std::string();
    return Variant(res, plainPath, std::string(marks ? "#marked" : "") + (strong ? "#strong" : ""),
                   [text, strong](engine::Picture& pic) {
                       if (strong) Strengthen(pic);
                       if (!text.empty()) StampMark(pic, text);
                   });
}

engine::Material* Edge(engine::Resources& res, bool strong) {
    const std::string plainPath = "CellMaterials/Genel/mjpng_xx";
    if (!strong) return res.GetMaterial(plainPath);
    const std::string path = plainPath + "#strong";
    if (engine::Material* m = res.GetMaterial(path)) return m;
    engine::Material* plain = res.GetMaterial(plainPath);
    if (!plain) return nullptr;
    engine::Material m = *plain;
    // The picture stays the plain one's (no second copy on the GPU); the colour darkens it.
    m.color = glm::vec4(glm::vec3(m.color) * 0.42f, m.color.a);
    return res.AddMaterial(path, m);
}

}  // namespace facelook
