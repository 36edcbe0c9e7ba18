// What the face looks cost when a theme's faces are first shown with them: one 256-pixel face
// picture (the size of the game's own) marked, strengthened, or both. A theme has 34 faces,
// drawn once each when the group in focus first shows them.
#include "board/FaceLook.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

engine::Picture Face() {
    engine::Picture p;
    p.width = p.height = 256;
    p.rgba.assign(256u * 256u * 4u, 230);
    return p;
}

void BM_StampMark(benchmark::State& state) {
    const engine::Picture plain = Face();
    for (auto _ : state) {
        engine::Picture p = plain;
        facelook::StampMark(p, state.range(0) == 0 ? "Wh" : "o7");
        benchmark::DoNotOptimize(p.rgba.data());
    }
}
BENCHMARK(BM_StampMark)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Strengthen(benchmark::State& state) {
    const engine::Picture plain = Face();
    for (auto _ : state) {
        engine::Picture p = plain;
        facelook::Strengthen(p);
        benchmark::DoNotOptimize(p.rgba.data());
    }
}
BENCHMARK(BM_Strengthen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
