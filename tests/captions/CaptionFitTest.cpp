// Every text of every screen fits its box in every language, laid out with the desktop's
// own fonts and text layout: a translation that runs past its button or wraps out of its
// panel fails here, named with its language, screen size and object.
#include "TestWorld.h"

#include "app/Scenes.h"
#include "platform/Font.h"
#include "state/Catalogue.h"

#include <algorithm>
#include <vector>

namespace {

class CaptionFit : public TestWorld {
protected:
    // Pixels by which the text's glyphs leave its box (0 when they stay inside).
    float Overflow(const engine::Text& t, const engine::UIRect& r) {
        engine::Rect box = r.ScreenRect();
        const float px = t.fontSize * (box.h / r.size.y);
        glyphs.clear();
        platform::LayoutText(font, platform::DecodeUtf8(t.text), px, t.bold, t.align, box, glyphs);
        float out = 0.0f;
        // Accents and descenders may reach a little past a box cut close to the letters.
        const float slack = std::max(2.0f, px * 0.2f);
        for (const platform::PlacedGlyph& g : glyphs) {
            out = std::max({out, box.x - g.x0, g.x1 - (box.x + box.w)});
            out = std::max({out, box.y - g.y0 - slack, g.y1 - (box.y + box.h) - slack});
        }
        return out;
    }

    // Texts of the scene now on screen, and of its panels shown later (the help, the saved
    // games, the final and pause dialogs), that leave their boxes.
    void CheckScene(const std::string& where) {
        w.ForEach([&](engine::GameObject* o) {
            auto* t = o->GetComponent<engine::Text>();
            auto* r = o->GetComponent<engine::UIRect>();
            if (!t || !r || t->text.empty() || t->color.a < 0.05f || r->stretch || r->size.y <= 0.0f) return;
            if (float by = Overflow(*t, *r); by > 1.0f)
                ADD_FAILURE() << where << ": " << o->name << " \"" << t->text << "\" leaves its box by " << by << " px";
        });
    }

    platform::FontAtlas font;
    std::vector<platform::PlacedGlyph> glyphs;
};

TEST_F(CaptionFit, EveryTextFitsItsBoxInEveryLanguage) {
    std::string err;
    ASSERT_TRUE(font.Load(platform::DefaultFontCandidates(""), err)) << err;
    const glm::ivec2 screens[] = {{1280, 720}, {720, 1280}, {390, 844}};
    for (const catalogue::Language& l : catalogue::Languages())
        for (glm::ivec2 screen : screens) {
            ResetCrossSceneState();
            catalogue::Use(l.code);
            StartScriptState::Langauge = catalogue::SharedName(l.systemName);
            w.screenSize = screen;
            app::RegisterGame(w);
            for (const char* scene : {"Menu", "Level", "MainGame_UnderSea"}) {
                w.LoadSceneNow(scene);
                Run(2.0f);
                CheckScene(std::string(l.code) + " " + std::to_string(screen.x) + "x" + std::to_string(screen.y) +
                           " " + scene);
            }
        }
}

}  // namespace
