#include "app/BoardScene.h"

#include "board/MakeCube.h"

MakeCube* BuildBoardSceneObjects(engine::World& w) {
    w.Create("MastObjects");
    w.Create("PathObjects");
    w.Create("MastTargetObj");
    engine::GameObject* scripts = w.Find("Scripts");
    if (!scripts) scripts = w.Create("Scripts");
    return scripts->AddComponent<MakeCube>();
}
