#!/usr/bin/env python3
"""The text of a printed PDF, as pdftotext -layout reads it.

The PDF that the spooler's text filter makes names each glyph by its
number in the embedded font and carries no Unicode map, so pdftotext gives
glyph numbers; they are turned back into characters through the font's own
cmap. Spaces, line ends and form feeds that pdftotext puts in from the
layout are kept as they are.
usage: pdf_text.py JOB OUT.txt   (JOB may be wrapped in printer commands)
"""
import re
import struct
import subprocess
import sys
import tempfile
import zlib


def embedded_font(pdf):
    ref = re.search(rb"/FontFile2\s+(\d+)\s+0\s+R", pdf)
    if not ref:
        sys.exit("no embedded TrueType font")
    obj = re.search(rb"(?<![0-9])" + ref.group(1) + rb"\s+0\s+obj(.*?)stream\r?\n", pdf, re.S)
    data = pdf[obj.end():pdf.find(b"endstream", obj.end())]
    if b"/FlateDecode" in obj.group(1):
        data = zlib.decompressobj().decompress(data)
    return data


def glyph_chars(font):
    """Glyph number -> the lowest code point the font's Unicode cmap gives it."""
    tables = {}
    for i in range(struct.unpack(">H", font[4:6])[0]):
        tag, _, off, _ = struct.unpack(">4sIII", font[12 + 16 * i:28 + 16 * i])
        tables[tag] = off
    cmap = tables[b"cmap"]
    subs = {}
    for i in range(struct.unpack(">H", font[cmap + 2:cmap + 4])[0]):
        plat, enc, off = struct.unpack(">HHI", font[cmap + 4 + 8 * i:cmap + 12 + 8 * i])
        subs[(plat, enc)] = cmap + off
    pairs = []
    if (3, 10) in subs:
        t = subs[(3, 10)]
        for i in range(struct.unpack(">I", font[t + 12:t + 16])[0]):
            first, last, glyph = struct.unpack(">III", font[t + 16 + 12 * i:t + 28 + 12 * i])
            pairs += [(c, glyph + c - first) for c in range(first, last + 1)]
    else:
        t = subs[(3, 1)]
        segs = struct.unpack(">H", font[t + 6:t + 8])[0] // 2
        at = lambda base, i: struct.unpack(">H", font[base + 2 * i:base + 2 * i + 2])[0]
        ends, starts = t + 14, t + 16 + 2 * segs
        deltas, ranges = starts + 2 * segs, starts + 4 * segs
        for i in range(segs):
            start, end, delta, ro = at(starts, i), at(ends, i), at(deltas, i), at(ranges, i)
            for c in range(start, min(end, 0xFFFE) + 1):
                if ro == 0:
                    g = (c + delta) & 0xFFFF
                else:
                    g = at(ranges + 2 * i + ro, c - start)
                    g = (g + delta) & 0xFFFF if g else 0
                pairs.append((c, g))
    back = {}
    for c, g in sorted(pairs):
        if g:
            back.setdefault(g, c)
    return back


def main():
    job = open(sys.argv[1], "rb").read()
    start, end = job.find(b"%PDF"), job.rfind(b"%%EOF")
    if start < 0 or end < 0:
        sys.exit("no PDF in the job")
    pdf = job[start:end + 5]
    back = glyph_chars(embedded_font(pdf))
    with tempfile.NamedTemporaryFile(suffix=".pdf") as f:
        f.write(pdf)
        f.flush()
        text = subprocess.run(["pdftotext", "-layout", "-enc", "UTF-8", f.name, "-"],
                              check=True, capture_output=True).stdout.decode("utf-8")
    out = "".join(c if c in " \n\f" else chr(back.get(ord(c), ord(c))) for c in text)
    open(sys.argv[2], "w", encoding="utf-8").write(out)


main()
