#!/usr/bin/env python3
"""Writes diagram.png, the sample book's figure: a steeping-time bar chart, drawn pixel by pixel."""
import os
import struct
import zlib

WIDTH, HEIGHT = 240, 120
BARS = [(20, 30, (46, 125, 50)), (80, 55, (85, 139, 47)), (140, 80, (121, 85, 72)), (200, 95, (62, 39, 35))]


def pixel(x, y):
    for left, height, colour in BARS:
        if left <= x < left + 30 and HEIGHT - 10 - height <= y < HEIGHT - 10:
            return colour
    if y == HEIGHT - 10 or x == 10:
        return (60, 60, 60)
    return (250, 248, 240)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


rows = b"".join(b"\0" + bytes(c for x in range(WIDTH) for c in pixel(x, y)) for y in range(HEIGHT))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0))
       + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "diagram.png"), "wb") as out:
    out.write(png)
