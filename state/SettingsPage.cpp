/*
 * Shows the player's settings as rows of buttons and stores each choice as it is tapped. The table
 * from Rows drives it all: BuildPage makes one object per row, PageLayout places them for the
 * current screen, and Refresh fills in the choices. These parts find the objects by names made
 * from the row's name, so names and paths must change together. A tap runs OnRow, then StepOn,
 * which writes the store and applies the change; Refresh then reads the store back and the result
 * is announced. KeyBusyTime, counted down in Update, holds off taps that follow too closely.
 */
#include "state/SettingsPage.h"

#include "engine/Settings.h"
#include "engine/UI.h"
#include "engine/UiKit.h"
#include "engine/World.h"
#include "state/Catalogue.h"
#include "state/Comfort.h"
#include "state/CrossScene.h"
#include "state/SavedKeys.h"

#include <algorithm>
#include <cmath>

namespace settingspage {

namespace {

const glm::vec4 kInk{0.97f, 0.96f, 0.9f, 1.0f};
const glm::vec4 kGold{0.98f, 0.78f, 0.3f, 1.0f};
const glm::vec4 kCard{0.04f, 0.15f, 0.22f, 0.97f};
const glm::vec4 kChoice{0.16f, 0.3f, 0.38f, 1.0f};
const glm::vec4 kDone{0.13f, 0.6f, 0.46f, 1.0f};

// Design sizes, in reference units of a canvas whose short side is 720.
constexpr glm::vec2 kRowSize{640, 64};
// Together 620 of the row's 640 units. The caption sits at the left edge and the choice at the
// right, so the remaining 20 are the space between them.
constexpr float kCaptionWidth = 350, kChoiceWidth = 270;
constexpr glm::vec2 kDoneSize{200, 64};
constexpr float kHeader = 84, kPad = 28, kRowGap = 12;

// The sound is a cross-scene value as well as a stored one: the play screen reads it
// every frame, so a change on the pause panel's page is heard at once.
void ApplySound(int stored) { MenuScriptState::SelSound = stored != 1; }

// Ties a row, by its name in the table, to something to do at once when its choice changes. The
// function gets the stored value, not the index of the choice.
struct RowEffect {
    const char* name;
    void (*apply)(int stored);
};
// Rows without an entry need none: StepOn stores their value and reloads the comfort settings
// whichever row was stepped.
const RowEffect kEffects[] = {{"Sound", ApplySound}};

}  // namespace

// Held as a catalogue id; whoever shows it has to pass it through Tr.
const char* const kHelpText =
    N_("Settings, in the menu and on the pause panel: sound, free tiles shown, index marks on the faces, high "
       "contrast, reduced motion and the size of texts and buttons.");

// Built once and never altered, so pointers to rows and choices stay valid; the buttons' tap
// handlers rely on that. The number after the choices is the index of the fallback choice, not a
// stored value. UiScale needs it on a fresh store: 0 matches no choice, so index 0 makes it read
// as 100. Sound and FreeTiles store 0 for the enabled state, unlike the on/off rows below them.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"Sound", N_("Sound"), keys::SelSound, {{0, N_("On")}, {1, N_("Off")}}, 0},
        {"FreeTiles", N_("Free tiles"), keys::FreeTilesPlain, {{0, N_("Shown")}, {1, N_("Not shown")}}, 0},
        {"IndexMarks", N_("Index marks on the faces"), keys::IndexMarks, {{0, N_("Off")}, {1, N_("On")}}, 0},
        {"HighContrast", N_("High contrast"), keys::HighContrast, {{0, N_("Off")}, {1, N_("On")}}, 0},
        {"ReducedMotion", N_("Reduced motion"), keys::ReducedMotion,
         {{-1, N_("As the system asks")}, {1, N_("On")}, {0, N_("Off")}}, 0, -1},
        {"UiScale", N_("Text and button size"), keys::UiScale, {{100, N_("100 %")}, {125, N_("125 %")}, {150, N_("150 %")}}, 0},
    };
    return rows;
}

// Exact, case-sensitive match; nullptr when no row has the name.
const Row* RowNamed(const std::string& name) {
    for (const Row& r : Rows())
        if (name == r.name) return &r;
    return nullptr;
}

// For UiScale, 125 gives index 1, while 110 matches nothing and gives the fallback, 0. Callers
// index the choices with the result unchecked, so a row's fallback must be below its number of
// choices.
std::size_t ChoiceOf(const Row& row, int stored) {
    for (std::size_t i = 0; i < row.choices.size(); ++i)
        if (row.choices[i].value == stored) return i;
    return row.fallback;
}

// Only a row with a nonzero missing value asks whether the key exists. For ReducedMotion a plain
// read could not tell "never chosen" from a stored 0, which is its "Off".
int Stored(engine::SettingsStore& s, const Row& row) {
    // A fresh store has no motion choice yet, which means the system's, not "off".
    if (row.missing != 0 && !s.HasInt(row.key())) return row.missing;
    return s.GetInt(row.key());
}

// The remainder wraps the last choice to the first: UiScale 150 is index 2, and (2 + 1) % 3 gives
// 0, so 100 follows. An unknown value counts as the fallback, so 110 steps to 125. The returned
// reference points into the table and outlives the call.
const Choice& StepOn(engine::World& w, const Row& row) {
    engine::SettingsStore& s = w.settings();
    const Choice& next = row.choices[(ChoiceOf(row, Stored(s, row)) + 1) % row.choices.size()];
    // Stored before anything is applied, since comfort::Load is handed only the world and not the
    // new value.
    s.SetInt(row.key(), next.value);
    for (const RowEffect& e : kEffects)
        if (std::string_view(e.name) == row.name) e.apply(next.value);
    // The looks and the motion are read into the world's comfort at once, for what is on
    // screen now.
    comfort::Load(w);
    return next;
}

namespace {

// Gives for example "Sound: Off" in the current language. It serves both as the button's spoken
// name and as the announcement after a tap, so the two agree.
std::string SpokenRow(const Row& row, const Choice& c) { return std::string(Tr(row.caption)) + ": " + Tr(c.caption); }

// The shapes a row can take: caption and choice side by side, wide or compact, or the
// caption over its choice where the screen is narrow.
struct RowShape {
    glm::vec2 size;
    // Side by side, the two widths must not exceed the row's width: compact uses 290 + 230 = 520
    // of 540, narrow 170 + 180 = 350 of 360.
    float captionWidth, choiceWidth;
    bool stacked;
};
constexpr RowShape kWide{kRowSize, kCaptionWidth, kChoiceWidth, false};
constexpr RowShape kCompact{{540, 64}, 290, 230, false};
constexpr RowShape kStacked{{440, 116}, 440, 440, true};
constexpr RowShape kNarrow{{360, 64}, 170, 180, false};

// Sets a row and its two parts to a shape in absolute terms, so it can run every frame and switch
// between shapes without leftovers. A row lacking either part is left as it is.
void Shape(engine::GameObject* row, const RowShape& shape) {
    auto* r = row->GetComponent<engine::UIRect>();
    engine::GameObject* caption = row->Find("Caption");
    engine::GameObject* choice = row->Find("Choice");
    if (!r || !caption || !choice) return;
    r->size = shape.size;
    auto* cr = caption->GetComponent<engine::UIRect>();
    auto* br = choice->GetComponent<engine::UIRect>();
    // In the 116-unit stacked row the button covers 0 to 64 from the bottom and the caption,
    // centred at 92, covers 70 to 114, which leaves 6 units between them.
    if (shape.stacked) {
        cr->anchor = {0.5f, 1.0f};
        cr->offset = {0, -24};
        cr->size = {shape.captionWidth, 44};
        br->anchor = {0.5f, 0.0f};
        br->offset = {0, 32};
    } else {
        cr->anchor = {0.0f, 0.5f};
        cr->offset = {shape.captionWidth * 0.5f, 0};
        cr->size = {shape.captionWidth, 60};
        br->anchor = {1.0f, 0.5f};
        br->offset = {-shape.choiceWidth * 0.5f, 0};
    }
    // The button keeps the plain row height in the stacked shape too. Its label is inset by 8
    // units at either side and 4 above and below, as Labelled builds it.
    br->size = {shape.choiceWidth, kRowSize.y};
    if (engine::GameObject* label = choice->Find("Label")) label->GetComponent<engine::UIRect>()->size = br->size - glm::vec2(16, 8);
}

// Lays the page out for the screen it has now: the first of the shapes below whose rows fit
// (one column of wide rows, two of compact ones for a phone on its side, the caption over its
// choice for a narrow phone, narrow rows for a small one either way), in a card that holds them; everything keeps the size the thumb
// rule grew it to.
class PageLayout : public engine::Component {
public:
    // Works the layout out anew on each call, so a resized window or a turned phone needs no
    // signal. It gives up early while the screen has no size or a part of the page is not found.
    void LateUpdate() override {
        engine::World& w = world();
        auto* canvas = gameObject()->GetComponent<engine::Canvas>();
        auto* fit = gameObject()->GetComponent<engine::ThumbFit>();
        if (!canvas || !fit || w.screenSize.x <= 0 || w.screenSize.y <= 0) return;
        const float sw = static_cast<float>(w.screenSize.x), sh = static_cast<float>(w.screenSize.y);
        // Keeps the short side at 720 units: a 1080 x 1920 screen gets a height of 720 * 1920 /
        // 1080 = 1280, a landscape one gets 720.
        canvas->referenceHeight = sh >= sw ? 720.0f * sh / sw : 720.0f;
        const float scale = canvas->scale(w);
        if (scale <= 0.0f) return;
        // The screen in canvas units, less a margin of 8 at each edge.
        const glm::vec2 room(sw / scale - 16.0f, sh / scale - 16.0f);
        const float gap = std::max(kRowGap, 8.0f * fit->UnitsPerCss()), columnGap = 2.0f * gap;

        std::vector<engine::GameObject*> rows;
        // One zoom for all rows, the largest found and at least 1, so they share one spacing and
        // the most enlarged row still has its room.
        float zoom = 1.0f;
        for (const Row& r : Rows())
            if (engine::GameObject* o = gameObject()->Find(std::string("Card/Row") + r.name)) {
                rows.push_back(o);
                zoom = std::max(zoom, fit->ZoomOf(o));
            }
        engine::GameObject* done = gameObject()->Find("Card/PbSettingsDone");
        engine::GameObject* title = gameObject()->Find("Card/Title");
        engine::GameObject* card = gameObject()->Find("Card");
        if (!done || !title || !card || rows.empty()) return;
        const float doneZoom = fit->ZoomOf(done);
        // The header grows more slowly than the rows: at zoom 1.5 it is 84 * 1.275 = 107.1, and up
        // to about 1.17 it stays 84.
        const float header = kHeader * std::max(1.0f, zoom * 0.85f), footer = kDoneSize.y * doneZoom + kPad;
        const int n = static_cast<int>(rows.size());

        struct Layout { const RowShape* shape; int columns; };
        // The last is taken when none fits: the narrowest.
        const Layout layouts[] = {{&kWide, 1}, {&kCompact, 2}, {&kStacked, 1}, {&kNarrow, 1}, {&kNarrow, 2}};
        // The card a layout would need. Six wide rows at zoom 1 with a gap of 12 take 640 + 56 =
        // 696 across and 84 + 384 + 60 + 92 + 28 = 648 down.
        auto cardOf = [&](const Layout& l) {
            const glm::vec2 row = l.shape->size * zoom;
            // Rounds up, so an odd row still gets a place: 6 rows in 2 columns make 3 each, 7
            // would make 4.
            const int perColumn = (n + l.columns - 1) / l.columns;
            return glm::vec2(l.columns * row.x + (l.columns - 1) * columnGap + 2.0f * kPad,
                             header + perColumn * row.y + (perColumn - 1) * gap + footer + kPad);
        };
        const Layout* chosen = &layouts[std::size(layouts) - 1];
        for (const Layout& l : layouts) {
            const glm::vec2 c = cardOf(l);
            if (c.x <= room.x && c.y <= room.y) {
                chosen = &l;
                break;
            }
        }
        const glm::vec2 cardSize = cardOf(*chosen), row = chosen->shape->size * zoom;
        const int perColumn = (n + chosen->columns - 1) / chosen->columns;
        card->GetComponent<engine::UIRect>()->size = cardSize;
        for (int i = 0; i < n; ++i) {
            // Fills a column from top to bottom before the next, keeping the table's order: with 3
            // per column, row 4 lands in column 1 at place 1.
            const int col = i / perColumn, at = i % perColumn;
            Shape(rows[static_cast<std::size_t>(i)], *chosen->shape);
            // Offsets run from the card's centre with y upwards. In the 696 x 648 card the single
            // column gets x = -348 + 28 + 320 = 0; the first row gets y = 324 - 84 - 32 = 208 and
            // the next 76 less.
            const float x = -cardSize.x * 0.5f + kPad + row.x * 0.5f + static_cast<float>(col) * (row.x + columnGap);
            const float y = cardSize.y * 0.5f - header - row.y * 0.5f - static_cast<float>(at) * (row.y + gap);
            rows[static_cast<std::size_t>(i)]->GetComponent<engine::UIRect>()->offset = {x, y};
        }
        title->GetComponent<engine::UIRect>()->offset = {0, cardSize.y * 0.5f - header * 0.5f};
        // The enlarged height is used, so the button grows upwards into the footer and its lower
        // edge stays kPad above the card's.
        done->GetComponent<engine::UIRect>()->offset = {0, -cardSize.y * 0.5f + kPad + kDoneSize.y * doneZoom * 0.5f};
    }
};

// The text goes into a child named "Label", the name by which Shape resizes it and Refresh changes
// it.
engine::GameObject* Labelled(engine::World& w, engine::GameObject* parent, const std::string& name, glm::vec2 offset,
                             glm::vec2 size, glm::vec4 colour, const std::string& text, float fontSize,
                             std::function<void()> onClick) {
    engine::GameObject* b = engine::MakeButton(w, parent, name, engine::kUiMiddle, offset, size, "", colour,
                                               std::min(size.x, size.y) * 0.3f, std::move(onClick));
    engine::MakeText(w, b, "Label", engine::kUiMiddle, {0, 0}, size - glm::vec2(16, 8), text, fontSize, kInk,
                     engine::TextAlign::Center, true);
    return b;
}

}  // namespace

// Refreshes first, since the values may have changed while the page was hidden. The 0.3 seconds
// keep the tap that opened the page from also pressing a row or Done.
void Page::Open() {
    Refresh();
    gameObject()->SetActive(true);
    KeyBusyTime = 0.3f;
    world().announcer.Say(Tr("Settings"));
}

// Does nothing on a closed page, so onClose runs once per closing. The page is hidden before the
// call, so onClose already sees IsOpen as false.
void Page::Close() {
    if (!IsOpen()) return;
    gameObject()->SetActive(false);
    if (onClose) onClose();
}

bool Page::IsOpen() const { return gameObject()->activeSelf(); }

void Page::Update() {
    // Unscaled time keeps the count going while game time stands still. It stops just below zero,
    // so the checks compare with 0 rather than wait for an exact value.
    if (KeyBusyTime >= 0.0f) KeyBusyTime -= world().time.unscaledDeltaTime;
}

// Updates the choices' labels and spoken names only. The title, row captions and "Done" keep the
// language they had when BuildPage ran. A stored value no choice has shows as the row's fallback.
void Page::Refresh() {
    engine::World& w = world();
    for (const Row& r : Rows()) {
        engine::GameObject* b = gameObject()->Find(std::string("Canvas/Card/Row") + r.name + "/Choice");
        if (!b) continue;
        const Choice& c = r.choices[ChoiceOf(r, Stored(w.settings(), r))];
        if (auto* t = b->Find("Label") ? b->Find("Label")->GetComponent<engine::Text>() : nullptr) t->text = Tr(c.caption);
        if (auto* button = b->GetComponent<engine::Button>()) button->spokenName = SpokenRow(r, c);
    }
}

// The 0.2 seconds make a quick double tap count as one step. StepOn must come before Refresh,
// which shows what the store holds.
void Page::OnRow(const Row& row) {
    if (KeyBusyTime > 0.0f || !IsOpen()) return;
    KeyBusyTime = 0.2f;
    const Choice& c = StepOn(world(), row);
    Refresh();
    world().announcer.Say(SpokenRow(row, c));
}

// Canvas, ThumbFit and PageLayout go on the same object because PageLayout looks the other two up
// on its own. Sizes and offsets given here are starting values that it replaces.
Page* BuildPage(engine::World& w, engine::GameObject* parent, int sortOrder) {
    engine::GameObject* root = w.Create("SettingsPage", parent);
    auto* page = root->AddComponent<Page>();
    engine::GameObject* canvasObj = w.Create("Canvas", root);
    auto* canvas = canvasObj->AddComponent<engine::Canvas>();
    canvas->sortOrder = sortOrder;
    canvasObj->AddComponent<engine::ThumbFit>();
    canvasObj->AddComponent<PageLayout>();

    // The page owns the screen while it shows: nothing beneath can be pressed.
    engine::SwallowTaps(engine::Stretch(
        engine::MakePanel(w, canvasObj, "Dim", engine::kUiMiddle, {0, 0}, {0, 0}, "", {0.0f, 0.03f, 0.07f, 0.78f})));
    engine::GameObject* card = engine::MakePanel(w, canvasObj, "Card", engine::kUiMiddle, {0, 0}, {700, 640}, "", kCard, 24);
    card->GetComponent<engine::Image>()->raycastTarget = true;
    engine::MakeText(w, card, "Title", engine::kUiMiddle, {0, 280}, {600, 50}, Tr("Settings"), 36, kGold,
                     engine::TextAlign::Center, true);
    for (const Row& r : Rows()) {
        engine::GameObject* row = engine::MakeUI(w, card, std::string("Row") + r.name, engine::kUiMiddle, {0, 0}, kRowSize);
        row->GetComponent<engine::UIRect>()->fitAsOne = true;
        engine::MakeText(w, row, "Caption", {0.0f, 0.5f}, {0, 0}, {kCaptionWidth, 56}, Tr(r.caption), 22, kInk,
                         engine::TextAlign::Left);
        // Points into the lasting table, so the handler can use it long after this loop has ended.
        const Row* held = &r;
        Labelled(w, row, "Choice", {0, 0}, {kChoiceWidth, kRowSize.y}, kChoice, "", 20,
                 [page, held] { page->OnRow(*held); });
        Shape(row, kWide);
    }
    engine::GameObject* done = Labelled(w, card, "PbSettingsDone", {0, -280}, kDoneSize, kDone, Tr("Done"), 26,
                                        [page] {
                                            // Only the button waits for the busy time; a direct
                                            // call to Close, as from a back key, takes effect at
                                            // once.
                                            if (page->KeyBusyTime <= 0.0f) page->Close();
                                        });
    done->GetComponent<engine::UIRect>()->fitAsOne = true;
    root->SetActive(false);
    // The choice buttons were built with empty labels; this gives them their first text and spoken
    // names.
    page->Refresh();
    return page;
}

}  // namespace settingspage
