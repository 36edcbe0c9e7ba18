#include "menu/MenuSceneContent.h"

#include "engine/Ads.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/UiKit.h"
#include "engine/World.h"
#include "menu/LevelScript.h"
#include "menu/MenuAniProc.h"
#include "menu/MenuScript.h"
#include "menu/Ornaments.h"
#include "state/CrossScene.h"
#include "state/SettingsPage.h"
#include "state/Themes.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

using engine::AddButton;
using engine::GameObject;
using engine::MakeFill;
using engine::MakePanel;
using engine::MakeText;
using engine::Stretch;
using engine::SwallowTaps;
using engine::UsePicture;
using engine::World;

namespace {

// ---- looks ----

const glm::vec4 kInk{0.97f, 0.96f, 0.9f, 1.0f};
const glm::vec4 kMutedInk{0.78f, 0.86f, 0.86f, 1.0f};
const glm::vec4 kDarkInk{0.12f, 0.1f, 0.08f, 1.0f};
const glm::vec4 kGold{0.98f, 0.78f, 0.3f, 1.0f};
const glm::vec4 kPanel{0.03f, 0.12f, 0.18f, 0.82f};
const glm::vec4 kShade{0.0f, 0.02f, 0.04f, 0.6f};
const glm::vec4 kJade{0.13f, 0.6f, 0.46f, 1.0f};
const glm::vec4 kCrimson{0.78f, 0.22f, 0.22f, 1.0f};
const glm::vec4 kSea{0.1f, 0.48f, 0.62f, 1.0f};
const glm::vec4 kPlum{0.52f, 0.26f, 0.6f, 1.0f};
const glm::vec4 kSlate{0.16f, 0.3f, 0.38f, 1.0f};
const glm::vec4 kIvory{0.98f, 0.95f, 0.84f, 1.0f};

constexpr float kShortSide = 720.0f;  // canvas units on the screen's short side

// Canvas units keep the short side at kShortSide, however the screen is turned.
float ReferenceHeight(const World& w) {
    // The lower limit of 1 keeps the division below valid while the screen has no size yet.
    float sw = static_cast<float>(std::max(w.screenSize.x, 1));
    float sh = static_cast<float>(std::max(w.screenSize.y, 1));
    // A 1080 by 1920 screen gives 720 * 1920 / 1080 = 1280 units of height, which makes its width
    // 720; a landscape screen is simply 720 high.
    return sh >= sw ? kShortSide * sh / sw : kShortSide;
}

// The theme buttons grow to a thumb's size on a phone. On a narrow canvas they widen to
// fill the row, so their grown labels fit, and once tall enough they stack the face above
// the label; the glowing edge round the chosen one stays a little larger than they are,
// and their panel keeps room for them under its caption.
class ThemeRow : public engine::Component {
public:
    void Add(GameObject* button) { buttons_.push_back(button); }
    void LateUpdate() override {
        World& w = world();
        auto* r = gameObject()->GetComponent<engine::UIRect>();
        auto* panel = gameObject()->parent()->GetComponent<engine::UIRect>();
        float scale = 1.0f;
        for (const GameObject* o = gameObject(); o; o = o->parent())
            if (auto* c = o->GetComponent<engine::Canvas>()) {
                scale = c->scale(w);
                break;
            }
        if (!r || !panel || buttons_.empty() || scale <= 0.0f) return;
        std::vector<GameObject*> buttons;
        for (engine::ObjectRef held : buttons_)
            if (GameObject* o = w.Get(held)) buttons.push_back(o);
        const bool narrow = static_cast<float>(w.screenSize.x) / scale < 900.0f;
        // A narrow row shares 692 units between the buttons (173 each for the four themes).
        const float count = static_cast<float>(buttons.size());
        const float step = narrow ? std::min(173.0f, 692.0f / count) : 152.0f;
        const float width = narrow ? step - 18.0f : 136.0f;
        panel->size.x = count * step + (narrow ? 8.0f : 12.0f);
        engine::UIRect* chosen = nullptr;
        for (size_t i = 0; i < buttons.size(); ++i) {
            auto* b = buttons[i]->GetComponent<engine::UIRect>();
            if (!b) continue;
            // The menu moves the frame onto the choice: the nearest button before this move.
            if (!chosen || std::fabs(b->offset.x - r->offset.x) < std::fabs(chosen->offset.x - r->offset.x)) chosen = b;
        }
        // A larger interface grows the buttons past the row: they stand two by two then.
        float grownW = width, grownH = 0.0f;
        for (GameObject* o : buttons)
            if (auto* b = o->GetComponent<engine::UIRect>()) {
                grownW = std::max(grownW, b->minSize.x);
                grownH = std::max({grownH, b->size.y, b->minSize.y});
            }
        const float rowGap = step - width;
        const bool square = count * grownW + (count - 1.0f) * rowGap > std::min(static_cast<float>(w.screenSize.x) / scale - 20.0f,
                                                                       panel->size.x + 40.0f);
        for (size_t i = 0; i < buttons.size(); ++i) {
            auto* b = buttons[i]->GetComponent<engine::UIRect>();
            if (!b) continue;
            b->size.x = width;
            b->offset.x = square ? (static_cast<float>(i % 2) - 0.5f) * (grownW + rowGap)
                                 : (static_cast<float>(i) - (count - 1.0f) * 0.5f) * std::max(step, grownW + rowGap);
            b->offset.y = square && i < 2 ? 11.0f + grownH + rowGap : 11.0f;
            const bool stacked = true;
            GameObject* icon = buttons[i]->Find("Icon");
            GameObject* label = buttons[i]->Find("Label");
            if (auto* ir = icon ? icon->GetComponent<engine::UIRect>() : nullptr) {
                ir->anchor = stacked ? glm::vec2(0.5f, 1.0f) : glm::vec2(0.0f, 0.5f);
                ir->offset = stacked ? glm::vec2(0.0f, -30.0f) : glm::vec2(20.0f, 0.0f);
            }
            if (auto* lr = label ? label->GetComponent<engine::UIRect>() : nullptr) {
                lr->anchor = stacked ? glm::vec2(0.5f, 0.0f) : glm::vec2(0.5f, 0.5f);
                lr->offset = stacked ? glm::vec2(0.0f, 26.0f) : glm::vec2(icon ? 19.0f : 0.0f, 0.0f);
                lr->size.x = icon && !stacked ? width - 38.0f : width;
            }
        }
        if (!chosen) return;
        glm::vec2 size = glm::max(chosen->size, chosen->minSize);
        r->minSize = size + glm::vec2(12.0f);
        r->anchor = chosen->anchor;
        r->pivot = {0.5f, 0.0f};
        r->offset = {chosen->offset.x, chosen->offset.y - 6.0f};
        panel->minSize.y = (square ? 2.0f * size.y + rowGap : size.y) + 42.0f;
        panel->minSize.x = square ? 2.0f * size.x + rowGap + 40.0f
                                  : (grownW > width + 0.5f ? 4.0f * size.x + 3.0f * rowGap + 40.0f : 0.0f);
    }

private:
    std::vector<engine::ObjectRef> buttons_;
};

// Keeps a control a thumb's gap (10 CSS pixels) below or right of another, however far
// either grew: measured on screen, from the boxes of both and of their shown children.
class StandClear : public engine::Component {
public:
    enum Side { Below, Right, Above, LeftOf, Under };
    StandClear(GameObject* other, Side side) : other_(other), side_(side) {}
    void LateUpdate() override {
        auto* r = gameObject()->GetComponent<engine::UIRect>();
        GameObject* other = world().Get(other_);
        if (!r || !other || !other->activeInHierarchy()) return;
        float scale = 1.0f;
        for (const GameObject* o = gameObject(); o; o = o->parent())
            if (auto* c = o->GetComponent<engine::Canvas>()) {
                scale = c->scale(world());
                break;
            }
        if (scale <= 0.0f) return;
        const engine::Rect a = Box(other), mine = Box(gameObject());
        const float gap = 10.0f * std::max(world().dpiScale, 0.1f);
        if (side_ == Below) r->offset.y += (a.y - gap - (mine.y + mine.h)) / scale;
        else if (side_ == Under) {
            // Only down, and only where the two would come within a thumb's gap side by side.
            const bool near = mine.x < a.x + a.w + gap && a.x < mine.x + mine.w + gap;
            if (near && mine.y + mine.h > a.y - gap) r->offset.y -= (mine.y + mine.h - (a.y - gap)) / scale;
        } else if (side_ == LeftOf) {
            // Only where the two share a row, and only leftwards, as Above does.
            if (mine.y < a.y + a.h && a.y < mine.y + mine.h) r->offset.x -= std::max(0.0f, mine.x + mine.w + gap - a.x) / scale;
        } else if (side_ == Above) {
            // Only where the two share a column, and only upwards: the layout places it
            // afresh each frame, this keeps it off the other when that grew.
            // Only a larger interface grows the other into it.
            if (world().uiScale > 1.01f && mine.x < a.x + a.w && a.x < mine.x + mine.w)
                r->offset.y += std::max(0.0f, a.y + a.h + gap - mine.y) / scale;
        }
        else r->offset.x += (a.x + a.w + gap - mine.x) / scale;
    }

private:
    static engine::Rect Box(GameObject* o) {
        engine::Rect box = o->GetComponent<engine::UIRect>()->ScreenRect();
        for (GameObject* c : o->children()) {
            auto* cr = c->GetComponent<engine::UIRect>();
            if (!cr || !c->activeSelf() || cr->stretch) continue;
            const engine::Rect b = cr->ScreenRect();
            const float x0 = std::min(box.x, b.x), y0 = std::min(box.y, b.y);
            box = {x0, y0, std::max(box.x + box.w, b.x + b.w) - x0, std::max(box.y + box.h, b.y + b.h) - y0};
        }
        return box;
    }
    engine::ObjectRef other_;
    Side side_;
};

// Recomputes the height on each update so that turning or resizing the screen takes effect.
// MakeCanvas sets it once as well, because BuildLaunchScreen reads the canvas scale before any
// update.
class CanvasFit : public engine::Component {
public:
    void Update() override {
        if (auto* c = gameObject()->GetComponent<engine::Canvas>()) c->referenceHeight = ReferenceHeight(world());
    }
};

// Each theme button shows one face of its theme.
constexpr glm::vec2 kThemeIconSize{28, 40};

engine::Picture* ThemeIcon(World& w, int theme) {
    const std::string icon = themes::IconPath(theme);
    if (engine::Material* m = w.resources.GetMaterial(icon); m && m->texture) return m->texture;
    return w.resources.GetPicture(icon);
}

GameObject* MakeCanvas(World& w, GameObject* parent, int sortOrder = 0) {
    GameObject* o = w.Create("Canvas", parent);
    auto* c = o->AddComponent<engine::Canvas>();
    c->sortOrder = sortOrder;
    c->referenceHeight = ReferenceHeight(w);
    o->AddComponent<CanvasFit>();
    o->AddComponent<engine::ThumbFit>();
    return o;
}

GameObject* TextButton(World& w, GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                       glm::vec2 size, glm::vec4 color, const std::string& text, float fontSize,
                       std::function<void()> onClick, glm::vec2 pivot = {0.5f, 0.5f}) {
    GameObject* o = MakePanel(w, parent, name, anchor, offset, size, "", color, std::min(size.x, size.y) * 0.3f, pivot);
    MakeText(w, o, "Label", {0.5f, 0.5f}, {0, 0}, size, text, fontSize, kInk, engine::TextAlign::Center, true);
    AddButton(o, std::move(onClick));
    o->GetComponent<engine::UIRect>()->fitAsOne = true;  // its label grows with it
    return o;
}

void AddBackdrop(World& w, glm::vec4 top, glm::vec4 bottom) {
    GameObject* look = w.Create("Backdrop");
    auto* s = look->AddComponent<engine::SceneLook>();
    s->skyTop = top;
    s->skyBottom = bottom;
}

GameObject* AddCamera(World& w, const std::string& name) {
    GameObject* cam = w.Create(name);
    cam->tag = "MainCamera";
    auto* c = cam->AddComponent<engine::Camera>();
    // A starting value; in the menu scene FitFieldOfView replaces it according to the screen's
    // shape.
    c->fieldOfView = 50.0f;
    return cam;
}

// ---- resources ----

constexpr float kRowWidth = 600.0f, kRowHeight = 100.0f;

GameObject* BuildProgressRow(World& w) {
    GameObject* row = MakePanel(w, nullptr, "PbProgressObject", {0.5f, 1.0f}, {0, 0}, {kRowWidth, kRowHeight}, "",
                                kSlate, 22, {0.5f, 1.0f});
    row->AddComponent<engine::Button>();
    MakePanel(w, row, "Badge", {0.0f, 0.5f}, {50, 0}, {64, 64}, "", kGold, 32);
    MakeText(w, row, "NoText", {0.0f, 0.5f}, {50, 0}, {64, 64}, "", 32, kDarkInk, engine::TextAlign::Center, true);
    MakeText(w, row, "LevelText", {0.5f, 0.5f}, {-20, 17}, {360, 44}, "", 28, kInk, engine::TextAlign::Left, true);
    MakeText(w, row, "DateText", {0.5f, 0.5f}, {-20, -22}, {360, 28}, "", 20, kMutedInk, engine::TextAlign::Left);
    MakeText(w, row, "AmountText", {0.5f, 0.5f}, {150, -22}, {120, 28}, "", 20, kMutedInk, engine::TextAlign::Right);
    GameObject* go = MakePanel(w, row, "Go", {1.0f, 0.5f}, {-62, 0}, {96, 56}, "", kJade, 18);
    MakeText(w, go, "Label", {0.5f, 0.5f}, {0, 0}, {96, 56}, TrIn("saved game", "Play"), 24, kInk, engine::TextAlign::Center,
             true);
    return row;
}

// The face picture of a tile box: the board's material when it exists, else ours.
engine::Material* TileFace(World& w, const std::string& suffix) {
    // Asked first on each call, so a board material loaded later takes over from the one made
    // here.
    if (engine::Material* m = w.resources.GetMaterial("CellMaterials/Mahjong/mjpng_" + suffix)) return m;
    std::string own = "MjBox/mjpng_" + suffix;
    // Finds the material stored by an earlier call, so each suffix gets at most one of our own.
    if (engine::Material* m = w.resources.GetMaterial(own)) return m;
    engine::Material m;
    // Ivory stands in for a missing picture. When there is one, the colour becomes white so that
    // it doesn't tint the texture.
    m.color = kIvory;
    m.texture = w.resources.GetPicture("CellMaterials/Mahjong/mjpng_" + suffix);
    if (m.texture) m.color = glm::vec4(1.0f);
    return w.resources.AddMaterial(own, m);
}

// Looks up the board's material, then the one cached here, and only then creates a plain green
// one.
engine::Material* TileBody(World& w) {
    if (engine::Material* m = w.resources.GetMaterial("CellMaterials/Genel/mjpng_xx")) return m;
    if (engine::Material* m = w.resources.GetMaterial("MjBox/body")) return m;
    engine::Material m;
    m.color = {0.12f, 0.52f, 0.42f, 1.0f};
    return w.resources.AddMaterial("MjBox/body", m);
}

// Each side is 0.02 less than MenuAniProc's default step (0.27, 0.37, 0.2), so neighbouring tiles
// show a thin gap instead of touching.
engine::Mesh* TileMesh(World& w) {
    return w.resources.RoundedBox("MjBox/tile", {0.25f, 0.35f, 0.18f}, 0.03f, 3);
}

// ---- the menu ----

// Canvas units the banner takes at the bottom of the screen.
float BannerInset(GameObject* canvasChild) {
    World& w = canvasChild->world();
    // The banner height comes in pixels and the nearest canvas above converts it: 150 pixels at a
    // scale of 1.5 are 100 units. An object outside any canvas gets 0.
    for (GameObject* p = canvasChild; p; p = p->parent())
        if (auto* c = p->GetComponent<engine::Canvas>()) return engine::ads::SmartBannerPixels(w) / c->scale(w);
    return 0.0f;
}

// Keeps controls anchored at the bottom of the screen clear of the banner: each keeps its
// designed height above the banner's top edge.
class ClearOfBanner : public engine::Component {
public:
    // Records the offset at the time of the call, so the object must already be in its designed
    // place. The rectangle is held by plain pointer and has to live as long as this component.
    void Keep(GameObject* o) {
        if (auto* r = o->GetComponent<engine::UIRect>()) items_.push_back({r, r->offset.y});
    }
    // Changes only objects passed to Keep before; others, null included, match nothing. The x
    // offset takes effect at once, the height with the next Apply.
    void SetBase(GameObject* o, glm::vec2 offset) {
        for (auto& i : items_)
            if (i.rect->gameObject() == o) {
                i.rect->offset.x = offset.x;
                i.base = offset.y;
            }
    }
    void Awake() override { Apply(); }
    void Update() override { Apply(); }
    void Apply() {
        // Starts from the stored base, not from the current offset; otherwise the inset would be
        // added again on each update. A base of 90 and an inset of 100 give 190.
        for (auto& i : items_) i.rect->offset.y = i.base + BannerInset(i.rect->gameObject());
    }

private:
    struct Item { engine::UIRect* rect; float base; };
    std::vector<Item> items_;
};

// Landscape screens put the theme row and the play button side by side under the tiles;
// tall screens stack them.
bool Wide(const World& w) { return w.screenSize.x * 4 >= w.screenSize.y * 5; }

// Landscape screens put the theme row and the play button side by side under the tiles;
// tall screens stack them, and move the corner controls below the title, which fills the
// narrow top.
class MenuOrientation : public engine::Component {
public:
    MenuOrientation(ClearOfBanner* clear, GameObject* stylePanel, GameObject* play, const std::vector<GameObject*>& corners)
        : clear_(clear), style_(stylePanel), play_(play), corners_(corners.begin(), corners.end()) {}
    void Awake() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply() {
        const World& w = world();
        bool wide = Wide(w);
        GameObject* play = w.Get(play_);
        clear_->SetBase(w.Get(style_), wide ? glm::vec2(-160, 75) : glm::vec2(0, 90));
        clear_->SetBase(play, wide ? glm::vec2(300, 75) : glm::vec2(0, 250));
        if (auto* r = play ? play->GetComponent<engine::UIRect>() : nullptr)
            r->size = wide ? glm::vec2(260, 100) : glm::vec2(320, 100);
        clear_->Apply();
        for (engine::ObjectRef held : corners_)
            if (GameObject* c = w.Get(held))
                if (auto* r = c->GetComponent<engine::UIRect>()) r->offset.y = wide ? -24.0f : -190.0f;
    }
    ClearOfBanner* clear_;
    engine::ObjectRef style_;
    engine::ObjectRef play_;
    std::vector<engine::ObjectRef> corners_;
};

// The four mode buttons stand two by two round the page's middle, Continue under them, each
// a thumb's gap from the next however far a larger interface grew them.
class ModeGrid : public engine::Component {
public:
    void LateUpdate() override {
        World& w = world();
        float scale = 1.0f;
        for (const GameObject* o = gameObject(); o; o = o->parent())
            if (auto* c = o->GetComponent<engine::Canvas>()) {
                scale = c->scale(w);
                break;
            }
        if (scale <= 0.0f) return;
        glm::vec2 cell(310.0f, 112.0f);
        engine::UIRect* modes[4] = {};
        for (int i = 0; i < 4; ++i) {
            GameObject* o = gameObject()->Find("PbPlay" + std::to_string(i));
            modes[i] = o ? o->GetComponent<engine::UIRect>() : nullptr;
            if (modes[i]) {
                const engine::Rect r = modes[i]->ScreenRect();
                cell = glm::max(cell, glm::vec2(r.w, r.h) / scale);
            }
        }
        for (int i = 0; i < 4; ++i)
            if (modes[i])
                modes[i]->offset = {(i % 2 ? 1.0f : -1.0f) * (cell.x * 0.5f + 10.0f),
                                    -25.0f + (i < 2 ? 1.0f : -1.0f) * (cell.y * 0.5f + 9.0f)};
        if (GameObject* load = gameObject()->Find("PbLoad"))
            if (auto* r = load->GetComponent<engine::UIRect>())
                r->offset.y = -25.0f - (cell.y + 9.0f) - 31.0f - r->ScreenRect().h / scale * 0.5f;
    }
};

// A tall screen sees less of the scene sideways; the view opens up so the tiles still fit.
class FitFieldOfView : public engine::Component {
public:
    // Sets the angle before the first update, so the scene doesn't start with the camera's default
    // view.
    void Awake() override { Update(); }
    void Update() override {
        auto* cam = gameObject()->GetComponent<engine::Camera>();
        const World& w = world();
        if (!cam || w.screenSize.y <= 0) return;
        float aspect = static_cast<float>(w.screenSize.x) / static_cast<float>(w.screenSize.y);
        // Keeps half the horizontal view at 27 degrees and derives the vertical angle from it. A
        // 9:16 screen has aspect 0.5625, and tan 27 / 0.5625 = 0.906 gives about 84 degrees.
        float wanted = 2.0f * glm::degrees(std::atan(std::tan(glm::radians(27.0f)) / std::max(aspect, 0.1f)));
        // The lower limit takes over from an aspect of about 1.09 upward, so ordinary landscape
        // screens stay at 50; the upper limit holds back distortion on very narrow ones.
        cam->fieldOfView = std::clamp(wanted, 50.0f, 100.0f);
    }
};

// The help: a card of six short sections, each a small picture beside its text, drawn
// from the catalogue in the player's language. Wide screens set the sections in two
// columns of three, tall ones in one column of six; the card takes the room above the
// banner, and the whole screen behind it is dimmed.
struct HelpSection {
    const char* picture;
    const char* text;
};
const HelpSection kHelpSections[] = {
    {"Menu/Help/pair", N_("Tap two free tiles with the same face to take them.")},
    {"Menu/Help/free", N_("A tile is free when a left or right side and a front or back side are open.")},
    {"Menu/Help/focus", N_("Only the shape in focus shows its faces: tap another shape to focus it.")},
    {"Menu/Help/turn", N_("Drag to turn the view; pinch or scroll to zoom.")},
    {"Menu/Help/hint", N_("Stuck? Ask for a hint, or reshuffle the shape.")},
    {"Menu/Help/clock", N_("Clear every tile to win: your best time for each level is kept.")},
};
constexpr int kHelpCount = static_cast<int>(std::size(kHelpSections));
constexpr float kHelpFont = 26.0f;    // the sections' text, reference pixels
constexpr float kHelpBodyCss = 14.0f;  // the least size the layout gives read text (ThumbFit)

class HelpLayout : public engine::Component {
public:
    void Awake() override { Update(); }
    void Update() override {
        World& w = world();
        auto* card = gameObject()->GetComponent<engine::UIRect>();
        float scale = 1.0f;
        for (const GameObject* o = gameObject(); o; o = o->parent())
            if (auto* c = o->GetComponent<engine::Canvas>()) {
                scale = c->scale(w);
                break;
            }
        if (!card || scale <= 0.0f) return;
        const float inset = BannerInset(gameObject());
        const glm::vec2 room(static_cast<float>(w.screenSize.x) / scale - 32.0f,
                             static_cast<float>(w.screenSize.y) / scale - inset - 32.0f);
        const bool wide = Wide(w);
        const int columns = wide ? 2 : 1, rows = kHelpCount / columns;
        constexpr float kPad = 24.0f, kHead = 76.0f, kFoot = 64.0f;
        const float width = std::min(room.x, wide ? 1240.0f : 720.0f);
        const float rowH = std::min((room.y - kHead - kFoot - 2.0f * kPad) / static_cast<float>(rows), wide ? 180.0f : 190.0f);
        card->anchor = card->pivot = {0.5f, 0.5f};
        card->offset = {0.0f, inset * 0.5f};
        card->size = {width, kHead + kFoot + 2.0f * kPad + rowH * static_cast<float>(rows)};
        const float colW = (width - 2.0f * kPad) / static_cast<float>(columns);
        // On a small phone the layout grows a text to its least readable size, box and all,
        // from the box's anchor: each box is set that much smaller, so it grows into its place.
        const float unitsPerCss = std::max(w.dpiScale, 0.1f) / scale;
        auto grown = [&](float fontSize) { return std::max(1.0f, kHelpBodyCss * unitsPerCss / fontSize); };
        for (const char* name : {"Heading", "Footer"})
            if (GameObject* o = gameObject()->Find(name))
                if (auto* r = o->GetComponent<engine::UIRect>(); r && o->GetComponent<engine::Text>())
                    r->size.x = (width - 2.0f * kPad) / grown(o->GetComponent<engine::Text>()->fontSize);
        for (int i = 0; i < kHelpCount; ++i) {
            GameObject* section = gameObject()->Find("Section" + std::to_string(i));
            auto* r = section ? section->GetComponent<engine::UIRect>() : nullptr;
            if (!r) continue;
            const int col = i / rows, row = i % rows;
            r->anchor = r->pivot = {0.0f, 1.0f};
            r->offset = {kPad + colW * static_cast<float>(col), -(kPad + kHead + rowH * static_cast<float>(row))};
            r->size = {colW, rowH};
            if (auto* t = section->Find("Text") ? section->Find("Text")->GetComponent<engine::UIRect>() : nullptr) {
                t->anchor = t->pivot = {0.0f, 0.5f};
                t->offset = {112.0f, 0.0f};
                t->size = glm::vec2(colW - 124.0f, rowH - 8.0f) / grown(kHelpFont);
            }
        }
    }
};

void BuildHelp(World& w, GameObject* help) {
    GameObject* card = MakePanel(w, help, "Card", {0.5f, 0.5f}, {0, 0}, {720, 900}, "", {0.04f, 0.14f, 0.2f, 0.97f}, 28);
    MakeText(w, card, "Heading", {0.5f, 1.0f}, {0, -24}, {640, 64}, Tr("How to play"), 40, kGold,
             engine::TextAlign::Center, true, {0.5f, 1.0f});
    for (int i = 0; i < kHelpCount; ++i) {
        GameObject* section = engine::MakeUI(w, card, "Section" + std::to_string(i), {0, 1}, {0, 0}, {600, 150});
        GameObject* icon = MakePanel(w, section, "Icon", {0.0f, 0.5f}, {54, 0}, {88, 88}, "", kSlate, 44);
        if (!UsePicture(w, icon, kHelpSections[i].picture)) icon->GetComponent<engine::Image>()->color = kSlate;
        MakeText(w, section, "Text", {0.0f, 0.5f}, {112, 0}, {480, 140}, Tr(kHelpSections[i].text), kHelpFont, kInk,
                 engine::TextAlign::Left);
    }
    MakeText(w, card, "Footer", {0.5f, 0.0f}, {0, 16}, {640, 56}, Tr("Tap anywhere to close."), 24, kMutedInk,
             engine::TextAlign::Center, true, {0.5f, 0.0f});
    card->AddComponent<HelpLayout>();
}

// Shared by the launch screen and the menu, so the colours stay equal on both sides of the
// hand-over.
void AddMenuBackdrop(World& w) { AddBackdrop(w, {0.07f, 0.4f, 0.5f, 1}, {0.01f, 0.09f, 0.18f, 1}); }

// The game's name is lettering the art painted, where it painted the name the catalogue
// gives in the player's language; another name, or no picture, is drawn as text. The tag
// line is always text.
void BuildTitle(World& w, GameObject* canvas) {
    struct Painted { const char* name; const char* picture; };
    static const Painted kPainted[] = {
        {"Mahjong Drift", "Menu/title_en"}, {"麻将漂流", "Menu/title_zh"}, {"麻將漂流", "Menu/title_zh_TW"}};
    GameObject* title =
        MakePanel(w, canvas, "title", {0.5f, 1.0f}, {0, -18}, {560, 170}, "", {1, 1, 1, 0}, 0, {0.5f, 1.0f});
    // TRANSLATORS: the game's name; keep it as it is unless players know the game by another.
    const std::string name = Tr("Mahjong Drift");
    GameObject* lettering =
        MakePanel(w, title, "Name", {0.5f, 1.0f}, {0, 0}, {500, 100}, "", {1, 1, 1, 0}, 0, {0.5f, 1.0f});
    bool painted = false;
    for (const Painted& p : kPainted)
        if (name == p.name) painted = UsePicture(w, lettering, p.picture);
    if (!painted)
        MakeText(w, lettering, "Text", {0.5f, 0.5f}, {0, 0}, {560, 100}, name, 50, kGold, engine::TextAlign::Center, true);
    MakeText(w, title, "Tagline", {0.5f, 0.0f}, {0, 14}, {600, 40}, Tr("tiles adrift in three dimensions"), 22,
             kMutedInk, engine::TextAlign::Center, false, {0.5f, 0.0f});
}

void BuildMainPanel(World& w, GameObject* canvas, MenuScript* ms) {
    GameObject* main = MakeFill(w, canvas, "MainPanel");
    GameObject* play = TextButton(w, main, "PbToSub", {0.5f, 0.0f}, {0, 300}, {320, 100}, kJade, Tr("Play"), 44,
                             [ms] { ms->OnButtonToSub(); });
    GameObject* helpButton = TextButton(w, main, "PbHelp", {0.0f, 1.0f}, {24, -24}, {64, 64}, kSlate, "?", 36,
                                        [ms] { ms->OnButtonHelp(); }, {0.0f, 1.0f});
    helpButton->GetComponent<engine::Button>()->spokenName = Tr("How to play");
    // Under help: watch the game play itself (it also starts when the menu is left alone).
    // Beside help it met the title on a portrait phone, where the title spans nearly the width.
    GameObject* demo = TextButton(w, main, "PbDemo", {0.0f, 1.0f}, {24, -104}, {120, 64}, kSlate, Tr("Demo"), 26,
                                  [ms] { ms->OnButtonDemo(); }, {0.0f, 1.0f});
    demo->AddComponent<StandClear>(helpButton, StandClear::Below);
    // Under the demo, the page with every setting (the look, the motion, the size of texts).
    TextButton(w, main, "PbSettings", {0.0f, 1.0f}, {24, -184}, {150, 56}, kSlate, Tr("Settings"), 22,
               [ms] { ms->OnButtonSettings(); }, {0.0f, 1.0f})
        ->AddComponent<StandClear>(demo, StandClear::Below);

    // What the player must know about the saved games (read-only, set aside, not saved); the
    // menu fills it on arrival and hides it when there is nothing to say.
    MakeText(w, main, "Notice", {0.5f, 1.0f}, {0, -186}, {640, 30}, "", 19, kGold, engine::TextAlign::Center, true);

    GameObject* style = MakePanel(w, main, "StylePanel", {0.5f, 0.0f}, {0, 140}, {600, 112}, "", kPanel, 20);
    // Grown two by two for a larger interface, the theme buttons keep clear of Play above.
    play->AddComponent<StandClear>(style, StandClear::Above);
    MakeText(w, style, "Caption", {0.5f, 1.0f}, {0, -16}, {300, 24}, Tr("Tile theme"), 17, kMutedInk);
    // Drawn first, a little larger than a button: it reads as a glowing edge round the choice.
    GameObject* frame = MakePanel(w, style, "SelStyleFrame", {0.5f, 0.0f}, {-219, 5}, {138, 82}, "", kGold, 18, {0.5f, 0.0f});
    auto* around = frame->AddComponent<ThemeRow>();
    for (int i = 0; i < themes::kCount; ++i) {
        const themes::Theme& theme = themes::Get(i);
        const char* label = Tr(theme.name);
        const glm::vec4 colour{theme.colour[0], theme.colour[1], theme.colour[2], 1.0f};
        // Apart by 20: 8 CSS pixels on the narrowest phone, where the row is 720 units wide.
        const float x = (static_cast<float>(i) - static_cast<float>(themes::kCount - 1) * 0.5f) * 152.0f;
        GameObject* b = MakePanel(w, style, theme.button, {0.5f, 0.0f}, {x, 11}, {136, 96}, "", colour, 14, {0.5f, 0.0f});
        AddButton(b, [ms, i] { ms->OnButtonStyle(i); });
        around->Add(b);
        if (engine::Picture* icon = ThemeIcon(w, i)) {
            GameObject* ic = MakePanel(w, b, "Icon", {0.0f, 0.5f}, {20, 0}, {kThemeIconSize.x, kThemeIconSize.y}, "",
                                       glm::vec4(1.0f), 5);
            ic->GetComponent<engine::Image>()->picture = icon;
            MakeText(w, b, "Label", {0.5f, 0.0f}, {0, 26}, {136, 30}, label, 17, kInk,
                     engine::TextAlign::Center, true);
        } else {
            MakeText(w, b, "Label", {0.5f, 0.5f}, {0, 0}, {126, 30}, label, 20, kInk,
                     engine::TextAlign::Center, true);
        }
    }

    GameObject* fun = engine::MakeUI(w, main, "FunPanel", {1.0f, 1.0f}, {-24, -24}, {150, 64}, {1.0f, 1.0f});
    // The shown control says what the sound is; a tap switches it.
    // Held by their right edge, as the switch under them: grown for a thumb they widen into the
    // screen, not off its edge.
    TextButton(w, fun, "PbSounfOn", {1.0f, 0.5f}, {0, 0}, {150, 64}, kJade, Tr("Sound on"), 22,
               [ms] { ms->OnButtonSound(0); }, {1.0f, 0.5f});
    TextButton(w, fun, "PbSounfOff", {1.0f, 0.5f}, {0, 0}, {150, 64}, kSlate, Tr("Sound off"), 22,
               [ms] { ms->OnButtonSound(1); }, {1.0f, 0.5f});

    // Under it, "Show free tiles": the shown control says whether the tiles that can be
    // taken are lit; a tap switches it.
    GameObject* freeTiles = engine::MakeUI(w, main, "FreeTilesPanel", {1.0f, 1.0f}, {-24, -100}, {150, 64}, {1.0f, 1.0f});
    TextButton(w, freeTiles, "PbFreeTilesOn", {1.0f, 0.5f}, {0, 0}, {150, 64}, kJade,
               Tr("Free tiles shown"), 17, [ms] { ms->OnButtonFreeTiles(false); }, {1.0f, 0.5f});
    TextButton(w, freeTiles, "PbFreeTilesOff", {1.0f, 0.5f}, {0, 0}, {150, 64}, kSlate,
               Tr("Free tiles not shown"), 17, [ms] { ms->OnButtonFreeTiles(true); }, {1.0f, 0.5f});
    freeTiles->AddComponent<StandClear>(fun, StandClear::Below);
    // Under that, the language, named in itself so that a player lost in another one finds
    // their own.
    GameObject* language = TextButton(w, main, "PbLanguage", {1.0f, 1.0f}, {-24, -176}, {150, 56}, kSlate,
                                      catalogue::Current().nativeName, 20, [ms] { ms->OnButtonLanguage(); }, {1.0f, 1.0f});
    language->AddComponent<StandClear>(freeTiles, StandClear::Below);
    // Grown on a narrow phone the column meets the Demo button: it goes on under it.
    language->AddComponent<StandClear>(demo, StandClear::Under);
    // On a landscape screen Play stands beside the theme row, under this column: a larger
    // interface grows the column down to it, and Play then steps left.
    play->AddComponent<StandClear>(language, StandClear::LeftOf);

    // The help lies over the whole main page, dimmed behind its card, and closes on a tap
    // anywhere.
    GameObject* help =
        Stretch(MakePanel(w, main, "HelpImage", {0.5f, 0.5f}, {0, 0}, {0, 0}, "", {0.0f, 0.03f, 0.06f, 0.8f}));
    SwallowTaps(help);
    // Whatever size the card takes, the whole screen belongs to the help while it shows.
    // A tap closes it as it goes down; Return on the keyboard presses the catcher itself.
    AddButton(engine::MakeUI(w, help, "TapCatcher", {0.5f, 0.5f}, {0, 0}, {100000, 100000}), [ms] { ms->CloseHelp(); });
    BuildHelp(w, help);
    auto* clear = main->AddComponent<ClearOfBanner>();
    clear->Keep(style);
    clear->Keep(play);
    main->AddComponent<MenuOrientation>(clear, style, play, std::vector<GameObject*>{helpButton, fun});
}

std::string InOrder(int n) { return TrFill("%d levels, in order", n); }
std::string AnyOf(int n) { return TrFill("any of %d levels", n); }

void BuildSubPanel(World& w, GameObject* canvas, MenuScript* ms) {
    GameObject* sub = MakeFill(w, canvas, "SubPanel");
    const auto& max = MenuScriptState::DefMaxLevel;
    struct Mode { const char* title; std::string detail; glm::vec4 color; glm::vec2 at; };
    const Mode modes[] = {
        {Tr("Easy"), InOrder(max[0]), kJade, {-165, 84}},
        {Tr("Hard"), InOrder(max[1]), kCrimson, {165, 84}},
        {Tr("Random Easy"), AnyOf(max[0] + max[2]), kSea, {-165, -76}},
        {Tr("Random Hard"), AnyOf(max[1] + max[3]), kPlum, {165, -76}},
    };
    for (int i = 0; i < 4; ++i) {
        GameObject* b = MakePanel(w, sub, "PbPlay" + std::to_string(i), {0.5f, 0.5f}, modes[i].at + glm::vec2(0, -30),
                                  {310, 136}, "", modes[i].color, 24);
        AddButton(b, [ms, i] { ms->OnButtonPlay(i); });
        // Room for a mode's name in two lines, in the languages that spell it long.
        MakeText(w, b, "Label", {0.5f, 0.5f}, {0, 20}, {300, 84}, modes[i].title, 36, kInk, engine::TextAlign::Center,
                 true);
        MakeText(w, b, "Detail", {0.5f, 0.5f}, {0, -44}, {300, 26}, modes[i].detail, 19, kMutedInk);
    }
    TextButton(w, sub, "PbLoad", {0.5f, 0.5f}, {0, -232}, {300, 76}, kSlate, Tr("Continue a saved game"), 22,
               [ms] { ms->OnButtonLoad(); });
    GameObject* back = TextButton(w, sub, "PbBack", {0.0f, 1.0f}, {24, -24}, {110, 64}, kSlate, Tr("Back"), 24,
                                  [ms] { ms->OnButtonBack(); }, {0.0f, 1.0f});
    auto* clear = sub->AddComponent<ClearOfBanner>();
    sub->AddComponent<MenuOrientation>(clear, nullptr, nullptr, std::vector<GameObject*>{back});
    sub->AddComponent<ModeGrid>();

    GameObject* progress = MakeFill(w, sub, "ProgressPanel");
    GameObject* shade = Stretch(MakePanel(w, progress, "Shade", {0.5f, 0.5f}, {0, 0}, {0, 0}, "", kShade));
    SwallowTaps(shade);
    GameObject* panel =
        MakePanel(w, progress, "Panel", {0.5f, 0.5f}, {0, 0}, {680, 664}, "", {0.04f, 0.14f, 0.2f, 0.97f}, 28);
    MakeText(w, panel, "Header", {0.5f, 1.0f}, {0, -38}, {400, 44}, Tr("Saved games"), 32, kGold,
             engine::TextAlign::Center, true);
    engine::MakeUI(w, panel, "PbOrgLoc", {0.5f, 1.0f}, {0, -76}, {kRowWidth, kRowHeight}, {0.5f, 1.0f});
    TextButton(w, progress, "PbReturn", {0.5f, 0.5f}, {-280, 294}, {96, 56}, kSlate, Tr("Back"), 22,
               [ms] { ms->OnButtonReturn(); });
}

// An ornament drifts to a place on screen clear of every control: the first of a few spots
// round the tile mound where no button lies, at the depth it was designed at. With none
// clear (a large interface on a small phone) it keeps out of sight.
class OrnamentKeepsClear : public engine::Component {
public:
    explicit OrnamentKeepsClear(glm::vec3 designed) : designed_(designed) {}
    // In the GUI pass: after every layout of the frame has placed the controls.
    void OnGUI() override {
        World& w = world();
        const engine::Camera* cam = engine::Camera::main(w);
        auto* mover = gameObject()->GetComponent<FreeMoveScript>();
        const GameObject* canvas = w.Find("MenuGroup/Canvas");
        if (!cam || !mover || !canvas || w.screenSize.x <= 0 || w.screenSize.y <= 0) return;
        std::vector<engine::Rect> buttons;
        Buttons(canvas, buttons);
        const glm::vec2 screen(w.screenSize);
        const glm::vec3 at = cam->WorldToScreenPoint(designed_);
        if (at.z <= 0.0f) return;
        // Its size on screen: the tile turning in its plane reaches half its diagonal out.
        float reach = 0.7f;
        if (auto* mr = gameObject()->GetComponent<engine::MeshRenderer>(); mr && mr->mesh)
            reach = glm::length(glm::vec2(mr->mesh->boundsMax - mr->mesh->boundsMin)) * 0.5f * 1.8f;
        const glm::vec3 edge = cam->WorldToScreenPoint(designed_ + cam->gameObject()->right() * reach);
        const float r = glm::distance(glm::vec2(edge), glm::vec2(at)) + 8.0f * std::max(w.dpiScale, 1.0f);
        const glm::vec2 spots[] = {glm::vec2(at) / screen, {0.16f, 0.5f}, {0.84f, 0.5f}, {0.16f, 0.3f}, {0.84f, 0.3f},
                                   {0.5f, 0.62f}};
        for (glm::vec2 spot : spots) {
            const glm::vec2 p = spot * screen;
            const engine::Rect box{p.x - r, p.y - r, 2.0f * r, 2.0f * r};
            if (box.x < 0.0f || box.y < 0.0f || box.x + box.w > screen.x || box.y + box.h > screen.y) continue;
            bool clear = true;
            for (const engine::Rect& b : buttons)
                if (box.x < b.x + b.w && b.x < box.x + box.w && box.y < b.y + b.h && b.y < box.y + box.h) clear = false;
            if (!clear) continue;
            const engine::Ray ray = cam->ScreenPointToRay(p);
            const glm::vec3 fwd = cam->gameObject()->forward();
            const float along = glm::dot(ray.direction, fwd);
            mover->NewPosition = along > 1e-4f ? ray.origin + ray.direction * (at.z / along) : designed_;
            // On its way there (the menu's view sways) it keeps out of sight while it would
            // pass behind a control.
            const glm::vec3 now = cam->WorldToScreenPoint(gameObject()->position());
            const engine::Rect here{now.x - r, now.y - r, 2.0f * r, 2.0f * r};
            bool behind = false;
            for (const engine::Rect& b : buttons)
                if (here.x < b.x + b.w && b.x < here.x + here.w && here.y < b.y + b.h && b.y < here.y + here.h) behind = true;
            gameObject()->localScale = glm::vec3(behind ? 0.0f : 1.8f);
            return;
        }
        gameObject()->localScale = glm::vec3(0.0f);
    }

private:
    static void Buttons(const GameObject* o, std::vector<engine::Rect>& out) {
        for (const GameObject* c : o->children()) {
            if (!c->activeSelf()) continue;
            const auto* r = c->GetComponent<engine::UIRect>();
            if (r && !r->stretch && c->GetComponent<engine::Button>()) out.push_back(r->ScreenRect());
            Buttons(c, out);
        }
    }
    glm::vec3 designed_;
};

void BuildOrnaments(World& w) {
    struct Ornament { const char* prefab; glm::vec3 from, to; };
    const Ornament list[] = {
        {"MjBox/Mjbox_cc", {-7.0f, 1.6f, -0.8f}, {-2.5f, 1.4f, -0.8f}},
        {"MjBox/Mjbox_ff", {7.0f, -1.2f, -0.8f}, {2.5f, -1.0f, -0.8f}},
    };
    for (int i = 0; i < 2; ++i) {
        GameObject* o = w.Instantiate(list[i].prefab, list[i].from);
        if (!o) continue;
        o->name = "Ornament" + std::to_string(i);
        o->localScale = glm::vec3(1.8f);
        auto* mover = o->AddComponent<FreeMoveScript>(list[i].to);
        mover->MoveTime = 0.3f + 0.4f * static_cast<float>(i);
        o->AddComponent<SelfRotate>();
        o->AddComponent<OrnamentKeepsClear>(list[i].to);
    }
}

// ---- the level select ----

// The current level's cell gets a bright plate behind its number, so the number's dark
// highlight colour reads against it, and a gold frame round the cell, as the menu frames the
// chosen theme; on another page neither shows.
class CurrentCellMarker : public engine::Component {
public:
    explicit CurrentCellMarker(LevelScript* level) : level_(level) {}
    void Update() override {
        GameObject* frame = gameObject()->Find("CurrentFrame");
        bool framed = false;
        for (int i = 0; i < level_->DefMaxXY && i < LevelScript::kCellTable; ++i) {
            GameObject* cell = world().Get(level_->ChildCellObjects[static_cast<std::size_t>(i)]);
            GameObject* plate = cell ? cell->Find("Highlight") : nullptr;
            if (!plate) continue;
            long long n = i + static_cast<long long>(level_->SelLevelPage) * level_->DefMaxXY;
            const bool current = n == level_->SelLevelOld;
            plate->SetActive(current);
            auto* fr = frame ? frame->GetComponent<engine::UIRect>() : nullptr;
            auto* cr = cell->GetComponent<engine::UIRect>();
            if (!current || !fr || !cr) continue;
            // A little larger than the cell however far it grew: its edge shows all round.
            const glm::vec2 size = glm::max(cr->size, cr->minSize) * cr->zoom;
            fr->anchor = cr->anchor;
            fr->pivot = cr->pivot;
            fr->offset = cr->offset;
            fr->size = size + glm::vec2(12.0f);
            framed = true;
        }
        if (frame) frame->SetActive(framed);
    }

private:
    LevelScript* level_;
};

class PageLabel : public engine::Component {
public:
    // Pages count from zero in the script and from one on screen, so page 0 of 5 reads "1 / 5".
    explicit PageLabel(LevelScript* level) : level_(level) {}
    void Update() override {
        if (auto* t = gameObject()->GetComponent<engine::Text>())
            t->text = std::to_string(level_->SelLevelPage + 1) + " / " + std::to_string(level_->SelLevelPageMax);
    }

private:
    LevelScript* level_;
};

// The paging row sits above the banner on landscape screens and right under the grid on
// tall ones, where the bottom of the screen is far away.
class PagingRow : public engine::Component {
public:
    explicit PagingRow(const std::vector<GameObject*>& row) : row_(row.begin(), row.end()) {}
    void Awake() override { Update(); }
    void Update() override {
        const World& w = world();
        bool wide = Wide(w);
        for (engine::ObjectRef held : row_)
            if (GameObject* o = w.Get(held); auto* r = o ? o->GetComponent<engine::UIRect>() : nullptr) {
                r->anchor = {0.5f, wide ? 0.0f : 0.5f};
                r->offset.y = wide ? 42.0f + BannerInset(o) : -320.0f;
            }
    }

private:
    std::vector<engine::ObjectRef> row_;
};

void BuildCell(World& w, GameObject* canvas, LevelScript* ls, int i) {
    // Cells run left to right in rows of five: cell 7 is column 2, row 1, centred at (0, 68).
    int col = i % 5, row = i / 5;
    glm::vec2 at(-260.0f + 130.0f * col, 174.0f - 116.0f * row + 10.0f);
    GameObject* cell = MakePanel(w, canvas, "LvCell" + std::to_string(i), {0.5f, 0.5f}, at, {118, 104}, "",
                                 {0.05f, 0.22f, 0.32f, 0.94f}, 16);
    // Created before the number so that it lies behind it, and hidden until CurrentCellMarker
    // finds it by this name.
    MakePanel(w, cell, "Highlight", {0.5f, 0.5f}, {0, 10}, {100, 56}, "", kIvory, 12)->SetActive(false);
    GameObject* button = MakeFill(w, cell, "Button");
    // Passes the position on the page, not a level number, since the same 20 cells serve all
    // pages.
    AddButton(button, [ls, i] { ls->OnButtonItem(i); });
    MakeText(w, cell, "StrName", {0.5f, 0.5f}, {0, 10}, {110, 50}, "", 40, kInk, engine::TextAlign::Center, true);
    MakeText(w, cell, "StrVal", {0.5f, 0.5f}, {0, -32}, {114, 24}, "", 17, kGold);
    // A locked cell keeps its number readable, dimmed, with a small padlock under it.
    GameObject* lock =
        Stretch(MakePanel(w, cell, "LockImage", {0.5f, 0.5f}, {0, 0}, {0, 0}, "", {0.01f, 0.04f, 0.07f, 0.62f}, 16));
    GameObject* icon = MakePanel(w, lock, "Icon", {0.5f, 0.5f}, {0, -30}, {46, 40}, "", {1, 1, 1, 0}, 0);
    // Without a lock picture the padlock is made of three plates. Their order matters: the dark
    // hole covers the middle of the shackle, then the body covers the lower ends of both.
    if (!UsePicture(w, icon, "Level/lock")) {
        MakePanel(w, lock, "Shackle", {0.5f, 0.5f}, {0, 12}, {28, 28}, "", kMutedInk, 14);
        MakePanel(w, lock, "ShackleHole", {0.5f, 0.5f}, {0, 10}, {14, 16}, "", {0.02f, 0.08f, 0.12f, 1.0f}, 7);
        MakePanel(w, lock, "Body", {0.5f, 0.5f}, {0, -8}, {40, 30}, "", kMutedInk, 6);
    }
}

}  // namespace

namespace menu {

void RegisterMenuResources(World& w) {
    w.resources.RegisterPrefab("Menu/Progress/PbProgressObject", BuildProgressRow);
    for (const char* name : MenuAniProc::TabDefName) {
        // Drops the six characters of "Mjbox_"; a shorter name in the table would make substr
        // throw.
        std::string suffix = std::string(name).substr(6);  // "Mjbox_w1" → "w1"
        // Both strings are captured as copies because the function runs later, when a tile is
        // instantiated, and the loop's own variables are gone by then.
        w.resources.RegisterPrefab(std::string("MjBox/") + name, [suffix, name = std::string(name)](World& world) {
            GameObject* tile = world.Create(name);
            auto* r = tile->AddComponent<engine::MeshRenderer>();
            r->mesh = TileMesh(world);
            // Looked up when a tile is made, not at registration, so board materials loaded in
            // between are used.
            r->materials = {TileBody(world), TileFace(world, suffix)};
            return tile;
        });
    }
}

void BuildLaunchScreen(World& w) {
    // The launch screen is the menu as it first appears, without its controls and its tile
    // shape: the same water and the same title in the same place. The player sees the menu
    // from the first frame, and the hand-over 0.75 s later only adds to it.
    AddMenuBackdrop(w);
    AddCamera(w, "StartCamera");
    GameObject* splash = w.Create("Splash");
    GameObject* canvas = MakeCanvas(w, splash);
    BuildTitle(w, canvas);
    // The menu's tile shape wears the Mahjong faces, and its theme buttons show a face of
    // each theme: ready before the hand-over.
    for (const auto& [path, m] : w.resources.materials())
        if (path.rfind("CellMaterials/Mahjong/", 0) == 0 && m->texture) w.renderer().PrepareForMeshes(m->texture);
    const float scale = canvas->GetComponent<engine::Canvas>()->scale(w);
    for (int i = 0; i < themes::kCount; ++i)
        if (engine::Picture* icon = ThemeIcon(w, i)) w.renderer().PrepareForUi(icon, kThemeIconSize * scale);
}

void BuildMenuScene(World& w) {
    AddMenuBackdrop(w);
    GameObject* target = w.Create("MenuTarget");
    GameObject* cam = AddCamera(w, "MenuCamera");
    cam->AddComponent<MenuAniProc>(target);
    cam->AddComponent<FitFieldOfView>();
    GameObject* light = w.Create("Light");
    light->setPosition({1.5f, -2.0f, -4.0f});
    light->LookAt({0, 0, 0});
    light->AddComponent<engine::Light>();
    BuildOrnaments(w);

    GameObject* group = w.Create("MenuGroup");
    auto* ms = group->AddComponent<MenuScript>();
    GameObject* canvas = MakeCanvas(w, group);
    BuildTitle(w, canvas);
    BuildMainPanel(w, canvas, ms);
    BuildSubPanel(w, canvas, ms);
    ms->SettingsPage = settingspage::BuildPage(w, group, 5);
    ms->SettingsPage->onClose = [ms] { ms->OnSettingsClosed(); };
}

// The deal-code entry: a card over the level page, hidden until the deal button opens it.
// The field shows what was typed or pasted (LevelScript takes the keys), and a line under
// it says why a code was refused.
void BuildDealEntry(World& w, GameObject* ui, LevelScript* ls) {
    GameObject* canvas = MakeCanvas(w, ui, 5);
    canvas->name = "DealCanvas";
    SwallowTaps(Stretch(MakePanel(w, canvas, "Dim", {0.5f, 0.5f}, {0, 0}, {0, 0}, "", kShade)));
    // Title and the field's hint have room for two lines, in the languages that spell them long.
    GameObject* card = MakePanel(w, canvas, "Card", {0.5f, 0.5f}, {0, 0}, {540, 360}, "", {0.04f, 0.15f, 0.22f, 0.97f}, 24);
    card->GetComponent<engine::Image>()->raycastTarget = true;
    MakeText(w, card, "Title", {0.5f, 1.0f}, {0, -18}, {500, 76}, Tr("Play a deal by its code"), 30,
             kGold, engine::TextAlign::Center, true, {0.5f, 1.0f});
    GameObject* field = MakePanel(w, card, "Field", {0.5f, 0.5f}, {0, 16}, {460, 88}, "", kIvory, 12);
    MakeText(w, field, "Text", {0.5f, 0.5f}, {0, 0}, {440, 84}, "", 32, kDarkInk, engine::TextAlign::Center, true);
    MakeText(w, card, "Problem", {0.5f, 0.5f}, {0, -56}, {500, 30}, "", 18, kGold, engine::TextAlign::Center);
    TextButton(w, card, "PbDealPlay", {0.5f, 0.0f}, {-100, 52}, {170, 64}, kJade, Tr("Play"), 26,
               [ls] { ls->OnButtonDealPlay(); });
    TextButton(w, card, "PbDealCancel", {0.5f, 0.0f}, {100, 52}, {170, 64}, kSlate, Tr("Cancel"), 26,
               [ls] { ls->OnButtonDealCancel(); });
    canvas->SetActive(false);
}

void BuildLevelScene(World& w) {
    AddBackdrop(w, {0.06f, 0.3f, 0.42f, 1}, {0.01f, 0.07f, 0.14f, 1});
    AddCamera(w, "LevelCamera");
    GameObject* ui = w.Create("UiPanel");
    auto* ls = ui->AddComponent<LevelScript>();
    GameObject* canvas = MakeCanvas(w, ui);

    struct Title { const char* name; const char* text; glm::vec4 color; };
    for (const Title& t : {Title{"ImageLevelA", Tr("Easy levels"), kJade}, Title{"ImageLevelB", Tr("Hard levels"), kCrimson}}) {
        GameObject* o = MakePanel(w, canvas, t.name, {0.5f, 1.0f}, {0, -20}, {360, 76}, "", t.color, 24, {0.5f, 1.0f});
        MakeText(w, o, "Label", {0.5f, 0.5f}, {0, 0}, {340, 76}, t.text, 38, kInk, engine::TextAlign::Center, true);
    }
    TextButton(w, canvas, "PbHome", {0.0f, 1.0f}, {20, -26}, {110, 64}, kSlate, Tr("Menu"), 24,
               [ls] { ls->OnButtonHome(); }, {0.0f, 1.0f});
    TextButton(w, canvas, "PbRandom", {1.0f, 1.0f}, {-20, -26}, {150, 64}, kPlum, Tr("Random"), 24,
               [ls] { ls->OnButtonRandom(); }, {1.0f, 1.0f});
    // The current level's frame: a gold edge round its cell, drawn under the cells.
    MakePanel(w, canvas, "CurrentFrame", {0.5f, 0.5f}, {0, 0}, {130, 116}, "", kGold, 20)->SetActive(false);
    for (int i = 0; i < 20; ++i) BuildCell(w, canvas, ls, i);
    GameObject* left = TextButton(w, canvas, "PbLeft", {0.5f, 0.0f}, {-200, 42}, {96, 72}, kSea, "<", 40,
                                  [ls] { ls->OnButtonLeft(); });
    GameObject* right = TextButton(w, canvas, "PbRight", {0.5f, 0.0f}, {200, 42}, {96, 72}, kSea, ">", 40,
                                   [ls] { ls->OnButtonRight(); });
    left->GetComponent<engine::Button>()->spokenName = Tr("Previous page");
    right->GetComponent<engine::Button>()->spokenName = Tr("Next page");
    GameObject* page = MakeText(w, canvas, "PageText", {0.5f, 0.0f}, {0, 42}, {200, 40}, "", 28, kInk,
                                engine::TextAlign::Center, true);
    page->AddComponent<PageLabel>(ls);
    canvas->AddComponent<PagingRow>(std::vector<GameObject*>{left, right, page});
    canvas->AddComponent<CurrentCellMarker>(ls);
    // A deal by its code: the button under Random (both start random levels), and the entry
    // over the page.
    GameObject* random = canvas->Find("PbRandom");
    GameObject* deal = TextButton(w, canvas, "PbDeal", {1.0f, 1.0f}, {-20, -100}, {150, 56}, kSlate,
                                  Tr("Deal code"), 22, [ls] { ls->OnButtonDeal(); }, {1.0f, 1.0f});
    if (random) deal->AddComponent<StandClear>(random, StandClear::Below);
    BuildDealEntry(w, ui, ls);
}

}  // namespace menu
