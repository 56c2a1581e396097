"""Reads an xwd screenshot of an xterm window and answers the colours of
its text cells: the background (the commonest colour of the cell) and the
foreground (the other one, if any). Only the parts of the XWD format that
an X server writes for a 24/32-bit TrueColor window are handled."""
import collections
import struct


class Shot:
    def __init__(self, path, cols=80, rows=25):
        data = open(path, "rb").read()
        h = struct.unpack(">25I", data[:100])
        header_size, version = h[0], h[1]
        if version != 7:
            raise ValueError("not an XWD version 7 file")
        self.width, self.height = h[4], h[5]
        self.little = h[7] == 0
        self.bpp = h[11] // 8
        self.bpl = h[12]
        self.masks = h[14:17]
        ncolors = h[19]
        self.pixels = data[header_size + ncolors * 12:]
        if self.bpp not in (3, 4) or len(self.pixels) < self.bpl * self.height:
            raise ValueError("unexpected pixel layout")
        # The cell size: the text area is cols x rows cells inside a small border.
        self.cw = self.ch = None
        for cw in range(4, 30):
            bx = self.width - cols * cw
            if 0 <= bx <= 12 and bx % 2 == 0:
                self.cw, self.bx = cw, bx // 2
        for ch in range(6, 60):
            by = self.height - rows * ch
            if 0 <= by <= 12 and by % 2 == 0:
                self.ch, self.by = ch, by // 2
        if self.cw is None or self.ch is None:
            raise ValueError("cannot find the cell size of %dx%d" % (self.width, self.height))

    def pixel(self, x, y):
        o = y * self.bpl + x * self.bpp
        v = int.from_bytes(self.pixels[o:o + self.bpp], "little" if self.little else "big")
        out = []
        for m in self.masks:
            shift = (m & -m).bit_length() - 1
            out.append((v & m) >> shift)
        return "%02X%02X%02X" % tuple(out)

    def cell(self, row, col):
        """(background, foreground or None) of a text cell."""
        count = collections.Counter()
        x0, y0 = self.bx + col * self.cw, self.by + row * self.ch
        for y in range(y0, y0 + self.ch):
            for x in range(x0, x0 + self.cw):
                count[self.pixel(x, y)] += 1
        common = count.most_common(2)
        return common[0][0], (common[1][0] if len(common) > 1 else None)
