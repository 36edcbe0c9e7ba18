/*
 * Converts screen pixels to canvas units for reading, moving and sizing objects. Absolute
 * placement is built on relative movement: the current point is measured and the difference goes
 * to MoveUiBy. Null objects are accepted throughout.
 */
#include "play/UiPlace.h"

namespace play {

float CanvasScaleOf(const engine::GameObject* o) {
    for (; o; o = o->parent())
        if (auto* c = o->GetComponent<engine::Canvas>()) {
            float s = c->scale(o->world());
            // Callers divide by this result, so a scale of zero or less is replaced by 1.
            return s > 0.0f ? s : 1.0f;
        }
    return 1.0f;
}

glm::vec2 UiScreenPosition(const engine::GameObject* o) {
    if (!o) return {0.0f, 0.0f};
    if (auto* r = o->GetComponent<engine::UIRect>()) {
        engine::Rect rc = r->ScreenRect();
        // A stretched rectangle is measured at its centre, whatever its pivot.
        if (r->stretch) return {rc.x + rc.w * 0.5f, rc.y + rc.h * 0.5f};
        return {rc.x + rc.w * r->pivot.x, rc.y + rc.h * r->pivot.y};
    }
    glm::vec3 p = o->position();
    return {p.x, p.y};
}

void MoveUiBy(engine::GameObject* o, glm::vec2 pixels) {
    if (!o) return;
    if (auto* r = o->GetComponent<engine::UIRect>()) {
        // At canvas scale 1.5, a move of 30 screen pixels adds 20 to the offset.
        r->offset += pixels / CanvasScaleOf(o);
        return;
    }
    o->setPosition(o->position() + glm::vec3(pixels, 0.0f));
}

void SetUiScreenPosition(engine::GameObject* o, glm::vec2 pixels) {
    if (!o) return;
    MoveUiBy(o, pixels - UiScreenPosition(o));
}

void SetUiScreenSize(engine::GameObject* o, glm::vec2 pixels) {
    if (!o) return;
    if (auto* r = o->GetComponent<engine::UIRect>()) r->size = pixels / CanvasScaleOf(o);
}

void SetPanelShown(engine::GameObject* o, bool shown) {
    if (!o) return;
    o->localScale = shown ? glm::vec3(1.0f) : glm::vec3(0.0f);
    o->SetActive(shown);
}

}  // namespace play
