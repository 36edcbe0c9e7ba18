#include "app/Scenes.h"

#include "engine/UI.h"

namespace app {

namespace {
void BuildBootScene(engine::World& w) {
    auto* cam = w.Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>();
    auto* canvas = w.Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* title = engine::MakeUI(w, canvas, "Title", {0.5f, 0.5f}, {0, 0}, {600, 80});
    auto* t = title->AddComponent<engine::Text>();
    t->text = "Mahjong Drift";
    t->fontSize = 48;
}
}  // namespace

void RegisterGame(engine::World& w) { w.RegisterScene("Boot", BuildBootScene); }

std::string FirstScene() { return "Boot"; }

}  // namespace app
