"""Icon glyphs for buttons: white shapes on a clear ground, drawn at any size.

Each function takes a square RGBA layer (already supersampled) and draws its glyph in the
given colour, filling about the middle 70 % of the square.
"""
import math

from PIL import Image, ImageDraw

import artlib as A


def _d(layer):
    return ImageDraw.Draw(layer)


def hint(layer, c):
    """A light bulb with rays."""
    n = layer.width
    d = _d(layer)
    cx, cy, r = n * 0.5, n * 0.42, n * 0.2
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=c)
    d.polygon([(cx - r * 0.7, cy + r * 0.6), (cx + r * 0.7, cy + r * 0.6), (cx + r * 0.45, cy + r * 1.55),
               (cx - r * 0.45, cy + r * 1.55)], fill=c)
    for k in range(3):
        y = cy + r * (1.7 + k * 0.33)
        w = r * (0.5 - k * 0.08)
        d.rounded_rectangle((cx - w, y, cx + w, y + r * 0.22), r * 0.1, fill=c)
    for k in range(7):
        a = math.pi + math.pi * k / 6
        x0, y0 = cx + math.cos(a) * r * 1.35, cy + math.sin(a) * r * 1.35
        x1, y1 = cx + math.cos(a) * r * 1.75, cy + math.sin(a) * r * 1.75
        d.line((x0, y0, x1, y1), fill=c, width=int(n * 0.035))
    # the glint that makes it a glass bulb
    d.arc((cx - r * 0.65, cy - r * 0.65, cx + r * 0.65, cy + r * 0.65), 190, 260, fill=(0, 0, 0, 0),
          width=int(n * 0.03))


def _arc_arrow(d, cx, cy, r, a0, a1, w, c):
    d.arc((cx - r, cy - r, cx + r, cy + r), a0, a1, fill=c, width=int(w))
    a = math.radians(a1)
    tip_dir = a + math.pi / 2
    px, py = cx + math.cos(a) * r, cy + math.sin(a) * r
    hw = w * 1.25
    pts = [(px + math.cos(tip_dir) * hw * 1.3, py + math.sin(tip_dir) * hw * 1.3),
           (px + math.cos(a) * hw - math.cos(tip_dir) * hw * 0.2, py + math.sin(a) * hw - math.sin(tip_dir) * hw * 0.2),
           (px - math.cos(a) * hw - math.cos(tip_dir) * hw * 0.2, py - math.sin(a) * hw - math.sin(tip_dir) * hw * 0.2)]
    d.polygon(pts, fill=c)


def reshuffle(layer, c):
    n = layer.width
    d = _d(layer)
    w = n * 0.075
    # two arrows chasing each other round a circle
    r = n * 0.26 - w / 2
    _arc_arrow(d, n / 2, n / 2, r + w / 2, 200, 330, w, c)
    _arc_arrow(d, n / 2, n / 2, r + w / 2, 20, 150, w, c)


def again(layer, c):
    n = layer.width
    d = _d(layer)
    w = n * 0.08
    _arc_arrow(d, n / 2, n / 2, n * 0.25, 70, 340, w, c)


def next_shape(layer, c):
    """A small cube with an arrow pointing on."""
    n = layer.width
    d = _d(layer)
    s = n * 0.2
    cx, cy = n * 0.38, n * 0.52
    top = [(cx, cy - s), (cx + s, cy - s * 0.5), (cx, cy), (cx - s, cy - s * 0.5)]
    left = [(cx - s, cy - s * 0.5), (cx, cy), (cx, cy + s), (cx - s, cy + s * 0.5)]
    right = [(cx, cy), (cx + s, cy - s * 0.5), (cx + s, cy + s * 0.5), (cx, cy + s)]
    d.polygon(top, fill=c)
    d.polygon(left, fill=A.rgba(A.shade(c[:3], 0.8), c[3]) if c[:3] != (255, 255, 255) else (230, 230, 230, c[3]))
    d.polygon(right, fill=(200, 200, 200, c[3]) if c[:3] == (255, 255, 255) else c)
    ax, ay = n * 0.62, n * 0.5
    d.rectangle((ax, ay - n * 0.04, ax + n * 0.14, ay + n * 0.04), fill=c)
    d.polygon([(ax + n * 0.12, ay - n * 0.12), (ax + n * 0.26, ay), (ax + n * 0.12, ay + n * 0.12)], fill=c)


def exit_door(layer, c):
    n = layer.width
    d = _d(layer)
    w = n * 0.06
    d.rounded_rectangle((n * 0.22, n * 0.2, n * 0.56, n * 0.8), n * 0.03, outline=c, width=int(w))
    d.rectangle((n * 0.5, n * 0.35, n * 0.62, n * 0.65), fill=(0, 0, 0, 0))
    d.rectangle((n * 0.42, n * 0.46, n * 0.68, n * 0.54), fill=c)
    d.polygon([(n * 0.66, n * 0.36), (n * 0.82, n * 0.5), (n * 0.66, n * 0.64)], fill=c)


def home(layer, c):
    n = layer.width
    d = _d(layer)
    d.polygon([(n * 0.5, n * 0.18), (n * 0.84, n * 0.5), (n * 0.74, n * 0.5), (n * 0.74, n * 0.8), (n * 0.26, n * 0.8),
               (n * 0.26, n * 0.5), (n * 0.16, n * 0.5)], fill=c)
    d.rounded_rectangle((n * 0.43, n * 0.58, n * 0.57, n * 0.8), n * 0.02, fill=(0, 0, 0, 0))


def arrow_left(layer, c):
    n = layer.width
    d = _d(layer)
    d.line([(n * 0.6, n * 0.24), (n * 0.34, n * 0.5), (n * 0.6, n * 0.76)], fill=c, width=int(n * 0.12),
           joint="curve")
    for x, y in ((n * 0.6, n * 0.24), (n * 0.6, n * 0.76), (n * 0.34, n * 0.5)):
        r = n * 0.06
        d.ellipse((x - r, y - r, x + r, y + r), fill=c)


def arrow_right(layer, c):
    arrow_left(layer, c)
    layer.paste(layer.transpose(Image.FLIP_LEFT_RIGHT))


def dice(layer, c):
    n = layer.width
    d = _d(layer)
    d.rounded_rectangle((n * 0.22, n * 0.22, n * 0.78, n * 0.78), n * 0.1, fill=c)
    r = n * 0.055
    for x, y in ((0.35, 0.35), (0.65, 0.35), (0.5, 0.5), (0.35, 0.65), (0.65, 0.65)):
        d.ellipse((n * x - r, n * y - r, n * x + r, n * y + r), fill=(0, 0, 0, 0))


def _speaker(d, n, c):
    d.rectangle((n * 0.18, n * 0.4, n * 0.3, n * 0.6), fill=c)
    d.polygon([(n * 0.28, n * 0.4), (n * 0.48, n * 0.22), (n * 0.48, n * 0.78), (n * 0.28, n * 0.6)], fill=c)


def sound_on(layer, c):
    n = layer.width
    d = _d(layer)
    _speaker(d, n, c)
    for k, r in enumerate((0.14, 0.25)):
        d.arc((n * (0.5 - r), n * (0.5 - r), n * (0.5 + r), n * (0.5 + r)), -50, 50, fill=c, width=int(n * 0.055))


def sound_off(layer, c):
    n = layer.width
    d = _d(layer)
    _speaker(d, n, c)
    w = int(n * 0.06)
    d.line((n * 0.58, n * 0.38, n * 0.8, n * 0.62), fill=c, width=w)
    d.line((n * 0.58, n * 0.62, n * 0.8, n * 0.38), fill=c, width=w)


def question(layer, c):
    n = layer.width
    d = _d(layer)
    f = A.font(A.FONT_BOLD, n * 0.62)
    A.draw_text_centered(d, n * 0.5, n * 0.5, "?", f, c)


def play(layer, c):
    n = layer.width
    d = _d(layer)
    d.polygon([(n * 0.36, n * 0.22), (n * 0.78, n * 0.5), (n * 0.36, n * 0.78)], fill=c)


def back(layer, c):
    n = layer.width
    d = _d(layer)
    w = n * 0.08
    d.arc((n * 0.3, n * 0.3, n * 0.74, n * 0.74), 270, 450 + 20, fill=c, width=int(w))
    d.rectangle((n * 0.3, n * 0.3, n * 0.52, n * 0.3 + w), fill=c)
    d.polygon([(n * 0.18, n * 0.3 + w / 2), (n * 0.36, n * 0.16), (n * 0.36, n * 0.44 + w / 2)], fill=c)


def close(layer, c):
    n = layer.width
    d = _d(layer)
    w = int(n * 0.1)
    d.line((n * 0.28, n * 0.28, n * 0.72, n * 0.72), fill=c, width=w)
    d.line((n * 0.28, n * 0.72, n * 0.72, n * 0.28), fill=c, width=w)


def bookmark(layer, c):
    """Continue a saved game: a ribbon bookmark in an open book."""
    n = layer.width
    d = _d(layer)
    d.polygon([(n * 0.16, n * 0.28), (n * 0.48, n * 0.34), (n * 0.48, n * 0.8), (n * 0.16, n * 0.74)], fill=c)
    d.polygon([(n * 0.52, n * 0.34), (n * 0.84, n * 0.28), (n * 0.84, n * 0.74), (n * 0.52, n * 0.8)], fill=c)
    d.polygon([(n * 0.6, n * 0.18), (n * 0.74, n * 0.18), (n * 0.74, n * 0.56), (n * 0.67, n * 0.5), (n * 0.6, n * 0.56)],
              fill=(0, 0, 0, 0))
    d.polygon([(n * 0.62, n * 0.2), (n * 0.72, n * 0.2), (n * 0.72, n * 0.52), (n * 0.67, n * 0.47), (n * 0.62, n * 0.52)],
              fill=c)


def tick(layer, c):
    n = layer.width
    d = _d(layer)
    d.line([(n * 0.22, n * 0.52), (n * 0.42, n * 0.72), (n * 0.8, n * 0.3)], fill=c, width=int(n * 0.13),
           joint="curve")
    for x, y in ((0.22, 0.52), (0.8, 0.3)):
        r = n * 0.065
        d.ellipse((n * x - r, n * y - r, n * x + r, n * y + r), fill=c)


def lock(layer, c):
    n = layer.width
    d = _d(layer)
    d.arc((n * 0.32, n * 0.16, n * 0.68, n * 0.56), 180, 360, fill=c, width=int(n * 0.08))
    d.rectangle((n * 0.32, n * 0.34, n * 0.32 + n * 0.08, n * 0.46), fill=c)
    d.rectangle((n * 0.6, n * 0.34, n * 0.68, n * 0.46), fill=c)
    d.rounded_rectangle((n * 0.22, n * 0.44, n * 0.78, n * 0.84), n * 0.07, fill=c)
    d.ellipse((n * 0.45, n * 0.55, n * 0.55, n * 0.65), fill=(0, 0, 0, 0))
    d.rectangle((n * 0.475, n * 0.6, n * 0.525, n * 0.74), fill=(0, 0, 0, 0))


def radar(layer, c):
    n = layer.width
    d = _d(layer)
    w = int(n * 0.045)
    for r in (0.3, 0.18):
        d.ellipse((n * (0.5 - r), n * (0.5 - r), n * (0.5 + r), n * (0.5 + r)), outline=c, width=w)
    d.pieslice((n * 0.2, n * 0.2, n * 0.8, n * 0.8), 290, 340, fill=c)
    r = n * 0.04
    d.ellipse((n * 0.5 - r, n * 0.5 - r, n * 0.5 + r, n * 0.5 + r), fill=c)


def move(layer, c):
    """Four arrows out from the centre: drag to turn the view."""
    n = layer.width
    d = _d(layer)
    w = n * 0.07
    d.rectangle((n * 0.5 - w / 2, n * 0.26, n * 0.5 + w / 2, n * 0.74), fill=c)
    d.rectangle((n * 0.26, n * 0.5 - w / 2, n * 0.74, n * 0.5 + w / 2), fill=c)
    for a in range(4):
        ang = a * math.pi / 2
        ca, sa = math.cos(ang), math.sin(ang)
        tip = (n * 0.5 + ca * n * 0.36, n * 0.5 + sa * n * 0.36)
        base = (n * 0.5 + ca * n * 0.22, n * 0.5 + sa * n * 0.22)
        d.polygon([tip, (base[0] - sa * n * 0.11, base[1] + ca * n * 0.11),
                   (base[0] + sa * n * 0.11, base[1] - ca * n * 0.11)], fill=c)


def clock(layer, c):
    n = layer.width
    d = _d(layer)
    d.ellipse((n * 0.2, n * 0.2, n * 0.8, n * 0.8), outline=c, width=int(n * 0.07))
    for k in range(12):
        a = 2 * math.pi * k / 12
        r0, r1 = n * 0.22, n * 0.25
        d.line((n / 2 + math.cos(a) * r0, n / 2 + math.sin(a) * r0, n / 2 + math.cos(a) * r1,
                n / 2 + math.sin(a) * r1), fill=c, width=int(n * 0.025))
    d.line((n / 2, n / 2, n / 2, n * 0.32), fill=c, width=int(n * 0.06))
    d.line((n / 2, n / 2, n * 0.64, n * 0.58), fill=c, width=int(n * 0.06))
    r = n * 0.05
    d.ellipse((n / 2 - r, n / 2 - r, n / 2 + r, n / 2 + r), fill=c)


GLYPHS = {
    "hint": hint, "reshuffle": reshuffle, "again": again, "next": next_shape, "exit": exit_door,
    "home": home, "left": arrow_left, "right": arrow_right, "random": dice, "sound_on": sound_on,
    "sound_off": sound_off, "help": question, "play": play, "back": back, "close": close,
    "continue": bookmark, "tick": tick, "lock": lock, "radar": radar, "move": move, "clock": clock,
}


def glyph(name, n, color=(255, 255, 255, 255)):
    """The glyph for an n × n place, still supersampled (n * SS pixels wide)."""
    layer = A.new_layer(n * A.SS, n * A.SS)
    GLYPHS[name](layer, color)
    return layer


def glyph_final(name, n, color=(255, 255, 255, 255)):
    """The glyph at n × n final pixels."""
    return glyph(name, n, color).resize((n, n), Image.LANCZOS)
