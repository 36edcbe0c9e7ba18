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
    // The zoom of the groups this rectangle lies in (its own zoom sizes it, not its place).
    for (const GameObject* p = o->parent(); p && !p->GetComponent<Canvas>(); p = p->parent())
        if (auto* pr = p->GetComponent<UIRect>()) s *= pr->zoom;
    if (stretch) return {parent.x + size.x * s, parent.y + size.y * s, parent.w - 2 * size.x * s, parent.h - 2 * size.y * s};
    glm::vec2 sz = glm::max(size, minSize) * (s * zoom);
    glm::vec2 at(parent.x + parent.w * anchor.x + offset.x * s, parent.y + parent.h * anchor.y + offset.y * s);
    return {at.x - sz.x * pivot.x, at.y - sz.y * pivot.y, sz.x, sz.y};
}

// Both queries look at the few buttons and images instead of the whole tree; an object
// counts with its first button, first image and first rectangle, as GetComponent finds them.
Button* World::ButtonAt(glm::vec2 p) const {
    Button* top = nullptr;
    int topOrder = -1000000;
    std::vector<size_t> topPath, path;
    for (Button* b : buttons_) {
        const GameObject* o = b->gameObject();
        if (!b->enabled || !b->interactable || o->GetComponent<Button>() != b) continue;
        if (!o->activeInHierarchy() || !InTree(o)) continue;
        auto* r = o->GetComponent<UIRect>();
        if (!r || !r->ScreenRect().Contains(p)) continue;
        int order = 0;
        for (const GameObject* c = o; c; c = c->parent())
            if (auto* cv = c->GetComponent<Canvas>()) { order = cv->sortOrder; break; }
        // Later in the tree draws on top within the same canvas order.
        if (order < topOrder) continue;
        TreePath(o, path);
        // Paths compare element by element: {0, 2} beats {0, 1, 5}, and a child's {0, 1, 5} beats
        // its parent's {0, 1}.
        if (order > topOrder || !top || path > topPath) {
            top = b;
            topOrder = order;
            std::swap(topPath, path);
        }
    }
    return top;
}

bool World::UIBlocks(glm::vec2 p) const {
    auto covers = [&](const GameObject* o) {
        if (!o->activeInHierarchy() || !InTree(o)) return false;
        auto* r = o->GetComponent<UIRect>();
        return r && r->ScreenRect().Contains(p);
    };
    // Buttons block even when disabled or not interactable, unlike in ButtonAt.
    for (Button* b : buttons_)
        if (covers(b->gameObject())) return true;
    for (Image* img : images_)
        if (img->raycastTarget && img->gameObject()->GetComponent<Image>() == img && covers(img->gameObject()))
            return true;
    return false;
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
