// The play HUD as a table: one row per element of the canvas "UiPanel/MenuPanel/Canvas",
// in the order they are built and drawn (later rows lie over earlier ones).
//
// A row gives the element's path under the canvas (as scripts and the play screen name
// it), what it is, where it hangs and how large it is as designed, its picture, its words,
// the handler a press calls, the edge a very wide screen pulls it in from, when it shows
// and how the overlap test sees it. The scene builder makes the HUD from the rows
// (play/PlaySceneContent.cpp), the layout reads each row's edge for the wide-screen inset
// (HudLayout), the framing takes its blocked boxes from the rows (HudBoxes in
// play/CameraFraming.cpp) and the tests keep the rows apart. A new button is a row here
// and its handler: at its designed place, or beside another element; the layout may give
// it a place of its own.
#pragma once

#include "engine/UI.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

class PlayScript;
namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace play {

enum class HudKind {
    Area,    // a box that draws nothing itself (a marker, a frame for a view)
    Panel,   // a picture, or a rounded colour where the art has none
    Button,  // a panel that takes a press
    Text,    // words
    Layer,   // a group over the whole canvas, shown and hidden as one (its rows follow it)
};

// The edge a screen at least twice as wide as tall pulls the element in from, by
// engine::WideScreenInset (its rounded corners and notch are at the sides).
enum class HudEdge { None, Left, Right };

// When the element shows: always, or only when the play screen shows it.
enum class HudShown {
    Always,
    WithTips,     // the tips of the first levels (PlayTips.cpp)
    AsNote,       // a one-time note or a level-build problem (PlayHud.cpp)
    OnSaveFault,  // while a save has not landed (PlayHud.cpp)
};

// How the overlap test sees it: a place of its own that no other may share, laid on another
// element on purpose (the top bar's words), or nothing drawn in it.
enum class HudRoom { Own, OnAnother, Empty };

struct HudWords {
    const char* text = "";  // a catalogue text (shown through Tr), or "" for one set in play
    float px = 24.0f;
    glm::vec4 ink{1.0f};
    engine::TextAlign align = engine::TextAlign::Center;
    bool bold = false;
};

// The words on a panel or button: a text child centred on it.
struct HudCaption {
    const char* child = nullptr;  // its name; nullptr for none
    glm::vec2 offset{0.0f};
    glm::vec2 size{0.0f};
    HudWords words;
};

struct HudElement {
    const char* path;  // under the canvas; "Layer/Name" for an element of a layer
    HudKind kind = HudKind::Panel;
    glm::vec2 anchor{0.5f};
    glm::vec2 offset{0.0f};  // designed place from the anchor, reference pixels
    glm::vec2 size{0.0f};    // designed size, reference pixels
    glm::vec2 pivot{0.5f};
    const char* picture = "";  // a panel's or button's face
    glm::vec4 colour{1.0f};    // the face's colour where the art has no picture
    float radius = 0.0f;       // its rounded corners
    HudWords words;            // a text's words
    HudCaption caption;        // a panel's or button's words
    void (PlayScript::*pressed)() = nullptr;  // a button's handler
    HudEdge edge = HudEdge::None;
    // Laid in a row with this element: a thumb's gap further in from the edge than it,
    // however far it grew (the corner's buttons).
    const char* beside = nullptr;
    HudShown shown = HudShown::Always;
    HudRoom room = HudRoom::Own;
    // What else the element holds (badges, slots, lines of a card), made after its caption.
    void (*dress)(engine::World&, engine::GameObject*, PlayScript*) = nullptr;
};

// The rows, in build order (play/PlaySceneContent.cpp).
const std::vector<HudElement>& HudElements();
// The row of a path under the canvas; nullptr when none.
const HudElement* FindHudElement(const std::string& path);
// The direction the wide-screen inset moves an element: +1 right, -1 left, 0 not at all.
float HudInsetSign(const std::string& path);

// The canvas the rows live on.
inline const char* const kHudCanvas = "UiPanel/MenuPanel/Canvas";

}  // namespace play
