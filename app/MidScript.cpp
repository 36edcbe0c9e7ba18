/*
 * Counts a short delay down, spends one update in the ready state and then issues the scene load
 * once.
 */
#include "app/MidScript.h"

#include "engine/World.h"
#include "state/CrossScene.h"

int MidScript::RunStep = 0;

void MidScript::Start() {
    StepCount = 0.1f;
    SelThemes = MenuScriptState::SelThemes;
    // RunStep is static and outlives the component; without this reset a second visit would find
    // it at 2 and load nothing.
    RunStep = 0;
}

void MidScript::Update() {
    if (StepCount >= 0) StepCount -= world().time.deltaTime;
    if (RunStep == 1) {
        RunStep = 2;
        world().LoadScene(SelThemes == 0 ? "MainGame_Pavilion" : SelThemes == 1 ? "MainGame_Paradise" : "MainGame_Fram");
    } else if (RunStep == 0 && StepCount <= 0) {
        RunStep = 1;
    }
}
