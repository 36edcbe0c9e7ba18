// Script commands that play the board as a player would: through the pointer, the camera
// ray and the play screen's tap handling, never by calling the board.
#include "app/ScriptRunner.h"

#include "engine/Physics.h"

#include <charconv>

namespace app {

namespace {

// The tile object of a serial: tiles are named "MJ:<group>:<serial>:<type>:<X>:<Y>:<Z>".
engine::GameObject* FindTile(engine::World& w, int serial) {
    engine::GameObject* found = nullptr;
    std::string key = ":" + std::to_string(serial) + ":";
    w.ForEach([&](engine::GameObject* o) {
        if (found || o->name.rfind("MJ:", 0) != 0 || o->destroyPending()) return;
        auto second = o->name.find(':', 3);
        if (second != std::string::npos && o->name.compare(second, key.size(), key) == 0) found = o;
    });
    return found;
}

// A screen point where the camera ray really hits the tile: its centre, else points on
// the tile's faces; false when the tile is hidden from this viewpoint.
bool PickPoint(engine::World& w, engine::GameObject* tile, glm::vec2& out) {
    engine::Camera* cam = engine::Camera::main(w);
    if (!cam) return false;
    auto* box = tile->GetComponent<engine::BoxCollider>();
    glm::vec3 c = box ? box->center : glm::vec3(0);
    glm::vec3 h = box ? box->size * 0.4f : glm::vec3(0.4f);
    const glm::vec3 probes[] = {{0, 0, 0},  {h.x, 0, 0},  {-h.x, 0, 0}, {0, h.y, 0},
                                {0, -h.y, 0}, {0, 0, h.z}, {0, 0, -h.z}};
    for (auto& d : probes) {
        glm::vec3 wp = tile->TransformPoint(c + d);
        glm::vec3 sp = cam->WorldToScreenPoint(wp);
        if (sp.z <= 0 || sp.x < 0 || sp.y < 0 || sp.x >= static_cast<float>(w.screenSize.x) ||
            sp.y >= static_cast<float>(w.screenSize.y))
            continue;
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(w, cam->ScreenPointToRay({sp.x, sp.y}), hit) && hit.object == tile) {
            out = {sp.x, sp.y};
            return true;
        }
    }
    return false;
}

bool ParseSerial(const std::string& s, int& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && v >= 0 && v < 1570;
}

}  // namespace

void RegisterScriptCommands() {
    ScriptRunner::RegisterCommand(
        "tap-tile", 1, 1,
        [](engine::World& w, const ScriptLine& l, ScriptRunner::Step& step, std::string& err) {
            int serial = 0;
            if (!ParseSerial(l.args[0], serial)) {
                err = "'" + l.args[0] + "' is not a tile serial";
                return false;
            }
            engine::GameObject* tile = FindTile(w, serial);
            if (!tile) {
                err = "no tile with serial " + l.args[0];
                return false;
            }
            glm::vec2 p;
            if (!PickPoint(w, tile, p)) {
                // Hidden from here: tap its centre anyway, as a player guessing would.
                engine::Camera* cam = engine::Camera::main(w);
                if (!cam) {
                    err = "no main camera";
                    return false;
                }
                glm::vec3 sp = cam->WorldToScreenPoint(tile->position());
                p = {sp.x, sp.y};
            }
            step = script::Tap(p);
            return true;
        });
}

}  // namespace app
