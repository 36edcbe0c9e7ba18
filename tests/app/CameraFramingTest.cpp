// The camera frames the group in focus in the part of the screen the HUD leaves free: every
// group of the largest levels, on a landscape, a portrait and a wide phone screen, measured
// as the group's projected box against the free rectangle. Also the player's ways back to a
// framed view, the zoom bounds that follow the group, and the turn's floor.
#include "TestWorld.h"

#include "app/Scenes.h"
#include "board/MakeCube.h"
#include "board/PathFollower.h"
#include "play/CameraFraming.h"
#include "play/CameraRig.h"
#include "play/PlayScript.h"
#include "state/SavedKeys.h"

#include "engine/Physics.h"
#include "engine/Render.h"

#include <filesystem>
#include <limits>

namespace {

constexpr float kDt = 1.0f / 30.0f;

class Framing : public TestWorld {
protected:
    void Start(glm::ivec2 screen, int diff, int level) {
        w.screenSize = screen;
        // The game's paths put the groups where a player sees them; without them they stand
        // at their anchors, which frames as well.
        if (std::filesystem::is_directory("../../assets")) w.resources.assetRoot = "../../assets";
        app::RegisterGame(w);
        MenuScriptState::SelDiff = diff;
        MenuScriptState::SelLevel = level;
        w.LoadSceneNow("MainGame_UnderSea");
        for (int i = 0; i < 400 && !(Play()->StartRunFlag && Play()->BusyTime <= 0.0f); ++i) w.Step(kDt);
        ASSERT_TRUE(Play()->StartRunFlag);
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / kDt + 0.5f); ++i) w.Step(kDt);
    }
    PlayScript* Play() { return w.Find("PlayScreen")->GetComponent<PlayScript>(); }
    MakeCube* Board() { return w.Find("Scripts")->GetComponent<MakeCube>(); }
    CameraFramer* Framer() { return w.Find("Cameras/FreeLookCameraRig")->GetComponent<CameraFramer>(); }
    FreeLookCam* Look() { return w.Find("Cameras/FreeLookCameraRig")->GetComponent<FreeLookCam>(); }
    engine::Camera* Cam() { return engine::Camera::main(w); }

    // The screen box of the live tiles of a group.
    engine::Rect Projected(int group) {
        glm::vec2 lo(std::numeric_limits<float>::infinity()), hi(-lo);
        for (engine::GameObject* t : Board()->GroupRoot(group)->children()) {
            if (!MakeCube::IsTileName(t->name)) continue;
            const auto* collider = t->GetComponent<engine::BoxCollider>();
            const glm::vec3 h = collider->size * 0.5f;
            for (int k = 0; k < 8; ++k) {
                const glm::vec3 c = collider->center + glm::vec3((k & 1) ? h.x : -h.x, (k & 2) ? h.y : -h.y, (k & 4) ? h.z : -h.z);
                const glm::vec3 sp = Cam()->WorldToScreenPoint(t->TransformPoint(c));
                lo = glm::min(lo, glm::vec2(sp));
                hi = glm::max(hi, glm::vec2(sp));
            }
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    // A fresh look at what the HUD leaves free now.
    engine::Rect Free() {
        std::vector<engine::Rect> boxes = play::HudBoxes(w);
        engine::Rect r = Framer()->freeRect;
        for (const engine::Rect& b : boxes)
            EXPECT_FALSE(r.x < b.x + b.w && b.x < r.x + r.w && r.y < b.y + b.h && b.y < r.y + r.h)
                << "the free rectangle lies under the HUD";
        return r;
    }
    void ExpectFramed(int group, const std::string& what) {
        const engine::Rect box = Projected(group), free = Free();
        const float slack = 2.0f;
        EXPECT_GE(box.x, free.x - slack) << what;
        EXPECT_GE(box.y, free.y - slack) << what;
        EXPECT_LE(box.x + box.w, free.x + free.w + slack) << what;
        EXPECT_LE(box.y + box.h, free.y + free.h + slack) << what;
        // Framed, not lost in the distance: it spans most of the free room one way.
        EXPECT_GT(std::max(box.w / free.w, box.h / free.h), 0.5f) << what;
    }
};

TEST_F(Framing, EveryGroupOfTheLargestLevelsFitsTheFreeScreen) {
    const struct {
        int diff, level;
    } levels[] = {{1, 199}, {0, 139}};
    const glm::ivec2 screens[] = {{1280, 720}, {720, 1280}, {2436, 1125}, {1024, 768}, {1125, 2436}};
    for (const auto& l : levels)
        for (glm::ivec2 screen : screens) {
            ResetCrossSceneState();
            Start(screen, l.diff, l.level);
            const std::string where = (l.diff ? "Hard " : "Easy ") + std::to_string(l.level + 1) + " at " +
                                      std::to_string(screen.x) + "x" + std::to_string(screen.y);
            ExpectFramed(MakeCubeState::TouchLocShape, where + ", level start");
            for (int g = 0; g < MakeCubeState::CardStyleMax; ++g) {
                if (g == MakeCubeState::TouchLocShape) continue;
                w.SendMessage("Scripts", "FindShape", g);
                Seconds(2.0f);
                ASSERT_EQ(MakeCubeState::TouchLocShape, g) << where;
                ExpectFramed(g, where + ", group " + std::to_string(g));
            }
        }
}

// Zoomed and turned away, a double tap on the water or the Home key frames the group again;
// the zoom bounds follow the group.
TEST_F(Framing, DoubleTapOnTheWaterAndHomeFrameAgain) {
    Start({1280, 720}, 0, 4);
    const int g = MakeCubeState::TouchLocShape;
    const float framed = Framer()->framedDistance;
    EXPECT_NEAR(Play()->ZoomNearest(false), framed * CameraFramer::kNearShare, 1e-3f);
    EXPECT_NEAR(Play()->ZoomFarthest(true), framed * CameraFramer::kFarShare, 1e-3f);

    auto tap = [&](glm::vec2 p) {
        w.input.SetPointer(p);
        w.input.SetButton(0, true);
        Seconds(0.07f);
        w.input.SetButton(0, false);
        w.Step(kDt);
    };
    const glm::vec2 water(Framer()->freeRect.x + 4, Framer()->freeRect.y + 4);
    // Zoomed out as a wheel would: the framing lets go of the distance.
    auto zoomOut = [&] {
        ProtectCameraFromWallClipState::closestDistance1 = framed * 2.2f;
        Framer()->StopZoom();
    };
    for (const char* how : {"double tap", "Home"}) {
        zoomOut();
        Seconds(0.5f);
        if (std::string(how) == "Home") {
            w.input.SetKey("Home", true);
            w.Step(kDt);
            w.input.SetKey("Home", false);
        } else {
            tap(water);
            Seconds(0.1f);
            tap(water);
        }
        Seconds(2.0f);
        // Framed for the view as it is now: a drifting group has turned a little since.
        EXPECT_NEAR(ProtectCameraFromWallClipState::closestDistance1, Framer()->framedDistance, framed * 0.01f) << how;
        EXPECT_NEAR(Framer()->framedDistance, framed, framed * 0.25f) << how;
        ExpectFramed(g, how);
        Seconds(1.0f);
    }
    // Two taps far apart in time are no double tap.
    zoomOut();
    tap(water);
    Seconds(1.0f);
    tap(water);
    Seconds(1.0f);
    EXPECT_NEAR(ProtectCameraFromWallClipState::closestDistance1, framed * 2.2f, 0.01f);
}

// After Tab every group drifts again, the one in focus too: once it is half out of the free
// part of the screen the camera goes with it, so it never gets farther out.
TEST_F(Framing, ADriftingGroupInFocusIsFollowed) {
    Start({1280, 720}, 0, 4);
    if (w.resources.assetRoot.empty()) GTEST_SKIP() << "no paths: nothing drifts";
    w.input.SetKey("Tab", true);
    w.Step(kDt);
    w.input.SetKey("Tab", false);
    const int g = MakeCubeState::TouchLocShape;
    engine::GameObject* root = Board()->GroupRoot(g);
    // A brisk drift, so that it would leave the screen within seconds.
    w.Step(kDt);
    ASSERT_NE(Board()->PathScripts[static_cast<std::size_t>(g)], nullptr);
    Board()->PathScripts[static_cast<std::size_t>(g)]->speed *= 6.0f;
    const glm::vec3 from = root->position();
    float travelled = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Seconds(0.5f);
        travelled = std::max(travelled, glm::distance(root->position(), from));
        const engine::Rect box = Projected(g);
        const glm::vec2 centre(box.x + box.w * 0.5f, box.y + box.h * 0.5f);
        // It may reach the edge of the free rectangle (that is when the camera sets off
        // after it), never go on beyond.
        const engine::Rect f = Framer()->freeRect;
        const engine::Rect edge{f.x - f.w * 0.1f, f.y - f.h * 0.1f, f.w * 1.2f, f.h * 1.2f};
        EXPECT_TRUE(edge.Contains(centre))
            << "after " << (i + 1) * 0.5f << " s the group is drawn at " << centre.x << ", " << centre.y;
    }
    EXPECT_GT(travelled, 10.0f) << "the group was to drift";
}

// When the tips go the room they leave is the group's, unless the player has zoomed since.
TEST_F(Framing, TheGroupTakesTheRoomTheTipsLeave) {
    const std::string tips = "UiPanel/MenuPanel/Canvas/TipsPanel";
    for (bool zoomed : {false, true}) {
        ResetCrossSceneState();
        w.settings().SetInt(keys::TipsShowCount(), 0);  // the tips show again
        Start({1280, 720}, 0, 4);
        ASSERT_NE(w.Find(tips), nullptr) << "the tips show at first";
        const float withTips = Framer()->framedDistance;
        if (zoomed) {
            w.input.AddWheel(-1);
            Seconds(0.5f);
        }
        const float before = ProtectCameraFromWallClipState::closestDistance1;
        Seconds(30.0f);
        ASSERT_EQ(w.Find(tips), nullptr) << "the tips have gone";
        if (zoomed) {
            EXPECT_NEAR(ProtectCameraFromWallClipState::closestDistance1, before, 0.01f);
        } else {
            EXPECT_LT(Framer()->framedDistance, withTips * 0.95f);
            EXPECT_NEAR(ProtectCameraFromWallClipState::closestDistance1, Framer()->framedDistance, 0.5f);
            ExpectFramed(MakeCubeState::TouchLocShape, "after the tips");
        }
    }
}

// The tips going while a finger is on the glass (between the two taps of a pair, say) must
// not slide the board from under it: the framing waits until the pointer has rested.
TEST_F(Framing, TheRoomTheTipsLeaveIsTakenOnlyOnceThePointerRests) {
    const std::string tips = "UiPanel/MenuPanel/Canvas/TipsPanel";
    w.settings().SetInt(keys::TipsShowCount(), 0);
    Start({1280, 720}, 0, 4);
    ASSERT_NE(w.Find(tips), nullptr);
    const float withTips = Framer()->framedDistance;
    w.input.SetPointer({1000.0f, 330.0f});  // open water right of the group
    w.input.SetButton(0, true);
    Seconds(30.0f);
    ASSERT_EQ(w.Find(tips), nullptr) << "the tips have gone";
    EXPECT_EQ(Framer()->framedDistance, withTips) << "no framing under a held pointer";
    w.input.SetButton(0, false);
    Seconds(2.0f);
    EXPECT_LT(Framer()->framedDistance, withTips * 0.95f) << "framed once the pointer rested";
}

// Dragging down as far as it goes stops the camera above the lowest tile of the group.
TEST_F(Framing, TheTurnStopsAboveTheLowestTile) {
    Start({1280, 720}, 0, 4);
    FreeLookCamState::RotYVal = 30.0f;  // a hard upward drag, held
    Seconds(2.0f);
    FreeLookCamState::RotYVal = 0.0f;
    Seconds(1.0f);
    float lowest = std::numeric_limits<float>::infinity();
    for (engine::GameObject* t : Board()->GroupRoot(MakeCubeState::TouchLocShape)->children())
        if (MakeCube::IsTileName(t->name))
            lowest = std::min(lowest, t->TransformPoint({0, -t->GetComponent<engine::BoxCollider>()->size.y * 0.5f, 0}).y);
    EXPECT_LT(Look()->m_TiltAngle, 0.0f) << "the camera may still look up a little";
    EXPECT_GE(Cam()->gameObject()->position().y, lowest);
}

}  // namespace
