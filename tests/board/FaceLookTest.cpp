// The faces' index marks and their stronger look (board/FaceLook.h).
#include "board/FaceLook.h"
#include "board/MakeCube.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

engine::Picture Ivory(int side) {
    engine::Picture p;
    p.width = p.height = side;
    p.rgba.assign(static_cast<std::size_t>(side) * side * 4, 0);
    for (std::size_t o = 0; o < p.rgba.size(); o += 4) {
        p.rgba[o] = 245;
        p.rgba[o + 1] = 237;
        p.rgba[o + 2] = 214;
        p.rgba[o + 3] = 255;
    }
    return p;
}

int Luma(const engine::Picture& p, float u, float v) {
    const int x = static_cast<int>(u * static_cast<float>(p.width)), y = static_cast<int>(v * static_cast<float>(p.height));
    const std::size_t o = (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4;
    return (p.rgba[o] * 2 + p.rgba[o + 1] * 7 + p.rgba[o + 2]) / 10;
}

}  // namespace

// Every face of every theme has a mark, and within a theme no two faces share one: a player
// matches tiles by the mark alone.
TEST(FaceLook, EveryFaceOfEveryThemeHasItsOwnMark) {
    for (int theme = 0; theme < 4; ++theme) {
        std::set<std::string> seen;
        for (int f = 0; f < MakeCube::kFaces; ++f) {
            const std::string m = facelook::MarkText(theme, f);
            EXPECT_FALSE(m.empty()) << "theme " << theme << " face " << f;
            EXPECT_LE(m.size(), 2u) << m;
            EXPECT_TRUE(seen.insert(m).second) << "theme " << theme << " repeats " << m;
        }
    }
    EXPECT_EQ(facelook::MarkText(0, -1), "");
    EXPECT_EQ(facelook::MarkText(2, MakeCube::kFaces), "");
}

TEST(FaceLook, MahjongMarksNameTheTile) {
    struct Case {
        int face;
        const char* mark;
    } cases[] = {{0, "1C"}, {8, "9C"}, {9, "1D"}, {22, "5B"}, {27, "E"}, {30, "N"}, {31, "R"}, {32, "G"}, {33, "Wh"}};
    for (const Case& c : cases) EXPECT_EQ(facelook::MarkText(0, c.face), c.mark) << c.face;
    // A stored theme outside the four shows Mahjong, and so its marks.
    EXPECT_EQ(facelook::MarkText(7, 0), "1C");
}

// The letters are dark on a light badge that covers the picture under it, whatever the face;
// the rest of the face is untouched.
TEST(FaceLook, MarkIsDarkInkOnALightBadgeInTheTopLeftCorner) {
    for (int side : {32, 128, 256}) {
        // A dark picture under the corner: the badge lightens it.
        engine::Picture p = Ivory(side);
        for (std::size_t o = 0; o < p.rgba.size(); o += 4) p.rgba[o] = p.rgba[o + 1] = p.rgba[o + 2] = 40;
        facelook::StampMark(p, "2C");
        const facelook::Box b = facelook::MarkBox("2C");
        EXPECT_LT(b.x + b.w, 0.65f);
        EXPECT_LT(b.y + b.h, 0.5f);
        // Just inside the badge's left edge, halfway down: ground, not ink.
        EXPECT_GT(Luma(p, b.x + b.w * 0.04f, b.y + b.h * 0.5f), 200) << side;
        // Outside it, the face as it was.
        EXPECT_EQ(Luma(p, 0.8f, 0.8f), 40) << side;
        // Some ink: the darkest pixel across the badge's middle is dark.
        int darkest = 255;
        for (float u = b.x + b.w * 0.1f; u < b.x + b.w * 0.9f; u += 1.0f / static_cast<float>(side))
            darkest = std::min(darkest, Luma(p, u, b.y + b.h * 0.5f));
        EXPECT_LT(darkest, 90) << side;
    }
}

TEST(FaceLook, StrengthenDarkensInkAndWhitensTheGround) {
    engine::Picture p = Ivory(4);
    const std::size_t ink = 4;  // the second pixel becomes a mid-grey stroke
    p.rgba[ink] = p.rgba[ink + 1] = p.rgba[ink + 2] = 110;
    const int groundBefore = Luma(p, 0.0f, 0.0f);
    facelook::Strengthen(p);
    EXPECT_GT(Luma(p, 0.0f, 0.0f), groundBefore);
    EXPECT_LT(p.rgba[ink], 110);
}

// The variants are materials of their own over the same file, made once; with neither
// option the plain material is used as it is.
TEST(FaceLook, VariantsShareThePlainFile) {
    engine::Resources res;
    engine::Picture pic;
    pic.file = "faces/one.png";
    engine::Material plain;
    plain.texture = res.AddPicture("Faces/one", std::move(pic));
    engine::Material* base = res.AddMaterial("Faces/one", plain);

    EXPECT_EQ(facelook::Face(res, "Faces/one", 0, 0, false, false), base);
    engine::Material* marked = facelook::Face(res, "Faces/one", 0, 0, true, false);
    engine::Material* both = facelook::Face(res, "Faces/one", 0, 0, true, true);
    ASSERT_TRUE(marked && both);
    EXPECT_NE(marked, base);
    EXPECT_NE(both, marked);
    EXPECT_EQ(facelook::Face(res, "Faces/one", 0, 0, true, false), marked);
    EXPECT_EQ(marked->texture->file, "faces/one.png");
    EXPECT_TRUE(static_cast<bool>(marked->texture->stamp));
    EXPECT_EQ(facelook::Face(res, "Faces/none", 0, 0, true, false), nullptr);
}
