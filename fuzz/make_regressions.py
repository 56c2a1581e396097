"""Writes the kept inputs of damaged files into fuzz/regressions/ (format:
table_harness.hpp): make_regressions.py [FOLDER]"""
import os
import struct
import sys

FIFO_DBF, FIFO_NTX, FIFO_DBT = 1 << 31, 1 << 30, 1 << 31


def table(names, memos, extra=b""):
    """A dBASE III table: NAME C(8), TEXT M(10); one record per name."""
    fields = [(b"NAME", b"C", 8), (b"TEXT", b"M", 10)]
    header_len = 32 + 32 * len(fields) + 1
    record_len = 1 + sum(f[2] for f in fields)
    head = struct.pack("<BBBBIHH20x", 0x83, 126, 12, 25, len(names), header_len, record_len)
    for name, kind, width in fields:
        head += name.ljust(11, b"\0") + kind + b"\0" * 4 + bytes([width, 0]) + b"\0" * 14
    head += b"\r"
    records = b"".join(b" " + n.ljust(8) + str(m).rjust(10).encode() for n, m in zip(names, memos))
    return head + records + extra


def memo(texts, next_free=None, ends=True):
    """A dBASE III memo file: the texts from block 1, each in whole blocks."""
    body = b""
    blocks = []
    for t in texts:
        blocks.append(1 + len(body) // 512)
        body += t + (b"\x1a\x1a" if ends else b"")
        body += b"\0" * (-len(body) % 512)
    if not ends:
        body = body.rstrip(b"\0")
    nxt = next_free if next_free is not None else 1 + (len(body) + 511) // 512
    return struct.pack("<I", nxt) + b"\0" * 12 + b"\x03" + b"\0" * 495 + body, blocks


def pack(dbf, dbt=b"", ntx=b"", flags_a=0, flags_b=0):
    return struct.pack("<II", len(dbf) | flags_a, len(dbt) | flags_b) + dbf + dbt + ntx


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "regressions")
    os.makedirs(out, exist_ok=True)
    cases = {}
    # A memo with no end mark, longer than the longest string.
    dbt, blocks = memo([b"x" * 70000], ends=False)
    cases["memo-no-end"] = pack(table([b"uno"], blocks), dbt)
    # The same with its end mark: still longer than any text can be.
    dbt, blocks = memo([b"y" * 70000])
    cases["memo-too-long"] = pack(table([b"uno"], blocks), dbt)
    # A memo cut inside its last text: read up to the end of the file.
    dbt, blocks = memo([b"corto", b"cortado" * 10], ends=False)
    cases["memo-cut"] = pack(table([b"uno", b"dos"], blocks), dbt)
    # A next free block of blanks: one write would grow the file to 275 GB.
    dbt, blocks = memo([b"uno", b"dos"], next_free=0x20202020)
    cases["memo-next-free-blanks"] = pack(table([b"uno", b"dos"], blocks), dbt)
    # Bytes after the counted records: an append cut short.
    dbt, blocks = memo([b"uno"])
    cases["trailing-record"] = pack(table([b"uno"], blocks, b" tercero          \x1a"), dbt)
    cases["trailing-bytes"] = pack(table([b"uno"], blocks, b"\x1a  par"), dbt)
    # A FIFO in each role.
    cases["fifo-dbf"] = pack(table([b"uno"], blocks), dbt, flags_a=FIFO_DBF)
    cases["fifo-dbt"] = pack(table([b"uno"], blocks), dbt, flags_b=FIFO_DBT)
    cases["fifo-ntx"] = pack(table([b"uno"], blocks), dbt, flags_a=FIFO_NTX)
    for name, data in cases.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


main()
