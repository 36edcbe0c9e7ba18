// Building blocks for scene definitions: panels, buttons, texts, stretched layers and the
// wide-screen inset, so the menus and the play screen lay out their canvases the same way.
//
// Every builder places a new child with a UIRect (anchor, offset and size in reference
// pixels, pivot last and centred unless given). A face is the art's picture when the
// resources have it and a plain rounded colour otherwise; what looks each screen picks
// (inks, radii, fonts) stays with that screen.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/UI.h"

namespace engine {

class GameObject;
class World;

inline constexpr glm::vec2 kUiMiddle{0.5f, 0.5f};

// Components put on an existing object. AddFace takes the picture at `picture` (none when
// empty or missing) and then shows it untinted; otherwise the colour.
Image* AddFace(World& w, GameObject* o, const std::string& picture, glm::vec4 colour, float radius = 0.0f);
Text* AddText(GameObject* o, const std::string& text, float fontSize, glm::vec4 colour = glm::vec4(1.0f),
              TextAlign align = TextAlign::Center, bool bold = false);
Button* AddButton(GameObject* o, std::function<void()> onClick);
// Puts the art's picture on o's image, untinted; false (and o unchanged) when the art has
// none, so the caller can draw a stand-in.
bool UsePicture(World& w, GameObject* o, const std::string& path);

// New children: a panel with a face, a button with a face, a text.
GameObject* MakePanel(World& w, GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                      glm::vec2 size, const std::string& picture, glm::vec4 colour, float radius = 0.0f,
                      glm::vec2 pivot = kUiMiddle);
GameObject* MakeButton(World& w, GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                       glm::vec2 size, const std::string& picture, glm::vec4 colour, float radius,
                       std::function<void()> onClick, glm::vec2 pivot = kUiMiddle);
GameObject* MakeText(World& w, GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                     glm::vec2 size, const std::string& text, float fontSize, glm::vec4 colour = glm::vec4(1.0f),
                     TextAlign align = TextAlign::Center, bool bold = false, glm::vec2 pivot = kUiMiddle);

// Layers over the whole parent rectangle. Stretch turns a placed object into one (and
// returns it); MakeFill is an empty one, a group to show or hide together.
GameObject* Stretch(GameObject* o);
GameObject* MakeFill(World& w, GameObject* parent, const std::string& name);
// Makes o a layer that takes every tap on it, so nothing drawn under it can be pressed or
// reach the board: its image becomes a tap target and it gets a button that does nothing
// and does not light up.
void SwallowTaps(GameObject* o);

// Keeps every control of its canvas a thumb's size and every word readable however small
// the canvas is drawn: a button is at least minTouch CSS pixels on each side, a text at
// least minCaption (texts designed under captionBelow reference pixels) or minBody CSS
// pixels tall, its box growing with it. A group marked fitAsOne (a labelled button, a
// card) zooms whole instead, as far as its smallest word or control needs, so its words
// stay inside it. Sizes only grow, so a desktop window keeps its designed layout; the
// screens leave room for the grown sizes (ZoomOf tells a layout what a group will take).
class ThumbFit : public Component {
public:
    void Start() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void Apply();
    // Reference pixels per CSS pixel on this canvas now.
    float UnitsPerCss() const;
    // The zoom a fitAsOne group under this canvas takes now.
    float ZoomOf(const GameObject* group) const;
    // The player's interface size (World::uiScale): every word and control grows by it.
    float Scale() const;

    // False where the canvas as a whole is drawn larger by the interface size instead (a
    // dialog whose card grows with its words).
    bool followsScale = true;
    float minTouch = 44.0f;
    float minCaption = 12.0f;
    float minBody = 14.0f;
    float captionBelow = 18.0f;
};

// Screens at least twice as wide as tall (ratio ≥ 1.99) have rounded corners and a notch
// at the sides: controls at the side edges move in by this many pixels (87 on a 2436-pixel
// wide screen, in proportion otherwise); 0 on every other screen.
int WideScreenInset(float widthOverHeight, int screenWidth);

}  // namespace engine
