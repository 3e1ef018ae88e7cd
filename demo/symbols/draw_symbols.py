#!/usr/bin/env python3
"""Draws the demo symbol bitmaps (24-bit BMP) into this folder.

Run it again after changing a drawing; the bitmaps are committed as built.
"""
import math
import os
import struct

SIZE = 64
WHITE = (255, 255, 255)


def write_bmp(path, pixels, width, height):
    row_bytes = (width * 3 + 3) & ~3
    image = bytearray()
    for y in range(height - 1, -1, -1):  # rows run bottom-up
        row = bytearray()
        for x in range(width):
            r, g, b = pixels[y][x]
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        image += row
    header = struct.pack("<2sIHHI", b"BM", 54 + len(image), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + image)


def canvas(size=SIZE):
    return [[WHITE] * size for _ in range(size)]


def fill(pixels, inside, colour):
    for y, row in enumerate(pixels):
        for x in range(len(row)):
            if inside(x + 0.5, y + 0.5):
                row[x] = colour


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def segment(x0, y0, x1, y1, half_width):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= half_width ** 2
    return inside


def polygon(points):
    def inside(x, y):
        result = False
        for (xa, ya), (xb, yb) in zip(points, points[1:] + points[:1]):
            if (ya > y) != (yb > y) and x < xa + (y - ya) * (xb - xa) / (yb - ya):
                result = not result
        return result
    return inside


def bio():
    p = canvas()
    fill(p, disc(32, 32, 30), (46, 139, 52))
    # a leaf: two overlapping discs, with its midrib
    fill(p, lambda x, y: disc(24, 40, 20)(x, y) and disc(40, 24, 20)(x, y), (255, 255, 255))
    fill(p, segment(20, 44, 44, 20, 1.2), (46, 139, 52))
    return p


def angebot():
    p = canvas()
    spikes = []
    for i in range(24):
        r = 31 if i % 2 == 0 else 22
        a = math.pi * i / 12
        spikes.append((32 + r * math.cos(a), 32 + r * math.sin(a)))
    fill(p, polygon(spikes), (220, 30, 30))
    fill(p, disc(32, 32, 12), (255, 220, 0))
    return p


def tiefkuehl():
    p = canvas()
    blue = (20, 90, 200)
    for i in range(3):
        a = math.pi * i / 3
        dx, dy = 28 * math.cos(a), 28 * math.sin(a)
        fill(p, segment(32 - dx, 32 - dy, 32 + dx, 32 + dy, 2.5), blue)
        for s in (-1, 1):  # the little side branches of each arm
            bx, by = 32 + s * 0.6 * dx, 32 + s * 0.6 * dy
            for turn in (-0.6, 0.6):
                b = a + turn if s > 0 else a + math.pi + turn
                fill(p, segment(bx, by, bx + 9 * math.cos(b), by + 9 * math.sin(b), 1.8), blue)
    return p


def neu():
    p = canvas()
    fill(p, lambda x, y: 4 <= x <= 60 and 4 <= y <= 60, (255, 200, 0))
    fill(p, segment(32, 14, 32, 38, 4), (0, 0, 0))
    fill(p, disc(32, 50, 4.5), (0, 0, 0))
    return p


def gesenkt():
    p = canvas()
    fill(p, polygon([(22, 4), (42, 4), (42, 34), (56, 34), (32, 60), (8, 34), (22, 34)]), (200, 20, 20))
    return p


def leer():
    return canvas(16)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for name, draw in [("bio", bio), ("angebot", angebot), ("tiefkuehl", tiefkuehl),
                       ("neu", neu), ("gesenkt", gesenkt), ("leer", leer)]:
        pixels = draw()
        write_bmp(os.path.join(here, name + ".bmp"), pixels, len(pixels[0]), len(pixels))
