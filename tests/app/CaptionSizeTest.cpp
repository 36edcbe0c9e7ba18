// Every word on screen is large enough to read on a 1280 × 720 screen, in every language:
// the menu, the level select and the play screen, as the game builds them.
#include "TestWorld.h"

#include "app/Scenes.h"

namespace {

struct Small {
    std::string path, text;
    float px;
};

class CaptionSize : public TestWorld {
protected:
    // Texts on screen now whose letters are under minPx screen pixels tall.
    std::vector<Small> SmallTexts(float minPx) {
        std::vector<Small> out;
        w.ForEach([&](engine::GameObject* o) {
            auto* t = o->GetComponent<engine::Text>();
            auto* r = o->GetComponent<engine::UIRect>();
            if (!t || !r || !o->activeInHierarchy() || t->text.empty() || t->color.a < 0.05f) return;
            if (r->stretch || r->size.y <= 0.0f) return;
            const float scale = r->ScreenRect().h / r->size.y;  // reference pixels to screen pixels
            const float px = t->fontSize * scale;
            if (px < minPx) out.push_back({o->name, t->text, px});
        });
        return out;
    }
};

TEST_F(CaptionSize, EveryCaptionIsAtLeastFourteenPixels) {
    for (const catalogue::Language& l : catalogue::Languages()) {
        const char* lang = l.code;
        ResetCrossSceneState();
        catalogue::Use(lang);
        StartScriptState::Langauge = catalogue::SharedName(l.systemName);
        w.screenSize = {1280, 720};
        app::RegisterGame(w);
        for (const char* scene : {"Menu", "Level", "MainGame_UnderSea"}) {
            w.LoadSceneNow(scene);
            Run(3.0f);
            for (const Small& s : SmallTexts(14.0f))
                ADD_FAILURE() << lang << " " << scene << ": " << s.path << " \"" << s.text << "\" is " << s.px << " px";
        }
    }
}

}  // namespace
