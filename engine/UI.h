// The UI canvas: screen-space objects placed in pixels, with texts, images and buttons.
//
// A UIRect places its object inside the parent's rectangle (the screen for a Canvas root):
// anchor is a point of the parent (0..1), pivot a point of this rectangle, offset pixels.
// A click is seen by the topmost interactable button under the pointer at both press and
// release; the board's own pointer handling still sees the same press and release.
#pragma once

#include "engine/Component.h"
#include "engine/Resources.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>

namespace engine {

class World;

class Canvas : public Component {
public:
    int sortOrder = 0;  // higher draws on top
    // Sizes are given for this height and scaled to the screen (phone-like layouts).
    float referenceHeight = 720.0f;
    float scale(World& w) const;
    // The keyboard walks its buttons (engine/KeyFocus.h) unless a dialog lies over it. A
    // screen whose keys mean something of their own (the play screen's HUD) says no.
    bool keyWalk = true;
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // pixels, origin bottom left
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

class UIRect : public Component {
public:
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 offset{0.0f};  // reference pixels (scaled by the canvas)
    glm::vec2 size{100.0f, 40.0f};
    // Stretch to fill the parent rectangle (size then acts as a margin).
    bool stretch = false;
    // The least size on screen, in reference pixels: a control keeps a thumb's width
    // however far its canvas scales down (ThumbFit sets it; 0 leaves size alone).
    glm::vec2 minSize{0.0f};
    // A group drawn larger as one: its own size and the offsets and sizes of everything
    // inside it are multiplied by zoom. ThumbFit zooms a group marked fitAsOne as far as its
    // smallest word or control needs, so a card's words stay inside it.
    float zoom = 1.0f;
    bool fitAsOne = false;
    Rect ScreenRect() const;
};

enum class TextAlign { Left, Center, Right };

class Text : public Component {
public:
    std::string text;
    glm::vec4 color{1.0f};
    float fontSize = 24.0f;  // reference pixels
    float minFontSize = 0.0f;  // the least drawn size, in reference pixels (ThumbFit sets it)
    TextAlign align = TextAlign::Center;
    bool bold = false;
    float drawnSize() const { return fontSize > minFontSize ? fontSize : minFontSize; }
};

class Image : public Component {
public:
    Picture* picture = nullptr;
    glm::vec4 color{1.0f};
    bool raycastTarget = false;  // an image that swallows taps (panels)
    float cornerRadius = 0.0f;   // reference pixels; the renderer rounds the corners
};

class Button : public Component {
public:
    bool interactable = true;
    std::function<void()> onClick;
    glm::vec4 normalColor{1.0f}, pressedColor{0.8f, 0.8f, 0.8f, 1.0f}, disabledColor{0.6f, 0.6f, 0.6f, 0.55f};
    bool pressed = false;  // pointer went down on it and has not been released
    // What a screen reader calls it where its shown words alone would not say (a picture
    // with no words, a choice beside its row's caption); empty: the words drawn on it.
    std::string spokenName;
    void Click() { if (interactable && onClick) onClick(); }
};

// Creates a UI child with a UIRect; convenience for scene definitions.
GameObject* MakeUI(World& w, GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                   glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f});

}  // namespace engine
