"""Reads X window dumps (xwd) and writes PNG files, with nothing beyond
the standard library."""
import struct
import zlib


class Image:
    def __init__(self, width, height, rows):
        self.width = width
        self.height = height
        self.rows = rows  # list of lists of 0xRRGGBB

    def pixel(self, x, y):
        return self.rows[y][x]

    def crop(self, x, y, w, h):
        return Image(w, h, [r[x:x + w] for r in self.rows[y:y + h]])


def _shift(mask):
    s = 0
    while mask and not mask & 1:
        mask >>= 1
        s += 1
    return s, mask


def read_xwd(data):
    """Parses a ZPixmap dump of depth 24 or 32 (what Xvfb gives)."""
    header_size, version = struct.unpack(">II", data[:8])
    if version != 7:
        raise ValueError("not an xwd file")
    f = struct.unpack(">25I", data[:100])
    (pixmap_format, depth, width, height, xoffset, byte_order, unit, bit_order,
     pad, bits_per_pixel, bytes_per_line, visual_class, red_mask, green_mask,
     blue_mask, bits_rgb, map_entries, ncolors) = f[2:20]
    if pixmap_format != 2 or bits_per_pixel not in (24, 32):
        raise ValueError("unsupported xwd layout")
    offset = header_size + ncolors * 12
    bpp = bits_per_pixel // 8
    shifts = [_shift(m) for m in (red_mask, green_mask, blue_mask)]
    rows = []
    for y in range(height):
        line = data[offset + y * bytes_per_line: offset + y * bytes_per_line + width * bpp]
        row = []
        for x in range(width):
            chunk = line[x * bpp:(x + 1) * bpp]
            v = int.from_bytes(chunk, "little" if byte_order == 0 else "big")
            rgb = 0
            for s, m in shifts:
                c = (v >> s) & m
                rgb = (rgb << 8) | (c * 255 // m if m else 0)
            row.append(rgb)
        rows.append(row)
    return Image(width, height, rows)


def write_png(image, path):
    raw = bytearray()
    for row in image.rows:
        raw.append(0)
        for v in row:
            raw += bytes(((v >> 16) & 255, (v >> 8) & 255, v & 255))

    def chunk(kind, body):
        c = kind + body
        return struct.pack(">I", len(body)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", image.width, image.height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)
