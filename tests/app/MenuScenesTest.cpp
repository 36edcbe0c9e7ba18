// The start-up, menu and level-select scenes as built for the game: the objects found by
// path, a layout that fits phone and tablet screens, and the flow a player clicks through.
#include "TestWorld.h"

#include "app/MenuScenes.h"
#include "app/StartScript.h"
#include "engine/Ads.h"
#include "menu/LevelScript.h"
#include "menu/MenuAniProc.h"
#include "menu/MenuScript.h"
#include "SavedTiles.h"
#include "state/StoreNotice.h"
#include "state/SavedKeys.h"

#include <gmock/gmock.h>

using engine::GameObject;

// Loads the start-up, menu and level-select scenes in a test world and checks them from outside:
// objects by path, button rectangles in pixels, and the state left behind by clicks. The game
// scene is replaced by a counter, so starting a level shows up as a number and no board is built.
// Tests enter either straight at the menu, when layout or contents matter, or through the start-up
// scene, when the flow matters. Screen size, language and settings are written before the scene
// that reads them is loaded. Choices are read back from the static MenuScriptState.
class ScenesTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        RegisterMenuScenes(w);
        // The builder makes nothing and counts its calls. Tests read the count to tell that a
        // click really started a level, or that it did not. It captures the fixture, which has to
        // outlive any load made through w.
        w.RegisterScene("MainGame_UnderSea", [this](engine::World&) { ++gameLoads; });
    }
    // Skips the start-up scene, so nothing the start-up component does has happened. The one frame
    // lets the freshly loaded objects run once before a test looks at them.
    void OpenMenuDirectly() {
        w.LoadSceneNow(kMenuScene);
        Frames(1);
    }
    // The running start-up component, from the start-up scene to the menu.
    void StartGame() {
        // The start-up scene has to hand over to the menu by itself within 0.8 seconds. A failed
        // ASSERT here returns from this helper and not from the calling test, which then goes on
        // in the wrong scene, so the first failure reported is the one to read.
        w.LoadSceneNow(kStartupScene);
        Run(0.8f);
        ASSERT_EQ(w.sceneName(), kMenuScene);
        Run(1.3f);
    }
    MenuScript* Menu() { return w.Find("MenuGroup")->GetComponent<MenuScript>(); }

    // Every visible button outside the adverts' canvas.
    std::vector<engine::Button*> VisibleButtons() {
        std::vector<engine::Button*> out;
        w.ForEach([&](GameObject* o) {
            if (!o->activeInHierarchy()) return;
            // Walks from the object up to its root. A parentless object called Ads marks the
            // adverts' canvas, and whatever hangs below it is skipped, while an object of that
            // name deeper in another tree is not.
            for (GameObject* p = o; p; p = p->parent())
                if (p->name == "Ads" && !p->parent()) return;
            // Buttons that take no clicks are left out, except objects named exactly Button. That
            // is the name used inside the level cells, so a locked cell still counts in the layout
            // checks although it cannot be pressed.
            if (auto* b = o->GetComponent<engine::Button>())
                if (b->interactable || o->name == "Button") out.push_back(b);
        });
        return out;
    }
    // On screen, above the banner, and no two overlapping.
    void ExpectTidy(const char* page) {
        SCOPED_TRACE(page);
        auto buttons = VisibleButtons();
        // Without this guard a page that failed to build would have no buttons, and the loops
        // below would pass without checking anything.
        ASSERT_GT(buttons.size(), 3u);
        // Screen y grows upwards and the banner takes the bottom strip, so a button's lower edge
        // r.y is held against the banner's height and its upper edge against the screen's. The
        // half pixel in the comparisons absorbs rounding in the layout.
        float bannerTop = engine::ads::SmartBannerPixels(w);
        for (auto* b : buttons) {
            engine::Rect r = b->gameObject()->GetComponent<engine::UIRect>()->ScreenRect();
            std::string name = b->gameObject()->PathName();
            EXPECT_GE(r.x, -0.5f) << name;
            EXPECT_LE(r.x + r.w, w.screenSize.x + 0.5f) << name;
            EXPECT_GE(r.y, bannerTop - 0.5f) << name;
            EXPECT_LE(r.y + r.h, w.screenSize.y + 0.5f) << name;
        }
        for (std::size_t i = 0; i < buttons.size(); ++i)
            for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                engine::Rect a = buttons[i]->gameObject()->GetComponent<engine::UIRect>()->ScreenRect();
                engine::Rect b = buttons[j]->gameObject()->GetComponent<engine::UIRect>()->ScreenRect();
                // Rectangles may share up to half a pixel. With a spanning x 0 to 100, a neighbour
                // starting at 99.6 passes because 99.6 is not below 99.5, while one starting at 99
                // overlaps if their y ranges meet as well.
                bool overlap = a.x < b.x + b.w - 0.5f && b.x < a.x + a.w - 0.5f && a.y < b.y + b.h - 0.5f &&
                               b.y < a.y + a.h - 0.5f;
                EXPECT_FALSE(overlap) << buttons[i]->gameObject()->PathName() << " and "
                                      << buttons[j]->gameObject()->PathName();
            }
    }

    // Starts at 0 for each test, because the test framework builds a new fixture object for every
    // one.
    int gameLoads = 0;
};

TEST_F(ScenesTest, TheMenuHasEveryObjectTheScriptsFind) {
    OpenMenuDirectly();
    const std::string c = "MenuGroup/Canvas/";
    for (const std::string& p :
         {c + "title", c + "MainPanel", c + "MainPanel/HelpImage", c + "MainPanel/StylePanel/PbStyleMahjong",
          c + "MainPanel/StylePanel/PbStyleFruit", c + "MainPanel/StylePanel/PbStyleStm",
          c + "MainPanel/StylePanel/PbStyleAquarium", c + "MainPanel/StylePanel/SelStyleFrame",
          c + "MainPanel/FunPanel/PbSounfOn", c + "MainPanel/FunPanel/PbSounfOff", c + "MainPanel/PbToSub",
          c + "MainPanel/PbHelp", c + "SubPanel", c + "SubPanel/PbLoad", c + "SubPanel/PbPlay0", c + "SubPanel/PbPlay1",
          c + "SubPanel/PbPlay2", c + "SubPanel/PbPlay3", c + "SubPanel/ProgressPanel",
          c + "SubPanel/ProgressPanel/Panel", c + "SubPanel/ProgressPanel/Panel/PbOrgLoc",
          c + "SubPanel/ProgressPanel/PbReturn"})
        EXPECT_NE(w.Find(p), nullptr) << p;
    // The script's handles are checked as well as the paths: an object can exist in the scene
    // while the field meant to refer to it was never filled.
    MenuScript* m = Menu();
    EXPECT_NE(w.Get(m->SelObjStyleFrame), nullptr);
    EXPECT_NE(w.Get(m->ProgressDialogObject), nullptr);

    // Saved-game rows are built from a prefab at run time, so no path in the loaded scene covers
    // them. The row is built here by hand and its parts are looked up relative to it.
    GameObject* row = w.resources.BuildPrefab(w, "Menu/Progress/PbProgressObject");
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row->GetComponent<engine::Button>(), nullptr);
    for (const char* t : {"NoText", "LevelText", "AmountText", "DateText"}) {
        ASSERT_NE(row->Find(t), nullptr) << t;
        EXPECT_NE(row->Find(t)->GetComponent<engine::Text>(), nullptr) << t;
    }
}

TEST_F(ScenesTest, TheMenuBuildsItsTileMoundAndOrnaments) {
    OpenMenuDirectly();
    auto* deco = w.Find("MenuCamera")->GetComponent<MenuAniProc>();
    ASSERT_NE(deco, nullptr);
    EXPECT_EQ(deco->tilesCreated, 141);
    auto* r = w.Get(deco->childCubeObj[0])->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_NE(r->mesh, nullptr);
    // An ASSERT, because the next two lines index the list and would read past its end if a
    // material were missing.
    ASSERT_EQ(r->materials.size(), 2u);
    EXPECT_NE(r->materials[0], nullptr);
    EXPECT_NE(r->materials[1], nullptr);
    EXPECT_NE(w.Find("Ornament0"), nullptr);
    EXPECT_NE(engine::Camera::main(w), nullptr);
    EXPECT_FALSE(w.log.Contains("missing prefab"));
}

TEST_F(ScenesTest, TheLevelSelectHasEveryObjectTheScriptFinds) {
    w.LoadSceneNow(kLevelScene);
    Frames(1);
    const std::string c = "UiPanel/Canvas/";
    // Twenty cells with five paths apiece, where the empty part stands for the cell object itself.
    for (int i = 0; i < 20; ++i)
        for (const char* part : {"", "/LockImage", "/Button", "/StrName", "/StrVal"}) {
            std::string p = c + "LvCell" + std::to_string(i) + part;
            EXPECT_NE(w.Find(p), nullptr) << p;
        }
    for (const char* p : {"ImageLevelA", "ImageLevelB", "PbHome", "PbLeft", "PbRight", "PbRandom"})
        EXPECT_NE(w.Find(c + p), nullptr) << p;
    auto* ls = w.Find("UiPanel")->GetComponent<LevelScript>();
    for (int i = 0; i < 20; ++i) {
        EXPECT_NE(ls->ChildCellButtons[i], nullptr);
        EXPECT_NE(ls->ChildCellNameStr[i], nullptr);
    }
    EXPECT_EQ(w.Find(c + "PageText")->GetComponent<engine::Text>()->text, "1 / 7");
}

// The current level's cell is framed, as the chosen theme is in the menu; another page
// shows no frame.
TEST_F(ScenesTest, TheLevelSelectFramesTheCurrentLevel) {
    // Levels are stored counting from 0: the stored 3 belongs to LvCell3, which the player knows
    // as level 4. The highest level reached is set to 6 so that the current one lies within what
    // has been opened.
    w.settings().SetInt(keys::RunMaxLevel(0), 6);
    w.settings().SetInt(keys::CurrentLevel(0), 3);
    w.LoadSceneNow(kLevelScene);
    Frames(2);
    const std::string c = "UiPanel/Canvas/";
    engine::GameObject* frame = w.Find(c + "CurrentFrame");
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->activeInHierarchy());
    const engine::Rect f = frame->GetComponent<engine::UIRect>()->ScreenRect();
    const engine::Rect cell = w.Find(c + "LvCell3")->GetComponent<engine::UIRect>()->ScreenRect();
    // All four comparisons are strict, so a frame of exactly the cell's size fails: it has to show
    // outside the cell on every side.
    EXPECT_TRUE(f.x < cell.x && f.y < cell.y && f.x + f.w > cell.x + cell.w && f.y + f.h > cell.y + cell.h)
        << "the frame lies round the cell of level 4";
    // Calls the handler directly, without a click. The second page starts at index 20, so index 3
    // has no cell there for the frame to surround.
    w.Find("UiPanel")->GetComponent<LevelScript>()->OnButtonRight();
    Frames(2);
    EXPECT_FALSE(frame->activeInHierarchy()) << "level 4 is not on page 2";
}

// The two ornament tiles come to rest clear of every control, on phones turned either way,
// at every interface size.
TEST_F(ScenesTest, TheOrnamentsKeepClearOfTheButtons) {
    const struct {
        glm::ivec2 screen;
        float dpi;
    } screens[] = {{{1280, 720}, 1}, {{2532, 1170}, 3}, {{1170, 2532}, 3}, {{960, 1704}, 3}, {{1640, 2360}, 2}};
    for (float ui : {1.0f, 1.5f})
        for (const auto& [screen, dpi] : screens) {
            SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y << " at " << ui * 100 << " %");
            w.screenSize = screen;
            w.dpiScale = dpi;
            w.uiScale = ui;
            OpenMenuDirectly();
            Run(14.0f);  // slid in at 1.5 units a second from off the screen
            const engine::Camera* cam = engine::Camera::main(w);
            for (const char* name : {"Ornament0", "Ornament1"}) {
                engine::GameObject* o = w.Find(name);
                ASSERT_NE(o, nullptr);
                if (o->localScale.x <= 0.0f) continue;  // kept out of sight
                const glm::vec3 c = cam->WorldToScreenPoint(o->position());
                const engine::Mesh* mesh = o->GetComponent<engine::MeshRenderer>()->mesh;
                // Half the diagonal of the mesh's x and y bounds, scaled. Bounds of 3 by 4 at
                // scale 1 give a diagonal of 5 and a reach of 2.5, which covers the face however
                // the tile is turned about its own z axis.
                const float reach = glm::length(glm::vec2(mesh->boundsMax - mesh->boundsMin)) * 0.5f * o->localScale.x;
                // Turns the reach into pixels by projecting a second point, that far along the
                // camera's right, and measuring its distance from the projected centre. This holds
                // for whatever zoom and screen size the camera has, so no scale factor is repeated
                // here.
                const float r = glm::distance(glm::vec2(cam->WorldToScreenPoint(o->position() + cam->gameObject()->right() * reach)),
                                              glm::vec2(c));
                // A square around the circle of radius r. It is larger than the tile's outline, so
                // the test errs towards reporting an overlap.
                const engine::Rect box{c.x - r, c.y - r, 2 * r, 2 * r};
                w.ForEach([&](engine::GameObject* b) {
                    auto* rect = b->GetComponent<engine::UIRect>();
                    // A stretched rectangle fills its parent, so counting one as a button to avoid
                    // would leave the ornaments no place at all.
                    if (!b->GetComponent<engine::Button>() || !rect || rect->stretch || !b->activeInHierarchy()) return;
                    // rfind with position 0 can match at the start alone, which makes this a
                    // prefix test: buttons of other panels are not considered.
                    if (b->PathName().rfind("MenuGroup/Canvas/MainPanel", 0) != 0) return;
                    const engine::Rect u = rect->ScreenRect();
                    EXPECT_FALSE(box.x < u.x + u.w && u.x < box.x + box.w && box.y < u.y + u.h && u.y < box.y + box.h)
                        << name << " lies behind " << b->PathName();
                });
            }
        }
}

TEST_F(ScenesTest, PagesFitPhonesAndTabletsInBothOrientations) {
    for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(1125, 2436), glm::ivec2(2436, 1125), glm::ivec2(768, 1024)}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        // Set before the load, so that the scene is built and laid out for this size.
        w.screenSize = size;
        OpenMenuDirectly();
        Frames(1);
        ExpectTidy("main");
        // The handler is called by hand a few frames after the load, so the time during which the
        // menu ignores input is cleared first. Otherwise the page might not change and the main
        // page would be measured twice.
        Menu()->KeyBusyTime = 0;
        Menu()->OnButtonToSub();
        Frames(1);
        ExpectTidy("sub");
        w.LoadSceneNow(kLevelScene);
        Frames(2);
        ExpectTidy("level select");
    }
}

TEST_F(ScenesTest, AFixedLevelIsReachedByClicksFromStartUp) {
    StartGame();
    // Nothing has been saved in this world, so the button that opens the list of saved games must
    // stay hidden.
    EXPECT_FALSE(Shown("MenuGroup/Canvas/SubPanel/PbLoad"));
    Click("MenuGroup/Canvas/MainPanel/PbToSub");
    Run(0.6f);
    Click("MenuGroup/Canvas/SubPanel/PbPlay0");
    ASSERT_EQ(w.sceneName(), kLevelScene);
    Run(1.0f);
    Click("UiPanel/Canvas/LvCell1/Button");  // locked: nothing
    EXPECT_EQ(gameLoads, 0);
    // An unchanged load count alone would also fit a handler that ran and refused. The missing log
    // line shows that the handler was not reached.
    EXPECT_FALSE(w.log.Contains("sel locked!")) << "a locked cell's button takes no click at all";
    Click("UiPanel/Canvas/LvCell0/Button");
    EXPECT_EQ(gameLoads, 1);
    EXPECT_EQ(MenuScriptState::SelLevel, 0);
    EXPECT_EQ(MenuScriptState::SelDiff, 0);
    EXPECT_EQ(MenuScriptState::SelRandom, 0);
    EXPECT_EQ(w.settings().GetInt(keys::CurrentLevel(0)), 0);
    // The object has to be there still after the start-up scene gave way to the menu, the level
    // select and the game.
    ASSERT_NE(w.Find("StartScript"), nullptr);
}

TEST_F(ScenesTest, ASavedGameIsContinuedFromItsRow) {
    auto& s = w.settings();
    // Fills record 2 and leaves the others empty, so that the record's number and its row in the
    // list differ and a mix-up of the two is noticed.
    s.SetInt(keys::RecordLastCheck(), 92);
    s.SetInt(keys::RecordDateYY(2), 2024);
    s.SetInt(keys::RecordDateMM(2), 7);
    s.SetInt(keys::RecordDateDD(2), 14);
    s.SetInt(keys::RecordSelRandom(2), 1);
    s.SetInt(keys::RecordSelDiff(2), 1);
    s.SetInt(keys::RecordSelLevel(2), 304);
    // The tiles are made for the same random flag, difficulty and level as the three fields above,
    // so the record agrees with itself.
    s.SetString(keys::RecordProgressVal(2), FullTiles(1, 1, 304));
    StartGame();
    Click("MenuGroup/Canvas/MainPanel/PbToSub");
    Run(0.6f);
    ASSERT_TRUE(Shown("MenuGroup/Canvas/SubPanel/PbLoad"));
    Click("MenuGroup/Canvas/SubPanel/PbLoad");
    Run(0.6f);
    // The list is packed: record 2 is the single one present and takes row 0, and row 1 stays
    // hidden. The click on row 0 must then yield SelProgress 2, the record, and not the row.
    ASSERT_TRUE(Shown("MenuGroup/Canvas/SubPanel/ProgressPanel/Panel/PbProgress0"));
    EXPECT_FALSE(Shown("MenuGroup/Canvas/SubPanel/ProgressPanel/Panel/PbProgress1"));
    // The list lies over the mode buttons: a tap there is not a mode choice.
    Click("MenuGroup/Canvas/SubPanel/PbPlay0");
    EXPECT_NE(w.sceneName(), kLevelScene);
    Click("MenuGroup/Canvas/SubPanel/ProgressPanel/Panel/PbProgress0");
    EXPECT_EQ(gameLoads, 1);
    EXPECT_TRUE(MenuScriptState::SelContinue);
    EXPECT_EQ(MenuScriptState::SelProgress, 2);
    EXPECT_EQ(MenuScriptState::SelLevel, 304);
}

TEST_F(ScenesTest, TheMenuSaysWhatThePlayerMustKnowAboutTheSaves) {
    // A line for one arrival (a continue that could not be read, a file set aside) shows once;
    // a store that keeps nothing is said at every arrival.
    struct Case { int once, always; const char* first; const char* second; };
    // The two texts are what the first and the second arrival at the menu show. In the third case
    // both notices are set: the one-time line wins at first, and the lasting one appears once it
    // has been used up.
    const Case cases[] = {
        {notice::None, notice::None, "", ""},
        {notice::ContinueFailed, notice::None, "That saved game could not be read", ""},
        {notice::SetAside, notice::ReadOnly, "A damaged save file was set aside",
         "Saves are read-only: nothing new is kept"},
        {notice::None, notice::MemoryOnly, "Progress cannot be saved this time",
         "Progress cannot be saved this time"},
    };
    const std::string line = "MenuGroup/Canvas/MainPanel/Notice";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        // Set once per case, outside the inner loop. Setting it before each arrival would renew
        // the one-time line and hide a failure to clear it.
        MenuScriptState::Notice = c.once;
        StartScriptState::StoreNotice = c.always;
        for (const char* expected : {c.first, c.second}) {
            OpenMenuDirectly();
            EXPECT_EQ(w.Find(line)->GetComponent<engine::Text>()->text, expected);
            // An empty text goes with a hidden line, so the object's visibility is checked along
            // with its words.
            EXPECT_EQ(Shown(line), *expected != '\0');
        }
    }
    // The last case leaves MemoryOnly in static state, which outlives this test's world, so it is
    // put back.
    StartScriptState::StoreNotice = notice::None;
}

TEST_F(ScenesTest, ThemeAndSoundControlsAnswerClicks) {
    StartGame();
    Click("MenuGroup/Canvas/MainPanel/StylePanel/PbStyleAquarium");
    EXPECT_EQ(MenuScriptState::SelStyle, 3);
    engine::Rect frame =
        w.Find("MenuGroup/Canvas/MainPanel/StylePanel/SelStyleFrame")->GetComponent<engine::UIRect>()->ScreenRect();
    engine::Rect aqua =
        w.Find("MenuGroup/Canvas/MainPanel/StylePanel/PbStyleAquarium")->GetComponent<engine::UIRect>()->ScreenRect();
    // Compares the horizontal centres, since the frame and the theme button need not be equally
    // wide.
    EXPECT_NEAR(frame.x + frame.w / 2, aqua.x + aqua.w / 2, 0.01f);
    Run(0.4f);
    // The two sound buttons take turns: clicking the one shown while sound is on switches it off
    // and brings up the other, which leads back.
    Click("MenuGroup/Canvas/MainPanel/FunPanel/PbSounfOn");
    EXPECT_FALSE(MenuScriptState::SelSound);
    EXPECT_TRUE(Shown("MenuGroup/Canvas/MainPanel/FunPanel/PbSounfOff"));
    Run(0.4f);
    Click("MenuGroup/Canvas/MainPanel/FunPanel/PbSounfOff");
    EXPECT_TRUE(MenuScriptState::SelSound);
}

TEST_F(ScenesTest, ATapThatClosesHelpDoesNotPressWhatLiesUnderIt) {
    StartGame();
    Click("MenuGroup/Canvas/MainPanel/PbHelp");
    ASSERT_TRUE(Shown("MenuGroup/Canvas/MainPanel/HelpImage"));
    Run(1.3f);
    // Aims at a theme button that the help covers. The tap must close the help and go no further,
    // so the theme stays at 0.
    Click("MenuGroup/Canvas/MainPanel/StylePanel/PbStyleFruit");
    EXPECT_FALSE(Shown("MenuGroup/Canvas/MainPanel/HelpImage"));
    EXPECT_EQ(MenuScriptState::SelStyle, 0);
}

// The title's words and the help are the catalogue's, in the player's language: the name
// drawn as text where the art painted no lettering for it.
TEST_F(ScenesTest, TheTitleAndTheHelpAreWrittenInThePlayersLanguage) {
    // Has to come before the start-up scene runs, since the language is expected to be settled by
    // the time the menu opens.
    w.systemLanguage = "ChineseSimplified";
    StartGame();
    EXPECT_EQ(Menu()->Langauge, "Chinese");
    // A missing object or text component gives a readable mismatch against "(none)" where a null
    // pointer would end the whole test run.
    auto text = [&](const std::string& path) {
        engine::GameObject* o = w.Find(path);
        auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : std::string("(none)");
    };
    EXPECT_EQ(text("MenuGroup/Canvas/title/Name/Text"), "麻将漂流");
    EXPECT_EQ(text("MenuGroup/Canvas/title/Tagline"), "立体麻将消除");
    EXPECT_EQ(text("MenuGroup/Canvas/MainPanel/HelpImage/Card/Heading"), "玩法");
    EXPECT_EQ(text("MenuGroup/Canvas/MainPanel/HelpImage/Card/Section0/Text"), "点击两张图案相同的空闲牌即可消除。");
}
