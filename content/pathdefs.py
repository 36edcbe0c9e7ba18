"""The path library: every loop the shape groups travel, described by what it looks like.

Each entry is a closed curve in the path's own space (x right, y up, z forward), centred on
its carrier unless said otherwise, and about four units across so that a level's scale
field (tenths) turns it into world size. A path is written as anchors with both controls
given, so its shape does not depend on how a reader places automatic controls.

Numbers follow the level records' rule: a number whose last two digits are 90-99 gives the
group a fixed heading, any other lets the group turn with the path. Path_0/Path356 and
Path_1/Path793 are hand-made and read from their files like any other path.
"""
import math
import os
import re

# number -> (kind, parameters, one-line description). The same table serves all three sets;
# each set then adds its own character below.
BASE = {
    90: ("point", {}, "a still berth: a small loop through the carrier's origin, so a group that does not move sits exactly at its anchor"),
    101: ("ellipse", {"a": 2.0, "b": 2.0}, "a level circle"),
    102: ("ellipse", {"a": 2.5, "b": 1.5}, "a level oval"),
    103: ("stadium", {"a": 3.0, "b": 1.0}, "a long running track"),
    104: ("ellipse", {"a": 2.0, "b": 2.0, "dip": 0.25, "waves": 2}, "a circle that rises and dips twice a lap"),
    105: ("squircle", {"a": 2.0, "p": 4.0}, "a rounded square"),
    106: ("bean", {"a": 2.2, "b": 1.4}, "a peanut, pinched at its waist"),
    107: ("lemniscate", {"a": 2.6, "b": 1.3}, "a figure of eight"),
    108: ("trefoil", {"a": 1.7, "k": 0.35}, "a three-lobed loop"),
    109: ("ellipse", {"a": 1.0, "b": 1.0}, "a small tight circle"),
    110: ("ellipse", {"a": 2.0, "b": 2.0, "tilt": 15.0}, "a circle tipped 15 degrees"),
    111: ("ellipse", {"a": 2.0, "b": 2.0, "dip": 0.3, "waves": 3}, "a circle with three gentle swells"),
    112: ("ellipse", {"a": 4.0, "b": 4.0}, "a wide circle for orbiting round a group in the middle"),
    113: ("ellipse", {"a": 4.0, "b": 4.0, "dip": 0.25, "waves": 2}, "a wide circle that swells twice a lap"),
    191: ("ellipse", {"a": 2.0, "b": 2.0}, "a level circle, heading kept"),
    192: ("ellipse", {"a": 2.5, "b": 1.5}, "a level oval, heading kept"),
    193: ("stadium", {"a": 3.0, "b": 1.0}, "a long running track, heading kept"),
    194: ("ellipse", {"a": 2.0, "b": 2.0, "dip": 0.25, "waves": 2}, "a circle that rises and dips, heading kept"),
    195: ("squircle", {"a": 2.0, "p": 4.0}, "a rounded square, heading kept"),
    196: ("bean", {"a": 2.2, "b": 1.4}, "a peanut, heading kept"),
    197: ("vertical", {"a": 2.0, "b": 1.2}, "an upright oval: up one side and down the other, heading kept"),
    198: ("bob", {"a": 1.2, "h": 1.0}, "a small circle with a slow rise and fall, heading kept"),
    199: ("ellipse", {"a": 4.0, "b": 4.0}, "a wide circle for orbiting, heading kept"),
}

# The sets differ in proportions: set 0 as above, set 1 flatter and longer, set 2 with more
# rise and fall.
SETS = {
    0: {},
    1: {"stretch": 1.2, "squash": 0.85},
    2: {"dip_boost": 2.0},
}

HAND_MADE = {(0, 356), (1, 793)}


def _curve(kind, p, t, setopts):
    """Point at parameter t in [0, 2pi) of a curve; returns (x, y, z)."""
    stretch = setopts.get("stretch", 1.0)
    squash = setopts.get("squash", 1.0)
    dip_boost = setopts.get("dip_boost", 1.0)
    c, s = math.cos(t), math.sin(t)
    if kind == "point":
        r = 0.5
        return (r - r * c, 0.0, r * s)
    if kind == "ellipse":
        a = p["a"] * stretch
        b = p["b"] * squash if p["a"] != p["b"] or stretch == 1.0 else p["b"] * stretch
        x, z = a * c, b * s
        y = p.get("dip", 0.0) * dip_boost * math.sin(p.get("waves", 0) * t)
        tilt = math.radians(p.get("tilt", 0.0))
        return (x, y + z * math.sin(tilt), z * math.cos(tilt))
    if kind == "stadium":
        a, b = p["a"] * stretch, p["b"]
        # Straight-ish sides and round ends, smooth all the way round.
        return (a * math.tanh(2.5 * c) / math.tanh(2.5), 0.0, b * s)
    if kind == "squircle":
        a = p["a"] * stretch
        r = a / (c ** 4 + s ** 4) ** 0.25
        return (r * c, 0.0, r * squash * s)
    if kind == "bean":
        a, b = p["a"] * stretch, p["b"] * squash
        r = 1.0 - 0.22 * math.cos(2 * t)
        return (a * c * r, 0.0, b * s * r * 1.3)
    if kind == "lemniscate":
        a, b = p["a"] * stretch, p["b"] * squash
        return (a * s, 0.0, b * s * c * 2.0)
    if kind == "trefoil":
        a, k = p["a"] * stretch, p["k"]
        r = a * (1.0 + k * math.cos(3 * t))
        return (r * c, 0.0, r * s)
    if kind == "vertical":
        a, b = p["a"] * stretch, p["b"] * dip_boost * 0.8
        return (a * c, b * s + b, 0.0)
    if kind == "bob":
        a, h = p["a"] * stretch, p["h"] * dip_boost * 0.7
        return (a * c, h * math.sin(t), a * squash * s)
    raise ValueError(kind)


ANCHORS = 16


def build(setno, number):
    """Anchors with explicit controls: [(anchor, control_in, control_out)]."""
    kind, params, _ = BASE[number]
    setopts = SETS[setno]
    n = ANCHORS
    dt = 2 * math.pi / n
    h = 1e-4
    out = []
    for k in range(n):
        t = k * dt
        p = _curve(kind, params, t, setopts)
        a = _curve(kind, params, t - h, setopts)
        b = _curve(kind, params, t + h, setopts)
        d = tuple((bb - aa) / (2 * h) for aa, bb in zip(a, b))
        cin = tuple(pp - dd * dt / 3.0 for pp, dd in zip(p, d))
        cout = tuple(pp + dd * dt / 3.0 for pp, dd in zip(p, d))
        out.append((p, cin, cout))
    return out


def fmt(v):
    s = f"{v:.4f}".rstrip('0').rstrip('.')
    return "0" if s in ("-0", "") else s


def render(setno, number):
    _, _, desc = BASE[number]
    pts = build(setno, number)
    lines = [f"# {desc[0].upper()}{desc[1:]}.",
             "# Written by content/gen_paths.py from its path table; edit the table, not this file.",
             "mahjong-drift path 1",
             "closed yes"]
    for p, cin, cout in pts:
        lines.append("anchor " + " ".join(fmt(v) for v in p))
        lines.append("in " + " ".join(fmt(v) for v in cin))
        lines.append("out " + " ".join(fmt(v) for v in cout))
    return "\n".join(lines) + "\n"


# Reading a path file back (ours or hand-made), for the layout checks of the level generator.
def read_file(path):
    anchors = []
    closed = False
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split('#', 1)[0].split()
            if not line:
                continue
            if line[0] == "closed":
                closed = line[1] == "yes"
            elif line[0] == "anchor":
                anchors.append({"p": tuple(float(v) for v in line[1:4])})
            elif line[0] in ("in", "out"):
                anchors[-1][line[0]] = tuple(float(v) for v in line[1:4])
    return anchors, closed


AUTO = 0.35


def _norm(v):
    l = math.sqrt(sum(c * c for c in v))
    return tuple(c / l for c in v) if l > 1e-9 else (0.0, 0.0, 0.0)


def _sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def _add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def _mul(a, s):
    return tuple(x * s for x in a)


def _len(a):
    return math.sqrt(sum(c * c for c in a))


def polyline(anchors, closed, per_segment=10):
    """Points along the curve; automatic controls placed the way the game's paths place them."""
    n = len(anchors)
    at = lambda k: anchors[k % n]["p"]

    def tangent(k):
        back = _norm(_sub(at(k), at(k - 1)))
        ahead = _norm(_sub(at(k + 1), at(k)))
        s = _norm(_add(back, ahead))
        return s if _len(s) > 0 else ahead

    pts = []
    segs = n if closed else n - 1
    for i in range(segs):
        j = (i + 1) % n
        p0, p3 = at(i), at(j)
        c1 = anchors[i].get("out") or _add(p0, _mul(tangent(i), _len(_sub(p3, p0)) * AUTO))
        c2 = anchors[j].get("in") or _sub(p3, _mul(tangent(j), _len(_sub(p3, p0)) * AUTO))
        for s in range(per_segment):
            t = s / per_segment
            u = 1 - t
            pts.append(tuple(u ** 3 * a + 3 * u * u * t * b + 3 * u * t * t * c + t ** 3 * d
                             for a, b, c, d in zip(p0, c1, c2, p3)))
    return pts


def load_library(root):
    """{(set, number): local polyline} for every path file under root/Path_<set>."""
    lib = {}
    for setno in range(3):
        d = os.path.join(root, f"Path_{setno}")
        if not os.path.isdir(d):
            continue
        for fn in sorted(os.listdir(d)):
            m = re.match(r"^Path(\d{3,})\.path$", fn)
            if m:
                anchors, closed = read_file(os.path.join(d, fn))
                lib[(setno, int(m.group(1)))] = polyline(anchors, closed)
    return lib


def fixed_heading(number):
    return number % 100 >= 90
