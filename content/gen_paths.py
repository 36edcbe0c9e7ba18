#!/usr/bin/env python3
"""Writes assets/paths/Path_<set>/Path<nnn>.path for every entry of the path table.

Usage: gen_paths.py [--root DIR] [--check]. The hand-made paths (Path_0/Path356, Path_1/Path793) are
left as they are.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pathdefs  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", default=os.path.join(ROOT, "assets", "paths"))
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    written = 0
    stale = []
    for setno in pathdefs.SETS:
        d = os.path.join(args.root, f"Path_{setno}")
        os.makedirs(d, exist_ok=True)
        for number in sorted(pathdefs.BASE):
            if (setno, number) in pathdefs.HAND_MADE:
                continue
            path = os.path.join(d, f"Path{number:03d}.path")
            text = pathdefs.render(setno, number)
            if args.check:
                if not os.path.exists(path) or open(path, encoding="utf-8").read() != text:
                    stale.append(os.path.relpath(path, ROOT))
            else:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
            written += 1
    if stale:
        print("gen_paths: out of date: " + ", ".join(stale))
        sys.exit(1)
    print(f"gen_paths: {written} paths under {os.path.relpath(args.root, ROOT)}")


if __name__ == "__main__":
    main()
