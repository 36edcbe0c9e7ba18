"""The classic mahjong faces: characters, circles, bamboo, winds and dragons."""
import math

from PIL import ImageDraw

import artlib as A

CJK_NUM = "一二三四五六七八九"
WINDS = [("東", "E"), ("南", "S"), ("西", "W"), ("北", "N")]


def corner_index(d, n, label, color):
    """A small index in the top-left corner, so that players who do not read the characters,
    or who look at a crowded nine, still tell the rank at once."""
    f = A.font(A.FONT_BOLD, n * 0.135)
    A.draw_text_centered(d, n * 0.17, n * 0.17, label, f, A.rgba(color),
                         stroke=int(n * 0.008), stroke_fill=A.rgba((255, 250, 236)))


# --- characters -------------------------------------------------------------------------

def characters(n, rank):
    img = A.tile_face_base(n, seed=100 + rank)
    d = ImageDraw.Draw(img)
    f_num = A.fit_font(d, CJK_NUM[rank - 1], A.FONT_CJK, n * 0.62, n * 0.36, int(n * 0.42))
    # Small numerals (one, two, three) are thin; draw them a little bolder.
    A.draw_text_centered(d, n * 0.5, n * 0.31, CJK_NUM[rank - 1], f_num, A.rgba(A.BLUE_DARK),
                         stroke=int(n * 0.012), stroke_fill=A.rgba(A.BLUE_DARK))
    f_wan = A.font(A.FONT_CJK, n * 0.46)
    A.draw_text_centered(d, n * 0.5, n * 0.69, "萬", f_wan, A.rgba(A.RED),
                         stroke=int(n * 0.008), stroke_fill=A.rgba(A.RED_DARK))
    corner_index(d, n, str(rank), A.RED)
    return img


# --- circles ----------------------------------------------------------------------------

def pip(d, cx, cy, r, color):
    dark = A.shade(color, 0.6)
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=A.rgba(dark))
    r1 = r * 0.88
    d.ellipse((cx - r1, cy - r1, cx + r1, cy + r1), fill=A.rgba(color))
    r2 = r * 0.66
    d.ellipse((cx - r2, cy - r2, cx + r2, cy + r2), fill=A.rgba((255, 250, 236)))
    # The scalloped ring of the classic coin, as a ring of small beads.
    nb = 12
    for i in range(nb):
        a = 2 * math.pi * i / nb
        bx, by = cx + math.cos(a) * r * 0.54, cy + math.sin(a) * r * 0.54
        br = r * 0.09
        d.ellipse((bx - br, by - br, bx + br, by + br), fill=A.rgba(color))
    r3 = r * 0.36
    d.ellipse((cx - r3, cy - r3, cx + r3, cy + r3), fill=A.rgba(color))
    r4 = r * 0.14
    d.ellipse((cx - r4, cy - r4, cx + r4, cy + r4), fill=A.rgba((255, 250, 236)))


B, G, R = A.BLUE, A.GREEN, A.RED
# Pip positions (in face units) and colours, following the traditional arrangements.
CIRCLE_LAYOUT = {
    2: ([(0.5, 0.32), (0.5, 0.70)], [G, B], 0.17),
    3: ([(0.27, 0.27), (0.5, 0.51), (0.73, 0.75)], [B, R, G], 0.135),
    4: ([(0.32, 0.32), (0.68, 0.32), (0.32, 0.70), (0.68, 0.70)], [B, G, G, B], 0.15),
    5: ([(0.28, 0.28), (0.72, 0.28), (0.5, 0.51), (0.28, 0.74), (0.72, 0.74)], [B, G, R, G, B], 0.13),
    6: ([(0.34, 0.24), (0.66, 0.24), (0.34, 0.53), (0.66, 0.53), (0.34, 0.78), (0.66, 0.78)],
        [G, G, R, R, R, R], 0.118),
    7: ([(0.25, 0.20), (0.5, 0.28), (0.75, 0.36), (0.36, 0.57), (0.64, 0.57), (0.36, 0.80), (0.64, 0.80)],
        [G, G, G, R, R, R, R], 0.105),
    8: ([(0.35, y) for y in (0.20, 0.405, 0.61, 0.815)] + [(0.65, y) for y in (0.20, 0.405, 0.61, 0.815)],
        [B] * 8, 0.098),
    9: ([(x, y) for y in (0.24, 0.51, 0.78) for x in (0.26, 0.5, 0.74)],
        [B, B, B, R, R, R, G, G, G], 0.108),
}


def circles(n, rank):
    img = A.tile_face_base(n, seed=200 + rank)
    layer = A.new_layer(n, n)
    d = ImageDraw.Draw(layer)
    if rank == 1:
        big_coin(d, n * 0.5, n * 0.52, n * 0.33)
    else:
        pos, cols, r = CIRCLE_LAYOUT[rank]
        for (x, y), c in zip(pos, cols):
            pip(d, x * n, y * n, r * n, c)
    # The pips are the rank; a corner index would only crowd the sevens to nines.
    return A.sticker(img, layer, outline_w=int(n * 0.006), outline_color=(90, 70, 50), shadow=True)


def big_coin(d, cx, cy, r):
    """The one of circles: a large ornate coin."""
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=A.rgba(A.GREEN_DARK))
    for k, (f, c) in enumerate([(0.93, A.GREEN), (0.80, (255, 250, 236)), (0.74, A.BLUE),
                                (0.60, (255, 250, 236)), (0.50, A.RED), (0.30, (255, 250, 236)),
                                (0.20, A.GREEN)]):
        rr = r * f
        d.ellipse((cx - rr, cy - rr, cx + rr, cy + rr), fill=A.rgba(c))
        if k == 1:
            # a ring of petals between the outer rings
            for i in range(16):
                a = 2 * math.pi * i / 16
                px, py = cx + math.cos(a) * r * 0.77, cy + math.sin(a) * r * 0.77
                pr = r * 0.07
                d.ellipse((px - pr, py - pr, px + pr, py + pr), fill=A.rgba(A.RED))
        if k == 3:
            for i in range(8):
                a = 2 * math.pi * (i + 0.5) / 8
                px, py = cx + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.55
                pr = r * 0.055
                d.ellipse((px - pr, py - pr, px + pr, py + pr), fill=A.rgba(A.GREEN))
    # four-pointed star in the red centre
    star = []
    for i in range(8):
        a = math.pi / 4 * i
        rr = r * (0.46 if i % 2 == 0 else 0.2)
        star.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    d.polygon(star, fill=A.rgba(A.GOLD))
    rr = r * 0.12
    d.ellipse((cx - rr, cy - rr, cx + rr, cy + rr), fill=A.rgba(A.RED_DARK))


# --- bamboo -----------------------------------------------------------------------------

def stick(layer, cx, cy, w, h, color, ang=0.0):
    """One bamboo stick: a rounded stem with nodes at both ends and in the middle."""
    from PIL import Image
    pad = int(max(w, h) * 0.2)
    sw, sh = int(w + 2 * pad), int(h + 2 * pad)
    s = Image.new("RGBA", (sw, sh), (0, 0, 0, 0))
    d = ImageDraw.Draw(s)
    dark = A.shade(color, 0.55)
    light = A.shade(color, 1.35)
    x0, y0, x1, y1 = pad, pad, pad + w, pad + h
    d.rounded_rectangle((x0, y0, x1, y1), w * 0.45, fill=A.rgba(dark))
    d.rounded_rectangle((x0 + w * 0.12, y0 + w * 0.1, x1 - w * 0.12, y1 - w * 0.1), w * 0.35, fill=A.rgba(color))
    d.rounded_rectangle((x0 + w * 0.25, y0 + w * 0.2, x0 + w * 0.42, y1 - w * 0.2), w * 0.1, fill=A.rgba(light))
    for fy in (0.0, 0.5, 1.0):
        ny = y0 + h * fy
        ny = min(max(ny, y0 + w * 0.22), y1 - w * 0.22)
        d.rounded_rectangle((x0 - w * 0.06, ny - w * 0.13, x1 + w * 0.06, ny + w * 0.13), w * 0.12,
                            fill=A.rgba(dark))
    if ang:
        s = s.rotate(math.degrees(-ang), resample=Image.BICUBIC, expand=True)
    layer.alpha_composite(s, (int(cx - s.width / 2), int(cy - s.height / 2)))


BAMBOO_LAYOUT = {
    # (x, y, colour, angle) per stick; sizes per rank
    2: ([(0.5, 0.3, G, 0), (0.5, 0.71, B, 0)], 0.11, 0.34),
    3: ([(0.5, 0.3, G, 0), (0.33, 0.71, B, 0), (0.67, 0.71, B, 0)], 0.11, 0.34),
    4: ([(0.33, 0.3, G, 0), (0.67, 0.3, B, 0), (0.33, 0.71, B, 0), (0.67, 0.71, G, 0)], 0.11, 0.34),
    5: ([(0.27, 0.3, G, 0), (0.73, 0.3, B, 0), (0.5, 0.5, R, 0), (0.27, 0.71, B, 0), (0.73, 0.71, G, 0)],
        0.105, 0.33),
    6: ([(x, y, c, 0) for y, c in ((0.3, G), (0.71, B)) for x in (0.27, 0.5, 0.73)], 0.105, 0.34),
    7: ([(0.5, 0.17, R, 0)] + [(x, y, c, 0) for y, c in ((0.47, G), (0.77, B)) for x in (0.27, 0.5, 0.73)],
        0.1, 0.25),
    8: ([(0.22, 0.3, G, 0), (0.78, 0.3, G, 0), (0.4, 0.3, B, 0.38), (0.6, 0.3, B, -0.38),
         (0.22, 0.71, G, 0), (0.78, 0.71, G, 0), (0.4, 0.71, B, -0.38), (0.6, 0.71, B, 0.38)], 0.095, 0.32),
    9: ([(x, y, c, 0) for y in (0.22, 0.5, 0.78) for x, c in ((0.27, G), (0.5, R), (0.73, B))], 0.1, 0.25),
}


def bamboo(n, rank):
    img = A.tile_face_base(n, seed=300 + rank)
    layer = A.new_layer(n, n)
    if rank == 1:
        bird(layer, n)
    else:
        items, w, h = BAMBOO_LAYOUT[rank]
        w *= 1.1 if rank == 8 else 1.22
        for x, y, c, ang in items:
            stick(layer, x * n, y * n, w * n, h * n, c, ang)
    return A.sticker(img, layer, outline_w=int(n * 0.005), outline_color=(60, 60, 40))


def bird(layer, n):
    """The one of bamboo: a little bird on a bamboo twig."""
    d = ImageDraw.Draw(layer)
    s = n / 1000.0
    # twig
    stick(layer, 520 * s, 820 * s, 70 * s, 240 * s, A.GREEN, 1.25)
    # tail feathers fanning down-left
    for i, c in enumerate([A.BLUE, A.GREEN, A.RED, A.GREEN, A.BLUE]):
        a = math.radians(200 + i * 16)
        tip = (470 * s + math.cos(a) * 370 * s, 560 * s - math.sin(a) * 370 * s)
        base = (470 * s, 560 * s)
        perp = (math.sin(a) * 48 * s, math.cos(a) * 48 * s)
        pts = [(base[0] + perp[0] * 0.4, base[1] + perp[1] * 0.4),
               (tip[0] + perp[0], tip[1] + perp[1]),
               (tip[0] + math.cos(a) * 40 * s, tip[1] - math.sin(a) * 40 * s),
               (tip[0] - perp[0], tip[1] - perp[1]),
               (base[0] - perp[0] * 0.4, base[1] - perp[1] * 0.4)]
        d.polygon(pts, fill=A.rgba(A.shade(c, 0.6)))
        inner = [(base[0], base[1]), (tip[0] + perp[0] * 0.5, tip[1] + perp[1] * 0.5),
                 (tip[0] - perp[0] * 0.5, tip[1] - perp[1] * 0.5)]
        d.polygon(inner, fill=A.rgba(c))
        ex, ey = tip[0], tip[1]
        d.ellipse((ex - 30 * s, ey - 30 * s, ex + 30 * s, ey + 30 * s), fill=A.rgba(A.GOLD))
        d.ellipse((ex - 14 * s, ey - 14 * s, ex + 14 * s, ey + 14 * s), fill=A.rgba(A.BLUE_DARK))
    # body
    d.ellipse((420 * s, 380 * s, 760 * s, 640 * s), fill=A.rgba(A.GREEN_DARK))
    d.ellipse((435 * s, 392 * s, 745 * s, 625 * s), fill=A.rgba(A.GREEN))
    # breast
    d.ellipse((560 * s, 440 * s, 750 * s, 620 * s), fill=A.rgba(A.RED))
    # wing
    wing = A.bezier((470 * s, 450 * s), (560 * s, 380 * s), (690 * s, 470 * s), (520 * s, 620 * s), 20)
    d.polygon(wing, fill=A.rgba(A.BLUE))
    # head
    d.ellipse((620 * s, 250 * s, 820 * s, 450 * s), fill=A.rgba(A.GREEN_DARK))
    d.ellipse((632 * s, 262 * s, 808 * s, 438 * s), fill=A.rgba(A.GREEN))
    # crest
    for i in range(3):
        a = math.radians(100 - i * 25)
        x0, y0 = 700 * s, 270 * s
        d.line((x0, y0, x0 + math.cos(a) * 110 * s, y0 - math.sin(a) * 110 * s), fill=A.rgba(A.RED_DARK),
               width=int(16 * s))
        cx, cy = x0 + math.cos(a) * 110 * s, y0 - math.sin(a) * 110 * s
        d.ellipse((cx - 22 * s, cy - 22 * s, cx + 22 * s, cy + 22 * s), fill=A.rgba(A.RED))
    # beak and eye
    d.polygon([(800 * s, 330 * s), (900 * s, 360 * s), (800 * s, 385 * s)], fill=A.rgba(A.GOLD))
    d.ellipse((720 * s, 315 * s, 770 * s, 365 * s), fill=A.rgba((255, 255, 255)))
    d.ellipse((735 * s, 327 * s, 763 * s, 355 * s), fill=A.rgba(A.INK))
    # feet
    for fx in (560, 640):
        d.line((fx * s, 620 * s, fx * s - 10 * s, 700 * s), fill=A.rgba(A.GOLD_DARK), width=int(18 * s))


# --- honours ----------------------------------------------------------------------------

def wind(n, k):
    img = A.tile_face_base(n, seed=400 + k)
    d = ImageDraw.Draw(img)
    ch, latin = WINDS[k]
    f = A.font(A.FONT_CJK, n * 0.66)
    A.draw_text_centered(d, n * 0.5, n * 0.53, ch, f, A.rgba(A.INK), stroke=int(n * 0.012),
                         stroke_fill=A.rgba(A.INK))
    corner_index(d, n, latin, A.RED)
    return img


def dragon(n, k):
    img = A.tile_face_base(n, seed=500 + k)
    d = ImageDraw.Draw(img)
    if k == 0:
        f = A.font(A.FONT_CJK, n * 0.72)
        A.draw_text_centered(d, n * 0.5, n * 0.52, "中", f, A.rgba(A.RED), stroke=int(n * 0.016),
                             stroke_fill=A.rgba(A.RED_DARK))
    elif k == 1:
        f = A.font(A.FONT_CJK, n * 0.68)
        A.draw_text_centered(d, n * 0.5, n * 0.52, "發", f, A.rgba(A.GREEN), stroke=int(n * 0.01),
                             stroke_fill=A.rgba(A.GREEN_DARK))
    else:
        # The white dragon: an empty double frame.
        m = n * 0.2
        w = n * 0.045
        d.rounded_rectangle((m, m, n - m, n - m), n * 0.05, outline=A.rgba(A.BLUE), width=int(w))
        m2 = m + w * 1.9
        d.rounded_rectangle((m2, m2, n - m2, n - m2), n * 0.03, outline=A.rgba(A.BLUE), width=int(w * 0.5))
        for cx, cy in ((m, m), (n - m, m), (m, n - m), (n - m, n - m)):
            r = w * 0.9
            d.rectangle((cx - r, cy - r, cx + r, cy + r), fill=A.rgba(A.BLUE))
    return img


def mahjong_faces(n):
    """The 34 faces in face-index order, as (name, image)."""
    out = []
    for r in range(1, 10):
        out.append(("mjpng_w%d" % r, characters(n, r)))
    for r in range(1, 10):
        out.append(("mjpng_c%d" % r, circles(n, r)))
    for r in range(1, 10):
        out.append(("mjpng_t%d" % r, bamboo(n, r)))
    for k, name in enumerate(("ee", "ss", "ww", "nn")):
        out.append(("mjpng_" + name, wind(n, k)))
    for k, name in enumerate(("cc", "ff", "bb")):
        out.append(("mjpng_" + name, dragon(n, k)))
    return out
