/*
 * Builds canvas objects in layers: MakeUI places a child, then a face, text or button is added to
 * it. MakeButton goes through MakePanel, so its face and its hit area share one rectangle. The
 * Make functions return the new object, so callers can hang children on it or adjust it further.
 */
#include "engine/UiKit.h"

#include <cstdint>

#include "engine/World.h"

namespace engine {

Image* AddFace(World& w, GameObject* o, const std::string& picture, glm::vec4 colour, float radius) {
    auto* img = o->AddComponent<Image>();
    img->picture = picture.empty() ? nullptr : w.resources.GetPicture(picture);
    // Chosen by the picture found, not by the path given, so a path that finds nothing still shows
    // the colour.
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

// Clicks need a UIRect on o as well: ButtonAt passes over buttons without one.
Button* AddButton(GameObject* o, std::function<void()> onClick) {
    auto* b = o->AddComponent<Button>();
    b->onClick = std::move(onClick);
    return b;
}

bool UsePicture(World& w, GameObject* o, const std::string& path) {
    Picture* p = w.resources.GetPicture(path);
    auto* img = o->GetComponent<Image>();
    // Both are checked before anything is written; an object without an image also gives false.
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
    if (auto* r = o->GetComponent<UIRect>()) r->stretch = true;
    return o;
}

GameObject* MakeFill(World& w, GameObject* parent, const std::string& name) {
    // A zero size is a zero margin once stretched, so the layer covers its parent exactly.
    return Stretch(MakeUI(w, parent, name, kUiMiddle, {0, 0}, {0, 0}));
}

// Buttons placed as children of o still get their presses: within one canvas order ButtonAt
// prefers a child to its ancestor.
void SwallowTaps(GameObject* o) {
    if (auto* img = o->GetComponent<Image>()) img->raycastTarget = true;
    // The button lookup ignores images: only a button stops a press reaching a button beneath.
    auto* b = o->AddComponent<Button>();
    b->pressedColor = b->normalColor;
}

int WideScreenInset(float widthOverHeight, int screenWidth) {
    if (widthOverHeight < 1.99f || screenWidth <= 0) return 0;
    // Multiplied before dividing, in 64 bits so the product cannot overflow: a width of 1920 gives
    // 167040 / 2436 = 68, the fraction dropped.
    return static_cast<int>(static_cast<std::int64_t>(screenWidth) * 87 / 2436);
}

}  // namespace engine
