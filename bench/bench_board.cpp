// What a level build costs: the largest built-in size (6 groups of 162 tiles, 972 tiles),
// emptying the board grid included, against one plain fill of the three grid arrays timed
// in the same iterations. The counters give both times and their ratio (goal: at most 1.5).
#include "app/BoardResources.h"
#include "app/BoardScene.h"
#include "board/MakeCube.h"
#include "engine/BezierPath.h"
#include "engine/World.h"
#include "state/CrossScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

namespace {

// Two 81-tile discs: 162 tiles in a 13 x 13 box.
std::string Shape162() {
    std::string layer;
    for (int r = 0; r < 13; ++r) {
        for (int c = 0; c < 13; ++c) layer += (r - 6) * (r - 6) + (c - 6) * (c - 6) <= 25 ? '#' : '.';
        layer += r < 12 ? '-' : '/';
    }
    return layer + layer + "z";
}

std::string Field(int v) {
    std::string s = std::to_string(v);
    return std::string(s.size() < 3 ? 3 - s.size() : 0, '0') + s;
}

// Six groups side by side along Z, each on path a356 like the first easy level.
std::string Record972() {
    std::string s = "000,005,004,000,002,001,001,002,000,000,570,000,300,a000,500,000,002,001,000,";
    for (int g = 0; g < 6; ++g) {
        for (int v : {0, 0, 52, 120, 20, 60 + 25 * g, 0, 0, 0, 10 + g, 70, 70, 70}) s += Field(v) + ",";
        s += "a356,020,100,011," + Field(60 + 25 * g) + ",000,";
    }
    return s + "999,000,000,000,000,000,000,000,000,070,000,000,000,a000,000,000,000,000,000,";
}

struct Scene {
    Scene() {
        ResetCrossSceneState();
        w.log.SetSink([](const std::string&) {});
        RegisterBoardResources(w);
        w.resources.RegisterPrefab("Paths/Path_0/Path356", [](engine::World& world) {
            auto* o = world.Create("Path356");
            o->AddComponent<engine::BezierPath>()->SetAnchors({{2, 0, 0}, {0, 0, 1.2f}, {-2, 0, 0}, {0, 0, -1.2f}}, true);
            return o;
        });
        board = BuildBoardSceneObjects(w);
        w.Step(1.0f / 60.0f);
        board->GetShapeBuffers(0, 0);
        board->ShapeBuffersTemps[52] = Shape162();
        board->CreateSpaceMaterial();
    }
    engine::World w;
    MakeCube* board = nullptr;
};

using Clock = std::chrono::steady_clock;

// What clearing every cell of the board's grid would cost (one int a cell), for comparison
// with a build that clears only the cells it wrote.
void FillGrid(MakeCube&) {
    static std::vector<int> cells(static_cast<std::size_t>(Board::kSizeX) * Board::kSizeY * Board::kSizeZ, 1);
    std::fill(cells.begin(), cells.end(), 0);
}
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void BM_BuildLevel972(benchmark::State& state) {
    double fillTotal = 0, buildTotal = 0;
    long tiles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        MakeCube& b = *scene->board;
        // The grid starts as untouched zero pages. The reference fill runs on another board
        // whose pages are already the process's, so it is the cost of a fill and not of the
        // system handing out pages; the build meets fresh pages, as it does in the game.
        auto reference = std::make_unique<Scene>();
        FillGrid(*reference->board);
        state.ResumeTiming();

        auto t0 = Clock::now();
        FillGrid(*reference->board);
        benchmark::ClobberMemory();
        auto t1 = Clock::now();
        b.InitCubeValue();
        MakeCube::CardAmount = 0;
        b.LevelBuffersTemps = Record972();
        b.BuildSelectedLevel(0, false);
        benchmark::ClobberMemory();
        auto t2 = Clock::now();

        fillTotal += Seconds(t0, t1);
        buildTotal += Seconds(t1, t2);
        tiles = MakeCube::CardAmount;
        state.SetIterationTime(Seconds(t1, t2));

        state.PauseTiming();
        scene.reset();
        reference.reset();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["tiles"] = static_cast<double>(tiles);
    state.counters["build_ms"] = buildTotal / n * 1e3;
    state.counters["fill3_ms"] = fillTotal / n * 1e3;
    state.counters["ratio"] = fillTotal > 0 ? buildTotal / fillTotal : 0.0;
}
BENCHMARK(BM_BuildLevel972)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The dry walk every build now makes first, to refuse groups that share a cell; the
// saved-games list makes the same walk once per saved slot.
void BM_LevelLayout972(benchmark::State& state) {
    Scene scene;
    scene.board->LevelBuffersTemps = Record972();
    int tiles = 0;
    for (auto _ : state) {
        const LevelReader::Layout layout = scene.board->ReadLayout(0);
        tiles = 0;
        for (int n : layout.groupTiles) tiles += n;
        benchmark::DoNotOptimize(tiles);
    }
    state.counters["tiles"] = tiles;
}
BENCHMARK(BM_LevelLayout972)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
