/*
 * Builds the start-up scene and registers it beside the menu and level scenes, handing the world a
 * name and a builder for each. The start-up builder makes the script object and its log listeners
 * first, then the launch screen.
 */
#include "app/MenuScenes.h"

#include <string>

#include "app/StartScript.h"
#include "engine/World.h"
#include "menu/MenuSceneContent.h"
#include "state/Comfort.h"

void BuildStartupScene(engine::World& w) {
    engine::GameObject* startup = w.Create("StartScript");
    auto* ss = startup->AddComponent<StartScript>();
    // The listeners of the advert events: a line in the diagnostic log each.
    auto logEvent = [&w](const char* what) {
        // Holds the world by reference and the words as a bare pointer, so the world must outlive
        // the listeners and the words must be literals or live as long. The event's message is
        // added after a colon when there is one.
        return [&w, what](const engine::ads::AdEvent& e) {
            std::string line = std::string("ads: ") + e.format + " " + what;
            if (!e.message.empty()) line += ": " + e.message;
            w.log.Write(line);
        };
    };
    ss->OnAdLoadedEvent.push_back(logEvent("loaded"));
    ss->OnAdFailedToLoadEvent.push_back(logEvent("failed to load"));
    ss->OnAdOpeningEvent.push_back(logEvent("opening"));
    ss->OnAdClosedEvent.push_back(logEvent("closed"));
    ss->OnAdLeavingApplicationEvent.push_back(logEvent("leaving the application"));

    menu::BuildLaunchScreen(w);
}

void RegisterMenuScenes(engine::World& w) {
    menu::RegisterMenuResources(w);
    w.RegisterScene(kStartupScene, BuildStartupScene);
    // The settings page's looks and motion are read before each scene builds.
    w.RegisterScene(kMenuScene, [](engine::World& world) {
        comfort::Load(world);
        menu::BuildMenuScene(world);
    });
    w.RegisterScene(kLevelScene, [](engine::World& world) {
        comfort::Load(world);
        menu::BuildLevelScene(world);
    });
}
