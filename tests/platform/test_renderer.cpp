// The GL renderer, drawn offscreen and read back.
#include "RenderFixture.h"
#include "platform/Font.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

using namespace engine;

namespace {

// Four quadrants: top left red, top right green, bottom right yellow, bottom left blue.
void Quadrants(Picture& p) {
    // Filling with 255 first makes the picture opaque; the loop then rewrites the three colour
    // bytes of a pixel and leaves its fourth byte, alpha, as it is.
    p.width = p.height = 32;
    p.rgba.assign(32 * 32 * 4, 255);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Pixels lie row after row, four bytes each. Pixel (16, 0) starts at byte 64 and is
            // green; pixel (0, 16) starts at byte 16 * 32 * 4 = 2048 and is blue.
            std::uint8_t* q = &p.rgba[(static_cast<std::size_t>(y) * 32 + x) * 4];
            bool right = x >= 16, bottom = y >= 16;  // rows top first
            glm::ivec3 c = !bottom ? (right ? glm::ivec3(0, 255, 0) : glm::ivec3(255, 0, 0))
                                   : (right ? glm::ivec3(255, 255, 0) : glm::ivec3(0, 0, 255));
            q[0] = static_cast<std::uint8_t>(c.r);
            q[1] = static_cast<std::uint8_t>(c.g);
            q[2] = static_cast<std::uint8_t>(c.b);
        }
}

// Names the quadrant colour a pixel comes from, for the tests that sample around a face's centre.
// A channel must be above 180 or below 80, so a blend of two quadrants with a channel between
// those bounds gives '?', as does white, and the string comparison fails instead of passing by
// luck. The four conditions exclude each other, so their order does not matter.
char Classify(glm::ivec4 c) {
    if (c.r > 180 && c.g > 180 && c.b < 80) return 'Y';
    if (c.r > 180 && c.g < 80 && c.b < 80) return 'R';
    if (c.g > 180 && c.r < 80 && c.b < 80) return 'G';
    if (c.b > 180 && c.r < 80 && c.g < 80) return 'B';
    return '?';
}

}  // namespace

TEST_F(RenderTest, SceneWithHudIsNotBlankAndTextLandsInItsRectangle) {
    MakeCamera({0.1f, 0.2f, 0.3f, 1.0f});
    auto* lightObj = w.Create("Light");
    lightObj->AddComponent<Light>();
    lightObj->setRotation(EulerDeg(40, 20, 0));
    for (int i = 0; i < 3; ++i) MakeBox("Box" + std::to_string(i), {i * 1.5f - 1.5f, -0.5f, 0}, Flat("m" + std::to_string(i), {0.9f, 0.5f, 0.2f, 1}, false));
    GameObject* canvas = MakeCanvas();
    // The panel covers x 10 to 70 and y 10 to 50, counted from the bottom left of the frame, which
    // puts its middle at (40, 30), the pixel sampled further down.
    GameObject* img = MakeUI(w, canvas, "Panel", {0, 0}, {10, 10}, {60, 40}, {0, 0});
    img->AddComponent<Image>()->color = {0, 1, 0, 1};
    GameObject* label = MakeUI(w, canvas, "TextTiles", {0.5f, 1}, {0, -30}, {200, 40});
    auto* text = label->AddComponent<Text>();
    text->text = "118(7)";
    text->fontSize = 28;
    Frame with = Draw();

    // The camera's clear colour in bytes: 0.1, 0.2 and 0.3 times 255 are 25.5, 51 and 76.5. The
    // comparisons allow a difference of 2, so either way of rounding passes.
    glm::ivec4 clear(26, 51, 77, 255);
    int other = 0;
    for (int y = 0; y < with.h; ++y)
        for (int x = 0; x < with.w; ++x) other += !Near(with.at(x, y), clear, 2);
    // One twentieth of the frame is a low bar on purpose: it tells a drawn scene from a blank one
    // without depending on the exact outline of the boxes.
    EXPECT_GT(other, with.w * with.h / 20) << "the boxes and the HUD cover part of the frame";
    EXPECT_TRUE(Near(with.at(40, 30), {0, 255, 0, 255})) << "the image fills its rectangle";
    EXPECT_FALSE(Near(with.at(160, 103), clear, 2)) << "a box below the centre";

    // Drawing the same scene again with the text emptied makes the text the one difference between
    // the two frames. Whatever lies behind it cancels out, so the count below needs no knowledge
    // of the text's colour or of the boxes.
    text->text = "";
    Frame without = Draw();
    Rect r = label->GetComponent<UIRect>()->ScreenRect();
    int inside = 0, outside = 0;
    for (int y = 0; y < with.h; ++y)
        for (int x = 0; x < with.w; ++x) {
            if (with.at(x, y) == without.at(x, y)) continue;
            // Two pixels of slack on each side allow for soft glyph edges and for a rectangle that
            // does not start on a whole pixel.
            bool in = x >= r.x - 2 && x <= r.x + r.w + 2 && y >= r.y - 2 && y <= r.y + r.h + 2;
            (in ? inside : outside) += 1;
        }
    EXPECT_GT(inside, 40) << "the text's pixels";
    EXPECT_EQ(outside, 0) << "nothing of the text outside its rectangle";
}

// Large glyphs fill the glyph atlas's start size within one frame: the atlas grows and the
// GL texture with it, and the text still comes out in its rectangle.
TEST_F(RenderTest, TextStillDrawsWhenTheGlyphAtlasGrows) {
    MakeCamera({0, 0, 0, 1});
    GameObject* canvas = MakeCanvas();
    GameObject* first = MakeUI(w, canvas, "First", {0, 1}, {10, -10}, {140, 60}, {0, 1});
    auto* a = first->AddComponent<Text>();
    a->text = "OK";
    a->fontSize = 40;
    // This frame puts the small text on screen while the atlas still has its first size. The later
    // frame then shows whether glyphs already in use survive the growth, not just new ones.
    Draw();
    // The rectangle is far wider than the frame, so part of the row runs off the right edge. The
    // test needs the glyphs to be requested, not to be visible.
    GameObject* big = MakeUI(w, canvas, "Big", {0, 0}, {0, 0}, {4000, 170}, {0, 0});
    auto* b = big->AddComponent<Text>();
    b->align = TextAlign::Left;
    b->fontSize = 160;
    for (char32_t cp = 0x4E00; cp < 0x4E00 + 40; ++cp) {  // forty distinct characters, three bytes each
        // UTF-8 for code points from 0x800 to 0xFFFF: the top four bits go behind 0xE0, then twice
        // six bits behind 0x80. The first one, 0x4E00, becomes the bytes E4 B8 80. A wider range
        // of code points would need another byte count.
        b->text += static_cast<char>(0xE0 | (cp >> 12));
        b->text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        b->text += static_cast<char>(0x80 | (cp & 0x3F));
    }
    Frame f = Draw();
    // An assertion, because without growth the checks below would pass while proving nothing about
    // it. If the start size is ever raised, the text above has to become larger or more varied.
    ASSERT_GT(gl().glyphAtlasSize(), platform::FontAtlas::kStartSize) << "the atlas did not grow";
    Rect r = first->GetComponent<UIRect>()->ScreenRect();
    int lit = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) lit += f.at(x, y).r > 128;
    EXPECT_GT(lit, 40) << "the small text drawn after the atlas grew";
    int litBig = 0;
    // Rows count from the bottom of the frame, so this stops two pixels below the small label's
    // rectangle and its pixels cannot be counted as the large characters'.
    for (int y = 0; y < static_cast<int>(r.y) - 2; ++y)
        for (int x = 0; x < kW; ++x) litBig += f.at(x, y).r > 128;
    EXPECT_GT(litBig, 200) << "the large characters";
}

TEST_F(RenderTest, PicturesOnFacesAreNeitherMirroredNorUpsideDown) {
    auto* pic = w.resources.AddPicture("quad");
    pic->generate = Quadrants;
    Material* faceMat = Flat("face", glm::vec4(1));
    faceMat->texture = pic;
    // The plain box takes its picture in material slot 0. The rounded one has its body in slot 0
    // and its faces in slot 1, which is why each case carries a slot.
    Mesh* box = w.resources.AddMesh("box", MakeBoxMesh(glm::vec3(2.0f)));
    Mesh* tile = w.resources.AddMesh("tile", MakeRoundedBoxMesh(glm::vec3(2.0f), 0.2f, 2));
    auto* target = w.Create("Target");
    auto* r = target->AddComponent<MeshRenderer>();
    auto* camObj = w.Create("Camera");
    camObj->tag = "MainCamera";
    camObj->AddComponent<Camera>()->clearColor = {0, 0, 0, 1};

    // One view of one mesh: the camera stands at `from`, looks at the origin with `up` as its
    // upward direction, and so sees a single side straight on.
    struct Case {
        const char* name;
        Mesh* mesh;
        int slot;
        glm::vec3 from, up;
        bool upright;  // side faces read upright; top and bottom only need to be unmirrored
    } cases[] = {
        {"box front", box, 0, {0, 0, -5}, {0, 1, 0}, true},   {"box back", box, 0, {0, 0, 5}, {0, 1, 0}, true},
        {"box left", box, 0, {-5, 0, 0}, {0, 1, 0}, true},    {"box right", box, 0, {5, 0, 0}, {0, 1, 0}, true},
        {"box top", box, 0, {0, 5, 0}, {0, 0, 1}, false},     {"tile front", tile, 1, {0, 0, -5}, {0, 1, 0}, true},
        {"tile right", tile, 1, {5, 0, 0}, {0, 1, 0}, true},  {"tile back", tile, 1, {0, 0, 5}, {0, 1, 0}, true},
        {"tile bottom", tile, 1, {0, -5, 0}, {0, 0, 1}, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        r->mesh = c.mesh;
        // The renderer component is shared by the cases, so the slots of the previous mesh have to
        // go before the new ones are set; a box after a tile would otherwise keep a material in
        // slot 1.
        r->materials.clear();
        r->SetMaterial(c.slot, faceMat);
        // Dark grey is none of the four colours: 0.2 is about 51 in each channel and classifies as
        // '?', so a sample that lands on the body instead of the face shows up in the ring.
        if (c.slot > 0) r->SetMaterial(0, Flat("body", {0.2f, 0.2f, 0.2f, 1}));
        // The position comes before LookAt, since the direction to the origin depends on where the
        // camera stands.
        camObj->setPosition(c.from);
        camObj->LookAt({0, 0, 0}, c.up);
        Frame f = Draw();
        int cx = kW / 2, cy = kH / 2, d = 12;
        // Clockwise on screen from the top left.
        std::string ring = {Classify(f.at(cx - d, cy + d)), Classify(f.at(cx + d, cy + d)), Classify(f.at(cx + d, cy - d)),
                            Classify(f.at(cx - d, cy - d))};
        // Red, green, yellow, blue is the picture's own clockwise order from its top left corner,
        // so an exact match means neither turned nor mirrored.
        if (c.upright) {
            EXPECT_EQ(ring, "RGYB");
        } else {
            // Doubling the ring finds the order from any starting corner. A quarter turn gives
            // BRGY, and BRGYBRGY contains RGYB; a mirrored picture gives GRBY, and GRBYGRBY does
            // not.
            std::string twice = ring + ring;
            EXPECT_NE(twice.find("RGYB"), std::string::npos) << ring << " is the picture mirrored";
        }
    }
}

TEST_F(RenderTest, FacePicturesSurviveTheirTextureArrayShrinkingAndGrowing) {
    auto* quad = w.resources.AddPicture("quad");
    quad->generate = Quadrants;
    auto* plain = w.resources.AddPicture("plain");
    // Green is cleared while the other bytes stay 255. Magenta is not one of the quadrant colours,
    // so a face that samples the wrong layer cannot pass for the right one.
    plain->generate = [](Picture& p) {
        p.width = p.height = 32;
        p.rgba.assign(32 * 32 * 4, 255);
        for (std::size_t i = 0; i < p.rgba.size(); i += 4) p.rgba[i + 1] = 0;  // magenta
    };
    Material* quadMat = Flat("quadFace", glm::vec4(1));
    quadMat->texture = quad;
    Material* plainMat = Flat("plainFace", glm::vec4(1));
    plainMat->texture = plain;
    Camera* cam = MakeCamera({0, 0, 0, 1}, 5.0f);
    MakeBox("Quad", {0, 0, 0}, quadMat, glm::vec3(2.0f));
    // Near, the picture itself; far, its smaller mipmap levels.
    auto ring = [&](float dist, int d) {
        cam->gameObject()->setPosition({0, 0, -dist});
        Frame f = Draw();
        int cx = kW / 2, cy = kH / 2;
        return std::string{Classify(f.at(cx - d, cy + d)), Classify(f.at(cx + d, cy + d)), Classify(f.at(cx + d, cy - d)),
                           Classify(f.at(cx - d, cy - d))};
    };
    EXPECT_EQ(ring(5.0f, 12), "RGYB") << "just uploaded";
    // These frames change nothing in the scene, which gives the renderer the quiet stretch it
    // waits for before it trims the texture array. With fewer of them the next checks would still
    // look at the untrimmed array.
    for (int i = 0; i < platform::GlRenderer::kSettleFrames; ++i) Draw();
    EXPECT_EQ(ring(5.0f, 12), "RGYB") << "after the array was cut to its one picture";
    EXPECT_EQ(ring(20.0f, 3), "RGYB") << "small, after the cut";
    // A second picture forces the array to grow, and the first one must keep its content through
    // that, smaller levels included. This box spans x 2 to 4 and the first -1 to 1, so it does not
    // cover the samples at the centre.
    MakeBox("Plain", {3, 0, 0}, plainMat, glm::vec3(2.0f));
    EXPECT_EQ(ring(5.0f, 12), "RGYB") << "after the array grew again for a second picture";
    EXPECT_EQ(ring(20.0f, 3), "RGYB") << "small, after the growth";
    // Facing the second box straight on puts its face at the frame's centre.
    cam->gameObject()->setPosition({3, 0, -5});
    Frame f = Draw();
    EXPECT_TRUE(Near(f.at(kW / 2, kH / 2), {255, 0, 255, 255})) << "the second picture";
}

TEST_F(RenderTest, LargestBoardIsAHandfulOfDrawCalls) {
    MakeCamera({0, 0, 0, 1}, 60.0f);
    w.Create("Light")->AddComponent<Light>();
    Mesh* tile = w.resources.AddMesh("MjCubeBox", MakeRoundedBoxMesh(glm::vec3(0.96f), 0.13f, 2));
    std::vector<Material*> faces, plain;
    for (int i = 0; i < 34; ++i) {
        auto* p = w.resources.AddPicture("face" + std::to_string(i));
        p->generate = [i](Picture& pic) {
            pic.width = pic.height = 64;
            // One byte fills all four channels, and 33 * 7 = 231 still fits in it, so the 34
            // pictures differ from one another without any wrapping.
            pic.rgba.assign(64 * 64 * 4, static_cast<std::uint8_t>(i * 7));
        };
        faces.push_back(Flat("CellMaterials/Mahjong/" + std::to_string(i), glm::vec4(1), false));
        faces.back()->texture = p;
    }
    // With the 34 faces and the edge this makes 114 materials. One draw call per material would
    // already exceed the limit of 20 checked at the end, so the test passes only if different
    // materials share calls.
    for (int i = 0; i < 79; ++i) plain.push_back(Flat("CellMaterials/Genel/mp_mat_" + std::to_string(i), {i / 79.0f, 0.5f, 0.5f, 1}, false));
    Material* edge = Flat("CellMaterials/Genel/mjpng_xx", {0.9f, 0.9f, 0.8f, 1}, false);
    int n = 0;
    for (int y = 0; y < 9; ++y)
        for (int z = 0; z < 9; ++z)
            for (int x = 0; x < 12; ++x, ++n) {
                auto* o = w.Create("MJ:" + std::to_string(n));
                // Centres the block on the origin: x runs from -5.5 to 5.5, y and z from -4 to 4.
                o->setPosition({x - 5.5f, y - 4.0f, z - 4.0f});
                auto* r = o->AddComponent<MeshRenderer>();
                r->mesh = tile;
                // One focused group with faces, the rest covered by their plain colours.
                bool focused = n < 300;
                r->SetMaterial(0, focused ? edge : plain[static_cast<std::size_t>(n % 79)]);
                r->SetMaterial(1, focused ? faces[static_cast<std::size_t>(n % 34)] : plain[static_cast<std::size_t>(n % 79)]);
            }
    // 12 * 9 * 9 tiles. The triangle count below relies on this number.
    ASSERT_EQ(n, 972);
    Draw();
    FrameStats s = w.renderer().stats();
    EXPECT_LE(s.drawCalls, 20);
    // Twelve triangles make a plain box, so more than 972 * 12 = 11664 shows that the few draw
    // calls were not reached by leaving tiles out or by drawing them as bare boxes.
    EXPECT_GT(s.triangles, 972LL * 12);
}

TEST_F(RenderTest, AMeshSmallOnScreenDrawsItsSimplerCopyWithTheSameMaterials) {
    // Both meshes have the same size and corner radius and differ in how finely the corners are
    // divided, so their triangle counts tell which one was drawn.
    Mesh* full = w.resources.AddMesh("round", MakeRoundedBoxMesh(glm::vec3(1.0f), 0.2f, 3));
    Mesh* simple = w.resources.AddMesh("round/far", MakeRoundedBoxMesh(glm::vec3(1.0f), 0.2f, 1));
    full->lod = simple;
    full->lodBelowPixels = 60.0f;  // its bounding sphere spans about 300 / distance pixels here
    auto* o = w.Create("Box");
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = full;
    // Slot 1 is the side turned to the camera. Swapping in the simpler mesh must keep the slots in
    // step, or the centre would turn red.
    r->SetMaterial(0, Flat("red", {1, 0, 0, 1}));
    r->SetMaterial(1, Flat("green", {0, 1, 0, 1}));
    auto* cam = MakeCamera({0, 0, 0, 1});
    // With the switch at 60 pixels, distance 3 gives about 100 and 4.5 about 67, both above it,
    // while 5.5 gives about 55 and 30 about 10, both below. The middle pair brackets the switching
    // distance of 5.
    struct Case {
        float distance;
        const Mesh* drawn;
    } cases[] = {{3.0f, full}, {4.5f, full}, {5.5f, simple}, {30.0f, simple}};
    for (const Case& c : cases) {
        cam->gameObject()->setPosition({0, 0, -c.distance});
        Frame f = Draw();
        // The box is the one mesh in the scene, so the frame's triangles are its own: three
        // indices for each.
        EXPECT_EQ(w.renderer().stats().triangles, static_cast<long long>(c.drawn->indices.size() / 3)) << c.distance;
        EXPECT_TRUE(Near(f.at(kW / 2, kH / 2), {0, 255, 0, 255})) << "the face keeps its material at " << c.distance;
    }
}

TEST_F(RenderTest, ATileFarAwayIsDrawnAsItsPlainBoxUnderTheSameFaces) {
    // Unlike a mesh added by hand, this one comes with its chain of simpler copies already linked,
    // and the cases below follow `lod` twice.
    Mesh* tile = w.resources.RoundedBox("MjCubeBox", glm::vec3(1.0f), 0.14f, 2);
    auto* o = w.Create("Tile");
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = tile;
    r->SetMaterial(0, Flat("edge", {1, 0, 0, 1}));
    r->SetMaterial(1, Flat("face", {0, 1, 0, 1}));
    auto* cam = MakeCamera({0, 0, 0, 1});
    // The distances go out and come back, so the test also shows that the choice follows the
    // current size and that a simpler copy does not stick once the tile is near again.
    struct Case {
        float distance;
        const Mesh* drawn;
    } cases[] = {{2.0f, tile}, {4.5f, tile->lod}, {9.0f, tile->lod->lod}, {4.5f, tile->lod}, {2.0f, tile}};
    for (const Case& c : cases) {
        cam->gameObject()->setPosition({0, 0, -c.distance});
        Frame f = Draw();
        EXPECT_EQ(w.renderer().stats().triangles, static_cast<long long>(c.drawn->indices.size() / 3)) << c.distance;
        EXPECT_TRUE(Near(f.at(kW / 2, kH / 2), {0, 255, 0, 255})) << "the face keeps its material at " << c.distance;
    }
    // A tile in its group's plain colour (both slots one material): far away its box alone draws it.
    r->SetMaterial(1, r->materials[0]);
    for (float distance : {9.0f, 2.0f}) {
        cam->gameObject()->setPosition({0, 0, -distance});
        Frame f = Draw();
        // Twelve is two triangles for each of a box's six sides. At distance 9 that is the whole
        // frame; at 2 the detailed mesh must be back.
        const long long box = 12, full = static_cast<long long>(tile->indices.size() / 3);
        EXPECT_EQ(w.renderer().stats().triangles, distance > 5.0f ? box : full) << distance;
        EXPECT_TRUE(Near(f.at(kW / 2, kH / 2), {255, 0, 0, 255})) << distance;
    }
    // At four device pixels to the point the sizes count half: where the bevel was drawn, the box is.
    w.dpiScale = 4.0f;
    cam->gameObject()->setPosition({0, 0, -4.5f});
    Draw();
    EXPECT_EQ(w.renderer().stats().triangles, 12);
}

TEST_F(RenderTest, ScreenshotIsAnOpaquePngTheRightWayUp) {
    MakeCamera({0, 0, 0, 1});
    GameObject* canvas = MakeCanvas();
    // A translucent panel at the top left: blended UI must not make the file translucent.
    MakeUI(w, canvas, "TopLeft", {0, 1}, {0, 0}, {40, 30}, {0, 1})->AddComponent<Image>()->color = {1, 0, 0, 0.5f};
    Draw();
    std::string file = (std::filesystem::temp_directory_path() / "md_render_shot.png").string();
    std::string err;
    ASSERT_TRUE(w.renderer().Screenshot(w, file, err)) << err;
    int iw = 0, ih = 0, n = 0;
    // Asking for four channels gives every pixel an alpha byte whatever the file stores; for a
    // file without alpha the loader fills in 255, so the opacity check holds for both kinds.
    stbi_uc* data = stbi_load(file.c_str(), &iw, &ih, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(iw, kW);
    EXPECT_EQ(ih, kH);
    bool opaque = true;
    for (int i = 0; i < iw * ih; ++i) opaque = opaque && data[i * 4 + 3] == 255;
    EXPECT_TRUE(opaque);
    // The loaded file has its top row first, the opposite of a Frame. Pixel (5, 5) lies in the 40
    // by 30 panel, and half of full red over black is 127.5. The next check reads the same column
    // near the bottom, where an upside-down file would have the panel.
    EXPECT_NEAR(data[(5 * iw + 5) * 4 + 0], 128, 3) << "the panel is in the file's top left corner";
    EXPECT_EQ(data[((ih - 5) * iw + 5) * 4 + 0], 0);
    stbi_image_free(data);
    std::filesystem::remove(file);

    // A path whose directory does not exist must come back as false with a reason in `err`, not as
    // a silent success.
    EXPECT_FALSE(w.renderer().Screenshot(w, "/nonexistent-dir/x.png", err));
    EXPECT_FALSE(err.empty());
}

TEST_F(RenderTest, AnUnchangedUiIsLaidOverTheSceneFromItsLayerAndAChangeRedrawsIt) {
    MakeCamera({0.2f, 0.4f, 0.6f, 1});
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeUI(w, canvas, "Panel", {0, 0}, {10, 10}, {100, 60}, {0, 0});
    auto* image = panel->AddComponent<Image>();
    image->color = {1, 0, 0, 0.5f};
    GameObject* top = MakeUI(w, canvas, "Top", {0, 0}, {40, 30}, {40, 20}, {0, 0});
    top->AddComponent<Image>()->color = {0, 1, 0, 0.5f};
    // Half red over the sky, then half green over that where they overlap.
    const glm::ivec4 panelOnly{153, 51, 77, 255}, both{77, 153, 38, 255}, sky{51, 102, 153, 255};
    Frame first = Draw();
    // Kept in a variable because the statistics describe the latest frame and the next Draw
    // replaces them.
    const int drawsFirst = w.renderer().stats().drawCalls;
    Frame again = Draw();
    EXPECT_LT(w.renderer().stats().drawCalls, drawsFirst) << "the unchanged UI is not drawn again quad by quad";
    // The cached frame has to match the first one, not just be cheaper. The points are in the
    // panel alone, in the overlap (x 40 to 80, y 30 to 50), and outside both.
    for (const Frame* f : {&first, &again}) {
        EXPECT_TRUE(Near(f->at(20, 20), panelOnly, 2));
        EXPECT_TRUE(Near(f->at(50, 35), both, 2));
        EXPECT_TRUE(Near(f->at(200, 150), sky, 2)) << "where no UI is, the scene";
    }
    // A change to the UI, the pixel that reveals it and the colour expected there. They are
    // applied in turn and never undone, so each expectation builds on those before it: hiding the
    // top image leaves bare sky at (50, 35) because the panel has already moved to x 150. Half
    // blue over the sky is (25.5, 51, 204).
    struct Change {
        const char* name;
        std::function<void()> make;
        glm::ivec2 at;
        glm::ivec4 expect;
    } changes[] = {
        {"a colour", [&] { image->color = {0, 0, 1, 0.5f}; }, {20, 20}, {26, 51, 204, 255}},
        {"a move", [&] { panel->GetComponent<UIRect>()->offset = {150, 10}; }, {20, 20}, sky},
        {"a hidden object", [&] { top->SetActive(false); }, {50, 35}, sky},
    };
    for (const Change& c : changes) {
        c.make();
        Frame f = Draw();
        EXPECT_TRUE(Near(f.at(c.at.x, c.at.y), c.expect, 2)) << c.name;
    }
}

TEST_F(RenderTest, UiImagesButtonsAndCorners) {
    MakeCamera({0, 0, 0, 1});
    GameObject* canvas = MakeCanvas();
    // Each button starts out white, so the sampled grey is the tint of its state: 204 is 0.8 of
    // 255, and 0.6 * 0.55 * 255 is about 84.
    struct Case {
        const char* name;
        bool interactable, pressed;
        glm::ivec4 expect;
    } cases[] = {
        {"normal", true, false, {255, 255, 255, 255}},
        {"pressed", true, true, {204, 204, 204, 255}},
        {"disabled", false, false, {84, 84, 84, 255}},  // 0.6 grey at 0.55 alpha over black
    };
    // Buttons are 60 wide and start 80 apart, at 10, 90 and 170. The loop after the draw restarts
    // from the same x and must step by the same amount to hit their middles.
    int x = 10;
    std::vector<Button*> buttons;
    for (auto& c : cases) {
        GameObject* b = MakeUI(w, canvas, c.name, {0, 0}, {static_cast<float>(x), 10}, {60, 40}, {0, 0});
        b->AddComponent<Image>()->color = glm::vec4(1);
        auto* btn = b->AddComponent<Button>();
        btn->interactable = c.interactable;
        btn->pressed = c.pressed;
        x += 80;
    }
    GameObject* round = MakeUI(w, canvas, "Round", {0, 0}, {10, 100}, {80, 80}, {0, 0});
    auto* ri = round->AddComponent<Image>();
    ri->color = {0, 0, 1, 1};
    // The square spans x 10 to 90 and y 100 to 180, so the corner arc is centred on (40, 130).
    // Point (12, 102) is about 39.6 from there, beyond the radius of 30, and is cut; (50, 101)
    // lies on the straight stretch between x 40 and 60.
    ri->cornerRadius = 30;
    GameObject* hidden = MakeUI(w, canvas, "Hidden", {0, 0}, {200, 100}, {40, 40}, {0, 0});
    hidden->AddComponent<Image>()->color = {1, 0, 0, 1};
    hidden->SetActive(false);
    Frame f = Draw();
    x = 10;
    for (auto& c : cases) {
        EXPECT_TRUE(Near(f.at(x + 30, 30), c.expect, 3)) << c.name;
        x += 80;
    }
    EXPECT_TRUE(Near(f.at(50, 140), {0, 0, 255, 255})) << "the middle of the rounded image";
    EXPECT_TRUE(Near(f.at(12, 102), {0, 0, 0, 255})) << "its corner is cut";
    EXPECT_TRUE(Near(f.at(50, 101), {0, 0, 255, 255})) << "its straight edge is not";
    EXPECT_TRUE(Near(f.at(220, 120), {0, 0, 0, 255})) << "a hidden object draws nothing";
}

TEST_F(RenderTest, UiPictureFirstDrawnSmallKeepsItsDetailWhenDrawnAtFullSize) {
    // One-pixel columns, black and white: any halved copy of it is grey.
    auto* pic = w.resources.AddPicture("stripes");
    int made = 0;
    // Counts its runs, so the test can tell a picture made again from one stretched out of a
    // smaller copy.
    pic->generate = [&made](Picture& p) {
        ++made;
        p.width = p.height = 128;
        p.rgba.assign(128 * 128 * 4, 255);
        // Odd columns turn black and even ones stay white, with alpha untouched. Averaging any two
        // neighbouring columns gives about 128.
        for (int y = 0; y < 128; ++y)
            for (int x = 1; x < 128; x += 2)
                for (int k = 0; k < 3; ++k) p.rgba[(static_cast<std::size_t>(y) * 128 + x) * 4 + k] = 0;
    };
    MakeCamera({0, 0, 0, 1});
    GameObject* canvas = MakeCanvas();
    GameObject* o = MakeUI(w, canvas, "Stripes", {0, 0}, {0, 0}, {32, 32}, {0, 0});
    o->AddComponent<Image>()->picture = pic;
    Frame small = Draw();
    // At 32 pixels for 128 columns, one screen pixel covers four of them. The wide range from 40
    // to 215 accepts any reasonable filter but not a pure black or white pixel, which would mean
    // columns were skipped.
    EXPECT_GT(small.at(16, 16).r, 40) << "drawn small, the stripes blend";
    EXPECT_LT(small.at(16, 16).r, 215);
    // Now one column falls on one screen pixel, so neighbours must jump between nearly black and
    // nearly white. Enlarging the reduced copy from the first frame would leave them all grey.
    o->GetComponent<UIRect>()->size = {128, 128};
    Frame full = Draw();
    for (int x = 60; x < 64; ++x)
        EXPECT_GT(std::abs(full.at(x, 64).r - full.at(x + 1, 64).r), 150) << "column " << x;
    EXPECT_EQ(made, 2) << "made once for each size it was needed at";
}

TEST_F(RenderTest, PicturesLongUnseenAreLetGoAndComeBackWhenDrawnAgain) {
    int made = 0;
    auto* again = w.resources.AddPicture("again");
    again->generate = [&made](Picture& p) {
        ++made;
        p.width = p.height = 8;
        p.rgba.assign(8 * 8 * 4, 255);
        for (std::size_t k = 0; k < p.rgba.size(); k += 4) p.rgba[k] = p.rgba[k + 1] = 0;  // blue
    };
    // Pixels handed over once, with nothing to make them from again: they must survive.
    auto* once = w.resources.AddPicture("once");
    once->width = once->height = 8;
    once->rgba.assign(8 * 8 * 4, 255);
    for (std::size_t k = 0; k < once->rgba.size(); k += 4) once->rgba[k + 1] = once->rgba[k + 2] = 0;  // red
    // Marks the pixels as already present. This picture has neither a generator nor a file, so
    // these bytes are its sole source.
    once->loaded = true;

    MakeCamera({0, 0, 0, 1});
    GameObject* canvas = MakeCanvas();
    GameObject* a = MakeUI(w, canvas, "Again", {0, 0}, {10, 10}, {40, 40}, {0, 0});
    a->AddComponent<Image>()->picture = again;
    GameObject* b = MakeUI(w, canvas, "Once", {0, 0}, {100, 10}, {40, 40}, {0, 0});
    b->AddComponent<Image>()->picture = once;
    Frame first = Draw();
    EXPECT_TRUE(Near(first.at(30, 30), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(first.at(120, 30), {255, 0, 0, 255}));

    a->SetActive(false);
    b->SetActive(false);
    // Hidden images draw nothing, so both pictures go unused for kTextureIdleFrames + 2 steps,
    // just past the idle limit. No frame is read back here, as the passing of frames is what
    // counts.
    for (int k = 0; k <= platform::GlRenderer::kTextureIdleFrames + 1; ++k) w.Step(1.0f / 60.0f);
    a->SetActive(true);
    b->SetActive(true);
    Frame later = Draw();
    EXPECT_TRUE(Near(later.at(30, 30), {0, 0, 255, 255})) << "made again after being let go";
    EXPECT_TRUE(Near(later.at(120, 30), {255, 0, 0, 255})) << "uploaded again from the pixels it kept";
    // One run for the first frame and one after the pause. A count of 1 would mean the texture was
    // never let go, and the colour checks alone could not show that.
    EXPECT_EQ(made, 2);
}

TEST_F(RenderTest, CamerasByDepthWithViewportsAndClears) {
    auto* a = MakeCamera({1, 0, 0, 1});
    a->depth = 0;
    auto* bObj = w.Create("Second");
    auto* b = bObj->AddComponent<Camera>();
    b->depth = 1;
    // The right half of the frame: x starts at 0.5 and is 0.5 wide, over the full height. The
    // samples at x 40 and 280 fall on either side of the split.
    b->viewport = {0.5f, 0, 0.5f, 1};
    b->clearColor = {0, 0, 1, 1};
    Frame f = Draw();
    EXPECT_TRUE(Near(f.at(40, 100), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(f.at(280, 100), {0, 0, 255, 255}));

    // There is no object in the scene, so without a clear the right half keeps the red of the
    // camera drawn before it.
    b->clearColor.a = 0;  // draws over what is there
    f = Draw();
    EXPECT_TRUE(Near(f.at(280, 100), {255, 0, 0, 255}));

    b->depth = -1;  // now first: the full-screen camera clears over it
    b->clearColor.a = 1;
    f = Draw();
    EXPECT_TRUE(Near(f.at(280, 100), {255, 0, 0, 255}));

    // From here the main camera's background is a gradient instead of its red. Row kH - 2 is near
    // the top of the frame and row 1 near the bottom, so a flipped gradient fails both checks.
    auto* look = w.Create("Look")->AddComponent<SceneLook>();
    look->skyTop = {1, 1, 1, 1};
    look->skyBottom = {0, 0, 0, 1};
    f = Draw();
    EXPECT_GT(f.at(40, kH - 2).g, 240) << "the backdrop behind the main camera, light at the top";
    EXPECT_LT(f.at(40, 1).g, 15) << "and dark at the bottom";
}

TEST_F(RenderTest, TransparentObjectsBlendBackToFrontWhateverTheirOrder) {
    MakeCamera({0, 0, 0, 1});
    auto* blue = MakeBox("Blue", {0, 0, 4}, Flat("blue", {0, 0, 1, 1}), glm::vec3(6, 6, 0.1f));
    (void)blue;
    // The camera looks along +z, so the box at z 0 is in front of the one at z 1, and the opaque
    // blue plate at z 4 is behind both.
    Material* nearGreen = Flat("green", {0, 1, 0, 0.5f});
    Material* farRed = Flat("red", {1, 0, 0, 0.5f});
    nearGreen->transparent = farRed->transparent = true;
    // The tree order is swapped between the rounds while the positions stay put, so the same
    // colour in both shows that depth decides the order.
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near one first in the tree" : "far one first in the tree");
        GameObject* group = w.Create("Group");
        auto put = [&](const char* n, float z, Material* m) { MakeBox(n, {0, 0, z}, m, glm::vec3(1, 1, 0.1f))->gameObject()->SetParent(group); };
        if (nearFirst) {
            put("Near", 0.0f, nearGreen);
            put("Far", 1.0f, farRed);
        } else {
            put("Far", 1.0f, farRed);
            put("Near", 0.0f, nearGreen);
        }
        Frame f = Draw();
        // Blue, then red at half, then green at half.
        EXPECT_TRUE(Near(f.at(kW / 2, kH / 2), {64, 128, 64, 255}, 4));
        // The group goes away before the next round, or its boxes would be blended in a second
        // time.
        w.DestroyImmediate(group);
    }
}

TEST_F(RenderTest, BadContentIsSkippedAndLoggedOnce) {
    w.log.Capture(true);
    MakeCamera({0, 0, 0, 1});
    Mesh bad = MakeBoxMesh(glm::vec3(1));
    // Three indices are added, so the list still divides into whole triangles and the one fault is
    // an index far beyond the box's vertices.
    bad.indices.push_back(100000);
    bad.indices.push_back(0);
    bad.indices.push_back(1);
    Mesh* badMesh = w.resources.AddMesh("bad", bad);
    auto* o = w.Create("Bad");
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = badMesh;
    auto* broken = w.resources.AddPicture("broken");
    broken->width = broken->height = 64;
    // A 64 by 64 picture needs 64 * 64 * 4 = 16384 bytes. Uploading on the strength of its stated
    // size would read far past these ten.
    broken->rgba.assign(10, 0);  // fewer bytes than 64 × 64 says
    Material* m = Flat("usesBroken", {0, 1, 0, 1});
    m->texture = broken;
    auto* missing = w.resources.AddPicture("missing");
    missing->file = "/nonexistent/picture.png";
    GameObject* canvas = MakeCanvas();
    MakeUI(w, canvas, "Missing", {0, 0}, {0, 0}, {50, 50}, {0, 0})->AddComponent<Image>()->picture = missing;
    MakeBox("Good", {0, 0, 0}, m, glm::vec3(2));
    Frame f = Draw();
    // The second frame meets the same bad content again. It is drawn for the log alone: a message
    // per frame would double the counts below.
    Draw();
    EXPECT_TRUE(Near(f.at(kW / 2, kH / 2), {0, 255, 0, 255})) << "drawn untextured";
    EXPECT_TRUE(Near(f.at(25, 25), {255, 255, 255, 255})) << "an image whose picture fails is its plain colour";
    int meshLines = 0, pictureLines = 0;
    for (auto& l : w.log.lines()) {
        meshLines += l.find("mesh bad") != std::string::npos;
        pictureLines += l.find("picture broken") != std::string::npos || l.find("picture missing") != std::string::npos;
    }
    EXPECT_EQ(meshLines, 1);
    // One line for the broken picture and one for the missing one.
    EXPECT_EQ(pictureLines, 2);
}

// A picture's header can claim any size; one larger than the game ever draws is refused
// before its pixels are decoded, and the largest allowed still loads.
TEST_F(RenderTest, APictureFileLargerThan4096ASideIsRefusedUnread) {
    w.log.Capture(true);
    MakeCamera({0, 0, 0, 1});
    const auto dir = std::filesystem::temp_directory_path();
    GameObject* canvas = MakeCanvas();
    struct Case {
        const char* name;
        int width;
        bool loads;
        glm::vec2 at;
    };
    // The two sizes sit on either side of the limit. Both files are one row high, so they stay
    // small and the width alone decides.
    const Case cases[] = {{"widest", 4096, true, {25, 25}}, {"toowide", 4097, false, {125, 25}}};
    std::vector<std::string> files;
    for (const Case& c : cases) {
        std::vector<std::uint8_t> red(static_cast<std::size_t>(c.width) * 4, 0);
        for (std::size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
        // The process id in the name keeps test runs at the same time from writing or deleting
        // each other's files.
        files.push_back((dir / ("md_render_" + std::to_string(::getpid()) + c.name + ".png")).string());
        ASSERT_TRUE(stbi_write_png(files.back().c_str(), c.width, 1, 4, red.data(), c.width * 4));
        auto* pic = w.resources.AddPicture(c.name);
        pic->file = files.back();
        MakeUI(w, canvas, c.name, {0, 0}, c.at, {50, 50}, {0, 0})->AddComponent<Image>()->picture = pic;
    }
    Frame f = Draw();
    for (const Case& c : cases) {
        const bool logged = w.log.Contains("picture " + std::string(c.name) + ": ");
        EXPECT_EQ(logged, !c.loads) << c.name;
        // An image whose picture was refused falls back to its own colour, white here, which
        // cannot be mistaken for the red in the file.
        const glm::ivec4 want = c.loads ? glm::ivec4(255, 0, 0, 255) : glm::ivec4(255, 255, 255, 255);
        EXPECT_TRUE(Near(f.at(static_cast<int>(c.at.x) + 25, static_cast<int>(c.at.y) + 25), want)) << c.name;
    }
    EXPECT_TRUE(w.log.Contains("is 4097x1, larger than 4096x4096"));
    for (const auto& file : files) std::filesystem::remove(file);
}

// A page fetches its packages while the launch screen runs, so a face asked to be made ready
// may not be on disk yet: made ready then it would stay blank for the whole session.
TEST_F(RenderTest, AFacePreparedBeforeItsFileArrivesShowsOnceItIsThere) {
    MakeCamera({0, 0, 0, 1});
    const std::string file =
        (std::filesystem::temp_directory_path() / ("md_render_late_" + std::to_string(::getpid()) + ".png")).string();
    // Clears a leftover of an earlier run with the same process id; the test depends on the file
    // being absent at first.
    std::filesystem::remove(file);
    auto* pic = w.resources.AddPicture("late");
    pic->file = file;
    // Asks for the picture ahead of any mesh that uses it. The failed attempt must not be
    // remembered as the final result, because the same picture is drawn on a box below.
    w.renderer().PrepareForMeshes(pic);
    Draw();  // the preparation runs with the file still missing
    Draw();

    std::vector<std::uint8_t> red(16 * 16 * 4, 0);
    for (std::size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    ASSERT_TRUE(stbi_write_png(file.c_str(), 16, 16, 4, red.data(), 16 * 4));
    Material* m = Flat("late face", glm::vec4(1));
    m->texture = pic;
    MakeBox("Tile", {0, 0, 0}, m, glm::vec3(3.0f));
    Frame f = Draw();
    const glm::ivec4 c = f.at(kW / 2, kH / 2);
    EXPECT_GT(c.r, 120) << "the face shows its picture";
    // A blank white layer has as much green as red, so the red check alone would accept it; low
    // green is what proves the picture arrived.
    EXPECT_LT(c.g, 60) << "not a blank white layer";
    std::filesystem::remove(file);
}

TEST(RenderApis, GlAndGlesDrawTheSameFrame) {
    // Builds the same scene in whichever world it is given, so the drawing interface is the one
    // thing that differs between the two frames. It mixes a lit mesh, a backdrop and text to cover
    // the different kinds of drawing.
    auto scene = [](World& w) {
        auto* cam = w.Create("Camera");
        cam->tag = "MainCamera";
        cam->setPosition({2, 3, -6});
        cam->LookAt({0, 0, 0});
        cam->AddComponent<Camera>();
        w.Create("Look")->AddComponent<SceneLook>();
        w.Create("Light")->AddComponent<Light>()->gameObject()->setRotation(EulerDeg(50, -30, 0));
        Mesh* tile = w.resources.AddMesh("tile", MakeRoundedBoxMesh(glm::vec3(1), 0.12f, 2));
        auto* m = w.resources.AddMaterial("m");
        m->color = {0.3f, 0.7f, 0.5f, 1};
        for (int i = 0; i < 4; ++i) {
            auto* o = w.Create("t");
            o->setPosition({i * 1.1f - 1.6f, 0, 0});
            auto* r = o->AddComponent<MeshRenderer>();
            r->mesh = tile;
            r->SetMaterial(0, m);
        }
        auto* canvas = w.Create("Canvas");
        canvas->AddComponent<Canvas>();
        MakeUI(w, canvas, "T", {0.5f, 0.8f}, {0, 0}, {300, 60})->AddComponent<Text>()->text = "Hard: 12";
    };
    // Opens a fresh world with an offscreen target for one interface, runs a single step and
    // copies the pixels out. The read has to happen before returning, since the target and then
    // the world are destroyed at the end of the call. False means the interface could not be
    // opened or read, with the reason in `err`.
    auto render = [&](platform::GlApi api, Frame& f, std::string& err) {
        World w;
        auto d = platform::OpenOffscreen(w, 256, 192, err, api);
        if (!d) return false;
        scene(w);
        w.Step(1.0f / 60.0f);
        return dynamic_cast<platform::GlRenderer&>(w.renderer()).ReadFrame(f.px, f.w, f.h, err);
    };
    Frame core, es;
    std::string err;
    // A machine without one of the two interfaces cannot make the comparison, so the test is
    // skipped there instead of failing.
    if (!render(platform::GlApi::Core, core, err)) GTEST_SKIP() << "no GL 3.3 core: " << err;
    if (!render(platform::GlApi::Es, es, err)) GTEST_SKIP() << "no GLES 3: " << err;
    // The loop below uses one index for both buffers, so equal sizes are a precondition for it.
    ASSERT_EQ(core.px.size(), es.px.size());
    int differ = 0;
    for (std::size_t i = 0; i < core.px.size(); i += 4)
        for (int k = 0; k < 3; ++k)
            if (std::abs(core.px[i + k] - es.px[i + k]) > 8) {
                // A pixel counts once, however many of its channels are off, which is why the loop
                // over the channels stops here. Alpha is not compared.
                ++differ;
                break;
            }
    // One percent of the 49152 pixels, rounded down to 491.
    EXPECT_LE(differ, 256 * 192 / 100) << "GL and GLES differ only a little on a few pixels";
}

namespace {

// A picture as the browser's page stores one it decoded: "RGBA", width, height, pixels.
void WriteDecoded(const std::string& file, std::uint32_t w, std::uint32_t h, std::size_t pixelBytes) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    // A failed assertion returns from this helper alone; the calling test goes on and then fails
    // on its pixels.
    ASSERT_TRUE(f);
    // Twelve bytes, with width and height stored lowest byte first whatever the machine's own
    // order. A width of 4097, 0x1001, is written as 01 10 00 00.
    const unsigned char head[12] = {'R', 'G', 'B', 'A', static_cast<unsigned char>(w), static_cast<unsigned char>(w >> 8),
                                    static_cast<unsigned char>(w >> 16), static_cast<unsigned char>(w >> 24),
                                    static_cast<unsigned char>(h), static_cast<unsigned char>(h >> 8),
                                    static_cast<unsigned char>(h >> 16), static_cast<unsigned char>(h >> 24)};
    std::fwrite(head, 1, sizeof head, f);
    // The amount of pixel data is given apart from width and height, so a caller can write a
    // header that does not match what follows.
    std::vector<std::uint8_t> red(pixelBytes, 0);
    // The bound is on i + 3 because the data may end inside a pixel: with 127 bytes the last
    // start, 124, is left out, where writing its alpha would go one byte past the end.
    for (std::size_t i = 0; i + 3 < red.size(); i += 4) red[i] = red[i + 3] = 255;
    if (!red.empty()) std::fwrite(red.data(), 1, red.size(), f);
    std::fclose(f);
}

}  // namespace

// The pixels a browser decoded are read as a PNG's are; a header that claims more than the
// file holds, or a side past the limit, is refused without reading on.
TEST_F(RenderTest, DecodedPicturesAreDrawnAndBadOnesRefused) {
    w.log.Capture(true);
    MakeCamera({0, 0, 0, 1});
    GameObject* canvas = MakeCanvas();
    // A header, the number of pixel bytes really written after it, and the text the log must
    // contain if the picture is refused.
    struct Case {
        const char* name;
        std::uint32_t w, h;
        std::size_t bytes;
        const char* refusal;  // nullptr: drawn red
    };
    // The first needs 8 * 4 * 4 = 128 bytes and has them; the second lacks one. The third is
    // complete, so its width alone is wrong. For the fourth, width times height times four would
    // not even fit in 64 bits, so the sides must be checked before any size is computed. The last
    // needs zero bytes and has them, so a length check would let it through.
    const Case cases[] = {
        {"decoded", 8, 4, 8 * 4 * 4, nullptr},
        {"short", 8, 4, 8 * 4 * 4 - 1, "is shorter than 8x4 pixels"},
        {"wide", 4097, 1, 4097 * 4, "is 4097x1, outside 1x1 to 4096x4096"},
        {"huge", 0xffffffffu, 0xffffffffu, 16, "is 4294967295x4294967295"},
        {"empty", 0, 4, 0, "is 0x4"},
    };
    const auto dir = std::filesystem::temp_directory_path();
    std::vector<std::string> files;
    float x = 5;
    for (const Case& c : cases) {
        files.push_back((dir / ("md_decoded_" + std::to_string(::getpid()) + c.name + ".rgba")).string());
        WriteDecoded(files.back(), c.w, c.h, c.bytes);
        auto* pic = w.resources.AddPicture(c.name);
        pic->file = files.back();
        MakeUI(w, canvas, c.name, {0, 0}, {x, 25}, {40, 40}, {0, 0})->AddComponent<Image>()->picture = pic;
        // Images are 40 wide and start 60 apart, so a refused one cannot spill into its neighbour.
        // The checking loop walks the same steps and samples 20 pixels in, at the middle.
        x += 60;
    }
    Frame f = Draw();
    x = 5;
    for (const Case& c : cases) {
        const glm::ivec4 want = c.refusal ? glm::ivec4(255, 255, 255, 255) : glm::ivec4(255, 0, 0, 255);
        EXPECT_TRUE(Near(f.at(static_cast<int>(x) + 20, 45), want)) << c.name;
        if (c.refusal) {
            EXPECT_TRUE(w.log.Contains(c.refusal)) << c.name;
        }
        x += 60;
    }
    for (const auto& file : files) std::filesystem::remove(file);
}

// A page's later package brings a picture's file after the scene first drew it: until then
// the picture is left out without a word, its file is handed on once as awaited, and it
// shows once the file is there, on a UI image and on a face alike.
TEST_F(RenderTest, APictureDrawnBeforeItsFileArrivesShowsOnceItIsThere) {
    w.log.Capture(true);
    MakeCamera({0, 0, 0, 1});
    const std::string file =
        (std::filesystem::temp_directory_path() / ("md_render_arriving_" + std::to_string(::getpid()) + ".rgba")).string();
    std::filesystem::remove(file);
    auto* pic = w.resources.AddPicture("arriving");
    pic->file = file;
    // Turns a missing file from an error into something to wait for: the renderer leaves the
    // picture out and lists the file instead of logging a failure.
    pic->fileArrivesLater = true;
    Material* m = Flat("arriving face", glm::vec4(1));
    m->texture = pic;
    MakeBox("Tile", {0, 0, 0}, m, glm::vec3(2.0f));
    GameObject* canvas = MakeCanvas();
    // The face and the image share one picture, so it is wanted twice in each frame, and the two
    // frames below want it four times in all. The list must still hold the file once.
    MakeUI(w, canvas, "Image", {0, 0}, {10, 10}, {40, 40}, {0, 0})->AddComponent<Image>()->picture = pic;

    Draw();
    Draw();
    const auto awaited = gl().TakeAwaitedFiles();
    // An assertion, since the next line reads the first entry and an empty list has none.
    ASSERT_EQ(awaited.size(), 1u) << "the file is handed on once";
    EXPECT_EQ(awaited[0], file);
    // Taking the list also empties it, so a caller that polls does not start the same fetch twice.
    EXPECT_TRUE(gl().TakeAwaitedFiles().empty());
    EXPECT_FALSE(w.log.Contains("picture arriving")) << "a file on its way is no error";

    WriteDecoded(file, 16, 16, 16 * 16 * 4);
    // The file is written completely before the renderer is told, because the next frame may read
    // it at once. This call is what makes it try the awaited picture again.
    gl().FilesArrived();
    Frame f = Draw();
    EXPECT_TRUE(Near(f.at(30, 30), {255, 0, 0, 255})) << "the image shows its picture";
    const glm::ivec4 face = f.at(kW / 2, kH / 2);
    EXPECT_GT(face.r, 120) << "the face shows its picture";
    EXPECT_LT(face.g, 60) << "not a blank white layer";
    std::filesystem::remove(file);
}
