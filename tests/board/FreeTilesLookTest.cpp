// Free tiles at a glance: in the group in focus the held tiles are drawn darker than the
// free ones (unless "Show free tiles" is off), and a tap on a held tile shakes it visibly
// on screen and marks the tiles that hold it.
#include "BoardFixture.h"

#include <cmath>

class FreeTilesLook : public RulesBoard {
protected:
    float Light(int serial) const { return Tile(serial)->GetComponent<engine::MeshRenderer>()->tint.r; }
    // A camera that sees the board, as the play screen's does.
    engine::Camera* AddCamera(glm::vec3 at) {
        w.screenSize = {1280, 720};
        engine::GameObject* o = w.Create("MainCamera", w.Create("Pivot", rig));
        o->tag = "MainCamera";
        auto* cam = o->AddComponent<engine::Camera>();
        cam->fieldOfView = 24.0f;
        o->setPosition(at);
        o->LookAt(glm::vec3(0.0f));
        return cam;
    }
};

TEST_F(FreeTilesLook, HeldTilesAreDarkerUnlessTheSettingIsOff) {
    struct Case {
        int stored;
        bool lit;
    } cases[] = {{0, true}, {1, false}, {7, true}};
    for (const Case& c : cases) {
        w.settings().SetInt(keys::FreeTilesPlain(), c.stored);
        ReloadGameScene();
        StartEasy();
        Settle();
        w.Step(kDt);
        int free = 0, held = 0;
        for (int s : TilesOf(MakeCubeState::TouchLocShape)) {
            const bool isFree = Rule(s) == 0;
            (isFree ? free : held) += 1;
            if (isFree || !c.lit) EXPECT_FLOAT_EQ(Light(s), 1.0f) << "stored " << c.stored << " tile " << s;
            else EXPECT_LT(Light(s), 0.7f) << "stored " << c.stored << " tile " << s;
        }
        EXPECT_GT(free, 0);
        EXPECT_GT(held, 0);
    }
}

TEST_F(FreeTilesLook, ATapOnAHeldTileShakesItVisiblyAndMarksWhatHoldsIt) {
    StartEasy();
    Settle();
    const int h = FindTile(MakeCubeState::TouchLocShape, -2);
    ASSERT_GE(h, 0);
    // Far away, looking along the axis that holds the tile: the worst view of a shake.
    engine::Camera* cam = AddCamera(Tile(h)->position() + glm::vec3(0.0f, 8.0f, -60.0f));
    const auto f = Cell(h);
    const int left = board->GridIdx(f.x, f.y, f.z - 1), right = board->GridIdx(f.x, f.y, f.z + 1);
    ASSERT_GE(left, 0);
    ASSERT_GE(right, 0);
    const glm::vec3 origin = cam->WorldToScreenPoint(Tile(h)->position());
    Tap(h);
    float widest = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        w.Step(kDt);
        const glm::vec3 now = cam->WorldToScreenPoint(Tile(h)->position());
        widest = std::max(widest, glm::length(glm::vec2(now - origin)));
        if (frame == 2) {
            EXPECT_GT(Light(left), 1.0f);
            EXPECT_GT(Light(right), 1.0f);
        }
    }
    EXPECT_GE(widest, 6.0f);
    Run(1.0f);
    EXPECT_LE(Light(left), 1.0f);  // the mark was brief
    EXPECT_LE(Light(right), 1.0f);
}
