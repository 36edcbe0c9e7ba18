// The saved-games list: scan the five slots, sort them newest first, build the rows and
// continue the game of a tapped row.
#include "menu/MenuScript.h"

#include "data/LevelReader.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "menu/MenuUi.h"
#include "state/SavedGame.h"
#include "state/SavedKeys.h"

#include <utility>

namespace {
constexpr float kRowSpacing = 117.0f;
constexpr float kRowScale = 0.425f;
constexpr std::size_t kRowNameLength = 11;  // "PbProgress" + one digit
}  // namespace

// Fills the parallel Progress arrays, one entry per row, and returns how many rows can be
// continued. Year 0 marks a row that is not offered; InitProgressMenuObject tests nothing else.
// ProgressIdx remembers which slot a row came from once sorting has moved it.
int MenuScript::CheckProgressStatus() {
    engine::World& w = world();
    int count = 0;
    // The continue reader refuses every slot while no save was ever recorded; the list
    // must not offer what it would refuse.
    const bool recorded = w.settings().GetInt(keys::RecordLastCheck()) >= keys::kLastCheckBase;
    for (int n = 0; n < PbProgressMax; ++n) {
        const savedgame::SavedGame game = savedgame::Read(w.settings(), n, 0);
        ProgressIdx[n] = n;
        ProgressDateYY[n] = game.when.year;
        ProgressDateMM[n] = game.when.month;
        ProgressDateDD[n] = game.when.day;
        ProgressTimeHH[n] = game.when.hour;
        ProgressTimeMM[n] = game.when.minute;
        ProgressTimeSS[n] = game.when.second;
        // Cleared before the checks, because a slot refused below skips the assignments and would
        // otherwise keep the choice of an earlier scan.
        ProgressRegSelRandom[n] = ProgressRegSelDiff[n] = ProgressRegSelLevel[n] = 0;
        if (savedgame::Empty(game)) continue;
        if (!recorded) {
            w.log.Write("saved game " + std::to_string(n) + " not offered: no save was ever recorded");
            // Zeroing the year alone is enough: it is compared first, so the row sinks below those
            // with a real date whatever its other fields hold.
            ProgressDateYY[n] = 0;
            continue;
        }
        // A slot that no game could have written is not offered, and the next save may
        // take it; the store keeps it as it is until then.
        if (const std::string why = savedgame::Damage(game, LevelReader::GroupTileCounts); !why.empty()) {
            w.log.Write("saved game " + std::to_string(n) + " not offered: " + why);
            ProgressDateYY[n] = 0;
            continue;
        }
        ProgressRegSelRandom[n] = game.selRandom;
        ProgressRegSelDiff[n] = game.selDiff;
        ProgressRegSelLevel[n] = game.selLevel;
        ++count;
    }

    // Newest first; a bubble sort keeps rows of equal time in slot order.
    for (int pass = 0; pass < 20; ++pass) {
        // Hours 9, 11, 10 on one day, with the other rows empty, become 11, 10, 9 in the first
        // pass, and the second finds nothing to swap. Five rows need at most four swapping passes,
        // so the loop ends by this flag and not by its limit.
        bool swapped = false;
        for (int k = 0; k + 1 < PbProgressMax; ++k)
            if (CheckDataMore(k + 1, k)) {
                SwapRows(k, k + 1);
                swapped = true;
            }
        if (!swapped) break;
    }

    for (int r = 0; r < PbProgressMax; ++r) {
        bool random = ProgressRegSelRandom[r] != 0;
        // TRANSLATORS: a saved game's line: "Ran" marks a random level, %d is the level's number.
        const char* label = ProgressRegSelDiff[r] == 0 ? (random ? Tr("Level: Ran E:%d") : Tr("Level: Easy:%d"))
                                                       : (random ? Tr("Level: Ran H:%d") : Tr("Level: Hard:%d"));
        // Levels are stored from 0 and shown from 1, so stored level 0 reads as 1.
        ProgressStr0[r] = catalogue::Fill(label, std::to_string(menu::WrapAdd(ProgressRegSelLevel[r], 1)));
        ProgressStr1[r] = menu::PadNumber(ProgressDateMM[r], 2) + "-" + menu::PadNumber(ProgressDateDD[r], 2) + "-" +
                          menu::PadNumber(ProgressDateYY[r], 4) + "  " + menu::PadNumber(ProgressTimeHH[r], 2) + ":" +
                          menu::PadNumber(ProgressTimeMM[r], 2) + ":" + menu::PadNumber(ProgressTimeSS[r], 2);
    }

    // The last row is a slot without an offered game if there is one, else the oldest game. With
    // only slot 3 empty this gives 3.
    MinProgressIdx = ProgressIdx[PbProgressMax - 1];
    if (MinProgressIdx < 0) MinProgressIdx = 4;
    return count;
}

// True only when row rea1 is strictly later than row rea2: the first field that differs, from year
// down to second, decides. Equal times must give false, or the sort would keep swapping them. A
// row out of range also gives false.
bool MenuScript::CheckDataMore(int rea1, int rea2) const {
    if (rea1 < 0 || rea1 >= PbProgressMax || rea2 < 0 || rea2 >= PbProgressMax) return false;
    const std::array<int, PbProgressMax>* fields[] = {&ProgressDateYY, &ProgressDateMM, &ProgressDateDD,
                                                      &ProgressTimeHH, &ProgressTimeMM, &ProgressTimeSS};
    for (auto* f : fields)
        if ((*f)[rea1] != (*f)[rea2]) return (*f)[rea1] > (*f)[rea2];
    return false;
}

// Every per-row array has to be listed here, or its values would stay behind and describe another
// game. The two text arrays are absent because they are built after the sort.
void MenuScript::SwapRows(int a, int b) {
    for (auto* f : {&ProgressIdx, &ProgressDateYY, &ProgressDateMM, &ProgressDateDD, &ProgressTimeHH, &ProgressTimeMM,
                    &ProgressTimeSS, &ProgressRegSelDiff, &ProgressRegSelRandom, &ProgressRegSelLevel})
        std::swap((*f)[a], (*f)[b]);
}

// Needs the arrays as CheckProgressStatus leaves them, sorted and with their texts built.
void MenuScript::InitProgressMenuObject() {
    engine::World& w = world();
    engine::GameObject* panel = w.Find("MenuGroup/Canvas/SubPanel/ProgressPanel/Panel");
    engine::GameObject* origin = w.Find("MenuGroup/Canvas/SubPanel/ProgressPanel/Panel/PbOrgLoc");
    if (!panel || !origin) return;
    // On a canvas the local vertical position is the rectangle's offset.
    auto* originRect = origin->GetComponent<engine::UIRect>();
    float y0 = originRect ? originRect->offset.y : origin->localPosition.y;

    for (int r = 0; r < PbProgressMax; ++r) {
        if (ProgressDateYY[r] == 0) continue;  // not a saved game
        engine::GameObject* row = w.Instantiate("Menu/Progress/PbProgressObject");
        if (!row) {
            w.log.Write("missing prefab Menu/Progress/PbProgressObject");
            // Every row uses this same prefab, so the first failure ends the building.
            return;
        }
        // TaskProgressOnClick reads the row index back from the last character, so the prefix and
        // its length must stay in step with the checks there.
        row->name = "PbProgress" + std::to_string(r);
        row->SetParent(panel, false);
        // With the origin at -76, as the menu scene sets it, the rows stand at -76, -193, -310 and
        // so on.
        float y = y0 - kRowSpacing * static_cast<float>(r);
        row->localPosition = {0.0f, y, 0.0f};
        row->localRotation = {1.0f, 0.0f, 0.0f, 0.0f};
        row->localScale = glm::vec3(kRowScale);
        if (auto* rect = row->GetComponent<engine::UIRect>()) {
            // An offset counts from the anchor and pivot, so the origin's y fits the row only if
            // it shares both.
            if (originRect) {
                rect->anchor = originRect->anchor;
                rect->pivot = originRect->pivot;
            }
            rect->offset = {0.0f, y};
        }
        if (auto* b = menu::ButtonOf(row)) b->onClick = [this, row] { TaskProgressOnClick(row); };
        // This is the rank in the sorted list, not the slot number.
        menu::SetText(row->Find("NoText"), std::to_string(r + 1));
        menu::SetText(row->Find("LevelText"), ProgressStr0[r]);
        menu::SetText(row->Find("AmountText"), "");
        menu::SetText(row->Find("DateText"), ProgressStr1[r]);
        PbProgressObject[r] = row;
    }
}

// Translates the tapped row into its slot and choices, then continues that game. If the newest
// game lies in slot 3, a tap on "PbProgress0" sets SelProgress to 3.
void MenuScript::TaskProgressOnClick(const engine::GameObject* selected) {
    if (!selected || KeyBusyTime > 0) return;
    const std::string& name = selected->name;
    if (name.size() != kRowNameLength || name.front() != 'P') return;
    char last = name.back();
    // This bounds the index used on the arrays below to the five rows.
    if (last < '0' || last > '4') return;
    int r = last - '0';
    SelProgress = ProgressIdx[r];
    SelDiff = ProgressRegSelDiff[r];
    SelRandom = ProgressRegSelRandom[r];
    SelLevel = ProgressRegSelLevel[r];
    GotoContinue(0);
    // Further taps are ignored while this is above 0, so a double tap does not continue the game
    // twice.
    KeyBusyTime = 2.0f;
}

void MenuScript::InitTestProgressStatus() {
    engine::SettingsStore& s = world().settings();
    // Declared before the loop so that it stays alive until every slot has been cleared.
    engine::SettingsStore::Batch batch(s);
    for (int n = 0; n < keys::kSlots; ++n) savedgame::Clear(s, n);
}
