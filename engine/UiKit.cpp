/*
 * Assembles UI objects from rectangles, faces, texts and buttons, and keeps them large enough to
 * read and press. The Make functions create the object through MakeUI and then hang components on
 * it with the Add functions. ThumbFit turns its minimum CSS sizes into reference pixels and walks
 * the tree below its object, writing least sizes, least font sizes and group zooms that
 * UIRect::ScreenRect and Text::drawnSize then use.
 */
#include "engine/UiKit.h"

#include <algorithm>
#include <cstdint>

#include "engine/World.h"

namespace engine {

Image* AddFace(World& w, GameObject* o, const std::string& picture, glm::vec4 colour, float radius) {
    auto* img = o->AddComponent<Image>();
    img->picture = picture.empty() ? nullptr : w.resources.GetPicture(picture);
    // The test is on the picture found, not the path given, so a path with no picture falls back
    // to the colour.
    img->color = img->picture ? glm::vec4(1.0f) : colour;
    img->cornerRadius = radius;
    return img;
}

Text* AddText(GameObject* o, const std::string& text, float fontSize, glm::vec4 colour, TextAlign align, bool bold) {
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = colour;
    t->align = align;
    t->bold = bold;
    return t;
}

Button* AddButton(GameObject* o, std::function<void()> onClick) {
    auto* b = o->AddComponent<Button>();
    b->onClick = std::move(onClick);
    return b;
}

bool UsePicture(World& w, GameObject* o, const std::string& path) {
    Picture* p = w.resources.GetPicture(path);
    auto* img = o->GetComponent<Image>();
    // Both are checked before anything is written, so a failure leaves the old face whole.
    if (!p || !img) return false;
    img->picture = p;
    img->color = glm::vec4(1.0f);
    return true;
}

GameObject* MakePanel(World& w, GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                      glm::vec2 size, const std::string& picture, glm::vec4 colour, float radius, glm::vec2 pivot) {
    GameObject* o = MakeUI(w, parent, name, anchor, offset, size, pivot);
    AddFace(w, o, picture, colour, radius);
    return o;
}

GameObject* MakeButton(World& w, GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                       glm::vec2 size, const std::string& picture, glm::vec4 colour, float radius,
                       std::function<void()> onClick, glm::vec2 pivot) {
    GameObject* o = MakePanel(w, parent, name, anchor, offset, size, picture, colour, radius, pivot);
    AddButton(o, std::move(onClick));
    return o;
}

GameObject* MakeText(World& w, GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                     glm::vec2 size, const std::string& text, float fontSize, glm::vec4 colour, TextAlign align,
                     bool bold, glm::vec2 pivot) {
    GameObject* o = MakeUI(w, parent, name, anchor, offset, size, pivot);
    AddText(o, text, fontSize, colour, align, bold);
    return o;
}

GameObject* Stretch(GameObject* o) {
    // From here on size is read as a margin on each side, no longer as width and height.
    if (auto* r = o->GetComponent<UIRect>()) r->stretch = true;
    return o;
}

GameObject* MakeFill(World& w, GameObject* parent, const std::string& name) {
    // The zero size is a zero margin, so the layer covers its parent exactly.
    return Stretch(MakeUI(w, parent, name, kUiMiddle, {0, 0}, {0, 0}));
}

void SwallowTaps(GameObject* o) {
    if (auto* img = o->GetComponent<Image>()) img->raycastTarget = true;
    // The button lookup ignores images: only a button stops a press reaching a button beneath.
    auto* b = o->AddComponent<Button>();
    // Without an onClick this button is not Pressable, so ThumbFit does not grow the layer as a
    // control.
    b->pressedColor = b->normalColor;
}

// Divides device pixels per CSS pixel by device pixels per reference pixel. With dpiScale 2 and a
// 720-pixel screen on a 720 reference, it gives 2, so a 44 CSS pixel touch size becomes 88
// reference pixels. The canvas is looked up on this very object; without one the scale counts as
// 1.
float ThumbFit::UnitsPerCss() const {
    auto* c = gameObject()->GetComponent<Canvas>();
    World& w = world();
    float scale = c ? c->scale(w) : 1.0f;
    float dpi = w.dpiScale > 0.1f ? w.dpiScale : 1.0f;
    return scale > 0.0f ? dpi / scale : 1.0f;
}

namespace {
float LeastFont(const Text& t, float units, const ThumbFit& f) {
    return (t.fontSize < f.captionBelow ? f.minCaption : f.minBody) * units;
}

bool Pressable(const GameObject* o) {
    auto* b = o->GetComponent<Button>();
    return b && b->onClick;
}

// How far a group must zoom for its smallest word and control.
float GroupZoom(const GameObject* o, float units, const ThumbFit& f) {
    // Starting at 1 means a group is never shrunk. With units 1, a 10-pixel caption asks for 12 /
    // 10 = 1.2 and a button 22 pixels on its shorter side for 44 / 22 = 2, so the group zooms by
    // 2.
    float z = 1.0f;
    auto* r = o->GetComponent<UIRect>();
    // A text drawn clear carries a value for the code, not words for the player.
    if (auto* t = o->GetComponent<Text>(); t && t->fontSize > 0.0f && t->color.a > 0.01f)
        z = std::max(z, LeastFont(*t, units, f) / t->fontSize);
    if (r && !r->stretch && Pressable(o)) {
        float side = std::min(r->size.x, r->size.y);
        if (side > 0.0f) z = std::max(z, f.minTouch * units / side);
    }
    for (const GameObject* c : o->children()) z = std::max(z, GroupZoom(c, units, f));
    return z;
}

// Inside a zoomed group every text is drawn at the group's zoom and nothing grows alone.
void ZoomTexts(GameObject* o, float zoom) {
    // ScreenRect multiplies the larger of size and minSize by the zoom, so a least size left here
    // would be enlarged a second time.
    if (auto* r = o->GetComponent<UIRect>()) r->minSize = glm::vec2(0.0f);
    // Zoom reaches rectangles only; the font has to be raised by the same factor to keep filling
    // its box.
    if (auto* t = o->GetComponent<Text>()) t->minFontSize = t->fontSize * zoom;
    for (GameObject* c : o->children()) ZoomTexts(c, zoom);
}

// Every word and control is drawn `scale` times the size the floors alone would give it:
// the player's choice of a larger interface.
void FitTree(GameObject* o, float units, const ThumbFit& f, float scale) {
    // Results are worked out from the designed size and fontSize, not from the last pass, so
    // running this every frame does not make things creep larger.
    auto* r = o->GetComponent<UIRect>();
    if (r && r->fitAsOne) {
        r->zoom = GroupZoom(o, units, f) * scale;
        ZoomTexts(o, r->zoom);
        // The group's children are already settled by its zoom; walking on would grow them one by
        // one inside it.
        return;
    }
    if (r && !r->stretch) {
        auto* t = o->GetComponent<Text>();
        if (t && t->color.a <= 0.01f) t = nullptr;
        // Other objects keep whatever least size their screen gave them.
        if (Pressable(o) || t) {
            glm::vec2 least{0.0f};
            // The floor applies per side before the scale: with units 1 and scale 1.5, a 30 by 60
            // button gets 66 by 90.
            if (Pressable(o)) least = glm::max(glm::vec2(f.minTouch * units), r->size) * scale;
            if (t) {
                float want = std::max(LeastFont(*t, units, f), t->fontSize) * scale;
                t->minFontSize = want;
                // The box grows by the same factor as its font, so a 10-pixel text raised to 12
                // turns a 100 by 20 box into 120 by 24.
                if (want > t->fontSize && t->fontSize > 0.0f) least = glm::max(least, r->size * (want / t->fontSize));
            }
            r->minSize = least;
        }
    } else if (auto* t = o->GetComponent<Text>()) {
        // A stretched rectangle takes its size from the parent and ignores minSize, so only the
        // font can grow.
        t->minFontSize = std::max(LeastFont(*t, units, f), t->fontSize) * scale;
    }
    for (GameObject* c : o->children()) FitTree(c, units, f, scale);
}
}  // namespace

float ThumbFit::Scale() const {
    const float s = world().uiScale;
    // A value at or outside 0.5 and 3 is dropped for 1 rather than clamped to the nearer bound.
    return followsScale && s > 0.5f && s < 3.0f ? s : 1.0f;
}

float ThumbFit::ZoomOf(const GameObject* group) const {
    // The same product FitTree stores in the group's zoom, so a layout can reserve the room
    // beforehand.
    return group ? GroupZoom(group, UnitsPerCss(), *this) * Scale() : 1.0f;
}

void ThumbFit::Apply() { FitTree(gameObject(), UnitsPerCss(), *this, Scale()); }

int WideScreenInset(float widthOverHeight, int screenWidth) {
    if (widthOverHeight < 1.99f || screenWidth <= 0) return 0;
    // The product is taken in 64 bits so that a large width cannot overflow, and the division
    // rounds down: 1218 pixels give 43.
    return static_cast<int>(static_cast<std::int64_t>(screenWidth) * 87 / 2436);
}

}  // namespace engine
