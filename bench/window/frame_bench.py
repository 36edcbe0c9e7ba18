#!/usr/bin/env python3
"""Whole-frame times of the game in a window, before and after a change, in the same run.

Runs each given binary in a 1280x720 window on an X display (Xvfb), pinned to the cores
given (taskset) and on all cores, on Easy 5 and Hard 200 reached through the menu, and
reports the median and p99 of the frame times (frame_clock.so: swap to swap, less the frame
loop's own sleep), the median CPU time of a frame over all the process's threads and the
median and p99 of the intervals from swap to swap (what the screen shows; the only figure
that compares where the swap is left to the next frame), the triangles drawn in the level's
opening shot (the game's own `stats` at the start of the measured frames), then the time
until the menu's Play button is on screen (menu_ready).

  frame_bench.py --tools DIR [--cores 0,1] [--runs 3] [--menu-runs 5] [--level "Hard 200"]
                 [--pinned-only] NAME=BINARY ...

DIR holds frame_clock.so and menu_ready (build-bench/bench). DISPLAY must name an X server of
at least 1280x720 with nothing else on it.
"""
import argparse
import json
import os
import statistics
import subprocess
import tempfile

LEVELS = {"Easy 5": (0, 4), "Hard 200": (1, 199)}
SETTLE_S = 5.0   # launch, the menu's hand-over, the level's build and its opening zoom
MEASURE_S = 4.0


def percentile(xs, p):
    xs = sorted(xs)
    k = (len(xs) - 1) * p
    lo = int(k)
    hi = min(lo + 1, len(xs) - 1)
    return xs[lo] + (xs[hi] - xs[lo]) * (k - lo)


def level_frames(binary, tools, cores, diff, level):
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "level.script")
        stats = os.path.join(tmp, "stats.json")
        with open(script, "w") as f:
            f.write("wait 1\nset MenuScript.SelDiff %d\nset MenuScript.SelLevel %d\n"
                    "set MenuScript.SelRandom 0\nscene MainGame_UnderSea\nwait %.1f\nstats %s\nwait %.1f\nquit\n"
                    % (diff, level, SETTLE_S - 1, stats, MEASURE_S + 0.5))
        log = os.path.join(tmp, "frames.txt")
        env = dict(os.environ, MD_FRAME_LOG=log, LD_PRELOAD=os.path.join(tools, "frame_clock.so"))
        cmd = ([] if cores is None else ["taskset", "-c", cores]) + [
            binary, "--screen", "1280x720", "--data-dir", os.path.join(tmp, "data"), "--seed", "7",
            "--script", script]
        subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        frames = []
        with open(log) as f:
            for line in f:
                parts = line.split()
                if parts[1] == "module":
                    continue  # a shader variant built, not a frame
                t, ms, cpu, interval = parts
                if SETTLE_S <= float(t) < SETTLE_S + MEASURE_S:
                    frames.append((float(ms), float(cpu), float(interval)))
        triangles = None
        if os.path.exists(stats):
            with open(stats) as f:
                triangles = json.load(f).get("triangles")
        return frames, triangles


def menu_ready(binary, tools, cores):
    with tempfile.TemporaryDirectory() as tmp:
        cmd = [os.path.join(tools, "menu_ready"), "--"] + ([] if cores is None else ["taskset", "-c", cores]) + [
            binary, "--screen", "1280x720", "--data-dir", os.path.join(tmp, "data")]
        out = subprocess.run(cmd, capture_output=True, text=True, timeout=60).stdout.strip()
        return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tools", required=True)
    ap.add_argument("--cores", default="0,1")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--menu-runs", type=int, default=5)
    ap.add_argument("--level", action="append", choices=sorted(LEVELS), help="only these levels (repeatable)")
    ap.add_argument("--pinned-only", action="store_true", help="leave out the runs on all cores")
    ap.add_argument("binaries", nargs="+")
    a = ap.parse_args()
    bins = [b.split("=", 1) for b in a.binaries]
    pinnings = (a.cores,) if a.pinned_only else (a.cores, None)
    levels = {k: v for k, v in LEVELS.items() if not a.level or k in a.level}
    print("| pinning | level | build | frames | median ms | p99 ms | median CPU ms | interval median ms | interval p99 ms "
          "| triangles, opening shot |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for cores in pinnings:
        for name, (diff, level) in levels.items():
            pooled = {n: [] for n, _ in bins}
            tris = {n: [] for n, _ in bins}
            # Interleaved, so that load from elsewhere on the machine falls on both alike.
            for _ in range(a.runs):
                for n, b in bins:
                    frames, triangles = level_frames(b, a.tools, cores, diff, level)
                    pooled[n] += frames
                    if triangles is not None:
                        tris[n].append(triangles)
            for n, _ in bins:
                xs = [f[0] for f in pooled[n]]
                cpu = [f[1] for f in pooled[n]]
                iv = [f[2] for f in pooled[n]]
                pin = "cores " + cores if cores else "all cores"
                t = "%d" % statistics.median(tris[n]) if tris[n] else "-"
                if xs:
                    print("| %s | %s | %s | %d | %.1f | %.1f | %.1f | %.1f | %.1f | %s |" % (
                        pin, name, n, len(xs), statistics.median(xs), percentile(xs, 0.99), statistics.median(cpu),
                        statistics.median(iv), percentile(iv, 0.99), t), flush=True)
                else:
                    print("| %s | %s | %s | 0 | - | - | - | - | - | %s |" % (pin, name, n, t), flush=True)
    if a.menu_runs <= 0:
        return
    print()
    print("| pinning | build | menu ready, ms after launch (each run) |")
    print("|---|---|---|")
    for cores in pinnings:
        times = {n: [] for n, _ in bins}
        for _ in range(a.menu_runs):
            for n, b in bins:
                times[n].append(menu_ready(b, a.tools, cores))
        for n, _ in bins:
            pin = "cores " + cores if cores else "all cores"
            print("| %s | %s | %s |" % (pin, n, " ".join(times[n])), flush=True)


if __name__ == "__main__":
    main()
