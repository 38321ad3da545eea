#!/usr/bin/env python3
"""Paints the game's, the engine's and the demo's sprites as PNG files under assets/Sprites.

Standard library only: pixels are computed in Python and written with zlib.
Each sprite is a recipe in SPRITES (a function of the pixel position) or in
KIT_SPRITES (the game's UI kit, layered shapes on a Canvas); sliced sprites
also get a "<name>.sprite.json" with their nine-slice border.
Run again after changing a recipe; the outputs are committed.

    python3 tools/paint_sprites.py [--out assets/Sprites] [--check]

--check writes nothing and fails when a committed file differs from its recipe.
"""
import asset_outputs
import json
import math
import os
import random
import struct
import sys
import zlib


def png_bytes(width, height, rgba_rows):
    """RGBA8 PNG of rows (top first), each a bytes object of width * 4."""
    raw = b"".join(b"\x00" + row for row in rgba_rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def clamp01(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


def paint(width, height, shader):
    """shader(x, y) -> (r, g, b, a) in 0..1 at the pixel centre, y from the top."""
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            r, g, b, a = shader(x + 0.5, y + 0.5)
            row += bytes(int(round(clamp01(c) * 255)) for c in (r, g, b, a))
        rows.append(bytes(row))
    return png_bytes(width, height, rows)


def rounded_rect_coverage(x, y, w, h, radius):
    """Anti-aliased coverage of a rounded rectangle filling w x h."""
    cx = min(max(x, radius), w - radius)
    cy = min(max(y, radius), h - radius)
    d = math.hypot(x - cx, y - cy)
    return clamp01(radius - d + 0.5)


def hex_colour(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def button(fill, edge):
    fr, fg, fb = hex_colour(fill)
    er, eg, eb = hex_colour(edge)

    def shader(x, y):
        outer = rounded_rect_coverage(x, y, 64, 64, 16)
        inner = rounded_rect_coverage(x - 4, y - 4, 56, 56, 12)
        # A soft top highlight keeps flat colours from looking dead.
        light = 1.0 + 0.12 * (1.0 - y / 64.0)
        r = er + (fr * light - er) * inner
        g = eg + (fg * light - eg) * inner
        b = eb + (fb * light - eb) * inner
        return r, g, b, outer

    return shader


def panel(x, y):
    a = rounded_rect_coverage(x, y, 64, 64, 20)
    return 1.0, 1.0, 1.0, a


def circle(x, y):
    d = math.hypot(x - 32, y - 32)
    return 1.0, 1.0, 1.0, clamp01(31.5 - d)


def soft_dot(x, y):
    d = math.hypot(x - 16, y - 16) / 16.0
    return 1.0, 1.0, 1.0, clamp01(1.0 - d) ** 2


def checker(x, y):
    tile = (int(x // 16) + int(y // 16)) % 2
    v = 0.85 if tile else 0.55
    return v, v, v, 1.0


def star(x, y):
    # A five-pointed star by angle-dependent radius.
    dx, dy = x - 32, 32 - y
    angle = math.atan2(dy, dx) - math.pi / 2
    r = math.hypot(dx, dy)
    k = math.cos(2.5 * angle) ** 2
    edge = 13 + 17 * k
    a = clamp01(edge - r + 0.5)
    return 1.0, 0.84, 0.2, a


def solid(colour):
    r, g, b = hex_colour(colour)
    return lambda x, y: (r, g, b, 1.0)


# name -> (width, height, shader, nine-slice border [left, bottom, right, top] or None)
SPRITES = {
    "UI/Button": (64, 64, button("#3C8DDE", "#1F4F80"), [20, 20, 20, 20]),
    "UI/ButtonGreen": (64, 64, button("#49B35A", "#24652F"), [20, 20, 20, 20]),
    "UI/Panel": (64, 64, panel, [24, 24, 24, 24]),
    "UI/Circle": (64, 64, circle, None),
    "UI/Star": (64, 64, star, None),
    "Particles/SoftDot": (32, 32, soft_dot, None),
    "Demo/Checker": (64, 64, checker, None),
    "Test/Green": (16, 16, solid("#00FF00"), None),
}


# --- App shell sprites -----------------------------------------------------------
# The white unit sprite the resource manager also makes in code ("DefSprite"),
# for templates that name it: blinds, responders and plain images.
SHELL_SPRITES = {
    "Global/DefSprite": (1, 1, solid("#FFFFFF"), None),
}
SPRITES.update(SHELL_SPRITES)


# ---------------------------------------------------------------------------
# Game UI kit: frames, buttons, bars, icons, gun pictures, gift boxes, stage
# cells, page backgrounds and the in-play overlays. Shapes are signed distance
# functions in pixels (negative inside), so every edge is anti-aliased from one
# sample per pixel; a Canvas composites layers (soft shadow, outline, gradient
# body, gloss) the same way for every piece, which keeps the kit consistent.
# The palette lives in KIT_COLOURS; docs/content.md lists it.
# ---------------------------------------------------------------------------

KIT_COLOURS = {
    "ink": "#2B2340", "night": "#1B2A4A", "navy": "#28416E", "white": "#FFFFFF",
    "cream": "#FFF7E8", "sand": "#F6DDAE", "wood": "#B9773C", "wood_dark": "#7A4A22",
    "green": "#66CF4C", "green_dark": "#2E8A2A", "blue": "#45A5F5", "blue_dark": "#1E5FB2",
    "orange": "#FFAA3C", "orange_dark": "#C9601A", "red": "#F25A4E", "red_dark": "#A32A2A",
    "mint": "#3FD9B8", "mint_dark": "#1C977E", "gray": "#B3BAC7", "gray_dark": "#6B7384",
    "gold": "#FFD23F", "gold_dark": "#D98E10", "gold_light": "#FFF3B0",
    "steel": "#5E6B7A", "steel_dark": "#2F3640", "steel_light": "#A9B6C4",
    "sky": "#7CC8FF", "sky_light": "#D6F0FF", "grass": "#7BCB52", "grass_dark": "#4E9A3A",
    "purple": "#A066E8", "purple_dark": "#5D33A8",
    "rank_b": "#06FDE3", "rank_a": "#FF1B71", "rank_s": "#FBE805",
}


def kc(name, alpha=1.0):
    """A palette colour (or a hex text) as (r, g, b, a)."""
    r, g, b = hex_colour(KIT_COLOURS.get(name, name))
    return (r, g, b, alpha)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def shade(c, k):
    """k < 0 darkens towards black, k > 0 lightens towards white."""
    target = (0.0, 0.0, 0.0, c[3]) if k < 0 else (1.0, 1.0, 1.0, c[3])
    return mix(c, target, abs(k))


# Shapes: (distance function, (x0, y0, x1, y1) box that holds the inside).

def sd_circle(cx, cy, r):
    return (lambda x, y: math.hypot(x - cx, y - cy) - r), (cx - r, cy - r, cx + r, cy + r)


def sd_ellipse(cx, cy, rx, ry):
    k = min(rx, ry)
    return (lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * k), (cx - rx, cy - ry, cx + rx, cy + ry)


def sd_rbox(cx, cy, hw, hh, r):
    r = min(r, hw, hh)

    def d(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r

    return d, (cx - hw, cy - hh, cx + hw, cy + hh)


def sd_rect(x0, y0, x1, y1, r=0.0):
    return sd_rbox((x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2, r)


def sd_capsule(ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy or 1e-9

    def d(x, y):
        t = clamp01(((x - ax) * dx + (y - ay) * dy) / ll)
        return math.hypot(x - ax - dx * t, y - ay - dy * t) - r

    return d, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r)


def sd_poly(points, r=0.0):
    """Exact distance to a simple polygon, then rounded by r (grows the shape)."""
    pts = list(points)
    n = len(pts)

    def d(x, y):
        best = float("inf")
        inside = False
        j = n - 1
        for i in range(n):
            xi, yi = pts[i]
            xj, yj = pts[j]
            ex, ey = xj - xi, yj - yi
            wx, wy = x - xi, y - yi
            t = clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey or 1e-9))
            bx, by = wx - ex * t, wy - ey * t
            dd = bx * bx + by * by
            if dd < best:
                best = dd
            if (yi > y) != (yj > y) and x < xi + (y - yi) * ex / (ey or 1e-9):
                inside = not inside
            j = i
        s = math.sqrt(best)
        return (-s if inside else s) - r

    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return d, (min(xs) - r, min(ys) - r, max(xs) + r, max(ys) + r)


def star_points(cx, cy, r_out, r_in, n=5, turn=0.0):
    pts = []
    for i in range(2 * n):
        a = -math.pi / 2 + turn + math.pi * i / n
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def u_union(*shapes):
    fns = [s[0] for s in shapes]
    box = (min(s[1][0] for s in shapes), min(s[1][1] for s in shapes),
           max(s[1][2] for s in shapes), max(s[1][3] for s in shapes))
    return (lambda x, y: min(f(x, y) for f in fns)), box


def u_inter(a, b):
    fa, fb = a[0], b[0]
    box = (max(a[1][0], b[1][0]), max(a[1][1], b[1][1]), min(a[1][2], b[1][2]), min(a[1][3], b[1][3]))
    return (lambda x, y: max(fa(x, y), fb(x, y))), box


def u_sub(a, b):
    fa, fb = a[0], b[0]
    return (lambda x, y: max(fa(x, y), -fb(x, y))), a[1]


def u_grow(a, r):
    fa = a[0]
    x0, y0, x1, y1 = a[1]
    return (lambda x, y: fa(x, y) - r), (x0 - r, y0 - r, x1 + r, y1 + r)


def u_shell(a, t):
    """A band of half-width t along the outline of a."""
    fa = a[0]
    x0, y0, x1, y1 = a[1]
    return (lambda x, y: abs(fa(x, y)) - t), (x0 - t, y0 - t, x1 + t, y1 + t)


def u_move(a, dx, dy):
    fa = a[0]
    x0, y0, x1, y1 = a[1]
    return (lambda x, y: fa(x - dx, y - dy)), (x0 + dx, y0 + dy, x1 + dx, y1 + dy)


def u_rot(a, cx, cy, degrees):
    """a turned by degrees (clockwise on screen) about (cx, cy)."""
    fa = a[0]
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    x0, y0, x1, y1 = a[1]
    corners = [(x0, y0), (x1, y0), (x0, y1), (x1, y1)]
    moved = [(cx + (px - cx) * c - (py - cy) * s, cy + (px - cx) * s + (py - cy) * c) for px, py in corners]

    def d(x, y):
        dx, dy = x - cx, y - cy
        return fa(cx + dx * c + dy * s, cy - dx * s + dy * c)

    return d, (min(p[0] for p in moved), min(p[1] for p in moved), max(p[0] for p in moved), max(p[1] for p in moved))


class Canvas:
    """Premultiplied RGBA floats, y from the top."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [0.0] * (w * h * 4)

    def fill(self, shape, paint, soft=0.0, alpha=1.0):
        """paint: (r, g, b, a), or ("v", y0, c0, y1, c1) top-to-bottom, or
        ("r", cx, cy, radius, c0, c1) centre-out. soft widens the edge (shadows, glows)."""
        fn, (bx0, by0, bx1, by1) = shape
        pad = soft + 1.0
        x0, y0 = max(0, int(bx0 - pad)), max(0, int(by0 - pad))
        x1, y1 = min(self.w, int(bx1 + pad) + 1), min(self.h, int(by1 + pad) + 1)
        px, w = self.px, self.w
        radial = isinstance(paint[0], str) and paint[0] == "r"
        for y in range(y0, y1):
            fy = y + 0.5
            if not radial:
                colour = paint
                if isinstance(paint[0], str):
                    _, gy0, c0, gy1, c1 = paint
                    colour = mix(c0, c1, clamp01((fy - gy0) / ((gy1 - gy0) or 1e-9)))
                cr, cg, cb, ca = colour
            base = (y * w) * 4
            for x in range(x0, x1):
                fx = x + 0.5
                d = fn(fx, fy)
                if soft > 0.0:
                    if d >= soft:
                        continue
                    t = clamp01(0.5 - d / (2.0 * soft))
                    cov = t * t * (3.0 - 2.0 * t)
                else:
                    if d >= 0.5:
                        continue
                    cov = 0.5 - d if d > -0.5 else 1.0
                if radial:
                    _, rcx, rcy, rr, c0, c1 = paint
                    cr, cg, cb, ca = mix(c0, c1, clamp01(math.hypot(fx - rcx, fy - rcy) / rr))
                a = ca * cov * alpha
                if a <= 0.0:
                    continue
                i = base + x * 4
                k = 1.0 - a
                px[i] = cr * a + px[i] * k
                px[i + 1] = cg * a + px[i + 1] * k
                px[i + 2] = cb * a + px[i + 2] * k
                px[i + 3] = a + px[i + 3] * k

    def png(self):
        rows = []
        px, w = self.px, self.w
        for y in range(self.h):
            row = bytearray(w * 4)
            for x in range(w):
                i = (y * w + x) * 4
                a = px[i + 3]
                if a > 1e-6:
                    inv = 1.0 / a
                    row[x * 4] = int(round(clamp01(px[i] * inv) * 255))
                    row[x * 4 + 1] = int(round(clamp01(px[i + 1] * inv) * 255))
                    row[x * 4 + 2] = int(round(clamp01(px[i + 2] * inv) * 255))
                    row[x * 4 + 3] = int(round(clamp01(a) * 255))
            rows.append(bytes(row))
        return png_bytes(self.w, self.h, rows)


def token(c, shape, top, bottom, outline=None, ow=4.0, shadow=0.35, drop=4.0, gloss=0.32):
    """The kit's standard look: soft drop shadow, dark outline, top-lit gradient
    body and a glossy highlight over the upper part."""
    x0, y0, x1, y1 = shape[1]
    outline = outline or shade(bottom, -0.45)
    outer = u_grow(shape, ow) if ow > 0 else shape
    if shadow > 0:
        c.fill(u_move(outer, 0, drop), (0.05, 0.03, 0.12, shadow), soft=max(3.0, drop * 1.2))
    if ow > 0:
        c.fill(outer, outline)
    c.fill(shape, ("v", y0, top, y1, bottom))
    if gloss > 0:
        hh = (y1 - y0)
        lid = sd_ellipse((x0 + x1) / 2, y0 + hh * 0.12, (x1 - x0) * 0.62, hh * 0.42)
        c.fill(u_inter(u_grow(shape, -max(ow * 0.6, 2.0)), lid),
               ("v", y0, (1, 1, 1, gloss), y0 + hh * 0.5, (1, 1, 1, 0.0)))


# --- frames, buttons and bars (nine-sliced) --------------------------------

def kit_button(colour):
    def make():
        w, h = 160, 112
        c = Canvas(w, h)
        top, bottom = shade(kc(colour), 0.18), kc(colour)
        dark = kc(colour + "_dark") if colour + "_dark" in KIT_COLOURS else shade(kc(colour), -0.35)
        body = sd_rbox(w / 2, 50, 72, 40, 30)
        # The raised lip: a darker copy under the face gives the button depth.
        c.fill(u_move(u_grow(body, 4), 0, 8), (0.05, 0.03, 0.12, 0.35), soft=6)
        c.fill(u_move(u_grow(body, 4), 0, 6), shade(dark, -0.35))
        c.fill(u_move(body, 0, 6), dark)
        token(c, body, top, bottom, outline=shade(dark, -0.35), ow=4, shadow=0, gloss=0.4)
        return c
    return make


def kit_popup_frame():
    w = h = 192
    c = Canvas(w, h)
    outer = sd_rbox(96, 94, 84, 84, 44)
    c.fill(u_move(outer, 0, 6), (0.05, 0.03, 0.12, 0.4), soft=8)
    c.fill(u_grow(outer, 3), kc("ink"))
    c.fill(outer, ("v", 10, kc("orange"), 178, kc("orange_dark")))
    inner = sd_rbox(96, 94, 70, 70, 32)
    c.fill(u_grow(inner, 2), shade(kc("orange_dark"), -0.3))
    c.fill(inner, ("v", 24, kc("cream"), 164, kc("sand")))
    c.fill(u_inter(u_shell(outer, 1.5), sd_rect(0, 0, w, 60)), (1, 1, 1, 0.35))
    return c


def kit_panel_inner():
    w = h = 96
    c = Canvas(w, h)
    box = sd_rbox(48, 48, 44, 44, 20)
    c.fill(box, ("v", 4, shade(kc("sand"), -0.12), 92, shade(kc("sand"), -0.04)))
    # An inner shadow along the top edge: the panel sits below the frame.
    c.fill(u_inter(box, u_sub(sd_rect(0, 0, 96, 96), u_move(box, 0, 4))), (0.3, 0.18, 0.05, 0.25), soft=2)
    return c


def kit_dark_panel():
    w = h = 96
    c = Canvas(w, h)
    box = sd_rbox(48, 48, 44, 44, 22)
    c.fill(u_grow(box, 2), (1, 1, 1, 0.18))
    c.fill(box, ("v", 4, (0.1, 0.12, 0.22, 0.78), 92, (0.05, 0.06, 0.14, 0.85)))
    return c


def kit_title_ribbon():
    w, h = 480, 128
    c = Canvas(w, h)
    red, dark = kc("red"), kc("red_dark")
    for side in (-1, 1):
        cx = w / 2 + side * 196
        tail = sd_poly([(cx - 40 * side, 40), (cx + 36 * side, 40), (cx + 16 * side, 70),
                        (cx + 36 * side, 100), (cx - 40 * side, 100)], 4)
        token(c, tail, shade(dark, 0.1), dark, outline=kc("ink"), ow=3, gloss=0)
    band = sd_poly([(60, 22), (w - 60, 22), (w - 72, 92), (72, 92)], 8)
    token(c, band, shade(red, 0.2), red, outline=kc("ink"), ow=4, gloss=0.3)
    c.fill(sd_rect(80, 80, w - 80, 84, 2), (1, 1, 1, 0.18))
    return c


def kit_bar_frame():
    w, h = 96, 48
    c = Canvas(w, h)
    box = sd_rbox(48, 24, 44, 18, 18)
    c.fill(u_move(box, 0, 3), (0.05, 0.03, 0.12, 0.3), soft=4)
    c.fill(u_grow(box, 2), kc("ink"))
    c.fill(box, ("v", 6, shade(kc("night"), -0.2), 42, kc("navy")))
    return c


def kit_bar_fill(colour):
    def make():
        w, h = 96, 40
        c = Canvas(w, h)
        box = sd_rbox(48, 20, 44, 15, 15)
        base = kc(colour)
        c.fill(box, ("v", 5, shade(base, 0.25), 35, shade(base, -0.15)))
        c.fill(u_inter(box, sd_rect(0, 8, 96, 15, 0)), (1, 1, 1, 0.35), soft=1.5)
        return c
    return make


def kit_toast_bg():
    w, h = 128, 64
    c = Canvas(w, h)
    box = sd_rbox(64, 32, 60, 26, 26)
    c.fill(u_move(box, 0, 3), (0, 0, 0, 0.3), soft=4)
    c.fill(box, (0.08, 0.09, 0.16, 0.86))
    c.fill(u_shell(box, 1.0), (1, 1, 1, 0.2))
    return c


def kit_banner_strip():
    """The wide strip that shows a shot's value across the screen."""
    w, h = 256, 112
    c = Canvas(w, h)
    band = sd_rect(-20, 24, w + 20, 88)
    c.fill(u_move(band, 0, 4), (0, 0, 0, 0.3), soft=6)
    c.fill(band, ("v", 24, (0.12, 0.1, 0.25, 0.0), 56, (0.12, 0.1, 0.25, 0.85)))
    c.fill(u_inter(band, sd_rect(0, 56, w, 88)), ("v", 56, (0.12, 0.1, 0.25, 0.85), 88, (0.12, 0.1, 0.25, 0.0)))
    for y in (28, 82):
        c.fill(sd_rect(0, y, w, y + 3), ("v", y, kc("gold", 0.0), y + 3, kc("gold", 0.9)))
    return c


def kit_card_frame(colour):
    def make():
        w, h = 160, 208
        c = Canvas(w, h)
        box = sd_rbox(80, 100, 70, 92, 22)
        token(c, box, shade(kc(colour), 0.25), kc(colour), outline=kc("ink"), ow=4, gloss=0.25)
        inner = sd_rbox(80, 96, 56, 76, 14)
        c.fill(inner, ("v", 20, (1, 1, 1, 0.9), 172, (0.92, 0.94, 1.0, 0.9)))
        return c
    return make


def kit_toggle(on):
    def make():
        w, h = 136, 72
        c = Canvas(w, h)
        track = sd_rbox(68, 36, 60, 28, 28)
        colour = kc("mint") if on else kc("gray")
        token(c, track, shade(colour, -0.1), colour, outline=kc("ink"), ow=3, gloss=0)
        c.fill(u_inter(track, u_move(u_sub(sd_rect(0, 0, w, h), track), 0, 3)), (0, 0, 0, 0.2), soft=2)
        knob = sd_circle(96 if on else 40, 36, 22)
        token(c, knob, kc("white"), shade(kc("white"), -0.12), outline=kc("ink"), ow=3, drop=3)
        return c
    return make


# --- icons ----------------------------------------------------------------

def icon_canvas(size=96):
    return Canvas(size, size)


def kit_coin():
    c = icon_canvas()
    rim = sd_circle(48, 46, 38)
    token(c, rim, kc("gold_light"), kc("gold_dark"), outline=shade(kc("gold_dark"), -0.5), ow=3, gloss=0)
    face = sd_circle(48, 46, 29)
    c.fill(face, ("v", 17, kc("gold"), 75, shade(kc("gold"), -0.1)))
    c.fill(u_shell(face, 1.2), shade(kc("gold_dark"), -0.1))
    mark = sd_poly(star_points(48, 46, 17, 7.5), 1.5)
    c.fill(u_move(mark, 0, 2), shade(kc("gold_dark"), -0.1))
    c.fill(mark, kc("gold_light"))
    c.fill(u_inter(rim, sd_ellipse(36, 26, 20, 10)), (1, 1, 1, 0.45), soft=2)
    return c


def kit_heart():
    c = icon_canvas()
    lobes = u_union(sd_circle(33, 37, 20), sd_circle(63, 37, 20),
                    sd_poly([(15, 44), (81, 44), (48, 80)], 3))
    token(c, lobes, shade(kc("red"), 0.25), kc("red"), outline=kc("red_dark"), ow=3)
    c.fill(sd_ellipse(30, 32, 8, 6), (1, 1, 1, 0.6), soft=1)
    return c


def kit_key():
    c = icon_canvas()
    bow = u_sub(sd_circle(32, 36, 20), sd_circle(32, 36, 8))
    shaft = sd_rect(44, 31, 86, 41, 3)
    teeth = u_union(sd_rect(70, 38, 77, 56, 2), sd_rect(58, 38, 65, 50, 2))
    key = u_rot(u_union(bow, shaft, teeth), 48, 48, 35)
    token(c, key, kc("gold_light"), kc("gold_dark"), outline=shade(kc("gold_dark"), -0.5), ow=3, gloss=0.35)
    return c


def kit_star(on, size=96):
    def make():
        c = icon_canvas(size)
        k = size / 96.0
        shape = sd_poly(star_points(48 * k, 50 * k, 40 * k, 18 * k), 4 * k)
        if on:
            token(c, shape, kc("gold_light"), kc("gold_dark"), outline=shade(kc("gold_dark"), -0.45), ow=3 * k,
                  drop=4 * k)
            inner = sd_poly(star_points(48 * k, 50 * k, 24 * k, 11 * k), 2 * k)
            c.fill(inner, (1, 1, 1, 0.22))
        else:
            token(c, shape, (0.35, 0.33, 0.45, 1), (0.22, 0.2, 0.3, 1), outline=(0.12, 0.1, 0.18, 1), ow=3 * k,
                  gloss=0.12, drop=3 * k)
        return c
    return make


def kit_lock():
    c = icon_canvas()
    shackle = u_sub(sd_rbox(48, 34, 20, 24, 20), sd_rbox(48, 36, 11, 20, 11))
    token(c, u_inter(shackle, sd_rect(0, 0, 96, 50)), kc("steel_light"), kc("steel"), outline=kc("steel_dark"), ow=3,
          gloss=0)
    body = sd_rbox(48, 60, 30, 24, 8)
    token(c, body, kc("gold"), kc("gold_dark"), outline=shade(kc("gold_dark"), -0.5), ow=3)
    c.fill(u_union(sd_circle(48, 56, 6), sd_rect(45, 56, 51, 70, 2)), shade(kc("gold_dark"), -0.5))
    return c


def gear_shape(cx, cy, r_out, r_in, teeth, hole):
    def d(x, y):
        a = math.atan2(y - cy, x - cx)
        wave = 0.5 + 0.5 * math.tanh(3.0 * math.cos(a * teeth))
        r = r_in + (r_out - r_in) * wave
        return (math.hypot(x - cx, y - cy) - r) * 0.8
    body = (d, (cx - r_out, cy - r_out, cx + r_out, cy + r_out))
    return u_sub(body, sd_circle(cx, cy, hole))


def kit_gear():
    c = icon_canvas()
    token(c, gear_shape(48, 46, 38, 29, 8, 11), kc("steel_light"), kc("steel"), outline=kc("steel_dark"), ow=3)
    return c


def kit_book():
    c = icon_canvas()
    cover = sd_rbox(48, 48, 32, 38, 6)
    token(c, cover, shade(kc("purple"), 0.15), kc("purple"), outline=kc("purple_dark"), ow=3)
    c.fill(sd_rect(16, 76, 80, 84, 2), kc("cream"))
    c.fill(sd_rect(22, 12, 30, 86, 2), shade(kc("purple_dark"), -0.2))
    c.fill(sd_poly(star_points(54, 44, 15, 7), 1.5), kc("gold"))
    return c


def kit_video():
    c = icon_canvas()
    screen = sd_rbox(48, 48, 38, 28, 10)
    token(c, screen, shade(kc("red"), 0.2), kc("red"), outline=kc("red_dark"), ow=3)
    c.fill(sd_poly([(40, 34), (40, 62), (62, 48)], 2), kc("white"))
    return c


def kit_close():
    c = icon_canvas(80)
    disc = sd_circle(40, 38, 32)
    token(c, disc, shade(kc("red"), 0.2), kc("red"), outline=kc("red_dark"), ow=3)
    cross = u_union(sd_capsule(28, 26, 52, 50, 5), sd_capsule(52, 26, 28, 50, 5))
    c.fill(cross, kc("white"))
    return c


def kit_arrow(left):
    def make():
        c = icon_canvas()
        pts = [(28, 48), (62, 16), (62, 34), (76, 34), (76, 62), (62, 62), (62, 80)]
        if not left:
            pts = [(96 - x, y) for x, y in pts]
        token(c, sd_poly(pts, 4), shade(kc("gold"), 0.3), kc("orange"), outline=kc("orange_dark"), ow=3)
        return c
    return make


def kit_dot(on):
    def make():
        c = Canvas(32, 32)
        d = sd_circle(16, 16, 9 if on else 7)
        if on:
            token(c, d, kc("white"), shade(kc("sky"), 0.3), outline=kc("navy"), ow=2, drop=2, gloss=0)
        else:
            c.fill(u_grow(d, 1.5), (0.1, 0.12, 0.25, 0.35))
            c.fill(d, (1, 1, 1, 0.5))
        return c
    return make


def kit_check():
    c = icon_canvas(80)
    disc = sd_circle(40, 38, 30)
    token(c, disc, shade(kc("green"), 0.2), kc("green"), outline=kc("green_dark"), ow=3)
    tick = u_union(sd_capsule(26, 40, 36, 50, 5), sd_capsule(36, 50, 56, 28, 5))
    c.fill(tick, kc("white"))
    return c


def kit_gift():
    c = icon_canvas()
    paint_box(c, 48, 54, 30, kc("purple"), kc("gold"), False)
    return c


def kit_music(on):
    def make():
        c = icon_canvas()
        note = u_union(sd_ellipse(34, 66, 12, 9), sd_ellipse(66, 58, 12, 9), sd_rect(42, 22, 48, 66),
                       sd_rect(74, 14, 80, 58), sd_poly([(42, 22), (80, 12), (80, 24), (42, 34)]))
        colour = kc("blue") if on else kc("gray")
        token(c, note, shade(colour, 0.25), colour, outline=shade(colour, -0.5), ow=3)
        if not on:
            c.fill(sd_capsule(20, 20, 80, 80, 5), kc("red"))
        return c
    return make


def kit_speaker(on):
    def make():
        c = icon_canvas()
        cone = sd_poly([(18, 38), (34, 38), (54, 20), (54, 76), (34, 58), (18, 58)], 3)
        colour = kc("blue") if on else kc("gray")
        token(c, cone, shade(colour, 0.25), colour, outline=shade(colour, -0.5), ow=3)
        if on:
            for r in (14, 26):
                arc = u_inter(u_shell(sd_circle(56, 48, r), 3), sd_rect(62, 0, 96, 96))
                c.fill(arc, shade(colour, -0.2))
        else:
            c.fill(sd_capsule(16, 20, 80, 78, 5), kc("red"))
        return c
    return make


def kit_home():
    c = icon_canvas()
    house = u_union(sd_poly([(48, 14), (84, 46), (12, 46)], 3), sd_rect(22, 40, 74, 80, 4))
    token(c, house, shade(kc("blue"), 0.25), kc("blue"), outline=kc("blue_dark"), ow=3)
    c.fill(sd_rect(40, 56, 56, 80, 3), kc("cream"))
    return c


def kit_retry():
    c = icon_canvas()
    ring = u_sub(u_shell(sd_circle(48, 50, 26), 7), sd_poly([(48, 50), (96, 10), (96, 50)]))
    head = sd_poly([(60, 10), (84, 26), (60, 42)], 2)
    token(c, u_union(ring, head), shade(kc("green"), 0.25), kc("green"), outline=kc("green_dark"), ow=3)
    return c


def kit_play():
    c = icon_canvas()
    token(c, sd_poly([(30, 18), (30, 78), (78, 48)], 6), kc("white"), shade(kc("white"), -0.1),
          outline=kc("green_dark"), ow=3)
    return c


def kit_clock():
    c = icon_canvas()
    face = sd_circle(48, 50, 34)
    token(c, face, kc("white"), shade(kc("white"), -0.1), outline=kc("ink"), ow=4)
    c.fill(sd_rect(40, 6, 56, 14, 3), kc("ink"))
    c.fill(sd_capsule(48, 50, 48, 28, 3), kc("ink"))
    c.fill(sd_capsule(48, 50, 62, 58, 3), kc("red"))
    c.fill(sd_circle(48, 50, 4), kc("ink"))
    return c


def bullet_shape(cx, top, bottom, half):
    tip = top + half * 2.2
    return u_union(sd_poly([(cx - half, tip), (cx, top), (cx + half, tip)], 0),
                   sd_ellipse(cx, tip, half, half * 1.2),
                   sd_rect(cx - half, tip, cx + half, bottom, 1.5))


def kit_bullet():
    c = Canvas(48, 96)
    token(c, sd_rect(14, 44, 34, 88, 3), kc("gold_light"), kc("gold_dark"), outline=kc("wood_dark"), ow=2.5,
          gloss=0.2)
    token(c, u_union(sd_ellipse(24, 30, 10, 20), sd_rect(14, 30, 34, 46)), kc("orange"),
          shade(kc("orange_dark"), -0.1), outline=kc("wood_dark"), ow=2.5, shadow=0, gloss=0.3)
    c.fill(sd_rect(14, 80, 34, 84), shade(kc("gold_dark"), -0.2))
    return c


def kit_shell():
    c = Canvas(48, 96)
    token(c, sd_rect(12, 14, 36, 72, 5), shade(kc("red"), 0.2), kc("red_dark"), outline=kc("ink"), ow=2.5)
    token(c, sd_rect(11, 66, 37, 88, 3), kc("gold_light"), kc("gold_dark"), outline=kc("ink"), ow=2.5, shadow=0)
    c.fill(sd_rect(11, 76, 37, 79), shade(kc("gold_dark"), -0.25))
    return c


def kit_bullets_stage():
    """The sniper stage mark: three rounds side by side."""
    c = icon_canvas()
    for i, x in enumerate((28, 48, 68)):
        y = 14 if i == 1 else 20
        round_ = u_union(sd_ellipse(x, y + 16, 8, 16), sd_rect(x - 8, y + 16, x + 8, 84, 2))
        c.fill(u_move(u_grow(round_, 2.5), 0, 4), (0.05, 0.03, 0.12, 0.35), soft=4)
        c.fill(u_grow(round_, 2.5), kc("wood_dark"))
        c.fill(u_inter(round_, sd_rect(0, 0, 96, y + 26)), ("v", y, shade(kc("orange"), 0.3), y + 26,
                                                            kc("orange_dark")))
        c.fill(u_inter(round_, sd_rect(0, y + 26, 96, 96)), ("v", y + 26, kc("gold_light"), 84, kc("gold_dark")))
        c.fill(sd_rect(x - 8, 74, x + 8, 77), shade(kc("gold_dark"), -0.3))
        c.fill(sd_rect(x - 5, y + 12, x - 2, 80, 1.5), (1, 1, 1, 0.35))
    return c


def kit_bullseye_arrow():
    """The shotgun stage mark: a target with a dart in it."""
    c = icon_canvas()
    for r, col in ((34, "red"), (25, "white"), (16, "red"), (7, "white")):
        shape = sd_circle(44, 52, r)
        if r == 34:
            token(c, shape, shade(kc(col), 0.2), kc(col), outline=kc("red_dark"), ow=3, gloss=0)
        else:
            c.fill(shape, kc(col))
    c.fill(sd_capsule(44, 52, 80, 16, 3), kc("wood_dark"))
    c.fill(sd_poly([(80, 16), (70, 14), (76, 6), (88, 8), (90, 20), (82, 26)], 1), kc("blue"))
    c.fill(u_inter(sd_circle(44, 52, 34), sd_ellipse(34, 34, 20, 10)), (1, 1, 1, 0.3), soft=2)
    return c


def kit_badge_new():
    """The "ready" badge on a gift or a button: a red dot with a white mark."""
    c = Canvas(48, 48)
    dot = sd_circle(24, 23, 18)
    token(c, dot, shade(kc("red"), 0.2), kc("red"), outline=kc("white"), ow=3, drop=2)
    c.fill(u_union(sd_rect(21.5, 11, 26.5, 27, 2.5), sd_circle(24, 33, 3)), kc("white"))
    return c


def kit_select_frame():
    """A glowing frame over the selected card or cell (sliced)."""
    w = h = 96
    c = Canvas(w, h)
    ring = u_shell(sd_rbox(48, 48, 38, 38, 18), 4)
    c.fill(u_grow(ring, 2), kc("gold", 0.7), soft=5)
    c.fill(ring, ("v", 8, kc("gold_light"), 88, kc("gold")))
    return c


def kit_pointer():
    """The roulette and slot pointer, pointing down."""
    c = Canvas(72, 80)
    tip = sd_poly([(12, 14), (60, 14), (36, 62)], 6)
    token(c, tip, shade(kc("red"), 0.25), kc("red"), outline=kc("red_dark"), ow=3)
    c.fill(sd_circle(36, 26, 6), kc("white"))
    return c


def kit_spinner():
    c = icon_canvas()
    for i in range(10):
        a = math.pi * 2 * i / 10 - math.pi / 2
        c.fill(sd_circle(48 + 32 * math.cos(a), 48 + 32 * math.sin(a), 4 + 3.5 * i / 9), (1, 1, 1, 0.25 + 0.75 * i / 9))
    return c


def kit_shine():
    """Soft rays that turn behind a reward."""
    size = 256
    c = Canvas(size, size)

    def rays(x, y):
        dx, dy = x - 128, y - 128
        r = math.hypot(dx, dy)
        a = math.atan2(dy, dx)
        band = math.cos(a * 8)
        return (0.18 - band * 0.3) * 128 if r < 124 else 1.0

    fade = ("r", 128, 128, 124, (1, 0.95, 0.7, 0.85), (1, 0.9, 0.5, 0.0))
    c.fill((rays, (0, 0, size, size)), fade, soft=4)
    c.fill(sd_circle(128, 128, 60), ("r", 128, 128, 60, (1, 1, 0.9, 0.7), (1, 1, 0.8, 0.0)))
    return c


# --- gift boxes -------------------------------------------------------------

BOX_COLOURS = {1: ("blue", "gold"), 2: ("purple", "gold"), 3: ("red", "gold")}


def paint_box(c, cx, cy, half, body_colour, ribbon, opened, glow=True):
    """A gift box of half-width `half`, body centred at (cx, cy)."""
    k = half / 30.0
    body = sd_rbox(cx, cy + 8 * k, half * 0.9, half * 0.72, 6 * k)
    if opened:
        cy += 6 * k
    if opened and glow:
        c.fill(sd_ellipse(cx, cy - 20 * k, half * 1.2, half * 0.9), ("r", cx, cy - 20 * k, half * 1.2,
                                                                      (1, 0.95, 0.6, 0.9), (1, 0.9, 0.4, 0.0)))
    token(c, body, shade(body_colour, 0.15), shade(body_colour, -0.1), outline=kc("ink"), ow=3 * k, gloss=0.15)
    c.fill(u_inter(body, sd_rect(cx - 6 * k, 0, cx + 6 * k, 9999)), ("v", cy, shade(ribbon, 0.3), cy + half, ribbon))
    if opened:
        lid = u_rot(sd_rbox(cx - 4 * k, cy - 19 * k, half, 8 * k, 4 * k), cx - half, cy - 12 * k, -22)
        token(c, lid, shade(body_colour, 0.25), body_colour, outline=kc("ink"), ow=3 * k, gloss=0.25)
        for i, (dx, dy) in enumerate(((-6, -22), (6, -34), (18, -20))):
            c.fill(sd_poly(star_points(cx + dx * k, cy + dy * k, 6 * k, 2.5 * k), 0.5), kc("gold_light"))
    else:
        lid = sd_rbox(cx, cy - 16 * k, half, 9 * k, 4 * k)
        token(c, lid, shade(body_colour, 0.25), body_colour, outline=kc("ink"), ow=3 * k, gloss=0.25)
        c.fill(u_inter(lid, sd_rect(cx - 6 * k, 0, cx + 6 * k, 9999)), ribbon)
        bow = u_union(u_rot(sd_ellipse(cx - 10 * k, cy - 30 * k, 11 * k, 6.5 * k), cx - 10 * k, cy - 30 * k, -30),
                      u_rot(sd_ellipse(cx + 10 * k, cy - 30 * k, 11 * k, 6.5 * k), cx + 10 * k, cy - 30 * k, 30),
                      sd_circle(cx, cy - 27 * k, 5 * k))
        token(c, bow, shade(ribbon, 0.3), ribbon, outline=kc("ink"), ow=2.5 * k, shadow=0, gloss=0.3)


def kit_box(num, opened, big):
    def make():
        size = 256 if big else 96
        c = Canvas(size, size)
        body, ribbon = BOX_COLOURS[num]
        k = size / 96.0
        paint_box(c, 48 * k, 50 * k, 32 * k, kc(body), kc(ribbon), opened)
        return c
    return make


# --- gun pictures -----------------------------------------------------------

# Per gun number: (main metal, furniture, accent); ranks by number: B B A A S S SS.
GUN_LOOKS = [
    ("steel", "wood", "rank_b"), ("steel_dark", "#6E7B3A", "rank_b"), ("steel", "#C9A46A", "rank_a"),
    ("#3A4660", "navy", "rank_a"), ("steel_dark", "#2B2B2B", "rank_s"), ("#4A2F3A", "red_dark", "rank_s"),
    ("#3B3020", "gold", "rank_s"),
]


class GunFrame:
    """Drawing coordinates of the gun pictures, scaled about the gun's middle to fill the picture."""

    def __init__(self, k=1.3, cx=128.0, cy=72.0, to_y=64.0, kx=1.0):
        self.k, self.cx, self.cy, self.to_y, self.kx = k, cx, cy, to_y, kx

    def x(self, v):
        return (v - self.cx) * self.kx + 128.0

    def y(self, v):
        return (v - self.cy) * self.k + self.to_y

    def rect(self, x0, y0, x1, y1, r=0.0):
        return sd_rect(self.x(x0), self.y(y0), self.x(x1), self.y(y1), r * self.k)

    def poly(self, pts, r=0.0):
        return sd_poly([(self.x(a), self.y(b)) for a, b in pts], r * self.k)

    def circle(self, cx, cy, r):
        return sd_circle(self.x(cx), self.y(cy), r * self.k)

    def rbox(self, cx, cy, hw, hh, r):
        return sd_rbox(self.x(cx), self.y(cy), hw * self.k, hh * self.k, r * self.k)

    def rot(self, shape, cx, cy, deg):
        return u_rot(shape, self.x(cx), self.y(cy), deg)

    def v(self, y0, c0, y1, c1):
        return ("v", self.y(y0), c0, self.y(y1), c1)


def kit_sniper(num):
    def make():
        w, h = 256, 128
        c = Canvas(w, h)
        metal, furniture, accent = (kc(x) for x in GUN_LOOKS[num])
        g = GunFrame(1.4, 128.0, 66.0, 62.0, 1.02)
        sd_rect, sd_poly, sd_circle, sd_rbox, u_rot = g.rect, g.poly, g.circle, g.rbox, g.rot  # noqa: F841
        stock = sd_poly([(10, 70), (22, 56), (92, 58), (100, 66), (96, 80), (60, 82), (34, 98), (14, 98)], 4)
        body = sd_rect(84, 56, 150, 76, 4)
        grip = u_rot(sd_rect(98, 70, 112, 100, 4), 105, 70, 14)
        mag = sd_rect(122, 72, 138, 92, 3)
        barrel = u_union(sd_rect(146, 60, 236, 68, 3), sd_rect(228, 57, 246, 71, 3))
        scope = u_union(sd_rect(98, 34, 156, 44, 5), sd_rbox(92, 39, 10, 11, 4), sd_rbox(162, 39, 10, 12, 4))
        mounts = u_union(sd_rect(110, 44, 118, 56), sd_rect(138, 44, 146, 56))
        allp = u_union(stock, body, grip, mag, barrel, scope, mounts)
        c.fill(u_move(u_grow(allp, 3), 0, 5), (0.05, 0.03, 0.12, 0.35), soft=5)
        c.fill(u_grow(allp, 3), kc("ink"))
        c.fill(barrel, g.v(57, shade(metal, 0.35), 71, shade(metal, -0.2)))
        c.fill(mounts, shade(metal, -0.2))
        c.fill(stock, g.v(56, shade(furniture, 0.25), 98, shade(furniture, -0.2)))
        c.fill(grip, g.v(70, shade(furniture, 0.1), 100, shade(furniture, -0.25)))
        c.fill(mag, g.v(72, shade(metal, 0.1), 92, shade(metal, -0.3)))
        c.fill(body, g.v(56, shade(metal, 0.35), 76, shade(metal, -0.15)))
        c.fill(scope, g.v(28, shade(kc("steel_dark"), 0.35), 50, shade(kc("steel_dark"), -0.3)))
        c.fill(sd_rect(166, 31, 171, 47, 2), kc("sky", 0.9))
        c.fill(sd_rect(92, 61, 146, 64, 1.5), (1, 1, 1, 0.28))
        c.fill(sd_rect(100, 36, 154, 38, 1), (1, 1, 1, 0.35))
        c.fill(sd_rect(40, 62, 86, 66, 2), accent)
        return c
    return make


def kit_shotgun(num):
    def make():
        w, h = 256, 128
        c = Canvas(w, h)
        metal, furniture, accent = (kc(x) for x in GUN_LOOKS[num])
        g = GunFrame(1.45, 126.0, 76.0, 64.0, 1.02)
        sd_rect, sd_poly, sd_circle, sd_rbox, u_rot = g.rect, g.poly, g.circle, g.rbox, g.rot  # noqa: F841
        stock = sd_poly([(12, 66), (26, 54), (90, 54), (98, 62), (94, 76), (62, 78), (34, 100), (14, 100)], 4)
        body = sd_rect(84, 50, 146, 76, 5)
        grip = u_rot(sd_rect(96, 70, 110, 98, 4), 103, 70, 14)
        barrel = u_union(sd_rect(140, 52, 240, 62, 4), sd_rect(140, 64, 226, 72, 3))
        pump = sd_rect(162, 62, 208, 80, 6)
        bead = sd_circle(236, 50, 3)
        allp = u_union(stock, body, grip, barrel, pump, bead)
        c.fill(u_move(u_grow(allp, 3), 0, 5), (0.05, 0.03, 0.12, 0.35), soft=5)
        c.fill(u_grow(allp, 3), kc("ink"))
        c.fill(barrel, g.v(52, shade(metal, 0.35), 72, shade(metal, -0.25)))
        c.fill(bead, kc("gold"))
        c.fill(stock, g.v(54, shade(furniture, 0.25), 100, shade(furniture, -0.2)))
        c.fill(grip, g.v(70, shade(furniture, 0.1), 98, shade(furniture, -0.25)))
        c.fill(body, g.v(50, shade(metal, 0.35), 76, shade(metal, -0.2)))
        c.fill(pump, g.v(62, shade(furniture, 0.3), 80, shade(furniture, -0.25)))
        for x in range(170, 204, 8):
            c.fill(sd_rect(x, 65, x + 3, 77, 1), shade(furniture, -0.35))
        c.fill(sd_rect(90, 55, 140, 58, 1.5), (1, 1, 1, 0.3))
        c.fill(sd_rect(38, 60, 84, 64, 2), accent)
        return c
    return make


# --- stage map --------------------------------------------------------------

def kit_stage_cell():
    """A stage cell, white-based so a gray tint reads as locked."""
    w, h = 128, 136
    c = Canvas(w, h)
    tile = sd_rbox(64, 60, 52, 50, 22)
    c.fill(u_move(u_grow(tile, 4), 0, 9), (0.05, 0.03, 0.12, 0.35), soft=6)
    c.fill(u_move(u_grow(tile, 4), 0, 7), kc("ink"))
    c.fill(u_move(tile, 0, 7), shade(kc("sky"), -0.35))
    token(c, tile, kc("white"), shade(kc("sky_light"), -0.05), outline=kc("ink"), ow=4, shadow=0, gloss=0.5)
    return c


def kit_stage_current_ring():
    """A glowing ring laid over the cell of the next stage to play."""
    w, h = 160, 168
    c = Canvas(w, h)
    ring = u_shell(sd_rbox(80, 76, 60, 58, 28), 5)
    c.fill(u_grow(ring, 2), kc("gold", 0.6), soft=6)
    c.fill(ring, ("v", 14, kc("gold_light"), 138, kc("gold")))
    return c


def kit_stage_pick():
    """The marker over the next stage: a pin pointing down."""
    c = Canvas(72, 96)
    pin = u_union(sd_circle(36, 32, 26), sd_poly([(14, 46), (58, 46), (36, 88)], 2))
    token(c, pin, shade(kc("orange"), 0.3), kc("orange"), outline=kc("orange_dark"), ow=3)
    c.fill(sd_circle(36, 32, 11), kc("white"))
    c.fill(sd_poly(star_points(36, 33, 8, 3.5), 0.5), kc("orange"))
    return c


def kit_page_bg(theme):
    """A page of the stage map: sky, rolling hills and a winding path.
    Painted at half the design size; the screen scales it up (it has no hard edges)."""
    w, h = 360, 640
    sky_top, sky_low, hill_a, hill_b, path = {
        0: ("#5DB8FF", "#D9F2FF", "#8ED45F", "#5FAF43", "#F1DDA7"),
        1: ("#FF9E6B", "#FFE5B8", "#E6C27A", "#C99A55", "#FFF1CF"),
        2: ("#7C9CF0", "#E8F0FF", "#F4F8FF", "#C9D8F2", "#A9C0E6"),
    }[theme]
    st, sl, ha, hb, pa = (hex_colour(x) for x in (sky_top, sky_low, hill_a, hill_b, path))
    leaf_light, leaf_dark = (hex_colour(x) for x in {0: ("#8ED45F", "#5FAF43"), 1: ("#A8B85A", "#6F8A3A"),
                                                      2: ("#5E9A6E", "#2F5E45")}[theme])
    rng_clouds = [(60, 70, 34), (250, 120, 28), (160, 40, 22), (300, 60, 18)]
    rng = random.Random(17 + theme)
    trees = []
    while len(trees) < 14:
        ty = rng.uniform(280, 620)
        tx = rng.uniform(10, 350)
        if abs(tx - (180 + 110 * math.sin(ty * 0.012 + 0.6))) > 50:
            trees.append((tx, ty, 8 + 10 * (ty - 280) / 340.0))
    trees.sort(key=lambda t: t[1])

    def lerp(a, b, t):
        return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))

    def shader(x, y):
        col = lerp(st, sl, clamp01(y / 300.0))
        for cx, cy, r in rng_clouds:
            d = min(math.hypot(x - cx, (y - cy) * 1.6) - r, math.hypot(x - cx - r * 0.8, (y - cy - 4) * 1.6) - r * 0.7,
                    math.hypot(x - cx + r * 0.8, (y - cy - 4) * 1.6) - r * 0.65)
            a = clamp01(0.5 - d) * 0.85
            col = lerp(col, (1, 1, 1), a)
        # Three bands of hills, back to front, each a little darker.
        land = False
        for i, (base, amp, freq, phase) in enumerate(((230, 26, 0.018, 0.0), (330, 34, 0.013, 2.0),
                                                       (440, 30, 0.021, 4.0))):
            top = base + amp * math.sin(x * freq + phase) + amp * 0.4 * math.sin(x * freq * 2.7 + phase)
            if y > top - 0.5:
                land = True
                a = clamp01(y - top + 0.5)
                tone = lerp(ha, hb, i / 2.0)
                tone = lerp(tone, tuple(v * 0.85 for v in tone), clamp01((y - top) / 260.0))
                col = lerp(col, tone, a)
        if not land:
            return col[0], col[1], col[2], 1.0
        # The path winds down the page between the cells, from the far hills.
        centre = 180 + 110 * math.sin(y * 0.012 + 0.6)
        half = 4 + 26 * clamp01((y - 240) / 400.0)
        d = abs(x - centre) - half
        on_path = d < 0.5
        edge = tuple(v * 0.88 for v in pa)
        col = lerp(col, edge, clamp01(1.5 - d) * clamp01((y - 235) / 30.0))
        col = lerp(col, pa, clamp01(0.5 - d + 1.5) * clamp01((y - 235) / 30.0) * (1.0 if d < -1.0 else 0.0))
        # Round trees and bushes beside the path; each has a shadow to its lower right.
        if not on_path:
            for tx, ty, tr in trees:
                if abs(x - tx) > tr + 6 or abs(y - ty) > tr + 6:
                    continue
                sd = math.hypot(x - tx - 3, (y - ty - 4) * 1.3) - tr
                col = lerp(col, tuple(v * 0.7 for v in col), clamp01(0.5 - sd) * 0.5)
                td = math.hypot(x - tx, y - ty) - tr
                if td < 0.5:
                    lit = clamp01(0.5 - ((x - tx + tr * 0.35) ** 2 + (y - ty + tr * 0.35) ** 2) ** 0.5 / (tr * 1.6))
                    leaf = lerp(tuple(v * 0.72 for v in leaf_dark), tuple(min(1.0, v * 1.15) for v in leaf_light),
                                lit + 0.35)
                    col = lerp(col, leaf, clamp01(0.5 - td))
        return col[0], col[1], col[2], 1.0

    return paint_rows(w, h, shader)


def paint_rows(w, h, shader):
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            r, g, b, a = shader(x + 0.5, y + 0.5)
            row += bytes((int(round(clamp01(r) * 255)), int(round(clamp01(g) * 255)),
                          int(round(clamp01(b) * 255)), int(round(clamp01(a) * 255))))
        rows.append(bytes(row))
    return png_bytes(w, h, rows)


# --- play overlays ----------------------------------------------------------

def kit_scope():
    """The sniper scope over the whole 720 x 1280 screen: black outside a circle,
    a darkening rim, the reticle with range marks and a red centre dot. The lens
    keeps a dark margin at the sides so its rim reads as round."""
    w, h = 720, 1280
    cx, cy, radius = 360.0, 640.0, 318.0
    black = bytes((8, 8, 12, 255)) * w

    def shader(x, y):
        dx, dy = x - cx, y - cy
        r = math.hypot(dx, dy)
        a = clamp01(r - radius + 0.5)
        # The rim darkens inward over 70 px; the lens edge has a faint ring.
        a = max(a, 0.85 * clamp01((r - radius + 70) / 70.0) ** 2.2)
        a = max(a, 0.35 * clamp01(1.5 - abs(r - radius + 8)))
        ax, ay = abs(dx), abs(dy)
        line = 0.0
        if r < radius:
            thin = clamp01(1.6 - min(ax, ay))
            thick = clamp01(4.0 - min(ax, ay)) if max(ax, ay) > 200 else 0.0
            gap = 1.0 if max(ax, ay) > 24 else 0.0
            line = max(thin * gap, thick)
            for m in (60, 120, 180):
                if abs(max(ax, ay) - m) < 1.6 and min(ax, ay) < 12:
                    line = max(line, clamp01(1.6 - abs(max(ax, ay) - m)))
        dot = clamp01(4.5 - r)
        if dot > 0:
            return 0.95, 0.15, 0.12, dot
        aa = max(a, line * 0.92)
        return 0.03, 0.03, 0.05, aa

    rows = []
    for y in range(h):
        fy = y + 0.5
        if abs(fy - cy) > radius + 1:
            rows.append(black)
            continue
        row = bytearray()
        span = math.sqrt(max(0.0, (radius + 1) ** 2 - (fy - cy) ** 2))
        left, right = int(cx - span), int(cx + span) + 1
        row += black[:left * 4]
        for x in range(left, right):
            r, g, b, a = shader(x + 0.5, fy)
            row += bytes((int(round(r * 255)), int(round(g * 255)), int(round(b * 255)), int(round(clamp01(a) * 255))))
        row += black[right * 4:]
        rows.append(bytes(row))
    return png_bytes(w, h, rows)


def kit_crosshair():
    c = Canvas(128, 128)
    ring = u_shell(sd_circle(64, 64, 30), 2.5)
    ticks = u_union(sd_rect(61.5, 14, 66.5, 40, 2), sd_rect(61.5, 88, 66.5, 114, 2),
                    sd_rect(14, 61.5, 40, 66.5, 2), sd_rect(88, 61.5, 114, 66.5, 2))
    shape = u_union(ring, ticks)
    c.fill(u_grow(shape, 2.5), (0, 0, 0, 0.55), soft=1.5)
    c.fill(shape, kc("white"))
    c.fill(sd_circle(64, 64, 4), kc("red"))
    return c


def kit_shotgun_aim():
    """The shotgun's spread: a broken circle with corner brackets."""
    size = 256
    c = Canvas(size, size)
    arcs = u_sub(u_shell(sd_circle(128, 128, 96), 3),
                 u_union(sd_rect(118, 0, 138, 256), sd_rect(0, 118, 256, 138)))
    brackets = []
    for sx in (-1, 1):
        for sy in (-1, 1):
            x, y = 128 + sx * 112, 128 + sy * 112
            brackets += [sd_rect(min(x, x - sx * 28), y - 3, max(x, x - sx * 28), y + 3, 2),
                         sd_rect(x - 3, min(y, y - sy * 28), x + 3, max(y, y - sy * 28), 2)]
    shape = u_union(arcs, *brackets)
    c.fill(u_grow(shape, 2.5), (0, 0, 0, 0.5), soft=1.5)
    c.fill(shape, (1, 1, 1, 0.95))
    c.fill(sd_circle(128, 128, 5), kc("orange"))
    c.fill(sd_circle(128, 128, 96), (1, 1, 1, 0.06))
    return c


def kit_palette():
    """Flat colour stripes the models' texture coordinates pick from (u only)."""
    w, h = len(MODEL_SWATCHES) * 16, 8
    rows = []
    for _ in range(h):
        row = bytearray()
        for name in MODEL_SWATCHES:
            r, g, b = hex_colour(KIT_COLOURS.get(name, name))
            row += bytes((int(round(r * 255)), int(round(g * 255)), int(round(b * 255)), 255)) * 16
        rows.append(bytes(row))
    return png_bytes(w, h, rows)


# The model palette's stripes, in order; tools/make_models.py picks by index.
MODEL_SWATCHES = ["white", "red", "ink", "steel", "steel_dark", "steel_light", "wood", "wood_dark", "gold",
                  "#2E8B57", "#A0522D", "#C8D0D8", "#F2C9A0", "#3A5F8F", "sky", "#6D7B45",
                  "#7FB24A", "#5E8F36", "#E3C98F", "navy", "#9AA3AD", "#F3F3EE", "#E04A3A", "#3E6B2A",
                  "rank_b", "rank_a", "rank_s", "#C9A46A", "#2B2B2B", "red_dark", "#3A4660", "#4A2F3A",
                  "#3B3020"]


# name (under assets/Sprites) -> (recipe, nine-slice border [left, bottom, right, top] or None).
# A recipe returns a Canvas or finished PNG bytes.
KIT_SPRITES = {
    "UI/Kit/UI_Popup_Frame": (kit_popup_frame, [64, 64, 64, 64]),
    "UI/Kit/UI_Panel_Inner": (kit_panel_inner, [30, 30, 30, 30]),
    "UI/Kit/UI_Panel_Dark": (kit_dark_panel, [30, 30, 30, 30]),
    "UI/Kit/UI_Title_Ribbon": (kit_title_ribbon, [120, 0, 120, 0]),
    "UI/Kit/UI_Bar_Frame": (kit_bar_frame, [24, 0, 24, 0]),
    "UI/Kit/UI_Bar_Fill_Green": (kit_bar_fill("green"), [20, 0, 20, 0]),
    "UI/Kit/UI_Bar_Fill_Gold": (kit_bar_fill("gold"), [20, 0, 20, 0]),
    "UI/Kit/UI_Bar_Fill_Blue": (kit_bar_fill("blue"), [20, 0, 20, 0]),
    "UI/Kit/UI_Bar_Fill_Red": (kit_bar_fill("red"), [20, 0, 20, 0]),
    "UI/Kit/UI_Toast_Bg": (kit_toast_bg, [30, 30, 30, 30]),
    "UI/Kit/UI_Banner_Strip": (kit_banner_strip, [8, 0, 8, 0]),
    "UI/Kit/UI_Card_Frame": (kit_card_frame("blue"), [40, 48, 40, 48]),
    "UI/Kit/UI_Card_Frame_Locked": (kit_card_frame("gray_dark"), [40, 48, 40, 48]),
    "UI/Kit/UI_Toggle_On": (kit_toggle(True), None),
    "UI/Kit/UI_Toggle_Off": (kit_toggle(False), None),
    "UI/Icons/UI_Icon_Coin": (kit_coin, None),
    "UI/Icons/UI_Icon_Heart": (kit_heart, None),
    "UI/Icons/UI_Icon_Key": (kit_key, None),
    "UI/Icons/UI_Icon_Star_On": (kit_star(True), None),
    "UI/Icons/UI_Icon_Star_Off": (kit_star(False), None),
    "UI/Icons/UI_Icon_Star_Big_On": (kit_star(True, 160), None),
    "UI/Icons/UI_Icon_Star_Big_Off": (kit_star(False, 160), None),
    "UI/Icons/UI_Icon_Lock": (kit_lock, None),
    "UI/Icons/UI_Icon_Gear": (kit_gear, None),
    "UI/Icons/UI_Icon_Book": (kit_book, None),
    "UI/Icons/UI_Icon_Video": (kit_video, None),
    "UI/Icons/UI_Icon_Gift": (kit_gift, None),
    "UI/Icons/UI_Icon_Close": (kit_close, None),
    "UI/Icons/UI_Icon_Check": (kit_check, None),
    "UI/Icons/UI_Icon_Arrow_Left": (kit_arrow(True), None),
    "UI/Icons/UI_Icon_Arrow_Right": (kit_arrow(False), None),
    "UI/Icons/UI_Dot_On": (kit_dot(True), None),
    "UI/Icons/UI_Dot_Off": (kit_dot(False), None),
    "UI/Icons/UI_Icon_Music_On": (kit_music(True), None),
    "UI/Icons/UI_Icon_Music_Off": (kit_music(False), None),
    "UI/Icons/UI_Icon_Sound_On": (kit_speaker(True), None),
    "UI/Icons/UI_Icon_Sound_Off": (kit_speaker(False), None),
    "UI/Icons/UI_Icon_Home": (kit_home, None),
    "UI/Icons/UI_Icon_Retry": (kit_retry, None),
    "UI/Icons/UI_Icon_Play": (kit_play, None),
    "UI/Icons/UI_Icon_Clock": (kit_clock, None),
    "UI/Icons/UI_Icon_Bullet": (kit_bullet, None),
    "UI/Icons/UI_Icon_Shell": (kit_shell, None),
    "UI/Icons/UI_Icon_Bullets": (kit_bullets_stage, None),
    "UI/Icons/UI_Icon_Bullseye-arrow": (kit_bullseye_arrow, None),
    "UI/Icons/UI_Indicator_Spinner": (kit_spinner, None),
    "UI/Icons/UI_Fx_Shine": (kit_shine, None),
    "UI/Icons/UI_Badge_New": (kit_badge_new, None),
    "UI/Icons/UI_Pointer": (kit_pointer, None),
    "UI/Kit/UI_Select_Frame": (kit_select_frame, [40, 40, 40, 40]),
    "UI/Stage/UI_Stage_Cell": (kit_stage_cell, None),
    "UI/Stage/UI_Stage_Current": (kit_stage_current_ring, None),
    "UI/Stage/UI_Stage_Pick": (kit_stage_pick, None),
    "UI/Game/UI_Scope": (kit_scope, None),
    "UI/Game/UI_Crosshair": (kit_crosshair, None),
    "UI/Game/UI_Shotgun_Aim": (kit_shotgun_aim, None),
    "Models/M_Palette": (kit_palette, None),
}
for _colour in ("Green", "Blue", "Orange", "Red", "Mint", "Gray"):
    KIT_SPRITES["UI/Kit/UI_Btn_%s_0" % _colour] = (kit_button(_colour.lower()), [44, 40, 44, 36])
for _n in range(7):
    KIT_SPRITES["UI/Guns/UI_Icon_Gun_Sniper_%02d" % _n] = (kit_sniper(_n), None)
    KIT_SPRITES["UI/Guns/UI_Icon_Gun_Shotgun_%02d" % _n] = (kit_shotgun(_n), None)
for _n in (1, 2, 3):
    for _state, _open in (("Off", False), ("On", True)):
        KIT_SPRITES["UI/Boxes/UI_Icon_Box_%02d_%s_Small" % (_n, _state)] = (kit_box(_n, _open, False), None)
        KIT_SPRITES["UI/Boxes/UI_Icon_Box_%02d_Big_%s" % (_n, _state)] = (kit_box(_n, _open, True), None)
for _n in range(3):
    KIT_SPRITES["UI/Bg/Bg_Level_%02d" % _n] = ((lambda n: lambda: kit_page_bg(n))(_n), None)


# --- Desktop icon -----------------------------------------------------------
# The application icon the install puts under share/icons/hicolor: a scope on a
# night-blue tile, the view through it a target under the sky, the crosshair
# running out over the rim. Painted at every installed size from the same
# shapes, scaled; the smallest sizes drop the fine marks and keep the lines at
# least a pixel and a half wide so they stay crisp.
APP_ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def app_icon(size):
    k = size / 256.0
    small = size <= 32
    c = Canvas(size, size)
    mid = 128 * k

    def px(v, least=0.0):
        return max(v * k, least)

    tile = sd_rbox(mid, mid, 118 * k, 118 * k, 52 * k)
    if not small:
        c.fill(u_move(tile, 0, 4 * k), (0.05, 0.03, 0.12, 0.45), soft=6 * k)
    c.fill(tile, ("v", 10 * k, kc("navy"), 246 * k, kc("night")))
    c.fill(u_shell(tile, px(2.5, 0.6)), shade(kc("night"), -0.35))

    lens_r = 80 * k
    lens = sd_circle(mid, mid, lens_r)
    c.fill(lens, ("v", mid - lens_r, kc("sky"), mid + lens_r, kc("sky_light")))
    if not small:
        hill = u_inter(lens, sd_ellipse(mid, mid + 118 * k, 130 * k, 62 * k))
        c.fill(hill, ("v", mid + 56 * k, kc("grass"), mid + lens_r, kc("grass_dark")))
    # The target the scope is on: red and white rings.
    for radius, colour in ((40, "red_dark"), (37, "white"), (29, "red"), (21, "white"), (13, "red")):
        if small and radius in (37, 21):
            continue
        c.fill(u_inter(lens, sd_circle(mid, mid, radius * k)), kc(colour))

    # Reticle: thin hairs with a gap at the centre, thick posts near the rim.
    hair = px(1.6, 0.75)
    post = px(5.0, 1.0)
    gap = 0.0 if small else 18 * k
    reticle = []
    for sx, sy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        def bar(r0, r1, half):
            x0, x1 = sorted((mid + sx * r0, mid + sx * r1)) if sx else (mid - half, mid + half)
            y0, y1 = sorted((mid + sy * r0, mid + sy * r1)) if sy else (mid - half, mid + half)
            return sd_rect(x0, y0, x1, y1)
        reticle.append(bar(gap, lens_r, hair))
        if not small:
            reticle.append(bar(52 * k, lens_r, post))
            for m in (24, 36):
                reticle.append(bar(m * k - hair, m * k + hair, 6 * k))
    c.fill(u_inter(lens, u_union(*reticle)), (*kc("ink")[:3], 0.9))

    # The rim: a dark steel ring with a light upper edge and the crosshair's
    # outer ticks running past it towards the tile's edges.
    rim = u_shell(sd_circle(mid, mid, lens_r + 9 * k), 9 * k)
    c.fill(u_grow(rim, px(2.0, 0.5)), shade(kc("steel_dark"), -0.5))
    c.fill(rim, ("v", mid - lens_r - 18 * k, kc("steel_light"), mid + lens_r + 18 * k, kc("steel_dark")))
    if not small:
        c.fill(u_inter(rim, sd_ellipse(mid, mid - 70 * k, 70 * k, 34 * k)), (1, 1, 1, 0.35), soft=2 * k)
    tick_w = px(6.0, 1.5)
    ticks = u_union(sd_rect(mid - tick_w / 2, 14 * k, mid + tick_w / 2, 40 * k, tick_w / 2),
                    sd_rect(mid - tick_w / 2, 216 * k, mid + tick_w / 2, 242 * k, tick_w / 2),
                    sd_rect(14 * k, mid - tick_w / 2, 40 * k, mid + tick_w / 2, tick_w / 2),
                    sd_rect(216 * k, mid - tick_w / 2, 242 * k, mid + tick_w / 2, tick_w / 2))
    c.fill(ticks, kc("gold"))
    c.fill(sd_circle(mid, mid, px(4.5, 1.2)), kc("red_dark") if small else kc("white"))
    if not small:
        c.fill(sd_circle(mid, mid, 3.0 * k), kc("red_dark"))
    return c


for _size in APP_ICON_SIZES:
    KIT_SPRITES["App/Longshot_Icon_%d" % _size] = ((lambda s: lambda: app_icon(s))(_size), None)
# --- end of the desktop icon --------------------------------------------------


def kit_render(name):
    made = KIT_SPRITES[name][0]()
    return made if isinstance(made, bytes) else made.png()


def kit_outputs():
    """(path, bytes) of the kit, painted four at a time."""
    import multiprocessing
    names = sorted(KIT_SPRITES)
    try:
        with multiprocessing.get_context("fork").Pool(4) as pool:
            images = pool.map(kit_render, names, chunksize=1)
    except (OSError, ValueError):  # no process pool here: one at a time gives the same bytes
        images = [kit_render(name) for name in names]
    for name, data in zip(names, images):
        yield name + ".png", data
        border = KIT_SPRITES[name][1]
        if border:
            info = json.dumps({"border": border, "pixelsPerUnit": 100}, indent=2) + "\n"
            yield name + ".sprite.json", info.encode()


# --- Start-up splash logo ------------------------------------------------------
# "Images/Global/G_Splash": the game's logo for the splash scene, drawn on its
# blue (41, 76, 148): a gold scope reticle over the word LONGSHOT in stroke
# letters. Written beside the sprites, under assets/Images.

SPLASH_W, SPLASH_H = 600, 440

# Stroke letters on a unit cell (x right, y down; 1 = the letter height).
_SPLASH_GLYPHS = {
    "L": [[(0.0, 0.0), (0.0, 1.0), (0.56, 1.0)]],
    "N": [[(0.0, 1.0), (0.0, 0.0), (0.6, 1.0), (0.6, 0.0)]],
    "S": [[(0.6, 0.14), (0.46, 0.02), (0.16, 0.02), (0.02, 0.16), (0.06, 0.36), (0.3, 0.48), (0.54, 0.6),
           (0.62, 0.8), (0.5, 0.97), (0.16, 0.98), (0.0, 0.86)]],
    "H": [[(0.0, 0.0), (0.0, 1.0)], [(0.6, 0.0), (0.6, 1.0)], [(0.0, 0.5), (0.6, 0.5)]],
    "T": [[(0.0, 0.0), (0.64, 0.0)], [(0.32, 0.0), (0.32, 1.0)]],
}
_SPLASH_WIDTHS = {"L": 0.56, "O": 0.7, "N": 0.6, "G": 0.7, "S": 0.62, "H": 0.6, "T": 0.64}


def _splash_letter(ch, x, y, size, r):
    """The shape of one letter with its top-left at (x, y)."""
    if ch in ("O", "G"):
        w = _SPLASH_WIDTHS[ch] * size
        ring = u_shell(sd_ellipse(x + w / 2, y + size / 2, w / 2, size / 2), r)
        if ch == "O":
            return ring
        cut = sd_rect(x + w * 0.55, y + size * 0.2, x + w + r * 2, y + size * 0.52)
        bar = u_union(sd_capsule(x + w * 0.48, y + size * 0.56, x + w, y + size * 0.56, r),
                      sd_capsule(x + w, y + size * 0.56, x + w, y + size * 0.8, r))
        return u_union(u_sub(ring, cut), bar)
    parts = []
    for line in _SPLASH_GLYPHS[ch]:
        for (ax, ay), (bx, by) in zip(line, line[1:]):
            parts.append(sd_capsule(x + ax * size, y + ay * size, x + bx * size, y + by * size, r))
    return u_union(*parts)


def splash_logo():
    c = Canvas(SPLASH_W, SPLASH_H)
    cx, cy, rr = SPLASH_W / 2, 150.0, 118.0
    gold, gold_dark, ink = kc("gold"), kc("gold_dark"), kc("ink")
    # The reticle: a soft glow, a thick ring with a thin inner ring, crosshair
    # arms that stop short of the centre, and a red centre mark.
    c.fill(sd_circle(cx, cy, rr + 6), (1.0, 0.95, 0.7, 0.16), soft=26.0)
    ring = u_shell(sd_circle(cx, cy, rr), 9.0)
    c.fill(u_move(u_grow(ring, 3.0), 0, 5), (0.03, 0.05, 0.15, 0.35), soft=6.0)
    c.fill(u_grow(ring, 3.0), shade(gold_dark, -0.35))
    c.fill(ring, ("v", cy - rr, kc("gold_light"), cy + rr, gold_dark))
    c.fill(u_shell(sd_circle(cx, cy, rr * 0.62), 2.5), (1.0, 1.0, 1.0, 0.55))
    arms = u_union(sd_capsule(cx, cy - rr - 22, cx, cy - 30, 5.0), sd_capsule(cx, cy + 30, cx, cy + rr + 22, 5.0),
                   sd_capsule(cx - rr - 22, cy, cx - 30, cy, 5.0), sd_capsule(cx + 30, cy, cx + rr + 22, cy, 5.0))
    c.fill(u_grow(arms, 2.5), shade(gold_dark, -0.35))
    c.fill(arms, gold)
    ticks = u_union(*[sd_capsule(cx + d, cy - 7, cx + d, cy + 7, 2.5) for d in (-rr * 0.31, rr * 0.31)] +
                    [sd_capsule(cx - 7, cy + d, cx + 7, cy + d, 2.5) for d in (-rr * 0.31, rr * 0.31)])
    c.fill(ticks, (1.0, 1.0, 1.0, 0.8))
    dot = sd_circle(cx, cy, 11.0)
    c.fill(u_grow(dot, 3.0), shade(kc("red_dark"), -0.3))
    c.fill(dot, ("v", cy - 11, kc("red"), cy + 11, kc("red_dark")))
    c.fill(sd_circle(cx - 3.5, cy - 4.0, 3.5), (1.0, 1.0, 1.0, 0.7))
    # The word, centred below: cream letters, dark outline, a drop shadow.
    word, size, r, gap = "LONGSHOT", 78.0, 8.5, 20.0
    total = sum(_SPLASH_WIDTHS[ch] * size for ch in word) + gap * (len(word) - 1)
    x, y = (SPLASH_W - total) / 2, 318.0
    letters = []
    for ch in word:
        letters.append(_splash_letter(ch, x, y, size, r))
        x += _SPLASH_WIDTHS[ch] * size + gap
    text = u_union(*letters)
    c.fill(u_move(u_grow(text, 6.0), 0, 6), (0.03, 0.05, 0.15, 0.45), soft=5.0)
    c.fill(u_grow(text, 5.0), ink)
    c.fill(text, ("v", y, kc("cream"), y + size, kc("sand")))
    return c.png()


def splash_outputs():
    # Relative to the sprites folder: the image lives beside it, in Images.
    yield "../Images/Global/G_Splash.png", splash_logo()
    # One texel per canvas unit: the splash scene shows it at its native size.
    yield "../Images/Global/G_Splash.sprite.json", (json.dumps({"border": [0, 0, 0, 0], "pixelsPerUnit": 1},
                                                               indent=2) + "\n").encode()


def outputs():
    for name, (w, h, shader, border) in sorted(SPRITES.items()):
        yield name + ".png", paint(w, h, shader)
        if border:
            info = json.dumps({"border": border, "pixelsPerUnit": 100}, indent=2) + "\n"
            yield name + ".sprite.json", info.encode()
    yield from kit_outputs()
    yield from splash_outputs()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    return asset_outputs.run("paint_sprites", __doc__.splitlines()[0],
                             os.path.join(here, "..", "assets", "Sprites"), outputs)


if __name__ == "__main__":
    sys.exit(main())
