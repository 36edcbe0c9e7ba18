#!/usr/bin/env python3
"""Renders the shape icons "PlayUi/Styles/mjaq_01" … "mjaq_51" from the shape table.

Reads data/tables/ShapeAllTable.inc (one C++ string literal per row, row i = shape i) and
draws each shape as a small isometric stack of cubes, bottom layers in jade and upper
layers towards ivory so that the height reads at a glance. A shape that the table does not
hold yet gets a neutral placeholder icon, so the game always finds a picture; re-run this
after the table changes.
Usage: make_shape_icons.py [--table FILE] [--size N]
"""
import argparse
import os
import sys

from PIL import Image, ImageDraw

sys.dont_write_bytecode = True  # keep compiled copies of the local modules out of the source tree

import artlib as A

ICON_COUNT = 51


def read_table(path):
    """The shape strings of a C++ initialiser: adjacent literals join, a comma ends a row."""
    text = open(path, encoding="utf-8").read()
    rows, cur, i, in_row = [], "", 0, False
    while i < len(text):
        c = text[i]
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = len(text) if i < 0 else i
            continue
        if text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = len(text) if j < 0 else j + 2
            continue
        if c == '"':
            j = i + 1
            lit = []
            while j < len(text) and text[j] != '"':
                if text[j] == "\\" and j + 1 < len(text):
                    lit.append(text[j + 1])
                    j += 2
                    continue
                lit.append(text[j])
                j += 1
            cur += "".join(lit)
            in_row = True
            i = j + 1
            continue
        if c in ",}" and in_row:
            rows.append(cur)
            cur, in_row = "", False
        i += 1
    if in_row:
        rows.append(cur)
    return rows


def parse_shape(s):
    """Tile cells as (column, row, layer), layer 0 lowest."""
    cells = []
    col = row = layer = 0
    for ch in s:
        if ch in "#x":
            cells.append((col, row, layer))
            col += 1
        elif ch == "-":
            col, row = 0, row + 1
        elif ch == "/":
            col, row, layer = 0, 0, layer + 1
        elif ch == "z":
            break
        else:
            col += 1
    return cells


def render(cells, size):
    """An isometric view of unit cubes; returns an RGBA picture of size × size."""
    s = size * A.SS
    img = A.new_layer(s, s)
    if not cells:
        return img.resize((size, size), Image.LANCZOS)
    occupied = set(cells)
    top_layer = max(c[2] for c in cells)

    def project(x, y, z):
        # x along columns, y along rows, z up; unit half-widths are fitted below
        return ((x - y) * 0.866, (x + y) * 0.5 - z * 1.0)

    corners = []
    for x, y, z in cells:
        for dx in (0, 1):
            for dy in (0, 1):
                for dz in (0, 1):
                    corners.append(project(x + dx, y + dy, z + dz))
    minx = min(p[0] for p in corners)
    maxx = max(p[0] for p in corners)
    miny = min(p[1] for p in corners)
    maxy = max(p[1] for p in corners)
    margin = s * 0.08
    k = min((s - 2 * margin) / (maxx - minx), (s - 2 * margin) / (maxy - miny))
    ox = (s - (maxx - minx) * k) / 2 - minx * k
    oy = (s - (maxy - miny) * k) / 2 - miny * k

    def P(x, y, z):
        px, py = project(x, y, z)
        return (ox + px * k, oy + py * k)

    d = ImageDraw.Draw(img)
    edge = (40, 52, 48, 255)
    lw = max(1, int(k * 0.07))
    # far to near: low layers first, then by distance from the viewer
    for x, y, z in sorted(cells, key=lambda c: (c[2], c[0] + c[1], c[0])):
        t = z / top_layer if top_layer else 1.0
        base = A.mix(A.JADE, A.IVORY, 0.25 + 0.75 * t)
        top = A.shade(base, 1.12)
        left = A.shade(base, 0.82)
        right = A.shade(base, 0.66)
        if (x, y, z + 1) not in occupied:
            d.polygon([P(x, y, z + 1), P(x + 1, y, z + 1), P(x + 1, y + 1, z + 1), P(x, y + 1, z + 1)],
                      fill=A.rgba(top), outline=edge, width=lw)
        if (x, y + 1, z) not in occupied:
            d.polygon([P(x, y + 1, z + 1), P(x + 1, y + 1, z + 1), P(x + 1, y + 1, z), P(x, y + 1, z)],
                      fill=A.rgba(left), outline=edge, width=lw)
        if (x + 1, y, z) not in occupied:
            d.polygon([P(x + 1, y, z + 1), P(x + 1, y + 1, z + 1), P(x + 1, y + 1, z), P(x + 1, y, z)],
                      fill=A.rgba(right), outline=edge, width=lw)
    shadow = A.drop_shadow(img, offset=(0, int(s * 0.02)), blur=s * 0.015, opacity=0.5)
    img = A.composite(shadow, img)
    return img.resize((size, size), Image.LANCZOS)


def placeholder(size):
    """A small pyramid, for a shape the table does not hold yet."""
    cells = [(x, y, 0) for x in range(3) for y in range(3)] + [(1, 1, 1)]
    return render(cells, size)


def main():
    ap = argparse.ArgumentParser()
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("--table", default=os.path.join(here, "..", "..", "data", "tables", "ShapeAllTable.inc"))
    ap.add_argument("--size", type=int, default=160)
    args = ap.parse_args()
    rows = read_table(args.table) if os.path.exists(args.table) else []
    missing = []
    for sid in range(1, ICON_COUNT + 1):
        cells = parse_shape(rows[sid]) if sid < len(rows) else []
        if not cells:
            missing.append(sid)
            img = placeholder(args.size)
        else:
            img = render(cells, args.size)
        A.save_png(img, "PlayUi/Styles/mjaq_%02d" % sid)
    print("shape icons: %d from the table, %d placeholders" % (ICON_COUNT - len(missing), len(missing)))
    if missing:
        print("  placeholders for shapes: " + " ".join(str(m) for m in missing))
    return 0


if __name__ == "__main__":
    sys.exit(main())
