#!/usr/bin/env python3
"""Share of a screenshot covered by its single most common colour.

Each channel is put in steps of 16 before counting, so a flat void or a blown-out wall
shows as one big share while a lit, textured room spreads over many colours.

    tools/screens/colour_share.py SHOT.png [SHOT.png ...] [--max PERCENT]

Prints "<percent> <file>" per file; with --max, exits 1 when any file is over it.
Reads 8-bit RGB or RGBA PNGs without interlacing (what the game's `shot` writes).
"""
import struct
import sys
import zlib
from collections import Counter


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, header = 8, [], None
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    if header is None:
        raise ValueError(f"{path}: no header")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"{path}: only 8-bit RGB/RGBA without interlacing is read")
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(idat))
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, bpp, rows


def top_share(path):
    width, height, bpp, rows = read_png(path)
    counts = Counter()
    for line in rows:
        for x in range(0, width * bpp, bpp):
            counts[(line[x] >> 4, line[x + 1] >> 4, line[x + 2] >> 4)] += 1
    return 100.0 * counts.most_common(1)[0][1] / (width * height)


def main(argv):
    limit, files = None, []
    it = iter(argv)
    for arg in it:
        if arg == "--max":
            limit = float(next(it))
        else:
            files.append(arg)
    if not files:
        print(__doc__.strip())
        return 2
    over = False
    for path in files:
        try:
            share = top_share(path)
        except (OSError, ValueError, zlib.error) as e:
            print(f"colour_share: {e}", file=sys.stderr)
            return 2
        print(f"{share:.1f} {path}")
        over |= limit is not None and share > limit
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
