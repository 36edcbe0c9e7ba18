#!/usr/bin/env python3
"""Turns content/levels.plan into the four level tables of data/tables/.

Every group is laid out in the world so that it can never touch another one: the whole loop
a group sweeps (its path, placed, turned and scaled as the record says, widened by the
group's bounding sphere) keeps clear of every other group's loop. That holds whatever the
player does, since tapping a group stops it wherever it is and the Tab key sets them all
going again from where they stand. Groups stay within reach of the camera: within REACH of
the level's middle and between heights LOW and HIGH.

Usage: gen_levels.py [--check] (with --check nothing is written; the tables are compared
with what is on disk).
"""
import argparse
import math
import os
import random
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import pathdefs  # noqa: E402
import shapegen  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, ".."))
TABLES = os.path.join(ROOT, "data", "tables")

REACH = 80.0      # horizontal distance of a group from the level's middle
LOW, HIGH = 1.0, 60.0
MARGIN = 1.5      # clearance kept between two groups' spheres, in world units

# Shapes with a nose: the turn about Y (degrees) that points it along +Z, the way a group
# on a path with a free heading travels.
NOSE = {1: 0, 4: 0, 5: 0, 8: 0, 12: 0, 15: 0, 21: 0, 22: 0, 23: 0, 37: 0, 41: 0, 49: 0, 51: 0,
        6: 90, 24: 90, 42: 90}
UNUSED_SHAPES = {0, 20}

LETTERS = "abc"


class Group:
    def __init__(self, shape):
        self.shape = shape        # shape number
        self.setno = 0
        self.path = 90
        self.scale = 1.0          # path scale (x 0.1 in the record)
        self.turn = 0             # path turn about Y, degrees
        self.anchor = (0, 0, 0)   # world position of the path's carrier (integers)
        self.speed = 0.0
        self.rotx = 0
        self.roty = 0
        self.colour = 1
        self.grid = (20, 0, 0)    # board-grid offsets X, Y, Z (already minus 50 for X and Z)


class Layout:
    """Shapes, paths and the geometry the generator reasons with."""

    def __init__(self, shapes, paths):
        self.shapes = shapes
        self.paths = paths
        self.radius = {n: shapegen.bounding_radius(s) for n, s in shapes.items()}
        self.count = {n: s.count for n, s in shapes.items()}
        usable = sorted(n for n in shapes if n not in UNUSED_SHAPES)
        score = {}
        for n in usable:
            s = shapes[n]
            free = len(shapegen.free_cells(s.cells))
            # Bigger is harder, and so is a stack in which few tiles are free at the start.
            score[n] = s.count * (1.6 - free / s.count) + 4 * s.layers
        order = sorted(usable, key=lambda n: (score[n], n))
        self.rank = {n: i / (len(order) - 1) for i, n in enumerate(order)}
        self.usable = usable

    def local(self, setno, number):
        return self.paths[(setno, number)]

    def extent(self, setno, number, scale):
        """Horizontal reach from the carrier, and the lowest and highest rise, in world units."""
        pts = self.local(setno, number)
        h = max(math.hypot(p[0], p[2]) for p in pts) * scale
        return h, min(p[1] for p in pts) * scale, max(p[1] for p in pts) * scale

    def world_loop(self, g, step=4):
        pts = self.local(g.setno, g.path)
        if g.speed == 0:
            pts = pts[:1]
        else:
            pts = pts[::step]
        c, s = math.cos(math.radians(g.turn)), math.sin(math.radians(g.turn))
        out = []
        for (x, y, z) in pts:
            x, y, z = x * g.scale, y * g.scale, z * g.scale
            out.append((g.anchor[0] + x * c + z * s, g.anchor[1] + y, g.anchor[2] - x * s + z * c))
        return out

    def clear(self, a, b):
        """True when groups a and b can never meet, wherever either stands on its loop."""
        need = self.radius[a.shape] + self.radius[b.shape] + MARGIN
        la, lb = self.world_loop(a), self.world_loop(b)
        ca = _centre(la)
        cb = _centre(lb)
        ra = max(_dist(p, ca) for p in la)
        rb = max(_dist(p, cb) for p in lb)
        if _dist(ca, cb) - ra - rb >= need + 1.0:
            return True
        # The loops are sampled every few path vertices; allow for the chord between samples.
        la, lb = self.world_loop(a, 1), self.world_loop(b, 1)
        best = min(_dist(p, q) for p in la[::2] for q in lb[::2])
        return best >= need + 0.5

    def reachable(self, groups):
        mid = _centre([g.anchor for g in groups])
        for g in groups:
            for p in self.world_loop(g):
                if math.hypot(p[0] - mid[0], p[2] - mid[2]) > REACH or not (LOW <= p[1] <= HIGH):
                    return False
        return True


def _centre(pts):
    n = len(pts)
    return tuple(sum(p[i] for p in pts) / n for i in range(3))


def _dist(a, b):
    return math.sqrt(sum((x - y) ** 2 for x, y in zip(a, b)))


def lerp(a, b, t):
    return a + (b - a) * t


def parse_range(v):
    lo, _, hi = v.partition('-')
    return float(lo), float(hi or lo)


class Generator:
    def __init__(self, layout, seed):
        self.L = layout
        self.seed = seed

    # Shape choice: n shapes near a difficulty and adding up to about a tile total.
    def pick_shapes(self, rng, n, total, hard, same=False):
        window = [s for s in self.L.usable if abs(self.L.rank[s] - hard) <= 0.22]
        if len(window) < 4:
            window = sorted(self.L.usable, key=lambda s: abs(self.L.rank[s] - hard))[:6]
        best = None
        for _ in range(300):
            if same:
                pick = [rng.choice(window)] * n
            else:
                pick = [rng.choice(window) for _ in range(n)]
                if n <= len(window) and len(set(pick)) < min(n, 3):
                    continue
            t = sum(self.L.count[s] for s in pick)
            cost = abs(t - total) + rng.random()
            if best is None or cost < best[0]:
                best = (cost, pick)
        pick = best[1]
        rng.shuffle(pick)
        return pick

    def heading(self, rng, g, fixed):
        nose = NOSE.get(g.shape)
        if fixed or nose is None:
            return rng.choice([0, 45, 90, 135, 180, 225, 270, 315]) if nose is None else rng.choice([0, 90, 180, 270]) + nose
        return (nose + (180 if g.speed < 0 else 0)) % 360

    def movers(self, rng, n, share):
        k = max(0, min(n, int(round(share * n))))
        flags = [True] * k + [False] * (n - k)
        rng.shuffle(flags)
        return flags

    def set_speed(self, rng, g, speed_range, moving):
        if not moving:
            g.speed = 0.0
            return
        v = round(rng.uniform(*speed_range), 1)
        v = max(0.5, v)
        g.speed = v if rng.random() < 0.55 else -v

    # Families. Each returns the groups with shape, path, scale, speed and anchor set, or
    # None when its layout does not fit.
    def family(self, name, rng, shapes, p):
        n = len(shapes)
        groups = [Group(s) for s in shapes]
        moving = self.movers(rng, n, p["moving"])
        if name == "garden":
            # Mostly still: at least half of the groups rest at their berths.
            k = sum(moving)
            limit = max(1, n // 2) if n > 1 else 1
            while k > limit:
                i = moving.index(True)
                moving[i] = False
                k -= 1
            if k == 0:
                moving[rng.randrange(n)] = True
            setno = rng.choice([0, 1])
            for g, m in zip(groups, moving):
                g.setno = setno
                self.set_speed(rng, g, p["speed"], m)
                g.path = rng.choice([101, 102, 105, 109, 191, 192, 195]) if m else 90
                g.scale = rng.uniform(2.5, 4.0) if m else 3.0
            return self.ring(rng, groups)
        if name == "twins":
            setno = 0
            path = rng.choice([101, 102, 104, 105, 106, 103])
            scale = rng.uniform(3.0, 5.0)
            v = round(max(0.6, rng.uniform(*p["speed"])), 1)
            for i, g in enumerate(groups):
                g.setno, g.path, g.scale = setno, path, scale
                g.speed = v if i % 2 == 0 else -v
            return self.ring(rng, groups, same_turn=True)
        if name == "duo":
            setno = rng.choice([0, 1])
            for g, m in zip(groups, moving):
                g.setno = setno
                self.set_speed(rng, g, p["speed"], m or True)
                g.path = rng.choice([101, 102, 103, 104, 105, 106, 107, 108, 110, 191, 192, 193, 196])
                g.scale = rng.uniform(2.5, 5.0)
            return self.ring(rng, groups)
        if name == "ring":
            setno = rng.choice([0, 1, 2])
            for g, m in zip(groups, moving):
                g.setno = setno
                self.set_speed(rng, g, p["speed"], m)
                g.path = rng.choice([101, 102, 103, 104, 105, 106, 107, 108, 110, 111, 191, 192, 193, 194, 195, 196, 198]) if m else 90
                g.scale = rng.uniform(2.0, 4.5)
            return self.ring(rng, groups)
        if name == "tiers":
            setno = 2
            for i, g in enumerate(groups):
                g.setno = setno
                self.set_speed(rng, g, p["speed"], moving[i] or i == 0)
                g.path = rng.choice([197, 198, 104, 111, 194]) if g.speed else 90
                g.scale = rng.uniform(2.5, 4.0)
            return self.ring(rng, groups, tiers=True)
        if name == "parade":
            setno = 1
            for i, g in enumerate(groups):
                g.setno = setno
                self.set_speed(rng, g, p["speed"], moving[i] or i < 2)
                g.path = rng.choice([103, 193, 102, 192]) if g.speed else 90
                g.scale = rng.uniform(3.0, 4.5)
            return self.parade(rng, groups)
        if name == "orbit":
            return self.orbit(rng, groups, p)
        raise ValueError(f"unknown family {name}")

    def finish_turns(self, rng, groups, same_turn=False):
        base = rng.randrange(0, 360, 5)
        for g in groups:
            g.turn = base if same_turn else rng.randrange(0, 360, 5)
            if g.speed == 0:
                g.turn = 0

    def ring(self, rng, groups, same_turn=False, tiers=False):
        n = len(groups)
        self.finish_turns(rng, groups, same_turn)
        reach = []
        for g in groups:
            h, lo, hi = self.L.extent(g.setno, g.path, g.scale) if g.speed else (0.0, 0.0, 0.0)
            reach.append(h + self.L.radius[g.shape])
        phase = rng.uniform(0, 2 * math.pi)
        base_y = rng.randint(6, 14)
        for attempt in range(12):
            if n == 1:
                d = 0.0
            else:
                need = max(reach[i] + reach[(i + 1) % n] for i in range(n)) + MARGIN + 1.0
                if tiers:
                    need *= 0.8
                d = need / (2 * math.sin(math.pi / n)) * (1 + 0.08 * attempt)
            for i, g in enumerate(groups):
                a = phase + 2 * math.pi * i / n
                y = base_y + (18 if tiers and i % 2 else 0) + rng.randint(-2, 2)
                g.anchor = (int(round(d * math.cos(a))), max(2, y), int(round(d * math.sin(a))))
            if self.fits(groups):
                return groups
            # Shrink the loops a little and try again.
            for g in groups:
                g.scale = max(1.5, g.scale * 0.9)
            reach = [(self.L.extent(g.setno, g.path, g.scale)[0] if g.speed else 0.0) + self.L.radius[g.shape] for g in groups]
        return None

    def parade(self, rng, groups):
        n = len(groups)
        turn = rng.randrange(0, 180, 5)
        for g in groups:
            g.turn = turn if g.speed else 0
        rows = 2
        per_row = (n + 1) // 2
        width = max((self.L.extent(g.setno, g.path, g.scale)[0] if g.speed else 0.0) + self.L.radius[g.shape] for g in groups)
        c, s = math.cos(math.radians(turn)), math.sin(math.radians(turn))
        for attempt in range(12):
            along = 2 * width + MARGIN + 1 + 3 * attempt
            across = 2 * max(self.L.radius[g.shape] + 1.2 * 4.5 for g in groups) + MARGIN + 2 * attempt
            for i, g in enumerate(groups):
                r, k = i % rows, i // rows
                u = (k - (per_row - 1) / 2) * along
                w = (r - 0.5) * across
                # u runs along the tracks (the path's x), w across them.
                x, z = u * c + w * s, -u * s + w * c
                g.anchor = (int(round(x)), 8 + 3 * r + rng.randint(0, 3), int(round(z)))
            if self.fits(groups):
                return groups
        return None

    def orbit(self, rng, groups, p):
        n = len(groups)
        order = sorted(range(n), key=lambda i: -self.L.radius[groups[i].shape])
        centre = groups[order[0]]
        centre.setno, centre.path, centre.speed = 0, 90, 0.0
        centre.anchor = (0, rng.randint(8, 12), 0)
        slots = [(26, 0), (26, 22), (48, 0), (48, 22)]
        rng.shuffle(slots)
        slots.sort(key=lambda s: s[0])
        others = order[1:]
        outside = 0
        for k, i in enumerate(others):
            g = groups[i]
            g.setno = 0
            if k < len(slots):
                radius, dy = slots[k]
                g.path = rng.choice([112, 113, 199])
                g.scale = radius / 4.0
                v = round(max(0.8, rng.uniform(*p["speed"])), 1)
                g.speed = v if rng.random() < 0.5 else -v
                g.turn = rng.randrange(0, 360, 5)
                g.anchor = (0, centre.anchor[1] + dy, 0)
            else:
                a = rng.uniform(0, 2 * math.pi) + outside * math.pi
                g.path, g.speed, g.scale, g.turn = 90, 0.0, 3.0, 0
                g.anchor = (int(round(72 * math.cos(a))), centre.anchor[1] + 6, int(round(72 * math.sin(a))))
                outside += 1
        if self.fits(groups):
            return groups
        return None

    def fits(self, groups):
        for i in range(len(groups)):
            for j in range(i + 1, len(groups)):
                if not self.L.clear(groups[i], groups[j]):
                    return False
        return self.L.reachable(groups)

    # Everything that does not move the groups in the world: turns, colours, grid boxes.
    def dress(self, rng, groups, letter):
        colours = rng.sample(range(1, 79), len(groups))
        slots = rng.sample(range(6), len(groups))
        for g, colour, slot in zip(groups, colours, slots):
            g.colour = colour
            fixed = pathdefs.fixed_heading(g.path)
            g.roty = self.heading(rng, g, fixed or g.speed == 0)
            if g.shape in NOSE and rng.random() < 0.12:
                tilt = rng.choice([3, 5, 357, 355])
                if posy_safe(self.L.shapes[g.shape], tilt, g.roty):
                    g.rotx = tilt
            layers = self.L.shapes[g.shape].layers
            g.grid = (20 + 20 * slot + rng.randint(0, 5), rng.randint(0, min(35, 40 - layers)), rng.randint(0, 130))

    def make(self, rng, p):
        n = p["groups"]
        fams = p["family"]
        for attempt in range(40):
            fam = fams[(p["index"] + attempt) % len(fams)]
            if fam == "orbit" and n < 3:
                continue
            if "shapes" in p:
                shapes = list(p["shapes"])
            else:
                shapes = self.pick_shapes(rng, n, p["tiles"], p["hard"], same=(fam == "twins"))
            groups = self.family(fam, rng, shapes, p)
            if groups:
                letter = LETTERS[groups[0].setno]
                for g in groups:
                    g.setno = groups[0].setno
                self.dress(rng, groups, letter)
                try:
                    encode(groups, letter, {"f4": "002", "f14": "500", "f13": "a000", "wx": 500, "wy": 0,
                                            "wz": 500, "cx": 130, "cz": 120})
                except ValueError:
                    continue
                return fam, groups
        raise RuntimeError(f"no layout fits {p}")


def posy_safe(shape, rotx, roty):
    """No tile of the group starts at height -0.4 or lower, whichever way the turns compose."""
    a = math.radians(rotx)
    b = math.radians(roty)
    for (x, y, z) in shape.local_positions():
        # Turn about Y first, then X; and X first, then Y (height is unchanged by Y).
        zy = -x * math.sin(b) + z * math.cos(b)
        for zz in (z, zy):
            h = y * math.cos(a) - zz * math.sin(a)
            h2 = y * math.cos(a) + zz * math.sin(a)
            if min(h, h2) <= -0.39:
                return False
    return True


def encode(groups, letter, header_variant):
    xs = [g.anchor[0] for g in groups]
    zs = [g.anchor[2] for g in groups]
    mid_x = int(round((min(xs) + max(xs)) / 2))
    mid_z = int(round((min(zs) + max(zs)) / 2))
    wy = min(min(g.anchor[1] for g in groups), header_variant["wy"])
    # World anchor of the level; group anchors are stored around 130 (X) and 120 (Z).
    wx = header_variant["wx"]
    wz = header_variant["wz"]
    f = ["000", "005", "004", "000", header_variant["f4"], "001", "001", "002", "000", "000",
         f"{wx:03d}", f"{wy:03d}", f"{wz:03d}", header_variant["f13"], header_variant["f14"],
         "000", "002", "001", "000"]
    for i, g in enumerate(groups):
        # Stored anchor: world = stored + world offset - 572 (X), - 566 (Z).
        sx = g.anchor[0] - mid_x + header_variant["cx"]
        sz = g.anchor[2] - mid_z + header_variant["cz"]
        sy = g.anchor[1] - wy
        if not (30 <= sx <= 210 and 38 <= sz <= 200 and 0 <= sy <= 38):
            raise ValueError(f"anchor of group {i} cannot be stored: {sx}, {sy}, {sz}")
        speed = int(round(abs(g.speed) * 10))
        speed_field = 0 if speed == 0 else (speed if g.speed > 0 else 500 + speed)
        scale = max(1, min(180, int(round(g.scale * 10))))
        vals = [0, 100 * (i % 10), g.shape, g.grid[0] + 50, g.grid[1], g.grid[2] + 50,
                g.rotx, g.roty, 0, g.colour, scale, scale, scale, None, speed_field,
                sx, sy, sz, g.turn]
        for k, v in enumerate(vals):
            if k == 13:
                f.append(f"{letter}{g.path:03d}")
            else:
                if not (0 <= v <= 999):
                    raise ValueError(f"field {k} of group {i} out of range: {v}")
                f.append(f"{v:03d}")
    f += ["999", "000", "000", "000", "000", "000", "000", "000", "000", "070", "000", "000", "000",
          f"{letter}000", "000", "000", "000", "000", "000"]
    return ",".join(f) + ","


def parse_plan(path):
    seed = 0
    tables = []
    cur = None
    with open(path, encoding="utf-8") as fh:
        for lineno, raw in enumerate(fh, 1):
            line = raw.split('#', 1)[0].strip()
            if not line:
                continue
            words = line.split()
            where = f"{path}:{lineno}"
            if words[0] == "seed":
                seed = int(words[1])
            elif words[0] == "table":
                cur = {"name": words[1], "kind": words[2], "items": []}
                tables.append(cur)
            elif words[0] == "row" and len(words) >= 3 and words[2] == "telling":
                cur["items"].append(("telling", int(words[1]), words[3]))
            elif words[0] in ("row", "rows", "pick"):
                if words[0] == "pick":
                    span = int(words[1])
                else:
                    a, _, b = words[1].partition('-')
                    span = (int(a), int(b or a))
                opts = {}
                for w in words[2:]:
                    k, _, v = w.partition('=')
                    opts[k] = v
                cur["items"].append((words[0], span, opts, where))
            elif words[0] == "copy":
                a, _, b = words[1].partition('-')
                cur["items"].append(("copy", (int(a), int(b or a)), int(words[3])))
            else:
                raise SystemExit(f"{where}: cannot read '{line}'")
    return seed, tables


def params(opts, t, index):
    p = {"groups": int(opts["groups"]), "family": opts["family"].split(','), "index": index}
    if "shapes" in opts:
        p["shapes"] = [int(s) for s in opts["shapes"].split(',')]
    else:
        lo, hi = parse_range(opts["tiles"])
        p["tiles"] = lerp(lo, hi, t)
        lo, hi = parse_range(opts["hard"])
        p["hard"] = lerp(lo, hi, t)
    lo, hi = parse_range(opts["moving"])
    p["moving"] = lerp(lo, hi, t)
    lo, hi = parse_range(opts["speed"])
    s = lerp(lo, hi, t)
    p["speed"] = (max(0.5, s * 0.75), s * 1.1)
    return p


def header_variants(total, rng):
    """The header fields the game carries but does not read, spread as the tables have them."""
    f4 = ["002"] * total
    for i in rng.sample(range(total), 22):
        f4[i] = "001"
    f14 = ["500"] * total
    for i in rng.sample(range(total), 15):
        f14[i] = rng.choice(["300", "465", "480", "520", "560", "580"])
    return f4, f14


def generate(plan_path):
    shapes = shapegen.load_all(os.path.join(HERE, "shapes"))
    paths = pathdefs.load_library(os.path.join(ROOT, "assets", "paths"))
    layout = Layout(shapes, paths)
    seed, tables = parse_plan(plan_path)
    gen = Generator(layout, seed)
    out = {}
    stats = []
    # Records made by hand are counted among the header variants too.
    total_generated = 0
    for t in tables:
        for item in t["items"]:
            if item[0] in ("row", "rows"):
                total_generated += item[1][1] - item[1][0] + 1
            elif item[0] == "pick":
                total_generated += item[1]
    vrng = random.Random(seed * 7 + 1)
    f4s, f14s = header_variants(total_generated, vrng)
    vi = 0
    odd13 = {"c": "c020", "a": "a010"}
    for t in tables:
        rows = {}
        rng = random.Random(f"{seed}:{t['name']}")
        picks = []
        for item in t["items"]:
            if item[0] == "telling":
                rows[item[1]] = ("telling", item[2])
            elif item[0] in ("row", "rows"):
                a, b = item[1]
                for r in range(a, b + 1):
                    tt = 0.0 if a == b else (r - a) / (b - a)
                    picks.append((r, params(item[2], tt, r)))
            elif item[0] == "pick":
                for k in range(item[1]):
                    picks.append((None, params(item[2], rng.random(), k), ))
        if t["kind"] == "random":
            rng.shuffle(picks)
            free_rows = [r for r in range(len(picks) + len(rows)) if r not in rows]
            picks = [(r, p) for r, (_, p) in zip(free_rows, picks)]
            copies = [it for it in t["items"] if it[0] == "copy"]
            for _, span, src in copies:
                # The row that is repeated keeps the most groups, so the repeats count among them.
                most = max(p["groups"] for _, p in picks)
                if dict(picks)[src]["groups"] != most:
                    j = next(k for k, (r, p) in enumerate(picks) if p["groups"] == most and r != src)
                    k = next(k for k, (r, p) in enumerate(picks) if r == src)
                    picks[j], picks[k] = (picks[j][0], picks[k][1]), (picks[k][0], picks[j][1])
        for r, p in sorted(picks, key=lambda x: x[0]):
            lrng = random.Random(f"{seed}:{t['name']}:{r}")
            fam, groups = gen.make(lrng, p)
            letter = LETTERS[groups[0].setno]
            f13 = f"{letter}000"
            if vi in (101, 377) and letter in odd13:
                f13 = odd13[letter]
            variant = {"f4": f4s[vi], "f14": f14s[vi], "f13": f13,
                       "wx": lrng.randint(430, 640), "wy": lrng.randint(0, 6), "wz": lrng.randint(300, 540),
                       "cx": 130, "cz": 120}
            vi += 1
            rec = encode(groups, letter, variant)
            rows[r] = (fam, rec)
            stats.append((t["name"], r, fam, len(groups), sum(layout.count[g.shape] for g in groups),
                          sum(1 for g in groups if g.speed)))
        for item in t["items"]:
            if item[0] == "copy":
                a, b = item[1]
                for r in range(a, b + 1):
                    rows[r] = ("copy", rows[item[2]][1])
        n = max(rows) + 1
        missing = [r for r in range(n) if r not in rows]
        if missing:
            raise SystemExit(f"{t['name']}: rows {missing} have no plan")
        out[t["name"]] = [rows[r] for r in range(n)]
    return out, stats


def render(name, rows):
    lines = [f"// {name}: written by content/gen_levels.py from content/levels.plan; do not edit by hand.",
             "// One level record per row, in row order; the comment before a row names its family."]
    for i, (fam, rec) in enumerate(rows):
        lines.append(f"// {i}: {fam}")
        lines.append(f"\"{rec}\",")
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--plan", default=os.path.join(HERE, "levels.plan"))
    ap.add_argument("--out", default=TABLES)
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--stats", action="store_true")
    args = ap.parse_args()
    out, stats = generate(args.plan)
    differ = []
    for name, rows in out.items():
        text = render(name, rows)
        path = os.path.join(args.out, f"{name}.inc")
        if args.check:
            old = open(path, encoding="utf-8").read() if os.path.exists(path) else ""
            if old != text:
                differ.append(name)
        else:
            os.makedirs(args.out, exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if args.stats:
        for s in stats:
            print(*s)
    for name, rows in out.items():
        print(f"gen_levels: {name}: {len(rows)} rows")
    if differ:
        print("gen_levels: out of date: " + ", ".join(differ))
        sys.exit(1)


if __name__ == "__main__":
    main()
