// A game scene with the board, its rule resources and the radar, and the moves a player
// makes: tap a tile by serial, let time pass, find free pairs by looking at the grid.
#pragma once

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

class RulesBoard : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    RulesBoard() {
        ResetCrossSceneState();
        PlayScriptState::ErrorMessage.clear();
        w.log.Capture(true);
        w.SetClock(std::make_unique<engine::FixedClock>(engine::DateTime{2026, 5, 17, 14, 3, 9}));
        RegisterBoardResources(w);
        RegisterBoardRulesResources(w);
        RegisterPath("Paths/Path_0/Path356");
        rig = w.Create("FreeLookCameraRig", w.Create("Cameras"));
        board = BuildBoardSceneObjects(w);
        BuildBoardRulesSceneObjects(w);
        board->Listen(&heard);
        w.Step(kDt);  // the board's start-up
    }

    // A closed loop long enough that a group visibly travels on it.
    void RegisterPath(const std::string& name) {
        std::string leaf = name.substr(name.rfind('/') + 1);
        w.resources.RegisterPrefab(name, [leaf](engine::World& world) {
            auto* o = world.Create(leaf);
            o->AddComponent<engine::BezierPath>()->SetAnchors({{4, 0, 0}, {0, 0, 3}, {-4, 0, 0}, {0, 0, -3}}, true);
            return o;
        });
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
    void Run(float seconds, float dt = kDt) {
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5f); ++i) w.Step(dt);
    }

    engine::GameObject* Tile(int serial) const { return board->TileObject(serial); }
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
    engine::World w;
    engine::GameObject* rig = nullptr;
    MakeCube* board = nullptr;
};
