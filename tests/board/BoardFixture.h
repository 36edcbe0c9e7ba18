// The board's test worlds: a game scene with the board's resources, small stand-in paths,
// its scene objects and a bare camera rig, in the one test world (TestWorld) stepped at a
// 60th of a second. BoardTest has just the board; RulesBoard adds the rules' resources and
// the radar, and a fixed clock. Records for a test are composed group by group; the moves a
// player makes are a tap by serial, time passing, and free pairs found on the grid.
#pragma once

#include "TestWorld.h"

#include "app/BoardResources.h"
#include "app/BoardRulesResources.h"
#include "app/BoardScene.h"
#include "board/MakeCube.h"
#include "board/PathFollower.h"
#include "engine/BezierPath.h"
#include "engine/Render.h"
#include "engine/World.h"
#include "state/CrossScene.h"
#include "state/SavedGame.h"
#include "state/SavedKeys.h"

#include "HeardLikePlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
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

class BoardWorld : public TestWorld {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    // Just the board, or the board with the rules' resources, the radar and a fixed clock.
    enum class Scene { Board, WithRules };

    explicit BoardWorld(Scene scene) : TestWorld(kDt), scene_(scene) {
        PlayScriptState::ErrorMessage.clear();
        if (scene_ == Scene::WithRules) {
            w.SetClock(std::make_unique<engine::FixedClock>(engine::DateTime{2026, 5, 17, 14, 3, 9}));
            RegisterBoardResources(w);
            RegisterBoardRulesResources(w);
            // A closed loop long enough that a group visibly travels on it.
            RegisterPath("Paths/Path_0/Path356", {4, 3});
        } else {
            RegisterBoardResources(w);
            // Small closed loops, enough for a follower to travel on.
            for (const char* p : {"Paths/Path_0/Path356", "Paths/Path_1/Path793", "Paths/Path_2/Path395"})
                RegisterPath(p, {2, 1.2f});
        }
        rig = w.Create("FreeLookCameraRig", w.Create("Cameras"));
        board = BuildBoardSceneObjects(w);
        if (scene_ == Scene::WithRules) BuildBoardRulesSceneObjects(w);
        board->Listen(&heard);
        w.Step(kDt);  // the board's start-up
    }
    // The board is told of nothing more once its listener goes (the world outlives this part).
    ~BoardWorld() override {
        if (MakeCube* b = w.FindComponent<MakeCube>()) b->Listen(nullptr);
    }

    // A closed loop through (±reach.x, 0, 0) and (0, 0, ±reach.y).
    void RegisterPath(const std::string& name, glm::vec2 reach) {
        std::string leaf = name.substr(name.rfind('/') + 1);
        w.resources.RegisterPrefab(name, [leaf, reach](engine::World& world) {
            auto* o = world.Create(leaf);
            o->AddComponent<engine::BezierPath>()->SetAnchors(
                {{reach.x, 0, 0}, {0, 0, reach.y}, {-reach.x, 0, 0}, {0, 0, -reach.y}}, true);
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

    // A new game of an easy fixed level, through "Start0" and the first frame step.
    void StartEasy(int level = 0) {
        MenuScriptState::SelDiff = 0;
        MenuScriptState::SelRandom = 0;
        MenuScriptState::SelLevel = level;
        w.SendMessage("Scripts", "Start0", level);
        w.Step(kDt);
    }
    // Lets time pass until the board takes taps again (at most 5 s).
    void Settle(float dt = kDt) {
        for (int i = 0; i < static_cast<int>(5.0f / dt) && board->IsBusy(); ++i) w.Step(dt);
    }

    std::string Name(int serial) const { return Tile(serial) ? Tile(serial)->name : std::string(); }
    void Tap(int serial) { w.SendMessage("Scripts", "SeledObject", Name(serial)); }
    void TapName(const std::string& name) { w.SendMessage("Scripts", "SeledObject", name); }

    MakeCube::TileNameFields Cell(int serial) const {
        MakeCube::TileNameFields f;
        MakeCube::ParseTileName(Name(serial), f);
        return f;
    }
    int Type(int serial) const { return board->rules().TypeOf(serial); }
    void SetType(int serial, int type) { board->rules().SetType(serial, type); }
    int Rule(int serial) const { return board->rules().Held(serial); }
    // Live tiles of a group, in serial order.
    std::vector<int> TilesOf(int group) const {
        std::vector<int> out;
        for (int s = 0; s < MakeCube::kTileSerials; ++s)
            if (Tile(s) && MakeCube::IsTileName(Name(s)) && Cell(s).slot == group) out.push_back(s);
        return out;
    }
    // The first live tile of a group for which the rule gives want (0 free, -1, -2).
    int FindTile(int group, int want) const {
        for (int s : TilesOf(group))
            if (Rule(s) == want) return s;
        return -1;
    }
    // Every tile of the group shows one face: any two free tiles then make a pair.
    void OneFace(int group, int type = 5) {
        for (int s : TilesOf(group)) SetType(s, type);
    }
    // Takes one free pair of the focused group by two taps; false when none is free.
    bool TakeFreePair() {
        int a = -1, b = -1;
        if (!board->FindFreePair(a, b)) return false;
        Tap(a);
        Tap(b);
        return true;
    }

    // A fresh game scene in the same world (the store and the resources stay), as after a
    // trip through the menu; the board has started when this returns.
    void ReloadGameScene() {
        w.RegisterScene("MainGame_UnderSea", [](engine::World& world) {
            world.Create("FreeLookCameraRig", world.Create("Cameras"));
            BuildBoardSceneObjects(world);
            BuildBoardRulesSceneObjects(world);
        });
        w.LoadSceneNow("MainGame_UnderSea");
        rig = w.Find("Cameras/FreeLookCameraRig");
        board = w.Find("Scripts")->GetComponent<MakeCube>();
        board->Listen(&heard);
        w.Step(kDt);
    }
    // What the play screen reads from a slot before it sends "StartContinue", by its own reader.
    void ReadSlot(int s) {
        float lastTime = 0.0f;
        ASSERT_TRUE(savedgame::LoadForContinue(w.settings(), s, lastTime));
    }
    void Continue(int slot, int level = 0) {
        ReloadGameScene();
        MenuScriptState::SelProgress = slot;
        ReadSlot(slot);
        w.SendMessage("Scripts", "StartContinue", level);
        w.Step(kDt);
    }

    HeardLikePlay heard;
    engine::GameObject* rig = nullptr;
    MakeCube* board = nullptr;
    std::vector<std::string> testShapes;  // slot 52 onwards

private:
    Scene scene_;
};

class BoardTest : public BoardWorld {
protected:
    BoardTest() : BoardWorld(Scene::Board) {}
};

class RulesBoard : public BoardWorld {
protected:
    RulesBoard() : BoardWorld(Scene::WithRules) {}
};
