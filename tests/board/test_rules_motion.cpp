// Which groups travel and which stand still, the camera target, and the radar.
#include "BoardFixture.h"

namespace {

class Motion : public RulesBoard {
protected:
    Motion() {
        StartEasy();
        Settle();
    }
    float Speed(int g) const { return board->PathScripts[static_cast<std::size_t>(g)]->speed; }
    float Start(int g) const { return board->PathSpeedOrg[static_cast<std::size_t>(g)]; }
    int AnyTile(int g) { return TilesOf(g).front(); }
};

TEST_F(Motion, ATapStopsItsGroupAndAnUntouchedGroupMovesAgainWhenItLosesFocus) {
    ASSERT_FLOAT_EQ(Start(0), 2.0f);
    ASSERT_FLOAT_EQ(Start(1), -2.0f);
    EXPECT_EQ(Speed(0), Start(0));
    EXPECT_EQ(Speed(1), Start(1));

    Tap(AnyTile(0));
    EXPECT_EQ(Speed(0), 0.0f);
    Run(0.1f);
    const glm::vec3 still = board->GroupOuter(0)->position();
    Run(0.5f);
    EXPECT_EQ(board->GroupOuter(0)->position(), still);  // exactly still

    Settle();
    Tap(AnyTile(1));  // group 0 untouched: it travels again
    EXPECT_EQ(Speed(1), 0.0f);
    EXPECT_EQ(Speed(0), Start(0));

    Settle();
    OneFace(1);
    ASSERT_TRUE(TakeFreePair());  // group 1 loses a pair
    Settle();
    Tap(AnyTile(0));
    EXPECT_EQ(Speed(0), 0.0f);
    EXPECT_EQ(Speed(1), 0.0f);  // taken from: stays
    Settle();
    Tap(AnyTile(1));
    Settle();
    Tap(AnyTile(0));
    EXPECT_EQ(Speed(1), 0.0f);

    Settle();
    w.SendMessage("Scripts", "FindShape", -2);  // Tab: everything moves again
    EXPECT_EQ(MakeCube::TouchLocShape, 1);
    EXPECT_EQ(Speed(0), Start(0));
    EXPECT_EQ(Speed(1), Start(1));
}

// The press of a tap holds the group in focus at once, before the tap itself arrives; the
// other groups drift on.
TEST_F(Motion, APressHoldsTheGroupInFocusBeforeItsTap) {
    ASSERT_EQ(MakeCube::TouchLocShape, 0);
    w.SendMessage("Scripts", "HoldShape", 0);
    EXPECT_EQ(Speed(0), 0.0f);
    EXPECT_EQ(Speed(1), Start(1));
    Run(0.1f);
    const glm::vec3 still = board->GroupOuter(0)->position();
    Run(0.3f);
    EXPECT_EQ(board->GroupOuter(0)->position(), still);
}

TEST_F(Motion, TheCameraTargetSitsAtTheCentreOfTheFocusedGroup) {
    engine::GameObject* target = w.Find("MastTargetObj");
    engine::GameObject* root = board->GroupRoot(0);
    float lo = 1e9f, hi = -1e9f;
    for (auto* c : root->children()) {
        lo = std::min(lo, c->position().y);
        hi = std::max(hi, c->position().y);
    }
    EXPECT_NEAR(board->GetTargetMastCenter(root), (lo + hi) * 0.5f, 1e-4f);
    // It follows the travelling group until the first tap, and then stays.
    // (The followers may run after the board in a frame: one frame of travel behind.)
    EXPECT_NEAR(target->position().x, root->position().x, 0.1f);
    EXPECT_NEAR(target->position().z, root->position().z, 0.1f);
    EXPECT_NEAR(target->position().y, board->GetTargetMastCenter(root), 1e-4f);
    Tap(AnyTile(0));
    Settle();
    board->PathScripts[0]->speed = 2.0f;
    const glm::vec3 kept = target->position();
    Run(0.5f);
    EXPECT_EQ(target->position(), kept);

    engine::GameObject* empty = w.Create("Empty");
    EXPECT_FLOAT_EQ(board->GetTargetMastCenter(empty), -4.5f);
    EXPECT_FLOAT_EQ(board->GetTargetMastCenter(nullptr), -4.5f);

    // A cleared group's root is empty once its last tiles have gone, and the target has
    // gone on with the focus to the next group.
    OneFace(0);
    for (int i = 0; i < 40 && MakeCube::EveryCardAmount[0] > 0; ++i) {
        Settle();
        ASSERT_TRUE(TakeFreePair());
    }
    Run(1.0f);
    ASSERT_EQ(root->childCount(), 0);
    ASSERT_EQ(MakeCube::TouchLocShape, 1);
    board->FollowerProc();
    EXPECT_NEAR(target->position().y, board->GetTargetMastCenter(board->GroupRoot(1)), 1e-4f);
}

TEST_F(Motion, TheRadarShowsEveryGroupAndDropsClearedOnes) {
    engine::GameObject* list = w.Find("RadarObjects/RadarList");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->childCount(), 2);
    for (auto* f : board->PathScripts)
        if (f) f->speed = 0.0f;
    Run(2 * kDt);
    EXPECT_EQ(list->GetChild(0)->name, "Radar0");
    EXPECT_EQ(list->GetChild(1)->name, "Radar1");
    for (int g = 0; g < 2; ++g) {
        const glm::vec3 outer = board->GroupOuter(g)->localPosition;
        const glm::vec3 marker = list->GetChild(g)->localPosition;
        EXPECT_EQ(marker, glm::vec3(outer.x, 0.0f, outer.z)) << g;
    }
    rig->setPosition({12, 30, -40});
    rig->setLocalEuler({0, 35, 0});
    w.Step(kDt);
    engine::GameObject* cam = w.Find("RadarObjects/RadarCamera");
    EXPECT_EQ(cam->localPosition, glm::vec3(12, 100, -40));
    EXPECT_GT(std::abs(glm::dot(cam->localRotation, engine::EulerDeg(90, 35, 0))), 0.9999f);

    // The group in focus (0) shows larger than the others.
    ASSERT_EQ(MakeCube::TouchLocShape, 0);
    const glm::vec3 size = list->GetChild(1)->localScale;
    EXPECT_GT(list->GetChild(0)->localScale.x, size.x * 1.2f);
    const glm::vec3 focusSize = list->GetChild(0)->localScale;
    MakeCube::EveryCardAmount[1] = 0;
    w.Step(kDt);
    EXPECT_EQ(list->GetChild(1)->localScale, glm::vec3(0.0f));
    EXPECT_EQ(list->GetChild(0)->localScale, focusSize);

    board->RadarCamera = nullptr;  // no radar in the scene: nothing moves
    const glm::vec3 at = list->GetChild(0)->localPosition;
    Run(0.5f);
    EXPECT_EQ(list->GetChild(0)->localPosition, at);
}

}  // namespace
