// The demo: the game plays a random level by itself, slowly enough to follow, until the
// player touches anything, and then hands back to the menu.
//
// The menu starts it (MenuScriptState::DemoRun, after 30 s left alone or from its button);
// the game scene then carries a DemoPlayer. While it plays, the settings store is laid
// under an overlay that keeps every write in memory, so a demo never leaves a saved game, a
// record or a setting behind, whichever part of the game would write one.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {
class World;
}

namespace app {

class DemoPlayer : public engine::Component {
public:
    // Seconds between the two taps of a pair, and after a pair before the next.
    static constexpr float kTapGap = 0.7f;
    static constexpr float kPairGap = 1.0f;
    // How long the finished level stays on screen before the menu comes back.
    static constexpr float kEndShown = 4.0f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // The application ending mid-demo: the player's store comes back before anything that
    // belongs there (the window's place) is written.
    void OnApplicationQuit() override { GiveStoreBack(); }
    bool overlaid_ = false;  // the store is under this demo's overlay

private:
    void Finish();
    bool PlayerTouched() const;
    void PlaceBanner();
    void GiveStoreBack();
    engine::ObjectRef banner_;
    glm::ivec2 placedFor_{0, 0};
    float wait_ = 1.0f;
    int firstSerial_ = -1;
    float endTime_ = -1.0f;
    bool finished_ = false;
};

// Adds the demo player to a game scene being built while a demo is asked for.
void AddDemoIfAsked(engine::World& w);

}  // namespace app
