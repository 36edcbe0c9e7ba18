/*
 * Gives the menu screens null-tolerant access to UI components, placement in screen pixels, and
 * integer helpers. The two movers change an object's world position and its UIRect offset
 * together, and both use CanvasScaleOf to turn screen pixels into canvas units. PadNumber, WrapAdd
 * and WrapMul work through unsigned values, so extreme integers stay well defined.
 */
#include "menu/MenuUi.h"

#include "engine/UI.h"
#include "engine/World.h"

#include <cstdint>

namespace menu {

engine::Text* TextOf(engine::GameObject* o) { return o ? o->GetComponent<engine::Text>() : nullptr; }
engine::Button* ButtonOf(engine::GameObject* o) { return o ? o->GetComponent<engine::Button>() : nullptr; }
engine::Image* ImageOf(engine::GameObject* o) { return o ? o->GetComponent<engine::Image>() : nullptr; }

void SetShown(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

void SetText(engine::GameObject* o, const std::string& text) {
    if (auto* t = TextOf(o)) t->text = text;
}

namespace {
// Searches from the object itself upwards, so the nearest canvas wins; without one, a pixel counts
// as one unit.
float CanvasScaleOf(const engine::GameObject* o) {
    for (const engine::GameObject* p = o; p; p = p->parent())
        if (auto* c = p->GetComponent<engine::Canvas>()) return c->scale(p->world());
    return 1.0f;
}
}  // namespace

void MoveOnto(engine::GameObject* obj, const engine::GameObject* target) {
    if (!obj || !target) return;
    obj->setPosition(target->position());
    auto* r = obj->GetComponent<engine::UIRect>();
    auto* t = target->GetComponent<engine::UIRect>();
    // A stretched rectangle gets only the new position, with no offset correction.
    if (!r || !t || r->stretch) return;
    // A rectangle's centre moves by offset × scale, so the correction is exact.
    engine::Rect a = r->ScreenRect(), b = t->ScreenRect();
    // Difference between the two centres in pixels. If they lie 30 pixels apart at scale 1.5, the
    // offset grows by 20.
    glm::vec2 delta(b.x + b.w * 0.5f - (a.x + a.w * 0.5f), b.y + b.h * 0.5f - (a.y + a.h * 0.5f));
    float s = CanvasScaleOf(obj);
    if (s > 0.0f) r->offset += delta / s;
}

void ShiftRightPixels(engine::GameObject* obj, float pixels) {
    if (!obj) return;
    obj->setPosition(obj->position() + glm::vec3(pixels, 0.0f, 0.0f));
    if (auto* r = obj->GetComponent<engine::UIRect>()) {
        float s = CanvasScaleOf(obj);
        if (s > 0.0f) r->offset.x += pixels / s;
    }
}

std::string PadNumber(int value, int width) {
    // The magnitude as unsigned, so the most negative value has one too.
    std::uint32_t mag = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    std::string digits = std::to_string(mag);
    // The minus sign is not counted in the width: -7 with width 2 gives "-07".
    if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

// Signed overflow would be undefined, so the sum is taken unsigned: the largest int plus 1 gives
// the smallest.
int WrapAdd(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

int WrapMul(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

}  // namespace menu
