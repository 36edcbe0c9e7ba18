#include "app/Scenes.h"

#include "app/Demo.h"

#include "app/BoardResources.h"
#include "app/BoardRulesResources.h"
#include "app/BoardScene.h"
#include "app/MenuScenes.h"
#include "app/PlayScene.h"
#include "engine/PathFile.h"
#include "state/Comfort.h"

#include <algorithm>
#include <filesystem>

namespace app {

// The game scene: the board with its groups, paths and effects, the play screen with its
// HUD and camera rig, the radar.
void BuildGameScene(engine::World& w) {
    comfort::Load(w);  // the settings page's looks and motion, before anything reads them
    BuildBoardSceneObjects(w);
    BuildBoardRulesSceneObjects(w);
    BuildPlaySceneObjects(w);
    AddDemoIfAsked(w);
}

void RegisterGame(engine::World& w) {
    // Resources first: scenes create objects from them by path.
    RegisterBoardResources(w);
    RegisterBoardRulesResources(w);
    RegisterPlayResources(w);
    if (!w.resources.assetRoot.empty())
        engine::RegisterPathResources(w, (std::filesystem::path(w.resources.assetRoot) / "paths").string());

    RegisterMenuScenes(w);  // start-up, "Menu", "Level" and their resources
    w.RegisterScene(kGameScene, BuildGameScene);
}

std::string FirstScene() { return kStartupScene; }

const std::vector<std::string>& SceneNames() {
    static const std::vector<std::string> names = {kStartupScene, kMenuScene, kLevelScene, kGameScene};
    return names;
}

bool IsSceneName(const std::string& name) {
    const auto& n = SceneNames();
    return std::find(n.begin(), n.end(), name) != n.end();
}

}  // namespace app
