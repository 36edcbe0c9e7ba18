// What the input latch costs a frame: with nothing plugged in but the keyboard and mouse (the
// normal case), and with a game controller whose stick is held over and a button down.
#include "engine/Input.h"

#include <benchmark/benchmark.h>

namespace {

void BM_InputFrameNoController(benchmark::State& state) {
    engine::Input in;
    in.SetKey("Left Shift", true);
    in.SetPointer({640, 360});
    for (auto _ : state) {
        in.MovePointer({641, 361});
        in.BeginFrame(1.0f / 60);
        benchmark::DoNotOptimize(in.GetKeyDown("Tab"));
    }
}
BENCHMARK(BM_InputFrameNoController);

void BM_InputFrameWithController(benchmark::State& state) {
    engine::Input in;
    in.SetKey("Left Shift", true);
    in.SetPadAxis(0, engine::PadAxis::LeftX, 0.9f);
    in.SetPadAxis(0, engine::PadAxis::RightY, 0.6f);
    in.SetPadButton(0, engine::PadButton::A, true);
    for (auto _ : state) {
        in.BeginFrame(1.0f / 60);
        benchmark::DoNotOptimize(in.GetAxis("Orbit Y"));
    }
}
BENCHMARK(BM_InputFrameWithController);

}  // namespace

BENCHMARK_MAIN();
