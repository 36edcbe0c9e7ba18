// UI_Script: a stand-alone layout for a title bar (title image, progress bar and four
// texts) on the root canvas "Canvas", sized from a 1080-pixel-wide design.
//
// Its texts and bar length come from its own cross-scene values, which nothing else in the
// game writes; it is kept for scenes that carry such a bar.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

#include <array>
#include <string>

class UI_Script : public engine::Component {
public:
    // Start places the bar for the screen; the GUI pass copies the values into it.
    void Start() override;
    void OnGUI() override;
    // A test hook for a button: writes one log line.
    void BottonProc1();

    engine::GameObject* UiTitleImageObject = nullptr;
    engine::GameObject* UiProgressBarBackObject = nullptr;
    engine::GameObject* UiProgressBarObject = nullptr;
    engine::GameObject* UiTextLevelObject = nullptr;
    engine::GameObject* UiTextTilesObject = nullptr;
    engine::GameObject* UiTextTimeObject = nullptr;
    engine::GameObject* UiTextBestObject = nullptr;
    float ScaleRateX = 1.0f;
    std::array<float, 10> TextLocXY{167, 60, 540, 60, 167, 125, 540, 125, 0, 0};

    static bool UiTextShowReqFlag;
    static std::string UiTextLevelStr;
    static std::string UiTextTilesStr;
    static std::string UiTextTimeStr;
    static std::string UiTextBestStr;
    static float ProgressBarVal;
};
