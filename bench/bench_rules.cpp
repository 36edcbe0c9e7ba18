// The play rules' costs on the largest built-in level (hard fixed level 200: 972 tiles in
// six groups, the first of them the 168-tile shape): the pair count of the focused group,
// and the board's whole frame step once play is under way and before the first tap (when
// the camera target follows the group every frame).
#include "app/BoardResources.h"
#include "app/BoardRulesResources.h"
#include "app/BoardScene.h"
#include "board/MakeCube.h"
#include "engine/PathFile.h"
#include "engine/World.h"
#include "state/BoardMessages.h"
#include "state/CrossScene.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct LargestLevel {
    engine::World w;
    MakeCube* board = nullptr;

    explicit LargestLevel(bool tapped) {
        ResetCrossSceneState();
        w.log.SetSink([](const std::string&) {});
        RegisterBoardResources(w);
        RegisterBoardRulesResources(w);
        const auto paths = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets" / "paths";
        engine::RegisterPathResources(w, paths.string());
        w.Create("FreeLookCameraRig", w.Create("Cameras"));
        board = BuildBoardSceneObjects(w);
        BuildBoardRulesSceneObjects(w);
        w.Step(kDt);
        MenuScriptState::SelDiff = 1;
        MenuScriptState::SelLevel = 199;
        w.SendMessage(boardmsg::kBoardObject, boardmsg::Start0, 199);
        for (int i = 0; i < 60 || board->IsBusy(); ++i) w.Step(kDt);
        if (tapped) {
            int a = -1, b = -1;
            if (board->FindFreePair(a, b))
                w.SendMessage(boardmsg::kBoardObject, boardmsg::SeledObject, board->TileObject(a)->name);
            for (int i = 0; i < 60; ++i) w.Step(kDt);
        }
    }
};

void BM_CheckAllEnPair(benchmark::State& state) {
    LargestLevel level(false);
    for (auto _ : state) benchmark::DoNotOptimize(level.board->CheckAllEnPair());
    state.counters["tiles"] = level.board->FocusCount();
    state.counters["level"] = MakeCube::CardAmount;
    state.counters["pairs"] = level.board->CheckAllEnPair();
}
BENCHMARK(BM_CheckAllEnPair)->Unit(benchmark::kMicrosecond);

void FrameStep(benchmark::State& state, bool tapped) {
    LargestLevel level(tapped);
    for (auto _ : state) level.board->FrameStep(kDt);
    state.counters["level"] = MakeCube::CardAmount;
    state.counters["focusTiles"] = level.board->FocusCount();
}

void BM_FrameStepInPlay(benchmark::State& state) { FrameStep(state, true); }
BENCHMARK(BM_FrameStepInPlay)->Unit(benchmark::kNanosecond);

void BM_FrameStepBeforeFirstTap(benchmark::State& state) { FrameStep(state, false); }
BENCHMARK(BM_FrameStepBeforeFirstTap)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
