/*
 * Places a title bar once and then feeds it from static values on each GUI pass. Start finds the
 * objects and keeps their pointers, which OnGUI relies on, so Start has to run first. Objects
 * missing from the scene are skipped one by one, but without the level text OnGUI does nothing.
 */
#include "play/UI_Script.h"

#include "play/UiPlace.h"

#include "engine/UI.h"
#include "engine/World.h"

#include <cmath>

bool UI_Script::UiTextShowReqFlag = false;
std::string UI_Script::UiTextLevelStr;
std::string UI_Script::UiTextTilesStr;
std::string UI_Script::UiTextTimeStr;
std::string UI_Script::UiTextBestStr;
float UI_Script::ProgressBarVal = 0.0f;

void UI_Script::Start() {
    engine::World& w = world();
    float width = static_cast<float>(w.screenSize.x);
    float h = static_cast<float>(w.screenSize.y);
    // Width alone sets the scale, for heights too, so proportions hold on any screen shape: 1440
    // pixels wide gives about 1.33.
    ScaleRateX = width / 1080.0f;
    float s = ScaleRateX;
    UiTextLevelStr.clear();
    UiTextTilesStr.clear();
    UiTextTimeStr.clear();

    UiTitleImageObject = w.Find("Canvas/TitleImage");
    UiProgressBarBackObject = w.Find("Canvas/ProgressBarBack");
    UiProgressBarObject = w.Find("Canvas/ProgressBar");
    UiTextLevelObject = w.Find("Canvas/TextLevel");
    UiTextTilesObject = w.Find("Canvas/TextTiles");
    UiTextTimeObject = w.Find("Canvas/TextTime");
    UiTextBestObject = w.Find("Canvas/TextBest");

    if (UiTitleImageObject) {
        UiTitleImageObject->localScale = {s, s, 1.0f};
        // Screen y grows upwards, so distances from the top are subtracted from the height. On a
        // 1080 by 1920 screen this is y 1847.5.
        play::SetUiScreenPosition(UiTitleImageObject, {static_cast<float>(w.screenSize.x / 2), h - 72.5f * s});
    }
    auto placeBar = [&](engine::GameObject* o, float height) {
        if (!o) return;
        o->localScale = {1.0f, s, 2.0f};
        play::SetUiScreenPosition(o, {35.0f * s, h - 135.0f * s});
        play::SetUiScreenSize(o, {900.0f * s, height * s});
    };
    placeBar(UiProgressBarBackObject, 22.0f);
    placeBar(UiProgressBarObject, 20.0f);

    // The order must match the pairs in TextLocXY: text i takes entries 2i and 2i+1, so the time
    // text (i = 2) sits at 167, 125 from the top left.
    engine::GameObject* texts[4] = {UiTextLevelObject, UiTextTilesObject, UiTextTimeObject, UiTextBestObject};
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* o = texts[i];
        if (!o) continue;
        play::SetUiScreenPosition(o, {TextLocXY[static_cast<size_t>(2 * i)] * s,
                                      h - TextLocXY[static_cast<size_t>(2 * i + 1)] * s});
        // The size is rounded down in screen pixels and then converted to canvas units. A
        // 1440-pixel width gives 58, which at canvas scale 2 is stored as 29.
        if (auto* t = o->GetComponent<engine::Text>())
            t->fontSize = std::floor(44.0f * s) / play::CanvasScaleOf(o);
    }
}

void UI_Script::OnGUI() {
    if (!UiTextLevelObject) return;
    auto set = [](engine::GameObject* o, const std::string& v) {
        if (auto* t = o ? o->GetComponent<engine::Text>() : nullptr) t->text = v;
    };
    set(UiTextLevelObject, UiTextLevelStr);
    set(UiTextTilesObject, UiTextTilesStr);
    set(UiTextTimeObject, UiTextTimeStr);
    set(UiTextBestObject, UiTextBestStr);
    // The horizontal scale is the fill: 0.5 draws half the bar, and the start value 0 draws none.
    if (UiProgressBarObject) UiProgressBarObject->localScale = {ProgressBarVal, 1.0f, 1.0f};
}

void UI_Script::BottonProc1() { world().log.Write("B1 OK"); }
