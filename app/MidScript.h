// The themed-scene loader: waits a moment after its scene opens, then loads one of the three
// themed game scenes chosen by MenuScript's SelThemes (0 Pavilion, 1 Paradise, else Fram).
#pragma once

#include "engine/Component.h"

class MidScript : public engine::Component {
public:
    float StepCount = 0.1f;
    int SelThemes = 0;
    static int RunStep;  // 0 waiting, 1 ready, 2 scene change issued

    void Start() override;
    void Update() override;
};
