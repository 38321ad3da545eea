#!/usr/bin/env python3
"""Paints the engine's and the demo's sprites as PNG files under assets/Sprites.

Standard library only: pixels are computed in Python and written with zlib.
Each sprite is a recipe (a function of the pixel position) in SPRITES; sliced
sprites also get a "<name>.sprite.json" with their nine-slice border.
Run again after changing a recipe; the outputs are committed.

    python3 tools/paint_sprites.py [--out assets/Sprites] [--check]

--check writes nothing and fails when a committed file differs from its recipe.
"""
import asset_outputs
import json
import math
import os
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


def outputs():
    for name, (w, h, shader, border) in sorted(SPRITES.items()):
        yield name + ".png", paint(w, h, shader)
        if border:
            info = json.dumps({"border": border, "pixelsPerUnit": 100}, indent=2) + "\n"
            yield name + ".sprite.json", info.encode()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    return asset_outputs.run("paint_sprites", __doc__.splitlines()[0],
                             os.path.join(here, "..", "assets", "Sprites"), outputs)


if __name__ == "__main__":
    sys.exit(main())
