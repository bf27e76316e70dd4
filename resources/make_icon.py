#!/usr/bin/env python3
"""Draws the program's icon, a karaoke microphone with a music note, and
writes resources/zarbel.ico with its three images: 32x32 in 16 colours,
32x32 in 256 colours and 16x16 in 256 colours.

    python3 resources/make_icon.py            # writes zarbel.ico beside it
    python3 resources/make_icon.py --check    # checks the one on disk

Standard library only, so the icon can be redrawn on any build machine.
"""
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ICON_PATH = os.path.join(HERE, "zarbel.ico")

# (width, bits per pixel, bytes of the image as stored)
IMAGES = [(32, 4, 744), (32, 8, 2216), (16, 8, 1384)]

# The 16 colours every display had, in their usual order.
VGA = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def palette_256():
    # The 16 VGA colours first, then a 6x6x6 colour cube and 24 greys.
    colours = list(VGA)
    steps = [0, 51, 102, 153, 204, 255]
    colours += [(r, g, b) for r in steps for g in steps for b in steps]
    colours += [(8 + 10 * i, 8 + 10 * i, 8 + 10 * i) for i in range(24)]
    assert len(colours) == 256
    return colours


# --- The motif, in a unit square with y going down -------------------------

HEAD = (0.38, 0.30, 0.24)          # microphone head: centre x, y, radius
HANDLE = (0.38, 0.50, 0.95, 0.09)  # handle: x, top, bottom, half width
NOTE_HEAD = (0.76, 0.78, 0.11, 0.08)  # note head: centre x, y, radii
STEM = (0.84, 0.22, 0.78, 0.035)   # stem: x, top, bottom, half width


def sample(u, v):
    """The colour of the motif at (u, v), or None where it is transparent."""
    hx, hy, hr = HEAD
    d = math.hypot(u - hx, v - hy)
    if d <= hr:
        if d >= hr - 0.05:
            return (96, 96, 112)                      # rim
        # A grille of crossed lines, lit from the top left.
        lit = 1.0 - 0.6 * math.hypot(u - (hx - 0.08), v - (hy - 0.08)) / hr
        grille = (round((u - hx) * 14) + round((v - hy) * 14)) % 2 == 0
        base = 230 if not grille else 150
        level = max(0, min(255, int(base * (0.55 + 0.45 * lit))))
        return (level, level, min(255, level + 20))
    x, top, bottom, half = HANDLE
    if top <= v <= bottom and abs(u - x) <= half * (1.0 - 0.35 * (v - top) / (bottom - top)):
        return (200, 0, 0) if v < top + 0.12 else (40, 40, 48)   # red ring, black grip
    nx, ny, rx, ry = NOTE_HEAD
    if ((u - nx) / rx) ** 2 + ((v - ny) / ry) ** 2 <= 1.0:
        return (255, 204, 0)
    sx, stop, sbottom, shalf = STEM
    if stop <= v <= sbottom and abs(u - sx) <= shalf:
        return (255, 204, 0)
    # The flag: a slanted band from the top of the stem.
    if sx <= u <= sx + 0.12 and stop <= v <= stop + 0.22:
        t = (u - sx) / 0.12
        if abs(v - (stop + 0.05 + 0.12 * t)) <= 0.045:
            return (255, 204, 0)
    return None


def render(size):
    """Rows of pixels, top first; each a colour or None (transparent)."""
    n = 4  # samples per pixel side
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            hits = []
            for sy in range(n):
                for sx in range(n):
                    c = sample((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size)
                    if c is not None:
                        hits.append(c)
            if len(hits) * 2 < n * n:
                row.append(None)
            else:
                row.append(tuple(sum(c[i] for c in hits) // len(hits) for i in range(3)))
        rows.append(row)
    return rows


def nearest(palette, colour):
    return min(range(len(palette)),
               key=lambda i: sum((palette[i][k] - colour[k]) ** 2 for k in range(3)))


def padded(data):
    return data + b"\0" * (-len(data) % 4)


def encode(size, bits):
    """One image in the icon layout: header, colour table, colour bits, mask."""
    palette = VGA if bits == 4 else palette_256()
    rows = render(size)
    xor_rows, and_rows = [], []
    for row in reversed(rows):        # bitmaps are stored bottom row first
        indices = [0 if c is None else nearest(palette, c) for c in row]
        if bits == 4:
            packed = bytes((indices[i] << 4) | indices[i + 1] for i in range(0, size, 2))
        else:
            packed = bytes(indices)
        xor_rows.append(padded(packed))
        mask = bytearray((size + 7) // 8)
        for i, c in enumerate(row):
            if c is None:             # a set mask bit lets the background show
                mask[i // 8] |= 0x80 >> (i % 8)
        and_rows.append(padded(bytes(mask)))
    body = b"".join(xor_rows) + b"".join(and_rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0, len(body), 0, 0, 0, 0)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    return header + table + body


def build():
    images = [encode(size, bits) for size, bits, _ in IMAGES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for (size, bits, _), data in zip(IMAGES, images):
        colours = 16 if bits == 4 else 0   # 0 means 256 or more
        out += struct.pack("<BBBBHHII", size, size, colours, 0, 1, bits, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


def check(data):
    """Raises when the icon file is not the three images in their formats."""
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    if (reserved, kind, count) != (0, 1, len(IMAGES)):
        raise ValueError("not an icon file of %d images" % len(IMAGES))
    for i, (size, bits, length) in enumerate(IMAGES):
        w, h, colours, _, planes, bitcount, nbytes, offset = struct.unpack_from(
            "<BBBBHHII", data, 6 + 16 * i)
        if (w, h, bitcount, nbytes) != (size, size, bits, length):
            raise ValueError("image %d: %dx%d %d-bit %d bytes" % (i + 1, w, h, bitcount, nbytes))
        if len(data) < offset + nbytes:
            raise ValueError("image %d runs past the end of the file" % (i + 1))
        hsize, hw, hh, hplanes, hbits = struct.unpack_from("<IiiHH", data, offset)
        if (hsize, hw, hh, hplanes, hbits) != (40, size, 2 * size, 1, bits):
            raise ValueError("image %d: bad bitmap header" % (i + 1))
    return True


def main():
    if "--check" in sys.argv[1:]:
        with open(ICON_PATH, "rb") as f:
            check(f.read())
        print("zarbel.ico: %s" % ", ".join("%dx%d %d-bit %d bytes" % (s, s, b, n)
                                             for s, b, n in IMAGES))
        return
    data = build()
    check(data)
    with open(ICON_PATH, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
