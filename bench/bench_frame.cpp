// What the engine's frame loop and scene queries cost with a level's worth of objects:
// 1000 tile-like objects under one board root, each with two components that do nothing,
// beside a canvas of 300 UI objects. Step runs the whole frame (Start, Update, LateUpdate,
// two GUI passes) on the headless renderer; the queries are a ray over 1000 box colliders,
// the UI's pointer checks and the list of controls a screen reader is offered.
#include "app/UiList.h"
#include "engine/Physics.h"
#include "engine/UI.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class Idle : public engine::Component {};

constexpr int kTiles = 1000;
constexpr int kUiObjects = 300;

// A 10 x 10 x 10 block of unit boxes at integer points, and a canvas with rows of buttons
// on panels; the buttons sit in the top left corner of the screen.
std::unique_ptr<engine::World> MakeLevel() {
    auto w = std::make_unique<engine::World>();
    engine::GameObject* board = w->Create("Board");
    for (int i = 0; i < kTiles; ++i) {
        engine::GameObject* tile = w->Create("Tile", board);
        tile->localPosition = glm::vec3(i % 10, (i / 10) % 10, i / 100);
        tile->AddComponent<Idle>();
        tile->AddComponent<engine::BoxCollider>();
    }
    engine::GameObject* canvas = w->Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* full = canvas->AddComponent<engine::UIRect>();
    full->stretch = true;
    full->size = {0, 0};
    engine::GameObject* panel = nullptr;
    for (int i = 0; i < kUiObjects; ++i) {
        if (i % 10 == 0) {
            panel = engine::MakeUI(*w, canvas, "Panel", {0, 1}, {0, -40.0f * (i / 10)}, {400, 40}, {0, 1});
            continue;
        }
        engine::GameObject* o = engine::MakeUI(*w, panel, "Button", {0, 0.5f}, {40.0f * (i % 10), 0}, {36, 36}, {0, 0.5f});
        if (i % 2) o->AddComponent<engine::Button>();
        o->AddComponent<engine::Text>();
    }
    w->Step(0.02f);  // every component started
    return w;
}

void BM_Step(benchmark::State& state) {
    auto w = MakeLevel();
    for (auto _ : state) w->Step(0.02f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Step)->Unit(benchmark::kMicrosecond);

// A ray down the Z axis through one column of the block: ten boxes in its way.
void BM_Raycast(benchmark::State& state) {
    auto w = MakeLevel();
    engine::Ray ray{glm::vec3(4.0f, 4.0f, -20.0f), glm::vec3(0, 0, 1)};
    for (auto _ : state) {
        engine::RaycastHit hit;
        benchmark::DoNotOptimize(engine::Physics::Raycast(*w, ray, hit));
        benchmark::DoNotOptimize(hit.distance);
    }
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

// A miss and a hit, as the pointer checks of one tap make them.
void BM_UIPointer(benchmark::State& state) {
    auto w = MakeLevel();
    for (auto _ : state) {
        benchmark::DoNotOptimize(w->UIBlocks({640, 360}));
        benchmark::DoNotOptimize(w->ButtonAt({60, 700}));
    }
}
BENCHMARK(BM_UIPointer)->Unit(benchmark::kMicrosecond);

// The browser's look for a screen reader, four times a second: every shown UI element, and
// each pressable one named and checked for being on top.
void BM_ControlsToName(benchmark::State& state) {
    auto w = MakeLevel();
    w->screenSize = {1280, 720};
    // The first range(0) of the canvas's 150 buttons press something and say what (a
    // menu page has about 15).
    int pressable = static_cast<int>(state.range(0));
    w->ForEach([&pressable](engine::GameObject* o) {
        if (auto* b = o->GetComponent<engine::Button>(); b && pressable-- > 0) {
            b->onClick = [] {};
            o->GetComponent<engine::Text>()->text = "Play";
        }
    });
    std::size_t n = 0;
    for (auto _ : state) n = app::ControlsToName(*w).size();
    state.counters["controls"] = static_cast<double>(n);
}
BENCHMARK(BM_ControlsToName)->Arg(15)->Arg(150)->Unit(benchmark::kMicrosecond);

// The keyboard focus's walk over the canvas: what each frame costs while the focus ring shows
// (it follows a page or dialog that replaces its control).
void BM_KeyFocusWalk(benchmark::State& state) {
    auto w = MakeLevel();
    for (auto _ : state) benchmark::DoNotOptimize(w->keyFocus.Walkable(*w).size());
}
BENCHMARK(BM_KeyFocusWalk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
