// The menu decorations: the tile arrangement parsed from a layout text, the swaying view,
// and the two ornament movers.
#include "TestWorld.h"

#include "menu/MenuAniProc.h"
#include "menu/Ornaments.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <set>

using engine::GameObject;

// Fixture for the menu decorations. Components are given their settings first and do their work
// only once frames run, so a test that reads tiles must step the world before it looks at them.
class DecorTest : public TestWorld {
protected:
    // The screens hand over to these scenes: here they only count their loads.
    DecorTest() { CountLoadsOf({"Menu", "Level", "MainGame_UnderSea"}); }
    void SetUp() override {
        TestWorld::SetUp();
        // Each face prefab makes an object that bears the face's own name, which lets a test tell
        // the faces apart by name alone.
        for (const char* name : MenuAniProc::TabDefName)
            w.resources.RegisterPrefab(std::string("MjBox/") + name, [name](engine::World& world) { return world.Create(name); });
        target = w.Create("Target");
        // The target stands off the origin, so code that forgot to add its position would fail the
        // offset checks.
        target->setPosition({1, 2, 3});
    }
    MenuAniProc* Make(std::vector<std::string> layouts) {
        return w.Create("Camera")->AddComponent<MenuAniProc>(target, std::move(layouts));
    }
    // A one-record layout list where record 1 is the one given.
    MenuAniProc* Built(const std::string& layout) {
        MenuAniProc* p = Make({"", layout});
        Frames(1);
        return p;
    }
    // Tiles are indexed in the order they were built, and the result is measured from the target
    // rather than from the world origin.
    glm::vec3 Offset(MenuAniProc* p, int i) { return w.Get(p->childCubeObj[static_cast<std::size_t>(i)])->position() - p->TarPos; }

    GameObject* target = nullptr;
};

TEST_F(DecorTest, ARowOfThreeIsCentredOnTheTarget) {
    // In a layout '#' is a tile, '-' ends a row, '+' ends a layer and 'z' ends the record.
    MenuAniProc* p = Built("###-+z");
    EXPECT_EQ(p->DefMaxX, 4);
    EXPECT_EQ(p->DefMaxY, 3);
    EXPECT_EQ(p->DefMaxZ, 1);
    EXPECT_EQ(p->CardDefAmount, 3);
    ASSERT_EQ(p->tilesCreated, 3);
    // Columns are 0.27 apart, so three tiles centred on the target lie at -0.27, 0 and 0.27.
    EXPECT_NEAR(Offset(p, 0).x, -0.27f, 1e-5f);
    EXPECT_NEAR(Offset(p, 1).x, 0.0f, 1e-5f);
    EXPECT_NEAR(Offset(p, 2).x, 0.27f, 1e-5f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(Offset(p, i).y, Offset(p, 0).y, 1e-5f);
        EXPECT_NEAR(Offset(p, i).z, 0.2f, 1e-5f);
        EXPECT_EQ(w.Get(p->childCubeObj[static_cast<std::size_t>(i)])->rotation(), glm::quat(1, 0, 0, 0));
    }
}

TEST_F(DecorTest, AnAtSignSitsHalfAStepLeftOfATile) {
    MenuAniProc* p = Built("#-@-+z");
    ASSERT_EQ(p->tilesCreated, 2);
    // Rows are built from the last one up: tile 0 is the '@' of row 2, tile 1 the '#' of row 1.
    EXPECT_NEAR(Offset(p, 0).x - Offset(p, 1).x, -0.135f, 1e-5f);
    EXPECT_NEAR(Offset(p, 1).y - Offset(p, 0).y, 0.37f, 1e-5f) << "the first row of the text is the top one";
}

TEST_F(DecorTest, LayersStackTowardsTheViewer) {
    MenuAniProc* p = Built("#-+#-+z");
    ASSERT_EQ(p->tilesCreated, 2);
    // The camera sits on the low z side of the target, so the second layer, at 0.0 against 0.2, is
    // the nearer one.
    EXPECT_NEAR(Offset(p, 0).z, 0.2f, 1e-5f);
    EXPECT_NEAR(Offset(p, 1).z, 0.0f, 1e-5f);
}

TEST_F(DecorTest, UnfinishedLayoutsBuildNothing) {
    const std::string longRow(1200, ' ');
    // In turn: a layer with no '+', a record with no 'z', a finished record behind an overlong
    // row, and an empty text.
    for (const std::string& layout : {std::string("###-z"), std::string("###-+"), longRow + "###-+z", std::string()}) {
        SCOPED_TRACE(layout.size());
        MenuAniProc* p = Built(layout);
        EXPECT_EQ(p->DefMaxZ, 0);
        EXPECT_EQ(p->tilesCreated, 0);
    }
}

TEST_F(DecorTest, CellsBeyondTheGridAreDropped) {
    MenuAniProc* wide = Built(std::string(40, '#') + "-+z");
    // 40 tiles in one row keep 29, the widest row the grid takes.
    EXPECT_EQ(wide->CardDefAmount, 29);
    EXPECT_EQ(wide->tilesCreated, 29);

    std::string crowded;
    for (int r = 0; r < 29; ++r) crowded += std::string(29, '#') + "-";
    MenuAniProc* full = Built(crowded + "+z");
    // 29 rows of 29 make 841 cells, each within the row limit, so what stops the build at 500 is
    // the cap on tiles.
    EXPECT_EQ(full->CardDefAmount, 500);
    EXPECT_EQ(full->tilesCreated, 500);

    MenuAniProc* deep = Built("#-+#-+#-+#-+#-+#-+#-+#-+#-+#-+#-+#-+z");  // twelve layers
    EXPECT_EQ(deep->CardDefAmount, 10);
    EXPECT_EQ(deep->tilesCreated, 10);
}

TEST_F(DecorTest, TheMenuLayoutIsASymmetricMoundOfDistinctCells) {
    // An empty list makes the component fall back on its own menu layout.
    MenuAniProc* p = Make({});
    Frames(1);
    EXPECT_EQ(p->DefMaxX, 16);
    EXPECT_EQ(p->DefMaxY, 9);
    EXPECT_EQ(p->DefMaxZ, 4);
    EXPECT_EQ(p->CardDefAmount, 141);
    ASSERT_EQ(p->tilesCreated, 141);
    std::set<std::tuple<int, int, int>> cells;
    float sumX = 0;
    std::set<std::string> faces;
    for (int i = 0; i < 141; ++i) {
        glm::vec3 o = Offset(p, i);
        // Offsets are rounded to whole thousandths so that float noise cannot make one cell count
        // as two; half a column, 0.135, becomes 135.
        sumX += o.x;
        cells.insert({static_cast<int>(std::lround(o.x * 1000)), static_cast<int>(std::lround(o.y * 1000)),
                      static_cast<int>(std::lround(o.z * 1000))});
        faces.insert(w.Get(p->childCubeObj[static_cast<std::size_t>(i)])->name);
    }
    EXPECT_EQ(cells.size(), 141u);
    EXPECT_NEAR(sumX, 0.0f, 1e-3f);
    EXPECT_GT(faces.size(), 20u) << "faces are drawn from all 34";
    EXPECT_LT(p->CardDefAmount, MenuAniProc::kMaxTiles);
}

TEST_F(DecorTest, TheViewSwaysSeventyDegreesEachWay) {
    MenuAniProc* p = Make({"", "#-+z"});
    GameObject* cam = p->gameObject();
    // Before any frame the camera is already 3.5 below and 3.5 in front of the target, looking
    // straight at it.
    EXPECT_NEAR(glm::distance(cam->position(), glm::vec3(1, -1.5f, -0.5f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(cam->forward(), glm::normalize(glm::vec3(0, 1, 1))), 1.0f, 1e-5f);

    auto angle = [&] {
        glm::vec3 d = cam->position() - p->TarPos;
        return glm::degrees(std::atan2(d.y, d.x));
    };
    Frames(1);  // start: turned 45 degrees one way, then the first step of the sway
    // The sway covers 70 degrees in 10 s, or 7 a second, so one 0.05 s frame adds 0.35 to the
    // starting -135.
    EXPECT_NEAR(angle(), -135.0f + 0.35f, 0.01f);
    Run(10.0f - 0.05f);
    EXPECT_NEAR(angle(), -65.0f, 0.5f);
    Run(10.0f);
    EXPECT_NEAR(angle(), -135.0f, 0.5f);
    // The offset of 3.5 in the turning plane and 3.5 along z gives a distance of 3.5 times the
    // root of 2, which the sway must not change.
    EXPECT_NEAR(glm::distance(cam->position(), p->TarPos), std::sqrt(2.0f) * 3.5f, 1e-3f);
}

TEST_F(DecorTest, FreeMoveWaitsAFrameThenSlidesAndStops) {
    GameObject* o = w.Create("Ornament");
    auto* m = o->AddComponent<FreeMoveScript>(glm::vec3(3, 0, 0));
    Frames(1);
    EXPECT_EQ(o->position(), glm::vec3(0.0f));
    Frames(1);
    EXPECT_NEAR(o->position().x, 0.075f, 1e-5f);
    Run(3.0f);
    // The comparison is exact: the mover has to land on its goal, not merely come near it.
    EXPECT_EQ(o->position(), glm::vec3(3, 0, 0));
    m->MoveTime = 0.5f;
    m->NewPosition = {0, 0, 0};
    Run(0.5f);
    EXPECT_EQ(o->position(), glm::vec3(3, 0, 0)) << "waits out MoveTime";
}

TEST_F(DecorTest, SelfRotateSpinsInPlaceAboutItsBackAxis) {
    GameObject* o = w.Create("Spinner");
    o->setPosition({2, 0, 0});
    o->AddComponent<SelfRotate>();
    Run(1.0f);
    EXPECT_NEAR(glm::distance(o->position(), glm::vec3(2, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(o->forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-5f);
    glm::vec3 up = o->up();
    // For a turn about z, up is (-sin, cos), so this recovers the signed angle: -10 degrees after
    // one second.
    EXPECT_NEAR(glm::degrees(std::atan2(-up.x, up.y)), -10.0f, 0.01f);
}
