#!/usr/bin/env python3
"""Draws the program's icon: corvane-hub.svg and corvane-hub-<size>.png at the usual sizes.

The shapes are kept here once and written both ways: as SVG, and as PNG by sampling each pixel
4 x 4 times (Python's standard library only; no image tool is needed). Run it from this folder;
the files it writes are kept in the repository.
"""

import math
import struct
import zlib

SIZES = (16, 24, 32, 48, 64, 128, 256)
VIEW = 256.0

# The theme's colours: bgDeep, gold, accent, hairline.
BACKGROUND = (11, 16, 23)
GOLD = (184, 149, 90)
ACCENT = (91, 188, 208)
EDGE = (38, 49, 64)

# A rounded square, a gold ring open to the right (a "C"), and a hub in its middle.
SQUARE = (8.0, 8.0, 240.0, 48.0)  # x, y, side, corner radius
EDGE_WIDTH = 6.0
RING = (128.0, 128.0, 72.0, 28.0)  # centre x, centre y, radius of the stroke's middle, stroke width
GAP_DEGREES = 45.0  # the opening reaches this far above and below the horizontal
HUB = (128.0, 128.0, 26.0)


def in_rounded_square(x, y, inset=0.0):
    left, top, side, radius = SQUARE
    left += inset
    top += inset
    side -= 2 * inset
    radius = max(radius - inset, 0.0)
    if x < left or y < top or x > left + side or y > top + side:
        return False
    cx = min(max(x, left + radius), left + side - radius)
    cy = min(max(y, top + radius), top + side - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def in_ring(x, y):
    cx, cy, radius, width = RING
    distance = math.hypot(x - cx, y - cy)
    if abs(distance - radius) > width / 2:
        return False
    angle = math.degrees(math.atan2(cy - y, x - cx))
    return abs(angle) >= GAP_DEGREES


def in_hub(x, y):
    cx, cy, radius = HUB
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def colour_at(x, y):
    """The colour of one point, or None outside the icon."""
    if not in_rounded_square(x, y):
        return None
    if in_hub(x, y):
        return ACCENT
    if in_ring(x, y):
        return GOLD
    if not in_rounded_square(x, y, EDGE_WIDTH):
        return EDGE
    return BACKGROUND


def draw_png(size):
    samples = 4
    rows = []
    for py in range(size):
        row = bytearray([0])  # filter: none
        for px in range(size):
            red = green = blue = covered = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * VIEW / size
                    y = (py + (sy + 0.5) / samples) * VIEW / size
                    colour = colour_at(x, y)
                    if colour is not None:
                        red += colour[0]
                        green += colour[1]
                        blue += colour[2]
                        covered += 1
            if covered:
                row += bytes((round(red / covered), round(green / covered), round(blue / covered),
                              round(255 * covered / samples ** 2)))
            else:
                row += bytes((0, 0, 0, 0))
        rows.append(bytes(row))
    return png_bytes(size, b"".join(rows))


def png_bytes(size, raw):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def hex_colour(colour):
    return "#%02x%02x%02x" % colour


def svg_text():
    left, top, side, radius = SQUARE
    cx, cy, ring_radius, width = RING
    gap = math.radians(GAP_DEGREES)
    start = (cx + ring_radius * math.cos(gap), cy - ring_radius * math.sin(gap))
    end = (cx + ring_radius * math.cos(gap), cy + ring_radius * math.sin(gap))
    hub_x, hub_y, hub_radius = HUB
    inner = EDGE_WIDTH
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">\n'
        f'  <rect x="{left:g}" y="{top:g}" width="{side:g}" height="{side:g}" rx="{radius:g}" '
        f'fill="{hex_colour(EDGE)}"/>\n'
        f'  <rect x="{left + inner:g}" y="{top + inner:g}" width="{side - 2 * inner:g}" '
        f'height="{side - 2 * inner:g}" rx="{radius - inner:g}" fill="{hex_colour(BACKGROUND)}"/>\n'
        f'  <path d="M {start[0]:.2f} {start[1]:.2f} A {ring_radius:g} {ring_radius:g} 0 1 0 '
        f'{end[0]:.2f} {end[1]:.2f}" fill="none" stroke="{hex_colour(GOLD)}" stroke-width="{width:g}"/>\n'
        f'  <circle cx="{hub_x:g}" cy="{hub_y:g}" r="{hub_radius:g}" fill="{hex_colour(ACCENT)}"/>\n'
        '</svg>\n')


def main():
    with open("corvane-hub.svg", "w", encoding="ascii") as out:
        out.write(svg_text())
    for size in SIZES:
        with open("corvane-hub-%d.png" % size, "wb") as out:
            out.write(draw_png(size))


if __name__ == "__main__":
    main()
