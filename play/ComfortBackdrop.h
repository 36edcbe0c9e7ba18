// High contrast's backdrop: the scene's sky gradient and fog give way to one dark, even
// colour, so nothing behind the tiles competes with their faces and far tiles are not
// washed toward the water's colour. Sits beside the scene's SceneLook, keeps the look it was
// authored with and puts it back when the setting goes off (the pause panel's page).
#pragma once

#include "engine/Component.h"
#include "engine/Render.h"

class ComfortBackdrop : public engine::Component {
public:
    void Start() override;
    void Update() override;

    static constexpr glm::vec4 kPlain{0.035f, 0.05f, 0.07f, 1.0f};

private:
    engine::SceneLook authored_;
    bool applied_ = false;
};
