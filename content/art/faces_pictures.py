"""The picture themes: Fruit, Plant and Aquarium.

Each theme has twelve kinds of picture. The first eleven come as one, two or three of the
item (33 faces), the twelfth once, which makes 34. One, two and three items sit in
different arrangements (centred, diagonal, triangle), so the count is read from the layout
before the item is even recognised; the kinds differ by silhouette, not only by colour.
"""
import math

from PIL import Image, ImageChops, ImageDraw

import artlib as A


class Pen:
    """Draws in item units: (0, 0) is the item's centre and the item spans -0.5 … 0.5."""

    def __init__(self, layer, cx, cy, s):
        self.layer = layer
        self.d = ImageDraw.Draw(layer)
        self.cx, self.cy, self.s = cx, cy, s

    def p(self, u, v):
        return (self.cx + u * self.s, self.cy + v * self.s)

    def pts(self, seq):
        return [self.p(u, v) for u, v in seq]

    def r(self, x):
        return x * self.s

    def ellipse(self, u, v, ru, rv, fill, outline=None, width=0):
        x, y = self.p(u, v)
        self.d.ellipse((x - ru * self.s, y - rv * self.s, x + ru * self.s, y + rv * self.s),
                       fill=None if fill is None else A.rgba(fill) if len(fill) == 3 else fill,
                       outline=None if outline is None else A.rgba(outline) if len(outline) == 3 else outline,
                       width=int(width * self.s))

    def circle(self, u, v, r, fill, **kw):
        self.ellipse(u, v, r, r, fill, **kw)

    def poly(self, seq, fill, outline=None, width=0):
        self.d.polygon(self.pts(seq), fill=A.rgba(fill) if len(fill) == 3 else fill,
                       outline=None if outline is None else A.rgba(outline), width=int(width * self.s))

    def line(self, seq, color, width, joint="curve"):
        self.d.line(self.pts(seq), fill=A.rgba(color) if len(color) == 3 else color,
                    width=max(1, int(width * self.s)), joint=joint)

    def curve(self, p0, p1, p2, p3, color, width, n=24):
        self.line(A.bezier(p0, p1, p2, p3, n), color, width)

    def blob(self, p0, p1, p2, p3, *more, fill):
        """A closed shape from consecutive cubic segments given as control points."""
        ctrl = [p0, p1, p2, p3] + list(more)
        pts = []
        i = 0
        while i + 3 < len(ctrl):
            pts += A.bezier(ctrl[i], ctrl[i + 1], ctrl[i + 2], ctrl[i + 3], 20)[:-1]
            i += 3
        self.poly(pts, fill)

    # Plain drawing writes pixels as given, so a clear colour cuts a hole.
    def punch(self, seq):
        self.d.polygon(self.pts(seq), fill=(0, 0, 0, 0))

    def punch_circle(self, u, v, r):
        x, y = self.p(u, v)
        self.d.ellipse((x - r * self.s, y - r * self.s, x + r * self.s, y + r * self.s), fill=(0, 0, 0, 0))

    def shine(self, u, v, ru, rv, alpha=110):
        """A translucent highlight, blended over the body and kept inside it."""
        x, y = self.p(u, v)
        body = self.layer.getchannel("A")
        tmp = Image.new("RGBA", self.layer.size, (255, 255, 255, 0))
        ImageDraw.Draw(tmp).ellipse((x - ru * self.s, y - rv * self.s, x + ru * self.s, y + rv * self.s),
                                    fill=(255, 255, 255, alpha))
        tmp.putalpha(ImageChops.multiply(tmp.getchannel("A"), body))
        self.layer.alpha_composite(tmp)


def leaf_shape(pen, u, v, length, width, ang, fill, vein=None):
    pts = []
    for i in range(21):
        t = i / 20
        w = math.sin(math.pi * t) * width * 0.5
        pts.append((t * length, -w))
    for i in range(20, -1, -1):
        t = i / 20
        w = math.sin(math.pi * t) * width * 0.5
        pts.append((t * length, w * 0.85))
    c, s = math.cos(ang), math.sin(ang)
    rot = [(u + x * c - y * s, v + x * s + y * c) for x, y in pts]
    pen.poly(rot, fill)
    if vein:
        pen.line([(u, v), (u + length * 0.9 * c, v + length * 0.9 * s)], vein, 0.018)


# ======================================================================= FRUIT

def apple(p):
    red, dark = (222, 44, 48), (150, 20, 28)
    p.blob((0, -0.3), (0.25, -0.45), (0.5, -0.25), (0.45, 0.08), (0.42, 0.35), (0.2, 0.5), (0, 0.42),
           (-0.2, 0.5), (-0.42, 0.35), (-0.45, 0.08), (-0.5, -0.25), (-0.25, -0.45), (0, -0.3), fill=dark)
    p.blob((0, -0.27), (0.23, -0.41), (0.45, -0.23), (0.41, 0.08), (0.38, 0.32), (0.18, 0.45), (0, 0.38),
           (-0.18, 0.45), (-0.38, 0.32), (-0.41, 0.08), (-0.45, -0.23), (-0.23, -0.41), (0, -0.27), fill=red)
    p.shine(-0.2, -0.12, 0.09, 0.15)
    p.curve((0, -0.27), (0.0, -0.38), (0.03, -0.45), (0.08, -0.5), (110, 70, 30), 0.05)
    leaf_shape(p, 0.04, -0.38, 0.3, 0.16, -0.5, (70, 160, 60), (40, 110, 40))


def pear(p):
    col, dark = (196, 210, 70), (120, 140, 30)
    for c, k in ((dark, 1.0), (col, 0.93)):
        p.circle(0, 0.18 * k + 0.02 * (1 - k), 0.31 * k, c)
        p.circle(0, -0.17, 0.18 * k, c)
        p.poly([(-0.17 * k, -0.17), (0.17 * k, -0.17), (0.29 * k, 0.1), (-0.29 * k, 0.1)], c)
    p.shine(-0.13, 0.08, 0.07, 0.13)
    p.circle(0.1, 0.25, 0.025, (150, 160, 60))
    p.curve((0, -0.33), (0.01, -0.4), (0.03, -0.45), (0.07, -0.5), (110, 70, 30), 0.05)
    leaf_shape(p, 0.03, -0.4, 0.22, 0.12, -0.3, (70, 160, 60), (40, 110, 40))


def cherry(p):
    stem = (90, 120, 40)
    p.curve((-0.22, 0.12), (-0.2, -0.15), (-0.05, -0.35), (0.08, -0.45), stem, 0.04)
    p.curve((0.22, 0.18), (0.18, -0.1), (0.12, -0.35), (0.08, -0.45), stem, 0.04)
    leaf_shape(p, 0.08, -0.45, 0.3, 0.16, -0.25, (70, 160, 60), (40, 110, 40))
    for u, v in ((-0.22, 0.22), (0.2, 0.27)):
        p.circle(u, v, 0.2, (150, 10, 30))
        p.circle(u, v, 0.18, (214, 24, 52))
        p.shine(u - 0.07, v - 0.06, 0.05, 0.07)


def grape(p):
    col, dark = (128, 62, 168), (80, 30, 110)
    rows = [(-0.2, [-0.24, 0.0, 0.24]), (0.01, [-0.12, 0.12]), (0.01, [-0.34, 0.34]),
            (0.21, [-0.2, 0.05]), (0.39, [-0.05])]
    for v, us in rows:
        for u in us:
            p.circle(u, v, 0.13, dark)
            p.circle(u, v, 0.115, col)
            p.shine(u - 0.04, v - 0.04, 0.03, 0.04, 130)
    p.curve((0, -0.32), (0.0, -0.4), (0.02, -0.45), (0.05, -0.5), (110, 70, 30), 0.05)
    leaf_shape(p, 0.0, -0.38, 0.34, 0.2, -2.8, (70, 160, 60), (40, 110, 40))


def lemon(p):
    col, dark = (250, 214, 50), (190, 150, 20)
    for c, k in ((dark, 1.0), (col, 0.92)):
        pts = []
        for i in range(80):
            a = 2 * math.pi * i / 80
            x, y = math.cos(a) * 0.42, math.sin(a) * 0.3
            tip = max(0.0, abs(math.cos(a)) - 0.93) * 1.3
            pts.append(((x + math.copysign(tip, x)) * k, y * k))
        p.poly(pts, c)
    p.shine(-0.1, -0.12, 0.14, 0.05)
    p.circle(0.18, 0.08, 0.015, dark)
    p.circle(-0.05, 0.12, 0.015, dark)


def orange_slice(p):
    p.circle(0, 0, 0.46, (230, 120, 20))
    p.circle(0, 0, 0.41, (255, 236, 190))
    p.circle(0, 0, 0.37, (255, 160, 40))
    for i in range(8):
        a = 2 * math.pi * i / 8
        p.line([(0, 0), (math.cos(a) * 0.37, math.sin(a) * 0.37)], (255, 236, 190), 0.035)
    for i in range(8):
        a = 2 * math.pi * (i + 0.5) / 8
        p.ellipse(math.cos(a) * 0.22, math.sin(a) * 0.22, 0.035, 0.035, (255, 200, 120))
    p.circle(0, 0, 0.05, (255, 236, 190))


def strawberry(p):
    col, dark = (226, 40, 56), (150, 16, 30)
    for c, k in ((dark, 1.0), (col, 0.92)):
        p.blob((0, -0.28 * k), (0.3 * k, -0.34 * k), (0.46 * k, -0.2 * k), (0.36 * k, 0.08 * k),
               (0.26 * k, 0.3 * k), (0.08 * k, 0.48 * k), (0, 0.48 * k), (-0.08 * k, 0.48 * k),
               (-0.26 * k, 0.3 * k), (-0.36 * k, 0.08 * k), (-0.46 * k, -0.2 * k), (-0.3 * k, -0.34 * k),
               (0, -0.28 * k), fill=c)
    for v, us in ((-0.12, (-0.22, -0.07, 0.08, 0.23)), (0.04, (-0.15, 0.0, 0.15)),
                  (0.2, (-0.1, 0.05, 0.18)), (0.34, (-0.03,))):
        for u in us:
            p.ellipse(u, v, 0.018, 0.03, (255, 224, 120))
    p.shine(-0.2, -0.16, 0.06, 0.08, 90)
    for i in range(5):
        a = math.pi * (0.1 + 0.8 * i / 4)
        leaf_shape(p, 0, -0.3, 0.24, 0.11, -a, (60, 150, 50))
    p.curve((0, -0.32), (0, -0.4), (0.03, -0.45), (0.06, -0.5), (60, 120, 40), 0.045)


def banana(p):
    col, dark = (252, 216, 60), (190, 140, 20)
    outer = A.bezier((-0.42, -0.28), (-0.46, 0.35), (0.25, 0.52), (0.46, 0.05), 30)
    inner = A.bezier((0.46, 0.05), (0.18, 0.28), (-0.28, 0.2), (-0.3, -0.32), 30)
    p.poly(outer + inner, dark)
    outer2 = A.bezier((-0.39, -0.25), (-0.42, 0.3), (0.22, 0.46), (0.41, 0.07), 30)
    inner2 = A.bezier((0.41, 0.07), (0.16, 0.23), (-0.27, 0.16), (-0.32, -0.27), 30)
    p.poly(outer2 + inner2, col)
    p.curve((-0.36, -0.1), (-0.32, 0.22), (0.05, 0.36), (0.3, 0.17), (255, 240, 150), 0.03)
    p.poly([(-0.43, -0.27), (-0.29, -0.33), (-0.32, -0.42), (-0.42, -0.38)], (110, 80, 30))
    p.circle(0.45, 0.05, 0.035, (90, 60, 20))


def watermelon(p):
    pts_outer = [(math.cos(a) * 0.48, math.sin(a) * 0.48 - 0.12) for a in
                 [math.pi * i / 40 for i in range(41)]]
    p.poly(pts_outer, (40, 130, 50))
    pts_mid = [(math.cos(a) * 0.42, math.sin(a) * 0.42 - 0.12) for a in [math.pi * i / 40 for i in range(41)]]
    p.poly(pts_mid, (220, 240, 190))
    pts_in = [(math.cos(a) * 0.38, math.sin(a) * 0.38 - 0.12) for a in [math.pi * i / 40 for i in range(41)]]
    p.poly(pts_in, (236, 60, 70))
    for u, v in ((-0.2, 0.0), (0.0, 0.06), (0.2, 0.0), (-0.1, 0.14), (0.1, 0.14), (0.0, -0.06)):
        p.ellipse(u, v, 0.025, 0.04, (40, 20, 20))
    p.shine(-0.15, -0.06, 0.1, 0.025, 80)


def pineapple(p):
    for i, a in enumerate((-0.6, -0.3, 0.0, 0.3, 0.6)):
        length = 0.3 if i in (1, 2, 3) else 0.22
        leaf_shape(p, 0, -0.12, length, 0.1, -math.pi / 2 + a, (60, 150, 50) if i % 2 else (40, 120, 40))
    p.ellipse(0, 0.17, 0.27, 0.33, (170, 110, 20))
    p.ellipse(0, 0.17, 0.245, 0.305, (236, 170, 40))
    hatch = A.new_layer(*p.layer.size)
    hp = Pen(hatch, p.cx, p.cy, p.s)
    for k in range(-3, 4):
        hp.line([(-0.3 + k * 0.12, -0.14), (0.3 + k * 0.12, 0.5)], (170, 110, 20), 0.018)
        hp.line([(0.3 + k * 0.12, -0.14), (-0.3 + k * 0.12, 0.5)], (170, 110, 20), 0.018)
    mask = Image.new("L", p.layer.size, 0)
    x, y = p.p(0, 0.17)
    ImageDraw.Draw(mask).ellipse((x - p.r(0.245), y - p.r(0.305), x + p.r(0.245), y + p.r(0.305)), fill=255)
    hatch.putalpha(ImageChops.multiply(hatch.getchannel("A"), mask))
    p.layer.alpha_composite(hatch)
    p.shine(-0.1, 0.05, 0.05, 0.1, 70)


def carrot(p):
    for i, a in enumerate((-0.5, -0.15, 0.2)):
        leaf_shape(p, 0.04, -0.3, 0.26, 0.1, -math.pi / 2 + a, (60, 150, 50))
    p.poly([(-0.2, -0.3), (0.24, -0.26), (0.04, 0.5)], (200, 90, 10))
    p.poly([(-0.16, -0.27), (0.2, -0.24), (0.035, 0.43)], (248, 136, 30))
    for v, w in ((-0.12, 0.1), (0.05, 0.08), (0.2, 0.05)):
        p.line([(-w, v), (w * 0.4, v + 0.02)], (200, 90, 10), 0.02)


def corn(p):
    for side in (-1, 1):
        leaf_shape(p, side * 0.05, 0.46, 0.62, 0.2, -math.pi / 2 - side * 0.35, (80, 160, 60), (50, 120, 40))
    p.ellipse(0, -0.02, 0.17, 0.44, (200, 150, 20))
    p.ellipse(0, -0.02, 0.15, 0.42, (250, 206, 60))
    for row in range(9):
        v = -0.36 + row * 0.085
        for u in (-0.075, 0.0, 0.075):
            p.ellipse(u, v, 0.03, 0.032, (255, 232, 120))
    for side in (-1, 1):
        leaf_shape(p, side * 0.03, 0.46, 0.46, 0.16, -math.pi / 2 - side * 0.12, (60, 140, 50), (40, 100, 30))


FRUITS = [apple, pear, cherry, grape, lemon, orange_slice, strawberry, banana, watermelon, pineapple, carrot, corn]


# ======================================================================= PLANT

def daisy(p):
    for i in range(14):
        a = 2 * math.pi * i / 14
        leaf_shape(p, math.cos(a) * 0.08, math.sin(a) * 0.08, 0.38, 0.13, a, (200, 200, 210))
    for i in range(14):
        a = 2 * math.pi * i / 14
        leaf_shape(p, math.cos(a) * 0.09, math.sin(a) * 0.09, 0.35, 0.1, a, (255, 255, 255))
    p.circle(0, 0, 0.15, (220, 150, 10))
    p.circle(0, 0, 0.13, (255, 200, 40))
    for i in range(8):
        a = 2 * math.pi * i / 8
        p.circle(math.cos(a) * 0.07, math.sin(a) * 0.07, 0.015, (220, 150, 10))


def tulip(p):
    p.line([(0, 0.0), (0.02, 0.5)], (50, 130, 50), 0.05)
    leaf_shape(p, 0.02, 0.48, 0.4, 0.14, -math.pi / 2 - 0.45, (70, 160, 60), (40, 110, 40))
    col, dark = (236, 60, 110), (160, 20, 60)
    for c, k in ((dark, 1.0), (col, 0.9)):
        p.poly([(-0.27 * k, -0.38 * k - 0.02), (-0.12 * k, -0.22 * k - 0.02), (0, -0.42 * k - 0.02),
                (0.12 * k, -0.22 * k - 0.02), (0.27 * k, -0.38 * k - 0.02)] +
               [(math.cos(a) * 0.27 * k, 0.0 * k - 0.06 + math.sin(a) * 0.16 * k)
                for a in [i * math.pi / 20 for i in range(21)]], c)
    p.poly([(0, -0.36), (0.12, -0.2), (0, 0.08), (-0.12, -0.2)], (255, 110, 150))


def cactus(p):
    col, dark = (70, 160, 80), (30, 100, 50)
    for c, g in ((dark, 0.035), (col, 0.0)):
        p.d.rounded_rectangle((*p.p(-0.11 + g * 0.5, -0.44 + g), *p.p(0.11 - g * 0.5, 0.38)), p.r(0.11), fill=A.rgba(c))
        p.d.rounded_rectangle((*p.p(-0.36 + g, -0.16 + g), *p.p(-0.2 - g, 0.12 - g)), p.r(0.08), fill=A.rgba(c))
        p.d.rectangle((*p.p(-0.3 + g, 0.02 + g), *p.p(-0.05, 0.12 - g)), fill=A.rgba(c))
        p.d.rounded_rectangle((*p.p(0.2 + g, -0.3 + g), *p.p(0.36 - g, -0.02 - g)), p.r(0.08), fill=A.rgba(c))
        p.d.rectangle((*p.p(0.05, -0.12 + g), *p.p(0.3 - g, -0.02 - g)), fill=A.rgba(c))
    for u in (-0.04, 0.04):
        p.line([(u, -0.36), (u, 0.36)], dark, 0.012)
    p.circle(0, -0.44, 0.05, (240, 80, 120))
    # sand mound
    p.poly([(-0.48, 0.48), (-0.3, 0.34), (0.3, 0.34), (0.48, 0.48)], (230, 196, 120))


def maple(p):
    col = (230, 90, 30)
    pts = []
    spikes = [(-90, 0.48), (-60, 0.2), (-40, 0.44), (-18, 0.22), (0, 0.45), (25, 0.18), (40, 0.3),
              (70, 0.12), (90, 0.1)]
    for a, r in spikes:
        pts.append((math.cos(math.radians(a)) * r, math.sin(math.radians(a)) * r))
    right = pts
    left = [(-u, v) for u, v in reversed(right)]
    p.poly([(u, v - 0.05) for u, v in right + left], col)
    for a in (-90, -40, 0, -140, 180):
        p.line([(0, 0.0), (math.cos(math.radians(a)) * 0.36, math.sin(math.radians(a)) * 0.36 - 0.05)],
               (170, 50, 20), 0.018)
    p.line([(0, 0.0), (0.02, 0.48)], (150, 60, 20), 0.035)


def clover(p):
    col = (60, 160, 70)
    for k in range(4):
        a = math.pi / 4 + k * math.pi / 2
        ca, sa = math.cos(a), math.sin(a)
        for side in (-1, 1):
            off = side * 0.08
            p.circle(ca * 0.2 - sa * off, sa * 0.2 + ca * off, 0.12, col)
        p.poly([(0, 0), (ca * 0.2 - sa * 0.16, sa * 0.2 + ca * 0.16), (ca * 0.2 + sa * 0.16, sa * 0.2 - ca * 0.16)], col)
        p.line([(0, 0), (ca * 0.22, sa * 0.22)], (40, 120, 50), 0.015)
    p.curve((0, 0), (0.05, 0.2), (0.12, 0.35), (0.2, 0.48), (50, 120, 40), 0.04)


def mushroom(p):
    p.d.rounded_rectangle((*p.p(-0.12, -0.05), *p.p(0.12, 0.44)), p.r(0.08), fill=A.rgba((230, 220, 200)))
    p.d.rounded_rectangle((*p.p(-0.1, -0.05), *p.p(0.1, 0.42)), p.r(0.07), fill=A.rgba((252, 246, 232)))
    cap = [(math.cos(a) * 0.44, -0.02 - math.sin(a) * 0.4) for a in [math.pi * i / 40 for i in range(41)]]
    p.poly(cap + [(-0.44, 0.04), (0.44, 0.04)][::-1], (170, 20, 30))
    cap2 = [(math.cos(a) * 0.4, -0.01 - math.sin(a) * 0.36) for a in [math.pi * i / 40 for i in range(41)]]
    p.poly(cap2, (226, 40, 44))
    for u, v, r in ((-0.2, -0.15, 0.06), (0.06, -0.26, 0.07), (0.24, -0.1, 0.05), (-0.02, -0.06, 0.04)):
        p.circle(u, v, r, (255, 250, 240))


def pine(p):
    p.d.rectangle((*p.p(-0.05, 0.3), *p.p(0.05, 0.48)), fill=A.rgba((120, 70, 30)))
    for i, (v, w) in enumerate(((0.32, 0.42), (0.1, 0.34), (-0.12, 0.26))):
        p.poly([(-w, v), (w, v), (0, v - 0.34)], (20, 100, 50))
        p.poly([(-w + 0.04, v - 0.02), (w - 0.04, v - 0.02), (0, v - 0.31)], (40, 140, 70))
    p.poly([(0, -0.5), (0.03, -0.43), (0.1, -0.43), (0.045, -0.39), (0.065, -0.32), (0, -0.36),
            (-0.065, -0.32), (-0.045, -0.39), (-0.1, -0.43), (-0.03, -0.43)], A.GOLD)


def big_leaf(p):
    col = (90, 180, 60)
    leaf_shape(p, -0.34, 0.36, 0.96, 0.46, -math.pi / 4, (50, 130, 40))
    leaf_shape(p, -0.31, 0.33, 0.9, 0.4, -math.pi / 4, col)
    c, s = math.cos(-math.pi / 4), math.sin(-math.pi / 4)
    p.line([(-0.42, 0.44), (-0.34 + 0.8 * c, 0.36 + 0.8 * s)], (50, 130, 40), 0.025)
    for t in (0.2, 0.38, 0.56):
        bx, by = -0.34 + t * c, 0.36 + t * s
        for side in (-1, 1):
            a = -math.pi / 4 + side * 0.8
            p.line([(bx, by), (bx + math.cos(a) * 0.16, by + math.sin(a) * 0.16)], (50, 130, 40), 0.016)


def sakura(p):
    col, dark = (248, 170, 196), (210, 100, 140)
    for i in range(5):
        a = -math.pi / 2 + 2 * math.pi * i / 5
        ca, sa = math.cos(a), math.sin(a)
        for c, k in ((dark, 1.0), (col, 0.9)):
            p.circle(ca * 0.25, sa * 0.25, 0.19 * k, c)
            p.poly([(0, 0), (ca * 0.25 - sa * 0.17 * k, sa * 0.25 + ca * 0.17 * k),
                    (ca * 0.25 + sa * 0.17 * k, sa * 0.25 - ca * 0.17 * k)], c)
        # the notch at the tip of each petal
        p.punch([(ca * 0.36, sa * 0.36), (ca * 0.46 - sa * 0.06, sa * 0.46 + ca * 0.06),
                 (ca * 0.46 + sa * 0.06, sa * 0.46 - ca * 0.06)])
    p.circle(0, 0, 0.09, (255, 220, 230))
    for i in range(8):
        a = 2 * math.pi * i / 8
        p.line([(0, 0), (math.cos(a) * 0.14, math.sin(a) * 0.14)], (200, 60, 100), 0.012)
        p.circle(math.cos(a) * 0.14, math.sin(a) * 0.14, 0.02, (240, 180, 40))


def acorn(p):
    p.ellipse(0, 0.12, 0.25, 0.32, (150, 90, 30))
    p.ellipse(0, 0.12, 0.23, 0.3, (196, 128, 50))
    p.shine(-0.09, 0.1, 0.05, 0.12, 80)
    p.poly([(-0.01, 0.42), (0.03, 0.42), (0.01, 0.49)], (120, 70, 20))
    cap = [(math.cos(a) * 0.31, -0.06 - math.sin(a) * 0.2) for a in [math.pi * i / 40 for i in range(41)]]
    p.poly(cap + [(-0.31, 0.0), (0.31, 0.0)][::-1], (110, 70, 30))
    for u in (-0.2, -0.1, 0.0, 0.1, 0.2):
        p.line([(u, -0.2 + abs(u) * 0.5), (u * 1.2, -0.0)], (80, 50, 20), 0.015)
    p.line([(0, -0.25), (0.06, -0.4)], (110, 70, 30), 0.05)


def sprout(p):
    p.poly([(-0.28, 0.12), (0.28, 0.12), (0.22, 0.48), (-0.22, 0.48)], (190, 90, 50))
    p.d.rectangle((*p.p(-0.32, 0.08), *p.p(0.32, 0.19)), fill=A.rgba((160, 70, 40)))
    p.line([(0, 0.1), (0, -0.18)], (60, 140, 50), 0.04)
    leaf_shape(p, 0, -0.16, 0.36, 0.22, -math.pi + 0.45, (80, 180, 70), (50, 130, 40))
    leaf_shape(p, 0, -0.16, 0.36, 0.22, -0.45, (80, 180, 70), (50, 130, 40))


def rose(p):
    leaf_shape(p, 0.0, 0.2, 0.36, 0.18, 0.5, (60, 150, 50), (40, 110, 40))
    leaf_shape(p, 0.0, 0.2, 0.36, 0.18, math.pi - 0.5, (60, 150, 50), (40, 110, 40))
    p.circle(0, -0.06, 0.33, (160, 10, 40))
    p.circle(0, -0.06, 0.3, (214, 30, 60))
    for k, r in enumerate((0.24, 0.17, 0.1)):
        a0 = k * 1.7
        pts = [(math.cos(a0 + t) * r, -0.06 + math.sin(a0 + t) * r) for t in [i * 0.1 for i in range(50)]]
        p.line(pts, (150, 10, 40), 0.03)
    p.shine(-0.12, -0.2, 0.08, 0.05, 70)


PLANTS = [daisy, tulip, cactus, maple, clover, mushroom, pine, big_leaf, sakura, acorn, sprout, rose]


# ======================================================================= AQUARIUM

def eye(p, u, v, r):
    p.circle(u, v, r, (255, 255, 255))
    p.circle(u + r * 0.2, v, r * 0.6, A.INK)
    p.circle(u, v - r * 0.25, r * 0.22, (255, 255, 255))


def fish(p):
    body, dark = (255, 140, 30), (200, 80, 10)
    p.poly([(0.2, 0.0), (0.48, -0.26), (0.42, 0.0), (0.48, 0.26)], dark)
    p.poly([(-0.05, -0.18), (0.12, -0.36), (0.2, -0.15)], dark)
    p.ellipse(-0.05, 0, 0.36, 0.24, dark)
    p.ellipse(-0.05, 0, 0.33, 0.21, body)
    for u in (-0.02, 0.1):
        p.curve((u, -0.19), (u + 0.06, -0.07), (u + 0.06, 0.07), (u, 0.19), (255, 250, 240), 0.04)
    p.poly([(-0.02, 0.12), (0.1, 0.3), (0.12, 0.12)], dark)
    eye(p, -0.24, -0.04, 0.06)
    p.curve((-0.37, 0.06), (-0.34, 0.09), (-0.31, 0.09), (-0.28, 0.07), A.INK, 0.015)


def puffer(p):
    col, dark = (246, 206, 70), (180, 130, 20)
    for i in range(16):
        a = 2 * math.pi * i / 16
        ca, sa = math.cos(a), math.sin(a)
        p.poly([(ca * 0.3 - sa * 0.05, sa * 0.3 + ca * 0.05), (ca * 0.46, sa * 0.46),
                (ca * 0.3 + sa * 0.05, sa * 0.3 - ca * 0.05)], dark)
    p.circle(0, 0, 0.34, dark)
    p.circle(0, 0, 0.315, col)
    p.ellipse(0, 0.14, 0.22, 0.13, (255, 246, 200))
    for u, v in ((-0.1, -0.2), (0.08, -0.24), (0.2, -0.1), (-0.2, -0.05)):
        p.circle(u, v, 0.025, dark)
    eye(p, -0.14, -0.06, 0.075)
    eye(p, 0.1, -0.06, 0.075)
    p.ellipse(-0.02, 0.12, 0.05, 0.035, (220, 90, 60))


def scallop(p):
    col, dark = (250, 160, 140), (200, 90, 80)
    pts = [(0, 0.42)]
    for i in range(41):
        a = math.pi + math.pi * i / 40
        r = 0.44 + 0.03 * math.cos(i * math.pi / 4 * 2)
        pts.append((math.cos(a) * r, -0.02 + math.sin(a) * r * 0.9))
    p.poly(pts, dark)
    pts2 = [(0, 0.36)] + [(u * 0.9, v * 0.9 + 0.005) for u, v in pts[1:]]
    p.poly(pts2, col)
    for k in range(9):
        a = math.pi + math.pi * (k + 0.5) / 9
        p.line([(0, 0.36), (math.cos(a) * 0.38, -0.02 + math.sin(a) * 0.34)], dark, 0.02)
    p.poly([(-0.14, 0.32), (0.14, 0.32), (0.18, 0.46), (-0.18, 0.46)], dark)
    p.poly([(-0.12, 0.34), (0.12, 0.34), (0.15, 0.43), (-0.15, 0.43)], col)


def starfish(p):
    col, dark = (250, 120, 60), (190, 70, 30)
    for c, k in ((dark, 1.0), (col, 0.88)):
        pts = []
        for i in range(10):
            a = -math.pi / 2 + math.pi * i / 5
            r = (0.5 if i % 2 == 0 else 0.2) * k
            pts.append((math.cos(a) * r, math.sin(a) * r + 0.04))
        # rounded arm tips: go through a smoothed polygon
        sm = []
        for i in range(10):
            a0, a1 = pts[i], pts[(i + 1) % 10]
            for t in (0.0, 0.5):
                sm.append((a0[0] + (a1[0] - a0[0]) * t, a0[1] + (a1[1] - a0[1]) * t))
        p.poly(sm, c)
    for i in range(5):
        a = -math.pi / 2 + 2 * math.pi * i / 5
        for r in (0.12, 0.22, 0.31):
            p.circle(math.cos(a) * r, math.sin(a) * r + 0.04, 0.025, (255, 220, 170))


def seahorse(p):
    col, dark = (246, 180, 40), (180, 110, 10)
    # the spine of the body, from the crown down to the curled tail
    spine = A.bezier((0.0, -0.3), (0.2, -0.1), (0.15, 0.2), (0.0, 0.3), 14) + \
        A.bezier((0.0, 0.3), (-0.12, 0.42), (-0.28, 0.3), (-0.16, 0.22), 10)[1:]
    widths = [0.17, 0.18, 0.19, 0.19, 0.18, 0.17, 0.15, 0.14, 0.12, 0.1, 0.09, 0.08, 0.07, 0.06, 0.05] + \
        [0.045, 0.04, 0.035, 0.03, 0.028, 0.026, 0.024, 0.022, 0.02, 0.02]
    # dorsal fin
    p.poly([(0.15, -0.12), (0.32, -0.06), (0.34, 0.12), (0.16, 0.1)], (240, 120, 40))
    for c, grow in ((dark, 0.02), (col, 0.0)):
        for (u, v), w in zip(spine, widths):
            p.circle(u, v, w * 0.75 + grow, c)
        # head and snout
        p.circle(-0.02, -0.32, 0.13 + grow, c)
        p.poly([(-0.08, -0.38 - grow), (-0.4, -0.33 - grow), (-0.4, -0.24 + grow), (-0.08, -0.24 + grow)], c)
        # crown
        p.poly([(0.0, -0.42), (0.04, -0.5 - grow), (0.1, -0.42)], c)
    for (u, v), w in list(zip(spine, widths))[2:12:2]:
        p.line([(u - w * 0.6, v), (u + w * 0.1, v - 0.02)], dark, 0.014)
    eye(p, -0.04, -0.33, 0.045)


def crab(p):
    col, dark = (226, 60, 40), (150, 30, 20)
    for side in (-1, 1):
        for k, a in enumerate((0.15, 0.45, 0.75)):
            x0 = side * 0.2
            p.line([(x0, 0.1), (side * (0.38 + 0.04 * k), 0.12 + a * 0.2), (side * (0.46 + 0.02 * k), 0.26 + a * 0.22)],
                   dark, 0.045)
        # arm and claw
        p.line([(side * 0.22, -0.02), (side * 0.34, -0.2)], dark, 0.06)
        p.circle(side * 0.36, -0.29, 0.13, dark)
        p.circle(side * 0.36, -0.29, 0.11, col)
        p.punch([(side * 0.36, -0.3), (side * 0.26, -0.46), (side * 0.48, -0.44)])
        # eye stalks
        p.line([(side * 0.08, -0.1), (side * 0.1, -0.24)], dark, 0.03)
        eye(p, side * 0.1, -0.26, 0.05)
    p.ellipse(0, 0.06, 0.3, 0.2, dark)
    p.ellipse(0, 0.06, 0.28, 0.18, col)
    p.curve((-0.1, 0.12), (-0.05, 0.16), (0.05, 0.16), (0.1, 0.12), dark, 0.02)
    p.shine(-0.1, -0.02, 0.08, 0.04, 80)


def octopus(p):
    col, dark = (168, 90, 200), (110, 50, 140)
    for k in range(6):
        u0 = -0.25 + k * 0.1
        dirx = (k - 2.5) * 0.045
        pts = []
        for i in range(16):
            t = i / 15
            pts.append((u0 + dirx * t * 2.0 + math.sin(t * 5 + k) * 0.035, 0.02 + t * 0.42))
        p.line(pts, dark, 0.09)
        p.line(pts, col, 0.065)
    p.ellipse(0, -0.14, 0.3, 0.3, dark)
    p.ellipse(0, -0.14, 0.28, 0.28, col)
    p.ellipse(0, 0.06, 0.28, 0.1, col)
    eye(p, -0.1, -0.08, 0.06)
    eye(p, 0.1, -0.08, 0.06)
    p.shine(-0.12, -0.28, 0.08, 0.05, 90)
    p.circle(-0.18, 0.02, 0.03, (230, 160, 230))
    p.circle(0.18, 0.02, 0.03, (230, 160, 230))


def jellyfish(p):
    col = (120, 190, 250)
    for k in range(5):
        u = -0.2 + k * 0.1
        pts = [(u + math.sin(i * 0.7 + k) * 0.035, 0.02 + i * 0.03) for i in range(16)]
        p.line(pts, (90, 140, 220), 0.03)
    dome = [(math.cos(a) * 0.36, 0.02 - math.sin(a) * 0.36) for a in [math.pi * i / 40 for i in range(41)]]
    frill = [(0.36 - i * 0.09, 0.04 + (0.05 if i % 2 else 0)) for i in range(9)]
    p.poly(dome + frill, (70, 120, 210))
    dome2 = [(math.cos(a) * 0.32, 0.01 - math.sin(a) * 0.32) for a in [math.pi * i / 40 for i in range(41)]]
    p.poly(dome2 + [(-0.32, 0.02), (0.32, 0.02)][::-1], col)
    p.ellipse(0, -0.14, 0.18, 0.12, (190, 226, 255))
    p.shine(-0.14, -0.2, 0.06, 0.04, 140)


def turtle(p):
    col, dark = (70, 160, 80), (30, 100, 50)
    skin = (150, 200, 110)
    for u, v in ((-0.3, -0.22), (0.3, -0.22), (-0.27, 0.26), (0.27, 0.26)):
        p.ellipse(u, v, 0.12, 0.08, skin)
    p.ellipse(0, -0.38, 0.11, 0.12, skin)
    p.poly([(-0.04, 0.3), (0.04, 0.3), (0, 0.44)], skin)
    p.ellipse(0, 0.02, 0.3, 0.34, dark)
    p.ellipse(0, 0.02, 0.27, 0.31, col)
    hexes = [(0, 0.02)] + [(math.cos(a) * 0.18, 0.02 + math.sin(a) * 0.2)
                           for a in [math.pi / 6 + i * math.pi / 3 for i in range(6)]]
    for u, v in hexes:
        p.poly([(u + math.cos(a) * 0.085, v + math.sin(a) * 0.085) for a in [i * math.pi / 3 for i in range(6)]],
               (120, 190, 100))
    eye(p, -0.045, -0.42, 0.025)
    eye(p, 0.045, -0.42, 0.025)


def whale(p):
    col, dark = (60, 120, 200), (30, 70, 140)
    body = A.bezier((-0.44, 0.05), (-0.44, -0.3), (0.1, -0.3), (0.28, -0.02), 24) + \
        A.bezier((0.28, -0.02), (0.34, 0.06), (0.4, -0.16), (0.48, -0.22), 12)[1:] + \
        A.bezier((0.48, -0.22), (0.46, 0.0), (0.4, 0.12), (0.3, 0.14), 12)[1:] + \
        A.bezier((0.3, 0.14), (0.1, 0.32), (-0.44, 0.32), (-0.44, 0.05), 24)[1:]
    p.poly(body, dark)
    p.poly([(u * 0.93 - 0.005, v * 0.9) for u, v in body], col)
    belly = A.bezier((-0.4, 0.12), (-0.3, 0.28), (0.05, 0.26), (0.22, 0.14), 20)
    p.poly(belly + [(0.0, 0.12)], (200, 226, 250))
    eye(p, -0.24, 0.0, 0.04)
    p.curve((-0.42, 0.1), (-0.36, 0.14), (-0.3, 0.14), (-0.26, 0.12), A.INK, 0.015)
    # spout
    for a in (-0.5, 0.0, 0.5):
        p.line([(-0.16, -0.26), (-0.16 + math.sin(a) * 0.12, -0.44)], (140, 200, 250), 0.035)
        p.circle(-0.16 + math.sin(a) * 0.12, -0.45, 0.03, (140, 200, 250))


def spiral_shell(p):
    col, dark = (240, 200, 150), (170, 110, 60)
    p.circle(0, 0, 0.43, dark)
    p.circle(0, 0, 0.4, col)
    pts = []
    for i in range(160):
        t = i / 159
        a = t * 3.4 * math.pi
        r = 0.38 * (1 - t) + 0.02
        pts.append((math.cos(a) * r, math.sin(a) * r))
    p.line(pts, dark, 0.035)
    for k in range(10):
        a = k * 0.6
        r = 0.38 - k * 0.018
        p.line([(math.cos(a) * r * 0.6, math.sin(a) * r * 0.6), (math.cos(a) * r, math.sin(a) * r)],
               (210, 150, 100), 0.015)
    p.shine(-0.16, -0.2, 0.1, 0.06, 90)


def anchor(p):
    col, dark = (230, 180, 60), (150, 100, 20)
    for c, wd in ((dark, 0.11), (col, 0.07)):
        p.circle(0, -0.38, 0.09 + (wd - 0.07), c)
        p.line([(0, -0.3), (0, 0.4)], c, wd)
        p.line([(-0.2, -0.18), (0.2, -0.18)], c, wd)
        arc = [(math.cos(a) * 0.34, 0.06 + math.sin(a) * 0.34) for a in [i * math.pi / 30 for i in range(3, 28)]]
        p.line(arc, c, wd)
        for side in (-1, 1):
            tip = (side * math.cos(3 * math.pi / 30) * 0.34, 0.06 + math.sin(3 * math.pi / 30) * 0.34)
            p.poly([(tip[0] + side * 0.08, tip[1] - 0.1), (tip[0] - side * 0.1, tip[1] - 0.02),
                    (tip[0] + side * 0.06, tip[1] + 0.06)], c)
    p.punch_circle(0, -0.38, 0.04)


AQUARIUM = [fish, puffer, scallop, starfish, seahorse, crab, octopus, jellyfish, turtle, whale, spiral_shell, anchor]


# ======================================================================= faces

LAYOUTS = {
    1: [(0.5, 0.52, 0.72)],
    2: [(0.32, 0.32, 0.48), (0.68, 0.70, 0.48)],
    3: [(0.5, 0.29, 0.42), (0.27, 0.71, 0.42), (0.73, 0.71, 0.42)],
}


def draw_items(n, kind, count):
    layer = A.new_layer(n, n)
    for x, y, s in LAYOUTS[count]:
        item = A.new_layer(n, n)
        kind(Pen(item, x * n, y * n, s * n))
        layer.alpha_composite(item)
    return layer


def theme_faces(n, kinds, names, seed):
    out = []
    for idx, name in enumerate(names):
        if idx < 33:
            kind, count = kinds[idx // 3], idx % 3 + 1
        else:
            kind, count = kinds[11], 1
        base = A.tile_face_base(n, seed=seed + idx)
        layer = draw_items(n, kind, count)
        out.append((name, A.sticker(base, layer, outline_w=int(n * 0.008), outline_color=(70, 46, 34))))
    return out
