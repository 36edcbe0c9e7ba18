#!/usr/bin/env python3
"""Draws one level as the groups stand at a given time, with the loops they travel, for
judging a level by eye (the validator proves the distances; this shows them).

Usage: preview_level.py TABLE ROW OUT.png [--time S]
       TABLE is EC0, ER0, HC0 or HR0; ROW counts from 0.
"""
import math
import os
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
sys.path.insert(0, HERE)
import pathdefs  # noqa: E402
import shapegen  # noqa: E402

W, H = 1000, 720
PALETTE = [(236, 120, 90), (110, 200, 140), (120, 160, 240), (240, 210, 100), (200, 130, 220), (120, 220, 230)]


def records(table):
    path = os.path.join(ROOT, "data", "tables", f"LevelTable{table}.inc")
    return [l.strip()[1:-2] for l in open(path, encoding="utf-8") if l.startswith('"')]


def groups_of(record):
    f = record.split(',')
    wx, wy, wz = int(f[10]), int(f[11]), int(f[12])
    out = []
    p = 19
    while not f[p].startswith('9'):
        g = f[p:p + 19]
        out.append({
            "shape": int(g[2]), "rot": (int(g[6]), int(g[7]), int(g[8])), "scale": int(g[10]) / 10.0,
            "set": ord(g[13][0]) - 97, "path": int(g[13][1:]),
            "speed": (int(g[14]) if int(g[14]) < 500 else 500 - int(g[14])) / 10.0,
            "anchor": ((int(g[15]) - 50 - 11) + (wx - 511), int(g[16]) + wy, (int(g[17]) - 50 - 8) + (wz - 508)),
            "turn": int(g[18]),
        })
        p += 19
    return out


def world_loop(g, lib):
    pts = lib[(g["set"], g["path"])]
    c, s = math.cos(math.radians(g["turn"])), math.sin(math.radians(g["turn"]))
    k = g["scale"]
    ax, ay, az = g["anchor"]
    return [(ax + (x * c + z * s) * k, ay + y * k, az + (-x * s + z * c) * k) for x, y, z in pts]


def at_distance(loop, d):
    seg = [math.dist(loop[i], loop[(i + 1) % len(loop)]) for i in range(len(loop))]
    total = sum(seg)
    d %= total
    for i, l in enumerate(seg):
        if d <= l:
            t = d / l if l else 0.0
            a, b = loop[i], loop[(i + 1) % len(loop)]
            return tuple(p + (q - p) * t for p, q in zip(a, b)), (b[0] - a[0], b[2] - a[2])
        d -= l
    return loop[0], (0.0, 1.0)


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    table, row, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    t = float(sys.argv[sys.argv.index("--time") + 1]) if "--time" in sys.argv else 0.0
    shapes = shapegen.load_all(os.path.join(HERE, "shapes"))
    lib = pathdefs.load_library(os.path.join(ROOT, "assets", "paths"))
    groups = groups_of(records(table)[row])
    mid = [sum(g["anchor"][i] for g in groups) / len(groups) for i in range(3)]
    yaw, pitch = math.radians(30), math.radians(-38)

    def project(p):
        x, y, z = p[0] - mid[0], p[1] - mid[1], p[2] - mid[2]
        c, s = math.cos(yaw), math.sin(yaw)
        x, z = x * c - z * s, x * s + z * c
        cp, sp = math.cos(pitch), math.sin(pitch)
        y, z = y * cp - z * sp, y * sp + z * cp
        return W / 2 + x * 5.2, H / 2 - y * 5.2, z

    img = Image.new("RGB", (W, H), (18, 52, 92))
    d = ImageDraw.Draw(img)
    faces = []
    for gi, g in enumerate(groups):
        loop = world_loop(g, lib)
        if g["speed"]:
            d.line([project(p)[:2] for p in loop + loop[:1]], fill=(70, 110, 150), width=2)
        root, tangent = at_distance(loop, g["speed"] * t)
        heading = 0.0 if pathdefs.fixed_heading(g["path"]) else math.atan2(tangent[0], tangent[1])
        inner = math.radians(g["rot"][1])
        col = PALETTE[gi % len(PALETTE)]
        cells = set(shapes[g["shape"]].local_positions())
        for (x, y, z) in cells:
            a = inner + heading
            wxp = root[0] + x * math.cos(a) + z * math.sin(a)
            wzp = root[2] - x * math.sin(a) + z * math.cos(a)
            for dy, shade in ((0.5, 1.0),):
                cx, cy, cz = wxp, root[1] + y + dy, wzp
                quad = [project((cx - 0.5, cy, cz - 0.5)), project((cx + 0.5, cy, cz - 0.5)),
                        project((cx + 0.5, cy, cz + 0.5)), project((cx - 0.5, cy, cz + 0.5))]
                side = [project((cx - 0.5, cy, cz - 0.5)), project((cx + 0.5, cy, cz - 0.5)),
                        project((cx + 0.5, cy - 1, cz - 0.5)), project((cx - 0.5, cy - 1, cz - 0.5))]
                side2 = [project((cx - 0.5, cy, cz - 0.5)), project((cx - 0.5, cy, cz + 0.5)),
                         project((cx - 0.5, cy - 1, cz + 0.5)), project((cx - 0.5, cy - 1, cz - 0.5))]
                for poly, sh in ((side, 0.55), (side2, 0.75), (quad, shade)):
                    faces.append((sum(p[2] for p in poly) / 4, [p[:2] for p in poly], tuple(int(v * sh) for v in col)))
    faces.sort(key=lambda f: -f[0])
    for _, poly, col in faces:
        d.polygon(poly, fill=col, outline=(30, 30, 40))
    names = ", ".join(f"{shapes[g['shape']].name}{'' if g['speed'] else ' (still)'}" for g in groups)
    d.text((10, 10), f"LevelTable{table} row {row} at {t:.1f} s: {names}", fill=(255, 255, 255))
    img.save(out)
    print(f"preview_level: {out}")


if __name__ == "__main__":
    main()
