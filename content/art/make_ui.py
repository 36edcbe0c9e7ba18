#!/usr/bin/env python3
"""Writes the menu, HUD, level-select, dialog, tips, backdrop and advert pictures.

Run after make_faces.py: the title, help and style pictures show real tile faces.
See docs/art.md for the list of paths.
"""
import math
import os
import random
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter

sys.dont_write_bytecode = True  # keep compiled copies of the local modules out of the source tree

import artlib as A
import icons
import themes
import uikit as U

FACE_DIR = os.path.join(A.ASSETS, "CellMaterials")


def face(path):
    """A generated tile face, e.g. "Mahjong/mjpng_cc"."""
    return Image.open(os.path.join(FACE_DIR, path + ".png")).convert("RGBA")


def standing_tile(face_img, w, h=None, tilt=0.0):
    """A tile seen from the front: jade back peeking out below and right, ivory body,
    the face inset. w × h final pixels (h defaults to w * 1.25); returns an RGBA picture."""
    h = h or int(w * 1.25)
    s = A.SS
    W, H = w * s, h * s
    pad = W * 0.06
    depth = W * 0.07
    out = A.new_layer(W + int(pad * 2), H + int(pad * 2))
    d = ImageDraw.Draw(out)
    r = W * 0.12
    x0, y0 = pad, pad
    bw, bh = W - depth, H - depth
    d.rounded_rectangle((x0 + depth, y0 + depth, x0 + depth + bw, y0 + depth + bh), r, fill=A.rgba(A.JADE_DARK))
    d.rounded_rectangle((x0 + depth * 0.55, y0 + depth * 0.55, x0 + depth * 0.55 + bw, y0 + depth * 0.55 + bh), r,
                        fill=A.rgba(A.JADE))
    d.rounded_rectangle((x0, y0, x0 + bw, y0 + bh), r, fill=A.rgba(A.IVORY_RIM))
    d.rounded_rectangle((x0 + W * 0.012, y0 + W * 0.012, x0 + bw - W * 0.012, y0 + bh - W * 0.012), r * 0.9,
                        fill=A.rgba((252, 247, 232)))
    fm = W * 0.05
    fw, fh = int(bw - 2 * fm), int(bh - 2 * fm)
    f = face_img.resize((fw, fh), Image.LANCZOS)
    mask = A.rounded_mask(fw, fh, int(r * 0.7))
    out.paste(f, (int(x0 + fm), int(y0 + fm)), mask)
    sh = A.drop_shadow(out, offset=(int(W * 0.03), int(W * 0.05)), blur=W * 0.04, opacity=0.45)
    out = Image.alpha_composite(sh, out)
    if tilt:
        out = out.rotate(tilt, resample=Image.BICUBIC, expand=True)
    return out.resize((max(1, out.width // s), max(1, out.height // s)), Image.LANCZOS)


def gold_text(text, font_path, px, stroke=0.08):
    """Lettering in a gold gradient with a dark red outline and a soft shadow."""
    s = A.SS
    f = A.font(font_path, px * s)
    probe = ImageDraw.Draw(Image.new("L", (1, 1)))
    sw = int(px * s * stroke)
    b = probe.textbbox((0, 0), text, font=f, stroke_width=sw)
    W, H = b[2] - b[0] + sw * 4, b[3] - b[1] + sw * 4
    ox, oy = -b[0] + sw * 2, -b[1] + sw * 2
    outline = Image.new("L", (W, H), 0)
    ImageDraw.Draw(outline).text((ox, oy), text, font=f, fill=255, stroke_width=sw, stroke_fill=255)
    inner = Image.new("L", (W, H), 0)
    ImageDraw.Draw(inner).text((ox, oy), text, font=f, fill=255)
    out = A.new_layer(W, H)
    sh = Image.new("RGBA", (W, H), (40, 10, 10, 0))
    sh.putalpha(outline.point(lambda v: v * 150 // 255))
    moved = A.new_layer(W, H)
    moved.paste(sh, (0, int(sw * 0.8)))
    out = Image.alpha_composite(out, moved.filter(ImageFilter.GaussianBlur(sw * 0.6)))
    ol = Image.new("RGBA", (W, H), A.rgba(A.RED_DARK))
    ol.putalpha(outline)
    out = Image.alpha_composite(out, ol)
    grad = A.vertical_gradient(W, H, (255, 244, 170), (222, 136, 24))
    grad.putalpha(inner)
    out = Image.alpha_composite(out, grad)
    # a light band across the upper half of the letters
    band = A.vertical_gradient(W, H, (255, 255, 255, 150), (255, 255, 255, 0))
    top_half = Image.new("L", (W, H), 0)
    ImageDraw.Draw(top_half).rectangle((0, 0, W, oy + (b[3] - b[1]) * 0.45), fill=255)
    band_mask = ImageChops.multiply(inner, top_half)
    band.putalpha(ImageChops.multiply(band.getchannel("A"), band_mask))
    out = Image.alpha_composite(out, band)
    return out.resize((max(1, W // s), max(1, H // s)), Image.LANCZOS)


def paste_center(dst, src, cx, cy):
    dst.alpha_composite(src, (int(cx - src.width / 2), int(cy - src.height / 2)))


# ------------------------------------------------------------------ title and help

def title(lang):
    """The game's name, 1000 × 200 (the name box of the menu's title is 500 × 100): lettering
    flanked by two tiles. The tag line under it is text the game draws in the player's
    language; only the name is painted, in Latin letters and in either Chinese script."""
    W, H = 1000, 200
    img = A.new_layer(W, H)
    if lang == "en":
        main = gold_text("Mahjong Drift", A.FONT_SERIF_BOLD, 112)
    else:
        main = gold_text("麻将漂流" if lang == "zh" else "麻將漂流", A.FONT_CJK, 132, stroke=0.06)
    max_w = W * 0.74
    if main.width > max_w:
        main = main.resize((int(max_w), int(main.height * max_w / main.width)), Image.LANCZOS)
    for path, tilt, x in (("Mahjong/mjpng_cc", 12, 62), ("Mahjong/mjpng_c1", -12, W - 62)):
        paste_center(img, standing_tile(face(path), 92, tilt=tilt), x, 100)
    paste_center(img, main, W / 2, 96)
    A.save_png(img, "Menu/title_" + lang)


def help_icon(kind, size):
    """The little picture beside each help line."""
    img = A.new_layer(size, size)
    if kind == "pair":
        for k, dx in enumerate((-0.2, 0.2)):
            paste_center(img, standing_tile(face("Mahjong/mjpng_c5"), int(size * 0.36), tilt=(8 if k else -8)),
                         size * (0.5 + dx), size * 0.5)
    elif kind == "free":
        # a row of three seen from above: the middle one is held on both sides
        s = size * 0.24
        for k in range(3):
            x = size * 0.5 + (k - 1) * s * 1.05
            t = standing_tile(face("Mahjong/mjpng_w3"), int(s), int(s))
            paste_center(img, t, x, size * 0.48)
        tk = icons.glyph_final("tick", int(size * 0.3), A.rgba(A.GREEN))
        paste_center(img, tk, size * 0.5 - s * 1.05, size * 0.8)
        paste_center(img, tk, size * 0.5 + s * 1.05, size * 0.8)
        x = icons.glyph_final("close", int(size * 0.26), A.rgba(A.RED))
        paste_center(img, x, size * 0.5, size * 0.8)
    elif kind == "focus":
        t = standing_tile(face("Aquarium/aqpng_01"), int(size * 0.38))
        paste_center(img, t, size * 0.62, size * 0.5)
        plain = Image.open(os.path.join(FACE_DIR, "Genel", "mp_mat_3.png")).convert("RGBA")
        paste_center(img, standing_tile(plain, int(size * 0.3)), size * 0.3, size * 0.5)
    else:
        glyph = {"turn": "move", "hint": "hint", "clock": "clock"}[kind]
        color = {"turn": U.BUTTON_COLORS["blue"], "hint": U.BUTTON_COLORS["gold"],
                 "clock": U.BUTTON_COLORS["jade"]}[kind]
        paste_center(img, U.button(int(size * 0.7), int(size * 0.7), color, round_button=True, glyph=glyph),
                     size * 0.5, size * 0.5)
    return img


def help_icons():
    """The small picture beside each section of the help, which the game writes in the
    player's language (176 × 176 for an 88-unit box)."""
    for kind in ("pair", "free", "focus", "turn", "hint", "clock"):
        A.save_png(help_icon(kind, 176), "Menu/Help/" + kind)


# ------------------------------------------------------------------ buttons and HUD

HUD_GLYPHS = {
    # glyph: colour of the round button
    "hint": "gold", "reshuffle": "blue", "next": "jade", "exit": "red", "home": "jade", "left": "blue",
    "right": "blue", "random": "gold", "sound_on": "jade", "sound_off": "grey", "help": "blue", "play": "jade",
    "back": "blue", "close": "red", "continue": "gold", "again": "jade", "radar": "blue",
}


def buttons():
    """Round icon buttons and plain button faces for the menus. The UI tints a button when
    it is pressed or disabled, so one picture per button is enough."""
    for g, col in HUD_GLYPHS.items():
        A.save_png(U.button(160, 160, U.BUTTON_COLORS[col], round_button=True, glyph=g), "UI/Buttons/" + g)
    for col, c in U.BUTTON_COLORS.items():
        A.save_png(U.button(480, 144, c), "UI/Buttons/wide_" + col)
        A.save_png(U.button(160, 160, c, round_button=True), "UI/Buttons/round_" + col)
    for g in icons.GLYPHS:
        A.save_png(icons.glyph(g, 128), "UI/Icons/" + g, (128, 128))


def panels():
    A.save_png(U.panel(512, 512, "jade"), "UI/Panels/panel")
    A.save_png(U.panel(512, 512, "ivory"), "UI/Panels/panel_ivory")
    A.save_png(U.panel(512, 512, "night"), "UI/Panels/panel_night")
    stars = A.new_layer(600, 200)
    for k, (dx, sc) in enumerate(((-180, 0.75), (0, 1.0), (180, 0.75))):
        st = star_badge(int(180 * sc))
        paste_center(stars, st, 300 + dx, 110 - (20 if k == 1 else 0))
    A.save_png(stars, "UI/Final/stars")


def star_badge(n):
    s = A.SS
    N = n * s
    img = A.new_layer(N, N)
    d = ImageDraw.Draw(img)
    pts = []
    for i in range(10):
        a = -math.pi / 2 + math.pi * i / 5
        r = N * (0.47 if i % 2 == 0 else 0.2)
        pts.append((N / 2 + math.cos(a) * r, N / 2 + math.sin(a) * r))
    d.polygon(pts, fill=A.rgba(A.GOLD_DARK))
    inner = [(N / 2 + (x - N / 2) * 0.84, N / 2 + (y - N / 2) * 0.84 + N * 0.01) for x, y in pts]
    d.polygon(inner, fill=A.rgba(A.GOLD))
    hl = [(N / 2 + (x - N / 2) * 0.5, N / 2 + (y - N / 2) * 0.5 - N * 0.06) for x, y in pts]
    d.polygon(hl, fill=A.rgba((255, 226, 120)))
    img = A.composite(A.drop_shadow(img, offset=(0, int(N * 0.04)), blur=N * 0.03, opacity=0.4), img)
    return img.resize((n, n), Image.LANCZOS)


def callout(w, h, side):
    """A tip bubble of the night glass with a small notch on one side (left or right),
    pointing at the element it explains; the scene writes the text on it."""
    notch = h * 0.28
    body = U.panel(w - int(notch), h, "night", radius=h * 0.3)
    img = A.new_layer(w, h)
    s = A.SS
    tri = A.new_layer(w * s, h * s)
    d = ImageDraw.Draw(tri)
    cy = h * 0.5 * s
    # the notch's base reaches under the panel's rim, past its shadow margin
    base = notch + h * 0.09
    if side == "left":
        pts = [(2 * s, cy), (base * s, cy - notch * 0.8 * s), (base * s, cy + notch * 0.8 * s)]
    else:
        pts = [((w - 2) * s, cy), ((w - base) * s, cy - notch * 0.8 * s), ((w - base) * s, cy + notch * 0.8 * s)]
    d.polygon(pts, fill=A.rgba(A.GOLD))
    inner = [(x + (4 * s if side == "left" else -4 * s), y) for x, y in pts]
    inner[1] = (inner[1][0], inner[1][1] + 4 * s)
    inner[2] = (inner[2][0], inner[2][1] - 4 * s)
    d.polygon(inner, fill=(16, 32, 58, 220))
    img.alpha_composite(tri.resize((w, h), Image.LANCZOS))
    img.alpha_composite(body, (int(notch) if side == "left" else 0, 0))
    return img


def play_hud():
    """The play scene's pictures, named and shaped as its HUD lays them out (2x size)."""
    A.save_png(U.panel(840, 116, "night", radius=32), "PlayUi/Panels/TopBar")
    A.save_png(U.panel(1040, 660, "jade", radius=48), "PlayUi/Panels/Final")
    A.save_png(U.panel(1160, 168, "night", radius=32), "PlayUi/Tips/Card")
    A.save_png(callout(520, 112, "left"), "PlayUi/Tips/FishImage")
    A.save_png(callout(520, 112, "left"), "PlayUi/Tips/RadarImage")
    A.save_png(callout(520, 112, "right"), "PlayUi/Tips/HintImage")
    # plain faces: the scene writes the captions
    A.save_png(U.button(192, 104, U.BUTTON_COLORS["red"]), "PlayUi/Buttons/Exit")
    A.save_png(U.button(224, 224, U.BUTTON_COLORS["gold"], round_button=True), "PlayUi/Buttons/Hint")
    A.save_png(U.button(256, 120, U.BUTTON_COLORS["blue"]), "PlayUi/Buttons/Reshuffle")
    A.save_png(U.button(256, 120, U.BUTTON_COLORS["jade"]), "PlayUi/Buttons/NextShape")
    A.save_png(U.button(224, 112, U.BUTTON_COLORS["grey"]), "PlayUi/Buttons/Undo")
    A.save_png(U.button(400, 128, U.BUTTON_COLORS["jade"]), "PlayUi/Buttons/Again")
    A.save_png(U.button(400, 128, U.BUTTON_COLORS["blue"]), "PlayUi/Buttons/Menu")
    # a slot of the shape panel and its highlight, for layouts that want them
    A.save_png(U.panel(160, 160, "night", radius=30), "PlayUi/slot")
    frame = A.new_layer(160 * A.SS, 160 * A.SS)
    d = ImageDraw.Draw(frame)
    m = 8 * A.SS
    d.rounded_rectangle((m, m, frame.width - m, frame.height - m), 30 * A.SS, outline=A.rgba((255, 220, 60)),
                        width=7 * A.SS)
    glow = frame.filter(ImageFilter.GaussianBlur(6 * A.SS))
    A.save_png(A.composite(glow, glow, frame), "PlayUi/slot_current", (160, 160))
    # the tick of a cleared group: a green disc with a white rim
    tk = A.new_layer(64 * A.SS, 64 * A.SS)
    ImageDraw.Draw(tk).ellipse((4 * A.SS, 4 * A.SS, 60 * A.SS, 60 * A.SS), fill=A.rgba(A.GREEN))
    g = icons.glyph("tick", 64)
    tk = A.composite(A.outline_layer(tk, 3 * A.SS, (255, 255, 255)), tk, g)
    A.save_png(tk, "PlayUi/Tick", (64, 64))
    # the radar frame: a sonar disc that the radar view shows through
    n = 300 * A.SS
    disc = A.radial_gradient(n, n, (20, 110, 130, 150), (6, 40, 70, 200), radius=0.5)
    mask = Image.new("L", (n, n), 0)
    ImageDraw.Draw(mask).ellipse((6 * A.SS, 6 * A.SS, n - 6 * A.SS, n - 6 * A.SS), fill=255)
    disc.putalpha(ImageChops.multiply(disc.getchannel("A"), mask))
    lines = A.new_layer(n, n)
    d = ImageDraw.Draw(lines)
    for r in (0.46, 0.32, 0.18):
        d.ellipse((n * (0.5 - r), n * (0.5 - r), n * (0.5 + r), n * (0.5 + r)), outline=(120, 230, 220, 110),
                  width=2 * A.SS)
    d.line((n * 0.5, n * 0.04, n * 0.5, n * 0.96), fill=(120, 230, 220, 80), width=2 * A.SS)
    d.line((n * 0.04, n * 0.5, n * 0.96, n * 0.5), fill=(120, 230, 220, 80), width=2 * A.SS)
    d.ellipse((6 * A.SS, 6 * A.SS, n - 6 * A.SS, n - 6 * A.SS), outline=A.rgba(A.GOLD), width=6 * A.SS)
    A.save_png(A.composite(disc, lines), "PlayUi/Panels/Radar", (300, 300))
    for name, c in (("radar_dot", (130, 240, 255)), ("radar_dot_current", (255, 220, 60))):
        dot = A.radial_gradient(64, 64, A.rgba(A.shade(c, 1.5)), A.rgba(c, 0), radius=0.5)
        dd = ImageDraw.Draw(dot)
        dd.ellipse((20, 20, 44, 44), fill=A.rgba(c))
        dd.ellipse((25, 24, 33, 31), fill=(255, 255, 255, 200))
        A.save_png(dot, "PlayUi/" + name)


def style_icons():
    # The face each theme's button shows (state/ThemeTable.inc), standing as a tile.
    faces = {t["button"]: (t["folder"] + t["faces"][t["icon"]])[len("CellMaterials/"):] for t in themes.read()}
    for name, path in faces.items():
        A.save_png(standing_tile(face(path), 150), "UI/Styles/" + name)
    frame = A.new_layer(200 * A.SS, 230 * A.SS)
    d = ImageDraw.Draw(frame)
    m = 10 * A.SS
    d.rounded_rectangle((m, m, frame.width - m, frame.height - m), 32 * A.SS, outline=A.rgba((255, 214, 60)),
                        width=9 * A.SS)
    glow = frame.filter(ImageFilter.GaussianBlur(9 * A.SS))
    A.save_png(A.composite(glow, glow, frame), "UI/Styles/SelStyleFrame", (200, 230))


# ------------------------------------------------------------------ tips

def tips():
    # a pointing arrow for tips laid out away from their element (points up)
    n = 128 * A.SS
    arr = A.new_layer(n, n)
    d = ImageDraw.Draw(arr)
    d.polygon([(n * 0.5, n * 0.06), (n * 0.86, n * 0.5), (n * 0.64, n * 0.5), (n * 0.64, n * 0.94), (n * 0.36, n * 0.94),
               (n * 0.36, n * 0.5), (n * 0.14, n * 0.5)], fill=A.rgba((255, 214, 60)))
    arr = A.composite(A.drop_shadow(arr, (0, 6 * A.SS), 5 * A.SS, 0.5), A.outline_layer(arr, 3 * A.SS, A.GOLD_DARK), arr)
    A.save_png(arr, "PlayUi/Tips/arrow", (128, 128))


# ------------------------------------------------------------------ level select

def level_select():
    # the lock laid over a closed cell (118 × 104): dark glass and a gold padlock
    W, H = 236, 208
    s = A.SS
    lock = A.new_layer(W * s, H * s)
    ImageDraw.Draw(lock).rounded_rectangle((0, 0, W * s - 1, H * s - 1), 30 * s, fill=(6, 16, 28, 178))
    g = icons.glyph("lock", 120, A.rgba(A.GOLD))
    g = A.composite(A.drop_shadow(g, (0, 4 * s), 4 * s, 0.6), g)
    lock.alpha_composite(g, ((W * s - g.width) // 2, (H * s - g.height) // 2))
    A.save_png(lock, "Level/lock", (W, H))


# ------------------------------------------------------------------ backdrops

def undersea(W=1280, H=1280, seed=11):
    """Water that darkens with depth, light shafts from the surface, a seabed silhouette
    and a few motes in the water."""
    rnd = random.Random(seed)
    img = A.vertical_gradient(W, H, (64, 196, 214), (6, 30, 72))
    # light near the surface
    img = Image.alpha_composite(img, A.radial_gradient(W, H, (200, 250, 255, 120), (200, 250, 255, 0),
                                                       cx=0.45, cy=-0.05, radius=0.75))
    rays = Image.new("L", (W, H), 0)
    d = ImageDraw.Draw(rays)
    for k in range(9):
        x = rnd.uniform(-0.1, 1.1) * W
        top_w = rnd.uniform(0.02, 0.06) * W
        bot_w = top_w * rnd.uniform(2.5, 4.5)
        lean = rnd.uniform(0.05, 0.25) * W
        length = rnd.uniform(0.6, 0.95) * H
        d.polygon([(x - top_w, 0), (x + top_w, 0), (x + lean + bot_w, length), (x + lean - bot_w, length)],
                  fill=rnd.randint(70, 120))
    fade = A.vertical_gradient(W, H, (255, 255, 255), (0, 0, 0)).convert("L")
    rays = ImageChops.multiply(rays.filter(ImageFilter.GaussianBlur(W * 0.02)), fade)
    rl = Image.new("RGBA", (W, H), (220, 255, 255, 0))
    rl.putalpha(rays)
    img = Image.alpha_composite(img, rl)
    # caustic ripples at the surface
    caustic = Image.new("L", (W, H), 0)
    d = ImageDraw.Draw(caustic)
    for _ in range(160):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H * 0.16)
        r = rnd.uniform(0.01, 0.035) * W
        d.ellipse((x - r, y - r * 0.4, x + r, y + r * 0.4), outline=rnd.randint(18, 45), width=4)
    caustic = caustic.filter(ImageFilter.GaussianBlur(6))
    cl = Image.new("RGBA", (W, H), (240, 255, 255, 0))
    cl.putalpha(caustic)
    img = Image.alpha_composite(img, cl)
    # far and near seabed ridges
    for depth, (col, base, amp) in enumerate((((16, 70, 100), 0.8, 0.05), ((8, 42, 70), 0.87, 0.045),
                                             ((4, 24, 44), 0.93, 0.03))):
        layer = A.new_layer(W, H)
        d = ImageDraw.Draw(layer)
        ph = rnd.uniform(0, 6.28)
        pts = [(0, H)]
        for i in range(65):
            x = W * i / 64
            y = H * (base - amp * (0.6 * math.sin(x / W * 6.0 + ph) + 0.4 * math.sin(x / W * 13.0 + ph * 2)))
            pts.append((x, y))
        pts.append((W, H))
        d.polygon(pts, fill=A.rgba(col))
        # seaweed and coral on the nearer ridges
        if depth >= 1:
            for _ in range(7 + depth * 3):
                x0 = rnd.uniform(0, W)
                y0 = H * (base - amp * (0.6 * math.sin(x0 / W * 6.0 + ph) + 0.4 * math.sin(x0 / W * 13.0 + ph * 2))) + 6
                if rnd.random() < 0.6:
                    h = rnd.uniform(0.06, 0.16) * H
                    pts_l = []
                    for j in range(21):
                        t = j / 20
                        pts_l.append((x0 + math.sin(t * 5 + x0) * W * 0.012, y0 - t * h))
                    d.line(pts_l, fill=A.rgba(col), width=int(W * rnd.uniform(0.006, 0.012)), joint="curve")
                else:
                    r = rnd.uniform(0.015, 0.04) * W
                    for b in range(5):
                        a = math.pi * (0.15 + 0.7 * b / 4)
                        d.line((x0, y0, x0 - math.cos(a) * r * 1.6, y0 - math.sin(a) * r * 1.6),
                               fill=A.rgba(col), width=int(r * 0.35))
                        cx, cy = x0 - math.cos(a) * r * 1.6, y0 - math.sin(a) * r * 1.6
                        d.ellipse((cx - r * 0.25, cy - r * 0.25, cx + r * 0.25, cy + r * 0.25), fill=A.rgba(col))
        img = Image.alpha_composite(img, layer.filter(ImageFilter.GaussianBlur(2 - depth * 0.7)))
    # motes
    motes = A.new_layer(W, H)
    d = ImageDraw.Draw(motes)
    for _ in range(140):
        x, y = rnd.uniform(0, W), rnd.uniform(0.1, 0.85) * H
        r = rnd.uniform(1.0, 3.2)
        d.ellipse((x - r, y - r, x + r, y + r), fill=(220, 250, 255, rnd.randint(40, 120)))
    img = Image.alpha_composite(img, motes.filter(ImageFilter.GaussianBlur(0.8)))
    A.save_png(img, "Backdrops/undersea")


def menu_backdrop(W=1280, H=1280, seed=23):
    """The menu ground: deep jade with a soft light in the middle and a faint lattice."""
    img = A.radial_gradient(W, H, (46, 150, 124), (8, 50, 52), cx=0.5, cy=0.42, radius=0.8)
    lat = A.new_layer(W, H)
    d = ImageDraw.Draw(lat)
    step = W // 16
    for i in range(-16, 33):
        d.line((i * step, 0, i * step + H, H), fill=(255, 255, 230, 14), width=3)
        d.line((i * step, 0, i * step - H, H), fill=(255, 255, 230, 14), width=3)
    img = Image.alpha_composite(img, lat)
    rnd = random.Random(seed)
    glints = A.new_layer(W, H)
    d = ImageDraw.Draw(glints)
    for _ in range(60):
        x, y, r = rnd.uniform(0, W), rnd.uniform(0, H), rnd.uniform(1.5, 4)
        d.ellipse((x - r, y - r, x + r, y + r), fill=(255, 240, 190, rnd.randint(30, 90)))
    img = Image.alpha_composite(img, glints.filter(ImageFilter.GaussianBlur(1.2)))
    A.save_png(img, "Backdrops/menu")


# ------------------------------------------------------------------ adverts

def advert(W, H, name):
    """A neutral stand-in for an advert, clearly marked as such."""
    s = A.SS
    img = A.new_layer(W * s, H * s)
    d = ImageDraw.Draw(img)
    d.rectangle((0, 0, W * s, H * s), fill=(236, 238, 242, 255))
    step = 24 * s
    for i in range(-H * s // step - 1, W * s // step + 1):
        d.line((i * step, 0, i * step + H * s, H * s), fill=(222, 225, 232, 255), width=8 * s)
    d.rectangle((s * 2, s * 2, W * s - s * 3, H * s - s * 3), outline=(150, 156, 170, 255), width=3 * s)
    label = "Advertisement (placeholder)"
    f = A.fit_font(d, label, A.FONT_BOLD, W * s * 0.86, H * s * 0.38, int(min(H * 0.3, W * 0.07) * s))
    A.draw_text_centered(d, W * s / 2, H * s * (0.5 if H < 200 else 0.46), label, f, (90, 96, 112, 255))
    if H >= 200:
        f2 = A.font(A.FONT_SANS, int(W * 0.035) * s)
        A.draw_text_centered(d, W * s / 2, H * s * 0.58, "Tap X to return to the game", f2, (120, 126, 140, 255))
    tag = A.font(A.FONT_BOLD, int(min(H * 0.22, 34)) * s)
    d.rounded_rectangle((8 * s, 8 * s, 8 * s + d.textlength("Ad", font=tag) + 16 * s, 8 * s + tag.size * 1.2),
                        6 * s, fill=(246, 190, 40, 255))
    d.text((16 * s, 8 * s + tag.size * 0.05), "Ad", font=tag, fill=(60, 40, 10, 255))
    A.save_png(img, "Ads/" + name, (W, H))


def main():
    for lang in ("en", "zh", "zh_TW"):
        title(lang)
    help_icons()
    print("ui: the name and the help's pictures")
    buttons()
    panels()
    play_hud()
    style_icons()
    tips()
    level_select()
    print("ui: buttons, panels, HUD, tips, level select")
    undersea()
    menu_backdrop()
    advert(640, 100, "banner")
    advert(840, 600, "interstitial")
    print("ui: backdrops and advert placeholders")
    return 0


if __name__ == "__main__":
    sys.exit(main())
