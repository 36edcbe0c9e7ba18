#include "play/PlaySceneContent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/Audio.h"
#include "engine/UI.h"
#include "engine/UiKit.h"
#include "engine/World.h"
#include "play/ComfortBackdrop.h"
#include "play/CameraFraming.h"
#include "play/CameraRig.h"
#include "play/HudTable.h"
#include "play/PlayScript.h"
#include "play/UiPlace.h"
#include "state/CrossScene.h"
#include "state/SettingsPage.h"
#include "state/Sounds.h"

namespace play {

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

using engine::AddFace;
using engine::MakeButton;
using engine::MakeFill;
using engine::MakePanel;
using engine::MakeText;
using engine::MakeUI;
using engine::Stretch;
using engine::SwallowTaps;

const glm::vec4 kWhite{1.0f};
// Widths of the labelled controls: wide enough for the long words some languages use
// ("Подсказка", "Wiederholen"; a longer word breaks at its soft hyphens). The hint, undo
// and redo stand in one column at the right.
constexpr float kBottomButtonW = 160.0f;  // reshuffle, next shape
constexpr float kRightColumnW = 150.0f;   // hint, undo, redo
constexpr float kExitW = 108.0f;
const glm::vec4 kGold{1.0f, 0.85f, 0.35f, 1.0f};
const glm::vec4 kCaption{0.7f, 0.85f, 0.95f, 1.0f};
const glm::vec4 kDeepPanel{0.02f, 0.12f, 0.22f, 0.62f};

// ---- the HUD ----

// The hint button's badge: the hints left, on a red disc at its corner.
void DressHint(engine::World& w, engine::GameObject* hint, PlayScript*) {
    MakePanel(w, hint, "Badge", {1, 1}, {-14, -14}, {38, 38}, "", {0.85f, 0.2f, 0.25f, 1.0f}, 19);
    MakeText(w, hint, "Text", {1, 1}, {-14, -14}, {38, 38}, "", 20, kWhite, engine::TextAlign::Center, true);
}

// The pause control's two bars, the sign every player knows.
void DressPause(engine::World& w, engine::GameObject* pause, PlayScript*) {
    for (float x : {-7.0f, 7.0f}) MakePanel(w, pause, x < 0 ? "BarLeft" : "BarRight", {0.5f, 0.5f}, {x, 2}, {8, 22}, "", kWhite, 3);
    // It has no words to read out: a screen reader names it.
    pause->GetComponent<engine::Button>()->spokenName = Tr("Pause");
}

// Undo and redo wear a neutral grey picture: tinted slate blue while clickable, so that the
// greyed state reads as off.
void DressUndo(engine::World&, engine::GameObject* o, PlayScript*) {
    if (auto* button = o->GetComponent<engine::Button>()) {
        button->normalColor = {0.62f, 0.86f, 1.0f, 1.0f};
        button->pressedColor = {0.5f, 0.69f, 0.8f, 1.0f};
        button->disabledColor = {0.45f, 0.45f, 0.45f, 0.45f};
    }
}

// The reshuffle button's own label carries a marker value, not words: drawn clear.
void DressReshuffle(engine::World& w, engine::GameObject* o, PlayScript*) {
    MakeText(w, o, "Text", {0.5f, 0.5f}, {0, 0}, {10, 10}, "", 1, glm::vec4(0.0f));
}

// One slot per shape group on a strip that HudLayout fits to the slots shown.
void DressShapeSlots(engine::World& w, engine::GameObject* styles, PlayScript* ps) {
    for (int i = 0; i < 7; ++i) {
        engine::GameObject* slot = MakeButton(w, styles, "FishStyle" + std::to_string(i), {0.5f, 1},
                                              {0, -3.0f - 62.0f * static_cast<float>(i)}, {58, 58}, "", kWhite, 10,
                                              [ps, i] { ps->OnButtonSelShape(i); }, {0.5f, 1});
        MakePanel(w, slot, "TickImage", {0, 0}, {0, 0}, {26, 26}, "PlayUi/Tick", {0.25f, 0.85f, 0.35f, 1.0f}, 13,
                  {0, 0});
        MakeText(w, slot, "Text", {1, 0}, {0, 0}, {44, 20}, "", 17, {0.9f, 0.9f, 0.9f, 1.0f}, engine::TextAlign::Right,
                 true, {1, 0});
    }
}

// The canvas draws over the 3-D views, so the sonar disc is laid over the radar lightly and
// its markers show through; the radar's view follows the frame.
void DressRadar(engine::World&, engine::GameObject* radar, PlayScript*) {
    if (auto* disc = radar->GetComponent<engine::Image>()) disc->color.a = 0.35f;
    radar->AddComponent<RadarFrame>();
}

void DressTipCard(engine::World& w, engine::GameObject* card, PlayScript*) {
    MakeText(w, card, "Line0", {0.5f, 0.5f}, {0, 17}, {630, 34}, Tr("Tap two free tiles with the same face to clear them"), 20);
    MakeText(w, card, "Line1", {0.5f, 0.5f}, {0, -17}, {630, 34}, Tr("Drag to turn the view, pinch or scroll to zoom"),
             20, kCaption);
}

const glm::vec4 kTipColour{0.03f, 0.16f, 0.28f, 0.85f};
const glm::vec2 kTopLeft{0, 1}, kTopRight{1, 1}, kTopMid{0.5f, 1}, kBotLeft{0, 0}, kBotRight{1, 0}, kBotMid{0.5f, 0};

// A button's words in white, bold and centred on it.
HudCaption OnButton(const char* child, glm::vec2 size, const char* text, float px) {
    return {child, {0, 0}, size, {text, px, kWhite, engine::TextAlign::Center, true}};
}
// A callout of the tips: a card whose notch points at what it explains, and its words.
HudElement Callout(const char* path, const char* picture, glm::vec2 anchor, glm::vec2 offset, glm::vec2 pivot,
                   const char* text, HudEdge edge) {
    return {.path = path, .anchor = anchor, .offset = offset, .size = {260, 56}, .pivot = pivot,
            .picture = picture, .colour = kTipColour, .radius = 14,
            .caption = {"Text", {4, 0}, {236, 40}, {text, 18}}, .edge = edge};
}

}  // namespace

const std::vector<HudElement>& HudElements() {
    using K = HudKind;
    using E = HudEdge;
    static const std::vector<HudElement> rows = {
        // Top centre: tiles, time and best in one bar, captions above the values. The tiles
        // value reads "124(16)": the tiles left in the level, and in brackets the pairs free
        // to take in the shape in focus; the caption says both.
        {.path = "TopBar", .anchor = kTopMid, .offset = {0, -10}, .size = {420, 58}, .pivot = {0.5f, 1},
         .picture = "PlayUi/Panels/TopBar", .colour = kDeepPanel, .radius = 16},
        {.path = "TilesCaption", .kind = K::Text, .anchor = kTopMid, .offset = {-135, -22}, .size = {180, 18},
         .words = {N_("Tiles (pairs in shape)"), 14, kCaption}, .room = HudRoom::OnAnother},
        {.path = "TextTiles", .kind = K::Text, .anchor = kTopMid, .offset = {-135, -46}, .size = {130, 30},
         .words = {"", 24, kWhite, engine::TextAlign::Center, true}, .room = HudRoom::OnAnother},
        {.path = "TimeCaption", .kind = K::Text, .anchor = kTopMid, .offset = {0, -22}, .size = {130, 18},
         .words = {N_("Time"), 14, kCaption}, .room = HudRoom::OnAnother},
        {.path = "TextTime", .kind = K::Text, .anchor = kTopMid, .offset = {0, -46}, .size = {130, 30},
         .words = {"", 24, kWhite, engine::TextAlign::Center, true}, .room = HudRoom::OnAnother},
        {.path = "BestCaption", .kind = K::Text, .anchor = kTopMid, .offset = {135, -22}, .size = {130, 18},
         .words = {N_("Best"), 14, kCaption}, .room = HudRoom::OnAnother},
        {.path = "TextBest", .kind = K::Text, .anchor = kTopMid, .offset = {135, -46}, .size = {130, 30},
         .words = {"", 24, kGold, engine::TextAlign::Center, true}, .room = HudRoom::OnAnother},
        // The message line stays empty.
        {.path = "TextMessage", .kind = K::Text, .anchor = kTopMid, .offset = {0, -92}, .size = {560, 36},
         .words = {"", 24}, .room = HudRoom::Empty},
        // Top left: the level label.
        {.path = "TextLevel", .kind = K::Text, .anchor = kTopLeft, .offset = {20, -16}, .size = {380, 40},
         .pivot = {0, 1}, .words = {"", 28, kWhite, engine::TextAlign::Left, true}, .edge = E::Left},
        // Left edge: the shape slots.
        {.path = "FishStyles", .anchor = kTopLeft, .offset = {14, -66}, .size = {68, 7 * 62 + 6}, .pivot = {0, 1},
         .colour = kDeepPanel, .radius = 14, .edge = E::Left, .dress = DressShapeSlots},
        // Bottom left: where the radar view shows.
        {.path = "Raders", .anchor = kBotLeft, .offset = {14, 14}, .size = {150, 150}, .pivot = {0, 0},
         .picture = "PlayUi/Panels/Radar", .colour = {0.3f, 0.6f, 0.7f, 1.0f}, .radius = 75, .edge = E::Left,
         .dress = DressRadar},
        // Top right: exit, and the marker that keeps taps in that corner off the board.
        {.path = "ButtonExit", .kind = K::Button, .anchor = kTopRight, .offset = {-16, -14}, .size = {kExitW, 52},
         .pivot = {1, 1}, .picture = "PlayUi/Buttons/Exit", .colour = {0.78f, 0.27f, 0.27f, 0.95f}, .radius = 14,
         .caption = OnButton("Label", {kExitW - 6, 40}, N_("Exit"), 22), .pressed = &PlayScript::OnButtonExit,
         .edge = E::Right},
        {.path = "PanelLimit", .kind = K::Area, .anchor = kTopRight, .offset = {-124, -78}, .size = {4, 4},
         .edge = E::Right, .room = HudRoom::Empty},
        // Beside it, the round pause control.
        {.path = "ButtonPause", .kind = K::Button, .anchor = kTopRight, .offset = {-124, -14}, .size = {52, 52},
         .pivot = {1, 1}, .picture = "UI/Buttons/round_blue", .colour = {0.2f, 0.45f, 0.8f, 0.95f}, .radius = 26,
         .pressed = &PlayScript::OnButtonPause, .edge = E::Right, .beside = "ButtonExit", .dress = DressPause},
        // Bottom right: the hint button under the thumb, with the hints left as a badge.
        {.path = "ButtonHint", .kind = K::Button, .anchor = kBotRight, .offset = {-24, 110}, .size = {kRightColumnW, 112},
         .pivot = {1, 0}, .colour = {0.95f, 0.68f, 0.18f, 1.0f}, .radius = 44,
         .caption = OnButton("Caption", {kRightColumnW - 10, 100}, N_("Hint"), 26), .pressed = &PlayScript::OnButtonHint,
         .edge = E::Right, .dress = DressHint},
        // Under it undo, smaller and quieter (it costs nothing, so it need not call
        // attention to itself), and redo beside it; each greyed while there is nothing for
        // it to do (PlayScript::RefreshUndoButtons).
        {.path = "ButtonUndo", .kind = K::Button, .anchor = kBotRight, .offset = {-24, 20}, .size = {kRightColumnW, 56},
         .pivot = {1, 0}, .picture = "PlayUi/Buttons/Undo", .colour = {0.36f, 0.52f, 0.64f, 0.95f}, .radius = 14,
         .caption = OnButton("Caption", {kRightColumnW - 4, 36}, N_("Undo"), 22), .pressed = &PlayScript::OnButtonUndo,
         .edge = E::Right, .dress = DressUndo},
        {.path = "ButtonRedo", .kind = K::Button, .anchor = kBotRight, .offset = {-24, 86}, .size = {kRightColumnW, 56},
         .pivot = {1, 0}, .picture = "PlayUi/Buttons/Undo", .colour = {0.36f, 0.52f, 0.64f, 0.95f}, .radius = 14,
         .caption = OnButton("Caption", {kRightColumnW - 4, 36}, N_("Redo"), 22), .pressed = &PlayScript::OnButtonRedo,
         .edge = E::Right, .dress = DressUndo},
        // A one-time note that explains a control the first time it matters (undo after the
        // first pair, the hint badge when it runs out), above the bottom-right buttons.
        {.path = "NoteCard", .anchor = kBotRight, .offset = {-24, 236}, .size = {330, 92}, .pivot = {1, 0},
         .picture = "PlayUi/Tips/Card", .colour = {0.03f, 0.16f, 0.28f, 0.9f}, .radius = 14,
         .caption = {"Text", {0, 0}, {310, 80}, {"", 17, kWhite, engine::TextAlign::Center, true}},
         .edge = E::Right, .shown = HudShown::AsNote},
        // Bottom centre: reshuffle and next shape.
        {.path = "ButtonReshuffle", .kind = K::Button, .anchor = kBotMid, .offset = {-79, 16}, .size = {kBottomButtonW, 60},
         .pivot = {0.5f, 0}, .picture = "PlayUi/Buttons/Reshuffle", .colour = {0.2f, 0.52f, 0.85f, 0.95f},
         .radius = 16, .caption = OnButton("Caption", {kBottomButtonW - 6, 40}, N_("Reshuffle"), 22),
         .pressed = &PlayScript::OnButtonReshuffle, .dress = DressReshuffle},
        {.path = "ButtonNextShape", .kind = K::Button, .anchor = kBotMid, .offset = {79, 16}, .size = {kBottomButtonW, 60},
         .pivot = {0.5f, 0}, .picture = "PlayUi/Buttons/NextShape", .colour = {0.18f, 0.66f, 0.52f, 0.95f},
         .radius = 16, .caption = OnButton("Caption", {kBottomButtonW - 6, 54}, N_("Next shape"), 19),
         .pressed = &PlayScript::OnButtonNextShape},
        // Tips: a card under the top bar and callouts that point at the elements they
        // explain; they never take a tap.
        {.path = "TipsPanel", .kind = K::Layer, .shown = HudShown::WithTips, .room = HudRoom::Empty},
        {.path = "TipsPanel/TipCard", .anchor = kTopMid, .offset = {0, -140}, .size = {660, 84}, .pivot = {0.5f, 1},
         .picture = "PlayUi/Tips/Card", .colour = kTipColour, .radius = 16, .dress = DressTipCard},
        // The shape callout stands beside the strip, wherever that is.
        Callout("TipsPanel/FishImage", "PlayUi/Tips/FishImage", kTopLeft, {92, -80}, {0, 1}, N_("Tap a shape to play it"), E::None),
        Callout("TipsPanel/RadarImage", "PlayUi/Tips/RadarImage", kBotLeft, {174, 40}, {0, 0}, N_("Radar: where every shape is"), E::Left),
        Callout("TipsPanel/HintImage", "PlayUi/Tips/HintImage", kBotRight, {-148, 150}, {1, 0}, N_("Hint: shows a free pair"), E::Right),
        // A save that did not land is said here until one does: last, so it lies over the
        // tips and reads over the board.
        {.path = "SaveNotice", .anchor = kTopMid, .offset = {0, -80}, .size = {540, 44}, .pivot = {0.5f, 1},
         .colour = {0.35f, 0.05f, 0.05f, 0.92f}, .radius = 14,
         .caption = {"Text", {0, 0}, {524, 32}, {"", 20, kGold, engine::TextAlign::Center, true}},
         .shown = HudShown::OnSaveFault},
    };
    return rows;
}

const HudElement* FindHudElement(const std::string& path) {
    for (const HudElement& e : HudElements())
        if (path == e.path) return &e;
    return nullptr;
}

float HudInsetSign(const std::string& path) {
    const HudElement* e = FindHudElement(path);
    if (!e) return 0.0f;
    return e->edge == HudEdge::Left ? 1.0f : e->edge == HudEdge::Right ? -1.0f : 0.0f;
}

namespace {

const char* Words(const char* text) { return *text ? Tr(text) : ""; }

void BuildHud(engine::World& w, engine::GameObject* uiPanel, PlayScript* ps) {
    engine::GameObject* menuPanel = w.Create("MenuPanel", uiPanel);
    engine::GameObject* canvasObj = w.Create("Canvas", menuPanel);
    auto* canvas = canvasObj->AddComponent<engine::Canvas>();
    canvas->sortOrder = 0;
    canvas->referenceHeight = 720.0f;
    // In a level the arrows, Tab and Return move and press the tile cursor; the HUD's
    // buttons have keys of their own.
    canvas->keyWalk = false;

    for (const HudElement& e : HudElements()) {
        std::string name = e.path;
        engine::GameObject* parent = canvasObj;
        if (const auto cut = name.rfind('/'); cut != std::string::npos) {
            parent = canvasObj->Find(name.substr(0, cut));
            name = name.substr(cut + 1);
        }
        if (!parent) continue;
        engine::GameObject* o = nullptr;
        switch (e.kind) {
            case HudKind::Area: o = MakeUI(w, parent, name, e.anchor, e.offset, e.size, e.pivot); break;
            case HudKind::Panel:
                o = MakePanel(w, parent, name, e.anchor, e.offset, e.size, e.picture, e.colour, e.radius, e.pivot);
                break;
            case HudKind::Button: {
                std::function<void()> press;
                if (const auto handler = e.pressed) press = [ps, handler] { (ps->*handler)(); };
                o = MakeButton(w, parent, name, e.anchor, e.offset, e.size, e.picture, e.colour, e.radius,
                               std::move(press), e.pivot);
                break;
            }
            case HudKind::Text:
                o = MakeText(w, parent, name, e.anchor, e.offset, e.size, Words(e.words.text), e.words.px, e.words.ink,
                             e.words.align, e.words.bold, e.pivot);
                break;
            case HudKind::Layer: o = MakeFill(w, parent, name); break;
        }
        if (const HudCaption& c = e.caption; c.child)
            MakeText(w, o, c.child, {0.5f, 0.5f}, c.offset, c.size, Words(c.words.text), c.words.px, c.words.ink,
                     c.words.align, c.words.bold);
        if (e.dress) e.dress(w, o, ps);
    }
    // What the play screen shows when its moment comes starts hidden.
    for (const HudElement& e : HudElements()) {
        engine::GameObject* o = canvasObj->Find(e.path);
        if (!o || e.shown == HudShown::Always) continue;
        if (e.shown == HudShown::AsNote)
            o->SetActive(false);
        else
            SetPanelShown(o, false);
    }

    canvasObj->AddComponent<HudLayout>();
    canvasObj->AddComponent<engine::ThumbFit>();
}

// ---- the final dialog ----

// A dialog's buttons zoom whole with their labels, so a grown label stays inside its button.
class LabelledButtonsGrowWhole : public engine::Component {
public:
    void Start() override {
        for (engine::GameObject* o : gameObject()->children())
            if (o->GetComponent<engine::Button>() && o->Find("Text"))
                if (auto* r = o->GetComponent<engine::UIRect>()) r->fitAsOne = true;
    }
};

void BuildFinalPanel(engine::World& w, engine::GameObject* uiPanel, PlayScript* ps) {
    engine::GameObject* finalPanel = w.Create("FinalPanel", uiPanel);
    engine::GameObject* canvasObj = w.Create("Canvas", finalPanel);
    auto* canvas = canvasObj->AddComponent<engine::Canvas>();
    canvas->sortOrder = 10;
    canvas->referenceHeight = 720.0f;
    auto* fit = canvasObj->AddComponent<CanvasMinWidth>();
    fit->minWidth = 620.0f;
    fit->smallestText = 17.0f;
    canvasObj->AddComponent<engine::ThumbFit>();
    canvasObj->AddComponent<LabelledButtonsGrowWhole>();
    const glm::vec2 mid{0.5f, 0.5f};

    // The backdrop owns the screen, as the pause panel's does: the HUD under it takes no press.
    SwallowTaps(Stretch(MakePanel(w, canvasObj, "Dim", mid, {0, 0}, {0, 0}, "", {0.0f, 0.02f, 0.05f, 0.5f})));
    engine::GameObject* card = MakeUI(w, canvasObj, "Card", mid, {0, -14}, {580, 366});
    AddFace(w, card, "PlayUi/Panels/Final", {0.07f, 0.27f, 0.42f, 0.97f}, 24)->raycastTarget = true;
    MakeText(w, canvasObj, "Title", mid, {0, 112}, {480, 50}, Tr("Level complete!"), 36, kGold,
             engine::TextAlign::Center, true);
    MakeText(w, canvasObj, "TimeCaption", mid, {0, 58}, {300, 24}, Tr("Your time"), 20, kCaption);
    MakeText(w, canvasObj, "TextFinal", mid, {0, 12}, {300, 60}, "", 48, kWhite, engine::TextAlign::Center, true);
    // A finish that beats an earlier best says so, with the best it beat.
    engine::GameObject* best = MakeUI(w, canvasObj, "NewBest", mid, {0, -36}, {300, 40});
    MakeText(w, best, "Title", mid, {-92, 0}, {184, 36}, Tr("New best!"), 24, kGold,
             engine::TextAlign::Center, true);
    MakeText(w, best, "Previous", mid, {100, 0}, {196, 30}, "", 17, kCaption);
    best->SetActive(false);
    // The final dialog lays out two buttons, or three when the next level is open.
    engine::GameObject* nextLevel =
        MakeButton(w, canvasObj, "ButtonNext", mid, {-170, -100}, {168, 80}, "PlayUi/Buttons/Again",
                   {0.2f, 0.68f, 0.38f, 1.0f}, 18, [ps] { ps->OnButtonNextLevel(); });
    MakeText(w, nextLevel, "Text", mid, {0, 0}, {166, 76}, Tr("Next level"), 22, kWhite,
             engine::TextAlign::Center, true);
    nextLevel->SetActive(false);
    engine::GameObject* again =
        MakeButton(w, canvasObj, "ButtonAgain", mid, {-120, -100}, {168, 80}, "PlayUi/Buttons/Menu",
                   {0.2f, 0.45f, 0.8f, 1.0f}, 18, [ps] { ps->OnButtonAgain(); });
    MakeText(w, again, "Text", mid, {0, 0}, {166, 76}, Tr("Play again"), 22, kWhite,
             engine::TextAlign::Center, true);
    // Leaving a finished level goes through the board, which empties a continued slot.
    engine::GameObject* menu =
        MakeButton(w, canvasObj, "ButtonMenu", mid, {120, -100}, {168, 80}, "PlayUi/Buttons/Exit",
                   {0.78f, 0.27f, 0.27f, 0.95f}, 18, [ps] { ps->OnButtonExit(); });
    MakeText(w, menu, "Text", mid, {0, 0}, {150, 44}, Tr("Menu"), 22, kWhite, engine::TextAlign::Center, true);
    // A random level's deal code, for playing the same board again or passing it on.
    MakeText(w, canvasObj, "DealCode", mid, {0, -158}, {480, 24}, "", 17, kCaption);
    finalPanel->SetActive(false);
}

// ---- the pause panel ----

// The panel's three buttons side by side where they fit with the size a thumb grew them to;
// on a narrow phone Resume and Menu share the row and Settings goes under them, the card
// growing to hold it.
class PauseButtons : public engine::Component {
public:
    void LateUpdate() override {
        engine::GameObject* c = gameObject();
        auto* fit = c->GetComponent<engine::ThumbFit>();
        engine::GameObject* resume = c->Find("ButtonResume");
        engine::GameObject* settings = c->Find("ButtonSettings");
        engine::GameObject* menu = c->Find("ButtonMenu");
        engine::GameObject* card = c->Find("Card");
        if (!fit || !resume || !settings || !menu || !card) return;
        const float zoom = std::max({fit->ZoomOf(resume), fit->ZoomOf(settings), fit->ZoomOf(menu)});
        const glm::vec2 size = kButton * zoom;
        const float gap = std::max(12.0f, 8.0f * fit->UnitsPerCss());
        const bool oneRow = 3.0f * size.x + 2.0f * gap <= kCard.x - 2.0f * gap;
        const float below = oneRow ? 0.0f : size.y + gap;
        auto place = [](engine::GameObject* o, glm::vec2 at) { o->GetComponent<engine::UIRect>()->offset = at; };
        if (oneRow) {
            const float step = std::max(176.0f, size.x + gap);
            place(resume, {-step, kRowY});
            place(settings, {0, kRowY});
            place(menu, {step, kRowY});
        } else {
            const float half = (size.x + gap) * 0.5f;
            place(resume, {-half, kRowY});
            place(menu, {half, kRowY});
            place(settings, {0, kRowY - below});
        }
        auto* r = card->GetComponent<engine::UIRect>();
        r->size = {kCard.x, kCard.y + below};
        r->offset = {0, -below * 0.5f};
    }
    static constexpr glm::vec2 kButton{156, 64}, kCard{580, 330};
    static constexpr float kRowY = -100.0f;
};

// Over the board while the game is paused: the whole screen is the panel's (its backdrop is
// a button that does nothing, so no HUD control under it can be pressed), and a card like
// the final dialog's offers Resume and Menu.
void BuildPausePanel(engine::World& w, engine::GameObject* uiPanel, PlayScript* ps) {
    engine::GameObject* pausePanel = w.Create("PausePanel", uiPanel);
    engine::GameObject* canvasObj = w.Create("Canvas", pausePanel);
    auto* canvas = canvasObj->AddComponent<engine::Canvas>();
    canvas->sortOrder = 9;
    canvas->referenceHeight = 720.0f;
    auto* fit = canvasObj->AddComponent<CanvasMinWidth>();
    fit->minWidth = 620.0f;
    fit->smallestText = 18.0f;
    canvasObj->AddComponent<engine::ThumbFit>();
    canvasObj->AddComponent<LabelledButtonsGrowWhole>();
    canvasObj->AddComponent<PauseButtons>();
    const glm::vec2 mid{0.5f, 0.5f};

    SwallowTaps(Stretch(MakePanel(w, canvasObj, "Dim", mid, {0, 0}, {0, 0}, "", {0.0f, 0.03f, 0.07f, 0.72f})));
    engine::GameObject* card = MakeUI(w, canvasObj, "Card", mid, {0, 0}, {580, 330});
    AddFace(w, card, "PlayUi/Panels/Final", {0.07f, 0.27f, 0.42f, 0.97f}, 24)->raycastTarget = true;
    MakeText(w, canvasObj, "Title", mid, {0, 112}, {480, 50}, Tr("Paused"), 38, kGold,
             engine::TextAlign::Center, true);
    MakeText(w, canvasObj, "TimeCaption", mid, {0, 62}, {300, 24}, Tr("Time"), 20, kCaption);
    MakeText(w, canvasObj, "TextTime", mid, {0, 24}, {300, 50}, "", 40, kWhite, engine::TextAlign::Center, true);
    MakeText(w, canvasObj, "Note", mid, {0, -24}, {480, 44},
             Tr("The tiles are hidden while the game is paused"), 18, kCaption);
    MakeText(w, canvasObj, "DealCode", mid, {0, -52}, {480, 22}, "", 17, kGold);
    engine::GameObject* resume =
        MakeButton(w, canvasObj, "ButtonResume", mid, {-176, -100}, {156, 64}, "PlayUi/Buttons/Again",
                   {0.2f, 0.68f, 0.38f, 1.0f}, 18, [ps] { ps->OnButtonResume(); });
    MakeText(w, resume, "Text", mid, {0, 0}, {150, 44}, Tr("Resume"), 22, kWhite, engine::TextAlign::Center,
             true);
    // The settings page opens over the panel, the game still paused beneath it.
    engine::GameObject* settings =
        MakeButton(w, canvasObj, "ButtonSettings", mid, {0, -100}, {156, 64}, "PlayUi/Buttons/Menu",
                   {0.16f, 0.3f, 0.38f, 1.0f}, 18, [ps] { ps->OnButtonSettings(); });
    MakeText(w, settings, "Text", mid, {0, 0}, {150, 44}, Tr("Settings"), 22, kWhite, engine::TextAlign::Center,
             true);
    // Menu leaves as Exit does: through the board, which saves the game in its slot.
    engine::GameObject* menu =
        MakeButton(w, canvasObj, "ButtonMenu", mid, {176, -100}, {156, 64}, "PlayUi/Buttons/Menu",
                   {0.2f, 0.45f, 0.8f, 1.0f}, 18, [ps] { ps->OnButtonExit(); });
    MakeText(w, menu, "Text", mid, {0, 0}, {150, 44}, Tr("Menu"), 22, kWhite, engine::TextAlign::Center, true);
    pausePanel->SetActive(false);
}

// ---- camera rig, light, backdrop ----

engine::Camera* BuildCameraRig(engine::World& w) {
    engine::GameObject* cameras = w.Create("Cameras");
    engine::GameObject* rig = w.Create("FreeLookCameraRig", cameras);
    engine::GameObject* pivot = w.Create("Pivot", rig);
    engine::GameObject* camObj = w.Create("MainCamera", pivot);
    camObj->tag = "MainCamera";
    camObj->localPosition = {0.0f, 0.0f, -5.0f};
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->fieldOfView = 24.0f;
    cam->nearClip = 0.3f;
    cam->farClip = 1000.0f;
    cam->clearColor = {0.03f, 0.2f, 0.33f, 1.0f};

    // Looking slightly down on the shapes reads their depth better than a level view.
    const float tilt = 18.0f;
    pivot->localRotation = engine::EulerDeg(tilt, 0.0f, 0.0f);
    auto* look = rig->AddComponent<FreeLookCam>();
    look->m_AutoTargetPlayer = false;
    look->targetPath = "MastTargetObj";
    look->m_TiltAngle = tilt;
    // Fast enough to feel direct under the finger, slow enough to take the edge off jitter.
    look->m_TurnSmoothing = 12.0f;
    look->m_MoveSpeed = 3.0f;
    rig->AddComponent<ProtectCameraFromWallClip>();
    rig->AddComponent<CameraFramer>();
    return cam;
}

void BuildEnvironment(engine::World& w) {
    engine::GameObject* sea = w.Create("UnderSea");
    auto* look = sea->AddComponent<engine::SceneLook>();
    look->skyTop = {0.12f, 0.5f, 0.68f, 1.0f};
    look->skyBottom = {0.01f, 0.08f, 0.18f, 1.0f};
    look->fogColor = {0.04f, 0.22f, 0.34f};
    look->fogDensity = 0.004f;
    sea->AddComponent<ComfortBackdrop>();

    engine::GameObject* sun = w.Create("Directional Light");
    sun->localRotation = engine::EulerDeg(55.0f, -30.0f, 0.0f);
    auto* light = sun->AddComponent<engine::Light>();
    light->color = {0.92f, 0.97f, 1.0f};
    light->intensity = 1.05f;
    light->ambient = {0.3f, 0.42f, 0.52f};
}

}  // namespace

// ---- resources ----

void RegisterPlayResources(engine::World& w) {
    engine::Resources& r = w.resources;
    int missing = 0;
    for (const sound::Sound& s : sound::kTable)
        if (s.path && !r.GetClip(s.path)) ++missing;
    if (missing > 0) w.log.Write("play sounds missing: " + std::to_string(missing));

    char path[40];
    for (int id = 1; id <= 51; ++id) {
        std::snprintf(path, sizeof path, "PlayUi/Styles/mjaq_%02d", id);
        if (r.GetPicture(path)) continue;
        engine::Picture p;
        p.generate = [id](engine::Picture& pic) { DrawIcon(pic, id); };
        r.AddPicture(path, std::move(p));
    }

    if (!r.GetMaterial(kBubbleMaterial)) {
        engine::Picture* pic = r.GetPicture(kBubbleMaterial);
        if (!pic) {
            engine::Picture p;
            p.generate = [](engine::Picture& b) { DrawBubble(b); };
            pic = r.AddPicture(kBubbleMaterial, std::move(p));
        }
        engine::Material m;
        m.texture = pic;
        m.transparent = true;
        m.unlit = true;
        m.color = {1.0f, 1.0f, 1.0f, 0.9f};
        r.AddMaterial(kBubbleMaterial, m);
    }
    if (!r.HasPrefab(kFinalEffectPath))
        r.RegisterPrefab(kFinalEffectPath, [](engine::World& world) {
            engine::GameObject* o = world.Create("MyFinalBubleEffect");
            auto* pr = o->AddComponent<engine::ParticleRenderer>();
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
    screen->AddComponent<engine::AudioSource>();
    auto* ps = screen->AddComponent<PlayScript>();
    ps->_camPlayer = cam;
    engine::Resources& r = w.resources;
    for (int id = sound::None; id < sound::kCount; ++id)
        if (const PlayScript::ClipSlot field = PlayScript::ClipField(id))
            ps->*field = r.GetClip(sound::kTable[static_cast<std::size_t>(id)].path);

    engine::GameObject* uiPanel = w.Create("UiPanel");
    BuildHud(w, uiPanel, ps);
    BuildFinalPanel(w, uiPanel, ps);
    BuildPausePanel(w, uiPanel, ps);
    ps->SettingsPage = settingspage::BuildPage(w, uiPanel, 11);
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

// ---- CanvasMinWidth ----

void CanvasMinWidth::Apply() {
    engine::World& w = world();
    auto* canvas = gameObject()->GetComponent<engine::Canvas>();
    if (!canvas || w.screenSize.x <= 0 || w.screenSize.y <= 0) return;
    float aspect = static_cast<float>(w.screenSize.x) / static_cast<float>(w.screenSize.y);
    canvas->referenceHeight = std::max(720.0f, minWidth / aspect);
    // On a phone the whole dialog is drawn larger, as far as its smallest words and buttons
    // need and its card fits the screen, so its words grow with the card round them rather
    // than past its edges.
    if (smallestText <= 0.0f) return;
    const float dpi = w.dpiScale > 0.1f ? w.dpiScale : 1.0f;
    const float units = dpi * canvas->referenceHeight / static_cast<float>(w.screenSize.y);
    // The interface size grows the whole dialog, card and all, rather than its words alone.
    const float scale = w.uiScale > 0.5f && w.uiScale < 3.0f ? w.uiScale : 1.0f;
    if (auto* thumbs = gameObject()->GetComponent<engine::ThumbFit>()) thumbs->followsScale = false;
    const float want = std::max({1.0f, 14.0f * units / smallestText, 44.0f * units / smallestButton}) * scale;
    const float room = aspect * canvas->referenceHeight / std::max(minWidth, 1.0f);
    canvas->referenceHeight /= std::clamp(want, 1.0f, std::max(1.0f, room));
}

// ---- HudLayout ----

void HudLayout::Awake() { Apply(); }

// Laid out every frame: the screen may turn, and the groups' zoom follows the canvas.
void HudLayout::Update() {
    Apply();
    FitStyleStrip();
}

void HudLayout::FitStyleStrip() {
    engine::GameObject* styles = gameObject()->Find("FishStyles");
    auto* r = styles ? styles->GetComponent<engine::UIRect>() : nullptr;
    if (!r) return;
    std::vector<engine::GameObject*> shown;
    for (engine::GameObject* slot : styles->children())
        if (slot->activeSelf()) shown.push_back(slot);
    if (shown.empty()) return;
    // The slots grow to a thumb's size on a phone, with a thumb's gap between them; when a
    // column of them would reach the radar they take a second column.
    // The slot's own size; ThumbFit draws it the interface size larger.
    const float own = std::max(58.0f, 44.0f * unitsPerCss_);
    const float slot = own * uiScale_;
    const float step = slot + std::max(4.0f, 8.0f * unitsPerCss_ + 1.0f);
    auto* canvas = gameObject()->GetComponent<engine::Canvas>();
    const float height = canvas ? canvas->referenceHeight : 720.0f;
    const float room = height + stripTop_ - (std::max(164.0f, bottomRowTop_) + 8.0f * unitsPerCss_) - 6.0f;
    const int n = static_cast<int>(shown.size());
    const int rowsFit = std::max(1, static_cast<int>((room - slot) / step) + 1);
    const int cols = (n + rowsFit - 1) / rowsFit;
    const int rows = (n + cols - 1) / cols;
    for (int i = 0; i < n; ++i) {
        auto* sr = shown[static_cast<size_t>(i)]->GetComponent<engine::UIRect>();
        if (!sr) continue;
        sr->anchor = sr->pivot = {0.0f, 1.0f};
        sr->size = {own, own};
        sr->offset = {5.0f + static_cast<float>(i / rows) * step, -3.0f - static_cast<float>(i % rows) * step};
    }
    r->size = {10.0f + slot + static_cast<float>(cols - 1) * step, 6.0f + slot + static_cast<float>(rows - 1) * step};
    r->offset.y = stripTop_;
    // The callout that explains the strip stands beside it, however wide it grew.
    for (const char* panel : {"TipsPanel/FishImage"})
        if (engine::GameObject* o = gameObject()->Find(panel))
            if (auto* c = o->GetComponent<engine::UIRect>()) c->offset.x = r->offset.x + r->size.x + 10.0f;
}

void HudLayout::Apply() {
    engine::World& w = world();
    auto* canvas = gameObject()->GetComponent<engine::Canvas>();
    if (!canvas || w.screenSize.x <= 0 || w.screenSize.y <= 0) return;
    float aspect = static_cast<float>(w.screenSize.x) / static_cast<float>(w.screenSize.y);
    bool portrait = aspect < 1.0f;
    float minWidth = portrait ? minWidthPortrait : minWidthLandscape;
    canvas->referenceHeight = std::max(720.0f, minWidth / aspect);

    // On portrait screens the top bar sits below the level label and the exit button and the
    // main tip card moves down under the board; on narrow screens the radar's callout
    // rises above the bottom buttons.
    float refWidth = aspect * canvas->referenceHeight;
    // A larger interface lays out as a narrower screen would.
    uiScale_ = 1.0f;
    if (auto* thumbs = gameObject()->GetComponent<engine::ThumbFit>()) uiScale_ = thumbs->Scale();
    bool narrow = refWidth / uiScale_ < 1100.0f;
    const float dpi = w.dpiScale > 0.1f ? w.dpiScale : 1.0f;
    unitsPerCss_ = dpi * canvas->referenceHeight / static_cast<float>(w.screenSize.y);
    auto rect = [&](const std::string& name) -> engine::UIRect* {
        engine::GameObject* o = gameObject()->Find(name);
        return o ? o->GetComponent<engine::UIRect>() : nullptr;
    };
    auto placeY = [&](const std::string& name, float y) {
        if (auto* r = rect(name)) r->offset.y = y;
    };

    // Controls side by side keep a thumb's gap (8 CSS pixels) as they grow to a thumb's
    // size, and very wide phones pull the edge elements in clear of their rounded corners
    // and notch: laid out from the screen's shape now, so a turned phone matches one
    // started that way.
    const float gap = std::max(12.0f, 8.0f * unitsPerCss_ + 1.0f);
    const float inset = static_cast<float>(engine::WideScreenInset(aspect, w.screenSize.x)) *
                        canvas->referenceHeight / static_cast<float>(w.screenSize.y);
    // A place across the screen, from the element's anchor as on a screen with no inset:
    // the HUD table's edge of the element says which way the inset pulls it.
    auto placeX = [&](const std::string& name, float x) {
        if (auto* r = rect(name)) r->offset.x = x + HudInsetSign(name) * inset;
    };
    // Elements the layout gives no place of their own keep their designed one, pulled in.
    for (const HudElement& e : HudElements())
        if (e.edge != HudEdge::None) placeX(e.path, e.offset.x);
    // The labelled buttons zoom as one with their labels (ThumbFit): the zoom each takes.
    auto* fit = gameObject()->GetComponent<engine::ThumbFit>();
    auto zoomOf = [&](const char* name) {
        engine::GameObject* o = gameObject()->Find(name);
        if (auto* r = o ? o->GetComponent<engine::UIRect>() : nullptr) r->fitAsOne = true;
        return fit && o ? fit->ZoomOf(o) : 1.0f;
    };
    const float exitZoom = zoomOf("ButtonExit"), pauseZoom = zoomOf("ButtonPause");
    const float hintZoom = zoomOf("ButtonHint"), undoZoom = zoomOf("ButtonUndo");
    const float shuffleZoom = zoomOf("ButtonReshuffle"), nextZoom = zoomOf("ButtonNextShape");
    const float pauseX = -16.0f - kExitW * exitZoom - gap;  // the inset is placeX's
    const float rowH = std::max(52.0f * exitZoom, 52.0f * pauseZoom);
    placeX("ButtonExit", -16.0f);
    // A control beside another keeps a thumb's gap from it as both grow.
    for (const HudElement& e : HudElements()) {
        const HudElement* other = e.beside ? FindHudElement(e.beside) : nullptr;
        engine::UIRect* r = other ? rect(e.path) : nullptr;
        engine::UIRect* next = r ? rect(other->path) : nullptr;
        if (next) r->offset.x = next->offset.x + HudInsetSign(e.path) * (other->size.x * zoomOf(other->path) + gap);
    }
    // Taps right of the pause button's right edge and above the bottom of the corner's
    // buttons are the corner's, never the board's.
    placeX("PanelLimit", pauseX);
    placeY("PanelLimit", -26.0f - rowH);
    placeX("ButtonHint", -24.0f);
    placeX("ButtonUndo", -24.0f);
    // Redo sits beside Undo; on a narrow screen, where the bottom-centre buttons would reach
    // it, it stands on Undo instead, under the hint button.
    const float redoZoom = zoomOf("ButtonRedo");
    // Redo stands on Undo, under the hint button: side by side the column's width would
    // reach the bottom-centre buttons.
    placeX("ButtonRedo", -24.0f);
    placeY("ButtonRedo", 20.0f + 56.0f * undoZoom + gap);
    const float rightStackTop = 20.0f + 56.0f * undoZoom + gap + 56.0f * redoZoom;
    const float hintY = rightStackTop + std::max(34.0f, gap);
    placeY("ButtonHint", hintY);
    hintTop_ = hintY + 112.0f * hintZoom;
    hintLeft_ = refWidth - 24.0f - inset - kRightColumnW * hintZoom;
    const float halfGap = std::max(4.0f, gap * 0.5f);
    // Reshuffle and Next shape side by side at the bottom's centre; where the pair would
    // reach the radar or Undo they stand one above the other between the two.
    const float radarRight = 14.0f + inset + 150.0f + gap;
    const float undoLeft = refWidth - 24.0f - inset - kRightColumnW * std::max(undoZoom, redoZoom) - gap;
    const float pairW = kBottomButtonW * (shuffleZoom + nextZoom) + 2.0f * halfGap;
    // The row keeps to the middle; on a landscape phone it steps right, where there is room
    // before Undo, so that the radar's callout stands beside the radar it points at.
    const float radarCalloutRight =
        174.0f + inset + 260.0f * std::max(1.0f, 14.0f * unitsPerCss_ / 18.0f) * uiScale_ + gap;
    const float rowLeft = std::max(refWidth * 0.5f - pairW * 0.5f, std::min(radarCalloutRight, undoLeft - pairW));
    if (rowLeft >= radarRight && rowLeft + pairW <= undoLeft) {
        const float shift = rowLeft - (refWidth * 0.5f - pairW * 0.5f);
        placeX("ButtonReshuffle", shift - 0.5f * kBottomButtonW * shuffleZoom - halfGap);
        placeX("ButtonNextShape", shift + 0.5f * kBottomButtonW * nextZoom + halfGap);
        placeY("ButtonReshuffle", 16.0f);
        placeY("ButtonNextShape", 16.0f);
        bottomRowTop_ = 16.0f + 60.0f * std::max(shuffleZoom, nextZoom);
        bottomRowLeft_ = rowLeft;
    } else if (undoLeft - radarRight >= kBottomButtonW * std::max(shuffleZoom, nextZoom)) {
        const float x = (radarRight + undoLeft) * 0.5f - refWidth * 0.5f;
        placeX("ButtonReshuffle", x);
        placeX("ButtonNextShape", x);
        placeY("ButtonNextShape", 16.0f);
        placeY("ButtonReshuffle", 16.0f + 60.0f * nextZoom + gap);
        bottomRowTop_ = 16.0f + 60.0f * (shuffleZoom + nextZoom) + gap;
        bottomRowLeft_ = refWidth * 0.5f + x - 0.5f * kBottomButtonW * std::max(shuffleZoom, nextZoom);
    } else {
        // The smallest phones have no room between the two: the pair stands on the radar.
        const float w2 = 0.5f * kBottomButtonW * std::max(shuffleZoom, nextZoom);
        const float x = 14.0f + inset + w2 - refWidth * 0.5f;
        const float base = 14.0f + 150.0f + gap;
        placeX("ButtonReshuffle", x);
        placeX("ButtonNextShape", x);
        placeY("ButtonNextShape", base);
        placeY("ButtonReshuffle", base + 60.0f * nextZoom + gap);
        bottomRowTop_ = base + 60.0f * (shuffleZoom + nextZoom) + gap;
    }
    placeX("FishStyles", 14.0f);
    placeX("Raders", 14.0f);
    placeX("TextLevel", 20.0f);
    // The level label beside the corner's buttons, its box ending short of them; where its
    // grown words leave no room there (a larger interface on a portrait phone) it stands
    // under them.
    float labelZoom = 1.0f;
    if (engine::GameObject* o = gameObject()->Find("TextLevel"))
        if (auto* t = o->GetComponent<engine::Text>(); t && t->fontSize > 0.0f) labelZoom = std::max(1.0f, t->minFontSize / t->fontSize);
    const float pauseLeft = refWidth + pauseX - 52.0f * pauseZoom;
    const float besideRoom = (pauseLeft - gap - 20.0f - inset) / labelZoom;
    const bool labelUnder = besideRoom < 240.0f;
    if (auto* label = rect("TextLevel")) label->offset.y = labelUnder ? -(14.0f + rowH + gap) : -16.0f;
    // Two lines on a narrow portrait screen (below), as tall as its grown words.
    const bool twoLines = portrait && !labelUnder && std::clamp(besideRoom, 160.0f, 380.0f) < 379.0f;
    const float labelBottom = labelUnder ? 14.0f + rowH + gap + 40.0f * labelZoom
                                         : std::max(14.0f + rowH, 16.0f + (twoLines ? 68.0f : 40.0f) * labelZoom);
    // The one-time note stands above the bottom-right buttons and zooms whole with its words.
    if (auto* note = rect("NoteCard")) {
        note->fitAsOne = true;
        note->offset.y = hintTop_ + gap;
        placeX("NoteCard", -24.0f);
    }
    if (auto* play = w.FindComponent<PlayScript>())
        if (engine::GameObject* limit = gameObject()->Find("PanelLimit")) {
            glm::vec2 p = UiScreenPosition(limit);
            play->PanelLimitPos = {p.x, p.y, 0.0f};
        }

    // The top bar and its words grow as one, so captions keep their cells: as far as its
    // captions need (12 CSS pixels) and no wider than the screen; on a portrait screen it
    // sits below the corner's buttons, the tiles cell wider than the other two.
    const float units = unitsPerCss_;
    const float captionZoom = std::max({1.0f, 12.0f * units / 14.0f, 14.0f * units / 24.0f}) * uiScale_;
    float barW = std::min(420.0f * captionZoom, refWidth - 20.0f - 2.0f * inset);
    const float barH = 58.0f * captionZoom;
    // Where the bar would reach the level label or the corner's buttons (a larger
    // interface on a landscape screen) it drops below them, as on a portrait one.
    const float besideCorner = refWidth + pauseX - 52.0f * pauseZoom - gap - 20.0f - inset;
    const float besideBarRoom = (refWidth - barW) * 0.5f - 20.0f - inset - gap;
    // A larger interface's label wants room for its longest words beside the bar.
    const float labelNeeds = uiScale_ > 1.01f ? 280.0f : 160.0f;
    const bool barBelow = portrait || besideBarRoom / labelZoom < labelNeeds || (refWidth + barW) * 0.5f > pauseLeft - gap;
    const float barTop = barBelow ? -(labelBottom + gap) : -10.0f;
    // Dropped on a landscape screen, the bar keeps left of the right-hand column.
    if (barBelow && !portrait) barW = std::max(300.0f, std::min(barW, 2.0f * (hintLeft_ - gap) - refWidth));
    if (auto* bar = rect("TopBar")) {
        bar->size = {barW, barH};
        bar->offset = {0.0f, barTop};
    }
    // The level's label takes what room the bar leaves beside it (long in some languages).
    if (auto* r = rect("TextLevel")) {
        // Its words grow by labelZoom (ThumbFit): the box is the room shared out by that.
        const float besideBar = barBelow ? besideCorner : besideBarRoom;
        r->size.x = std::clamp(std::min(besideCorner, besideBar) / labelZoom, 160.0f, 380.0f);
        // On a narrow portrait screen a long label takes a second line, above the dropped bar.
        r->size.y = portrait && r->size.x < 379.0f ? 68.0f : 40.0f;
        // Under the corner's buttons (a larger interface) it has the width of the screen.
        if (labelUnder) {
            r->size.x = std::min(380.0f, (refWidth - 40.0f - 2.0f * inset) / labelZoom);
            r->size.y = 40.0f;
        }
    }
    // The tiles caption is the longest in every language: its cell takes a larger share.
    const float cellWidths[3] = {barW * 0.42f, barW * 0.29f, barW * 0.29f};
    float left = -barW * 0.5f;
    const char* captions[3] = {"TilesCaption", "TimeCaption", "BestCaption"};
    const char* values[3] = {"TextTiles", "TextTime", "TextBest"};
    for (int i = 0; i < 3; ++i) {
        const float x = left + cellWidths[i] * 0.5f;
        left += cellWidths[i];
        if (auto* r = rect(captions[i])) {
            r->offset = {x, barTop - 12.0f * captionZoom};
            r->size = {cellWidths[i] - 4.0f, 18.0f * captionZoom};
        }
        if (auto* r = rect(values[i])) {
            r->offset = {x, barTop - 36.0f * captionZoom};
            r->size = {cellWidths[i] - 4.0f, 30.0f * captionZoom};
        }
    }
    const float below = barTop - barH;  // the bar's bottom edge
    placeY("TextMessage", below - 24.0f);
    stripTop_ = barBelow ? below - gap : std::min(-66.0f, -(16.0f + 40.0f * labelZoom + gap));

    // The callouts and the tip card are groups that zoom as one (ThumbFit); their places
    // leave room for the zoom they will take.
    const float calloutZoom = std::max(1.0f, 14.0f * units / 18.0f) * uiScale_;
    const float tipZoom = std::max(1.0f, 14.0f * units / 20.0f) * uiScale_;
    const float calloutH = 56.0f * calloutZoom;
    // The radar's callout stands beside the radar, above the bottom row on a narrow screen;
    // where it would reach the hint button it rises above that too.
    // Beside the radar it must also clear the bottom row, however far that grew.
    const bool besideRadar = !narrow && 174.0f + inset + 260.0f * calloutZoom + gap <= bottomRowLeft_;
    float radarCallout = !besideRadar ? std::max(176.0f, bottomRowTop_ + gap) : 40.0f;
    if (174.0f + inset + 260.0f * calloutZoom > hintLeft_ - gap && radarCallout < hintTop_ + gap)
        radarCallout = std::max(radarCallout, narrow ? hintTop_ + gap : radarCallout);
    const float hintCallout = portrait ? radarCallout + calloutH + gap : std::max(150.0f, hintY + 40.0f * hintZoom);
    // A save that did not land is said under the top bar; on a tall screen under the tip
    // that points at the shape panel.
    placeY("SaveNotice", portrait ? stripTop_ - 14.0f - calloutH - gap : below - 12.0f);
    // On a small portrait phone the radar's and the hint's callouts would stack up to the
    // middle of the screen and leave the shape a corner: they are left out there, and the
    // card sits right above the bottom buttons.
    const bool crowded =
        portrait && hintCallout + 2.0f * calloutH + 150.0f * tipZoom + 3.0f * gap > 0.5f * canvas->referenceHeight;
    const float cardBottom = crowded ? std::max(bottomRowTop_, hintTop_) + gap : std::max(310.0f, hintCallout + calloutH + gap);
    for (const char* panel : {"TipsPanel/"}) {
        std::string p = panel;
        for (const char* c : {"RadarImage", "HintImage"})
            if (engine::GameObject* o = gameObject()->Find(p + c)) o->SetActive(!crowded);
        if (auto* card = rect(p + "TipCard")) {
            // A card wider than the screen at its zoom narrows, each line taking two rows; on
            // a portrait screen it stands right of the shape strip, which may reach down to it.
            const auto* strip = rect("FishStyles");
            const float stripBottom = canvas->referenceHeight + stripTop_ - (strip ? strip->size.y : 0.0f);
            const bool reaches = strip && cardBottom + 150.0f * tipZoom + gap > stripBottom;
            const float beside = portrait && reaches ? strip->size.x + gap : 0.0f;
            card->fitAsOne = true;
            card->anchor = card->pivot = portrait ? glm::vec2(0.5f, 0.0f) : glm::vec2(0.5f, 1.0f);
            card->offset = portrait ? glm::vec2(beside * 0.5f, cardBottom)
                                    : glm::vec2(0, std::min(-140.0f, below - 30.0f - 24.0f * captionZoom));
            const float room = (refWidth - 20.0f - 2.0f * inset - beside) / tipZoom;
            const bool wrap = 660.0f > room;
            // Narrower still (a larger interface on a phone) each line takes three or four rows.
            const float lineH = !wrap                                    ? 34.0f
                                : uiScale_ <= 1.01f || room >= 440.0f ? 64.0f
                                : room < 380.0f                         ? 128.0f
                                                                        : 96.0f;
            card->size = {std::min(660.0f, room), wrap ? 2.0f * lineH + 22.0f : 84.0f};
            for (int line = 0; line < 2; ++line)
                if (auto* l = rect(p + "TipCard/Line" + std::to_string(line))) {
                    l->size = {card->size.x - 30.0f, lineH};
                    l->offset.y = (line == 0 ? 1.0f : -1.0f) * (wrap ? lineH * 0.5f + 2.0f : 17.0f);
                }
        }
        for (const char* c : {"FishImage", "RadarImage", "HintImage"})
            if (auto* r = rect(p + c)) r->fitAsOne = true;
        // Beside the strip, under the top bar where the two would meet (a landscape phone).
        const auto* strip = rect("FishStyles");
        const float fishLeft = 14.0f + inset + (strip ? strip->size.x : 68.0f) + 10.0f;
        const bool underBar = !barBelow && fishLeft + 260.0f * calloutZoom + gap > (refWidth - barW) * 0.5f;
        placeY(p + "FishImage", underBar ? std::min(stripTop_ - 14.0f, below - gap) : stripTop_ - 14.0f);
        // The radar's callout points left at the radar: level with it, just above the
        // bottom row where that row is in the way, or left out where it cannot be.
        const float radarAt = besideRadar ? 40.0f : bottomRowTop_ + gap;
        const bool radarPoints = radarAt + calloutH * 0.5f <= 14.0f + 150.0f - 4.0f &&
                                 !(174.0f + inset + 260.0f * calloutZoom > hintLeft_ - gap && radarAt + calloutH > hintY);
        if (engine::GameObject* o = gameObject()->Find(p + "RadarImage")) o->SetActive(!crowded && radarPoints);
        placeY(p + "RadarImage", radarAt);
        placeY(p + "HintImage", hintCallout);
        placeX(p + "RadarImage", 174.0f);
        placeX(p + "HintImage", -24.0f - kRightColumnW * hintZoom - gap);
    }
}

}  // namespace play
