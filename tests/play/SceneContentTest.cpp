// The play screen's scene content: the objects found by path, the generated stand-ins,
// the bubble effect and the title-bar layout.
#include "PlayFixture.h"

#include "play/CameraRig.h"
#include "play/UiPlace.h"
#include "play/HudTable.h"

#include <set>

using namespace playtest;

// Checks the scene as built rather than a game being played. The layout tests rebuild it for
// several screen sizes, let a frame pass so that the scripts can place things, and compare screen
// rectangles in pixels. Others add what they need to the scene, such as an effect or a radar
// camera, and watch how it behaves. TitleBarLayout swaps the fixture's world for a small one of
// its own.
class SceneContent : public PlayFixture {};

TEST_F(SceneContent, EveryPathThePlayScreenUsesExists) {
    Build();
    std::vector<std::string> paths = {
        "UiPanel/FinalPanel/Canvas/TextFinal", "UiPanel/FinalPanel/Canvas/ButtonAgain",
        "UiPanel/FinalPanel/Canvas/ButtonMenu", "Cameras/FreeLookCameraRig/Pivot/MainCamera",
        "UiPanel/PausePanel/Canvas/ButtonResume", "UiPanel/PausePanel/Canvas/ButtonMenu",
        "UiPanel/PausePanel/Canvas/TextTime"};
    for (const char* n : {"TextMessage", "TextLevel", "TextTiles", "TextTime", "TextBest", "ButtonHint/Text",
                          "ButtonReshuffle/Text", "ButtonNextShape", "ButtonExit", "ButtonPause", "PanelLimit", "Raders",
                          "TipsPanel/RadarImage", "TipsPanel/FishImage", "TipsPanel/HintImage"})
        paths.push_back(kCanvas + n);
    for (int i = 0; i < 7; ++i) {
        std::string slot = kCanvas + "FishStyles/FishStyle" + std::to_string(i);
        paths.push_back(slot + "/TickImage");
        paths.push_back(slot + "/Text");
    }
    for (const auto& p : paths) EXPECT_NE(w->Find(p), nullptr) << p;

    engine::GameObject* cam = w->Find("Cameras/FreeLookCameraRig/Pivot/MainCamera");
    EXPECT_EQ(engine::Camera::main(*w), cam->GetComponent<engine::Camera>());
    EXPECT_NE(w->Find("Cameras/FreeLookCameraRig")->GetComponent<FreeLookCam>(), nullptr);
    EXPECT_NE(w->Find("Cameras/FreeLookCameraRig")->GetComponent<ProtectCameraFromWallClip>(), nullptr);
    for (int id = 1; id <= 51; ++id) {
        char path[40];
        std::snprintf(path, sizeof path, "PlayUi/Styles/mjaq_%02d", id);
        EXPECT_NE(w->resources.GetPicture(path), nullptr) << path;
    }
}

TEST_F(SceneContent, HudStaysOnScreen) {
    for (glm::ivec2 screen : {glm::ivec2{1280, 720}, glm::ivec2{2436, 1125}, glm::ivec2{1024, 768},
                              glm::ivec2{1125, 2436}, glm::ivec2{720, 1280}}) {
        Build(screen);
        Frames(1);
        w->ForEach([&](engine::GameObject* o) {
            auto* r = o->GetComponent<engine::UIRect>();
            // Skips what has no fixed box of its own or isn't seen: stretched rectangles, inactive
            // objects and the labels named exactly "Text". Names such as TextLevel don't match and
            // are still checked.
            if (!r || r->stretch || !o->activeInHierarchy() || o->name == "Text") return;
            engine::Rect rc = r->ScreenRect();
            // Half a pixel of slack on each side absorbs rounding from scaling the layout.
            EXPECT_GE(rc.x, -0.5f) << o->PathName() << " at " << screen.x << "x" << screen.y;
            EXPECT_GE(rc.y, -0.5f) << o->PathName() << " at " << screen.x << "x" << screen.y;
            EXPECT_LE(rc.x + rc.w, screen.x + 0.5f) << o->PathName() << " at " << screen.x << "x" << screen.y;
            EXPECT_LE(rc.y + rc.h, screen.y + 0.5f) << o->PathName() << " at " << screen.x << "x" << screen.y;
        });
    }
}

TEST_F(SceneContent, TheFinalDialogFitsEveryScreenAndFollowsRotation) {
    auto inside = [&](glm::ivec2 screen) {
        for (const char* n : {"Card", "ButtonAgain", "ButtonMenu", "Title"}) {
            engine::Rect rc = w->Find(std::string("UiPanel/FinalPanel/Canvas/") + n)->GetComponent<engine::UIRect>()->ScreenRect();
            EXPECT_GE(rc.x, -0.5f) << n << " at " << screen.x << "x" << screen.y;
            EXPECT_LE(rc.x + rc.w, screen.x + 0.5f) << n << " at " << screen.x << "x" << screen.y;
            EXPECT_GE(rc.y, -0.5f) << n << " at " << screen.x << "x" << screen.y;
            EXPECT_LE(rc.y + rc.h, screen.y + 0.5f) << n << " at " << screen.x << "x" << screen.y;
        }
    };
    for (glm::ivec2 screen : {glm::ivec2{1280, 720}, glm::ivec2{390, 844}, glm::ivec2{1125, 2436}, glm::ivec2{844, 390}}) {
        Build(screen);
        Frames(1);  // the play screen's start hides the dialog: show it once play is under way
        w->Find("UiPanel/FinalPanel")->SetActive(true);
        Frames(1);
        inside(screen);
        // Turned a quarter while the dialog shows.
        w->screenSize = {screen.y, screen.x};
        Frames(1);
        inside(w->screenSize);
    }
}

// Every element of the canvas, and of a layer over it, is a row of the HUD table, so the
// framing's blocked boxes and the overlap test see it; every row is built.
TEST_F(SceneContent, TheHudIsItsTable) {
    Build();
    std::set<std::string> built;
    engine::GameObject* canvas = w->Find(play::kHudCanvas);
    ASSERT_NE(canvas, nullptr);
    for (engine::GameObject* o : canvas->children()) {
        built.insert(o->name);
        if (auto* r = o->GetComponent<engine::UIRect>(); r && r->stretch)
            for (engine::GameObject* c : o->children()) built.insert(o->name + "/" + c->name);
    }
    std::set<std::string> rows;
    for (const play::HudElement& e : play::HudElements()) {
        EXPECT_TRUE(rows.insert(e.path).second) << e.path << " has two rows";
        EXPECT_EQ(built.count(e.path), 1u) << e.path << " is a row but was not built";
        if (e.kind == play::HudKind::Button) {
            EXPECT_NE(Ui(e.path)->GetComponent<engine::Button>(), nullptr) << e.path;
        }
    }
    for (const std::string& name : built) EXPECT_EQ(rows.count(name), 1u) << name << " is on the HUD but not in its table";
}

// At every interface size, on desktop windows and phones (device-pixel ratio 3), with the
// tips of a first game showing, and at the size most play at the one-time note as well.
TEST_F(SceneContent, HudElementsDoNotOverlap) {
    // Every element with a place of its own; the top bar's words lie on it by design.
    std::vector<std::string> names;
    for (const play::HudElement& e : play::HudElements())
        if (e.room == play::HudRoom::Own) names.push_back(e.path);
    auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    const struct {
        glm::ivec2 screen;
        float dpi;
    } screens[] = {{{1280, 720}, 1}, {{2436, 1125}, 1}, {{1024, 768}, 1}, {{1125, 2436}, 1}, {{720, 1280}, 1},
                   {{1170, 2532}, 3}, {{2532, 1170}, 3}};
    for (float uiScale : {1.0f, 1.25f, 1.5f})
    for (const auto& [screen, dpi] : screens) {
        Build(screen);
        w->dpiScale = dpi;
        w->uiScale = uiScale;
        MakeCubeState::CardStyleMax = 7;
        PlayScriptState::CardStyleStatus = 1;
        Frames(1);
        play::SetPanelShown(Ui("TipsPanel"), true);
        if (uiScale == 1.0f) {
            Ui("NoteCard")->SetActive(true);
            Ui("NoteCard/Text")->GetComponent<engine::Text>()->text = "Undo takes back the last pair";
        }
        Frames(2);
        for (size_t i = 0; i < names.size(); ++i)
            for (size_t j = i + 1; j < names.size(); ++j) {
                // A callout a small screen leaves out overlaps nothing.
                if (!Ui(names[i])->activeInHierarchy() || !Ui(names[j])->activeInHierarchy()) continue;
                engine::Rect a = Ui(names[i])->GetComponent<engine::UIRect>()->ScreenRect();
                engine::Rect b = Ui(names[j])->GetComponent<engine::UIRect>()->ScreenRect();
                EXPECT_FALSE(overlap(a, b)) << names[i] << " and " << names[j] << " at " << screen.x << "x" << screen.y
                                            << " at " << uiScale * 100.0f << " %";
            }
    }
}

// A callout's notch points at what it explains: it stands beside it, level with it, on
// every shape of screen and at every interface size (or is left out where there is no room).
TEST_F(SceneContent, TheTipsPointAtWhatTheyExplain) {
    const struct {
        const char* callout;
        const char* target;
        bool rightOfTarget;  // the notch is on the callout's left, the target left of it
    } tips[] = {{"TipsPanel/FishImage", "FishStyles", true},
                {"TipsPanel/RadarImage", "Raders", true},
                {"TipsPanel/HintImage", "ButtonHint", false}};
    const struct {
        glm::ivec2 screen;
        float dpi;
    } screens[] = {{{1280, 720}, 1}, {{2436, 1125}, 1}, {{1024, 768}, 1}, {{720, 1280}, 1},
                   {{1170, 2532}, 3}, {{2532, 1170}, 3}, {{960, 1704}, 3}, {{1640, 2360}, 2}};
    for (float uiScale : {1.0f, 1.25f, 1.5f})
        for (const auto& [screen, dpi] : screens) {
            Build(screen);
            w->dpiScale = dpi;
            w->uiScale = uiScale;
            MakeCubeState::CardStyleMax = 3;
            PlayScriptState::CardStyleStatus = 1;
            Frames(1);
            play::SetPanelShown(Ui("TipsPanel"), true);
            Frames(2);
            const float gap = 40.0f * dpi;
            for (const auto& t : tips) {
                if (!Ui(t.callout)->activeInHierarchy()) continue;
                const engine::Rect c = Ui(t.callout)->GetComponent<engine::UIRect>()->ScreenRect();
                const engine::Rect e = Ui(t.target)->GetComponent<engine::UIRect>()->ScreenRect();
                const float apart = t.rightOfTarget ? c.x - (e.x + e.w) : e.x - (c.x + c.w);
                const float midY = c.y + c.h * 0.5f;
                EXPECT_TRUE(apart >= -1.0f && apart <= gap && midY >= e.y && midY <= e.y + e.h)
                    << t.callout << " does not point at " << t.target << " at " << screen.x << "x" << screen.y << " at "
                    << uiScale * 100.0f << " %: " << apart << " px apart, its middle at " << midY << " beside " << e.y
                    << ".." << e.y + e.h;
            }
        }
}

// The smallest phone has no room between the radar and the right column for Reshuffle and
// Next shape at a thumb's size: they stand on the radar, clear of Undo and Redo (which a
// greyed state leaves out of the touch-size test), and the level's label keeps clear of the
// corner's buttons.
TEST_F(SceneContent, TheSmallestPhoneKeepsEveryControlClearOfTheOthers) {
    const std::vector<std::string> names = {"TextLevel", "ButtonExit", "ButtonPause", "Raders", "ButtonHint",
                                            "ButtonUndo", "ButtonRedo", "ButtonReshuffle", "ButtonNextShape"};
    Build({320, 568});
    Frames(2);
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j) {
            engine::Rect a = Ui(names[i])->GetComponent<engine::UIRect>()->ScreenRect();
            engine::Rect b = Ui(names[j])->GetComponent<engine::UIRect>()->ScreenRect();
            EXPECT_FALSE(a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h)
                << names[i] << " and " << names[j];
        }
}

TEST_F(SceneContent, CameraTargetIsTheBoardsObject) {
    Build();
    engine::GameObject* target = w->Find("MastTargetObj");
    target->localPosition = {6, 2, -4};
    // The rig needs time to catch up with the moved target, so the test allows five seconds and
    // accepts a distance under 0.05.
    Seconds(5.0f);
    EXPECT_LT(glm::distance(w->Find("Cameras/FreeLookCameraRig")->position(), target->position()), 0.05f);
}

TEST_F(SceneContent, BubbleBurstEndsByItself) {
    Build();
    engine::GameObject* fx = w->Instantiate(play::kFinalEffectPath);
    ASSERT_NE(fx, nullptr);
    auto* pr = fx->GetComponent<engine::ParticleRenderer>();
    auto* burst = fx->GetComponent<play::BubbleBurst>();
    ASSERT_NE(pr, nullptr);
    ASSERT_NE(burst, nullptr);
    EXPECT_NE(pr->material, nullptr);
    Seconds(1.5f);
    // Particles must still be there at 1.5 s and be gone by 4 s.
    EXPECT_FALSE(pr->particles.empty());
    Seconds(2.5f);
    EXPECT_TRUE(pr->particles.empty());
    EXPECT_TRUE(burst->finished());
    // The burst ends but doesn't destroy its object, so removing that is left to whoever created
    // it.
    EXPECT_TRUE(w->Alive(fx));
}

TEST_F(SceneContent, RadarViewSitsInItsFrame) {
    for (glm::ivec2 screen : {glm::ivec2{1920, 1080}, glm::ivec2{2436, 1125}}) {
        Build(screen);
        // The radar's objects are made by hand under the names the play screen looks for, and
        // before the frame in which it sets the viewport.
        engine::GameObject* radar = w->Create("RadarObjects");
        auto* cam = w->Create("RadarCamera", radar)->AddComponent<engine::Camera>();
        Frames(1);
        engine::Rect r = Ui("Raders")->GetComponent<engine::UIRect>()->ScreenRect();
        glm::vec2 size(screen);
        // The viewport holds fractions of the screen, so x and width are multiplied by the screen
        // width, y and height by its height. At 2436x1125 a tenth is 243.6 pixels across but 112.5
        // up, so a square frame needs different fractions for its two sides.
        EXPECT_NEAR(cam->viewport.x * size.x, r.x, 1e-2f) << screen.x;
        EXPECT_NEAR(cam->viewport.y * size.y, r.y, 1e-2f) << screen.x;
        EXPECT_NEAR(cam->viewport.z * size.x, r.w, 1e-2f) << screen.x;
        EXPECT_NEAR(cam->viewport.w * size.y, r.h, 1e-2f) << screen.x;
        EXPECT_NEAR(r.w, r.h, 1e-3f);  // square, like the radar's view
    }
}
