/*
 * Walks the object tree to measure what is drawn and to name what can be pressed. ShownUi builds
 * the basic list, ControlsToName narrows it to named controls that are topmost at their middle,
 * and UiJson writes a list out as text. Boxes count y down from the top of the screen while the
 * engine's rectangles count it up from the bottom, so ShownUi flips y and ControlsToName flips it
 * back.
 */
#include "app/UiList.h"

#include "engine/UI.h"

#include <cstdio>

namespace app {

namespace {

// The nearest canvas decides, starting with the object itself: a disabled one gives -1 even when
// an enabled canvas lies further up.
float CanvasScaleAbove(const engine::GameObject* o) {
    for (; o; o = o->parent())
        if (auto* c = o->GetComponent<engine::Canvas>()) return c->enabled ? c->scale(o->world()) : -1.0f;
    return -1.0f;  // not on a canvas: nothing draws it
}


// An inactive object hides its whole subtree, while a disabled, empty or transparent text drops
// only its own words and its children are still visited.
void ShownWords(const engine::GameObject* o, std::string& out) {
    if (!o->activeSelf()) return;
    if (auto* t = o->GetComponent<engine::Text>(); t && t->enabled && !t->text.empty() && t->color.a > 0.01f) {
        if (!out.empty()) out += ' ';
        out += t->text;
    }
    for (const engine::GameObject* c : o->children()) ShownWords(c, out);
}

}  // namespace

void AppendJsonString(std::string& out, const std::string& s) {
    out += '"';
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

std::string SpokenName(const engine::GameObject* control) {
    if (!control) return "";
    if (auto* b = control->GetComponent<engine::Button>(); b && !b->spokenName.empty()) return b->spokenName;
    std::string out;
    // When this finds nothing, the parent's words are used, unless the parent holds the canvas,
    // whose subtree could give the words of a whole screen.
    ShownWords(control, out);
    // A control with no words of its own lies over what it presses (a level cell's layer):
    // the words drawn there name it.
    if (out.empty() && control->parent() && !control->parent()->GetComponent<engine::Canvas>())
        ShownWords(control->parent(), out);
    return out;
}

std::vector<UiBox> ShownUi(engine::World& w) {
    std::vector<UiBox> out;
    const float screenH = static_cast<float>(w.screenSize.y);
    w.ForEach([&](engine::GameObject* o) {
        if (!o->activeInHierarchy() || !w.InTree(o)) return;
        auto* rect = o->GetComponent<engine::UIRect>();
        if (!rect || !rect->enabled) return;
        const float scale = CanvasScaleAbove(o);
        if (scale <= 0.0f) return;
        auto* image = o->GetComponent<engine::Image>();
        auto* text = o->GetComponent<engine::Text>();
        auto* button = o->GetComponent<engine::Button>();
        const bool pressable = button && button->enabled && button->interactable && button->onClick;
        const bool drawnImage = image && image->enabled && image->color.a > 0.01f;
        const bool drawnText = text && text->enabled && !text->text.empty() && text->color.a > 0.01f;
        if (!pressable && !drawnImage && !drawnText) return;
        engine::Rect r = rect->ScreenRect();
        if (r.w <= 0.0f || r.h <= 0.0f) return;
        // With a screen 720 high, a rectangle at y 100 and 50 high gets a top of 720 - 150 = 570.
        out.push_back({o->PathName(), r.x, screenH - (r.y + r.h), r.w, r.h, pressable,
                       drawnText ? text->drawnSize() * scale : -1.0f, pressable ? SpokenName(o) : std::string(), o});
    });
    return out;
}

std::vector<UiBox> ControlsToName(engine::World& w) {
    std::vector<UiBox> out;
    const float screenH = static_cast<float>(w.screenSize.y);
    for (UiBox& b : ShownUi(w)) {
        if (!b.pressable || b.name.empty()) continue;
        // Turns the box's middle back into engine coordinates: a top of 570 and a height of 50 on
        // a 720 screen give 720 - 595 = 125.
        const engine::Button* top = w.ButtonAt({b.x + b.w * 0.5f, screenH - (b.y + b.h * 0.5f)});
        const engine::GameObject* o = w.Get(b.object);
        // Buttons are compared by identity because two elements may share a path.
        if (top && o && top == o->GetComponent<engine::Button>()) out.push_back(std::move(b));
    }
    return out;
}

std::string UiJson(const std::vector<UiBox>& boxes, float unitPixels) {
    // A zero or negative unit falls back to 1, which avoids dividing by zero. With a unit of 2, a
    // width of 300 is written as 150.00.
    const float k = unitPixels > 0.0f ? unitPixels : 1.0f;
    std::string out = "[";
    // Only numbers and the true or false word pass through this buffer; paths and names are
    // appended directly, so their length is not limited by it.
    char buf[160];
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const UiBox& b = boxes[i];
        out += i ? ",\n  {\"path\": " : "\n  {\"path\": ";
        AppendJsonString(out, b.path);
        std::snprintf(buf, sizeof buf, ", \"x\": %.2f, \"y\": %.2f, \"w\": %.2f, \"h\": %.2f, \"pressable\": %s, ",
                      static_cast<double>(b.x / k), static_cast<double>(b.y / k), static_cast<double>(b.w / k),
                      static_cast<double>(b.h / k), b.pressable ? "true" : "false");
        out += buf;
        if (b.textPx < 0.0f) {
            out += "\"text_px\": null";
        } else {
            std::snprintf(buf, sizeof buf, "\"text_px\": %.2f", static_cast<double>(b.textPx / k));
            out += buf;
        }
        if (b.pressable) {
            out += ", \"name\": ";
            AppendJsonString(out, b.name);
        }
        out += '}';
    }
    out += boxes.empty() ? "]\n" : "\n]\n";
    return out;
}

}  // namespace app
