/*
 * Forwards the two global entry points to their namesakes in namespace play.
 */
#include "app/PlayScene.h"

#include "play/PlaySceneContent.h"

void RegisterPlayResources(engine::World& w) { play::RegisterPlayResources(w); }

void BuildPlaySceneObjects(engine::World& w) { play::BuildPlaySceneObjects(w); }
