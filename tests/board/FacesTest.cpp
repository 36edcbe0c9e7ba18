// Faces: the deal, showing a group in a theme or its plain colour, the re-deal of the
// group in focus, and the timed theme preview.
#include "BoardFixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace {

// How many faces occur how many times among the first n dealt entries.
std::map<int, int> FaceMultiplicities(const MakeCube& b, int n) {
    std::map<int, int> perCode;
    for (int i = 0; i < n; ++i) ++perCode[b.TabDefBuf[static_cast<std::size_t>(i)]];
    std::map<int, int> out;
    for (auto [code, k] : perCode) {
        EXPECT_GE(MakeCube::FaceIndex(code), 0) << code;
        ++out[k];
    }
    return out;
}

TEST_F(BoardTest, DealGivesFourOfEachFaceAndRepeatsAfterAllThirtyFour) {
    struct Case { int amount; std::map<int, int> multiplicities; std::string message; };
    const Case cases[] = {
        {62, {{4, 15}, {2, 1}}, ""},
        {168, {{8, 8}, {4, 26}}, ""},
        {5, {{4, 1}, {1, 1}}, ""},
        {136, {{4, 34}}, ""},
        {600, {{16, 23}, {12, 11}}, "\nDeal over 500 600"},  // 500 dealt: 3 full passes, 23 faces into a 4th
    };
    for (const auto& c : cases) {
        PlayScriptState::ErrorMessage.clear();
        board->SetLevel0(c.amount);
        int n = std::min(c.amount, 500);
        EXPECT_EQ(board->TabDefBufDealt, n);
        EXPECT_EQ(FaceMultiplicities(*board, n), c.multiplicities) << c.amount;
        EXPECT_EQ(PlayScriptState::ErrorMessage, c.message);
    }
}

class ShownBoard : public BoardTest {
protected:
    void SetUp() override {
        MenuScriptState::SelStyle = 3;
        w.SendMessage("Scripts", "Start0", 0);
        MakeCube::TouchLocShape = 0;
        board->RunStep = 1001;  // keep the rules' opening step (focus, counts, re-deals) out of these tests
    }
    // Every tile of group g shows its grid face in the theme.
    void ExpectShown(int g, int theme) {
        for (engine::GameObject* tile : board->GroupRoot(g)->children()) {
            if (!MakeCube::IsTileName(tile->name)) continue;
            MakeCube::TileNameFields f;
            ASSERT_TRUE(MakeCube::ParseTileName(tile->name, f));
            int face = MakeCube::FaceIndex(board->GridType(f.x, f.y, f.z));
            EXPECT_EQ(MaterialPath(tile, 1), MakeCube::FaceMaterialPath(theme, face)) << tile->name;
            EXPECT_EQ(MaterialPath(tile, 0), "CellMaterials/Genel/mjpng_xx");
        }
    }
};

TEST_F(ShownBoard, ThemesAndPlainColours) {
    for (int theme : {0, 1, 2, 3}) {
        EXPECT_EQ(board->ChangeCubeMaterial(0, theme), 62);
        ExpectShown(0, theme);
    }
    EXPECT_EQ(board->ChangeCubeMaterial(0, 7), 62);  // any other theme shows Mahjong
    ExpectShown(0, 0);
    EXPECT_EQ(MaterialPath(Tile(62), 1), "CellMaterials/Genel/mp_mat_78");  // the other group is untouched

    // Colour numbers without a material of their own show colour 0.
    struct Case { int colour; const char* material; };
    for (auto c : {Case{0, "CellMaterials/Genel/mp_mat_0"}, Case{78, "CellMaterials/Genel/mp_mat_78"},
                   Case{79, "CellMaterials/Genel/mp_mat_0"}, Case{119, "CellMaterials/Genel/mp_mat_0"},
                   Case{-3, "CellMaterials/Genel/mp_mat_0"}}) {
        board->MastMatIdx[0] = c.colour;
        EXPECT_EQ(board->ChangeCubeMaterial(0, -1), 62);
        EXPECT_EQ(MaterialPath(Tile(0), 0), c.material) << c.colour;
        EXPECT_EQ(MaterialPath(Tile(0), 1), c.material) << c.colour;
    }

    // A tile being taken is no longer a tile to show.
    Tile(3)->name = "Deaded3";
    EXPECT_EQ(board->ChangeCubeMaterial(0, 1), 61);
}

TEST_F(ShownBoard, ReDealKeepsTheFaceMultisetOfTheFocusedGroupOnly) {
    board->GetUsedingObject(0);
    ASSERT_EQ(board->FocusCount(), 62);
    // A taken pair: cells emptied, tiles renamed.
    std::vector<BoardCell> taken;
    for (int s : {10, 11}) {
        taken.push_back(board->rules().CellOf(s));
        board->rules().Remove(s);
        Tile(s)->name = "Deaded" + std::to_string(s);
    }
    auto typesOf = [&](int g) {
        std::vector<int> t;
        for (int s = 0; s < 124; ++s) {
            MakeCube::TileNameFields f;
            MakeCube::ParseTileName(board->TileObject(s)->name, f);
            if ((s < 62 ? 0 : 1) == g && s != 10 && s != 11) t.push_back(board->GridType(f.x, f.y, f.z));
        }
        return t;
    };
    std::vector<std::string> names;
    for (int s = 0; s < 124; ++s) names.push_back(Tile(s)->name);
    const auto before0 = typesOf(0), before1 = typesOf(1);

    board->RandomStartup();

    auto after0 = typesOf(0);
    EXPECT_NE(after0, before0);  // 300 swaps over 60 cells move faces
    auto sorted = [](std::vector<int> v) { std::sort(v.begin(), v.end()); return v; };
    EXPECT_EQ(sorted(after0), sorted(before0));
    EXPECT_EQ(typesOf(1), before1);
    for (int s = 0; s < 124; ++s) EXPECT_EQ(Tile(s)->name, names[static_cast<std::size_t>(s)]);
    for (BoardCell c : taken) EXPECT_EQ(board->rules().TileAt(c), -1);  // no face dealt onto a taken cell
    ExpectShown(0, 3);
}

// The preview shows every other theme in turn and comes back to the chosen one, where it
// stays; a stored theme outside the four counts as Mahjong.
TEST_F(ShownBoard, PreviewShowsEveryThemeAndEndsOnTheChosenOne) {
    const struct {
        int chosen;
        std::vector<const char*> folders;
    } cases[] = {
        {3, {"CellMaterials/Mahjong/", "CellMaterials/FruitB/", "CellMaterials/PlantB/", "CellMaterials/Aquarium/"}},
        {0, {"CellMaterials/FruitB/", "CellMaterials/PlantB/", "CellMaterials/Aquarium/", "CellMaterials/Mahjong/"}},
        {2, {"CellMaterials/Aquarium/", "CellMaterials/Mahjong/", "CellMaterials/FruitB/", "CellMaterials/PlantB/"}},
        {7, {"CellMaterials/FruitB/", "CellMaterials/PlantB/", "CellMaterials/Aquarium/", "CellMaterials/Mahjong/"}},
    };
    const float dt = 0.25f;
    auto shown = [&] { return MaterialPath(Tile(0), 1); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        board->SelStyle = c.chosen;
        board->ChangeCubeMaterial(0, -1);
        const std::string plain = shown();
        w.SendMessage("Scripts", "SetChangeSprite", 10);  // 1.0 s a step
        for (int i = 0; i < 3; ++i) w.Step(dt);
        EXPECT_EQ(shown(), plain) << "nothing before the first second";
        for (const char* folder : c.folders) {
            for (int i = 0; i < 4; ++i) w.Step(dt);
            EXPECT_EQ(shown().rfind(folder, 0), 0u) << shown();
        }
        EXPECT_EQ(board->ChangeSpriteIdx, -1);
        const std::string last = shown();
        for (int i = 0; i < 8; ++i) w.Step(dt);
        EXPECT_EQ(shown(), last) << "stopped on the chosen theme";
    }
}

// A theme's 34 faces are 34 different pictures. The names are the art's, written out here
// rather than taken from the board's tables, and the pictures on disk differ in content.
TEST_F(ShownBoard, EachThemeShowsThirtyFourDistinctPictures) {
    const int codes[MakeCube::kFaces] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  17, 18, 19, 20, 21, 22, 23, 24,
                                         25, 33, 34, 35, 36, 37, 38, 39, 40, 41, 49, 50, 51, 52, 53, 54, 55};
    const struct {
        int theme;
        const char* folder;
        const char* prefix;
        const char* names;  // one per code above
    } themes[] = {
        {0, "CellMaterials/Mahjong/", "mjpng_",
         "w1 w2 w3 w4 w5 w6 w7 w8 w9 c1 c2 c3 c4 c5 c6 c7 c8 c9 t1 t2 t3 t4 t5 t6 t7 t8 t9 ee ss ww nn cc ff bb"},
        {1, "CellMaterials/FruitB/", "frpng_",
         "01 02 03 04 05 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 23 24 25 26 27 28 29 30 31 32 33 34 35 36"},
        {2, "CellMaterials/PlantB/", "plmat_",
         "01 02 03 04 06 07 09 10 11 12 13 14 15 16 17 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37"},
        {3, "CellMaterials/Aquarium/", "aqpng_",
         "01 02 03 04 05 06 07 08 09 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35"},
    };
    for (int i = 0; i < MakeCube::kFaces; ++i) board->rules().SetType(i, codes[i]);
    for (const auto& t : themes) {
        SCOPED_TRACE(t.folder);
        board->ChangeCubeMaterial(0, t.theme);
        std::istringstream names(t.names);
        std::set<std::string> paths, pictures;
        for (int i = 0; i < MakeCube::kFaces; ++i) {
            std::string name;
            ASSERT_TRUE(names >> name);
            const std::string path = t.folder + (t.prefix + name);
            EXPECT_EQ(MaterialPath(Tile(i), 1), path) << "code " << codes[i];
            paths.insert(MaterialPath(Tile(i), 1));
            std::ifstream png("../../assets/" + path + ".png", std::ios::binary);
            ASSERT_TRUE(png) << path;
            pictures.insert(std::string(std::istreambuf_iterator<char>(png), {}));
        }
        EXPECT_EQ(paths.size(), 34u);
        EXPECT_EQ(pictures.size(), 34u);
    }
}

TEST_F(ShownBoard, ASecondPreviewMessageRestartsFromTheFirstStep) {
    w.SendMessage("Scripts", "SetChangeSprite", 10);
    for (int i = 0; i < 6; ++i) w.Step(0.25f);  // one step shown, half way to the next
    ASSERT_EQ(board->ChangeSpriteIdx, 2);
    w.SendMessage("Scripts", "SetChangeSprite", 20);
    EXPECT_EQ(board->ChangeSpriteIdx, 1);
    EXPECT_FLOAT_EQ(board->ChangeSpriteTime, 2.0f);
    EXPECT_FLOAT_EQ(board->ChangeSpriteDefTime, 2.0f);
    for (int i = 0; i < 7; ++i) w.Step(0.25f);
    EXPECT_EQ(board->ChangeSpriteIdx, 1);
    board->ChangeCubeMaterial(0, -1);
    w.Step(0.25f);
    EXPECT_EQ(board->ChangeSpriteIdx, 2);
    EXPECT_EQ(MaterialPath(Tile(0), 1).rfind("CellMaterials/Mahjong/", 0), 0u);  // the first step after Aquarium
}

// The way a face picture's top points in the world, read off the mesh as it is drawn: the
// corners' offsets from the face centre weighted by how far up the picture they lie.
glm::vec3 DrawnPictureUp(const engine::Mesh& m, std::size_t face, const glm::quat& turn) {
    const std::size_t first = m.indices[m.submeshes[1].first] + 4 * face;
    glm::vec3 centre(0.0f), up(0.0f);
    for (std::size_t c = 0; c < 4; ++c) centre += m.vertices[first + c].position * 0.25f;
    for (std::size_t c = 0; c < 4; ++c) up += (m.vertices[first + c].position - centre) * (m.vertices[first + c].uv.y - 0.5f);
    return glm::normalize(turn * up);
}

// Whatever a group's turn, every side of a tile shows its picture upright and a face lying
// flat shows it with its top away from the camera as play starts.
TEST(FacePictures, UprightForEveryFaceDirection) {
    const glm::vec3 view(0, 0, -1), up(0, 1, 0);
    const struct {
        glm::vec3 direction;  // where the face points in the world
        glm::vec3 pictureUp;
    } faces[] = {
        {{1, 0, 0}, up}, {{-1, 0, 0}, up}, {{0, 0, 1}, up}, {{0, 0, -1}, up}, {{0, 1, 0}, view}, {{0, -1, 0}, view},
    };
    const glm::quat tileTurn = engine::EulerDeg(270, 0, 0);  // every tile's turn in its group
    const glm::vec3 groupTurns[] = {{0, 0, 0},  {0, 90, 0},  {0, 180, 0}, {180, 0, 0},
                                    {0, 0, 90}, {90, 0, 0},  {0, 270, 180}, {90, 90, 0}};
    const engine::Mesh box = engine::MakeRoundedBoxMesh(glm::vec3(1.0f), 0.14f, 2);
    for (const glm::vec3& g : groupTurns) {
        const glm::quat r = engine::EulerDeg(g) * tileTurn;
        const engine::Mesh drawn = engine::TurnFacePictures(box, MakeCube::FaceTurns(r, view));
        int seen = 0;
        for (const auto& f : faces)
            for (std::size_t k = 0; k < 6; ++k) {
                if (glm::dot(r * engine::RoundedBoxFaces()[k].normal, f.direction) < 0.99f) continue;
                ++seen;
                EXPECT_GT(glm::dot(DrawnPictureUp(drawn, k, r), f.pictureUp), 0.99f)
                    << "group turn (" << g.x << ", " << g.y << ", " << g.z << "), face towards (" << f.direction.x
                    << ", " << f.direction.y << ", " << f.direction.z << ")";
            }
        EXPECT_EQ(seen, 6);
    }
}

// A group on a slant takes the nearest upright quarter turn.
TEST(FacePictures, ASlantedGroupTakesTheNearestQuarterTurn) {
    const glm::quat r = engine::EulerDeg(0, 30, 20) * engine::EulerDeg(270, 0, 0);
    const engine::Mesh drawn =
        engine::TurnFacePictures(engine::MakeRoundedBoxMesh(glm::vec3(1.0f), 0.14f, 2), MakeCube::FaceTurns(r, {0, 0, -1}));
    for (std::size_t k = 0; k < 6; ++k) {
        const glm::vec3 n = r * engine::RoundedBoxFaces()[k].normal;
        const glm::vec3 want = std::abs(n.y) < 0.7071f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, -1);
        EXPECT_GT(glm::dot(DrawnPictureUp(drawn, k, r), want), 0.7f) << "face " << k;
    }
}

// The focused group is drawn with those meshes, and a group turning on its path follows.
TEST_F(ShownBoard, TheFocusedGroupIsDrawnWithUprightPictures) {
    engine::GameObject* root = board->GroupRoot(0);
    ASSERT_NE(root, nullptr);
    board->ChangeCubeMaterial(0, 3);
    auto meshOfFirstTile = [&]() -> engine::Mesh* {
        for (engine::GameObject* t : root->children())
            if (MakeCube::IsTileName(t->name)) return t->GetComponent<engine::MeshRenderer>()->mesh;
        return nullptr;
    };
    engine::GameObject* first = nullptr;
    for (engine::GameObject* t : root->children())
        if (MakeCube::IsTileName(t->name)) first = first ? first : t;
    ASSERT_NE(first, nullptr);
    auto expectUpright = [&](const char* when) {
        engine::Mesh* m = meshOfFirstTile();
        ASSERT_NE(m, nullptr) << when;
        const glm::quat r = first->rotation();
        for (std::size_t k = 0; k < 6; ++k) {
            const glm::vec3 n = r * engine::RoundedBoxFaces()[k].normal;
            const glm::vec3 want = std::abs(n.y) < 0.7071f ? glm::vec3(0, 1, 0) : board->FaceView;
            EXPECT_GT(glm::dot(DrawnPictureUp(*m, k, r), want), 0.7f) << when << ", face " << k;
        }
    };
    expectUpright("as shown");
    root->localRotation = engine::EulerDeg(0, 0, 180) * root->localRotation;
    w.Step(kDt);
    expectUpright("after turning over");
}

}  // namespace
