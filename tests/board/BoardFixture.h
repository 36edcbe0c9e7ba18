// A game scene with just the board: its resources, small stand-in paths, its scene objects
// and a bare camera rig object. Records for a test are composed group by group.
#pragma once

#include "app/BoardResources.h"
#include "app/BoardScene.h"
#include "board/MakeCube.h"
#include "board/PathFollower.h"
#include "engine/BezierPath.h"
#include "engine/Render.h"
#include "engine/World.h"
#include "state/CrossScene.h"

#include "HeardLikePlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct TestGroup {
    int shape = 1;
    int x = 120, y = 20, z = 120;  // stored grid offsets (50 = 0 along X and Z)
    int rotX = 0, rotY = 0, rotZ = 0;
    int colour = 68;
    int scale = 70;
    std::string path = "a356";
    int speed = 20;
    int anchorX = 100, anchorY = 11, anchorZ = 110;
};

inline std::string Field(int v) {
    std::string s = std::to_string(v);
    return s.size() < 3 ? std::string(3 - s.size(), '0') + s : s;
}

// A level record: the standard header, the groups, the terminator and the trailing comma.
inline std::string Record(const std::vector<TestGroup>& groups, int focus = 0) {
    std::string s = "000,005,004," + Field(focus) + ",002,001,001,002,000,000,570,000,300,a000,500,000,002,001,000,";
    for (const auto& g : groups) {
        for (int v : {0, 0, g.shape, g.x, g.y, g.z, g.rotX, g.rotY, g.rotZ, g.colour, g.scale, g.scale, g.scale})
            s += Field(v) + ",";
        s += g.path + ",";
        for (int v : {g.speed, g.anchorX, g.anchorY, g.anchorZ, 0}) s += Field(v) + ",";
    }
    return s + "999,000,000,000,000,000,000,000,000,070,000,000,000,a000,000,000,000,000,000,";
}

class BoardTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    BoardTest() {
        ResetCrossSceneState();
        PlayScriptState::ErrorMessage.clear();
        w.log.Capture(true);
        w.log.SetSink([](const std::string&) {});
        RegisterBoardResources(w);
        for (const char* p : {"Paths/Path_0/Path356", "Paths/Path_1/Path793", "Paths/Path_2/Path395"}) RegisterPath(p);
        w.Create("FreeLookCameraRig", w.Create("Cameras"));
        board = BuildBoardSceneObjects(w);
        board->Listen(&heard);
        w.Step(kDt);  // the board's start-up
    }

    // A small closed loop, enough for a follower to travel on.
    void RegisterPath(const std::string& name) {
        std::string leaf = name.substr(name.rfind('/') + 1);
        w.resources.RegisterPrefab(name, [leaf](engine::World& world) {
            auto* o = world.Create(leaf);
            o->AddComponent<engine::BezierPath>()->SetAnchors({{2, 0, 0}, {0, 0, 1.2f}, {-2, 0, 0}, {0, 0, -1.2f}}, true);
            return o;
        });
    }

    // Builds a record the way "Start0" does, with test shapes placed in slots 52-59.
    int BuildRecord(const std::string& record, bool restore = false) {
        board->InitCubeValue();
        board->CreateSpaceMaterial();
        MakeCube::CardAmount = 0;
        if (!restore) MakeCube::RemarkCubeExistVal.fill('0');
        board->GetShapeBuffers(0, 0);
        for (std::size_t i = 0; i < testShapes.size(); ++i) board->ShapeBuffersTemps[52 + i] = testShapes[i];
        board->LevelBuffersTemps = record;
        return board->BuildSelectedLevel(0, restore);
    }

    engine::GameObject* Tile(int serial) const { return board->TileObject(serial); }
    static std::string MaterialPath(engine::GameObject* tile, int slot) {
        auto* mr = tile->GetComponent<engine::MeshRenderer>();
        if (!mr || mr->materials.size() <= static_cast<std::size_t>(slot) || !mr->materials[static_cast<std::size_t>(slot)])
            return "";
        return mr->materials[static_cast<std::size_t>(slot)]->path;
    }

    HeardLikePlay heard;
    engine::World w;
    MakeCube* board = nullptr;
    std::vector<std::string> testShapes;  // slot 52 onwards
};
