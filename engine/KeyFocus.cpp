#include "engine/KeyFocus.h"

#include "engine/Input.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

const char* WayKey(Way way) {
    switch (way) {
        case Way::Up: return "Up";
        case Way::Down: return "Down";
        case Way::Left: return "Left";
        case Way::Right: return "Right";
    }
    return "Up";
}

bool WayOfKey(const std::string& key, Way& way) {
    for (Way w : {Way::Up, Way::Down, Way::Left, Way::Right})
        if (key == WayKey(w)) {
            way = w;
            return true;
        }
    return false;
}

int NearestToward(std::span<const glm::vec2> points, int from, Way way) {
    if (from < 0 || from >= static_cast<int>(points.size())) return -1;
    const glm::vec2 dir = way == Way::Up ? glm::vec2(0, 1) : way == Way::Down ? glm::vec2(0, -1)
                        : way == Way::Left ? glm::vec2(-1, 0) : glm::vec2(1, 0);
    const glm::vec2 p0 = points[static_cast<std::size_t>(from)];
    // Less than half a pixel along the way is no step: a tile right behind another.
    constexpr float kLeast = 0.5f;
    int best = -1, bestWide = -1;
    float bestScore = 0.0f, bestWideScore = 0.0f;
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        if (i == from) continue;
        const glm::vec2 v = points[static_cast<std::size_t>(i)] - p0;
        const float along = glm::dot(v, dir);
        if (!(along > kLeast)) continue;
        const float across = std::fabs(v.x * dir.y - v.y * dir.x);
        const float score = along + 2.0f * across;
        if (across <= 2.0f * along) {
            if (best < 0 || score < bestScore) best = i, bestScore = score;
        } else if (bestWide < 0 || score < bestWideScore) {
            bestWide = i, bestWideScore = score;
        }
    }
    return best >= 0 ? best : bestWide;
}

std::vector<int> ReadingOrder(std::span<const Rect> boxes) {
    std::vector<int> order(boxes.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    auto cy = [&](int i) { return boxes[static_cast<std::size_t>(i)].y + boxes[static_cast<std::size_t>(i)].h * 0.5f; };
    auto cx = [&](int i) { return boxes[static_cast<std::size_t>(i)].x + boxes[static_cast<std::size_t>(i)].w * 0.5f; };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return cy(a) > cy(b); });
    // Rows: a box joins the row above when its centre lies within half the smaller height
    // of the row's first box; a row then reads left to right.
    std::size_t start = 0;
    while (start < order.size()) {
        std::size_t end = start + 1;
        const Rect& first = boxes[static_cast<std::size_t>(order[start])];
        while (end < order.size()) {
            const Rect& r = boxes[static_cast<std::size_t>(order[end])];
            if (cy(order[start]) - cy(order[end]) > 0.5f * std::min(first.h, r.h)) break;
            ++end;
        }
        std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(start), order.begin() + static_cast<std::ptrdiff_t>(end),
                         [&](int a, int b) { return cx(a) < cx(b); });
        start = end;
    }
    return order;
}

bool ShiftHeld(const Input& in) { return in.GetKey("Left Shift") || in.GetKey("Right Shift") || in.GetKey("Shift"); }

bool AltHeld(const Input& in) { return in.GetKey("Left Alt") || in.GetKey("Right Alt") || in.GetKey("Alt"); }

namespace {

struct Drawn {
    GameObject* object;
    Button* button;  // pressable, else nullptr
    bool cover;      // takes taps over the whole screen
    bool walkable;   // its canvas lets the keys walk it
    const Canvas* canvas;
};

bool Pressable(const Button* b) { return b && b->enabled && b->interactable && b->onClick; }

// The UI in the order it is drawn: canvases by order, then tree order within each.
void DrawOrder(const World& w, std::vector<Drawn>& out) {
    struct Entry {
        Canvas* canvas;
        std::vector<std::size_t> path;
    };
    std::vector<Entry> canvases;
    for (Canvas* c : w.canvases()) {
        GameObject* o = c->gameObject();
        if (!c->enabled || !w.InTree(o) || !o->activeInHierarchy() || o->GetComponent<Canvas>() != c) continue;
        canvases.push_back({c, {}});
        w.TreePath(o, canvases.back().path);
    }
    std::sort(canvases.begin(), canvases.end(), [](const Entry& a, const Entry& b) {
        return a.canvas->sortOrder != b.canvas->sortOrder ? a.canvas->sortOrder < b.canvas->sortOrder : a.path < b.path;
    });
    const glm::vec2 screen(w.screenSize);
    for (const Entry& e : canvases) {
        const bool walkable = e.canvas->keyWalk;
        GameObject* root = e.canvas->gameObject();
        std::vector<GameObject*> stack{root};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (!o->activeSelf() || o->destroyPending()) continue;
            if (o != root) {
                if (auto* nested = o->GetComponent<Canvas>(); nested && nested->enabled) continue;  // its own turn
            }
            auto* rect = o->GetComponent<UIRect>();
            auto* b = rect && rect->enabled ? o->GetComponent<Button>() : nullptr;
            auto* img = rect && rect->enabled ? o->GetComponent<Image>() : nullptr;
            const bool takesTaps = (b && b->enabled) || (img && img->enabled && img->raycastTarget);
            // Only what takes taps is placed: the rest of the tree is looked through.
            if (takesTaps) {
                const Rect r = rect->ScreenRect();
                const bool whole = r.x <= 1.0f && r.y <= 1.0f && r.x + r.w >= screen.x - 1.0f && r.y + r.h >= screen.y - 1.0f;
                const bool onScreen = r.w > 0 && r.h > 0 && r.x < screen.x && r.y < screen.y && r.x + r.w > 0 && r.y + r.h > 0;
                out.push_back({o, Pressable(b) && onScreen ? b : nullptr, whole, walkable, e.canvas});
            }
            const auto& ch = o->children();
            for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
        }
    }
}

// The words on a control: the name the scene gave it for a listener (a picture's, a settings
// row's), else its own text, else the first shown one inside it.
std::string LabelOf(const GameObject* o) {
    if (!o || !o->activeInHierarchy()) return {};
    if (auto* b = o->GetComponent<Button>(); b && !b->spokenName.empty()) return b->spokenName;
    if (auto* t = o->GetComponent<Text>(); t && t->enabled && !t->text.empty()) return t->text;
    for (const GameObject* ch : o->children())
        if (std::string l = LabelOf(ch); !l.empty()) return l;
    return {};
}

}  // namespace

std::vector<Button*> KeyFocus::Walkable(const World& w) const {
    std::vector<Drawn> drawn;
    DrawOrder(w, drawn);
    int cover = -1;
    for (int i = 0; i < static_cast<int>(drawn.size()); ++i)
        if (drawn[static_cast<std::size_t>(i)].cover) cover = i;
    std::vector<Button*> found;
    std::vector<Rect> boxes;
    // Over a dialog: its own controls, and those of walkable layers drawn above it (not a
    // banner's, say).
    const Canvas* coverCanvas = cover >= 0 ? drawn[static_cast<std::size_t>(cover)].canvas : nullptr;
    for (int i = cover + 1; i < static_cast<int>(drawn.size()); ++i) {
        const Drawn& d = drawn[static_cast<std::size_t>(i)];
        if (!d.button || !(d.walkable || d.canvas == coverCanvas)) continue;
        found.push_back(d.button);
        boxes.push_back(d.object->GetComponent<UIRect>()->ScreenRect());
    }
    // A layer with nothing to press over it but itself (a picture closed by a tap anywhere)
    // is pressed itself.
    if (found.empty() && cover >= 0 && drawn[static_cast<std::size_t>(cover)].button)
        return {drawn[static_cast<std::size_t>(cover)].button};
    std::vector<Button*> ordered;
    for (int i : ReadingOrder(boxes)) ordered.push_back(found[static_cast<std::size_t>(i)]);
    return ordered;
}

Button* KeyFocus::Focused(const World& w) const {
    if (!shown_) return nullptr;
    GameObject* o = w.Get(focused_);
    if (!o || !o->activeInHierarchy()) return nullptr;
    Button* b = o->GetComponent<Button>();
    return Pressable(b) ? b : nullptr;
}

void KeyFocus::Frame(World& w) {
    Input& in = w.input;
    // A pointer is back: the ring goes until a key is used again.
    if (in.PointerDown()) shown_ = false;
    static const char* const kKeys[] = {"Up", "Down", "Left", "Right", "Tab", "Return", "Keypad Enter", "Space"};
    bool any = false;
    for (const char* k : kKeys) any = any || in.GetKeyDown(k);
    // While the ring shows it follows a page or a dialog that replaces its control, looking
    // ten times a second between keys.
    if (!any && (!shown_ || (sinceLook_ += w.time.unscaledDeltaTime) < kLookEvery)) return;
    sinceLook_ = 0.0f;
    const std::vector<Button*> walk = Walkable(w);
    if (walk.empty()) return;
    GameObject* current = w.Get(focused_);
    auto at = std::find_if(walk.begin(), walk.end(), [&](Button* b) { return b->gameObject() == current; });
    const bool moved = at == walk.end();
    if (moved) {
        // The control that had the focus before this layer came (the one that opened a
        // dialog, the page's button left by Escape) has it again; else the layer's first.
        // A key that finds it there only shows it.
        GameObject* back = w.Get(before_);
        auto again = std::find_if(walk.begin(), walk.end(), [&](Button* b) { return b->gameObject() == back; });
        at = again != walk.end() ? again : walk.begin();
        before_ = current;
        focused_ = (*at)->gameObject();
    }
    // A player who cannot see the ring hears where it went.
    auto say = [&] {
        if (std::string l = LabelOf(w.Get(focused_)); shown_ && !l.empty()) w.announcer.Say(l);
    };
    if (!any) {
        if (moved) say();
        return;
    }
    auto take = [&](const char* k) {
        if (!in.GetKeyDown(k)) return false;
        in.ConsumeKeyDown(k);
        return true;
    };
    if (!shown_ || moved) {
        // The first key shows where the focus is; only then do keys move it or press.
        bool walkKey = false;
        for (const char* k : {"Up", "Down", "Left", "Right", "Tab"}) walkKey = take(k) || walkKey;
        if (walkKey) {
            shown_ = true;
            say();
        }
        return;
    }
    const int index = static_cast<int>(at - walk.begin());
    const int n = static_cast<int>(walk.size());
    int next = index;
    if (take("Tab")) next = ShiftHeld(in) ? (index + n - 1) % n : (index + 1) % n;
    for (Way way : {Way::Up, Way::Down, Way::Left, Way::Right}) {
        if (!take(WayKey(way))) continue;
        std::vector<glm::vec2> centres;
        for (Button* b : walk) {
            const Rect r = b->gameObject()->GetComponent<UIRect>()->ScreenRect();
            centres.push_back({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
        }
        const int to = NearestToward(centres, next, way);
        if (to >= 0) next = to;
    }
    if (next != index) {
        focused_ = walk[static_cast<std::size_t>(next)]->gameObject();
        say();
    }
    // Space typed into an open entry field is a letter, not a press; Alt+Return is the
    // window's full screen.
    const bool typing = in.textEntryOpen;
    const bool alt = AltHeld(in);
    bool press = !alt && take("Return");
    press = (!alt && take("Keypad Enter")) || press;
    press = (!typing && take("Space")) || press;
    if (press) walk[static_cast<std::size_t>(next)]->Click();
}

bool KeyFocus::RingFor(const World& w, Ring& out) const {
    Button* b = Focused(w);
    if (!b) return false;
    const GameObject* o = b->gameObject();
    auto* rect = o->GetComponent<UIRect>();
    if (!rect || !rect->enabled) return false;
    out.box = rect->ScreenRect();
    float scale = 1.0f;
    for (const GameObject* p = o; p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>()) {
            scale = c->scale(p->world());
            break;
        }
    const auto* img = o->GetComponent<Image>();
    out.radius = img ? img->cornerRadius * scale : 0.0f;
    out.width = 3.0f * std::max(w.dpiScale, 1.0f);
    return true;
}

}  // namespace engine
