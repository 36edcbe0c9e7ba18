#!/usr/bin/env python3
"""Draws every shape as a contact sheet of small three-quarter views, for judging by eye
whether a shape reads as what it is named.

Usage: preview_shapes.py OUT.png [--side]   (--side looks from the side instead)
"""
import math
import os
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import shapegen  # noqa: E402

CELL = 220


def project(p, yaw, pitch):
    x, y, z = p
    c, s = math.cos(yaw), math.sin(yaw)
    x, z = x * c - z * s, x * s + z * c
    cp, sp = math.cos(pitch), math.sin(pitch)
    y, z = y * cp - z * sp, y * sp + z * cp
    return x, y, z


def draw_shape(shape, yaw, pitch):
    img = Image.new("RGB", (CELL, CELL), (24, 60, 96))
    d = ImageDraw.Draw(img)
    cubes = list(shape.local_positions())
    faces = []
    corners = [(-0.5, -0.5, -0.5), (0.5, -0.5, -0.5), (0.5, 0.5, -0.5), (-0.5, 0.5, -0.5),
               (-0.5, -0.5, 0.5), (0.5, -0.5, 0.5), (0.5, 0.5, 0.5), (-0.5, 0.5, 0.5)]
    quads = [((0, 1, 2, 3), 0.7), ((4, 5, 6, 7), 0.7), ((0, 1, 5, 4), 0.5), ((3, 2, 6, 7), 1.0),
             ((0, 3, 7, 4), 0.85), ((1, 2, 6, 5), 0.85)]
    occupied = set((round(x), round(y), round(z)) for x, y, z in cubes)
    normals = [(0, 0, -1), (0, 0, 1), (0, -1, 0), (0, 1, 0), (-1, 0, 0), (1, 0, 0)]
    for (cx, cy, cz) in cubes:
        for (q, shade), n in zip(quads, normals):
            if (round(cx + n[0]), round(cy + n[1]), round(cz + n[2])) in occupied:
                continue
            pts = [project((cx + corners[i][0], cy + corners[i][1] - 4, cz + corners[i][2]), yaw, pitch) for i in q]
            depth = sum(p[2] for p in pts) / 4
            faces.append((depth, pts, shade))
    faces.sort(key=lambda f: -f[0])
    scale = CELL / 22.0
    for _, pts, shade in faces:
        poly = [(CELL / 2 + p[0] * scale, CELL / 2 - p[1] * scale) for p in pts]
        col = tuple(int(c * shade) for c in (236, 226, 196))
        d.polygon(poly, fill=col, outline=(90, 80, 60))
    d.text((4, 4), f"{shape.number} {shape.name}", fill=(255, 255, 255))
    return img


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "shapes.png"
    side = "--side" in sys.argv
    shapes = shapegen.load_all(os.path.join(HERE, "shapes"))
    cols = 8
    rows = (len(shapes) + cols - 1) // cols
    sheet = Image.new("RGB", (cols * CELL, rows * CELL), (0, 0, 0))
    # The camera of a fresh level looks at a group from its side and a little above.
    yaw, pitch = (math.radians(90), math.radians(-10)) if side else (math.radians(125), math.radians(-30))
    for i, n in enumerate(sorted(shapes)):
        sheet.paste(draw_shape(shapes[n], yaw, pitch), ((i % cols) * CELL, (i // cols) * CELL))
    sheet.save(out)
    print(f"preview_shapes: {out}")


if __name__ == "__main__":
    main()
