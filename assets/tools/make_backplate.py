#!/usr/bin/env python3
"""Draws the effect panel's background (1492 x 862, twice the editor's base size) as a PNG.

Usage: make_backplate.py OUTPUT.png
Only the standard library is used, so the build needs nothing beyond python3.
"""
import struct
import sys
import zlib

WIDTH, HEIGHT = 1492, 862
TOP = (0x28, 0x2C, 0x33)      # palette grey, lighter end
BOTTOM = (0x1C, 0x1F, 0x24)   # palette grey, darker end
DIVIDER = (0x35, 0x3D, 0x47)  # line above the bottom control row
DIVIDER_Y = 700
MARGIN = 40


def row_colour(y):
    t = y / (HEIGHT - 1)
    return tuple(round(a + (b - a) * t) for a, b in zip(TOP, BOTTOM))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main():
    raw = bytearray()
    for y in range(HEIGHT):
        base = bytes(row_colour(y))
        raw.append(0)  # no filter
        if DIVIDER_Y <= y < DIVIDER_Y + 2:
            raw += base * MARGIN + bytes(DIVIDER) * (WIDTH - 2 * MARGIN) + base * MARGIN
        else:
            raw += base * WIDTH

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")

    with open(sys.argv[1], "wb") as out:
        out.write(png)


if __name__ == "__main__":
    main()
