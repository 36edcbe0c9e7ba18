// Every text of every screen fits its box in every language, laid out with the desktop's
// own fonts and text layout, and none is drawn too small to read: a translation that runs
// past its button or wraps out of its panel fails here, named with its language, screen
// size, screen and object. The pseudo-language (every text accented and 40 % longer) stands
// for the long translations still to come; the twelve real ones each bring their own
// longest texts. Texts the game fills in as it runs (notices, notes, saved-game rows, level
// labels) are tried with every text that box can take.
#include "TestWorld.h"

#include "app/Scenes.h"
#include "menu/LevelScript.h"
#include "menu/MenuScript.h"
#include "platform/Font.h"
#include "play/PlayScript.h"
#include "state/Catalogue.h"
#include "state/CataloguePseudo.h"
#include "state/StoreNotice.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <vector>

namespace {

// A screen as a player reaches it: the scene, then what they press on it.
struct Screen {
    const char* name;
    const char* scene;
    std::function<void(engine::World&)> reach;
    int difficulty = 1;  // Hard 200 has the widest level numbers
};

void Show(engine::World& w, const char* path) {
    engine::GameObject* o = w.Find(path);
    ASSERT_NE(o, nullptr) << path;
    o->SetActive(true);
    o->localScale = glm::vec3(1.0f);
}

MenuScript* Menu(engine::World& w) {
    auto* ms = w.FindComponent<MenuScript>();
    if (ms) ms->KeyBusyTime = 0;
    return ms;
}

const std::vector<Screen>& Screens() {
    static const std::vector<Screen> list = {
        {"menu", "Menu", [](engine::World&) {}},
        {"help", "Menu", [](engine::World& w) { Menu(w)->OnButtonHelp(); }},
        {"mode page", "Menu", [](engine::World& w) { Menu(w)->OnButtonToSub(); }},
        {"saved games", "Menu",
         [](engine::World& w) {
             MenuScript* ms = Menu(w);
             // Five rows, as a player with five saved games sees them.
             for (int r = 0; r < MenuScript::PbProgressMax; ++r) ms->ProgressDateYY[r] = 2026;
             ms->InitProgressMenuObject();
             ms->OnButtonToSub();
             Menu(w)->OnButtonLoad();
         }},
        {"easy level select", "Level", [](engine::World&) {}, 0},
        {"hard level select", "Level", [](engine::World&) {}},
        {"deal entry", "Level", [](engine::World& w) { w.FindComponent<LevelScript>()->OnButtonDeal(); }},
        {"play", "MainGame_UnderSea", [](engine::World&) {}},
        {"pause", "MainGame_UnderSea", [](engine::World& w) { w.FindComponent<PlayScript>()->OnButtonPause(); }},
        {"final dialog", "MainGame_UnderSea",
         [](engine::World& w) {
             Show(w, "UiPanel/FinalPanel");
             Show(w, "UiPanel/FinalPanel/Canvas/NewBest");
             Show(w, "UiPanel/FinalPanel/Canvas/ButtonNext");
         }},
        {"demo", "MainGame_UnderSea", [](engine::World&) {}},
    };
    return list;
}

// Boxes the game fills as it runs, with every text each can take (%d and %s filled with
// the widest value they get).
struct Filled {
    const char* path;  // the end of the object's path
    std::vector<std::string> texts;
};

std::vector<Filled> FilledTexts() {
    std::vector<std::string> menuNotices, saveNotices;
    for (int code = notice::MemoryOnly; code <= notice::NotSaved; ++code) menuNotices.push_back(notice::MenuText(code));
    for (int fault = 0; fault < 4; ++fault) saveNotices.push_back(notice::SaveFailedText(fault));
    return {
        {"MainPanel/Notice", menuNotices},
        {"/LevelText",
         {TrFill("Level: Easy:%d", 140), TrFill("Level: Ran E:%d", 260), TrFill("Level: Hard:%d", 200),
          TrFill("Level: Ran H:%d", 400)}},
        {"/TextLevel", {TrFill("Easy: %d", 140), TrFill("R Easy: %d", 260), TrFill("Hard: %d", 200), TrFill("R Hard: %d", 400)}},
        {"NoteCard/Text",
         {Tr("Took the wrong pair? Undo puts it back (Ctrl+Z), Redo takes it again (Ctrl+Y)"),
          Tr("No hints left in this level. A level gives 5 hints (levels 1-10), 2 (11-50), then 1; a random level 1")}},
        {"SaveNotice/Text", saveNotices},
        {"DealCanvas/Card/Problem",
         {Tr("That is not a deal code: check the letters"), Tr("That code names no level of this game")}},
        {"NewBest/Previous", {TrFill("Previous best %s", "59:59")}},
        {"/DealCode", {TrFill("Deal %s", "WWWW-WWWW-WW")}},
    };
}

class CaptionFit : public TestWorld, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        std::string err;
        ASSERT_TRUE(font.Load(platform::DefaultFontCandidates(""), err)) << err;
        catalogue::AddPseudo(catalogue::pseudo::Table());
    }

    static float CanvasScale(const engine::GameObject* o) {
        for (; o; o = o->parent())
            if (auto* c = o->GetComponent<engine::Canvas>()) return c->enabled ? c->scale(o->world()) : -1.0f;
        return -1.0f;
    }

    // Pixels by which the text's glyphs leave its box (0 when they stay inside), laid out
    // as the renderer lays it out.
    float Overflow(const engine::Text& t, const engine::Rect& box, float px) {
        glyphs.clear();
        platform::LayoutText(font, platform::DecodeUtf8(t.text), px, t.bold, t.align, box, glyphs);
        float out = 0.0f;
        // Accents and descenders may reach a little past a box cut close to the letters, and
        // a line set from the box's left edge starts its first letter's ink a side bearing
        // left of it (Cyrillic Л at a large interface size: 2 px at 50 px).
        const float slack = std::max(2.0f, px * 0.2f);
        const float bearing = t.align == engine::TextAlign::Left ? px * 0.05f : 0.0f;
        for (const platform::PlacedGlyph& g : glyphs) {
            out = std::max({out, box.x - bearing - g.x0, g.x1 - (box.x + box.w)});
            out = std::max({out, box.y - g.y0 - slack, g.y1 - (box.y + box.h) - slack});
        }
        return out;
    }

    // Every shown text: inside its box, and at least 14 px — or, for a caption on a
    // canvas drawn smaller than designed (a phone), the 12 px the layout holds captions to.
    void Check(const std::string& size, const std::string& screen, engine::Text& t, engine::GameObject* o) {
        auto* r = o->GetComponent<engine::UIRect>();
        const float scale = CanvasScale(o);
        if (!r || r->stretch || scale <= 0.0f) return;
        const engine::Rect box = r->ScreenRect();
        if (box.w <= 0.0f || box.h <= 0.0f) return;
        const float px = t.drawnSize() * scale;
        const float least = scale < 0.999f && t.fontSize < 18.0f ? 12.0f : 14.0f;
        // Named once for every screen it is on.
        if (!reported.insert(size + o->PathName() + t.text).second) return;
        const std::string at = size + " " + screen + ": " + o->PathName() + " \"" + t.text + "\"";
        // MD_CAPTIONS_LIST=1 lists every text checked with its drawn size.
        if (std::getenv("MD_CAPTIONS_LIST")) std::printf("%s %.1f px\n", at.c_str(), static_cast<double>(px));
        if (px < least - 0.05f) ADD_FAILURE() << at << " is " << px << " px";
        // A pixel and a half: the layout rounds a line's start to a whole pixel, and a bold
        // capital's ink may start a little left of its origin.
        if (float by = Overflow(t, box, px); by > 1.5f) ADD_FAILURE() << at << " leaves its box by " << by << " px";
    }

    void CheckScreen(const std::string& size, const std::string& screen, const std::vector<Filled>& filled) {
        w.ForEach([&](engine::GameObject* o) {
            auto* t = o->GetComponent<engine::Text>();
            if (!t || !t->enabled || !o->activeInHierarchy() || !w.InTree(o) || t->color.a < 0.05f) return;
            const std::string path = o->PathName();
            for (const Filled& f : filled) {
                const std::string_view end(f.path);
                if (path.size() < end.size() || path.compare(path.size() - end.size(), end.size(), end) != 0) continue;
                const std::string was = t->text;
                for (const std::string& text : f.texts) {
                    t->text = text;
                    Check(size, screen, *t, o);
                }
                t->text = was;
                return;
            }
            if (!t->text.empty()) Check(size, screen, *t, o);
        });
    }

    platform::FontAtlas font;
    std::vector<platform::PlacedGlyph> glyphs;
    std::set<std::string> reported;
};

TEST_P(CaptionFit, EveryTextOfEveryScreenFitsAndReads) {
    const catalogue::Language* l = catalogue::ByCode(GetParam());
    ASSERT_NE(l, nullptr) << GetParam();
    // The three of the brief, and the smallest phone, where the layout grows the most.
    const glm::ivec2 sizes[] = {{1280, 720}, {720, 1280}, {390, 844}, {320, 568}};
    // At every interface size the player may choose, on the three screens it is laid out
    // for (the smallest phone at 100 %).
    for (float uiScale : {1.0f, 1.25f, 1.5f})
    for (glm::ivec2 size : sizes)
        for (const Screen& s : Screens()) {
            if (uiScale > 1.0f && size == glm::ivec2(320, 568)) continue;
            ResetCrossSceneState();
            catalogue::Use(l->code);
            StartScriptState::Langauge = catalogue::SharedName(l->systemName);
            // The widest level numbers, and the demo's banner on its own screen.
            MenuScriptState::SelDiff = s.difficulty;
            MenuScriptState::SelLevel = 199;
            MenuScriptState::DemoRun = std::string_view(s.name) == "demo";
            w.screenSize = size;
            w.uiScale = uiScale;
            app::RegisterGame(w);
            w.LoadSceneNow(s.scene);
            Run(2.0f);
            s.reach(w);
            Run(1.0f);
            CheckScreen(std::string(l->code) + " " + std::to_string(size.x) + "x" + std::to_string(size.y) + " at " +
                            std::to_string(static_cast<int>(uiScale * 100.0f)) + " %",
                        s.name,
                        FilledTexts());
        }
}

std::vector<const char*> AllLanguages() {
    std::vector<const char*> codes;
    for (const catalogue::Language& l : catalogue::Languages()) codes.push_back(l.code);
    codes.push_back(catalogue::Pseudo().code);
    return codes;
}

INSTANTIATE_TEST_SUITE_P(Languages, CaptionFit, ::testing::ValuesIn(AllLanguages()),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace
