// What the player can see of the board: whether a tile shows from the camera (or from a
// camera turned about the vertical), and the free pair a hint shows.
#include "board/MakeCube.h"

#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>

bool MakeCube::TileSeen(const engine::GameObject* tile, const engine::Camera* cam, const glm::vec3* eye,
                        const std::function<bool(glm::vec2)>& tappable, glm::vec2* at) const {
    if (!tile || !cam) return false;
    engine::World& w = world();
    auto* box = tile->GetComponent<engine::BoxCollider>();
    const glm::vec3 c = box ? box->center : glm::vec3(0.0f);
    const glm::vec3 h = box ? box->size * 0.4f : glm::vec3(0.4f);
    // Its centre, else points on its faces: a tile half behind another still shows.
    const glm::vec3 probes[] = {{0, 0, 0}, {h.x, 0, 0}, {-h.x, 0, 0}, {0, h.y, 0}, {0, -h.y, 0}, {0, 0, h.z}, {0, 0, -h.z}};
    for (const glm::vec3& d : probes) {
        const glm::vec3 wp = tile->TransformPoint(c + d);
        engine::Ray ray;
        if (eye) {
            // From a viewpoint the camera is not at yet: only what lies in between counts.
            ray.origin = *eye;
            ray.direction = glm::normalize(wp - *eye);
        } else {
            const glm::vec3 sp = cam->WorldToScreenPoint(wp);
            if (sp.z <= 0 || sp.x < 0 || sp.y < 0 || sp.x >= static_cast<float>(w.screenSize.x) ||
                sp.y >= static_cast<float>(w.screenSize.y))
                continue;
            // A point under the HUD cannot be tapped: a button would take it.
            if (w.UIBlocks({sp.x, sp.y}) || (tappable && !tappable({sp.x, sp.y}))) continue;
            ray = cam->ScreenPointToRay({sp.x, sp.y});
            if (at) *at = {sp.x, sp.y};
        }
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(w, ray, hit) && hit.object == tile) return true;
    }
    return false;
}

bool MakeCube::PickSeenPair(engine::GameObject*& a, engine::GameObject*& b, float& turn) const {
    turn = 0.0f;
    engine::World& w = world();
    const engine::Camera* cam = engine::Camera::main(w);
    if (!cam || FocusTileIds().empty()) return false;
    // The current view first, then the camera turned either way, nearest first.
    const glm::vec3 camAt = cam->gameObject()->position();
    const engine::GameObject* rig = world().Get(MainCameraObject);
    const glm::vec3 pivot = rig ? rig->position() : camAt;
    for (int step = 0; step <= 12; ++step)
        for (int side : {1, -1}) {
            if (step == 0 && side < 0) continue;
            const float degrees = 15.0f * static_cast<float>(step * side);
            const glm::vec3 eye = pivot + glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * (camAt - pivot);
            const glm::vec3* from = step == 0 ? nullptr : &eye;
            // From a turned view the tile must also land on the screen clear of the HUD:
            // turning the camera by degrees about the pivot shows the world turned back.
            const glm::quat back = glm::angleAxis(glm::radians(-degrees), glm::vec3(0, 1, 0));
            auto clearOnScreen = [&](const engine::GameObject* t) {
                const glm::vec3 sp = cam->WorldToScreenPoint(pivot + back * (t->position() - pivot));
                return sp.z > 0 && sp.x >= 0 && sp.y >= 0 && sp.x < static_cast<float>(w.screenSize.x) &&
                       sp.y < static_cast<float>(w.screenSize.y) && !w.UIBlocks({sp.x, sp.y});
            };
            auto seen = [&](int tile) {
                const engine::GameObject* t = TileObject(tile);
                return t && !t->destroyPending() && (!from || clearOnScreen(t)) && TileSeen(t, cam, from, nullptr, nullptr);
            };
            int s0 = -1, s1 = -1;
            if (ChooseHint(seen, s0, s1)) {
                a = TileObject(s0);
                b = TileObject(s1);
                turn = degrees;
                return true;
            }
        }
    return false;
}
