"""Building blocks of the menu and HUD look: raised buttons, panels, ribbons, text blocks."""
from PIL import Image, ImageChops, ImageDraw, ImageFilter

import artlib as A
import icons

BUTTON_COLORS = {
    "jade": (40, 150, 116),
    "gold": (232, 164, 40),
    "red": (212, 64, 56),
    "blue": (48, 120, 206),
    "grey": (150, 150, 150),
}


def _shape(size, box, radius, round_button):
    m = Image.new("L", size, 0)
    d = ImageDraw.Draw(m)
    if round_button:
        d.ellipse(box, fill=255)
    else:
        d.rounded_rectangle(box, radius, fill=255)
    return m


def _fill(size, mask, color_or_img):
    if isinstance(color_or_img, Image.Image):
        img = color_or_img.copy()
    else:
        img = Image.new("RGBA", size, A.rgba(color_or_img))
    img.putalpha(ImageChops.multiply(img.getchannel("A"), mask))
    return img


def raised(w, h, color, pressed=False, round_button=False, radius=None):
    """A raised, glossy button face (w × h final pixels). Pressed sinks it into its base;
    the caller scales the result down."""
    s = A.SS
    W, H = w * s, h * s
    depth = H * 0.07
    pad = H * 0.04
    r = (radius if radius is not None else h * 0.28) * s
    size = (W, H)
    out = A.new_layer(W, H)
    sink = depth * 0.75 if pressed else 0
    # soft shadow under the whole button
    sh_mask = _shape(size, (pad, pad + depth * 0.6, W - pad, H - pad * 0.2), r, round_button)
    sh = Image.new("RGBA", size, (0, 0, 0, 0))
    sh.putalpha(sh_mask.point(lambda v: v * 90 // 255))
    out = Image.alpha_composite(out, sh.filter(ImageFilter.GaussianBlur(H * 0.03)))
    # the side of the button, showing its thickness
    side = _shape(size, (pad, pad + depth, W - pad, H - pad), r, round_button)
    out = Image.alpha_composite(out, _fill(size, side, A.shade(color, 0.62)))
    # the top face with a light-to-colour gradient
    top_box = (pad, pad + sink, W - pad, H - pad - depth + sink)
    top = _shape(size, top_box, r, round_button)
    grad = A.vertical_gradient(W, H, A.shade(color, 1.28 if not pressed else 1.05),
                               A.shade(color, 0.96 if not pressed else 0.85))
    out = Image.alpha_composite(out, _fill(size, top, grad))
    # gloss on the upper half
    gy1 = top_box[1] + (top_box[3] - top_box[1]) * 0.5
    gloss = _shape(size, (top_box[0] + H * 0.06, top_box[1] + H * 0.04, top_box[2] - H * 0.06, gy1), r * 0.8,
                   round_button)
    gl = Image.new("RGBA", size, (255, 255, 255, 0))
    gl.putalpha(gloss.point(lambda v: v * (40 if pressed else 70) // 255))
    out = Image.alpha_composite(out, gl)
    # a thin light rim round the top face
    rim = Image.new("L", size, 0)
    dr = ImageDraw.Draw(rim)
    if round_button:
        dr.ellipse(top_box, outline=255, width=int(H * 0.018))
    else:
        dr.rounded_rectangle(top_box, r, outline=255, width=int(H * 0.018))
    rl = Image.new("RGBA", size, A.rgba(A.shade(color, 1.5), 0))
    rl.putalpha(rim.point(lambda v: v * 150 // 255))
    out = Image.alpha_composite(out, rl)
    return out, sink, top_box


def button(w, h, color, pressed=False, round_button=False, glyph=None, label=None, label_font=None,
           radius=None):
    """A button picture, optionally with a white glyph or label on its face."""
    img, sink, box = raised(w, h, color, pressed, round_button, radius)
    W, H = img.size
    cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
    if glyph:
        gsize = int(min(box[2] - box[0], box[3] - box[1]) / A.SS)
        g = icons.glyph(glyph, gsize)
        shadow = A.drop_shadow(g, offset=(0, int(H * 0.015)), blur=H * 0.012, opacity=0.45)
        layer = A.new_layer(W, H)
        ox, oy = int(cx - g.width / 2), int(cy - g.height / 2)
        layer.alpha_composite(shadow, (ox, oy))
        layer.alpha_composite(g, (ox, oy))
        img = Image.alpha_composite(img, layer)
    if label:
        layer = A.new_layer(W, H)
        d = ImageDraw.Draw(layer)
        f = label_font or A.fit_font(d, label, A.FONT_BOLD, (box[2] - box[0]) * 0.84, (box[3] - box[1]) * 0.5,
                                     int(H * 0.36))
        A.draw_text_centered(d, cx, cy + H * 0.01, label, f, (255, 255, 255, 255), stroke=int(H * 0.014),
                             stroke_fill=A.rgba(A.shade(color, 0.5)))
        img = Image.alpha_composite(img, layer)
    return img.resize((w, h), Image.LANCZOS)


def panel(w, h, style="jade", radius=None, title=None, title_font=None):
    """A panel background: a jade or ivory board with a gold rim and soft shadow."""
    s = A.SS
    W, H = w * s, h * s
    r = (radius if radius is not None else min(w, h) * 0.09) * s
    pad = min(W, H) * 0.03
    size = (W, H)
    out = A.new_layer(W, H)
    body = _shape(size, (pad, pad, W - pad, H - pad * 1.3), r, False)
    sh = Image.new("RGBA", size, (0, 0, 0, 0))
    sh.putalpha(body.point(lambda v: v * 110 // 255))
    out = Image.alpha_composite(out, sh.filter(ImageFilter.GaussianBlur(pad * 0.45)))
    rim = A.GOLD
    out = Image.alpha_composite(out, _fill(size, body, A.vertical_gradient(W, H, A.shade(rim, 1.2), A.GOLD_DARK)))
    inset = pad + min(W, H) * 0.014
    inner = _shape(size, (inset, inset, W - inset, H - pad * 1.3 - (inset - pad)), r * 0.85, False)
    if style == "jade":
        fill = A.vertical_gradient(W, H, (34, 120, 100, 240), (12, 62, 58, 240))
    elif style == "ivory":
        fill = A.vertical_gradient(W, H, (255, 251, 238), A.IVORY_DARK)
    else:  # "night": the dark glass of the HUD
        fill = A.vertical_gradient(W, H, (20, 40, 70, 215), (8, 20, 44, 215))
    cut = ImageChops.subtract(out.getchannel("A"), inner.point(lambda v: v if style != "ivory" else 0))
    if style != "ivory":
        # the translucent fill replaces the rim colour inside, rather than sitting on it
        out.putalpha(cut)
    out = Image.alpha_composite(out, _fill(size, inner, fill))
    # a faint inner light line
    line = Image.new("L", size, 0)
    ImageDraw.Draw(line).rounded_rectangle((inset + pad * 0.5, inset + pad * 0.5, W - inset - pad * 0.5,
                                            H - pad * 1.3 - (inset - pad) - pad * 0.5), r * 0.75, outline=255,
                                           width=max(1, int(s * 1.5)))
    ll = Image.new("RGBA", size, (255, 240, 200, 0))
    ll.putalpha(line.point(lambda v: v * 70 // 255))
    out = Image.alpha_composite(out, ll)
    if title:
        ribbon_img = ribbon(int(w * 0.62), int(h * 0.11 if h > w else h * 0.16), title, title_font)
        rb = ribbon_img.resize((ribbon_img.width * s, ribbon_img.height * s), Image.LANCZOS)
        out.alpha_composite(rb, (int((W - rb.width) / 2), int(pad * 0.2)))
    return out.resize((w, h), Image.LANCZOS)


def ribbon(w, h, text, text_font=None, color=A.RED):
    """A red title ribbon with folded ends and gold lettering."""
    s = A.SS
    W, H = w * s, h * s
    out = A.new_layer(W, H)
    d = ImageDraw.Draw(out)
    dark = A.shade(color, 0.55)
    tail = W * 0.1
    d.polygon([(0, H * 0.25), (tail * 1.2, H * 0.25), (tail * 1.2, H * 0.95), (0, H * 0.95), (tail * 0.45, H * 0.6)],
              fill=A.rgba(dark))
    d.polygon([(W, H * 0.25), (W - tail * 1.2, H * 0.25), (W - tail * 1.2, H * 0.95), (W, H * 0.95),
               (W - tail * 0.45, H * 0.6)], fill=A.rgba(dark))
    body = Image.new("L", (W, H), 0)
    ImageDraw.Draw(body).rounded_rectangle((tail * 0.8, 0, W - tail * 0.8, H * 0.82), H * 0.12, fill=255)
    out = Image.alpha_composite(out, _fill((W, H), body, A.vertical_gradient(W, H, A.shade(color, 1.15),
                                                                              A.shade(color, 0.85))))
    d = ImageDraw.Draw(out)
    d.rounded_rectangle((tail * 0.8 + H * 0.06, H * 0.06, W - tail * 0.8 - H * 0.06, H * 0.76), H * 0.1,
                        outline=A.rgba(A.GOLD), width=max(1, int(H * 0.03)))
    path = text_font.path if text_font else (A.FONT_CJK if cjk(text) else A.FONT_BOLD)
    start = text_font.size if text_font else int(H * 0.5)
    f = A.fit_font(d, text, path, W * 0.66, H * 0.5, start)
    A.draw_text_centered(d, W / 2, H * 0.41, text, f, A.rgba((255, 236, 170)), stroke=int(H * 0.025),
                         stroke_fill=A.rgba(A.RED_DARK))
    return out.resize((w, h), Image.LANCZOS)


def cjk(text):
    return any(ord(ch) > 0x2e80 for ch in text)


def wrap(d, text, f, max_w):
    """Greedy wrap by words, or by characters for Chinese text."""
    units = list(text) if cjk(text) else text.split(" ")
    joiner = "" if cjk(text) else " "
    lines, cur = [], ""
    for u in units:
        trial = cur + (joiner if cur else "") + u
        if d.textlength(trial, font=f) <= max_w or not cur:
            cur = trial
        else:
            lines.append(cur)
            cur = u
    if cur:
        lines.append(cur)
    # keep Chinese punctuation off the start of a line
    for i in range(1, len(lines)):
        while lines[i] and lines[i][0] in "，。、；：！？）」":
            lines[i - 1] += lines[i][0]
            lines[i] = lines[i][1:]
    return lines


def text_block(d, x, y, max_w, text, f, fill, line_gap=1.25, stroke=0, stroke_fill=None):
    """Writes wrapped text from (x, y); returns the y below it."""
    lh = f.size * line_gap
    for line in wrap(d, text, f, max_w):
        d.text((x, y), line, font=f, fill=fill, stroke_width=stroke, stroke_fill=stroke_fill)
        y += lh
    return y
