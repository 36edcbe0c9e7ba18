#include "engine/UI.h"

#include "engine/World.h"

namespace engine {

float Canvas::scale(World& w) const {
    return referenceHeight > 0 ? static_cast<float>(w.screenSize.y) / referenceHeight : 1.0f;
}

namespace {
// The canvas scale of the nearest Canvas above (or on) o.
float CanvasScale(const GameObject* o) {
    for (; o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) return c->scale(o->world());
    return 1.0f;
}
}  // namespace

Rect UIRect::ScreenRect() const {
    const GameObject* o = gameObject();
    World& w = world();
    Rect parent{0, 0, static_cast<float>(w.screenSize.x), static_cast<float>(w.screenSize.y)};
    for (const GameObject* p = o->parent(); p; p = p->parent())
        if (auto* pr = p->GetComponent<UIRect>()) { parent = pr->ScreenRect(); break; }
    float s = CanvasScale(o);
    if (stretch) return {parent.x + size.x * s, parent.y + size.y * s, parent.w - 2 * size.x * s, parent.h - 2 * size.y * s};
    glm::vec2 sz = size * s;
    glm::vec2 at(parent.x + parent.w * anchor.x + offset.x * s, parent.y + parent.h * anchor.y + offset.y * s);
    return {at.x - sz.x * pivot.x, at.y - sz.y * pivot.y, sz.x, sz.y};
}

Button* World::ButtonAt(glm::vec2 p) const {
    Button* top = nullptr;
    int topOrder = -1000000;
    long long seq = 0, topSeq = -1;
    ForEach([&](GameObject* o) {
        ++seq;
        if (!o->activeInHierarchy()) return;
        auto* b = o->GetComponent<Button>();
        auto* r = o->GetComponent<UIRect>();
        if (!b || !r || !b->enabled || !b->interactable || !r->ScreenRect().Contains(p)) return;
        int order = 0;
        for (const GameObject* c = o; c; c = c->parent())
            if (auto* cv = c->GetComponent<Canvas>()) { order = cv->sortOrder; break; }
        // Later in the tree draws on top within the same canvas order.
        if (order > topOrder || (order == topOrder && seq > topSeq)) { top = b; topOrder = order; topSeq = seq; }
    });
    return top;
}

bool World::UIBlocks(glm::vec2 p) const {
    bool hit = false;
    ForEach([&](GameObject* o) {
        if (hit || !o->activeInHierarchy()) return;
        auto* r = o->GetComponent<UIRect>();
        if (!r || !r->ScreenRect().Contains(p)) return;
        auto* img = o->GetComponent<Image>();
        if (o->GetComponent<Button>() || (img && img->raycastTarget)) hit = true;
    });
    return hit;
}

GameObject* MakeUI(World& w, GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                   glm::vec2 size, glm::vec2 pivot) {
    GameObject* o = w.Create(name, parent);
    auto* r = o->AddComponent<UIRect>();
    r->anchor = anchor;
    r->offset = offset;
    r->size = size;
    r->pivot = pivot;
    return o;
}

}  // namespace engine
