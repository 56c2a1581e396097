#!/usr/bin/env python3
"""Draws the program's icon: the title screen in 16 x 16 cells, a blue title
bar over the grey screen and the sunken window with the blue ">" of
"ROSK > TELA", that sign taken from the VGA font the window shows
(console-data's default8x16). Writes the hicolor PNGs (whole multiples of
the 16-pixel drawing, so every pixel stays square) and the scalable SVG.
usage: make-icon.py [FONT.psf.gz] OUTDIR   (the files under doc/icons/ are its output)
"""
import gzip
import os
import struct
import sys
import zlib

BLUE, GREY, DARK, WHITE = (0x00, 0x00, 0xAA), (0xAA, 0xAA, 0xAA), (0x55, 0x55, 0x55), (0xFF, 0xFF, 0xFF)
SIZES = (16, 32, 48, 64, 128, 256)


def glyph(font, code):
    """The rows of a glyph that hold a pixel, as lists of booleans."""
    data = gzip.open(font).read()
    if data[:2] != b"\x36\x04":
        sys.exit(f"{font}: not a PSF1 font")
    height = data[3]
    rows = data[4 + code * height:4 + (code + 1) * height]
    bits = [[bool(r & (0x80 >> c)) for c in range(8)] for r in rows]
    return [r for r in bits if any(r)]


def drawing(sign):
    px = [[GREY] * 16 for _ in range(16)]
    for r in range(3):
        px[r] = [BLUE] * 16
    for c in range(3, 13):
        px[1][c] = WHITE  # the title on the bar
    top, left, bottom, right = 4, 1, 14, 14
    for c in range(left, right + 1):
        px[top][c], px[bottom][c] = DARK, WHITE
    for r in range(top, bottom + 1):
        px[r][left], px[r][right] = DARK, WHITE
    px[top][right] = WHITE
    px[bottom][left] = DARK
    r0 = top + 1 + (bottom - top - 1 - len(sign)) // 2
    for i, row in enumerate(sign):
        for c, on in enumerate(row):
            if on:
                px[r0 + i][4 + c] = BLUE
    return px


def png(px, scale):
    size = 16 * scale
    raw = b""
    for r in range(size):
        raw += b"\0" + b"".join(bytes(px[r // scale][c // scale]) for c in range(size))
    chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def svg(px):
    rects = []
    for r, row in enumerate(px):
        c = 0
        while c < 16:
            e = c
            while e < 16 and row[e] == row[c]:
                e += 1
            rects.append(f'<rect x="{c}" y="{r}" width="{e - c}" height="1" fill="#%02X%02X%02X"/>' % row[c])
            c = e
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 16 16" '
            'shape-rendering="crispEdges">\n' + "\n".join(rects) + "\n</svg>\n")


def main():
    args = sys.argv[1:]
    font = args[0] if len(args) == 2 else "/usr/share/consolefonts/default8x16.psf.gz"
    out = args[-1]
    px = drawing(glyph(font, ord(">")))
    for size in SIZES:
        d = os.path.join(out, "hicolor", f"{size}x{size}", "apps")
        os.makedirs(d, exist_ok=True)
        open(os.path.join(d, "dorvan.png"), "wb").write(png(px, size // 16))
    d = os.path.join(out, "hicolor", "scalable", "apps")
    os.makedirs(d, exist_ok=True)
    open(os.path.join(d, "dorvan.svg"), "w").write(svg(px))


main()
