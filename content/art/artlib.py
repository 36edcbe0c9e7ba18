"""Shared drawing helpers for the art generators.

Everything is drawn at SS times the final size and scaled down once, which is how we get
smooth edges out of PIL's aliased primitives. All randomness goes through seeded Random
objects so that a re-run writes byte-identical files.
"""
import math
import os
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

SS = 4  # supersampling factor

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

FONT_CJK = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
FONT_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT_SERIF_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"
FONT_COND_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"

# One palette for the whole game, so that the four themes and the menus read as one.
IVORY = (250, 244, 226)
IVORY_DARK = (232, 220, 190)
IVORY_RIM = (196, 174, 132)
JADE = (34, 128, 104)
JADE_DARK = (18, 84, 68)
RED = (200, 38, 40)
RED_DARK = (120, 18, 22)
GREEN = (30, 130, 70)
GREEN_DARK = (14, 74, 38)
BLUE = (28, 76, 160)
BLUE_DARK = (14, 38, 96)
INK = (34, 32, 44)
GOLD = (236, 178, 48)
GOLD_DARK = (150, 98, 20)
SEA_TOP = (38, 170, 196)
SEA_DEEP = (8, 36, 84)

_font_cache = {}


def font(path, px):
    key = (path, int(px))
    if key not in _font_cache:
        _font_cache[key] = ImageFont.truetype(path, int(px), index=0)
    return _font_cache[key]


def out_path(resource):
    p = os.path.join(ASSETS, resource)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    return p


def save_png(img, resource, size=None, palette=False):
    """Scales a supersampled image down to size (w, h) and writes assets/<resource>.png.
    palette=True stores an opaque picture with 256 colours, which keeps the many tile faces
    to a third of their size without visible loss (they are flat cartoon drawings)."""
    if size is not None and img.size != tuple(size):
        img = img.resize(tuple(size), Image.LANCZOS)
    # Opaque pictures are written as RGB; they are smaller and the renderer needs no alpha.
    if img.mode == "RGBA" and img.getextrema()[3][0] == 255:
        img = img.convert("RGB")
    if palette and img.mode == "RGB":
        img = img.quantize(256, method=Image.MEDIANCUT, dither=Image.NONE)
    img.save(out_path(resource) + ".png", optimize=True)
    return img


def new_layer(w, h, color=(0, 0, 0, 0)):
    return Image.new("RGBA", (w, h), color)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def shade(c, f):
    """f < 1 darkens, f > 1 lightens towards white."""
    if f <= 1:
        return tuple(int(v * f) for v in c[:3])
    t = min(1.0, f - 1)
    return tuple(int(v + (255 - v) * t) for v in c[:3])


def rgba(c, a=255):
    return (c[0], c[1], c[2], a)


def vertical_gradient(w, h, top, bottom):
    """An RGBA image going from top to bottom colour."""
    col = Image.new("RGBA", (1, 256))
    for y in range(256):
        col.putpixel((0, y), rgba(mix(top, bottom, y / 255.0), 255 if len(top) == 3 else
                                  int(top[3] + (bottom[3] - top[3]) * y / 255.0)))
    return col.resize((w, h), Image.BILINEAR)


def radial_gradient(w, h, inner, outer, cx=0.5, cy=0.5, radius=0.7):
    """Smooth radial blend; colours may carry alpha."""
    small = 128
    img = Image.new("RGBA", (small, small))
    px = img.load()
    inner = inner if len(inner) == 4 else rgba(inner)
    outer = outer if len(outer) == 4 else rgba(outer)
    for y in range(small):
        for x in range(small):
            d = math.hypot((x + 0.5) / small - cx, (y + 0.5) / small - cy) / radius
            px[x, y] = mix(inner, outer, min(1.0, d))
    return img.resize((w, h), Image.BILINEAR)


def rounded_mask(w, h, r, inset=0):
    m = Image.new("L", (w, h), 0)
    ImageDraw.Draw(m).rounded_rectangle((inset, inset, w - 1 - inset, h - 1 - inset), r, fill=255)
    return m


def alpha_of(img):
    return img.getchannel("A")


def drop_shadow(layer, offset=(0, 0), blur=8, opacity=0.35, color=(0, 0, 0)):
    """A soft shadow of the layer's silhouette, as a new layer of the same size."""
    a = alpha_of(layer)
    if opacity != 1:
        a = a.point(lambda v: int(v * opacity))
    sh = Image.new("RGBA", layer.size, rgba(color, 0))
    sh.putalpha(a)
    if offset != (0, 0):
        moved = Image.new("RGBA", layer.size, rgba(color, 0))
        moved.paste(sh, offset)
        sh = moved
    return sh.filter(ImageFilter.GaussianBlur(blur))


def outline_layer(layer, width, color):
    """A solid silhouette of the layer grown by width pixels, to sit underneath it."""
    a = alpha_of(layer)
    size = int(width) * 2 + 1
    # MaxFilter needs an odd size; large sizes are done in steps to keep it quick.
    while size > 1:
        step = min(size, 9)
        a = a.filter(ImageFilter.MaxFilter(step))
        size -= step - 1
    a = a.point(lambda v: 255 if v > 100 else v * 2)
    out = Image.new("RGBA", layer.size, rgba(color, 0))
    out.putalpha(a)
    return out


def blend_draw(img, fn):
    """Runs fn(draw) on a fresh transparent layer and composites it, so that translucent
    fills blend with what is below instead of replacing it."""
    tmp = Image.new("RGBA", img.size, (0, 0, 0, 0))
    fn(ImageDraw.Draw(tmp))
    img.alpha_composite(tmp)


def composite(base, *layers):
    for l in layers:
        base = Image.alpha_composite(base, l)
    return base


def text_size(d, s, f):
    b = d.textbbox((0, 0), s, font=f)
    return b[2] - b[0], b[3] - b[1], b


def draw_text_centered(d, cx, cy, s, f, fill, stroke=0, stroke_fill=None):
    """Centres the ink of s on (cx, cy), not the font's line box."""
    b = d.textbbox((0, 0), s, font=f, stroke_width=stroke)
    w, h = b[2] - b[0], b[3] - b[1]
    d.text((cx - w / 2 - b[0], cy - h / 2 - b[1]), s, font=f, fill=fill,
           stroke_width=stroke, stroke_fill=stroke_fill)


def fit_font(d, s, path, max_w, max_h, start):
    px = start
    while px > 6:
        f = font(path, px)
        w, h, _ = text_size(d, s, f)
        if w <= max_w and h <= max_h:
            return f
        px = int(px * 0.94)
    return font(path, 6)


def poly_circle(cx, cy, r, n=64, start=0.0):
    return [(cx + r * math.cos(start + 2 * math.pi * i / n), cy + r * math.sin(start + 2 * math.pi * i / n))
            for i in range(n)]


def rotate_points(pts, cx, cy, ang):
    c, s = math.cos(ang), math.sin(ang)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in pts]


def bezier(p0, p1, p2, p3, n=24):
    pts = []
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        pts.append((u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0],
                    u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1]))
    return pts


def noise_layer(w, h, seed, amount=8, scale=1):
    """Fine grain, grey centred on 128, used as a soft-light texture."""
    rnd = random.Random(seed)
    sw, sh = max(1, w // scale), max(1, h // scale)
    g = Image.new("L", (sw, sh))
    g.putdata([128 + rnd.randint(-amount, amount) for _ in range(sw * sh)])
    if scale > 1:
        g = g.resize((w, h), Image.BICUBIC)
    return g


def apply_grain(img, seed, amount=6, scale=1):
    g = noise_layer(img.width, img.height, seed, amount, scale)
    rgb = img.convert("RGB")
    grain = Image.merge("RGB", (g, g, g))
    out = ImageChops.soft_light(rgb, grain)
    if img.mode == "RGBA":
        out = out.convert("RGBA")
        out.putalpha(img.getchannel("A"))
    return out


# ---------------------------------------------------------------------------------------
# The tile face every theme is drawn on.

def tile_face_base(n, seed=0):
    """An ivory face, faintly lit from the top left, with a thin rounded inner border."""
    img = radial_gradient(n, n, (255, 251, 238), IVORY_DARK, cx=0.35, cy=0.3, radius=1.05)
    # Drawing on an RGB image with an RGBA pen blends; on an RGBA image it would overwrite.
    img = img.convert("RGB")
    d = ImageDraw.Draw(img, "RGBA")
    inset = int(n * 0.045)
    r = int(n * 0.09)
    d.rounded_rectangle((inset, inset, n - 1 - inset, n - 1 - inset), r, outline=rgba(IVORY_RIM, 150),
                        width=max(1, int(n * 0.010)))
    inset2 = int(n * 0.065)
    d.rounded_rectangle((inset2, inset2, n - 1 - inset2, n - 1 - inset2), int(r * 0.8),
                        outline=rgba((255, 255, 250), 140), width=max(1, int(n * 0.006)))
    return img.convert("RGBA")


def sticker(base, layer, outline_w=None, outline_color=(60, 40, 30), shadow=True):
    """Puts a drawn layer on the base with a dark cartoon outline and a soft shadow, the
    common look of every picture face."""
    n = base.width
    ow = outline_w if outline_w is not None else max(2, int(n * 0.012))
    parts = []
    ol = outline_layer(layer, ow, outline_color)
    if shadow:
        parts.append(drop_shadow(ol, offset=(int(n * 0.012), int(n * 0.018)), blur=n * 0.012, opacity=0.35))
    parts.append(ol)
    parts.append(layer)
    return composite(base, *parts)
