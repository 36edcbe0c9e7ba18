// Faces big enough to read as play starts: the opening shot of every fixed level ends with
// the faces of its first group at a reading size wherever the whole group fits the room the
// HUD leaves at that size, on five shapes of screen; and the tips of a first game stand
// aside from it.
// Each screen prints its smallest and median faces, so a change of the framing shows in the
// log as figures.
#include "TestWorld.h"

#include "app/Scenes.h"
#include "board/MakeCube.h"
#include "play/CameraFraming.h"
#include "play/CameraRig.h"
#include "play/PlayScript.h"
#include "state/SavedKeys.h"

#include "engine/Physics.h"
#include "engine/Render.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>

namespace {

constexpr float kDt = 1.0f / 30.0f;
// Every level on the desktop; the browser build's run under Node (the same code, several
// times slower) takes every seventh.
#ifdef __EMSCRIPTEN__
constexpr int kLevelStep = 7;
#else
constexpr int kLevelStep = 1;
#endif

struct Shape {
    const char* name;
    int cssW, cssH;
    float dpr;
    float reading;  // CSS px on a face's short side
};

// The reading size is 40 px on a desktop window and 36 CSS px on a phone, held from a
// hand's length.
const Shape kShapes[] = {
    {"1280x720", 1280, 720, 1.0f, 40.0f},
    {"390x844", 390, 844, 3.0f, 36.0f},
    {"844x390", 844, 390, 3.0f, 36.0f},
    {"820x1180", 820, 1180, 2.0f, 36.0f},
    {"320x568", 320, 568, 3.0f, 36.0f},
};

class FaceSize : public TestWorld, public ::testing::WithParamInterface<Shape> {
protected:
    bool Start(const Shape& s, int diff, int level, bool tips = false) {
        ResetCrossSceneState();
        w.settings().SetInt(keys::TipsShowCount(), tips ? 0 : keys::kTipsDismissed);
        w.screenSize = {static_cast<int>(s.cssW * s.dpr), static_cast<int>(s.cssH * s.dpr)};
        w.dpiScale = s.dpr;
        if (std::filesystem::is_directory("../../assets")) w.resources.assetRoot = "../../assets";
        app::RegisterGame(w);
        MenuScriptState::SelDiff = diff;
        MenuScriptState::SelLevel = level;
        w.LoadSceneNow("MainGame_UnderSea");
        PlayScript* play = w.Find("PlayScreen")->GetComponent<PlayScript>();
        for (int i = 0; i < 400 && !(play->StartRunFlag && play->BusyTime <= 0.0f); ++i) w.Step(kDt);
        // The player's first look, once the camera has settled.
        for (int i = 0; i < 30; ++i) w.Step(kDt);
        return play->StartRunFlag;
    }

    // The short side on screen of the side of each live tile of the group in focus that
    // turns most to the camera, in CSS px, and the screen box of the group's tiles.
    std::vector<float> Faces(const Shape& s, engine::Rect& box) {
        std::vector<float> faces;
        const engine::Camera* cam = engine::Camera::main(w);
        const glm::vec3 eye = cam->gameObject()->position();
        glm::vec2 lo(std::numeric_limits<float>::infinity()), hi(-lo);
        MakeCube* board = w.Find("Scripts")->GetComponent<MakeCube>();
        for (engine::GameObject* t : board->GroupRoot(MakeCubeState::TouchLocShape)->children()) {
            if (!MakeCube::IsTileName(t->name) || t->destroyPending()) continue;
            const auto* collider = t->GetComponent<engine::BoxCollider>();
            const glm::vec3 h = collider->size * 0.5f, c = collider->center;
            auto screen = [&](glm::vec3 local) {
                const glm::vec3 sp = cam->WorldToScreenPoint(t->TransformPoint(c + local));
                lo = glm::min(lo, glm::vec2(sp));
                hi = glm::max(hi, glm::vec2(sp));
                return glm::vec2(sp) / s.dpr;
            };
            float best = -2.0f, side = 0.0f;
            for (int axis = 0; axis < 3; ++axis)
                for (float sign : {-1.0f, 1.0f}) {
                    glm::vec3 n(0.0f);
                    n[axis] = sign;
                    const glm::vec3 centre = t->TransformPoint(c + n * h);
                    const float facing = glm::dot(glm::normalize(t->TransformPoint(c + n) - t->TransformPoint(c)),
                                                  glm::normalize(eye - centre));
                    if (facing <= best) continue;
                    best = facing;
                    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                    glm::vec3 k[4];
                    for (int i = 0; i < 4; ++i) {
                        k[i] = n * h;
                        k[i][u] = (i == 1 || i == 2) ? h[u] : -h[u];
                        k[i][v] = (i >= 2) ? h[v] : -h[v];
                    }
                    glm::vec2 p[4];
                    for (int i = 0; i < 4; ++i) p[i] = screen(k[i]);
                    const float a = (glm::distance(p[0], p[1]) + glm::distance(p[3], p[2])) * 0.5f;
                    const float b = (glm::distance(p[0], p[3]) + glm::distance(p[1], p[2])) * 0.5f;
                    side = std::min(a, b);
                }
            for (int k = 0; k < 8; ++k) screen(glm::vec3((k & 1) ? h.x : -h.x, (k & 2) ? h.y : -h.y, (k & 4) ? h.z : -h.z));
            faces.push_back(side);
        }
        box = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
        std::sort(faces.begin(), faces.end());
        return faces;
    }
};

// The room the HUD leaves, the tips aside (they are a first game's and move out of the
// way): the largest clear rectangle for the group's box, as the framing would choose it.
engine::Rect Room(engine::World& w, const engine::Rect& box) {
    std::vector<engine::Rect> blocked;
    engine::GameObject* tips = w.Find("UiPanel/MenuPanel/Canvas/TipsPanel");
    const bool shown = tips && tips->activeSelf();
    if (tips) tips->SetActive(false);
    blocked = play::HudBoxes(w);
    if (tips) tips->SetActive(shown);
    return play::LargestClearRect(glm::vec2(w.screenSize), blocked, box.w / std::max(box.h, 1.0f));
}

TEST_P(FaceSize, EveryLevelOpensWithReadableFacesWhereItsShapeFits) {
    const Shape& s = GetParam();
    int levels = 0, fitting = 0, small = 0;
    float least = std::numeric_limits<float>::infinity(), leastFitting = least;
    std::vector<float> medians;
    std::string leastAt, named;
    for (int diff = 0; diff < 2; ++diff)
        for (int level = 0; level < MenuScriptState::DefMaxLevel[static_cast<size_t>(diff)]; level += kLevelStep) {
            const std::string where = std::string(diff ? "Hard " : "Easy ") + std::to_string(level + 1) + " at " + s.name;
            ASSERT_TRUE(Start(s, diff, level)) << where;
            engine::Rect box;
            const std::vector<float> faces = Faces(s, box);
            if (faces.empty()) continue;
            ++levels;
            const float median = faces[faces.size() / 2];
            medians.push_back(median);
            if ((diff == 0 && level == 0) || (diff == 1 && level == 199)) named += " " + where.substr(0, where.find(" at")) + " " + std::to_string(median).substr(0, 4);
            if (median < least) {
                least = median;
                leastAt = where;
            }
            // At the reading size the group's box grows by reading / median: the whole group
            // fits when that box, with the framing's air round it, lies in the room.
            const engine::Rect room = Room(w, box);
            const float grow = s.reading / median;
            // A drifting group turns a little between two looks of the framing: it counts as
            // fitting with that much to spare.
            const float share = play::kFitShare * 0.97f;
            const bool fits = box.w * grow <= room.w * share && box.h * grow <= room.h * share;
            if (!fits) continue;
            ++fitting;
            leastFitting = std::min(leastFitting, median);
            if (median < s.reading - 0.05f) {
                ++small;
                ADD_FAILURE() << where << ": faces " << median << " CSS px, the group fits at " << s.reading;
            }
        }
    std::sort(medians.begin(), medians.end());
    std::printf("%s: %d levels, %d fit at %.0f CSS px; smallest face %.1f (%s), smallest of those that fit %.1f, "
                "median %.1f; %d too small;%s\n",
                s.name, levels, fitting, static_cast<double>(s.reading), static_cast<double>(least), leastAt.c_str(),
                static_cast<double>(fitting ? leastFitting : 0.0f),
                static_cast<double>(medians.empty() ? 0.0f : medians[medians.size() / 2]), small, named.c_str());
}

// The tips of a first game stand aside: the card covers no tile of the group in focus.
TEST_P(FaceSize, TheTipCardLeavesTheGroupInSight) {
    const Shape& s = GetParam();
    for (int diff = 0; diff < 2; ++diff)
        for (int level = 0; level < MenuScriptState::DefMaxLevel[static_cast<size_t>(diff)]; level += 13) {
            const std::string where = std::string(diff ? "Hard " : "Easy ") + std::to_string(level + 1) + " at " + s.name;
            ASSERT_TRUE(Start(s, diff, level, true)) << where;
            engine::GameObject* card = w.Find("UiPanel/MenuPanel/Canvas/TipsPanel/TipCard");
            ASSERT_TRUE(card && card->activeInHierarchy()) << where;
            engine::Rect box;
            Faces(s, box);
            EXPECT_FALSE(play::Overlaps(card->GetComponent<engine::UIRect>()->ScreenRect(), box))
                << where << ": the tip card lies over the group";
        }
}

// A group too large to read whole: a double tap on it comes in to the reading size on the
// tapped spot, and a double tap on the water frames the whole group again.
TEST_F(FaceSize, ADoubleTapOnALargeGroupZoomsToReadOnTheSpot) {
    const Shape& s = kShapes[4];  // 320x568
    ASSERT_TRUE(Start(s, 1, 199));
    engine::Rect box;
    const float before = Faces(s, box)[Faces(s, box).size() / 2];
    ASSERT_LT(before, s.reading) << "Hard 200 opens smaller than the reading size on a small phone";
    const float framed = w.Find("Cameras/FreeLookCameraRig")->GetComponent<CameraFramer>()->framedDistance;
    auto tap = [&](glm::vec2 p) {
        for (int k = 0; k < 2; ++k) {
            w.input.SetPointer(p);
            w.input.SetButton(0, true);
            for (int i = 0; i < 2; ++i) w.Step(kDt);
            w.input.SetButton(0, false);
            for (int i = 0; i < 3; ++i) w.Step(kDt);
        }
        for (int i = 0; i < 60; ++i) w.Step(kDt);
    };
    // A spot on the group where a tile lies.
    const engine::Camera* cam = engine::Camera::main(w);
    glm::vec2 spot(box.x + box.w * 0.5f, box.y + box.h * 0.5f);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(w, cam->ScreenPointToRay(spot), hit) && hit.object &&
                MakeCube::IsTileName(hit.object->name));
    const engine::GameObject* tile = hit.object;
    tap(spot);
    const float after = Faces(s, box)[Faces(s, box).size() / 2];
    EXPECT_GE(after, s.reading * 0.9f) << "faces " << before << " -> " << after << " CSS px";
    const glm::vec3 at = cam->WorldToScreenPoint(tile->position());
    EXPECT_LT(glm::distance(glm::vec2(at), spot), 40.0f * s.dpr) << "the tapped tile stays under the finger";
    // The water: a spot clear of the HUD and the tiles.
    glm::vec2 water(-1.0f);
    for (int y = 1; y < 20 && water.x < 0.0f; ++y)
        for (int x = 1; x < 10 && water.x < 0.0f; ++x) {
            const glm::vec2 p(static_cast<float>(w.screenSize.x * x) / 10.0f, static_cast<float>(w.screenSize.y * y) / 20.0f);
            if (!w.UIBlocks(p) && !engine::Physics::Raycast(w, cam->ScreenPointToRay(p), hit)) water = p;
        }
    ASSERT_GE(water.x, 0.0f) << "some water is in sight";
    tap(water);
    EXPECT_NEAR(ProtectCameraFromWallClipState::closestDistance1, framed, framed * 0.1f) << "the whole group again";
}

INSTANTIATE_TEST_SUITE_P(Screens, FaceSize, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& i) {
                             std::string n = i.param.name;
                             std::replace(n.begin(), n.end(), 'x', '_');
                             return "s" + n;
                         });

}  // namespace
