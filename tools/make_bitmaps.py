#!/usr/bin/env python3
"""Draws the program's pictures: ALG1-8 (72x72), WAVE1-8 (40x20) and the icon wexo.ico (32x32).

All are 16-colour Windows files with the standard VGA palette. Run from the
project's root; the files go into resources/ and are kept in the repository.
"""
import math
import os
import struct
import sys

# The 16 colours of the standard VGA palette, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DARK_RED, GREY, RED, YELLOW, BLUE, WHITE = 0, 1, 8, 9, 11, 12, 15

# 3x5 pixel digits, one string of rows per digit.
DIGITS = {
    1: ["010", "110", "010", "010", "111"],
    2: ["110", "001", "010", "100", "111"],
    3: ["110", "001", "010", "001", "110"],
    4: ["101", "101", "111", "001", "001"],
}


class Canvas:
    def __init__(self, width, height, ground):
        self.width, self.height = width, height
        self.pixels = [[ground] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def line(self, x0, y0, x1, y1, colour, dotted=False):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        error, step = dx + dy, 0
        while True:
            if not dotted or step % 2 == 0:
                self.put(x0, y0, colour)
            step += 1
            if x0 == x1 and y0 == y1:
                return
            doubled = 2 * error
            if doubled >= dy:
                error += dy
                x0 += sx
            if doubled <= dx:
                error += dx
                y0 += sy

    def box(self, left, top, right, bottom, colour):
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                self.put(x, y, colour)


def bmp_bytes(canvas):
    """A 4-bit bottom-up BMP file of the canvas."""
    row_bytes = (canvas.width * 4 + 31) // 32 * 4
    rows = b"".join(packed_row(canvas.pixels[y], row_bytes) for y in reversed(range(canvas.height)))
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 4, 0, len(rows), 2835, 2835, 16, 0)
    return header + info + palette + rows


def packed_row(row, row_bytes):
    out = bytearray(row_bytes)
    for x, colour in enumerate(row):
        out[x // 2] |= colour << (4 if x % 2 == 0 else 0)
    return bytes(out)


def ico_bytes(canvas, transparent):
    """A one-image 4-bit icon file; pixels in `transparent` are masked out."""
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    row_bytes = (canvas.width * 4 + 31) // 32 * 4
    colour = b"".join(packed_row(canvas.pixels[y], row_bytes) for y in reversed(range(canvas.height)))
    mask_row_bytes = (canvas.width + 31) // 32 * 4
    mask = bytearray()
    for y in reversed(range(canvas.height)):
        row = bytearray(mask_row_bytes)
        for x in range(canvas.width):
            if (x, y) in transparent:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height * 2, 1, 4, 0,
                       len(colour) + len(mask), 0, 0, 16, 0)
    image = info + palette + colour + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", canvas.width, canvas.height, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


# Operator square centres of each algorithm's picture, modulators above their carriers.
ROW = [9, 23, 37, 51]   # four rows, the carriers in the lowest
ALGORITHMS = [
    {"ops": {4: (36, ROW[0]), 3: (36, ROW[1]), 2: (36, ROW[2]), 1: (36, ROW[3])},
     "links": [(4, 3), (3, 2), (2, 1)], "out": [1]},
    {"ops": {4: (26, ROW[1]), 3: (46, ROW[1]), 2: (36, ROW[2]), 1: (36, ROW[3])},
     "links": [(4, 2), (3, 2), (2, 1)], "out": [1]},
    {"ops": {3: (26, ROW[1]), 2: (26, ROW[2]), 4: (46, ROW[2]), 1: (36, ROW[3])},
     "links": [(4, 1), (3, 2), (2, 1)], "out": [1]},
    {"ops": {4: (46, ROW[1]), 3: (46, ROW[2]), 2: (26, ROW[2]), 1: (36, ROW[3])},
     "links": [(4, 3), (3, 1), (2, 1)], "out": [1]},
    {"ops": {2: (24, ROW[2]), 1: (24, ROW[3]), 4: (48, ROW[2]), 3: (48, ROW[3])},
     "links": [(4, 3), (2, 1)], "out": [1, 3]},
    {"ops": {4: (36, ROW[2]), 1: (14, ROW[3]), 2: (36, ROW[3]), 3: (58, ROW[3])},
     "links": [(4, 1), (4, 2), (4, 3)], "out": [1, 2, 3]},
    {"ops": {4: (58, ROW[2]), 1: (14, ROW[3]), 2: (36, ROW[3]), 3: (58, ROW[3])},
     "links": [(4, 3)], "out": [1, 2, 3]},
    {"ops": {1: (9, ROW[3]), 2: (27, ROW[3]), 3: (45, ROW[3]), 4: (63, ROW[3])},
     "links": [], "out": [1, 2, 3, 4]},
]
HALF = 5   # operator squares are 11 x 11 pixels
BAR_Y = 60


def algorithm_picture(algorithm):
    canvas = Canvas(72, 72, WHITE)
    ops = algorithm["ops"]
    for modulator, carrier in algorithm["links"]:
        (mx, my), (cx, cy) = ops[modulator], ops[carrier]
        canvas.line(mx, my + HALF, cx, cy - HALF, BLACK)
    carriers_x = [ops[op][0] for op in algorithm["out"]]
    for op in algorithm["out"]:
        x, y = ops[op]
        canvas.line(x, y + HALF, x, BAR_Y, BLACK)
    canvas.line(min(carriers_x), BAR_Y, max(carriers_x), BAR_Y, BLACK)
    canvas.line(36, BAR_Y, 36, 64, BLACK)
    canvas.box(34, 65, 38, 69, BLACK)   # the output
    feedback_loop(canvas, *ops[4])
    for op, (x, y) in ops.items():
        canvas.box(x - HALF, y - HALF, x + HALF, y + HALF, DARK_RED)
        for row, bits in enumerate(DIGITS[op]):
            for column, bit in enumerate(bits):
                if bit == "1":
                    canvas.put(x - 1 + column, y - 2 + row, WHITE)
    return canvas


def feedback_loop(canvas, x, y):
    """A dotted loop from the top of operator 4 round its side and back in."""
    side = 1 if x + HALF + 5 < 72 else -1
    edge = x + side * (HALF + 1)
    outer = x + side * (HALF + 4)
    top = y - HALF - 3
    canvas.line(x, y - HALF - 1, x, top, BLACK, dotted=True)
    canvas.line(x, top, outer, top, BLACK, dotted=True)
    canvas.line(outer, top, outer, y, BLACK, dotted=True)
    canvas.line(outer, y, edge, y, BLACK, dotted=True)


def sharpened(value):
    return math.copysign(value * value, value)


WAVES = [
    lambda t: math.sin(2 * math.pi * t),
    lambda t: sharpened(math.sin(2 * math.pi * t)),
    lambda t: math.sin(2 * math.pi * t) if t < 0.5 else 0.0,
    lambda t: sharpened(math.sin(2 * math.pi * t)) if t < 0.5 else 0.0,
    lambda t: math.sin(4 * math.pi * t) if t < 0.5 else 0.0,
    lambda t: sharpened(math.sin(4 * math.pi * t)) if t < 0.5 else 0.0,
    lambda t: abs(math.sin(4 * math.pi * t)) if t < 0.5 else 0.0,
    lambda t: math.sin(4 * math.pi * t) ** 2 if t < 0.5 else 0.0,
]


def wave_picture(wave):
    canvas = Canvas(40, 20, WHITE)
    canvas.line(0, 10, 39, 10, BLUE)
    points = [(x, 10 - round(8 * wave((x - 2) / 36))) if 2 <= x <= 38 else (x, 10) for x in range(40)]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        canvas.line(x0, y0, x1, y1, RED)
    return canvas


def icon_picture():
    canvas = Canvas(32, 32, WHITE)
    transparent = set()
    for y in range(32):
        for x in range(32):
            corner = min(x, 31 - x) + min(y, 31 - y) < 4
            if corner:
                transparent.add((x, y))
            else:
                canvas.put(x, y, DARK_RED)
    canvas.box(3, 3, 28, 28, DARK_RED)
    previous = None
    for x in range(4, 28):
        y = 16 - round(9 * math.sin(2 * math.pi * (x - 4) / 24))
        if previous:
            canvas.line(previous[0], previous[1], x, y, YELLOW)
        previous = (x, y)
    canvas.line(4, 16, 27, 16, WHITE, dotted=True)
    return canvas, transparent


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "resources"
    for index, algorithm in enumerate(ALGORITHMS, start=1):
        write(os.path.join(out, f"alg{index}.bmp"), bmp_bytes(algorithm_picture(algorithm)))
    for index, wave in enumerate(WAVES, start=1):
        write(os.path.join(out, f"wave{index}.bmp"), bmp_bytes(wave_picture(wave)))
    canvas, transparent = icon_picture()
    write(os.path.join(out, "wexo.ico"), ico_bytes(canvas, transparent))


def write(path, data):
    with open(path, "wb") as file:
        file.write(data)


if __name__ == "__main__":
    main()
