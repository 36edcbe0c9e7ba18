#!/usr/bin/env python3
"""Writes the tile body, the 79 plain colours, the markers and the effect sprites.

assets/CellMaterials/Genel/mjpng_xx.png      tile body and edge
assets/CellMaterials/Genel/mp_mat_0 … 78.png the plain colours of groups out of focus
assets/Markers/select.png, hint.png          the selection and hint frames (translucent)
assets/Effects/ring.png, bubble.png, sparkle.png, glow.png   particle sprites
assets/MyParticles/Bubble.png                the bubble again, under the final effect's material path
"""
import colorsys
import math
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter

sys.dont_write_bytecode = True  # keep compiled copies of the local modules out of the source tree

import artlib as A

COLOR_COUNT = 79


def plain_colors():
    """79 hues that stay apart: golden-ratio steps round the colour wheel, with lightness
    and saturation cycling on their own short periods so that neighbours in the list
    differ in more than hue. Kept away from the ivory of the faces and from greys."""
    out = []
    phi = 0.61803398875
    for i in range(COLOR_COUNT):
        h = (0.02 + i * phi) % 1.0
        light = (0.52, 0.62, 0.44, 0.68, 0.57)[i % 5]
        sat = (0.50, 0.64, 0.42, 0.58)[i % 4]
        r, g, b = colorsys.hls_to_rgb(h, light, sat)
        out.append((int(r * 255), int(g * 255), int(b * 255)))
    return out


def edge_ramp(n, band, soft):
    """A mask that is 255 within band of the border and fades to 0 over soft (fractions)."""
    m = Image.new("L", (n, n))
    px = m.load()
    for y in range(n):
        for x in range(n):
            d = min(x + 0.5, y + 0.5, n - x - 0.5, n - y - 0.5) / n
            t = 1.0 if d <= band else max(0.0, 1.0 - (d - band) / soft)
            px[x, y] = int(255 * t * t * (3 - 2 * t))
    return m


def colour_tile(c, n=64):
    """A plain colour with the soft ivory rim of a tile, lit a little from the top."""
    top = A.shade(c, 1.12)
    bot = A.shade(c, 0.86)
    img = A.vertical_gradient(n, n, top, bot)
    rim = Image.new("RGBA", (n, n), A.rgba(A.IVORY))
    rim.putalpha(edge_ramp(n, 0.035, 0.07).point(lambda v: v * 200 // 255))
    img = Image.alpha_composite(img, rim)
    return img


def body_tile(n=128):
    """The tile body: warm ivory with a jade band on the rounded edges. The body maps the
    whole of each side, so the band falls on the bevels and the ivory frames the face."""
    img = A.radial_gradient(n, n, (253, 248, 232), A.IVORY_DARK, radius=0.9)
    jade = A.vertical_gradient(n, n, A.shade(A.JADE, 1.1), A.JADE_DARK)
    jade.putalpha(edge_ramp(n, 0.045, 0.05))
    img = Image.alpha_composite(img, jade)
    return A.apply_grain(img, 77, amount=4)


def glow_frame(n, color, inner_alpha, seed_width):
    """A rounded frame with a soft glow on both sides and a faint tint inside."""
    s = n * A.SS
    frame = Image.new("L", (s, s), 0)
    d = ImageDraw.Draw(frame)
    m = s * 0.06
    d.rounded_rectangle((m, m, s - m, s - m), s * 0.12, outline=255, width=int(s * seed_width))
    glow = frame.filter(ImageFilter.GaussianBlur(s * 0.035))
    glow = glow.point(lambda v: min(255, v * 3))
    tint = Image.new("L", (s, s), 0)
    ImageDraw.Draw(tint).rounded_rectangle((m, m, s - m, s - m), s * 0.12, fill=inner_alpha)
    alpha = ImageChops.lighter(ImageChops.lighter(glow, frame), tint)
    img = Image.new("RGBA", (s, s), A.rgba(color))
    # the core of the frame is drawn lighter, the glow in the full colour
    core = Image.new("RGBA", (s, s), A.rgba(A.shade(color, 1.6)))
    core.putalpha(frame)
    img.putalpha(alpha)
    img = Image.alpha_composite(img, core)
    return img.resize((n, n), Image.LANCZOS)


def ring(n=256):
    """The shockwave: a bright ring that fades inward, white so the renderer can tint it."""
    img = Image.new("RGBA", (n, n), (255, 255, 255, 0))
    px = img.load()
    for y in range(n):
        for x in range(n):
            r = math.hypot(x + 0.5 - n / 2, y + 0.5 - n / 2) / (n / 2)
            if r > 1:
                continue
            edge = max(0.0, 1 - abs(r - 0.86) / 0.1)
            inner = max(0.0, (r - 0.35) / 0.5) ** 2 * 0.35 if r < 0.86 else 0
            a = min(1.0, edge ** 1.5 + inner)
            px[x, y] = (255, 255, 255, int(255 * a))
    return img


def bubble(n=128):
    s = n * A.SS
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    body = A.radial_gradient(s, s, (200, 240, 255, 30), (170, 230, 255, 120), radius=0.5)
    mask = Image.new("L", (s, s), 0)
    m = s * 0.04
    ImageDraw.Draw(mask).ellipse((m, m, s - m, s - m), fill=255)
    body.putalpha(ImageChops.multiply(body.getchannel("A"), mask))
    img = Image.alpha_composite(img, body)
    rim = Image.new("L", (s, s), 0)
    ImageDraw.Draw(rim).ellipse((m, m, s - m, s - m), outline=255, width=int(s * 0.035))
    rim = rim.filter(ImageFilter.GaussianBlur(s * 0.01))
    rl = Image.new("RGBA", (s, s), (230, 250, 255, 0))
    rl.putalpha(rim.point(lambda v: v * 200 // 255))
    img = Image.alpha_composite(img, rl)
    hl = Image.new("RGBA", (s, s), (255, 255, 255, 0))
    d = ImageDraw.Draw(hl)
    d.ellipse((s * 0.24, s * 0.18, s * 0.46, s * 0.34), fill=(255, 255, 255, 230))
    d.ellipse((s * 0.62, s * 0.66, s * 0.72, s * 0.74), fill=(255, 255, 255, 120))
    hl = hl.filter(ImageFilter.GaussianBlur(s * 0.012))
    img = Image.alpha_composite(img, hl)
    return img.resize((n, n), Image.LANCZOS)


def sparkle(n=64):
    s = n * A.SS
    a = Image.new("L", (s, s), 0)
    d = ImageDraw.Draw(a)
    c = s / 2
    for ang, length in ((0, 0.5), (math.pi / 2, 0.5), (math.pi / 4, 0.28), (3 * math.pi / 4, 0.28)):
        for sign in (1, -1):
            tip = (c + sign * math.cos(ang) * s * length, c + sign * math.sin(ang) * s * length)
            side = (math.sin(ang) * s * 0.05, -math.cos(ang) * s * 0.05)
            d.polygon([tip, (c + side[0], c + side[1]), (c - side[0], c - side[1])], fill=255)
    glow = a.filter(ImageFilter.GaussianBlur(s * 0.05))
    a = ImageChops.lighter(a, glow)
    img = Image.new("RGBA", (s, s), (255, 255, 255, 0))
    img.putalpha(a)
    return img.resize((n, n), Image.LANCZOS)


def soft_glow(n=128):
    img = A.radial_gradient(n, n, (255, 255, 255, 255), (255, 255, 255, 0), radius=0.5)
    return img


def main():
    A.save_png(body_tile(), "CellMaterials/Genel/mjpng_xx")
    for i, c in enumerate(plain_colors()):
        A.save_png(colour_tile(c), "CellMaterials/Genel/mp_mat_%d" % i)
    print("materials: body and %d plain colours" % COLOR_COUNT)
    # Nearly white: the marker materials carry the colour (gold for the pick, cyan for the
    # hint) and multiply it in; the pictures only give the shape of the glow.
    A.save_png(glow_frame(256, (255, 246, 225), 46, 0.035), "Markers/select")
    A.save_png(glow_frame(256, (232, 255, 250), 60, 0.03), "Markers/hint")
    A.save_png(ring(), "Effects/ring")
    b = bubble()
    A.save_png(b, "Effects/bubble")
    A.save_png(b, "MyParticles/Bubble")
    A.save_png(sparkle(), "Effects/sparkle")
    A.save_png(soft_glow(), "Effects/glow")
    print("markers and effects written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
