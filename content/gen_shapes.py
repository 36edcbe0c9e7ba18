#!/usr/bin/env python3
"""Writes data/tables/ShapeAllTable.inc and content/shapes/list.txt from content/shapes/*.txt.

Fails, writing nothing, when a shape breaks the table's rules: 52 shapes numbered 0-51; every
shape but 0 is 13 x 13 with 3 to 9 layers and an even tile count between the smallest
(shape 33) and the largest (shape 18); shape 27 and only it has an open top layer.
Usage: gen_shapes.py [--preview] [--check]
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import shapegen  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, ".."))
FEWEST, MOST = 33, 18


def problems(shapes):
    out = []
    if sorted(shapes) != list(range(52)):
        out.append(f"shapes {sorted(set(range(52)) - set(shapes))} are missing")
        return out
    lo, hi = shapes[FEWEST].count, shapes[MOST].count
    for n, s in shapes.items():
        if n == 0:
            continue
        if (s.cols, s.rows) != (13, 13) or not 3 <= s.layers <= 9:
            out.append(f"shape {n}: {s.cols}x{s.rows} with {s.layers} layers")
        if s.count % 2:
            out.append(f"shape {n}: odd tile count {s.count}")
        if n not in (FEWEST, MOST) and not lo < s.count < hi:
            out.append(f"shape {n}: {s.count} tiles, outside {lo}..{hi} (exclusive)")
        if s.open_top != (n == 27):
            out.append(f"shape {n}: open top {s.open_top}")
        if not shapegen.clears_without_faces(s.cells):
            out.append(f"shape {n}: cannot be cleared under the free-tile rule")
    return out


def render(shapes):
    lines = ["// The shape table, one shape per row: written by content/gen_shapes.py from",
             "// content/shapes/*.txt; do not edit by hand."]
    for n in range(52):
        s = shapes[n]
        lines.append(f"// {n}: {s.name} ({s.count} tiles, {s.layers} layer{'' if s.layers == 1 else 's'})")
        lines.append(f"\"{s.row_string()}\",")
    return "\n".join(lines) + "\n"


def names(shapes):
    return "".join(f"{n:02d} {shapes[n].name}\n" for n in range(52))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--preview", action="store_true")
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    shapes = shapegen.load_all(os.path.join(HERE, "shapes"))
    bad = problems(shapes)
    if bad:
        for b in bad:
            print("gen_shapes: " + b)
        sys.exit(1)
    if args.preview:
        for n in range(52):
            print(shapegen.preview(shapes[n]))
    outputs = {os.path.join(ROOT, "data", "tables", "ShapeAllTable.inc"): render(shapes),
               os.path.join(HERE, "shapes", "list.txt"): names(shapes)}
    stale = []
    for path, text in outputs.items():
        if args.check:
            if not os.path.exists(path) or open(path, encoding="utf-8").read() != text:
                stale.append(os.path.relpath(path, ROOT))
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if stale:
        print("gen_shapes: out of date: " + ", ".join(stale))
        sys.exit(1)
    print(f"gen_shapes: 52 shapes, {sum(s.count for s in shapes.values())} tiles in all")


if __name__ == "__main__":
    main()
