/*
 * Builds the play scene in code: backdrop, camera rig, HUD and final dialog, along with the
 * resources they draw on. RegisterPlayResources fills in generated pictures where no art is found.
 * BuildPlaySceneObjects creates the camera and PlayScript before the UI, because the button
 * handlers capture the script's pointer. Clicks go from the buttons to PlayScript, which in turn
 * finds the HUD elements by path, so object names are part of the contract. From then on small
 * components refit the canvases, the radar's viewport and the shape strip to the screen, and
 * BubbleBurst animates the finishing effect.
 */
#include "play/PlaySceneContent.h"

#include "play/CameraRig.h"
#include "play/PlayScript.h"
#include "play/UiPlace.h"
#include "state/CrossScene.h"

#include "engine/Audio.h"
#include "engine/UI.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace play {

// Indexed by sound id and kept in step with the clips array in BuildPlaySceneObjects. Entry 0
// stands for no sound, so the loops over this table start at 1.
const std::array<const char*, 13> kSoundPaths = {
    nullptr,
    "Sounds/Paired",
    "Sounds/Dick",
    "Sounds/Reshuffle",
    "Sounds/Completed",
    "Sounds/GameOver",
    "Sounds/Good",
    "Sounds/Fail",
    "Sounds/Start",
    "Sounds/Hint",
    "Sounds/NoPair",
    "Sounds/Change",
    "Sounds/FinalOne",
};

namespace {

// One key for two resources: RegisterPlayResources looks up both a picture and a material under
// it.
const char* const kBubbleMaterial = "MyParticles/Bubble";

// ---- generated stand-in pictures ----

glm::vec3 Hue(float h) {
    // Keeps just the fraction, so any multiple of a step is a valid hue: 1.37 becomes 0.37.
    h = h - std::floor(h);
    // Hue to RGB at full saturation. The offsets shift the same ramp for each channel: h = 0 gives
    // (1, 0, 0), h = 1/3 gives (0, 1, 0).
    glm::vec3 c = glm::clamp(glm::abs(glm::mod(h * 6.0f + glm::vec3(0, 4, 2), 6.0f) - 3.0f) - 1.0f, 0.0f, 1.0f);
    return c;
}

void PutPixel(engine::Picture& p, int x, int y, glm::vec4 c) {
    // Four bytes a pixel, row by row: in a picture 64 wide, x = 1, y = 2 starts at byte 516. There
    // is no bounds check, so the buffer must be sized first and the coordinates must lie inside
    // it.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4;
    // The clamp keeps the result within a byte and the added half rounds to nearest: 0.5 becomes
    // 128.
    for (int k = 0; k < 4; ++k)
        p.rgba[i + static_cast<size_t>(k)] = static_cast<std::uint8_t>(std::clamp(c[k], 0.0f, 1.0f) * 255.0f + 0.5f);
}

// A rounded tile in the shape's own colour with a lighter diamond: enough to tell slots
// apart until the rendered icons are there.
void DrawIcon(engine::Picture& p, int id) {
    p.width = p.height = 64;
    // Starts fully transparent, so the pixels skipped below stay clear.
    p.rgba.assign(64 * 64 * 4, 0);
    // The step of 0.137 spreads neighbouring ids around the colour wheel; the quarter of blue-grey
    // mutes them.
    glm::vec3 base = glm::mix(Hue(static_cast<float>(id) * 0.137f), glm::vec3(0.2f, 0.3f, 0.4f), 0.25f);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Sampled at pixel centres and folded into one quadrant, so a single corner describes
            // all four.
            glm::vec2 q = glm::abs(glm::vec2(x + 0.5f, y + 0.5f) - 32.0f);
            glm::vec2 d = glm::max(q - glm::vec2(20.0f), 0.0f);
            // Distance to a rounded square: a core of 20 plus a radius of 10 reaches 30 from the
            // centre, leaving a 2 pixel margin. Values below zero are inside.
            float edge = glm::length(d) - 10.0f;
            if (edge > 1.0f) continue;
            // Softens the outline over one pixel: an edge of 0.5 gives half opacity.
            float a = std::clamp(1.0f - edge, 0.0f, 1.0f);
            // The diamond takes one of four sizes, 14, 17, 20 or 23, which helps to tell apart ids
            // whose hues are close.
            bool diamond = q.x + q.y < 14.0f + static_cast<float>(id % 4) * 3.0f;
            glm::vec3 c = diamond ? glm::mix(base, glm::vec3(1.0f), 0.6f) : base;
            PutPixel(p, x, y, glm::vec4(c, a));
        }
    p.loaded = true;
}

// A soft bubble: a bright rim and a small highlight on a nearly clear middle.
void DrawBubble(engine::Picture& p) {
    p.width = p.height = 32;
    p.rgba.assign(32 * 32 * 4, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Dividing by 15 and not 16 leaves a one pixel border around the bubble.
            glm::vec2 v = (glm::vec2(x + 0.5f, y + 0.5f) - 16.0f) / 15.0f;
            float r = glm::length(v);
            if (r > 1.0f) continue;
            // The sixth power keeps the rim thin: about 0.02 at half the radius, 0.53 at nine
            // tenths.
            float rim = std::pow(r, 6.0f);
            // The highlight falls to nothing a quarter of the radius away from its centre.
            float spot = std::max(0.0f, 1.0f - glm::length(v - glm::vec2(-0.35f, 0.4f)) * 4.0f);
            float a = std::clamp(0.12f + rim * 0.8f + spot, 0.0f, 1.0f);
            PutPixel(p, x, y, glm::vec4(0.85f, 0.95f, 1.0f, a));
        }
    p.loaded = true;
}

// ---- UI helpers ----

engine::GameObject* UI(engine::World& w, engine::GameObject* parent, const std::string& name, glm::vec2 anchor,
                       glm::vec2 offset, glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f}) {
    return engine::MakeUI(w, parent, name, anchor, offset, size, pivot);
}

// A rounded panel: the art's picture when it exists, else a plain colour.
engine::Image* Panel(engine::World& w, engine::GameObject* o, const std::string& picture, glm::vec4 colour,
                     float radius) {
    auto* img = o->AddComponent<engine::Image>();
    // An empty name skips the look-up and leaves a plain coloured panel.
    img->picture = picture.empty() ? nullptr : w.resources.GetPicture(picture);
    // Art is drawn with white so that it keeps its own colours; the given colour is used just when
    // there is no picture. A caller that wants art tinted or faded must change the returned image.
    img->color = img->picture ? glm::vec4(1.0f) : colour;
    img->cornerRadius = radius;
    return img;
}

engine::Text* Label(engine::GameObject* o, const std::string& text, float size, glm::vec4 colour = glm::vec4(1.0f),
                    engine::TextAlign align = engine::TextAlign::Center, bool bold = false) {
    auto* t = o->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = colour;
    t->align = align;
    t->bold = bold;
    return t;
}

// Puts the text on an object of its own, so it can be found by path, as "ButtonHint/Text" is.
engine::GameObject* TextObject(engine::World& w, engine::GameObject* parent, const std::string& name,
                               glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, const std::string& text,
                               float fontSize, glm::vec4 colour = glm::vec4(1.0f),
                               engine::TextAlign align = engine::TextAlign::Center, bool bold = false,
                               glm::vec2 pivot = {0.5f, 0.5f}) {
    engine::GameObject* o = UI(w, parent, name, anchor, offset, size, pivot);
    Label(o, text, fontSize, colour, align, bold);
    return o;
}

engine::GameObject* ButtonObject(engine::World& w, engine::GameObject* parent, const std::string& name,
                                 glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, glm::vec2 pivot,
                                 const std::string& picture, glm::vec4 colour, float radius,
                                 std::function<void()> onClick) {
    engine::GameObject* o = UI(w, parent, name, anchor, offset, size, pivot);
    Panel(w, o, picture, colour, radius);
    auto* b = o->AddComponent<engine::Button>();
    // The handlers passed in hold a raw PlayScript pointer, so the script must live as long as
    // these buttons can be clicked.
    b->onClick = std::move(onClick);
    return o;
}

const glm::vec4 kWhite{1.0f};
const glm::vec4 kGold{1.0f, 0.85f, 0.35f, 1.0f};
const glm::vec4 kCaption{0.7f, 0.85f, 0.95f, 1.0f};
const glm::vec4 kDeepPanel{0.02f, 0.12f, 0.22f, 0.62f};

// ---- the HUD ----

void BuildHud(engine::World& w, engine::GameObject* uiPanel, PlayScript* ps) {
    // MenuPanel and Canvas under UiPanel form the path that InitMenuPanel puts before each name.
    engine::GameObject* menuPanel = w.Create("MenuPanel", uiPanel);
    engine::GameObject* canvasObj = w.Create("Canvas", menuPanel);
    auto* canvas = canvasObj->AddComponent<engine::Canvas>();
    canvas->sortOrder = 0;
    // A starting value; HudLayout works out the real one from the screen's shape.
    canvas->referenceHeight = 720.0f;

    const glm::vec2 topLeft{0, 1}, topRight{1, 1}, topMid{0.5f, 1}, botLeft{0, 0}, botRight{1, 0}, botMid{0.5f, 0};
    const glm::vec2 mid{0.5f, 0.5f};

    // Top centre: tiles, time and best in one bar, captions above the values.
    engine::GameObject* bar = UI(w, canvasObj, "TopBar", topMid, {0, -10}, {420, 58}, {0.5f, 1});
    Panel(w, bar, "PlayUi/Panels/TopBar", kDeepPanel, 16);
    // Columns 135 apart with texts 130 wide do not touch, and the outer ones end at 200, inside
    // the bar's half width of 210.
    const float cellX[3] = {-135, 0, 135};
    const char* captions[3][2] = {{"Tiles", "剩余"}, {"Time", "用时"}, {"Best", "最佳"}};
    const char* captionNames[3] = {"TilesCaption", "TimeCaption", "BestCaption"};
    const char* valueNames[3] = {"TextTiles", "TextTime", "TextBest"};
    for (int i = 0; i < 3; ++i) {
        // Captions and values hang on the canvas and not on the bar, because PlayScript looks the
        // values up directly under it. HudLayout therefore has to move each of them along with the
        // bar.
        TextObject(w, canvasObj, captionNames[i], topMid, {cellX[i], -22}, {130, 18},
                   Say(captions[i][0], captions[i][1]), 14, kCaption);
        TextObject(w, canvasObj, valueNames[i], topMid, {cellX[i], -46}, {130, 30}, "", 24,
                   i == 2 ? kGold : kWhite, engine::TextAlign::Center, true);
    }
    TextObject(w, canvasObj, "TextMessage", topMid, {0, -92}, {560, 36}, "", 24);
    TextObject(w, canvasObj, "TextLevel", topLeft, {20, -16}, {240, 40}, "", 28, kWhite, engine::TextAlign::Left,
               true, {0, 1});

    // Left edge: one slot per shape group on a strip that HudLayout fits to the slots shown.
    engine::GameObject* styles = UI(w, canvasObj, "FishStyles", topLeft, {14, -66}, {68, 7 * 62 + 6}, {0, 1});
    Panel(w, styles, "", kDeepPanel, 14);
    for (int i = 0; i < 7; ++i) {
        // The index is captured by value, so each slot keeps its own number. OnButtonSelShape
        // refuses numbers that have no built group.
        engine::GameObject* slot =
            ButtonObject(w, styles, "FishStyle" + std::to_string(i), {0.5f, 1},
                         {0, -3.0f - 62.0f * static_cast<float>(i)}, {58, 58}, {0.5f, 1}, "", kWhite, 10,
                         [ps, i] { ps->OnButtonSelShape(i); });
        engine::GameObject* tick = UI(w, slot, "TickImage", {0, 0}, {0, 0}, {26, 26}, {0, 0});
        Panel(w, tick, "PlayUi/Tick", {0.25f, 0.85f, 0.35f, 1.0f}, 13);
        TextObject(w, slot, "Text", {1, 0}, {0, 0}, {44, 20}, "", 17, {0.9f, 0.9f, 0.9f, 1.0f},
                   engine::TextAlign::Right, true, {1, 0});
    }

    // Bottom left: where the radar view shows. The canvas draws over the 3-D views, so the
    // sonar disc is laid over the radar lightly and its markers show through.
    engine::GameObject* radar = UI(w, canvasObj, "Raders", botLeft, {14, 14}, {150, 150}, {0, 0});
    // A radius of 75 on a square of 150 makes a full circle.
    engine::Image* disc = Panel(w, radar, "PlayUi/Panels/Radar", {0.3f, 0.6f, 0.7f, 1.0f}, 75);
    // Set after Panel, which swaps the given colour for opaque white when the art exists; an alpha
    // passed in the argument would be lost then.
    disc->color.a = 0.35f;
    radar->AddComponent<RadarFrame>();

    // Top right: exit, and the marker that keeps taps in that corner off the board.
    engine::GameObject* exitButton = ButtonObject(w, canvasObj, "ButtonExit", topRight, {-16, -14}, {96, 52}, {1, 1},
                                                  "PlayUi/Buttons/Exit", {0.78f, 0.27f, 0.27f, 0.95f}, 14,
                                                  [ps] { ps->OnButtonExit(); });
    TextObject(w, exitButton, "Label", mid, {0, 0}, {90, 40}, Say("Exit", "退出"), 22, kWhite,
               engine::TextAlign::Center, true);
    // Has no image, so it is not seen; InitMenuPanel reads its position as the corner's limit. The
    // exit button ends 112 from the right and 66 from the top, so 124 and 78 leave 12 units around
    // it.
    UI(w, canvasObj, "PanelLimit", topRight, {-124, -78}, {4, 4});

    // Bottom right: the hint button under the thumb, with the hints left as a badge.
    engine::GameObject* hint = ButtonObject(w, canvasObj, "ButtonHint", botRight, {-24, 110}, {112, 112}, {1, 0},
                                            "PlayUi/Buttons/Hint", {0.95f, 0.68f, 0.18f, 1.0f}, 56,
                                            [ps] { ps->OnButtonHint(); });
    TextObject(w, hint, "Caption", mid, {0, 0}, {100, 36}, Say("Hint", "提示"), 26, kWhite,
               engine::TextAlign::Center, true);
    engine::GameObject* badge = UI(w, hint, "Badge", {1, 1}, {-14, -14}, {38, 38});
    Panel(w, badge, "", {0.85f, 0.2f, 0.25f, 1.0f}, 19);
    // A child of the button and not of the badge, since PlayScript looks for "ButtonHint/Text"; it
    // repeats the badge's placement to sit on it.
    TextObject(w, hint, "Text", {1, 1}, {-14, -14}, {38, 38}, "", 20, kWhite, engine::TextAlign::Center, true);

    // Bottom centre: reshuffle and next shape.
    engine::GameObject* reshuffle = ButtonObject(w, canvasObj, "ButtonReshuffle", botMid, {-68, 16}, {128, 60},
                                                 {0.5f, 0}, "PlayUi/Buttons/Reshuffle", {0.2f, 0.52f, 0.85f, 0.95f},
                                                 16, [ps] { ps->OnButtonReshuffle(); });
    TextObject(w, reshuffle, "Caption", mid, {0, 0}, {120, 40}, Say("Reshuffle", "洗牌"), 22, kWhite,
               engine::TextAlign::Center, true);
    // The button's own label carries a marker value, not words: drawn clear.
    TextObject(w, reshuffle, "Text", mid, {0, 0}, {10, 10}, "", 1, glm::vec4(0.0f));
    engine::GameObject* next = ButtonObject(w, canvasObj, "ButtonNextShape", botMid, {68, 16}, {128, 60}, {0.5f, 0},
                                            "PlayUi/Buttons/NextShape", {0.18f, 0.66f, 0.52f, 0.95f}, 16,
                                            [ps] { ps->OnButtonNextShape(); });
    TextObject(w, next, "Caption", mid, {0, 0}, {120, 40}, Say("Next shape", "下一个"), 19, kWhite,
               engine::TextAlign::Center, true);

    // Tips: a card under the top bar and callouts that point at the elements they explain;
    // they never take a tap.
    struct TipTexts {
        const char* name;
        const char* lines[2];
        const char* fish;
        const char* radar;
        const char* hint;
    };
    // Both languages are built and both start hidden. HudLayout::Apply finds the panels by these
    // names and places the two alike.
    const TipTexts tips[2] = {
        {"TipsEnPanel",
         {"Tap two free tiles with the same face to clear them", "Drag to turn the view, pinch or scroll to zoom"},
         "Tap a shape to play it",
         "Radar: where every shape is",
         "Hint: shows a free pair"},
        {"TipsZhPanel",
         {"点击两张相同且未被挡住的牌来消除", "拖动旋转视角，双指或滚轮缩放"},
         "点击图标切换形状",
         "雷达：每个形状的位置",
         "提示：显示一对可消的牌"},
    };
    const glm::vec4 tipColour{0.03f, 0.16f, 0.28f, 0.85f};
    for (const TipTexts& t : tips) {
        engine::GameObject* panel = UI(w, canvasObj, t.name, mid, {0, 0}, {0, 0});
        // Stretched over the canvas, so the callouts' corner anchors mean the corners of the
        // screen.
        panel->GetComponent<engine::UIRect>()->stretch = true;
        engine::GameObject* card = UI(w, panel, "TipCard", topMid, {0, -140}, {580, 84}, {0.5f, 1});
        Panel(w, card, "PlayUi/Tips/Card", tipColour, 16);
        TextObject(w, card, "Line0", mid, {0, 17}, {550, 30}, t.lines[0], 20);
        TextObject(w, card, "Line1", mid, {0, -17}, {550, 30}, t.lines[1], 20, kCaption);
        // The name serves twice, as the object's name and as the last part of its picture's path.
        auto callout = [&](const char* name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 pivot, const char* text) {
            engine::GameObject* o = UI(w, panel, name, anchor, offset, {260, 56}, pivot);
            Panel(w, o, std::string("PlayUi/Tips/") + name, tipColour, 14);
            TextObject(w, o, "Text", mid, {4, 0}, {236, 40}, text, 18);
        };
        // The x offsets clear what is explained: the strip ends at 82 and the radar at 164, so
        // their callouts start 10 further in; the hint button ends 136 from the right and its
        // callout 148.
        callout("FishImage", topLeft, {92, -80}, {0, 1}, t.fish);
        callout("RadarImage", botLeft, {174, 40}, {0, 0}, t.radar);
        callout("HintImage", botRight, {-148, 150}, {1, 0}, t.hint);
        SetPanelShown(panel, false);  // PlayScript shows the one in use
    }

    // Added once the elements exist, because its layout looks them up by name and skips those it
    // does not find.
    canvasObj->AddComponent<HudLayout>();
}

// ---- the final dialog ----

namespace {

// The canvas scale follows the screen's height, so on a tall, narrow (portrait) screen the
// dialog would run off both sides: the canvas is kept wide enough for it, rotation included.
// It sits on an object that is always shown, so the hidden dialog is ready when it opens.
class FitDialogWidth : public engine::Component {
public:
    engine::Canvas* canvas = nullptr;  // a child's, gone with this object
    float minWidth = 600.0f;           // reference pixels: the card and a margin
    // Applied again on each update, so a rotation or resize takes effect without a size being
    // remembered.
    void Start() override { Apply(); }
    void Update() override { Apply(); }

    void Apply() {
        glm::ivec2 s = world().screenSize;
        // A screen without a size would divide by zero below; the last height is kept instead.
        if (!canvas || s.x <= 0 || s.y <= 0) return;
        // A 1080 x 2340 screen gives 600 * 2340 / 1080 = 1300, which makes the canvas 600 wide. At
        // 1920 x 1080 the result is 337.5, so the floor of 720 holds.
        canvas->referenceHeight = std::max(720.0f, minWidth * static_cast<float>(s.y) / static_cast<float>(s.x));
    }
};

}  // namespace

void BuildFinalPanel(engine::World& w, engine::GameObject* uiPanel, PlayScript* ps) {
    engine::GameObject* finalPanel = w.Create("FinalPanel", uiPanel);
    engine::GameObject* canvasObj = w.Create("Canvas", finalPanel);
    auto* canvas = canvasObj->AddComponent<engine::Canvas>();
    // Above the HUD's 0, so the dialog is drawn over it.
    canvas->sortOrder = 10;
    canvas->referenceHeight = 720.0f;
    auto* fit = uiPanel->AddComponent<FitDialogWidth>();
    fit->canvas = canvas;
    // Sets the scale right away instead of leaving the default height until Start.
    fit->Apply();
    const glm::vec2 mid{0.5f, 0.5f};

    engine::GameObject* dim = UI(w, canvasObj, "Dim", mid, {0, 0}, {0, 0});
    dim->GetComponent<engine::UIRect>()->stretch = true;
    // Covers the whole canvas and takes part in hit tests, so a tap beside the card lands here and
    // not on what lies behind.
    Panel(w, dim, "", {0.0f, 0.02f, 0.05f, 0.5f}, 0)->raycastTarget = true;
    engine::GameObject* card = UI(w, canvasObj, "Card", mid, {0, 0}, {520, 330});
    Panel(w, card, "PlayUi/Panels/Final", {0.07f, 0.27f, 0.42f, 0.97f}, 24)->raycastTarget = true;
    TextObject(w, canvasObj, "Title", mid, {0, 112}, {480, 50}, Say("Level complete!", "恭喜过关！"), 36, kGold,
               engine::TextAlign::Center, true);
    TextObject(w, canvasObj, "TimeCaption", mid, {0, 58}, {300, 24}, Say("Your time", "用时"), 20, kCaption);
    TextObject(w, canvasObj, "TextFinal", mid, {0, 12}, {300, 60}, "", 48, kWhite, engine::TextAlign::Center, true);
    engine::GameObject* again =
        ButtonObject(w, canvasObj, "ButtonAgain", mid, {-120, -100}, {200, 64}, mid, "PlayUi/Buttons/Again",
                     {0.2f, 0.68f, 0.38f, 1.0f}, 18, [ps] { ps->OnButtonAgain(); });
    TextObject(w, again, "Text", mid, {0, 0}, {190, 44}, Say("Play again", "再玩一次"), 24, kWhite,
               engine::TextAlign::Center, true);
    // Leaving a finished level goes through the board, which empties a continued slot.
    engine::GameObject* menu =
        ButtonObject(w, canvasObj, "ButtonMenu", mid, {120, -100}, {200, 64}, mid, "PlayUi/Buttons/Menu",
                     {0.2f, 0.45f, 0.8f, 1.0f}, 18, [ps] { ps->OnButtonExit(); });
    TextObject(w, menu, "Text", mid, {0, 0}, {190, 44}, Say("Menu", "菜单"), 24, kWhite, engine::TextAlign::Center,
               true);
    finalPanel->SetActive(false);
}

// ---- camera rig, light, backdrop ----

engine::Camera* BuildCameraRig(engine::World& w) {
    engine::GameObject* cameras = w.Create("Cameras");
    engine::GameObject* rig = w.Create("FreeLookCameraRig", cameras);
    engine::GameObject* pivot = w.Create("Pivot", rig);
    engine::GameObject* camObj = w.Create("MainCamera", pivot);
    camObj->tag = "MainCamera";
    // Set back from the pivot along its z axis, so turning the pivot swings the camera around the
    // rig's centre rather than on the spot.
    camObj->localPosition = {0.0f, 0.0f, -5.0f};
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->fieldOfView = 24.0f;
    cam->nearClip = 0.3f;
    cam->farClip = 1000.0f;
    cam->clearColor = {0.03f, 0.2f, 0.33f, 1.0f};

    // Looking slightly down on the shapes reads their depth better than a level view.
    const float tilt = 18.0f;
    // The same angle goes to FreeLookCam below, so the pivot's starting pose and the component's
    // own tilt agree.
    pivot->localRotation = engine::EulerDeg(tilt, 0.0f, 0.0f);
    auto* look = rig->AddComponent<FreeLookCam>();
    look->m_AutoTargetPlayer = false;
    look->targetPath = "MastTargetObj";
    look->m_TiltAngle = tilt;
    // Fast enough to feel direct under the finger, slow enough to take the edge off jitter.
    look->m_TurnSmoothing = 12.0f;
    look->m_MoveSpeed = 3.0f;
    rig->AddComponent<ProtectCameraFromWallClip>();
    // Handed back because PlayScript casts its tap rays through this camera.
    return cam;
}

void BuildEnvironment(engine::World& w) {
    engine::GameObject* sea = w.Create("UnderSea");
    auto* look = sea->AddComponent<engine::SceneLook>();
    look->skyTop = {0.12f, 0.5f, 0.68f, 1.0f};
    look->skyBottom = {0.01f, 0.08f, 0.18f, 1.0f};
    // Lies between the two sky colours, so distant shapes fade towards the backdrop.
    look->fogColor = {0.04f, 0.22f, 0.34f};
    look->fogDensity = 0.004f;

    engine::GameObject* sun = w.Create("Directional Light");
    // A positive pitch points downwards, as with the camera's tilt, so the light falls steeply
    // from above and a little from the side.
    sun->localRotation = engine::EulerDeg(55.0f, -30.0f, 0.0f);
    auto* light = sun->AddComponent<engine::Light>();
    light->color = {0.92f, 0.97f, 1.0f};
    light->intensity = 1.05f;
    light->ambient = {0.3f, 0.42f, 0.52f};
}

}  // namespace

// ---- resources ----

void RegisterPlayResources(engine::World& w) {
    // Each entry is added just when the look-up finds none, so existing art wins and a second call
    // does not replace what is there.
    engine::Resources& r = w.resources;
    int missing = 0;
    for (size_t id = 1; id < kSoundPaths.size(); ++id)
        if (!r.GetClip(kSoundPaths[id])) ++missing;
    // A missing sound is logged once as a total and does not stop the scene; CheckPlaySound passes
    // over a null clip.
    if (missing > 0) w.log.Write("play sounds missing: " + std::to_string(missing));

    // The longest path is 21 characters and a terminator, well within the buffer.
    char path[40];
    for (int id = 1; id <= 51; ++id) {
        std::snprintf(path, sizeof path, "PlayUi/Styles/mjaq_%02d", id);
        if (r.GetPicture(path)) continue;
        engine::Picture p;
        // The id is captured by value because the generator can run after the loop has moved on.
        p.generate = [id](engine::Picture& pic) { DrawIcon(pic, id); };
        r.AddPicture(path, std::move(p));
    }

    if (!r.GetMaterial(kBubbleMaterial)) {
        // A picture already stored under the key is used; the generated bubble is the fallback.
        engine::Picture* pic = r.GetPicture(kBubbleMaterial);
        if (!pic) {
            engine::Picture p;
            p.generate = [](engine::Picture& b) { DrawBubble(b); };
            pic = r.AddPicture(kBubbleMaterial, std::move(p));
        }
        engine::Material m;
        m.texture = pic;
        // The picture carries its shape in its alpha, so it has to be blended. Unlit keeps the
        // bubbles equally bright whichever way the light falls.
        m.transparent = true;
        m.unlit = true;
        m.color = {1.0f, 1.0f, 1.0f, 0.9f};
        r.AddMaterial(kBubbleMaterial, m);
    }
    if (!r.HasPrefab(kFinalEffectPath))
        r.RegisterPrefab(kFinalEffectPath, [](engine::World& world) {
            engine::GameObject* o = world.Create("MyFinalBubleEffect");
            auto* pr = o->AddComponent<engine::ParticleRenderer>();
            // Looked up when the effect is created and not captured, so the factory holds no
            // pointer of its own.
            pr->material = world.resources.GetMaterial(kBubbleMaterial);
            o->AddComponent<BubbleBurst>();
            return o;
        });
}

// ---- scene objects ----

void BuildPlaySceneObjects(engine::World& w) {
    BuildEnvironment(w);
    engine::Camera* cam = BuildCameraRig(w);

    engine::GameObject* screen = w.Create("PlayScreen");
    // Must share the object with PlayScript, because CheckPlaySound asks its own object for the
    // source.
    screen->AddComponent<engine::AudioSource>();
    auto* ps = screen->AddComponent<PlayScript>();
    // Without this camera CheckRayed returns false and no tap reaches a tile.
    ps->_camPlayer = cam;
    engine::Resources& r = w.resources;
    // Addresses of the script's clip fields, in the order of kSoundPaths: entry 4 pairs
    // "Sounds/Completed" with AudioCompleted. A new sound needs a line in both tables, or the loop
    // would write past the end or into the wrong field.
    engine::AudioClip** clips[13] = {nullptr,          &ps->AudioPaired, &ps->AudioDick,      &ps->AudioReshuffle,
                                     &ps->AudioCompleted, &ps->AudioGameOver, &ps->AudioGood, &ps->AudioFail,
                                     &ps->AudioStart,  &ps->AudioHint,   &ps->AudioNoPair,    &ps->AudioChange,
                                     &ps->AudioFinalOne};
    for (size_t id = 1; id < kSoundPaths.size(); ++id) *clips[id] = r.GetClip(kSoundPaths[id]);

    engine::GameObject* uiPanel = w.Create("UiPanel");
    BuildHud(w, uiPanel, ps);
    BuildFinalPanel(w, uiPanel, ps);
}

// ---- BubbleBurst ----

void BubbleBurst::Start() {
    engine::Random& rnd = world().random;
    // A negative count becomes zero bubbles instead of a huge unsigned size.
    bubbles_.resize(static_cast<size_t>(std::max(0, count)));
    for (Bubble& b : bubbles_) {
        // The square root spreads the bubbles evenly over the disc: a draw of 0.25 lands at half
        // the radius, and that inner circle holds a quarter of the area. Without it they would
        // crowd the middle.
        float a = rnd.Range(0.0f, 6.2831853f), r = std::sqrt(rnd.Range(0.0f, 1.0f)) * spread;
        b.local = {std::cos(a) * r, std::sin(a) * r, 0.0f};
        // Rise along the effect's forward (turned upward by its placement), fanning out a little.
        b.velocity = {b.local.x * 0.35f, b.local.y * 0.35f, riseSpeed * rnd.Range(0.6f, 1.2f)};
        b.size = rnd.Range(0.25f, 0.75f);
        // The longest delay, 0.35, and the longest life, 0.65, add up to the whole duration, so no
        // bubble is cut off when the effect ends.
        b.delay = rnd.Range(0.0f, duration * 0.35f);
        b.life = rnd.Range(duration * 0.4f, duration * 0.65f);
        b.phase = rnd.Range(0.0f, 6.2831853f);
    }
}

void BubbleBurst::Update() {
    auto* pr = gameObject()->GetComponent<engine::ParticleRenderer>();
    float dt = world().time.deltaTime;
    age_ += dt;
    // The particles are cleared before the component turns itself off; otherwise the last ones
    // drawn would stay in the renderer.
    if (age_ >= duration) {
        if (pr) pr->particles.clear();
        finished_ = true;
        enabled = false;
        return;
    }
    // Tested after the ageing, so the effect still reaches its end when there is no renderer.
    if (!pr) return;
    // The list is rebuilt from each bubble's age, not moved on step by step, so the paths do not
    // depend on the frame rate.
    pr->particles.clear();
    for (Bubble& b : bubbles_) {
        float t = age_ - b.delay;
        // Not yet released, or already gone.
        if (t < 0.0f || t > b.life) continue;
        // The two axes swing at different rates and each bubble has its own phase, so they do not
        // sway together.
        glm::vec3 wobble{std::sin(b.phase + t * 5.0f) * 0.3f, std::cos(b.phase + t * 4.0f) * 0.3f, 0.0f};
        glm::vec3 local = b.local + b.velocity * t + wobble;
        float fade = 1.0f - t / b.life;
        engine::ParticleRenderer::Particle p;
        p.position = gameObject()->TransformPoint(local);
        // Grows from 0.7 to 1.2 times its size over its life.
        p.size = b.size * (0.7f + 0.5f * t / b.life);
        // The factor of 1.5 with the clamp keeps a bubble at full strength for the first third of
        // its life, then fades it evenly to nothing.
        p.color = {1.0f, 1.0f, 1.0f, std::clamp(fade * 1.5f, 0.0f, 1.0f)};
        pr->particles.push_back(p);
    }
}

// ---- RadarFrame ----

void RadarFrame::LateUpdate() {
    // Runs late in the frame so that layout changes made in Update are already in the rectangle.
    // The camera is looked up each time, so it may appear after the HUD does.
    engine::World& w = world();
    auto* rect = gameObject()->GetComponent<engine::UIRect>();
    engine::GameObject* camObj = w.Find(cameraPath);
    auto* cam = camObj ? camObj->GetComponent<engine::Camera>() : nullptr;
    if (!rect || !cam || w.screenSize.x <= 0 || w.screenSize.y <= 0) return;
    engine::Rect r = rect->ScreenRect();
    glm::vec2 screen(w.screenSize);
    // A viewport is in fractions of the screen: a disc of 150 pixels at 14, 14 on 1280 x 720 gives
    // about 0.011, 0.019, 0.117 and 0.208.
    cam->viewport = {r.x / screen.x, r.y / screen.y, r.w / screen.x, r.h / screen.y};
}

// ---- HudLayout ----

void HudLayout::Awake() { Apply(); }

void HudLayout::Update() {
    // The full layout is redone just when the size changes; the strip is fitted on each update
    // because slots can be shown or hidden at any time.
    if (world().screenSize != applied_) Apply();
    FitStyleStrip();
}

void HudLayout::FitStyleStrip() {
    engine::GameObject* styles = gameObject()->Find("FishStyles");
    auto* r = styles ? styles->GetComponent<engine::UIRect>() : nullptr;
    if (!r) return;
    int shown = 0;
    for (engine::GameObject* slot : styles->children()) shown += slot->activeSelf();
    // Three slots give 192. With none shown the old height stays. The strip hangs from its top
    // edge, so it shrinks upwards.
    if (shown > 0) r->size.y = 62.0f * static_cast<float>(shown) + 6.0f;
}

void HudLayout::Apply() {
    engine::World& w = world();
    // Stored before the tests below, so a screen without a size is not tried again until the size
    // changes.
    applied_ = w.screenSize;
    auto* canvas = gameObject()->GetComponent<engine::Canvas>();
    if (!canvas || w.screenSize.x <= 0 || w.screenSize.y <= 0) return;
    float aspect = static_cast<float>(w.screenSize.x) / static_cast<float>(w.screenSize.y);
    bool portrait = aspect < 1.0f;
    float minWidth = portrait ? minWidthPortrait : minWidthLandscape;
    // Makes the canvas at least minWidth units wide: for a minWidth of 600 and an aspect of 0.5
    // the height becomes 1200, and 1200 * 0.5 is 600.
    canvas->referenceHeight = std::max(720.0f, minWidth / aspect);

    // On portrait screens the top bar sits below the level label and the exit button and the
    // main tip card moves down under the board; on narrow screens the radar's callout
    // rises above the bottom buttons.
    float refWidth = aspect * canvas->referenceHeight;
    // Separate from portrait: a 4:3 landscape screen at a height of 720 is 960 units wide and
    // counts as narrow, while 16:9 gives 1280.
    bool narrow = refWidth < 1100.0f;
    // Moves the top bar's upper edge from -10 to -68, just under the exit button, which ends at
    // -66.
    float drop = portrait ? -58.0f : 0.0f;
    auto rect = [&](const std::string& name) -> engine::UIRect* {
        engine::GameObject* o = gameObject()->Find(name);
        return o ? o->GetComponent<engine::UIRect>() : nullptr;
    };
    // Sets y outright, so repeated layouts do not add up, and leaves x alone, so the side inset
    // from InitMenuPanel survives a resize.
    auto placeY = [&](const std::string& name, float y) {
        if (auto* r = rect(name)) r->offset.y = y;
    };
    placeY("TopBar", -10 + drop);
    for (const char* n : {"TilesCaption", "TimeCaption", "BestCaption"}) placeY(n, -22 + drop);
    for (const char* n : {"TextTiles", "TextTime", "TextBest"}) placeY(n, -46 + drop);
    placeY("TextMessage", -92 + drop);
    for (const char* panel : {"TipsEnPanel/", "TipsZhPanel/"}) {
        std::string p = panel;
        if (auto* card = rect(p + "TipCard")) {
            // Anchor and pivot change together, so the offset below is measured from the screen's
            // bottom to the card's bottom edge in portrait, and from top to top otherwise.
            card->anchor = card->pivot = portrait ? glm::vec2(0.5f, 0.0f) : glm::vec2(0.5f, 1.0f);
            card->offset = portrait ? glm::vec2(0, 310) : glm::vec2(0, -140);
        }
        placeY(p + "FishImage", -80 + drop);
        // The radar ends at 164, so 176 lifts the callout clear of it, while 40 sets it beside the
        // disc.
        placeY(p + "RadarImage", narrow ? 176 : 40);
        // In portrait the callout goes above the hint button, which ends at 222. Being 56 tall it
        // reaches 296, still below the tip card at 310.
        placeY(p + "HintImage", portrait ? 240 : 150);
    }
}

}  // namespace play
