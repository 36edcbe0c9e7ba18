// Framing the group in focus: the camera stands far enough back, and draws its pivot off
// the screen's centre, so that the whole group lies in the part of the screen the HUD leaves
// free, however the camera is turned about the vertical.
//
// CameraFramer sits on the camera rig. It frames the group in focus whenever the focus
// moves and when asked (a double tap on the water, the Home key), sets the zoom limits from
// the group's size, keeps the vertical turn above the group's lowest tile, and follows a
// group that drifts out of the free part of the screen. It reads the board only through the
// scene ("MastObjects/PMjMast:<slot>") and the cross-scene focus; the play screen starts it
// once the opening shot is over, which frames by itself (OpeningDistance).
#pragma once

#include "engine/Component.h"
#include "engine/UI.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace engine {
class Camera;
class GameObject;
class World;
}  // namespace engine
class FreeLookCam;
class ProtectCameraFromWallClip;

namespace play {

// Whether two screen rectangles share any area.
bool Overlaps(const engine::Rect& a, const engine::Rect& b);

// The largest rectangle of the screen clear of every blocked box, for a picture of the
// given width/height shape: the one in which such a picture can be drawn tallest.
engine::Rect LargestClearRect(glm::vec2 screen, const std::vector<engine::Rect>& blocked, float shape);

// The boxes of the HUD on the play canvas that the board should not lie under: every shown
// element of the HUD table (play/HudTable.h) that draws something (a picture, a button, a
// text that is not empty), on the canvas or in a layer over it (the tips).
std::vector<engine::Rect> HudBoxes(engine::World& w);

// A camera placement: the pivot, its turn, the vertical field of view, the screen and where
// on it the pivot is drawn (normalised device coordinates, -1..1).
struct FramingView {
    glm::vec3 pivot{0.0f};
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    float fovY = 24.0f;
    glm::vec2 screen{1280.0f, 720.0f};
    glm::vec2 centre{0.0f};
};
// The nearest distance behind the pivot from which every point is drawn inside the screen
// rectangle `into` (pixels), shrunk about its centre to kFitShare, with the pivot drawn at
// its centre.
constexpr float kFitShare = 0.9f;
float FitDistance(const std::vector<glm::vec3>& points, const FramingView& view, const engine::Rect& into);
// The same with the pivot drawn at c (normalised device coordinates) inside `into`.
float FitDistance(const std::vector<glm::vec3>& points, const FramingView& view, const engine::Rect& into, glm::vec2 c);
// Where the points are drawn from distance d with the pivot drawn at c.
engine::Rect ProjectedBox(const std::vector<glm::vec3>& points, const FramingView& view, float d, glm::vec2 c);
// Where a rectangle's centre lies, in normalised device coordinates.
glm::vec2 RectCentreNdc(const engine::Rect& r, glm::vec2 screen);

}  // namespace play

class CameraFramer : public engine::Component {
public:
    void Update() override;
    void LateUpdate() override;

    // Frames the group in focus now: sets the distance to reach, the pivot's place on the
    // screen and the zoom limits, for the view the camera will have once turned `swing`
    // degrees further (the opening shot swings half a circle). False when there is no group.
    bool Measure(float swing = 0.0f);
    // Measures and moves the camera there smoothly.
    void Reframe();
    // A double tap on a tile of a group whose faces are drawn under the reading size: the
    // camera comes in until that tile's face reads, with the tile staying under the finger.
    void ZoomToRead(const engine::GameObject* tile, glm::vec2 screenPoint);
    // The least size of a face's short side a player reads without effort, in screen pixels:
    // 40 in a desktop window, 36 CSS pixels on a phone.
    static float ReadingFace(const engine::World& w);
    // The player zoomed: the framing stops pulling the distance.
    void StopZoom() {
        zooming_ = false;
        playerZoomed_ = true;
    }
    // The distance the framing eases to: the framed one, or a reading one after a double tap.
    float zoomGoal = 0.0f;
    // Starts watching the focus and the drift (the play screen, once the opening shot ends).
    void GoLive() { live_ = true; }

    // Distance that frames the group (after Measure) and the zoom limits it sets.
    float framedDistance = 0.0f;
    float zoomNear = 8.0f, zoomFar = 200.0f;
    // The free part of the screen found at the last measure, and where the group will be
    // drawn in it once framed (pixels).
    engine::Rect freeRect;
    engine::Rect shapeBox;
    // How fast a new framing is reached: the share of the way covered in a 60th of a
    // second (compounded over the frame time, so alike at any frame rate).
    float settleShare = 0.12f;

    // Zoom limits as multiples of the framed distance.
    static constexpr float kNearShare = 0.35f;
    static constexpr float kFarShare = 2.5f;

private:
    bool GroupPoints(std::vector<glm::vec3>& points, float& lowest, glm::vec3& centre) const;
    engine::GameObject* GroupRoot(int slot) const;
    FreeLookCam* Look() const;
    ProtectCameraFromWallClip* Clip() const;
    engine::Camera* Cam() const;
    void Follow();
    // The tip card stands where the last framing found room; it, the callouts and the
    // one-time note keep off the HUD and each other.
    void PlaceTipCard();
    void KeepTipsClear();
    bool calloutOut_[3] = {false, false, false};
    bool cardOut_ = false;
    // No finger on the glass, nor a moment ago: the board may move.
    bool Resting() const;
    // Changes whenever an element of the HUD shows, hides or moves.
    float HudSignature() const;

    bool live_ = false;
    bool zooming_ = false;
    int framedShape_ = -1;
    glm::vec2 centreGoal_{0.0f};
    glm::vec3 lastRootAt_{0.0f};  // where the group's root stood last frame, and its turn
    glm::quat lastRootTurn_{1.0f, 0.0f, 0.0f, 0.0f};
    // The tip card's own place as the HUD lays it out, and where it stands aside (pixels).
    engine::Rect tipHome_, tipSpot_;
    bool following_ = false;
    bool playerZoomed_ = false;
    bool pivotOnTile_ = false;  // a double tap on a tile made it the pivot
    float hudSignature_ = 0.0f;
    // A framing the HUD asked for waits until the pointer has rested a moment: the board must
    // not slide away between the two taps of a pair.
    bool hudReframePending_ = false;
    float lastPress_ = -1.0e9f;
    float lastMeasure_ = -1.0e9f;
    static constexpr float kDriftRemeasure = 0.3f;
    static constexpr float kHudReframeQuiet = 1.5f;
};
