#include "platform/web/TestHooks.h"

#include "app/ScriptRunner.h"
#include "app/UiList.h"
#include "board/MakeCube.h"
#include "engine/Physics.h"
#include "engine/UI.h"
#include "play/PlayScript.h"
#include "state/CrossScene.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

engine::World* world = nullptr;
std::string answer;  // what the last hook returned; valid until the next call

// Engine pixels (origin bottom left) to the canvas's CSS pixels (origin top left), where a
// finger lands.
std::string Css(engine::World& w, glm::vec2 p) {
    float k = w.dpiScale > 0 ? w.dpiScale : 1.0f;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f %.2f", p.x / k, (static_cast<float>(w.screenSize.y) - p.y) / k);
    return buf;
}

// Where a finger can tap the tile: a point of it that the camera ray really hits, away from
// the HUD. False when the tile cannot be seen from here.
bool TapPoint(engine::World& w, engine::Camera* cam, const PlayScript* play, engine::GameObject* tile, glm::vec2& out) {
    auto* box = tile->GetComponent<engine::BoxCollider>();
    glm::vec3 c = box ? box->center : glm::vec3(0);
    glm::vec3 h = box ? box->size * 0.3f : glm::vec3(0.3f);
    const glm::vec3 probes[] = {{0, 0, 0}, {h.x, 0, 0}, {-h.x, 0, 0}, {0, h.y, 0}, {0, -h.y, 0}, {0, 0, h.z}, {0, 0, -h.z}};
    for (auto& d : probes) {
        glm::vec3 sp = cam->WorldToScreenPoint(tile->TransformPoint(c + d));
        glm::vec2 s(static_cast<float>(w.screenSize.x), static_cast<float>(w.screenSize.y));
        if (sp.z <= 0 || sp.x < 0.05f * s.x || sp.y < 0.05f * s.y || sp.x > 0.95f * s.x || sp.y > 0.95f * s.y) continue;
        if (w.UIBlocks({sp.x, sp.y})) continue;
        if (play && sp.y > play->PanelLimitPos.y && sp.x > play->PanelLimitPos.x) continue;
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(w, cam->ScreenPointToRay({sp.x, sp.y}), hit) && hit.object == tile) {
            out = {sp.x, sp.y};
            return true;
        }
    }
    return false;
}

}  // namespace

namespace platform::web {

void InstallTestHooks(engine::World& w) { world = &w; }

}  // namespace platform::web

extern "C" {

// Every cross-scene value and the scene's name, as the script command "state" writes them.
EMSCRIPTEN_KEEPALIVE const char* md_test_state() {
    answer = world ? crossscene::StateJson(world->sceneName()) : "{}";
    return answer.c_str();
}

// "x y": the centre of a shown UI object in CSS pixels; "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* md_test_ui_centre(const char* path) {
    glm::vec2 c;
    answer = world && app::script::UICentre(*world, path, c) ? Css(*world, c) : "";
    return answer.c_str();
}

// Every shown UI element as the script command "ui" lists it, but in CSS pixels.
EMSCRIPTEN_KEEPALIVE const char* md_test_ui() {
    answer = world ? app::UiJson(app::ShownUi(*world), world->dpiScale) : "[]";
    return answer.c_str();
}

// "x y": where the game's pointer is now, in CSS pixels from the canvas's top left, to two
// decimals: a finger's place keeps its fractions of a pixel.
EMSCRIPTEN_KEEPALIVE const char* md_test_pointer() {
    answer = world ? Css(*world, world->input.mousePosition()) : "";
    return answer.c_str();
}

// "fx fy fz d": where the play camera looks and how far it is from the rig it orbits; "" when
// there is no play camera. A drag turns the first, a pinch changes the second.
EMSCRIPTEN_KEEPALIVE const char* md_test_camera() {
    answer.clear();
    engine::GameObject* rig = world ? world->Find("Cameras/FreeLookCameraRig") : nullptr;
    engine::GameObject* cam = world ? world->Find("Cameras/FreeLookCameraRig/Pivot/MainCamera") : nullptr;
    if (!rig || !cam) return answer.c_str();
    glm::vec3 f = cam->forward();
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.4f %.4f %.4f %.4f", f.x, f.y, f.z, glm::length(cam->position() - rig->position()));
    answer = buf;
    return answer.c_str();
}

// "x1 y1 x2 y2 s": where to tap two free tiles of the same face that can both be seen, the tile
// already taken up first when there is one (s is 1 then); "" when no such pair is in sight.
EMSCRIPTEN_KEEPALIVE const char* md_test_free_pair() {
    answer.clear();
    MakeCube* board = world ? world->FindComponent<MakeCube>() : nullptr;
    engine::Camera* cam = world ? engine::Camera::main(*world) : nullptr;
    if (!board || !cam) return answer.c_str();
    const PlayScript* play = world->FindComponent<PlayScript>();
    struct Free { int serial, type; glm::vec2 at; };
    std::vector<Free> seen;
    for (const int serial : board->FocusTileIds()) {
        if (!board->rules().IsFree(serial)) continue;
        engine::GameObject* tile = board->TileObject(serial);
        glm::vec2 at;
        if (tile && TapPoint(*world, cam, play, tile, at)) seen.push_back({serial, board->rules().TypeOf(serial), at});
    }
    // A tile already taken up goes first, with its partner: the second tap completes it.
    const int selected = board->SelectedSerial();
    std::stable_partition(seen.begin(), seen.end(), [&](const Free& f) { return f.serial == selected; });
    for (const Free& f : seen)
        for (const Free& g : seen)
            if (g.serial != f.serial && g.type == f.type) {
                answer = Css(*world, f.at) + " " + Css(*world, g.at) + (f.serial == selected ? " 1" : " 0");
                return answer.c_str();
            }
    return answer.c_str();
}

// The store as the game sees it, for the survival measurements: a set here is a set of the
// game's, written as every other is.
EMSCRIPTEN_KEEPALIVE void md_test_set_int(const char* key, int value) {
    if (world) world->settings().SetInt(key, value);
}
// The texts on screen, one a line: "x y w h<TAB>text" (the box in CSS pixels, top left), for
// a test that checks each caption is there in the tree and in the picture.
EMSCRIPTEN_KEEPALIVE const char* md_test_texts() {
    answer.clear();
    if (!world) return answer.c_str();
    float k = world->dpiScale > 0 ? world->dpiScale : 1.0f;
    world->ForEach([&](engine::GameObject* o) {
        auto* t = o->GetComponent<engine::Text>();
        auto* r = o->GetComponent<engine::UIRect>();
        if (!t || !r || t->text.empty() || t->color.a <= 0.0f || !o->activeInHierarchy()) return;
        engine::Rect box = r->ScreenRect();
        char buf[96];
        std::snprintf(buf, sizeof buf, "%.1f %.1f %.1f %.1f\t", box.x / k,
                      (static_cast<float>(world->screenSize.y) - box.y - box.h) / k, box.w / k, box.h / k);
        answer += buf + t->text + "\n";
    });
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE int md_test_get_int(const char* key) { return world ? world->settings().GetInt(key) : 0; }

}  // extern "C"
