// The play screen's part of the game scene: its resources (sounds, shape icons, the final
// bubble effect) and its objects (HUD, final dialog, camera rig, light and backdrop, and
// the object that carries PlayScript).
//
// The objects are found by the paths the play screen uses ("UiPanel/MenuPanel/Canvas/…",
// "UiPanel/FinalPanel", "Cameras/FreeLookCameraRig/Pivot/MainCamera"). Pictures and sounds
// are looked up by path and may be missing: the HUD then falls back to plain rounded
// colours and the sounds stay silent.
#pragma once

#include "engine/Component.h"
#include "engine/Render.h"

#include <glm/glm.hpp>

#include <array>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace play {

// The celebration effect shown with the final dialog.
inline const char* const kFinalEffectPath = "MyParticles/MyFinalBubleEffect";

// Registers the sounds, the 51 shape icons and the effect prefab (once per world; files
// under the asset root win over the generated stand-ins).
void RegisterPlayResources(engine::World& w);
// Creates the play screen's objects in the current scene. The camera rig follows
// "MastTargetObj", which the board's part of the scene provides.
void BuildPlaySceneObjects(engine::World& w);

// A burst of rising bubbles that ends by itself: after `duration` seconds the particles
// are gone and the component switches itself off (the object stays).
class BubbleBurst : public engine::Component {
public:
    void Start() override;
    void Update() override;
    bool finished() const { return finished_; }

    int count = 40;
    float duration = 3.5f;
    float riseSpeed = 7.0f;
    float spread = 2.5f;

private:
    struct Bubble {
        glm::vec3 local{0.0f};
        glm::vec3 velocity{0.0f};
        float size = 0.3f;
        float delay = 0.0f;
        float life = 2.0f;
        float phase = 0.0f;
    };
    std::vector<Bubble> bubbles_;
    float age_ = 0.0f;
    bool finished_ = false;
};

// Keeps the HUD canvas readable on any screen: the reference height grows on narrow
// screens so the layout keeps its width, on portrait screens the top bar drops below the
// corner elements, and the shape-slot strip is as long as the slots shown.
class HudLayout : public engine::Component {
public:
    void Awake() override;
    void Update() override;
    void Apply();
    // The slot strip's height follows the slots shown.
    void FitStyleStrip();

    // Narrowest layout in reference pixels, for landscape and portrait.
    float minWidthLandscape = 960.0f;
    float minWidthPortrait = 600.0f;

private:
    float unitsPerCss_ = 1.0f;  // reference pixels per CSS pixel
    float uiScale_ = 1.0f;      // the interface size the player chose
    float stripTop_ = -66.0f;   // the shape strip's top edge below the canvas's top
    // Where the bottom-right buttons reach, for the callouts beside them (reference pixels).
    float hintTop_ = 242.0f, hintLeft_ = 0.0f, bottomRowTop_ = 76.0f, bottomRowLeft_ = 0.0f;
};

// Keeps a dialog canvas at least minWidth reference pixels wide, so a card laid out for a
// landscape screen fits a portrait one (the reference height grows instead).
class CanvasMinWidth : public engine::Component {
public:
    void Awake() override { Apply(); }
    void Update() override { Apply(); }
    void Apply();
    float minWidth = 600.0f;
    // The dialog's smallest text and button side (reference pixels); 0 leaves it unzoomed.
    float smallestText = 0.0f, smallestButton = 64.0f;
};

// Keeps the board's radar view ("RadarObjects/RadarCamera") inside the HUD's radar frame,
// wherever the layout and the wide-screen inset put the frame.
class RadarFrame : public engine::Component {
public:
    void LateUpdate() override;
    std::string cameraPath = "RadarObjects/RadarCamera";
};

}  // namespace play
