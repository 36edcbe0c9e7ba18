/*
 * Creates the empty parent objects and adds the board component to the scripts object, which is
 * reused when it already exists.
 */
#include "app/BoardScene.h"

#include "board/MakeCube.h"
#include "state/BoardMessages.h"

MakeCube* BuildBoardSceneObjects(engine::World& w) {
    w.Create("MastObjects");
    w.Create("PathObjects");
    w.Create("MastTargetObj");
    engine::GameObject* scripts = w.Find(boardmsg::kBoardObject);
    if (!scripts) scripts = w.Create(boardmsg::kBoardObject);
    return scripts->AddComponent<MakeCube>();
}
